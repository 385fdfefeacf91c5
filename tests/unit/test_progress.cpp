#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "input/line_buffer.h"
#include "temp_files.h"
#include "util/progress.h"

namespace {

std::vector<std::pair<long long, long long>> reports;

void record(long long done, long long total) {
    reports.emplace_back(done, total);
}

// A read reports after every block, and its last report says the whole file was read, which
// is what ends the progress shown in the window.
TEST(ReadProgress, ReportsEveryBlockAndEndsAtTheFileSize) {
    TempDir dir;
    std::string content;
    for (int i = 0; i < 300000; ++i)
        content += std::to_string(i) + " " + std::to_string(i * 2) + "\n";  // > 1 MiB
    const std::string path = dir.write("big.dat", content);
    reports.clear();
    const ProgressListener previous = setProgressListener(record);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    LineReader reader(f, path);
    char* line = nullptr;
    std::size_t length = 0;
    long lines = 0;
    while (reader.next(line, length))
        ++lines;
    std::fclose(f);
    setProgressListener(previous);
    EXPECT_EQ(lines, 300000);  // reading the size did not disturb the reading
    ASSERT_GE(reports.size(), 2u);
    const auto size = static_cast<long long>(content.size());
    for (std::size_t i = 1; i < reports.size(); ++i)
        EXPECT_GE(reports[i].first, reports[i - 1].first);
    EXPECT_EQ(reports.back(), std::make_pair(size, size));
}

}  // namespace
