#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "input/piece_read.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "support/capturing_host.h"
#include "support/observed_load.h"
#include "support/read_command_file.h"
#include "temp_files.h"
#include "test_log.h"

// The data inside a command file, read in pieces as a data file is: a data file opened
// directly with no header line (one data section from its first line), data sections between
// commands, embedded data, labelled blocks. The pieces begin at the section's first line, and the
// command file is read on after what they read, as after a read line by line.

namespace {

// `n` lines "x y" from x = `from`, each ending in `eol`.
std::string rows(int from, int n, const char* separator = " ", const char* eol = "\n") {
    std::string t;
    for (int i = from; i < from + n; ++i)
        t += std::to_string(i) + separator + std::to_string((i * 7) % 13) + ".25" + eol;
    return t;
}

class SectionPiecesTest : public ::testing::Test {
  protected:
    void SetUp() override { saved_ = pieceReadTuning(); }
    void TearDown() override { pieceReadTuning() = saved_; }

    // Loads the command file at `path` with the pieces on or off (small pieces on `threads`
    // threads, cut in blocks of `blockBytes`): what the load leaves, and the reads that went in
    // pieces.
    std::string load(const std::string& path, bool pieces, std::int64_t& taken,
                     std::size_t blockBytes = 64, int threads = 3) {
        processValues() = ProcessValues{};
        testLog().clear();
        host.boxes.clear();
        PlotState state;
        pieceReadTuning() = saved_;
        pieceReadTuning().enabled = pieces;
        pieceReadTuning().minBytes = 16;
        pieceReadTuning().pieceBytes = 1000;
        pieceReadTuning().threads = threads;
        pieceReadTuning().blockBytes = blockBytes;
        const std::int64_t before = pieceReadTuning().taken;
        ::testing::internal::CaptureStdout();
        readCommandFileAt(state, path);
        ::testing::internal::GetCapturedStdout();
        taken = pieceReadTuning().taken - before;
        return observedLoad(state, host.boxTexts());
    }

    TempDir dir;
    ScopedCapturingHost host;
    PieceReadTuning saved_;
};

TEST_F(SectionPiecesTest, ReadAsLineByLine) {
    std::string failing = rows(0, 2000);
    for (const std::size_t at : {5000u, 9000u, 13000u, 17000u}) {
        const std::size_t line = failing.find('\n', at) + 1;
        failing.insert(line, "x y\n");
    }
    std::string segments;
    for (int i = 0; i < 2000; ++i)
        segments += (i % 97 == 3 ? "\n\n" : i % 89 == 5 ? "# note\n" : "") + rows(i, 1);
    std::string single;
    for (int i = 0; i < 3000; ++i)
        single += std::to_string(i % 17) + (i % 400 == 9 ? "\n\n" : "\n");
    std::string words;  // "end" as a word of a data line: no end line
    for (int i = 0; i < 2000; ++i)
        words += std::to_string(100 + i % 900) + " " + std::to_string(i) + " end\n";
    std::string times;
    for (int i = 0; i < 2000; ++i)
        times += "12:" + std::to_string(10 + i / 60) + ":" + std::to_string(10 + i % 50) + " " +
                 std::to_string(i) + "\n";

    const struct {
        const char* name;
        std::string content;
        int reads;  // that go in pieces
    } cases[] = {
        {"a data file with no header line", rows(0, 3000), 1},
        {"comments and blank lines before the data", "# logger 7\n\n;\n" + rows(0, 3000), 1},
        {"a data section between commands",
         "title Two\nxgridlines 4\n" + rows(0, 3000) + "end\ntitle After\nygridlines 2\n", 1},
        {"sections, embedded data and a last line without its line feed",
         "title T\n" + rows(0, 2000) + "end\nplot embeded\n" + rows(5, 2500, ",") +
             "end\nxgridlines 3\n" + rows(9, 2000, "\t") + "7 8",
         3},
        {"CR LF, leading blanks, an end line with blanks after it",
         "title CR\r\n" + rows(0, 2000, " ", "\r\n").insert(0, "   ") + "  end  \r\ntitle Z\r\n",
         1},
        {"blank lines make segments, comments within", segments + "end\ntitle S\n", 1},
        {"the fourth failure, the lines after it read as commands", failing, 2},
        {"times told by the section's first line", "title Clock\n" + times, 1},
        {"embedded data plotted against the line counter",
         "plot embeded 0:1\n" + single + "end\ntitle Counter\n" + single, 2},
        {"an end line in the section's first bytes: line by line",
         "1 2\n3 4\nend\ntitle Short\n" + rows(0, 2000), 1},
        {"end as a word of the data lines", "title Words\n" + words + "end\ntitle W\n", 1},
        {"embedded data to the end of the file, after a section: its read stop",
         "title E\n" + rows(0, 12000) + "end\nplot embeded\n" + rows(3, 12000), 2},
        {"embedded data with sizes (line by line) after a section: its read stop",
         "title E\n" + rows(0, 12000) + "end\nplot embeded sizecol 2\n" + rows(3, 2000), 1},
        {"a labelled block plotted twice, the second time with its columns swapped",
         "plot :data\nplot :data 2:1\ntitle Labels\n:data\n" + rows(0, 3000) + "end\n", 2},
        {"a labelled block to the end of the file: its read stop",
         "title L\nplot :tail\n" + rows(0, 8000) + "end\n:tail\n" + rows(7, 12000), 2},
        {"labelled blocks, one with the fourth failure",
         "plot :a, :b\n:a\n" + failing + "end\n:b\n" + rows(1, 3000, ",") + "end\n", 2},
        {"an end line in the middle piece, commands after, a section after them",
         rows(0, 1500) + "end\ntitle Mid\nplot embeded\n" + rows(0, 3000) + "end\n" + rows(4, 1500),
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("plot.cmd", c.content);
        std::int64_t taken[2] = {};
        const std::string lineByLine = load(path, false, taken[0]);
        const std::string inPieces = load(path, true, taken[1]);
        EXPECT_EQ(taken[0], 0);
        EXPECT_EQ(taken[1], c.reads);
        EXPECT_EQ(whereLoadsPart(lineByLine, inPieces), "");
        // Read in blocks of 7 bytes, the count meets "end" cut by a block's edges, and takes
        // some words for end lines: the pieces after are left to the reader line by line.
        std::int64_t small = 0;
        EXPECT_EQ(whereLoadsPart(lineByLine, load(path, true, small, 7)), "");
    }
}

// Regression: a short section at the head of a long command file had the rest of the file
// counted (and parsed) by the workers, to be thrown away at its `end` line; each section of
// a long file read all that came after it.
TEST_F(SectionPiecesTest, ASectionIsCountedNoFurtherThanItsEndLine) {
    const std::string rest = "title Rest\n" + rows(0, 100000);
    const std::string path = dir.write("plot.cmd", "title Head\n" + rows(0, 300) + "end\n" + rest);
    std::int64_t taken = 0;
    const std::int64_t before = pieceReadTuning().countedBytes;
    // On one thread the pieces are counted in order: on more, the others may count on while
    // the one that meets the end line waits for the machine, as far as the machine lets them.
    load(path, true, taken, std::size_t{1} << 20, 1);
    EXPECT_EQ(taken, 2);
    // The head's pieces up to the one that holds its end line.
    EXPECT_LT(pieceReadTuning().countedBytes - before,
              static_cast<std::int64_t>(rest.size()) + 5000);
}

// Regression: a command file of many data sections, each ended by its fourth failure in its
// first lines, had the rest of the file counted for each section: 500 sections in 20 MB took
// 4.7 s against 0.15 s line by line. After one such section, the load reads its sections line
// by line.
TEST_F(SectionPiecesTest, SectionsEndedByFailuresAreNotEachCountedToTheEnd) {
    std::string content = "title Failing\n";
    for (int i = 0; i < 200; ++i)
        content += rows(i, 3) + "x y\nx y\nx y\nx y\n";
    content += "title Tail\n" + rows(0, 2000);
    const std::string path = dir.write("plot.cmd", content);
    std::int64_t taken[2] = {};
    const std::string lineByLine = load(path, false, taken[0]);
    const std::int64_t before = pieceReadTuning().countedBytes;
    EXPECT_EQ(whereLoadsPart(lineByLine, load(path, true, taken[1], std::size_t{1} << 20)), "");
    EXPECT_EQ(taken[1], 1);
    EXPECT_LT(pieceReadTuning().countedBytes - before, static_cast<std::int64_t>(content.size()));
}

}  // namespace
