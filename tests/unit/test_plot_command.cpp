/*
 * Tests for the plot-command parser. runPlotLine turns one command line into plot objects stored
 * in a PlotState, loading each named file, label or embedded block, and reports problems as
 * message boxes that ScopedCapturingHost records. The parts it uses, applyColumnSpec,
 * applyObjectTypeWord and detectXStyle, are also checked directly against tables. Objects pile up
 * in the state across plot calls within a test, so obj(i) follows the order of the calls.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "cmdfile/command_stream.h"
#include "cmdfile/load_run.h"
#include "cmdfile/plot_command.h"
#include "input/load_diagnostics.h"
#include "input/load_sink.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "support/capturing_host.h"
#include "temp_files.h"

namespace {

class PlotCommandTest : public ::testing::Test {
  protected:
    // processValues and loadDiagnostics are process-wide, so each test clears them; otherwise a
    // drawSizeCircles set by one test would show up in the next. a.dat has four columns and three
    // rows, and b.dat has two columns and two rows.
    void SetUp() override {
        processValues() = ProcessValues{};
        loadDiagnostics().clear();
        state = std::make_unique<PlotState>();
        state->commandFileName = dir.write("plot.cmd", "");
        dir.write("a.dat", "1 10 100 1000\n2 20 200 2000\n3 30 300 3000\n");
        dir.write("b.dat", "5 6\n7 8\n");
    }

    // Loading prints to standard output, so the output is captured and dropped. A null command
    // stream means no embedded data can follow. In these tests the count returned matches the
    // points of the last object on the line.
    std::int32_t plot(const std::string& text) {
        ::testing::internal::CaptureStdout();
        const std::int32_t n = runPlotLine(*state, run, nullptr, text);
        ::testing::internal::GetCapturedStdout();
        return n;
    }
    const PlotObject& obj(int i) const { return state->object(i); }
    std::string boxes() const { return host.boxTexts(); }

    TempDir dir;
    ScopedCapturingHost host;
    std::unique_ptr<PlotState> state;
    LoadRun run{LoadRequest{}, boxSink()};  // a plain load: boxes, standard output
};

// The third column of the first row gives y(0) = 100. The unknown word produces a box, but the
// remaining options still apply.
TEST_F(PlotCommandTest, ColumnsTypeAndAnUnknownOption) {
    // `red` is reported, and the file is still loaded as a line.
    EXPECT_EQ(plot("a.dat 1:3 line red"), 3);
    EXPECT_EQ(state->objectCount, 1);
    EXPECT_EQ(obj(0).type, kLine);
    EXPECT_EQ(obj(0).yColumn, 3);
    EXPECT_EQ(obj(0).points.y(0), 100);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text.substr(0, 35), "parseLine() unknown option ( red )!");
    EXPECT_EQ(state->totalPoints, 3);
}

TEST_F(PlotCommandTest, CommasSeparateObjects) {
    EXPECT_EQ(plot("a.dat line, b.dat dots 2"), 2);
    ASSERT_EQ(state->objectCount, 2);
    EXPECT_EQ(obj(0).type, kLine);
    EXPECT_EQ(obj(1).type, kDots);  // not inherited
    // The bare 2 after dots is read as a palette colour.
    EXPECT_EQ(obj(1).color, 0x6E6E6Eu);
    EXPECT_EQ(state->totalPoints, 5);

    EXPECT_EQ(plot("a.dat, b.dat"), 2);
    ASSERT_EQ(state->objectCount, 4);
    // The type in this second call comes from no word on the line, because a fresh object defaults
    // to dots.
    EXPECT_EQ(obj(2).type, kDots);
    // Untitled objects are numbered among themselves. Here four untitled ones make NoName_4, while
    // in Titles the first untitled object after three titled ones gets NoName_1.
    EXPECT_EQ(obj(3).title, "NoName_4");
    EXPECT_TRUE(host.boxes.empty()) << boxes();
}

TEST_F(PlotCommandTest, Titles) {
    plot("a.dat t 'bid dots'");
    EXPECT_EQ(obj(0).title, "bid dots");
    EXPECT_EQ(obj(0).type, kDots);
    // t takes a single token, so the later dots is read as the type word.
    plot("a.dat line t bid dots");  // `dots` is then the type
    EXPECT_EQ(obj(1).title, "bid");
    EXPECT_EQ(obj(1).type, kDots);
    plot("a.dat title \"x, y\" line");
    EXPECT_EQ(obj(2).title, "x, y");
    EXPECT_EQ(obj(2).type, kLine);
    plot("a.dat t");  // the line ends first: no title set
    EXPECT_EQ(obj(3).title, "NoName_1");
    // A title that is itself a word taking a value: the token after it is that value, as
    // it follows the word, but the word's own effect (size circles) is not had.
    plot("a.dat t sizecol 3");
    EXPECT_EQ(obj(4).title, "sizecol");
    EXPECT_EQ(obj(4).sizeColumn, 3);
    EXPECT_EQ(processValues().drawSizeCircles, 0);
}

TEST_F(PlotCommandTest, SizeAndColourColumns) {
    EXPECT_EQ(plot("a.dat sizecol 40"), 3);
    EXPECT_EQ(obj(0).sizeColumn, 40);
    EXPECT_EQ(processValues().drawSizeCircles, 1);
    EXPECT_TRUE(host.boxes.empty());

    // Values outside 1-40, or values that are not numbers, are rejected. After the error the rest
    // of the line's options are dropped, so line never takes effect.
    for (const char* bad : {"41", "0", "x"}) {
        host.boxes.clear();
        plot(std::string("a.dat sizecol ") + bad + " line");
        ASSERT_EQ(host.boxes.size(), 1u) << bad;
        const std::string want =
            std::string("sizecol expects number between 1-40 ( ") + bad + " ))!";
        EXPECT_EQ(host.boxes[0].text.substr(0, want.size()), want);
        EXPECT_NE(state->object(state->objectCount - 1).type, kLine);  // options ended
    }
    dir.write("c.dat", "1 2 5 4\n");
    host.boxes.clear();
    // c.dat holds one row. Colour column 4 reads the value 4, which is used as a palette index,
    // and size column 3 reads 5.
    EXPECT_EQ(plot("c.dat colorcol 4 sizecol 3"), 1);
    const PlotObject& o = state->object(state->objectCount - 1);
    EXPECT_EQ(o.colorColumn, 4);
    EXPECT_EQ(o.points.size(0), 5);
    EXPECT_EQ(o.points.color(0), 0x000064u);  // palette colour 4: (100, 0, 0)
    EXPECT_TRUE(host.boxes.empty()) << boxes();
}

TEST_F(PlotCommandTest, ColoursAndColumnSpecifications) {
    // A bare number is a colour, not a column, so the x column keeps its default of 1.
    plot("a.dat 7");
    EXPECT_EQ(obj(0).color, 0xC1BAFFu);  // palette 7: (255, 186, 193)
    EXPECT_EQ(obj(0).xColumn, 1);

    plot("a.dat 1:0");  // invalid pair, then palette colour 1
    EXPECT_NE(host.boxTexts().find("parseLine() invalid value in x:y"), std::string::npos);
    EXPECT_EQ(obj(1).color, 0x010101u);
    EXPECT_EQ(obj(1).yColumn, 2);

    host.boxes.clear();
    // The first row gives x = 10 * 1000 = 10000 and y = 100 / 2 = 50.
    plot("a.dat 2*1000:3/2");
    EXPECT_EQ(obj(2).xColumn, 2);
    EXPECT_EQ(obj(2).points.x(0), 10000);
    EXPECT_EQ(obj(2).points.y(0), 50);

    // On the third row the counter is 3, and column 1 also holds 3.
    plot("a.dat 0:1");
    EXPECT_EQ(obj(3).points.x(2), 3);  // the line counter
    EXPECT_EQ(obj(3).points.y(2), 3);
    EXPECT_TRUE(host.boxes.empty()) << boxes();
}

// message is the expected start of the only box, and nullptr means no box is expected.
struct SpecCase {
    const char* token;
    int result;
    std::int32_t x, y;
    char xOp;
    double xValue;
    char yOp;
    double yValue;
    const char* message;
};

// The defaults are columns 1:2, no operator and a value of 1. A result of 0 with no box means the
// token is not a column spec and is left for other readings, as 7 becomes a colour. 1:2*0 still
// returns 1 while it reports the zero modifier.
TEST_F(PlotCommandTest, ColumnSpecificationTable) {
    const SpecCase cases[] = {
        {"1:3", 1, 1, 3, 0, 1, 0, 1, nullptr},
        {"2*1000:3/2", 1, 2, 3, '*', 1000, '/', 2, nullptr},
        {"1+X2.5:2-1", 1, 1, 2, '+', 2.5, '-', 1, nullptr},
        {"0:1", 1, 0, 1, 0, 1, 0, 1, nullptr},
        {"7", 0, 1, 2, 0, 1, 0, 1, nullptr},
        {"1:0", 0, 1, 2, 0, 1, 0, 1, "parseLine() invalid value in x:y"},
        {"1*0:2", 0, 1, 2, 0, 1, 0, 1, "parseLine() col<mod> cannot be 0."},
        {"1:2*0", 1, 1, 2, 0, 1, 0, 1, "parseLine() col<mod> cannot be 0."},
        {"1%2:3", 0, 1, 2, 0, 1, 0, 1, "parseLine() unknown col<mod>"},
        {"4l2", 0, 1, 2, 0, 1, 0, 1, nullptr},
    };
    for (const SpecCase& c : cases) {
        PlotObject o;
        host.boxes.clear();
        EXPECT_EQ(applyColumnSpec(o, c.token), c.result) << c.token;
        EXPECT_EQ(o.xColumn, c.x) << c.token;
        EXPECT_EQ(o.yColumn, c.y) << c.token;
        EXPECT_EQ(o.xModOp, c.xOp) << c.token;
        EXPECT_EQ(o.xModValue, c.xValue) << c.token;
        EXPECT_EQ(o.yModOp, c.yOp) << c.token;
        EXPECT_EQ(o.yModValue, c.yValue) << c.token;
        if (c.message) {
            ASSERT_EQ(host.boxes.size(), 1u) << c.token;
            EXPECT_EQ(host.boxes[0].text.substr(0, std::string(c.message).size()), c.message);
        } else {
            EXPECT_TRUE(host.boxes.empty()) << c.token << ": " << boxes();
        }
    }
}

// Matching ignores case and accepts some short forms such as Poly, but not pol or dot. A rejected
// word leaves the default dots in place.
TEST_F(PlotCommandTest, ObjectTypeWords) {
    const struct {
        const char* word;
        int result;
        std::int32_t type;
    } cases[] = {{"line", 1, kLine},    {"LINES", 1, kLine},    {"vline", 1, kVLine},
                 {"hline", 1, kHLine},  {"vSpike", 1, kVSpike}, {"hspike", 1, kHSpike},
                 {"dots", 1, kDots},    {"bars", 1, kBars},     {"polygon", 1, kPolygon},
                 {"Poly", 1, kPolygon}, {"pol", 0, kDots},      {"dot", 0, kDots}};
    for (const auto& c : cases) {
        PlotObject o;
        EXPECT_EQ(applyObjectTypeWord(o, c.word), c.result) << c.word;
        EXPECT_EQ(o.type, c.type) << c.word;
    }
}

TEST_F(PlotCommandTest, OptionWords) {
    // Repeating square raises the count to 2. with and using are accepted without effect or box.
    plot("a.dat square SQUARE hide large fat dotdash linedot with using");
    const PlotObject& o = obj(0);
    EXPECT_EQ(o.square, 2);
    EXPECT_EQ(o.visible, 0);
    EXPECT_EQ(o.dotSize, kDotLarge);
    EXPECT_EQ(o.lineWidth, kWidthFat);
    EXPECT_EQ(o.lineStyle, kStyleDotDash);
    EXPECT_EQ(o.lineDot, 1);
    EXPECT_TRUE(host.boxes.empty()) << boxes();
    // When opposing words appear, the later one wins: off then show leaves the object visible. The
    // x prefix gives a hexadecimal colour.
    plot("a.dat off show medium thick dash x00FF00");
    EXPECT_EQ(obj(1).visible, 1);
    EXPECT_EQ(obj(1).dotSize, kDotMedium);
    EXPECT_EQ(obj(1).lineWidth, kWidthThick);
    EXPECT_EQ(obj(1).lineStyle, kStyleDash);
    EXPECT_EQ(obj(1).color, 0x00FF00u);
}

TEST_F(PlotCommandTest, LabelsAreMatchedExactly) {
    // The label is looked up in the command file, and its data runs from :diag up to end.
    state->commandFileName = dir.write("plot.cmd", "plot :diag\n:diag\n1 1\n2 2\nend\n:Diag2\n");
    EXPECT_EQ(plot(":diag line"), 2);
    EXPECT_EQ(obj(0).pointCount, 2);

    host.boxes.clear();
    // Neither :diag nor :Diag2 matches :Diag, so nothing loads and the object count stays at 1.
    EXPECT_EQ(plot(":Diag"), 0);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text.rfind("WARN: plot ::Diag  ; ':Diag' tag not found.\n\nFile: ", 0),
              0u);
    EXPECT_EQ(state->objectCount, 1);
}

TEST_F(PlotCommandTest, EmbeddedDataLeaveTheCommandFileAfterEnd) {
    const std::string path = dir.write("embed.cmd", "1 2\n3 4\nend\nnext line\n");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    CommandStream stream(f, path);
    ::testing::internal::CaptureStdout();
    // The embeded keyword reads data from the stream after the current line and stops at end,
    // leaving the stream on the line that follows.
    EXPECT_EQ(runPlotLine(*state, run, &stream, "embeded line"), 2);
    ::testing::internal::GetCapturedStdout();
    char* next = nullptr;
    std::size_t length = 0;
    ASSERT_TRUE(stream.lines().next(next, length));
    EXPECT_STREQ(next, "next line");
    std::fclose(f);
    // The two data lines and the end line bring the count to 3.
    EXPECT_EQ(state->lineNumber, 3);  // the data lines count
    EXPECT_EQ(obj(0).type, kLine);
}

TEST_F(PlotCommandTest, FailuresOfTheSource) {
    // Empty and blank lines load nothing and add no box.
    EXPECT_EQ(plot(""), 0);
    EXPECT_EQ(plot("   "), 0);
    EXPECT_EQ(plot("missing.dat line"), 0);
    EXPECT_NE(boxes().find("parseLine() cannot open file 'missing.dat'!"), std::string::npos);
    EXPECT_EQ(state->objectCount, 0);
    // A failed object leaves its options in the slot; the next object starts from them.
    EXPECT_EQ(plot("b.dat"), 2);
    EXPECT_EQ(obj(0).type, kLine);
}

TEST_F(PlotCommandTest, ErrorSummaryAfterARead) {
    dir.write("c.dat", "1 2\n3\n4\n");
    plot("c.dat");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text,
              "2 Errors loading File: 'c.dat'\nErrors sent to stdout.\nLast Error: Col 2 missing "
              "in data file. Skipping. Line 3\n");
}

TEST_F(PlotCommandTest, TheObjectLimit) {
    // Only the last slot is free, so the first b.dat fills it and the remaining two are refused
    // with a single box.
    state->objectCount = kMaxObjects - 1;
    run.scratch.xStyle = kXFloat;
    EXPECT_EQ(plot("b.dat, b.dat, b.dat"), 0);
    EXPECT_EQ(state->objectCount, kMaxObjects);
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "ERROR: max plot cmds is 500");
}

// Times need seconds, so 12:30 reads as an integer. Dates are accepted with either / or -
// separators. A single-column line sets x column 0, which is the line counter.
TEST_F(PlotCommandTest, DetectTheXAxisTypeOfADataSection) {
    const struct {
        const char* line;
        std::int32_t style;
        std::int32_t xColumn;
    } cases[] = {
        {"12:30:15.250 5", kXTime, 1},
        {"01/02/2020 5", kXDate, 1},
        {"3.5 1", kXFloat, 1},
        {"42 7", kXInt, 1},
        {"42", kXInt, 0},
        {"12:30 5", kXInt, 1},
        {"2020-01-02 5", kXDate, 1},
        {"-1.5 2", kXFloat, 1},
    };
    for (const auto& c : cases) {
        PlotObject o;
        // xStyleFixed is reset for each case because detection sets it.
        state->xStyleFixed = 0;
        detectXStyle(*state, run.scratch, o, c.line);
        EXPECT_EQ(state->xStyle, c.style) << c.line;
        EXPECT_EQ(state->xStyleFixed, c.style) << c.line;
        EXPECT_EQ(run.scratch.xStyle, c.style) << c.line;
        EXPECT_EQ(o.xColumn, c.xColumn) << c.line;
    }
}

// runDataSection takes the first line, already read, and consumes the rest of the stream as one
// object.
TEST_F(PlotCommandTest, DataSectionReadsAsOneObject) {
    const std::string path = dir.write("data.cmd", "12:30:15.250 5\n12:30:16 6\n");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    CommandStream stream(f, path);
    char* first = nullptr;
    std::size_t length = 0;
    ASSERT_TRUE(stream.lines().next(first, length));
    EXPECT_EQ(runDataSection(*state, run, stream, first), 2);
    std::fclose(f);
    EXPECT_EQ(state->lineNumber, 2);
    EXPECT_EQ(state->xStyle, kXTime);
    // 12:30:15.250 is 45015.25 seconds after midnight, which is stored here multiplied by 10^6.
    EXPECT_EQ(obj(0).points.x(0), 45015250000.0);
    EXPECT_EQ(obj(0).title, "NoName_1");
}

}  // namespace
