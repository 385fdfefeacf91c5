#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "cmdfile/command_file.h"
#include "input/header_line.h"
#include "input/piece_read.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "support/capturing_host.h"
#include "support/observed_load.h"
#include "support/read_command_file.h"
#include "temp_files.h"
#include "test_log.h"

// A data file's header line: the first data line, none of whose tokens converts, followed by
// a data line. Read by `plot FILE` and opened directly in place of a command file.

namespace {

class HeaderLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        processValues() = ProcessValues{};
        testLog().clear();
        state = std::make_unique<PlotState>();
        host.boxes.clear();
    }

    // Loads `command` as the command file, with `data` in data.dat beside it.
    void load(const std::string& command, const std::string& data) {
        dir.write("data.dat", data);
        const std::string path = dir.write("plot.cmd", command);
        ::testing::internal::CaptureStdout();
        readCommandFileAt(*state, path);
        out = ::testing::internal::GetCapturedStdout();
    }

    // Each failure has its box; the summary of counted messages comes on top of them.
    int failureBoxes() const {
        int failures = 0;
        for (const auto& box : host.boxes)
            if (box.text.find("Errors loading File") == std::string::npos) ++failures;
        return failures;
    }

    TempDir dir;
    ScopedCapturingHost host;
    std::unique_ptr<PlotState> state;
    std::string out;
};

struct HeaderCase {
    const char* name;
    const char* data;
    const char* options;  // after `plot data.dat`
    // Read by `plot data.dat<options>`:
    const char* title;
    const char* xName;
    const char* yName;
    int points;
    int boxes;  // failures shown, one box each
    // Opened directly: whether it loads as data (an object, no box) or stops at its first
    // line as an unknown command; the names expected then, with the default columns.
    bool direct;  // with the same failures as by `plot`
    const char* directX;
    const char* directY;
};

const HeaderCase kHeaderCases[] = {
    {"blanks", "time value\n1 2\n3 4\n", "", "value", "time", "value", 2, 0, true, "time", "value"},
    {"commas and CR LF", "time,value\r\n1,2\r\n", "", "value", "time", "value", 1, 0, true, "time",
     "value"},
    {"tabs, third column as y", "a\tb\tc\n1\t2\t3\n", " 1:3", "c", "a", "c", 1, 0, true, "a", "b"},
    {"quoted names keep their blanks", "\"time (s)\",\"level, dB\"\n1,2\n", "", "level, dB",
     "time (s)", "level, dB", 1, 0, true, "time (s)", "level, dB"},
    // The line counter as x has no name; a single column opened directly plots against it.
    {"line counter as x", "level\n5\n6\n", " 0:1", "level", "", "level", 2, 0, true, "", "level"},
    {"a title given stays", "time value\n1 2\n", " title mine", "mine", "time", "value", 1, 0, true,
     "time", "value"},
    {"size and colour columns", "t y s c\n1 2 3 x102030\n", " sizecol 3 colorcol 4", "y", "t", "y",
     1, 0, true, "t", "y"},
    {"comments and blank lines before", "# written by a logger\n\ntime value\n1 2\n", "", "value",
     "time", "value", 1, 0, true, "time", "value"},
    {"y column past the names", "time\n1 2\n", "", "NoName_1", "time", "", 1, 0, true, "time", ""},
    // The header held, no data line yet: nothing to say until one comes.
    {"header only", "time value\n", "", "NoName_1", "", "", 0, 0, false, "", ""},
    // Not a header: both lines fail as before.
    {"two lines that fail", "abc def\nghi jkl\n1 2\n", "", "NoName_1", "", "", 1, 2, false, "", ""},
    {"an end line after it", "time value\nend\n1 2\n", "", "NoName_1", "", "", 0, 1, false, "", ""},
    // The line after the header has a value: a header, and the line fails on its own.
    {"a bad line after the header", "time value\n1 abc\n3 4\n", "", "value", "time", "value", 1, 1,
     true, "time", "value"},
    {"names later fail as before", "time value\n1 2\nfoo bar\n", "", "value", "time", "value", 1, 1,
     true, "time", "value"},
    {"numbers are no names", "1 2\n3 4\n", "", "NoName_1", "", "", 2, 0, true, "", ""},
};

TEST_F(HeaderLineTest, ReadByPlotAndOpenedDirectly) {
    for (const HeaderCase& c : kHeaderCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        load(std::string("plot data.dat") + c.options + "\n", c.data);
        ASSERT_EQ(state->objectCount, 1) << host.boxTexts();
        const PlotObject& o = state->object(0);
        EXPECT_EQ(o.title, c.title);
        EXPECT_EQ(o.xColumnName, c.xName);
        EXPECT_EQ(o.yColumnName, c.yName);
        EXPECT_EQ(o.pointCount, c.points);
        EXPECT_EQ(failureBoxes(), c.boxes) << host.boxTexts();

        SetUp();
        dir.write("data.dat", c.data);
        ::testing::internal::CaptureStdout();
        readCommandFileAt(*state, (dir.path() / "data.dat").string());
        out = ::testing::internal::GetCapturedStdout();
        if (c.direct) {
            ASSERT_EQ(state->objectCount, 1) << host.boxTexts();
            EXPECT_EQ(failureBoxes(), c.boxes) << host.boxTexts();
            EXPECT_EQ(state->object(0).xColumnName, c.directX);
            EXPECT_EQ(state->object(0).yColumnName, c.directY);
            if (*c.directY) {
                EXPECT_EQ(state->object(0).title, c.directY);
            }
        } else {
            EXPECT_EQ(state->objectCount, 0);
            ASSERT_FALSE(host.boxes.empty());
            EXPECT_EQ(host.boxes.back().text.rfind("parseLine() unknown command ( ", 0), 0u)
                << host.boxes.back().text;
        }
    }
}

// A data file opened directly, after its header line, goes in pieces as `plot FILE` does, with
// what a read line by line leaves: the points, the boxes with their line numbers, the read's
// stop (which a followed file's take-up goes on from), and the command file read on after an
// `end` line or the fourth failure, whose next lines are commands again.
TEST_F(HeaderLineTest, OpenedDirectlyAfterItsHeaderInPieces) {
    std::string data;
    for (int i = 0; i < 3000; ++i)
        data += std::to_string(i) + ".5 " + std::to_string(i * 3) + "\n";
    std::string crlf;
    for (int i = 0; i < 3000; ++i)
        crlf += std::to_string(i) + "," + std::to_string(i % 7) + "\r\n";
    std::string single;
    for (int i = 0; i < 3000; ++i)
        single += (i % 50 == 7 ? "\n" : "") + std::to_string(i % 11) + "\n";
    std::string bad = data;
    for (const std::size_t at : {3000u, 9000u, 15000u, 20000u}) {
        const std::size_t line = bad.find('\n', at) + 1;
        bad.insert(line, "x y\n");
    }
    const struct {
        const char* name;
        std::string content;
        int reads;  // that go in pieces: the data after the header, then any data section
    } cases[] = {
        {"a header and its data", "time value\n" + data, 1},
        {"comments before the header", "# logger 2\n\n; c\ntime,value\n" + data, 1},
        {"CR LF and commas", "n,level\r\n" + crlf, 1},
        {"no line feed at the end", "time value\n" + data + "7 8", 1},
        {"an end line, then commands",
         "time value\n" + data.substr(0, data.find('\n', 20000) + 1) +
             "end\ntitle After the data\nxgridlines 3\n" + data.substr(data.find('\n', 20000) + 1),
         2},
        {"the fourth failure, then lines read as commands", "time value\n" + bad, 2},
        {"one column plots against the line counter", "level\n" + single, 1},
        {"times", "clock level\n12:00:01 5\n12:00:02 6\n" + std::string("12:00:03 7\n"), 1},
        {"names that fail with the next line", "a b\nc d\n" + data, 0},
    };
    const PieceReadTuning saved = pieceReadTuning();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("data.dat", c.content);
        std::string read[2];
        std::int64_t taken[2] = {};
        for (int pieces = 0; pieces < 2; ++pieces) {
            SetUp();
            pieceReadTuning() = saved;
            pieceReadTuning().enabled = pieces == 1;
            pieceReadTuning().minBytes = 16;
            pieceReadTuning().pieceBytes = 1000;
            pieceReadTuning().threads = 3;
            const std::int64_t before = pieceReadTuning().taken;
            ::testing::internal::CaptureStdout();
            readCommandFileAt(*state, path);
            out = ::testing::internal::GetCapturedStdout();
            taken[pieces] = pieceReadTuning().taken - before;
            read[pieces] = observedLoad(*state, host.boxTexts());
        }
        pieceReadTuning() = saved;
        EXPECT_EQ(taken[0], 0);
        EXPECT_EQ(taken[1], c.reads);
        EXPECT_EQ(whereLoadsPart(read[0], read[1]), "");
    }
}

// The x type of a data file opened directly is told by its first data line, not its names.
TEST_F(HeaderLineTest, OpenedDirectlyTheXTypeComesFromTheFirstDataLine) {
    dir.write("times.dat", "clock,level\n12:00:01,5\n12:00:02,6\n");
    ::testing::internal::CaptureStdout();
    readCommandFileAt(*state, (dir.path() / "times.dat").string());
    out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(state->objectCount, 1) << host.boxTexts();
    EXPECT_EQ(state->xStyle, kXTime);
    EXPECT_EQ(state->object(0).pointCount, 2);
    EXPECT_EQ(state->object(0).points.x(0), 43201e6);
    EXPECT_EQ(state->object(0).title, "level");
}

// Regression: a header held back must not number the next untitled object when it turns out
// to be none (the unknown command leaves the counter as it was).
TEST_F(HeaderLineTest, ANonHeaderFirstLineLeavesTheUntitledCounter) {
    dir.write("bad.dat", "foo bar\nbaz\n");
    ::testing::internal::CaptureStdout();
    readCommandFileAt(*state, (dir.path() / "bad.dat").string());
    out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(state->objectCount, 0);
    EXPECT_EQ(state->reading.untitledCounter, 0);
}

// Regression: a mistyped first command followed by a value command is no data file with a
// header (the line after a header, opened directly, begins as a number).
TEST_F(HeaderLineTest, AnUnknownFirstCommandBeforeAValueCommandStaysUnknown) {
    dir.write("typo.cmd", "xtimee\nxmax 5\nplot embeded\n1 2\nend\n");
    ::testing::internal::CaptureStdout();
    readCommandFileAt(*state, (dir.path() / "typo.cmd").string());
    out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(state->objectCount, 0);
    ASSERT_EQ(host.boxes.size(), 1u) << host.boxTexts();
    EXPECT_EQ(host.boxes[0].text.rfind("parseLine() unknown command ( xtimee )", 0), 0u);
}

// A command keeps its meaning on the first line: only a line no command knows may be a header.
TEST_F(HeaderLineTest, AFirstLineThatIsACommandKeepsItsMeaning) {
    dir.write("titled.dat", "title level run\n1 2\n");
    ::testing::internal::CaptureStdout();
    readCommandFileAt(*state, (dir.path() / "titled.dat").string());
    out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(state->plotTitle, "level run");
    ASSERT_EQ(state->objectCount, 1);
    EXPECT_EQ(state->object(0).yColumnName, "");
    EXPECT_TRUE(host.boxes.empty()) << host.boxTexts();

    // Embedded data and a label's block know no header: their first line fails as before.
    SetUp();
    load("plot embeded\ntime value\n1 2\nend\n", "");
    ASSERT_EQ(state->objectCount, 1);
    EXPECT_EQ(state->object(0).yColumnName, "");
    EXPECT_EQ(state->object(0).pointCount, 1);
    EXPECT_FALSE(host.boxes.empty());
}

TEST(HeaderLineText, TokensAndNames) {
    EXPECT_FALSE(hasValueToken("time value"));
    EXPECT_FALSE(hasValueToken("\"a b\",x1"));
    EXPECT_TRUE(hasValueToken("time 0"));
    EXPECT_TRUE(hasValueToken("12:00:00"));
    EXPECT_TRUE(hasValueToken("name -3.5"));
    EXPECT_TRUE(hasValueToken("\"12\""));
    EXPECT_EQ(headerNames(" a,\tb  \"c d\"\r"), (std::vector<std::string>{"a", "b", "c d"}));
    EXPECT_EQ(headerNames("\"unclosed name"), (std::vector<std::string>{"unclosed name"}));
}

}  // namespace
