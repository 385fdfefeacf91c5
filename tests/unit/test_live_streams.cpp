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
#include "input/load_log.h"
#include "input/stream_feed.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "support/capturing_host.h"
#include "support/read_command_file.h"
#include "temp_files.h"
#include "test_log.h"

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

// What a row's bytes hold: a row with commands is a command stream only (as the data of
// `plot FIFO` its command lines would be data lines that fail).
enum class Holds { DataOnly, Commands };

struct PartsCase {
    const char* name;
    std::vector<std::string> parts;
    Holds holds;
};

const PartsCase kCommandStreams[] = {
    {"data lines cut anywhere", {"1 1\n2 4\n3 ", "9\n4 1", "6\n5 25\n"}, Holds::DataOnly},
    {"a data section, then commands and embedded data",
     {"title T\n1 1\n2 2\n", "3 3\nend\nplot embeded\n5 5\n", "6 6\nend\nplot embeded\n7 1\n",
      "end\n"},
     Holds::Commands},
    {"comments, blank lines and a failing line inside the data",
     {"1 1\n# note\n", "\n2 2\nx y\n", "3 3\n"},
     Holds::DataOnly},
    {"a carriage return and its line feed in two parts", {"1 1\r", "\n2 2\r\n"}, Holds::DataOnly},
    {"times of day", {"10:00:00 1\n10:00:0", "1 2\n10:00:02 3\n"}, Holds::DataOnly},
    {"nothing before the window, then everything", {"", "1 1\n2 2\n"}, Holds::DataOnly},
    {"the last line without a line feed at the end", {"1 1\n", "2 2"}, Holds::DataOnly},
    // Regression: a command stream whose first line, a header, came alone was judged at once,
    // with no next line to tell, and shown as an unknown command.
    {"a header line alone, then its data", {"time value\n", "1 2\n3 4\n"}, Holds::DataOnly},
    {"a header line cut in two, then its data", {"time va", "lue\n", "1 2\n"}, Holds::DataOnly},
};

// The rows that can be the data of `plot FIFO` as well.
std::vector<PartsCase> dataStreams() {
    std::vector<PartsCase> rows;
    for (const PartsCase& c : kCommandStreams)
        if (c.holds == Holds::DataOnly) rows.push_back(c);
    return rows;
}

std::string partsCaseName(const ::testing::TestParamInfo<PartsCase>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

class LiveStreamTest : public ::testing::TestWithParam<PartsCase> {
  protected:
    void SetUp() override {
        processValues() = ProcessValues{};
        testLog().clear();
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

INSTANTIATE_TEST_SUITE_P(Parts, LiveStreamTest, ::testing::ValuesIn(kCommandStreams),
                         partsCaseName);

// The rows of data only, as the data of a command file's `plot FIFO`.
class LiveDataStreamTest : public LiveStreamTest {};

// The same bytes as the data of `plot FIFO` in a command file, taken up by the reloads.
TEST_P(LiveDataStreamTest, ADataStreamTakenUpByReloadsEndsAsOneReadOfItsBytes) {
    const PartsCase& c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(Parts, LiveDataStreamTest, ::testing::ValuesIn(dataStreams()),
                         partsCaseName);

// Regression: a data stream named by a command stream that stays open was read for its first
// look only, as no reload reads the command stream again.
TEST(LiveCommandStream, TakesUpTheDataStreamsItNamed) {
    processValues() = ProcessValues{};
    testLog().clear();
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

// Regression: a command stream kept open past its load reported the over-long lines of its
// later lines through the log of the load that opened it, not of the one taking them up.
TEST(LiveCommandStream, LaterLinesReportThroughTheLoadThatTakesThemUp) {
    processValues() = ProcessValues{};
    TempDir dir;
    ScopedCapturingHost host;
    const std::string commands = (dir.path() / "commands").string();
    ASSERT_EQ(mkfifo(commands.c_str(), 0600), 0);
    const int writer = ::open(commands.c_str(), O_RDWR | O_CLOEXEC);
    auto state = std::make_unique<PlotState>();
    state->liveStreams = std::make_shared<LiveStreams>();
    state->liveStreams->firstLookMs = 50;
    writeAll(writer, "1 1\n");
    LoadRequest request;
    request.path = commands;
    RecordingSink opened;
    LoadRun first(request, opened);  // still alive: a message sent to it would stay there
    ASSERT_EQ(readCommandFile(*state, first), LoadOutcome::Loaded);
    ASSERT_TRUE(state->liveStreams->command);
    state->liveStreams->command->setMaxLineLength(16);
    writeAll(writer, std::string(40, '7') + "\n2 2\n");
    ASSERT_TRUE(waitUntil([&] { return state->liveStreams->waiting(); }));
    RecordingSink later;
    LoadRun second(LoadRequest{}, later);
    ASSERT_TRUE(continueCommandStream(*state, second));
    EXPECT_TRUE(opened.messages().empty());
    ASSERT_EQ(later.messages().size(), 1u);
    EXPECT_EQ(later.messages()[0].text,
              "Line longer than 16 bytes skipped.\nFile: '" + commands + "'  Line 2\n");
    EXPECT_EQ(state->totalPoints, 2);
    ::close(writer);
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
        "held", testLog());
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
