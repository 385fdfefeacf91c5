/*
 * Tests LoadLog, the log each load owns. Every reporting call leaves exactly one LoadMessage in
 * the log's sink, with a kind, text, line and counted flag. A RecordingSink holds messages until
 * replayInto hands them to another log, which then shows, writes and counts them as if it had
 * reported them itself. Separate logs in separate threads keep their file names, lines and counts
 * apart while the value, colour and data parsers report through them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "input/color.h"
#include "input/data_reader.h"
#include "input/line_buffer.h"
#include "input/load_log.h"
#include "input/value_parser.h"
#include "model/plot_object.h"
#include "model/plot_types.h"
#include "model/read_scratch.h"
#include "support/capturing_host.h"

namespace {

using Kind = LoadMessage::Kind;

struct ReportCase {
    const char* name;
    void (*report)(LoadLog& log);
    Kind kind;
    const char* text;
    std::int64_t line;
    bool counted;
};

TEST(LoadLog, EachReportLeavesOneMessageOfItsKind) {
    const ReportCase cases[] = {
        {"error", [](LoadLog& log) { log.error("Invalid time entry:  %s ", "12"); }, Kind::Shown,
         "Invalid time entry:  12 \nFile: 'plot.cmd'  Line 7\n", 7, false},
        {"errorAt",
         [](LoadLog& log) {
             log.errorAt("big.dat", 3, "Line longer than %zu bytes skipped.", std::size_t{8});
         },
         Kind::Shown, "Line longer than 8 bytes skipped.\nFile: 'big.dat'  Line 3\n", 3, false},
        {"plain", [](LoadLog& log) { log.plain(" malloc failure!  %s", "morePoints()"); },
         Kind::Shown, " malloc failure!  morePoints()", 7, false},
        {"counted", [](LoadLog& log) { log.counted(1, "Col %d missing\n", 2); }, Kind::Written,
         "Col 2 missing\n", 7, true},
        {"not counted", [](LoadLog& log) { log.counted(0, "note %d\n", 1); }, Kind::Written,
         "note 1\n", 7, false},
    };
    // Each case gets a fresh sink and log, so the count starts at 0 and only that case's message
    // is seen.
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        LoadLog log(sink);
        log.fileName = "plot.cmd";
        log.currentLine = 7;
        c.report(log);
        ASSERT_EQ(sink.messages().size(), 1u);
        const LoadMessage& m = sink.messages()[0];
        EXPECT_EQ(m.kind, c.kind);
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.line, c.line);
        EXPECT_EQ(m.counted, c.counted);
        EXPECT_EQ(log.errorCount, c.counted ? 1 : 0);
        // lastError takes a text only from a counted report. Shown messages and uncounted written
        // ones leave it empty.
        EXPECT_EQ(log.lastError, c.counted ? c.text : "");
    }
}

// A piece's messages replayed through the real log are shown and written as if the real log
// had reported them, in their order, and the counted ones count there.
TEST(LoadLog, ReplayDeliversTheRecordedMessagesInOrder) {
    ScopedCapturingHost host;
    std::FILE* counted = std::tmpfile();
    ASSERT_NE(counted, nullptr);
    BoxSink boxes(counted);
    LoadLog real(boxes);
    real.errorCount = 2;  // what the load counted before the piece

    RecordingSink recorded;
    LoadLog piece(recorded);
    piece.fileName = "a.dat";
    piece.currentLine = 4;
    // Four reports go in: two counted, one shown and one written but uncounted. All of them wait
    // in the recording sink.
    piece.counted(1, "first %d\n", 1);
    piece.error("bad %s", "x");
    piece.counted(0, "second\n");
    piece.counted(1, "third\n");
    EXPECT_TRUE(host.boxes.empty());  // nothing is heard before the replay

    // Replay empties the recording. Only the shown message becomes a box, while the written ones
    // go in order to the file given to BoxSink. The two counted ones raise the count from 2 to 4.
    recorded.replayInto(real);
    EXPECT_TRUE(recorded.messages().empty());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "bad x\nFile: 'a.dat'  Line 4\n");
    EXPECT_EQ(real.errorCount, 4);
    // lastError is "third" because "second", though written later than "first", is not counted.
    EXPECT_EQ(real.lastError, "third\n");
    std::rewind(counted);
    char buffer[128] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, counted);
    EXPECT_EQ(std::string(buffer, n), "first 1\nsecond\nthird\n");
    std::fclose(counted);
}

// What one thread reports: bad values at lines 1..kValues, then a data read of bad lines.
struct PieceReport {
    std::vector<LoadMessage> messages;
    std::int32_t errorCount = 0;
};

// Each of these 300 lines leaves three messages, which gives 900 before the 3 from the data read,
// 903 in all.
constexpr int kValues = 300;

void parsePiece(const std::string& file, const std::string& data, PieceReport& report) {
    RecordingSink sink;
    LoadLog log(sink);
    log.fileName = file;
    for (int line = 1; line <= kValues; ++line) {
        log.currentLine = line;
        double value = 0;
        Color color = 0;
        // Each of these three calls on bad text is expected to report exactly one message, placed
        // at the current line.
        parseXValue("1x", kXFloat, value, log);
        parseXValue("13:00", kXTime, value, log);
        parseColor("99", color, log);
    }
    std::size_t at = 0;
    // The reader copies up to room bytes from data and advances at. Once the data is used up it
    // returns 0.
    LineReader lines(
        [&](char* into, std::size_t room) {
            const std::size_t n = std::min(room, data.size() - at);
            std::memcpy(into, data.data() + at, n);
            at += n;
            return n;
        },
        file, log);
    // With a 16-byte limit the 21-byte third line is skipped with a message.
    lines.setMaxLineLength(16);
    PlotObject object;
    // Reading x from column 1 and y from column 2 makes the line "5" a missing column, which is
    // the one counted report.
    object.xColumn = 1;
    object.yColumn = 2;
    ReadScratch scratch;
    scratch.xStyle = kXFloat;
    readDataFile(object, scratch, lines, log);
    // The messages are copied out here because the sink is local and goes away when this function
    // returns.
    report.messages = sink.messages();
    report.errorCount = log.errorCount;
}

// Regression: with one log for the process, two reads at once named each other's file and
// lines and counted each other's errors.
TEST(LoadLog, TwoLogsInTwoThreadsKeepTheirMessagesApart) {
    // A good point, a missing column (counted), an over-long line, a bad y.
    const std::string data = "1 2\n5\n123456789012345678901\n3 y\n4 5\n";
    PieceReport a, b;
    // Five rounds give the two threads more chances to interleave. Each round overwrites a and b
    // completely.
    for (int round = 0; round < 5; ++round) {
        std::thread first(parsePiece, "a.dat", data, std::ref(a));
        std::thread second(parsePiece, "b.dat", data, std::ref(b));
        first.join();
        second.join();
        for (const auto& [report, file] : {std::pair{&a, "a.dat"}, std::pair{&b, "b.dat"}}) {
            SCOPED_TRACE(file);
            ASSERT_EQ(report->messages.size(), static_cast<std::size_t>(3 * kValues + 3));
            const std::string at = std::string("\nFile: '") + file + "'  Line ";
            for (int line = 1; line <= kValues; ++line) {
                for (int k = 0; k < 3; ++k) {
                    const LoadMessage& m =
                        report->messages[static_cast<std::size_t>(3 * (line - 1) + k)];
                    ASSERT_EQ(m.line, line);
                    ASSERT_NE(m.text.find(at + std::to_string(line) + "\n"), std::string::npos)
                        << m.text;
                }
            }
            // The data read's messages start right after the 900 parse messages.
            const LoadMessage* tail = &report->messages[3 * kValues];
            // A counted message carries its line inside its own text and has no File location
            // appended.
            EXPECT_EQ(tail[0].text, "Col 2 missing in data file. Skipping. Line 2\n");
            EXPECT_TRUE(tail[0].counted);
            EXPECT_EQ(tail[1].text, "Line longer than 16 bytes skipped." + at + "3\n");
            EXPECT_EQ(tail[2].text, " Invalid data point p2 'y' !" + at + "4\n");
            // A count of 1 shows that only the missing column is counted, not the 900 parse
            // messages or the other two data messages.
            EXPECT_EQ(report->errorCount, 1);
        }
    }
}

}  // namespace
