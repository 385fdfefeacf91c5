#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/session.h"
#include "input/line_buffer.h"
#include "input/load_log.h"
#include "input/load_sink.h"
#include "input/piece_read.h"
#include "model/plot_state.h"
#include "packed_text.h"
#include "support/capturing_host.h"
#include "temp_files.h"
#include "util/load_control.h"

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
    LoadControl control(record);
    LoadLog log(boxSink(), &control);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    LineReader reader(f, path, log);
    char* line = nullptr;
    std::size_t length = 0;
    long lines = 0;
    while (reader.next(line, length))
        ++lines;
    std::fclose(f);
    EXPECT_EQ(lines, 300000);  // reading the size did not disturb the reading
    ASSERT_GE(reports.size(), 2u);
    const auto size = static_cast<long long>(content.size());
    for (std::size_t i = 1; i < reports.size(); ++i)
        EXPECT_GE(reports[i].first, reports[i - 1].first);
    EXPECT_EQ(reports.back(), std::make_pair(size, size));
}

struct ReadResult {
    std::vector<std::string> lines;
    bool stopped = false;
};

// Reads `f` whole in blocks of `block` bytes as one load whose listener asks it to stop at
// its report number `stopAt` (from 1), noting the reports.
ReadResult readAll(std::FILE* f, std::size_t block, int stopAt) {
    LoadControl* self = nullptr;
    LoadControl control([&self, stopAt](long long done, long long total) {
        reports.emplace_back(done, total);
        if (static_cast<int>(reports.size()) == stopAt) self->requestStop();
    });
    self = &control;
    LoadLog log(boxSink(), &control);
    LineReader reader(f, "input", log);
    reader.setInitialBuffer(block);
    reader.setQuietSkips(true);
    ReadResult result;
    char* line = nullptr;
    std::size_t length = 0;
    while (reader.next(line, length))
        result.lines.emplace_back(line, length);
    result.stopped = reader.stopped();
    return result;
}

// Regression (a load that never ended could not be stopped): a stop asked for during a read
// ends it at the next block, as if the file ended there. The whole lines read before are
// kept; the line the block boundary cut is dropped, never handed out cut short.
TEST(ReadProgress, AStoppedReadEndsAtTheNextBlockKeepingTheWholeLinesRead) {
    TempDir dir;
    std::string content;
    for (int i = 0; i < 1000; ++i)
        content += std::to_string(100000 + i) + "\n";  // 7 bytes each
    const std::string path = dir.write("lines.dat", content);
    reports.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    const ReadResult result = readAll(f, 1000, 2);  // blocks of 999 bytes
    std::fclose(f);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(reports.size(), 2u);  // no block read after the stop
    // Blocks of 999 and 994 bytes (the cut line kept in front): 284 whole lines (1988 bytes);
    // the 285th was cut and dropped.
    ASSERT_EQ(result.lines.size(), 284u);
    for (std::size_t i = 0; i < result.lines.size(); ++i)
        EXPECT_EQ(result.lines[i], std::to_string(100000 + i));
}

// Regression: /dev/zero (a device) says its size is 0, and the window took 0 for a finished
// read and stopped being painted. A device has no size (-1: progress by bytes), and a stop
// ends its endless line.
TEST(ReadProgress, ADeviceHasNoSizeAndAStopEndsItsEndlessRead) {
    std::FILE* f = std::fopen("/dev/zero", "rb");
    if (!f) GTEST_SKIP() << "no /dev/zero";
    reports.clear();
    const ReadResult result = readAll(f, 4096, 5);
    std::fclose(f);
    EXPECT_TRUE(result.stopped);
    EXPECT_TRUE(result.lines.empty());
    ASSERT_EQ(reports.size(), 5u);
    for (const auto& [done, total] : reports)
        EXPECT_EQ(total, -1);
    EXPECT_GT(reports.back().first, reports.front().first);  // by bytes read
}

// Regression (closing during a FIFO's load waited for its writer to finish): a read from a
// pipe whose writer writes nothing more keeps reporting while it waits, so the window stays
// painted and a stop ends it; the lines that came before are kept.
TEST(ReadProgress, APipeWaitingForItsWriterReportsAndCanBeStopped) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], "1 2\n3 4\n5", 9), 9);  // the writer stays, silent
    std::FILE* f = fdopen(ends[0], "rb");
    ASSERT_NE(f, nullptr);
    reports.clear();
    const ReadResult result = readAll(f, 1 << 20, 3);
    std::fclose(f);
    close(ends[1]);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.lines, (std::vector<std::string>{"1 2", "3 4"}));
    EXPECT_EQ(reports.size(), 3u);
}

// The stop belongs to the load it was asked of: asked of a session with no load under way it
// does nothing, a stop during a load ends that load's reads (what was read is kept), and the
// next load starts afresh, read whole.
TEST(ReadProgress, AStopBelongsToTheLoadUnderWay) {
    ScopedCapturingHost host;
    TempDir dir;
    std::string data;
    for (int i = 0; i < 300000; ++i)
        data += std::to_string(i) + " " + std::to_string(i * 2) + "\n";  // > 1 MiB
    dir.write("big.dat", data);
    const std::string cmd = dir.write("big.cmd", "plot big.dat\n");

    PlotSession session;
    session.stopLoad();
    EXPECT_FALSE(session.loadRunning());
    EXPECT_FALSE(session.loadStopRequested());
    bool stop = true;
    int reportsHeard = 0;
    bool runningWhenHeard = true;
    // Stopped at the data file's first block (the command file's own read reports first).
    session.setProgressListener([&](long long, long long total) {
        ++reportsHeard;
        runningWhenHeard = runningWhenHeard && session.loadRunning();
        if (stop && total == static_cast<long long>(data.size())) session.stopLoad();
        if (!stop) {
            EXPECT_FALSE(session.loadStopRequested());
        }
    });
    ASSERT_EQ(session.load(cmd, ViewAfterLoad::Full), LoadOutcome::Loaded);
    const std::int32_t stoppedAt = session.state().object(0).pointCount;
    EXPECT_GT(stoppedAt, 0);
    EXPECT_LT(stoppedAt, 300000);
    EXPECT_FALSE(session.loadRunning());
    EXPECT_FALSE(session.loadStopRequested());

    stop = false;
    ASSERT_EQ(session.load(cmd, ViewAfterLoad::Full), LoadOutcome::Loaded);
    EXPECT_EQ(session.state().object(0).pointCount, 300000);
    EXPECT_GT(reportsHeard, 2);
    EXPECT_TRUE(runningWhenHeard);
}

// Regression: a stop asked for before the data file's read began was seen by a read in pieces
// or in chunks only at its first report, a tenth of a second later, by which time a file of
// some megabytes was read whole; a read line by line takes nothing after the stop. Stopped as
// the command file is read, a load reads nothing of its data file, however it would be read;
// the next load reads it whole.
TEST(ReadProgress, AStopBeforeTheDataFileKeepsNoneOfItInPiecesOrChunks) {
    ScopedCapturingHost host;
    TempDir dir;
    std::string data;
    for (int i = 0; i < 600000; ++i)
        data += std::to_string(i) + " " + std::to_string(i * 2) + "\n";  // 7.7 MB
    const std::string small = data.substr(0, data.find('\n', 100000) + 1);
    dir.write("small.dat", small);
    dir.write("big.dat", data);
    dir.write("big.zst", zstdOf(data));
    const struct {
        const char* name;
        std::int64_t inPieces;  // reads in pieces or chunks it would take
    } cases[] = {{"small.dat", 0}, {"big.dat", 1}, {"big.zst", 1}};
    for (const auto& c : cases) {
        const std::string cmd = dir.write("plot.cmd", std::string("plot ") + c.name + "\n");
        PlotSession session;
        bool stop = true;
        session.setProgressListener([&](long long, long long) {
            if (stop) session.stopLoad();
        });
        const std::int64_t before = pieceReadTuning().taken;
        ASSERT_EQ(session.load(cmd, ViewAfterLoad::Full), LoadOutcome::Loaded) << c.name;
        ASSERT_EQ(session.state().objectCount, 1) << c.name;
        EXPECT_EQ(session.state().object(0).pointCount, 0) << c.name;
        EXPECT_EQ(pieceReadTuning().taken, before) << c.name;

        stop = false;
        ASSERT_EQ(session.load(cmd, ViewAfterLoad::Full), LoadOutcome::Loaded) << c.name;
        EXPECT_EQ(pieceReadTuning().taken - before, c.inPieces) << c.name;
        const auto whole = c.inPieces ? 600000 : std::count(small.begin(), small.end(), '\n');
        EXPECT_EQ(session.state().object(0).pointCount, whole) << c.name;
    }
    EXPECT_TRUE(host.boxes.empty());  // a stop is no damage
}

// A stop part way through a big file keeps whole lines from its start, in order, none cut
// short and none twice, however the file is read: the line cut by the last block read is
// dropped, not read as the number it begins with. In chunks the stop comes at the read's third
// block. In pieces it comes at a report of the workers (one a tenth of a second), with the
// workers made slow enough (16 bytes a read) not to have ended by then: during their count
// (nothing parsed yet: the file goes to the reader line by line, which is stopped), or during
// the parse (the reports then tell bytes parsed), whose pieces parsed whole are kept.
TEST(ReadProgress, AStopPartWayKeepsWholeLinesFromTheStart) {
    ScopedCapturingHost host;
    TempDir dir;
    std::string data;
    const int kLines = 800000;
    for (int i = 0; i < kLines; ++i)
        data += std::to_string(i) + " " + std::to_string(i * 2 + 1000000) + "\n";  // 11 MB
    dir.write("big.dat", data);
    dir.write("big.zst", zstdOf(data));
    dir.write("big.gz", gzipOf(data));
    const auto size = static_cast<long long>(data.size());
    enum class StopAt { ThirdBlock, Count, Parse };
    const struct {
        const char* name;
        StopAt at;
    } cases[] = {
        {"big.dat", StopAt::Count},
        {"big.dat", StopAt::Parse},
        {"big.zst", StopAt::ThirdBlock},
        {"big.gz", StopAt::ThirdBlock},
    };
    const PieceReadTuning saved = pieceReadTuning();
    for (const auto& c : cases) {
        pieceReadTuning().blockBytes = 16;
        const std::string cmd = dir.write("plot.cmd", std::string("plot ") + c.name + "\n");
        PlotSession session;
        int heard = 0;
        session.setProgressListener([&](long long done, long long total) {
            ++heard;  // the command file's own read reports first
            const bool now = c.at == StopAt::ThirdBlock ? heard == 4
                             : c.at == StopAt::Count    ? total == size
                                                        : total == size && done > 0;
            if (now) session.stopLoad();
        });
        ASSERT_EQ(session.load(cmd, ViewAfterLoad::Full), LoadOutcome::Loaded) << c.name;
        pieceReadTuning() = saved;
        const PlotObject& object = session.state().object(0);
        if (c.at == StopAt::ThirdBlock) {
            EXPECT_GT(object.pointCount, 0) << c.name;
        }
        EXPECT_LT(object.pointCount, kLines) << c.name;
        const PointStore& points = object.points;
        int wrong = 0;
        for (std::int32_t i = 0; i < object.pointCount && wrong < 5; ++i) {
            if (points.x(i) == i && points.y(i) == i * 2.0 + 1000000) continue;
            ADD_FAILURE() << c.name << ": point " << i << " is (" << points.x(i) << ", "
                          << points.y(i) << ")";
            ++wrong;
        }
    }
    EXPECT_TRUE(host.boxes.empty());  // a stop is no damage
}

}  // namespace
