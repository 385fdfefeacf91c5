#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "input/data_reader.h"
#include "input/line_buffer.h"
#include "input/load_diagnostics.h"
#include "model/plot_object.h"
#include "model/process_values.h"
#include "model/read_scratch.h"
#include "support/capturing_host.h"
#include "temp_files.h"

namespace {

// The reader's scratch of these tests' reads, as one load's.
ReadScratch& scratch() {
    static ReadScratch s;
    return s;
}

class DataReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        processValues() = ProcessValues{};
        scratch() = ReadScratch{};
        scratch().xStyle = kXFloat;
        loadDiagnostics().clear();
        object = std::make_unique<PlotObject>();
    }

    // Reads `content` as a data file through the buffered reader.
    std::int32_t read(const std::string& content) {
        const std::string path = dir.write("data.dat", content);
        std::FILE* f = std::fopen(path.c_str(), "rb");
        LineReader lines(f, path, loadDiagnostics());
        loadDiagnostics().fileName = path;
        ::testing::internal::CaptureStdout();
        const std::int32_t n = readDataFile(*object, scratch(), lines, loadDiagnostics());
        out = ::testing::internal::GetCapturedStdout();
        std::fclose(f);
        return n;
    }

    TempDir dir;
    ScopedCapturingHost host;
    std::unique_ptr<PlotObject> object;
    std::string out;
};

struct SeparatorCase {
    const char* content;
    double x, y;
};

TEST_F(DataReaderTest, SeparatorsAndLineEnds) {
    const SeparatorCase cases[] = {
        {"1 2\n", 1, 2},   {"1,2\n", 1, 2},   {"1 ,  2\n", 1, 2},
        {"1\t2\n", 1, 2},  {"  1 2\n", 1, 2}, {"3 4", 3, 4},  // no line end at all
        {"5 6\r\n", 5, 6}, {",7,,8\n", 7, 8}, {"9 10 11\n", 9, 10},
    };
    for (const SeparatorCase& c : cases) {
        object = std::make_unique<PlotObject>();
        ASSERT_EQ(read(c.content), 1) << c.content;
        EXPECT_EQ(object->points.x(0), c.x) << c.content;
        EXPECT_EQ(object->points.y(0), c.y) << c.content;
    }
    EXPECT_TRUE(host.boxes.empty()) << host.boxTexts();
}

TEST_F(DataReaderTest, CommentsKeepTheLineButBlankLinesBreakIt) {
    ASSERT_EQ(read("\n\n1 1\n# note\n2 2\n\n\n3 3\n; x\n: y\n4 4\n"), 4);
    EXPECT_FALSE(object->points.newSegment(0));  // blank lines before the first point
    EXPECT_FALSE(object->points.newSegment(1));  // a comment does not break
    EXPECT_TRUE(object->points.newSegment(2));
    EXPECT_FALSE(object->points.newSegment(3));
    EXPECT_EQ(object->title, "NoName_1");
    EXPECT_EQ(loadDiagnostics().currentLine, 11);  // every line counts
}

TEST_F(DataReaderTest, EndStopsOnlyAsAWord) {
    EXPECT_EQ(read("1 1\nend\n2 2\n"), 1);
    EXPECT_EQ(read("1 1\nend of data\n2 2\n"), 1);
    EXPECT_EQ(read("1 1\n   end\n2 2\n"), 1);
    EXPECT_TRUE(host.boxes.empty());
    // "END", "ending" and "end" followed by a tab are data lines that fail to convert.
    for (const char* line : {"END", "ending", "end\t1"}) {
        host.boxes.clear();
        EXPECT_EQ(read(std::string("1 1\n") + line + " 5\n2 2\n"), 2) << line;
        ASSERT_EQ(host.boxes.size(), 1u) << line;
        EXPECT_NE(host.boxes[0].text.find("as float!"), std::string::npos);
        EXPECT_NE(host.boxes[0].text.find("Line 2\n"), std::string::npos);
    }
}

TEST_F(DataReaderTest, ColumnZeroUsesTheLineCounter) {
    object->xColumn = 0;
    object->yColumn = 1;
    // The counter advances on every line that is tokenised, also when the line fails.
    ASSERT_EQ(read("10\n# c\n\n20\nabc\n30\n"), 3);
    EXPECT_EQ(object->points.x(0), 1);
    EXPECT_EQ(object->points.x(1), 2);
    EXPECT_EQ(object->points.x(2), 4);
    EXPECT_EQ(object->points.y(2), 30);
}

TEST_F(DataReaderTest, TwoRolesOnOneColumnLogEveryLine) {
    object->xColumn = 1;
    object->yColumn = 1;
    EXPECT_EQ(read("1 2\n3 4\n"), 1);
    EXPECT_EQ(out,
              "Col 1 missing in data file. Skipping. Line 1\n"
              "Col 1 missing in data file. Skipping. Line 2\n");
    EXPECT_EQ(loadDiagnostics().errorCount, 2);
    EXPECT_EQ(object->pointCount, 0);
}

TEST_F(DataReaderTest, MissingColumnIsCountedAndSkipped) {
    object->yColumn = 3;
    EXPECT_EQ(read("1 2 3\n4 5\n6 7 8\n"), 2);
    EXPECT_EQ(out, "Col 3 missing in data file. Skipping. Line 2\n");
    EXPECT_EQ(loadDiagnostics().lastError, out);
}

TEST_F(DataReaderTest, FailureCounting) {
    // Three bad lines and no good one: 0. Fewer than three: 1. An empty file: 1.
    EXPECT_EQ(read("a 1\nb 1\nc 1\n"), 0);
    EXPECT_EQ(read("a 1\nb 1\n"), 1);
    EXPECT_EQ(read(""), 1);
    EXPECT_EQ(read("# only\n; comments\n"), 1);
    // The fourth failure stops the read; the good points stay.
    host.boxes.clear();
    EXPECT_EQ(read("1 1\na 1\nb 1\nc 1\nd 1\n2 2\n"), 1);
    EXPECT_EQ(host.boxes.size(), 4u);
    EXPECT_EQ(object->pointCount, 1);
}

TEST_F(DataReaderTest, TypeSpecificColumns) {
    object->type = kVLine;  // y does not matter
    ASSERT_EQ(read("5 abc\n"), 1);
    EXPECT_EQ(object->points.x(0), 5);
    EXPECT_EQ(object->points.y(0), 0);

    object = std::make_unique<PlotObject>();
    object->type = kLine;
    host.boxes.clear();
    EXPECT_EQ(read("5 abc\n"), 1);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text.substr(0, 28), " Invalid data point p2 'abc'");

    object = std::make_unique<PlotObject>();
    object->type = kHLine;  // x is not converted
    ASSERT_EQ(read("xyz 7\n12 8\n"), 2);
    EXPECT_EQ(object->points.x(0), 0);
    EXPECT_EQ(object->points.x(1), 0);
    EXPECT_EQ(object->points.y(1), 8);
}

TEST_F(DataReaderTest, ZeroYNeedsACleanEnd) {
    struct Case {
        const char* y;
        bool ok;
        double value;
    } cases[] = {{"0", true, 0},   {"000", true, 0}, {"12abc", true, 12},
                 {"0x", false, 0}, {"-", true, 0},   {"abc", false, 0}};
    for (const Case& c : cases) {
        object = std::make_unique<PlotObject>();
        host.boxes.clear();
        read(std::string("1 ") + c.y + "\n");
        EXPECT_EQ(object->pointCount, c.ok ? 1 : 0) << c.y;
        if (c.ok) {
            EXPECT_EQ(object->points.y(0), c.value) << c.y;
        }
    }
}

TEST_F(DataReaderTest, ModifiersSizesColoursAndDecimals) {
    object->xModOp = '*';
    object->xModValue = 1000;
    object->yModOp = '/';
    object->yModValue = 2;
    object->sizeColumn = 3;
    object->colorColumn = 4;
    ASSERT_EQ(read("2 3 7.5 xFF0000\n4 8 0 2\n"), 2);
    EXPECT_EQ(object->points.x(0), 2000);
    EXPECT_EQ(object->points.y(0), 1.5);
    EXPECT_EQ(object->points.size(0), 7.5);
    EXPECT_EQ(object->points.color(0), 0x0000FFu);  // red in the low byte
    EXPECT_EQ(object->points.color(1), 0x6E6E6Eu);  // palette colour 2
    EXPECT_EQ(scratch().yDataDecimals, 3);

    // A colour column that is not a colour rejects the line.
    object = std::make_unique<PlotObject>();
    object->colorColumn = 3;
    host.boxes.clear();
    EXPECT_EQ(read("1 1 red\n2 2 3\n"), 1);
    EXPECT_EQ(host.boxes.size(), 1u);
}

TEST(ApplyModifier, Operators) {
    EXPECT_EQ(applyModifier(6, '*', 2), 12);
    EXPECT_EQ(applyModifier(6, '/', 4), 1.5);
    EXPECT_EQ(applyModifier(6, '+', 2), 8);
    EXPECT_EQ(applyModifier(6, '-', 2), 4);
    EXPECT_EQ(applyModifier(6, 'x', 2), 6);
    EXPECT_TRUE(std::isinf(applyModifier(6, '/', 0)));
}

TEST_F(DataReaderTest, DrawWindowWidensByType) {
    struct Case {
        std::int32_t type;
        DrawWindow want;
    } cases[] = {
        {kLine, {1, 1, 10, 10}},
        {kHLine, {DBL_MAX, -DBL_MAX, 10, 10}},
        {kVLine, {1, 1, DBL_MAX, -DBL_MAX}},
        {kHSpike, {1, 4, 10, 10}},
        {kVSpike, {1, 1, 10, 13}},
    };
    for (const Case& c : cases) {
        object = std::make_unique<PlotObject>();
        object->type = c.type;
        scratch().extents = sentinelDrawWindow();
        morePoints(*object, scratch(), 1, 10, 3, 0, 0, loadDiagnostics());
        const DrawWindow& w = scratch().extents;
        EXPECT_EQ(w.xFrom, c.want.xFrom) << c.type;
        EXPECT_EQ(w.xTo, c.want.xTo) << c.type;
        EXPECT_EQ(w.yFrom, c.want.yFrom) << c.type;
        EXPECT_EQ(w.yTo, c.want.yTo) << c.type;
    }
}

// Each read works on the scratch it is handed, so reads of two loads (or two pieces of one)
// cannot meet: the x type that parses, the extents, the decimals and the numbering are each
// scratch's own, and nothing process-wide changes while they read.
TEST_F(DataReaderTest, ReadsWithTwoScratchesStayApart) {
    const std::string path = dir.write("two.dat", "10.5 1.5\n20.25 2\n");
    ReadScratch asFloat, asInt;
    asFloat.xStyle = kXFloat;
    asInt.xStyle = kXInt;
    asInt.untitledCounter = 4;
    PlotObject a, b;
    for (auto [object, scratch] : {std::pair{&a, &asFloat}, std::pair{&b, &asInt}}) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        LineReader lines(f, path, loadDiagnostics());
        EXPECT_EQ(readDataFile(*object, *scratch, lines, loadDiagnostics()), 2);
        std::fclose(f);
    }
    EXPECT_EQ(a.points.x(1), 20.25);
    EXPECT_EQ(b.points.x(1), 20);  // the integer part, as the int x type parses it
    EXPECT_EQ(asFloat.extents.xTo, 20.25);
    EXPECT_EQ(asInt.extents.xTo, 20);
    EXPECT_EQ(asFloat.yDataDecimals, 3);
    EXPECT_EQ(asInt.yDataDecimals, 3);
    EXPECT_EQ(a.title, "NoName_1");
    EXPECT_EQ(b.title, "NoName_5");
    EXPECT_EQ(asFloat.growthStep, kDefaultGrowthStep);
    EXPECT_EQ(processValues().yDataDecimals, 0);  // noted by the load's end, not by the reads
    EXPECT_EQ(scratch().extents.xFrom, DBL_MAX);
}

TEST_F(DataReaderTest, FirstAllocationIsSizedFromTheFile) {
    // 1000000 bytes whose first data line is 20 characters: 1000000 / 20 + 2000 slots.
    std::string content = "1.00000000 2.0000000\n";  // 20 characters and its line feed
    const int points = 51600;
    for (int i = 1; i < points; ++i)
        content += "1 2\n";
    content += "#";
    content += std::string(1000000 - content.size() - 1, 'c');
    content += "\n";
    ASSERT_EQ(content.size(), 1000000u);
    ASSERT_EQ(read(content), points);
    EXPECT_EQ(object->pointCapacity, 52000);  // 400 spare slots: not shrunk
    EXPECT_EQ(scratch().growthStep, 5000);
}

TEST_F(DataReaderTest, ShrinksOnlyWithMoreThan500SpareSlots) {
    object->xColumn = 0;
    object->yColumn = 1;
    std::string hundred, many;
    for (int i = 0; i < 100; ++i)
        hundred += "1\n";
    for (int i = 0; i < 4600; ++i)
        many += "1\n";  // 9200 bytes: a small file, step 5000
    ASSERT_EQ(read(hundred), 100);
    EXPECT_EQ(object->pointCapacity, 100);
    object = std::make_unique<PlotObject>();
    object->xColumn = 0;
    object->yColumn = 1;
    ASSERT_EQ(read(many), 4600);
    EXPECT_EQ(object->pointCapacity, 5000);
}

TEST_F(DataReaderTest, UnsortedWarningAbove30000PointsNamesTheLastLineOutOfOrder) {
    auto make = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += std::to_string(i == 10 ? 0 : i) + " 1\n";
        return s;
    };
    ASSERT_EQ(read(make(30000)), 30000);
    EXPECT_EQ(object->unsortedCount, 1);
    EXPECT_EQ(object->unsortedLine, 11);
    EXPECT_TRUE(host.boxes.empty());
    ASSERT_EQ(read(make(30001)), 30001);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text,
              "WARN: data not sorted by x. Will display MUCH faster if sorted by x.\n\nFile: '" +
                  loadDiagnostics().fileName + "'  Line 11\n");
    EXPECT_EQ(loadDiagnostics().currentLine, 30001);  // restored after the message
}

// Regression: a line longer than the reader's buffer is read whole, never split.
TEST_F(DataReaderTest, VeryLongLineIsReadWhole) {
    const std::string line = "1" + std::string(3 << 20, ' ') + "2";
    ASSERT_EQ(read("5 6\n" + line + "\n7 8"), 3);
    EXPECT_EQ(object->points.x(1), 1);
    EXPECT_EQ(object->points.y(1), 2);
    EXPECT_EQ(object->points.x(2), 7);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(DataReaderTest, TheSharedReaderGoesOnAfterEnd) {
    const std::string path = dir.write("cmd", "1 2\n3 4\r\nend\nafter\n");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    LineReader lines(f, path, loadDiagnostics());
    ASSERT_EQ(readDataFile(*object, scratch(), lines, loadDiagnostics()), 2);
    char* next = nullptr;
    std::size_t length = 0;
    ASSERT_TRUE(lines.next(next, length));
    EXPECT_STREQ(next, "after");
    std::fclose(f);
    EXPECT_EQ(loadDiagnostics().currentLine, 3);
}

// Regression: running out of memory used to end the process with status 0, as a success.
TEST(DataReaderDeathTest, ExhaustedMemoryEndsWithAFailureStatus) {
    EXPECT_EXIT(
        {
            processValues() = ProcessValues{};
            scratch() = ReadScratch{};
            PlotObject o;
            o.pointCapacity = std::numeric_limits<std::int32_t>::max() - 10;
            o.pointCount = o.pointCapacity;
            morePoints(o, scratch(), 1, 2, 0, 0, 0, loadDiagnostics());
        },
        ::testing::ExitedWithCode(kExitOutOfMemory), "malloc failure!  morePoints\\(\\)");
}

}  // namespace
