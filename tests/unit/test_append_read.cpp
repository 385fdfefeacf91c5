#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input/append_read.h"
#include "input/data_reader.h"
#include "input/line_buffer.h"
#include "model/plot_object.h"
#include "model/process_values.h"
#include "model/read_scratch.h"
#include "support/capturing_host.h"
#include "temp_files.h"
#include "test_log.h"

// Taking up the lines appended to a data file must leave the object and the process-wide
// extents and decimals exactly as a read of the whole grown file does.

namespace {

// The reader's scratch of these tests' reads, as one load's.
ReadScratch& scratch() {
    static ReadScratch s;
    return s;
}

using Setup = void (*)(PlotObject&);

void plain(PlotObject&) {}
void counterAsX(PlotObject& o) {
    o.xColumn = 0;
    o.yColumn = 1;
}
void sizesAndColours(PlotObject& o) {
    o.type = kHSpike;
    o.sizeColumn = 3;
    o.colorColumn = 4;
}
void modified(PlotObject& o) {
    o.xModOp = '*';
    o.xModValue = 2;
    o.yModOp = '-';
    o.yModValue = 0.5;
    o.type = kVSpike;
    o.sizeColumn = 3;
}

// What a read leaves, to compare two reads by.
struct ReadResult {
    std::int32_t returned = 0;
    std::vector<PlotPoint> points;
    double lastX = 0;
    std::int32_t unsortedCount = 0;
    std::int64_t unsortedLine = 0;
    DrawWindow extents;
    std::int32_t yDataDecimals = 0;
    std::int64_t stopOffset = 0, stopLines = 0;
    bool stopValid = false;
};

ReadResult resultOf(const PlotObject& o, std::int32_t returned) {
    ReadResult r;
    r.returned = returned;
    for (std::int32_t i = 0; i < o.pointCount; ++i)
        r.points.push_back(o.point(i));
    r.lastX = o.lastX;
    r.unsortedCount = o.unsortedCount;
    r.unsortedLine = o.unsortedLine;
    r.extents = scratch().extents;
    r.yDataDecimals = scratch().yDataDecimals;
    r.stopValid = o.readStop.valid;
    r.stopOffset = o.readStop.offset;
    r.stopLines = o.readStop.lineCount;
    return r;
}

void expectSame(const ReadResult& a, const ReadResult& b, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(a.returned, b.returned);
    ASSERT_EQ(a.points.size(), b.points.size());
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_EQ(a.points[i].x, b.points[i].x);
        EXPECT_EQ(a.points[i].y, b.points[i].y);
        EXPECT_EQ(a.points[i].size, b.points[i].size);
        EXPECT_EQ(a.points[i].color, b.points[i].color);
        EXPECT_EQ(a.points[i].newSegment, b.points[i].newSegment);
    }
    EXPECT_EQ(a.lastX, b.lastX);
    EXPECT_EQ(a.unsortedCount, b.unsortedCount);
    EXPECT_EQ(a.unsortedLine, b.unsortedLine);
    EXPECT_EQ(a.extents.xFrom, b.extents.xFrom);
    EXPECT_EQ(a.extents.xTo, b.extents.xTo);
    EXPECT_EQ(a.extents.yFrom, b.extents.yFrom);
    EXPECT_EQ(a.extents.yTo, b.extents.yTo);
    EXPECT_EQ(a.yDataDecimals, b.yDataDecimals);
    EXPECT_EQ(a.stopValid, b.stopValid);
    if (a.stopValid && b.stopValid) {  // so the next write is taken up from the same place
        EXPECT_EQ(a.stopOffset, b.stopOffset);
        EXPECT_EQ(a.stopLines, b.stopLines);
    }
}

class AppendReadTest : public ::testing::Test {
  protected:
    void SetUp() override { fresh(); }
    static void fresh() {
        processValues() = ProcessValues{};
        scratch() = ReadScratch{};
        scratch().xStyle = kXFloat;
        testLog().clear();
    }
    void append(const std::string& text) const {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << text;
    }
    // A whole read of the file, as a load reads it.
    std::int32_t readWhole(PlotObject& o) const {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        LineReader lines(f, path, testLog());
        testLog().fileName = path;
        ::testing::internal::CaptureStdout();
        const std::int32_t n = readDataFile(o, scratch(), lines, testLog(), nullptr,
                                            header ? dataFileHeader() : HeaderRule());
        ::testing::internal::GetCapturedStdout();
        noteFileOfRead(o, path, f);
        std::fclose(f);
        return n;
    }
    std::optional<std::int32_t> readAppended(PlotObject& o) const {
        ::testing::internal::CaptureStdout();
        const std::optional<std::int32_t> n = readAppendedLines(o, scratch(), testLog(), path);
        ::testing::internal::GetCapturedStdout();
        return n;
    }

    TempDir dir;
    ScopedCapturingHost host;
    std::string path = (dir.path() / "log.dat").string();
    bool header = false;  // whole reads judge a header line, as `plot FILE` does
};

struct GrowthCase {
    const char* name;
    Setup setup;
    std::vector<std::string> parts;  // the file as first read, then what each write appends
};

TEST_F(AppendReadTest, TakingUpAppendedLinesGivesTheWholeReadsResult) {
    const GrowthCase cases[] = {
        {"whole lines", plain, {"1 1\n2 4\n", "3 9\n4 16\n", "5 25\n"}},
        {"nothing added", plain, {"1 1\n2 4\n", ""}},
        {"an empty file grows", plain, {"", "1 1\n", "2 2\n"}},
        // The writer was in the middle of a line at the first read: "5 1" became "5 10".
        {"a line finished later", plain, {"4 4\n5 1", "0\n6 7\n"}},
        {"a line with only x at first", plain, {"4 4\n5", " 10\n", "6 6"}},
        {"line end split at CR", plain, {"1 1\r\n2 2\r", "\n3 3\r\n"}},
        // Blank lines before the appended point start a new segment, as in one read.
        {"segment across the stop", plain, {"1 1\n2 2\n\n", "\n3 3\n"}},
        {"counter as x", counterAsX, {"5\n6\n# comment\n", "7\n\n8\n"}},
        {"sizes, colours, hspike",
         sizesAndColours,
         {"1 1 2 x102030\n2 5 1 x0000ff\n", "3 -4 9 xff0000\n"}},
        {"modifiers, vspike", modified, {"1 1 2\n2 5 1\n", "3 -4 9\n"}},
        {"unsorted only later", plain, {"1 1\n5 5\n", "3 3\n9 9\n2 2\n"}},
        {"a fraction only later", plain, {"1 1\n2 2\n", "3 3.5\n"}},
        // Three failures before, the fourth after: the read stops there either way.
        {"failures across the stop", plain, {"1 x\n2 y\n3 3\n4 z\n", "5 w\n6 6\n"}},
        {"an end line appended", plain, {"1 1\n", "2 2\nend\n3 3\n"}},
        {"comments and a missing column", plain, {"# t\n1 1\n", "; c\n7\n8 8\n"}},
    };
    for (const GrowthCase& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        std::filesystem::remove(path);
        append(c.parts[0]);
        auto grown = std::make_unique<PlotObject>();
        c.setup(*grown);
        readWhole(*grown);
        std::string whole = c.parts[0];
        for (std::size_t k = 1; k < c.parts.size(); ++k) {
            append(c.parts[k]);
            whole += c.parts[k];
            // The next load starts its extents afresh; both reads start from no decimals.
            scratch().extents = sentinelDrawWindow();
            scratch().yDataDecimals = 0;
            const std::optional<std::int32_t> n = readAppended(*grown);
            ASSERT_TRUE(n.has_value()) << "write " << k;
            const ReadResult taken = resultOf(*grown, *n);

            // The same file read whole by a fresh object in a fresh process.
            const ProcessValues kept = processValues();
            const ReadScratch keptScratch = scratch();
            fresh();
            auto once = std::make_unique<PlotObject>();
            c.setup(*once);
            const std::int32_t m = readWhole(*once);
            expectSame(taken, resultOf(*once, m), "after write " + std::to_string(k));
            processValues() = kept;
            scratch() = keptScratch;
        }
    }
}

// A header line held at the end of one read is judged by the take-up of the next lines, as
// the read of the whole grown file judges it: same points, failures and names.
TEST_F(AppendReadTest, AHeaderLineIsJudgedAcrossTheStop) {
    const GrowthCase cases[] = {
        {"header alone at first", plain, {"time value\n", "1 1\n", "2 2\n"}},
        {"header written in two goes", plain, {"time va", "lue\n1 1\n"}},
        {"header and data, then more", plain, {"time value\n1 1\n", "2 2\n"}},
        {"names that fail with the next line", plain, {"a b\n", "c d\n1 1\n"}},
        {"names and an end line", plain, {"a b\n", "end\n1 1\n"}},
        {"counter as x", counterAsX, {"# log\nlevel\n", "5\n6\n"}},
    };
    header = true;
    for (const GrowthCase& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        std::filesystem::remove(path);
        append(c.parts[0]);
        auto grown = std::make_unique<PlotObject>();
        c.setup(*grown);
        readWhole(*grown);
        for (std::size_t k = 1; k < c.parts.size(); ++k) {
            append(c.parts[k]);
            scratch().extents = sentinelDrawWindow();
            scratch().yDataDecimals = 0;
            host.boxes.clear();
            const std::optional<std::int32_t> n = readAppended(*grown);
            ASSERT_TRUE(n.has_value()) << "write " << k;
            const ReadResult taken = resultOf(*grown, *n);
            const std::size_t takenBoxes = host.boxes.size();

            const ProcessValues kept = processValues();
            const ReadScratch keptScratch = scratch();
            fresh();
            host.boxes.clear();
            auto once = std::make_unique<PlotObject>();
            c.setup(*once);
            const std::int32_t m = readWhole(*once);
            expectSame(taken, resultOf(*once, m), "after write " + std::to_string(k));
            EXPECT_EQ(grown->xColumnName, once->xColumnName);
            EXPECT_EQ(grown->yColumnName, once->yColumnName);
            // The last take-up shows the failures of the lines it took: the whole read's.
            if (k + 1 == c.parts.size()) {
                EXPECT_EQ(takenBoxes, host.boxes.size()) << host.boxTexts();
            }
            processValues() = kept;
            scratch() = keptScratch;
        }
    }
}

TEST_F(AppendReadTest, ExtentsAndDecimalsOfOtherObjectsAreKept) {
    // The scratch's extents and decimals hold every object read so far: the take-up adds
    // this object's to them, not replaces them.
    append("1 1\n2 2\n");
    auto o = std::make_unique<PlotObject>();
    readWhole(*o);
    append("3 3\n");
    scratch().extents = {-50, -40, 100, 200};
    scratch().yDataDecimals = 3;
    ASSERT_TRUE(readAppended(*o).has_value());
    const DrawWindow& w = scratch().extents;
    EXPECT_EQ(w.xFrom, -50);
    EXPECT_EQ(w.xTo, 3);
    EXPECT_EQ(w.yFrom, 1);
    EXPECT_EQ(w.yTo, 200);
    EXPECT_EQ(scratch().yDataDecimals, 3);
}

struct WholeReadCase {
    const char* name;
    std::string first;
    void (*change)(const std::string& path);  // between the reads
    void (*touch)(PlotObject& o);             // the object, between the reads
};

TEST_F(AppendReadTest, AFileThatDidNotOnlyGrowIsReadWhole) {
    const auto noTouch = [](PlotObject&) {};
    const auto appendLine = [](const std::string& path) {
        std::ofstream(path, std::ios::binary | std::ios::app) << "9 9\n";
    };
    const WholeReadCase cases[] = {
        {"rewritten in place", "1 1\n2 2\n",
         [](const std::string& path) {
             std::ofstream(path, std::ios::binary | std::ios::trunc) << "1 1\n7 7\n3 3\n";
         },
         noTouch},
        {"shorter", "1 1\n2 2\n",
         [](const std::string& path) { std::ofstream(path, std::ios::binary) << "1 1\n"; },
         noTouch},
        {"saved by rename", "1 1\n2 2\n",
         [](const std::string& path) {
             const std::string other = path + ".new";
             std::ofstream(other, std::ios::binary) << "1 1\n2 2\n3 3\n";
             std::filesystem::rename(other, path);
         },
         noTouch},
        {"gone", "1 1\n", [](const std::string& path) { std::filesystem::remove(path); }, noTouch},
        // Another kind of file in its place (not even opened: a FIFO would wait for a writer).
        {"a FIFO in its place", "1 1\n",
         [](const std::string& path) {
             std::filesystem::remove(path);
             ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
         },
         noTouch},
        {"an end line before the stop", "1 1\nend\n2 2\n", appendLine, noTouch},
        {"stopped by failures", "1 a\n2 b\n3 c\n4 d\n", appendLine, noTouch},
        {"other columns now", "1 1 1\n", appendLine, [](PlotObject& o) { o.yColumn = 3; }},
        {"another modifier now", "1 1\n", appendLine,
         [](PlotObject& o) {
             o.yModOp = '+';
             o.yModValue = 1;
         }},
        {"another type now", "1 1\n", appendLine, [](PlotObject& o) { o.type = kHLine; }},
        {"points changed since", "1 1\n", appendLine,
         [](PlotObject& o) { o.points.set(0, 5, 5, 0, 0, false); }},
        {"another x type now", "1 1\n", appendLine, [](PlotObject&) { scratch().xStyle = kXInt; }},
    };
    for (const WholeReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        std::filesystem::remove(path);
        append(c.first);
        auto o = std::make_unique<PlotObject>();
        readWhole(*o);
        const std::int32_t count = o->pointCount;
        c.change(path);
        c.touch(*o);
        EXPECT_FALSE(readAppended(*o).has_value());
        EXPECT_EQ(o->pointCount, count);  // nothing was read
    }
}

TEST_F(AppendReadTest, OnlyAReadOfTheNamedRegularFileCanBeTakenUp) {
    append("1 1\n");
    auto o = std::make_unique<PlotObject>();
    readWhole(*o);
    append("2 2\n");
    // The same bytes under another name are another file as far as the plot line goes.
    const std::string other = (dir.path() / "other.dat").string();
    std::filesystem::copy_file(path, other);
    EXPECT_FALSE(readAppendedLines(*o, scratch(), testLog(), other).has_value());

    // A read from anything but a named regular file (embedded data, a label, a pipe) leaves
    // no stop that a later read could take up.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    LineReader lines(f, path, testLog());
    readDataFile(*o, scratch(), lines, testLog());
    std::fclose(f);
    EXPECT_FALSE(readAppended(*o).has_value());
}

}  // namespace

namespace {

// A file long enough that the take-up's samples (the first and last 64 KiB of the bytes read
// before, 16 blocks of 4 KiB between) leave most of it unseen: lines "i y" of 16 bytes.
std::string longLog(int lines, int firstY = 1) {
    std::string s;
    char line[32];
    for (int i = 0; i < lines; ++i) {
        std::snprintf(line, sizeof line, "%07d %07d\n", i, firstY + i % 1000);
        s += line;
    }
    return s;
}

// Changes one digit of the file in place, at `offset` (the file stays the same inode).
void changeDigitInPlace(const std::string& path, std::int64_t offset) {
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekg(offset);
    const char was = static_cast<char>(f.get());
    f.seekp(offset);
    f.put(was == '7' ? '8' : '7');
}

// A digit of a y of longLog that no sampled block of the first `length` bytes covers: half
// way between the fifth and the sixth inner block.
std::int64_t unsampledOffset(std::int64_t length) {
    const std::int64_t between = length * 5 / 17 + length / 34;
    return between - between % 16 + 12;
}

void grow(const std::string& path) {
    std::ofstream(path, std::ios::binary | std::ios::app) << "9999990 5\n";
}

std::optional<bool> proven(const PrefixClaim& claim) {
    const std::atomic<bool> noCancel{false};
    return prefixUnchanged(claim, noCancel);
}

}  // namespace

struct InPlaceCase {
    const char* name;
    // Between the read and the take-up (`length`: the bytes read before).
    void (*change)(const std::string& path, std::int64_t length);
    bool takenUp;     // whether the quick look lets the take-up through
    bool proofHolds;  // then: whether the claim it leaves is true
};

// A file rewritten in place (the same inode) and at least as long was taken up as an append
// when the change lay outside the sampled blocks: the view kept the old values until F5. The
// take-up refuses, or the claim it leaves is found false, so a whole read follows.
TEST_F(AppendReadTest, AChangeBeforeTheStopIsRefusedOrCaughtByTheProof) {
    const InPlaceCase cases[] = {
        {"only grown", [](const std::string& path, std::int64_t) { grow(path); }, true, true},
        {"grown, a byte changed outside the samples",
         [](const std::string& path, std::int64_t length) {
             changeDigitInPlace(path, unsampledOffset(length));
             grow(path);
         },
         true, false},
        {"grown, a byte changed in a sampled block",
         [](const std::string& path, std::int64_t) {
             changeDigitInPlace(path, 12);
             grow(path);
         },
         false, false},
        // Same size, changed since (a later time of change): read whole at once.
        {"same size, changed outside the samples",
         [](const std::string& path, std::int64_t length) {
             const auto before = std::filesystem::last_write_time(path);
             changeDigitInPlace(path, unsampledOffset(length));
             std::filesystem::last_write_time(path, before + std::chrono::seconds(1));
         },
         false, false},
        // The same within the clock's grain (the time of change did not move): the proof
        // still sees it.
        {"same size, changed outside the samples, same time of change",
         [](const std::string& path, std::int64_t length) {
             const auto before = std::filesystem::last_write_time(path);
             changeDigitInPlace(path, unsampledOffset(length));
             std::filesystem::last_write_time(path, before);
         },
         true, false},
        {"same size, unchanged", [](const std::string&, std::int64_t) {}, true, true},
    };
    for (const InPlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        std::filesystem::remove(path);
        append(longLog(30000));  // 480 000 bytes
        auto o = std::make_unique<PlotObject>();
        readWhole(*o);
        ASSERT_TRUE(o->readStop.valid);
        c.change(path, o->readStop.offset);
        PrefixClaim claim;
        ::testing::internal::CaptureStdout();
        const std::optional<std::int32_t> n =
            readAppendedLines(*o, scratch(), testLog(), path, &claim);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(n.has_value(), c.takenUp);
        if (!n) continue;
        EXPECT_EQ(claim.length, 480000);
        EXPECT_EQ(proven(claim), c.proofHolds);
        if (c.proofHolds) {  // then the take-up is the whole read
            const ReadResult taken = resultOf(*o, *n);
            fresh();
            auto once = std::make_unique<PlotObject>();
            expectSame(taken, resultOf(*once, readWhole(*once)), "proven");
        }
    }
}

// The proof reads the file again, after the take-up is shown: what happens to the file
// meanwhile decides.
TEST_F(AppendReadTest, TheProofChecksThePrefixOfTheFileTheClaimNames) {
    append(longLog(20000));
    auto o = std::make_unique<PlotObject>();
    readWhole(*o);
    append("9999990 5\n");
    PrefixClaim claim;
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(readAppendedLines(*o, scratch(), testLog(), path, &claim).has_value());
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(proven(claim), true);

    // Appended to again while checked: only the bytes the claim names count.
    append(longLog(100));
    EXPECT_EQ(proven(claim), true);
    // Cancelled (a load read every file whole, the program closes): no answer.
    const std::atomic<bool> cancel{true};
    EXPECT_FALSE(prefixUnchanged(claim, cancel).has_value());
    // Cut short: the bytes are no longer there.
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(claim.length - 1));
    EXPECT_EQ(proven(claim), false);
    // Saved by rename, the same bytes: not the file the points were read from.
    const std::string other = path + ".new";
    std::ofstream(other, std::ios::binary) << longLog(20000);
    std::filesystem::rename(other, path);
    EXPECT_EQ(proven(claim), false);
    std::filesystem::remove(path);
    EXPECT_EQ(proven(claim), false);
}

// A data file caught missing or empty keeps the points of its last read, ready to go on.
TEST_F(AppendReadTest, KeepingTheLastReadEndsAsThatReadAndCanGoOn) {
    append("1 1\n2 4\n3 9\n");
    auto o = std::make_unique<PlotObject>();
    const std::int32_t first = readWhole(*o);
    const ReadResult before = resultOf(*o, first);
    EXPECT_TRUE(hasLastRead(*o, scratch(), path));
    EXPECT_FALSE(hasLastRead(*o, scratch(), path + ".other"));

    std::filesystem::resize_file(path, 0);  // a generator rewriting it
    scratch().extents = sentinelDrawWindow();
    scratch().yDataDecimals = 0;
    expectSame(resultOf(*o, keepLastRead(*o, scratch(), testLog(), path)), before, "kept");

    // Written again, as it was and on: the take-up goes on from the kept read.
    append("1 1\n2 4\n3 9\n4 16\n");
    const std::optional<std::int32_t> n = readAppended(*o);
    ASSERT_TRUE(n.has_value());
    const ReadResult taken = resultOf(*o, *n);
    fresh();
    auto once = std::make_unique<PlotObject>();
    expectSame(taken, resultOf(*once, readWhole(*once)), "gone on");

    // An object whose last read found no line has nothing to keep.
    std::filesystem::remove(path);
    append("");
    fresh();
    auto empty = std::make_unique<PlotObject>();
    readWhole(*empty);
    EXPECT_FALSE(hasLastRead(*empty, scratch(), path));
}
