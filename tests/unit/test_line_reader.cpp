#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "cmdfile/command_stream.h"
#include "input/line_buffer.h"
#include "input/load_diagnostics.h"
#include "model/plot_object.h"
#include "model/plot_state.h"
#include "support/capturing_host.h"
#include "temp_files.h"

namespace {

// Every line a reader hands out, skipped ones as "<skipped>".
std::vector<std::string> allLines(LineReader& reader) {
    std::vector<std::string> lines;
    char* line = nullptr;
    std::size_t length = 0;
    while (reader.next(line, length))
        lines.push_back(reader.lastLineSkipped() ? "<skipped>" : std::string(line, length));
    return lines;
}

// Regression: an endless line (plot /dev/zero) grew the buffer without limit. A line over the
// bound is reported once with its file and line and skipped to its end; the lines around it
// and the line count stay right.
TEST(LineReader, LinesOverTheBoundAreReportedOnceAndSkipped) {
    const struct {
        const char* name;
        std::string content;
        std::vector<std::string> lines;
        int skippedLine;  // 0: no message
    } cases[] = {
        {"at the bound",
         "ab\n" + std::string(16, 'x') + "\ncd",
         {"ab", std::string(16, 'x'), "cd"},
         0},
        {"one over, line end in the same read",
         "ab\n" + std::string(17, 'x') + "\ncd",
         {"ab", "<skipped>", "cd"},
         2},
        {"far over, spanning many reads",
         "ab\r\n" + std::string(1000, 'x') + "\r\ncd\n",
         {"ab", "<skipped>", "cd"},
         2},
        {"the last line, without a line end",
         "ab\n\n" + std::string(1000, 'x'),
         {"ab", "", "<skipped>"},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ScopedCapturingHost host;
        const std::string path = dir.write("long.dat", c.content);
        std::FILE* f = std::fopen(path.c_str(), "rb");
        LineReader reader(f, path, loadDiagnostics());
        reader.setMaxLineLength(16);
        EXPECT_EQ(allLines(reader), c.lines);
        EXPECT_EQ(reader.lineCount(), static_cast<std::int64_t>(c.lines.size()));
        std::fclose(f);
        if (c.skippedLine == 0) {
            EXPECT_TRUE(host.boxes.empty()) << host.boxTexts();
        } else {
            ASSERT_EQ(host.boxes.size(), 1u) << host.boxTexts();
            EXPECT_EQ(host.boxes[0].text, "Line longer than 16 bytes skipped.\nFile: '" + path +
                                              "'  Line " + std::to_string(c.skippedLine) + "\n");
        }
    }
}

// An endless source: the reader's memory stays within the bound while it skips.
TEST(LineReader, AnEndlessLineIsSkippedWithinTheBound) {
    ScopedCapturingHost host;
    std::size_t served = 0;
    std::size_t largestRoom = 0;
    LineReader reader(
        [&](char* into, std::size_t room) -> std::size_t {
            largestRoom = std::max(largestRoom, room);
            if (served >= (std::size_t{8} << 20)) return 0;  // 8 MiB, then the end
            std::fill(into, into + room, 'z');
            served += room;
            return room;
        },
        "endless", loadDiagnostics());
    reader.setMaxLineLength(4096);
    char* line = nullptr;
    std::size_t length = 0;
    ASSERT_TRUE(reader.next(line, length));
    EXPECT_TRUE(reader.lastLineSkipped());
    EXPECT_FALSE(reader.next(line, length));
    EXPECT_LE(largestRoom, 4096u + 2);
    EXPECT_EQ(host.boxes.size(), 1u);
}

// Regression: line counters were 32-bit and overflowed after 2^31 lines; messages printed the
// wrapped numbers.
// A take-up proves the bytes before a read's stop by their hash: at the end of its input a
// reader of a stream has hashed exactly the bytes up to its last line feed, the lines cut in
// place, skipped or read in many small fills notwithstanding.
TEST(LineReader, HashesTheBytesUpToTheLastLineFeed) {
    const std::string cases[] = {
        "",
        "1 1\n2 2\n",
        "1 1\n2 2",
        "1 1\r\n2 2\r\n3",
        "\n\n\n",
        "1 1\nthis line is far over the bound\n2 2\n3",
        "this line is far over the bound\n",
        "a line of twenty bytes\nx\nanother long one here\n",
    };
    for (const std::string& content : cases) {
        for (const std::size_t buffer : {std::size_t{4}, std::size_t{1} << 20}) {
            SCOPED_TRACE(content + " / buffer " + std::to_string(buffer));
            std::FILE* f = std::tmpfile();
            ASSERT_NE(f, nullptr);
            std::fwrite(content.data(), 1, content.size(), f);
            std::rewind(f);
            ScopedCapturingHost host;
            LineReader reader(f, "t", loadDiagnostics());
            reader.setMaxLineLength(12);
            reader.setInitialBuffer(buffer);
            allLines(reader);
            std::fclose(f);
            StreamHash want;
            want.update(content.data(), content.rfind('\n') + 1);  // 0 bytes when none
            ASSERT_NE(reader.hash(), nullptr);
            EXPECT_EQ(reader.hash()->digest(), want.digest());
            EXPECT_EQ(reader.hash()->length(), content.rfind('\n') + 1);
        }
    }
}

TEST(LineReader, LineNumbersAreSixtyFourBits) {
    static_assert(std::is_same_v<decltype(LoadDiagnostics::currentLine), std::int64_t>);
    static_assert(std::is_same_v<decltype(PlotState::lineNumber), std::int64_t>);
    static_assert(std::is_same_v<decltype(PlotObject::unsortedLine), std::int64_t>);
    static_assert(std::is_same_v<decltype(std::declval<LineReader>().lineCount()), std::int64_t>);
    EXPECT_EQ(locatedMessageAt("m", "f.cmd", 3000000000LL), "m\nFile: 'f.cmd'  Line 3000000000\n");
}

// Regression: a command file read from a pipe lost everything after its first labelled block.
// A second reader of a stream replays what the first took and copies what it takes itself.
TEST(CommandStream, ReadingAPipeAgainGivesTheSameLines) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::thread writer([fd = fds[1]] {
        const std::string text = "one\ntwo\nthree\nfour\n";
        const ssize_t written = write(fd, text.data(), text.size());
        (void)written;
        close(fd);
    });
    std::FILE* f = fdopen(fds[0], "rb");
    ASSERT_NE(f, nullptr);
    {
        CommandStream stream(f, "/dev/stdin");
        char* line = nullptr;
        std::size_t length = 0;
        ASSERT_TRUE(stream.lines().next(line, length));
        EXPECT_STREQ(line, "one");
        const auto again = stream.readAgain();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(allLines(*again->lines),
                  (std::vector<std::string>{"one", "two", "three", "four"}));
        EXPECT_EQ(allLines(stream.lines()), (std::vector<std::string>{"two", "three", "four"}));
        EXPECT_EQ(stream.lines().lineCount(), 4);
    }
    writer.join();
    std::fclose(f);
}

// Regression: an endless line in a command file read from a pipe (vexil-render /dev/zero) must
// not fill the disk through the copy kept for labels. The copy keeps an over-long line only
// up to one byte over the bound, which every reader of the copy skips the same way.
TEST(CommandStream, TheCopyOfAStreamKeepsAnOverLongLineBounded) {
    ScopedCapturingHost host;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    constexpr std::size_t kBound = 4096;
    constexpr std::size_t kLong = 4 << 20;
    std::thread writer([fd = fds[1]] {
        const std::string chunk(1 << 16, 'z');
        for (std::size_t sent = 0; sent < kLong; sent += chunk.size())
            if (write(fd, chunk.data(), chunk.size()) < 0) break;
        const std::string tail = "\n:lab\n1 1\nend\n";
        if (write(fd, tail.data(), tail.size()) < 0) {
        }
        close(fd);
    });
    std::FILE* f = fdopen(fds[0], "rb");
    ASSERT_NE(f, nullptr);
    {
        CommandStream stream(f, "pipe");
        stream.setMaxLineLength(kBound);
        const std::vector<std::string> expected{"<skipped>", ":lab", "1 1", "end"};
        EXPECT_EQ(allLines(stream.lines()), expected);
        EXPECT_LE(stream.copiedBytes(), static_cast<std::int64_t>(kBound) + 1 + 16);
        const auto again = stream.readAgain();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(allLines(*again->lines), expected);
        EXPECT_EQ(host.boxes.size(), 2u);  // one for each reader, as two reads of a file give
    }
    writer.join();
    std::fclose(f);
}

}  // namespace
