#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cmdfile/command_file.h"
#include "cmdfile/live_streams.h"
#include "input/line_buffer.h"
#include "input/load_diagnostics.h"
#include "input/stream_feed.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "support/capturing_host.h"
#include "support/read_command_file.h"
#include "temp_files.h"

// A stream that stays open is read in parts as its bytes come; whatever the parts, what is
// shown at the end is what one read of all the bytes shows.

namespace {

// Waits (five seconds at most) until the condition holds.
template <typename Condition>
bool waitUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        ASSERT_GT(w, 0);
        done += static_cast<std::size_t>(w);
    }
}

// What a reader of the plot sees of a state, to compare two reads.
void expectSamePlot(const PlotState& a, const PlotState& b) {
    ASSERT_EQ(a.objectCount, b.objectCount);
    EXPECT_EQ(a.totalPoints, b.totalPoints);
    EXPECT_EQ(a.xStyle, b.xStyle);
    EXPECT_EQ(a.plotTitle, b.plotTitle);
    for (int i = 0; i < a.objectCount; ++i) {
        const PlotObject& p = a.objects[static_cast<std::size_t>(i)];
        const PlotObject& q = b.objects[static_cast<std::size_t>(i)];
        ASSERT_EQ(p.pointCount, q.pointCount) << "object " << i;
        for (std::int32_t k = 0; k < p.pointCount; ++k) {
            EXPECT_EQ(p.point(k).x, q.point(k).x) << "object " << i << " point " << k;
            EXPECT_EQ(p.point(k).y, q.point(k).y) << "object " << i << " point " << k;
        }
        EXPECT_EQ(p.title, q.title);
    }
    EXPECT_EQ(a.dataXMin, b.dataXMin);
    EXPECT_EQ(a.dataXMax, b.dataXMax);
    EXPECT_EQ(a.dataYMin, b.dataYMin);
    EXPECT_EQ(a.dataYMax, b.dataYMax);
}

// The next lines of the command stream, as the window takes them up.
bool goOn(PlotState& state) {
    LoadRun run(LoadRequest{}, boxSink());
    return continueCommandStream(state, run);
}

// A reload, which keeps what came from streams.
void reload(PlotState& state, const std::string& commands) {
    LoadRequest request;
    request.path = commands;
    request.keepStreams = true;
    LoadRun run(request, boxSink());
    readCommandFile(state, run);
}

struct PartsCase {
    const char* name;
    std::vector<std::string> parts;
};

const PartsCase kCommandStreams[] = {
    {"data lines cut anywhere", {"1 1\n2 4\n3 ", "9\n4 1", "6\n5 25\n"}},
    {"a data section, then commands and embedded data",
     {"title T\n1 1\n2 2\n", "3 3\nend\nplot embeded\n5 5\n", "6 6\nend\nplot embeded\n7 1\n",
      "end\n"}},
    {"comments, blank lines and a failing line inside the data",
     {"1 1\n# note\n", "\n2 2\nx y\n", "3 3\n"}},
    {"a carriage return and its line feed in two parts", {"1 1\r", "\n2 2\r\n"}},
    {"times of day", {"10:00:00 1\n10:00:0", "1 2\n10:00:02 3\n"}},
    {"nothing before the window, then everything", {"", "1 1\n2 2\n"}},
    {"the last line without a line feed at the end", {"1 1\n", "2 2"}},
};

class LiveStreamTest : public ::testing::TestWithParam<PartsCase> {
  protected:
    void SetUp() override {
        processValues() = ProcessValues{};
        loadDiagnostics().clear();
    }
    // A FIFO and its writer: the test writes the parts, the state reads them.
    std::string makeFifo(const std::string& name) {
        const std::string path = (dir.path() / name).string();
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        writer = ::open(path.c_str(), O_RDWR | O_CLOEXEC);  // read-write: never waits
        EXPECT_GE(writer, 0);
        return path;
    }
    static std::unique_ptr<PlotState> liveState() {
        auto state = std::make_unique<PlotState>();
        state->liveStreams = std::make_shared<LiveStreams>();
        state->liveStreams->firstLookMs = 50;
        return state;
    }
    std::unique_ptr<PlotState> wholeRead(const std::string& commands) {
        processValues() = ProcessValues{};
        auto whole = std::make_unique<PlotState>();
        readCommandFileAt(*whole, dir.write("whole.cmd", commands));
        return whole;
    }

    TempDir dir;
    ScopedCapturingHost host;
    int writer = -1;
};

TEST_P(LiveStreamTest, ACommandStreamReadInPartsEndsAsOneReadOfItsBytes) {
    const PartsCase& c = GetParam();
    const std::string fifo = makeFifo("commands");
    std::unique_ptr<PlotState> state = liveState();
    LiveStreams& live = *state->liveStreams;
    writeAll(writer, c.parts[0]);
    ASSERT_EQ(readCommandFileAt(*state, fifo), LoadOutcome::Loaded);
    ASSERT_TRUE(live.command) << "the stream is still open: it is kept for the next lines";
    std::string all = c.parts[0];
    for (std::size_t i = 1; i < c.parts.size(); ++i) {
        writeAll(writer, c.parts[i]);
        all += c.parts[i];
        ASSERT_TRUE(waitUntil([&] { return live.waiting(); }));
        EXPECT_TRUE(goOn(*state));
    }
    ::close(writer);
    while (live.command) {
        ASSERT_TRUE(waitUntil([&] { return live.waiting(); }));
        goOn(*state);
    }
    const std::unique_ptr<PlotState> whole = wholeRead(all);
    state->commandFileName.clear();
    expectSamePlot(*state, *whole);
}

// The same bytes as the data of `plot FIFO` in a command file, taken up by the reloads.
TEST_P(LiveStreamTest, ADataStreamTakenUpByReloadsEndsAsOneReadOfItsBytes) {
    const PartsCase& c = GetParam();
    if (std::string(c.name).find("command") != std::string::npos) GTEST_SKIP();
    makeFifo("data");
    const std::string commands = dir.write("live.cmd", "plot data\n");
    std::unique_ptr<PlotState> state = liveState();
    LiveStreams& live = *state->liveStreams;
    writeAll(writer, c.parts[0]);
    ASSERT_EQ(readCommandFileAt(*state, commands), LoadOutcome::Loaded);
    ASSERT_EQ(live.data.count("data"), 1u);
    std::string all = c.parts[0];
    for (std::size_t i = 1; i < c.parts.size(); ++i) {
        writeAll(writer, c.parts[i]);
        all += c.parts[i];
        ASSERT_TRUE(waitUntil([&] { return live.waiting(); }));
        reload(*state, commands);
    }
    ::close(writer);
    while (live.data.count("data") != 0) {
        ASSERT_TRUE(waitUntil([&] { return live.waiting(); }));
        reload(*state, commands);
    }
    const std::unique_ptr<PlotState> whole = wholeRead("");
    dir.write("all.dat", all);
    processValues() = ProcessValues{};
    readCommandFileAt(*whole, dir.write("whole.cmd", "plot all.dat\n"));
    state->objects[0].title = whole->objects[0].title;  // named after the file
    expectSamePlot(*state, *whole);
}

INSTANTIATE_TEST_SUITE_P(Parts, LiveStreamTest, ::testing::ValuesIn(kCommandStreams),
                         [](const ::testing::TestParamInfo<PartsCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Regression: a data stream named by a command stream that stays open was read for its first
// look only, as no reload reads the command stream again.
TEST(LiveCommandStream, TakesUpTheDataStreamsItNamed) {
    processValues() = ProcessValues{};
    loadDiagnostics().clear();
    TempDir dir;
    ScopedCapturingHost host;
    const std::string commands = (dir.path() / "commands").string();
    const std::string data = (dir.path() / "data").string();
    ASSERT_EQ(mkfifo(commands.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(data.c_str(), 0600), 0);
    const int commandWriter = ::open(commands.c_str(), O_RDWR | O_CLOEXEC);
    const int dataWriter = ::open(data.c_str(), O_RDWR | O_CLOEXEC);
    auto state = std::make_unique<PlotState>();
    state->liveStreams = std::make_shared<LiveStreams>();
    state->liveStreams->firstLookMs = 50;
    writeAll(commandWriter, "plot data\n");
    writeAll(dataWriter, "1 1\n2 ");
    ASSERT_EQ(readCommandFileAt(*state, commands), LoadOutcome::Loaded);
    ASSERT_EQ(state->totalPoints, 1);
    writeAll(dataWriter, "4\n3 9\n");
    ASSERT_TRUE(waitUntil([&] { return state->liveStreams->waiting(); }));
    ASSERT_TRUE(goOn(*state));
    EXPECT_EQ(state->totalPoints, 3);
    EXPECT_EQ(state->objects[0].point(2).y, 9);
    ::close(dataWriter);
    ::close(commandWriter);
}

// A feed nobody takes from holds no more than its bound: the writer waits.
TEST(StreamFeedTest, HoldsAtMostItsBoundWhenNothingIsTaken) {
    std::atomic<std::size_t> given{0};
    StreamFeed feed(
        [&](char* into, std::size_t room, int) -> long {
            memset(into, 'x', room);
            given += room;
            return static_cast<long>(room);
        },
        {});
    ASSERT_TRUE(waitUntil([&] { return feed.hasPast(StreamFeed::kMostHeld - 1); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_LT(given.load(), StreamFeed::kMostHeld + (std::size_t{1} << 20));
    feed.release(StreamFeed::kMostHeld);
    EXPECT_TRUE(waitUntil([&] { return feed.hasPast(StreamFeed::kMostHeld + 1); }))
        << "a release lets it read on";
}

// A reader that holds its unended lines hands one out only once its line feed, or the end,
// has come.
TEST(LineReaderHold, HandsOutAnUnendedLineOnlyWhenItEndsOrTheInputEnds) {
    std::string input = "ab\ncd";
    std::size_t at = 0;
    bool ended = false;
    LineReader lines(
        [&](char* into, std::size_t room) {
            const std::size_t n = std::min(room, input.size() - at);
            memcpy(into, input.data() + at, n);
            at += n;
            return n;
        },
        "held", loadDiagnostics());
    lines.holdUnendedLines([&] { return ended; });
    char* line = nullptr;
    std::size_t length = 0;
    ASSERT_TRUE(lines.next(line, length));
    EXPECT_EQ(std::string(line, length), "ab");
    EXPECT_FALSE(lines.next(line, length)) << "cd is still being written";
    EXPECT_TRUE(lines.mayGoOn());
    input += "e\nf";
    ASSERT_TRUE(lines.next(line, length));
    EXPECT_EQ(std::string(line, length), "cde");
    EXPECT_FALSE(lines.next(line, length));
    ended = true;
    EXPECT_TRUE(lines.mayGoOn()) << "f is held and ends now";
    ASSERT_TRUE(lines.next(line, length));
    EXPECT_EQ(std::string(line, length), "f");
    EXPECT_FALSE(lines.next(line, length));
    EXPECT_FALSE(lines.mayGoOn());
}

}  // namespace
