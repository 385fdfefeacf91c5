#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "input/data_reader.h"
#include "input/file_lines.h"
#include "input/line_buffer.h"
#include "input/load_log.h"
#include "input/piece_read.h"
#include "model/plot_object.h"
#include "model/process_values.h"
#include "model/read_scratch.h"
#include "packed_text.h"
#include "support/capturing_host.h"
#include "temp_files.h"
#include "test_log.h"

// A large data file read in pieces on worker threads must give what the read line by line
// gives, to the last bit and the last message. Each file here is read both ways, with pieces
// forced down to a few bytes so that every boundary falls somewhere awkward.

namespace {

std::string hexOf(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

std::string windowText(const DrawWindow& w) {
    return hexOf(w.xFrom) + " " + hexOf(w.xTo) + " " + hexOf(w.yFrom) + " " + hexOf(w.yTo);
}

// The settings of one object read from a file.
struct ObjectSetup {
    std::int32_t xStyle = kXFloat;
    std::int32_t xColumn = 1, yColumn = 2;
    std::int32_t type = kDots;
    char xModOp = 0, yModOp = 0;
    double xModValue = 0, yModValue = 0;
};

// How a file holds its text: as it is, or compressed (the read then goes in chunks).
enum class Packing { Plain, Zstd, Gzip, ZstdCutShort };

std::string packedAs(const std::string& content, Packing packing) {
    switch (packing) {
        case Packing::Plain:
            break;
        case Packing::Zstd:
            return zstdOf(content);
        case Packing::Gzip:
            return gzipOf(content);
        case Packing::ZstdCutShort: {
            const std::string whole = zstdOf(content);
            return whole.substr(0, whole.size() / 2);
        }
    }
    return content;
}

// Everything a read leaves that anyone can see, as text.
std::string readOnce(const TempDir& dir, const std::string& content, const ObjectSetup& setup,
                     bool inPieces, std::size_t maxLine, Packing packing = Packing::Plain) {
    processValues() = ProcessValues{};
    ReadScratch scratch;
    scratch.xStyle = setup.xStyle;
    scratch.extents = {-1, 1, -2, 2};  // what came before this object
    testLog().clear();
    PlotObject object;
    object.xColumn = setup.xColumn;
    object.yColumn = setup.yColumn;
    object.type = setup.type;
    object.xModOp = setup.xModOp;
    object.yModOp = setup.yModOp;
    object.xModValue = setup.xModValue;
    object.yModValue = setup.yModValue;

    const std::string path = dir.write("data.dat", packedAs(content, packing));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::unique_ptr<LineReader> reader = packing == Packing::Plain
                                             ? std::make_unique<LineReader>(f, path, testLog())
                                             : fileLineReader(f, path, testLog());
    LineReader& lines = *reader;
    if (maxLine > 0) lines.setMaxLineLength(maxLine);
    testLog().fileName = path;
    ScopedCapturingHost host;
    ::testing::internal::CaptureStdout();
    const std::int32_t n =
        inPieces ? readDataFileInPieces(object, scratch, lines, testLog())
                 : readDataFile(object, scratch, lines, testLog(), nullptr, dataFileHeader());
    const std::string out = ::testing::internal::GetCapturedStdout();
    reader.reset();  // a decompressor's thread reads the file
    std::fclose(f);

    std::string t = "result " + std::to_string(n) + "\npoints " + std::to_string(object.pointCount);
    for (std::int32_t i = 0; i < object.pointCount; ++i) {
        t += "\n " + hexOf(object.points.x(i)) + " " + hexOf(object.points.y(i));
        if (object.points.newSegment(i)) t += " new segment";
    }
    t += "\nlastX " + hexOf(object.lastX) + "\nunsorted " + std::to_string(object.unsortedCount) +
         " line " + std::to_string(object.unsortedLine) + "\ntitle " + object.title + "\nnames " +
         object.xColumnName + " / " + object.yColumnName;
    const ReadStop& s = object.readStop;
    t += "\nstop " + std::to_string(s.valid);
    if (s.valid) {
        t += " offset " + std::to_string(s.offset) + " lines " + std::to_string(s.lineCount) +
             " counter " + std::to_string(s.progress.counter) + " stored " +
             std::to_string(s.progress.stored) + " failures " +
             std::to_string(s.progress.failures) + " blanks " +
             std::to_string(s.progress.blankLines) + " first length " +
             std::to_string(s.progress.firstLineLength) + " points " +
             std::to_string(s.pointCount) + " lastX " + hexOf(s.lastX) + " unsorted " +
             std::to_string(s.unsortedCount) + "/" + std::to_string(s.unsortedLine) + " extents " +
             windowText(s.extents) + " fractional " + std::to_string(s.fractionalY) + " hashed " +
             std::to_string(s.hashed) + " hash " + std::to_string(s.prefixHash.digest()) +
             " revision matches " + std::to_string(s.revision == object.points.revision());
        t += " header open " + std::to_string(s.progress.headerOpen) + " held " +
             s.progress.pendingHeader;
    }
    t += "\nextents " + windowText(scratch.extents) + "\ndecimals " +
         std::to_string(scratch.yDataDecimals) + "\ngrowth step " +
         std::to_string(scratch.growthStep) + "\nline " + std::to_string(testLog().currentLine) +
         "\nerrors " + std::to_string(testLog().errorCount) + " last " + testLog().lastError +
         "\nstdout\n" + out;
    for (const CapturingHost::Box& b : host.boxes)
        t += "box " + b.text;
    return t;
}

// Lines "i y" for i in [from, to), y made by `y`.
std::string numbered(int from, int to, const std::function<std::string(int)>& y) {
    std::string s;
    for (int i = from; i < to; ++i)
        s += std::to_string(i) + " " + y(i) + "\n";
    return s;
}

// Whether two reads left the same, and where they part when not: the texts run to megabytes,
// and a diff of every line of both (what EXPECT_EQ prints) takes gigabytes.
::testing::AssertionResult sameRead(const std::string& got, const std::string& expected) {
    if (got == expected) return ::testing::AssertionSuccess();
    const auto parted = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
    const auto at = static_cast<std::size_t>(parted.first - got.begin());
    const std::size_t from = at > 300 ? at - 300 : 0;
    return ::testing::AssertionFailure() << "they part at byte " << at << "; read:\n"
                                         << got.substr(from, 600) << "\nexpected:\n"
                                         << expected.substr(from, 600);
}

struct PieceCase {
    const char* name;
    std::string content;
    ObjectSetup setup;
    bool inPieces;  // whether the read goes in pieces (else it is handed back whole)
    std::size_t maxLine = 0;
};

std::vector<PieceCase> pieceCases() {
    const auto half = [](int i) { return std::to_string(i) + ".5"; };
    ObjectSetup counter;
    counter.xColumn = 0;
    counter.yColumn = 1;
    ObjectSetup times;
    times.xStyle = kXTime;
    ObjectSetup ints;
    ints.xStyle = kXInt;
    ObjectSetup dates;
    dates.xStyle = kXDate;
    ObjectSetup hline;
    hline.type = kHLine;
    ObjectSetup vline;
    vline.type = kVLine;
    ObjectSetup spikes;
    spikes.type = kHSpike;
    spikes.xModOp = '*';
    spikes.xModValue = -1;
    spikes.yModOp = '/';
    spikes.yModValue = 0;
    ObjectSetup oneColumn;
    oneColumn.xColumn = 1;
    oneColumn.yColumn = 1;

    std::string unsorted = numbered(0, 20000, half) + "5 5\n" + numbered(20000, 40000, half);
    std::string manyLong(100, 'x');
    return {
        {"plain lines", numbered(0, 300, half), {}, true},
        {"failures in different pieces",
         numbered(0, 50, half) + "a 1\n" + numbered(50, 90, half) + "2 b\n" +
             numbered(90, 150, half) + "c d\n" + numbered(150, 200, half),
         {},
         true},
        {"the fourth failure in a later piece keeps nothing after it",
         "bad 1\n" + numbered(0, 40, half) + "1 bad\n" + numbered(40, 80, half) + "x y\n" +
             numbered(80, 120, half) + "1 1x\n\n" + numbered(120, 160, half) + "more 1\n",
         {},
         true},
        {"four failures before any point", "a 1\nb 2\n\nc 3\n# c\nd 4\n5 5\n6 6\n", {}, true},
        {"three failures and no point", "a 1\nb 2\nc 3\n", {}, true},
        {"an end line in a middle piece",
         numbered(0, 60, half) + "  end of it\n" + numbered(60, 120, half),
         {},
         true},
        {"end words that are data",
         numbered(0, 20, half) + "END 1\nending 2\nend\t3\n" + numbered(20, 40, half),
         {},
         true},
        {"carriage returns and line feeds",
         "1 1\r\n2 2\r\n\r\n3 3\r\n \r\n4\r5\r\n\r\r\n6 6\r\n7 7\n",
         {},
         true},
        {"a line longer than a piece",
         numbered(0, 10, half) + "1 2 " + std::string(5000, 'z') + "\n" + numbered(10, 20, half),
         {},
         true},
        {"dates",
         "01/02/2003 1\n01/02/2003 2\n13/45/2003 3\n02/03/2004 4.25\n1/2/3 5\n" +
             std::string("12/31/1899 6\n02/30/2004 7\n1/1/1970 8\n"),
         dates, true},
        {"times", "10:00:00 1\n10:00:01.5 2\n1000 3\n10:00:02.000001 4\n09:00:00 5\n", times, true},
        {"integers", "1 1\n2x 2\n0x 3\n0.5 4\n-7 5\n", ints, true},
        {"the line counter as x",
         "10\n# c\n\n20\nabc\n30\n\n\n40\n: c\n50 60\n" + numbered(0, 30, half), counter, true},
        {"blank lines across boundaries",
         "\n\n\n# c\n1 1\n\n\n\n2 2\n\n3 3\n# c\n\n\n# c\n4 4\n\nbad 1\n\n5 5\n1\n\n6 6\n\n\n",
         {},
         true},
        {"blank lines before the first point after a bad line",
         "bad 1\n\n\n1 1\n2 2\nx\n\n3 3\n",
         {},
         true},
        {"unsorted data warns at its last line", unsorted, {}, true},
        {"unsorted at every boundary", "5 1\n4 1\n3 1\n2 1\n1 1\n1 1\n0 1\n", {}, true},
        {"no final line feed", numbered(0, 50, half) + "7 7", {}, true},
        {"no final line feed on a bad line", numbered(0, 50, half) + "7 x", {}, true},
        {"no line feed at all", "1 2", {}, true},
        {"only comments and blanks", "# a\n\n; b\n\n: c\n", {}, true},
        // A first data line that may be a header is judged line by line.
        {"a header line", "time value\n" + numbered(0, 100, half), {}, true},
        {"a header after comments", "# c\n\ntime,value\n" + numbered(0, 100, half), {}, true},
        {"names that fail with the next line", "a b\nc d\n" + numbered(0, 100, half), {}, false},
        {"a header without its line feed after comments", "# a\n\n; b\nname value", {}, true},
        {"an empty file", "", {}, true},
        {"missing columns logged", "1 2\n3\n4 5\n6\n\n7 8\n", {}, true},
        {"two roles on one column", numbered(0, 30, half), oneColumn, true},
        {"hline and vline", "a 1\n2 b\n3 4\n", hline, true},
        {"vline keeps a bad y", "a 1\n2 b\n3 4\n", vline, true},
        {"spikes with modifiers", "1 2\n-0 0\n3 -0\n0 0\n", spikes, true},
        {"zero and negative zero in the extents", "0 -0\n-0 0\n-0 -0\n0 0\n", {}, true},
        {"a line feed in a null byte's line", std::string("1 2\n3\0 4\n\0\n5 6\n", 16), {}, true},
        {"a line too long for the reader",
         numbered(0, 10, half) + manyLong + "\n" + numbered(10, 20, half),
         {},
         false,
         64},
        // Near the bound the count looks at each line's length, a carriage return not counted.
        {"a line just short of the reader's bound, with a carriage return",
         numbered(0, 10, half) + "1 " + std::string(59, '7') + "\r\n" + numbered(10, 20, half),
         {},
         true,
         64},
        {"a line at the reader's bound",
         numbered(0, 10, half) + "1 " + std::string(60, '7') + "\n" + numbered(10, 20, half),
         {},
         false,
         64},
    };
}

class PieceReadTest : public ::testing::Test {
  protected:
    // The read in pieces is off by default (see PieceReadTuning): each test turns it on.
    void SetUp() override {
        saved_ = pieceReadTuning();
        pieceReadTuning().enabled = true;
    }
    void TearDown() override { pieceReadTuning() = saved_; }

    TempDir dir;

  private:
    PieceReadTuning saved_;
};

TEST_F(PieceReadTest, PiecesGiveWhatTheReadLineByLineGives) {
    struct Cut {
        std::int64_t pieceBytes;
        std::size_t blockBytes;
        int threads;
    };
    // The last cut makes pieces longer than the hash's blocks (util/stream_hash.h), which the
    // workers hash; the others, pieces shorter than a block.
    const Cut cuts[] = {{1, 8, 2},      {5, 8, 3},     {16, 64, 2},
                        {100, 4096, 4}, {1000, 16, 2}, {150000, 1 << 20, 2}};
    for (const PieceCase& c : pieceCases()) {
        pieceReadTuning().enabled = false;
        const std::string serial = readOnce(dir, c.content, c.setup, false, c.maxLine);
        for (const Cut& cut : cuts) {
            PieceReadTuning& t = pieceReadTuning();
            t.enabled = true;
            t.minBytes = 1;
            t.pieceBytes = cut.pieceBytes;
            t.blockBytes = cut.blockBytes;
            t.threads = cut.threads;
            const std::int64_t before = t.taken;
            const std::string pieces = readOnce(dir, c.content, c.setup, true, c.maxLine);
            EXPECT_TRUE(sameRead(pieces, serial)) << c.name << ", pieces of " << cut.pieceBytes;
            const bool hasLineFeed = c.content.find('\n') != std::string::npos;
            EXPECT_EQ(pieceReadTuning().taken - before, c.inPieces && hasLineFeed ? 1 : 0)
                << c.name << ", pieces of " << cut.pieceBytes;
        }
    }
}

// The text of a compressed file read in chunks on worker threads gives what its read line by
// line gives, damage and its message included; the chunks are forced down to a few bytes.
TEST_F(PieceReadTest, ChunksOfACompressedTextGiveWhatTheReadLineByLineGives) {
    struct Cut {
        std::int64_t chunkBytes;
        int threads;
    };
    const Cut cuts[] = {{1, 2}, {7, 3}, {100, 2}, {4096, 4}};
    const Packing packings[] = {Packing::Zstd, Packing::Gzip, Packing::ZstdCutShort};
    std::int64_t reads = 0;
    const std::int64_t before = pieceReadTuning().taken;
    for (const PieceCase& c : pieceCases()) {
        for (const Packing packing : packings) {
            pieceReadTuning().enabled = false;
            const std::string serial = readOnce(dir, c.content, c.setup, true, c.maxLine, packing);
            for (const Cut& cut : cuts) {
                // A few thousand chunks at most: each is handed between threads.
                if (c.content.size() / static_cast<std::size_t>(cut.chunkBytes) > 2000) continue;
                PieceReadTuning& t = pieceReadTuning();
                t.enabled = true;
                t.minBytes = 1;
                t.pieceBytes = cut.chunkBytes;
                t.threads = cut.threads;
                EXPECT_TRUE(
                    sameRead(readOnce(dir, c.content, c.setup, true, c.maxLine, packing), serial))
                    << c.name << ", packing " << static_cast<int>(packing) << ", chunks of "
                    << cut.chunkBytes;
                ++reads;
            }
        }
    }
    // Most go in chunks: not those of the cut short copies that give little or no text, nor
    // those the test below names.
    EXPECT_GT(pieceReadTuning().taken - before, reads / 2);
}

// Which compressed texts go in chunks: a header line is judged there as line by line, a first
// line that is not clearly a header or clearly none is left to the read line by line, and so
// are short texts and objects with sizes.
TEST_F(PieceReadTest, CompressedTextsThatSuitGoInChunks) {
    const auto half = [](int i) { return std::to_string(i) + ".5"; };
    ObjectSetup sized;
    sized.yColumn = 2;
    struct Case {
        const char* name;
        std::string content;
        std::int64_t minBytes;
        bool chunks;
        const char* names;
    };
    const Case cases[] = {
        {"numbers", numbered(0, 200, half), 1, true, "names  / "},
        {"a header line", "# c\ntime,value\n" + numbered(0, 200, half), 1, true,
         "names time / value"},
        {"a first line that fails", "a b\nc d\n" + numbered(0, 200, half), 1, false, "names  / "},
        {"shorter than the bound", numbered(0, 200, half), 1 << 20, false, "names  / "},
    };
    for (const Case& c : cases) {
        PieceReadTuning& t = pieceReadTuning();
        t.minBytes = c.minBytes;
        t.pieceBytes = 256;
        t.threads = 2;
        const std::int64_t before = t.taken;
        const std::string read = readOnce(dir, c.content, {}, true, 0, Packing::Zstd);
        EXPECT_EQ(t.taken - before, c.chunks ? 1 : 0) << c.name;
        EXPECT_NE(read.find(c.names), std::string::npos) << c.name << "\n" << read;
    }
}

// Logs of a few megabytes, made at random, read with the read's own choice of pieces and
// threads (as a user's file is) and line by line: the same to the last bit and message.
// Regression: a read ended by its fourth failure part way through a piece gave the object the
// x of the piece's last point as its last x, not that of the last point kept.
TEST_F(PieceReadTest, RandomLogsOfMegabytesReadAlikeBothWays) {
    struct Log {
        const char* name;
        unsigned seed;
        ObjectSetup setup;
        int badLines;  // lines that fail, spread at random
        bool endLine;  // an `end` line near the end
    };
    ObjectSetup counter;
    counter.xColumn = 0;
    counter.yColumn = 2;
    const Log logs[] = {
        {"clean", 1, {}, 0, false},
        {"three failures", 2, {}, 3, false},
        {"five failures: the fourth ends it", 3, {}, 5, false},
        {"an end line", 4, {}, 1, true},
        {"the line counter as x", 5, counter, 2, false},
    };
    for (const Log& log : logs) {
        std::mt19937 random(log.seed);
        const auto chance = [&](int inThousand) {
            return static_cast<int>(random() % 1000) < inThousand;
        };
        std::string content;
        double x = 0;
        std::vector<std::size_t> badAt;
        for (int i = 0; i < log.badLines; ++i)
            badAt.push_back(random() % 300000);
        std::sort(badAt.begin(), badAt.end());
        std::size_t nextBad = 0;
        for (std::size_t line = 0; content.size() < (std::size_t{5} << 20); ++line) {
            if (nextBad < badAt.size() && line == badAt[nextBad]) {
                content += "1 bad value\n";
                ++nextBad;
            } else if (chance(5)) {
                content += "# a comment " + std::to_string(line) + "\n";
            } else if (chance(5)) {
                content += chance(500) ? "\n" : " \r\n";
            } else {
                x += chance(2) ? -1.5 : static_cast<double>(random() % 1000) / 1000;
                char text[96];
                std::snprintf(text, sizeof text, "%.3f%s%ld.%02ld%s\n", x,
                              chance(100) ? ",\t" : " ",
                              static_cast<long>(random() % 20000) - 10000,
                              static_cast<long>(random() % 100), chance(50) ? "\r" : "");
                content += text;
            }
        }
        if (log.endLine) content += "end\n1 2\n";
        pieceReadTuning().enabled = false;
        const std::string serial = readOnce(dir, content, log.setup, false, 0);
        pieceReadTuning().enabled = true;
        const std::int64_t before = pieceReadTuning().taken;
        const std::string pieces = readOnce(dir, content, log.setup, true, 0);
        EXPECT_TRUE(sameRead(pieces, serial)) << log.name << ": in pieces";
        EXPECT_EQ(pieceReadTuning().taken - before, 1) << log.name;

        // Its zstd copy, in chunks of the read's own size and in many small ones.
        pieceReadTuning().enabled = false;
        const std::string packedSerial = readOnce(dir, content, log.setup, true, 0, Packing::Zstd);
        for (const std::int64_t chunkBytes : {std::int64_t{0}, std::int64_t{100000}}) {
            pieceReadTuning().enabled = true;
            pieceReadTuning().pieceBytes = chunkBytes;
            const std::int64_t chunked = pieceReadTuning().taken;
            EXPECT_TRUE(
                sameRead(readOnce(dir, content, log.setup, true, 0, Packing::Zstd), packedSerial))
                << log.name << ", compressed, chunks of " << chunkBytes;
            EXPECT_EQ(pieceReadTuning().taken - chunked, 1) << log.name;
        }
        pieceReadTuning().pieceBytes = 0;
    }
}

// A small file or an object with sizes or colours is read line by line.
TEST_F(PieceReadTest, SmallFilesAndSizeColumnsStayOnOneThread) {
    PieceReadTuning& t = pieceReadTuning();
    t.minBytes = 1 << 20;
    const std::int64_t before = t.taken;
    readOnce(dir, numbered(0, 100, [](int) { return "1"; }), {}, true, 0);
    EXPECT_EQ(t.taken, before);

    t.minBytes = 1;
    t.pieceBytes = 10;
    PlotObject object;
    object.sizeColumn = 3;
    ReadScratch scratch;
    scratch.xStyle = kXFloat;
    const std::string path = dir.write("sized.dat", "1 2 3\n4 5 6\n");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    LineReader lines(f, path, testLog());
    EXPECT_EQ(readDataFileInPieces(object, scratch, lines, testLog()), 2);
    std::fclose(f);
    EXPECT_EQ(t.taken, before);
    EXPECT_EQ(object.points.size(1), 6);
}

// Regression: a piece that logged as many messages as it may keep stopped there, and the join
// went on with the next piece as if it had been read to its end: the points after the last
// message kept were lost without a word. Such a piece now leaves the file to the reader line by
// line.
TEST_F(PieceReadTest, APieceWithTooManyMessagesLosesNoPoint) {
    std::string content;
    for (int i = 0; i < 40; ++i)
        content += std::to_string(i) + (i % 4 == 0 ? "\n" : " 1.5\n");  // "Col 2 missing"
    const std::string serial = readOnce(dir, content, {}, false, 0);
    PieceReadTuning& t = pieceReadTuning();
    t.minBytes = 1;
    t.pieceBytes = 64;
    t.threads = 2;
    t.maxMessagesAPiece = 2;
    EXPECT_EQ(readOnce(dir, content, {}, true, 0), serial);
    EXPECT_NE(serial.find("points 30\n"), std::string::npos);

    // A compressed text's chunk goes on from where its messages stopped it.
    t.enabled = false;
    const std::string packedSerial = readOnce(dir, content, {}, true, 0, Packing::Zstd);
    t.enabled = true;
    const std::int64_t before = t.taken;
    EXPECT_EQ(readOnce(dir, content, {}, true, 0, Packing::Zstd), packedSerial);
    EXPECT_EQ(t.taken - before, 1);
}

// Regression: a read whose fourth failure came in its first lines had every piece after it
// parsed into the object's arrays too, to be thrown away at the join: a file of 168 MB that
// failed on its fifth line took the time and the memory of all its 10 million lines. On one
// thread the pieces are parsed in order, and none after the one where the read ends.
TEST_F(PieceReadTest, NoPieceAfterTheFourthFailureIsParsed) {
    const auto half = [](int i) { return std::to_string(i) + ".5"; };
    std::string spread = numbered(0, 50000, half);  // four failures in its first 40 KB
    for (std::size_t at = 9000; at < 40000; at += 9000)
        spread.insert(spread.find('\n', at) + 1, "x y\n");
    const struct {
        const char* name;
        std::string content;
        std::int64_t endsAfter, endsBefore;  // the fourth failure lies in these bytes
    } cases[] = {
        {"the fourth failure on the fifth line",
         "1 2\na 1\nb 2\nc 3\nd 4\n" + numbered(0, 5000, half), 0, 40},
        {"failures in four pieces", spread, 36000, 40000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pieceReadTuning().enabled = false;
        const std::string serial = readOnce(dir, c.content, {}, false, 0);
        PieceReadTuning& t = pieceReadTuning();
        t.enabled = true;
        t.minBytes = 1;
        t.pieceBytes = 1000;
        t.threads = 1;
        const std::int64_t taken = t.taken;
        const std::int64_t parsed = t.parsedBytes;
        EXPECT_TRUE(sameRead(readOnce(dir, c.content, {}, true, 0), serial));
        EXPECT_EQ(t.taken - taken, 1);
        // The pieces up to the one that holds the end (which may run a line past 1000 bytes),
        // not fewer: those the reader line by line would read on one thread.
        EXPECT_LT(t.parsedBytes - parsed, c.endsBefore + 1100);
        EXPECT_GT(t.parsedBytes - parsed, c.endsAfter - 1000);
        EXPECT_GT(static_cast<std::int64_t>(c.content.size()), 10 * (c.endsBefore + 1100));
    }
}

// The stop a read in pieces leaves lets a followed file's new lines be taken up: the reader
// goes on from it as from a read line by line.
TEST_F(PieceReadTest, AReadInPiecesCanBeContinued) {
    PieceReadTuning& t = pieceReadTuning();
    t.minBytes = 1;
    t.pieceBytes = 7;
    t.threads = 2;
    const std::string first = numbered(0, 40, [](int i) { return std::to_string(i % 7); });
    const std::string path = dir.write("grows.dat", first + "40 1");
    PlotObject object;
    ReadScratch scratch;
    scratch.xStyle = kXFloat;
    {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        LineReader lines(f, path, testLog());
        ASSERT_EQ(readDataFileInPieces(object, scratch, lines, testLog()), 41);
        std::fclose(f);
    }
    ASSERT_TRUE(object.readStop.valid);
    EXPECT_EQ(object.readStop.offset, static_cast<std::int64_t>(first.size()));
    EXPECT_EQ(object.readStop.lineCount, 40);
    dir.write("grows.dat", first + "40 1\n41 2\n");
    ASSERT_TRUE(canContinueRead(object, scratch));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(std::fseek(f, static_cast<long>(object.readStop.offset), SEEK_SET) == 0);
    LineReader lines(f, path, testLog());
    lines.startCountAt(object.readStop.lineCount);
    EXPECT_EQ(continueDataFile(object, scratch, lines, testLog()), 42);
    std::fclose(f);
    EXPECT_EQ(object.pointCount, 42);
    EXPECT_EQ(object.points.x(41), 41);
    EXPECT_EQ(object.points.y(40), 1);
}

}  // namespace
