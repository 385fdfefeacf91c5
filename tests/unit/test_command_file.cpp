#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "app/load.h"
#include "cmdfile/command_file.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "support/capturing_host.h"
#include "support/read_command_file.h"
#include "temp_files.h"
#include "test_log.h"

namespace {

class CommandFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        processValues() = ProcessValues{};
        testLog().clear();
        state = std::make_unique<PlotState>();
    }

    LoadOutcome read(const std::string& content) {
        const std::string path = dir.write("plot.cmd", content);
        ::testing::internal::CaptureStdout();
        const LoadOutcome r = readCommandFileAt(*state, path, 0, *sink);
        out = ::testing::internal::GetCapturedStdout();
        return r;
    }
    LoadOutcome load(const std::string& content, ViewAfterLoad view = ViewAfterLoad::Full) {
        const std::string path = dir.write("plot.cmd", content);
        ::testing::internal::CaptureStdout();
        const LoadOutcome r = loadCommandFile(*state, LoadRequest{path, view, 0, std::nullopt});
        out = ::testing::internal::GetCapturedStdout();
        return r;
    }

    TempDir dir;
    ScopedCapturingHost host;
    std::unique_ptr<PlotState> state;
    std::string out;
    LoadSink* sink = &boxSink();  // where read() sends the messages
};

// One small command file per row, and what it must leave behind.
struct DispatchCase {
    const char* name;
    const char* content;
    std::function<void(const PlotState&)> check;
    const char* box;  // the start of the one box expected, or nullptr for none
};

TEST_F(CommandFileTest, DispatcherTable) {
    // A sign as the last character a command line keeps: the digit after it is cut off.
    const std::string signAtTheEdge = ":lab\n" + std::string(2997, ' ') + "-5 6\nend\n";
    const DispatchCase cases[] = {
        {"letter case", "XTIME\nPLOT embeded LINE\n00:00:01 5\n",
         [](const PlotState& s) {
             EXPECT_EQ(s.xStyle, kXTime);
             EXPECT_EQ(s.objectCount, 1);
             EXPECT_EQ(s.object(0).type, kLine);
             EXPECT_EQ(s.object(0).points.x(0), 1000000);
         },
         nullptr},
        {"a dot starts a comment", ".5 6\n# x\n; y\n , , \n",
         [](const PlotState& s) { EXPECT_EQ(s.objectCount, 0); }, nullptr},
        {"xtime after a plot has no effect", "xint\nplot embeded\n1 2\nend\nxtime\n",
         [](const PlotState& s) { EXPECT_EQ(s.xStyle, kXInt); }, nullptr},
        {"xmax as a time", "xtime\nxmax 12:30:00\n",
         [](const PlotState& s) { EXPECT_EQ(s.xMaxSetting, 45000e6); }, nullptr},
        {"values with =", "ymax =5\nymin = -3\nyborder 2\nwxsize 640\nwysize =480\n",
         [](const PlotState& s) {
             EXPECT_EQ(s.yMaxSetting, 5);
             EXPECT_EQ(s.yMinSetting, -3);
             EXPECT_EQ(s.yBorder, 2);
             EXPECT_EQ(s.windowWidth, 640);
             EXPECT_EQ(s.windowHeight, 480);
         },
         nullptr},
        {"a value that does not convert", "ymax abc\nxgridlines 3\n",
         [](const PlotState& s) {
             EXPECT_EQ(s.yMaxSetting, -DBL_MAX);
             EXPECT_EQ(s.xGridLines, 3);  // reading went on
         },
         "Can not convert ( abc ) as float!\nFile: '"},
        {"a value command alone", "xmax\nxgridlines 2\n",
         [](const PlotState& s) { EXPECT_EQ(s.xGridLines, 2); }, nullptr},
        {"grid lines clamp", "xgridlines -3\nygridlines 30\n",
         [](const PlotState& s) {
             EXPECT_EQ(s.xGridLines, 24);
             EXPECT_EQ(s.yGridLines, 24);
         },
         nullptr},
        {"no grid lines", "xgridlines 0\nygridlines 7.9\n",
         [](const PlotState& s) {
             EXPECT_EQ(s.xGridLines, 0);
             EXPECT_EQ(s.yGridLines, 7);
         },
         nullptr},
        {"quoted title", "title \"Run 4\" more\n",
         [](const PlotState& s) { EXPECT_EQ(s.plotTitle, "Run 4"); }, nullptr},
        {"two blanks keep one", "title  spaced out\n",
         [](const PlotState& s) { EXPECT_EQ(s.plotTitle, " spaced out"); }, nullptr},
        {"title alone changes nothing", "title\n",
         [](const PlotState& s) { EXPECT_EQ(s.plotTitle, ""); }, nullptr},
        {"end outside a block", "end\nend\nxgridlines 4\n",
         [](const PlotState& s) {
             EXPECT_EQ(s.labelDepth, 0);
             EXPECT_EQ(s.xGridLines, 4);
         },
         nullptr},
        {"label blocks are skipped", ":lab\n1 2\n3 4\nEND\nxgridlines 1\n",
         [](const PlotState& s) {
             EXPECT_EQ(s.objectCount, 0);
             EXPECT_EQ(s.xGridLines, 1);
         },
         nullptr},
        // Inside a block the dispatcher passes over data lines without cutting them into words;
        // it must take for data exactly the lines it would have taken so.
        {"label blocks pass over data however it begins",
         ":lab\n1 2\n+3 4\n-5 6\n ,7 8\n\t\v9 10\n,,-1 2\nend\nxgridlines 1\n",
         [](const PlotState& s) { EXPECT_EQ(s.xGridLines, 1); }, nullptr},
        {"a sign alone in a label block is a command", ":lab\n1 2\n- 5\nend\nxgridlines 1\n",
         [](const PlotState& s) { EXPECT_EQ(s.xGridLines, 6); },
         "parseLine() unknown command ( - ) file: '"},
        {"two signs in a label block are a command", ":lab\n--5 6\nend\nxgridlines 1\n",
         [](const PlotState& s) { EXPECT_EQ(s.xGridLines, 6); },
         "parseLine() unknown command ( --5 ) file: '"},
        {"white space after a comma in a label block is a command",
         ":lab\n ,\v5 6\nend\nxgridlines 1\n",
         [](const PlotState& s) { EXPECT_EQ(s.xGridLines, 6); },
         "parseLine() unknown command ( \v5 ) file: '"},
        {"a sign cut from its digit in a label block is a command", signAtTheEdge.c_str(),
         [](const PlotState& s) { EXPECT_EQ(s.labelDepth, 1); },
         "parseLine() unknown command ( - ) file: '"},
        {"comments only", "# nothing\n; here\nprint\n",
         [](const PlotState& s) {
             EXPECT_EQ(s.objectCount, 0);
             EXPECT_EQ(s.printRequests, 1);
             // The guard sees the sentinels before the only fit: the extents end infinite.
             EXPECT_TRUE(std::isinf(s.dataXMax) && s.dataXMax < 0);
             EXPECT_TRUE(std::isinf(s.dataXMin) && s.dataXMin > 0);
         },
         nullptr},
        {"a plain data file", "1 2\n3 4\n5 6\n",
         [](const PlotState& s) {
             ASSERT_EQ(s.objectCount, 1);
             EXPECT_EQ(s.object(0).pointCount, 3);
             EXPECT_EQ(s.object(0).type, kDots);
             EXPECT_EQ(s.xStyle, kXInt);
             EXPECT_EQ(s.totalPoints, 3);
         },
         nullptr},
        {"data section then commands", "1 2\n3 4\nend\nxgridlines 9\n-5 6\n",
         [](const PlotState& s) {
             EXPECT_EQ(s.objectCount, 2);
             EXPECT_EQ(s.xGridLines, 9);
             EXPECT_EQ(s.object(1).points.x(0), -5);
         },
         nullptr},
        {"unknown command stops", "xgridlines 2\nfrobnicate 3\nxgridlines 8\n",
         [](const PlotState& s) { EXPECT_EQ(s.xGridLines, 2); },
         "parseLine() unknown command ( frobnicate ) file: '"},
        {"stop ends the reading", "xgridlines 2\nSTOP\nxgridlines 8\n",
         [](const PlotState& s) { EXPECT_EQ(s.xGridLines, 2); }, nullptr},
        {"print and exit count", "print\nexit\nprint\n",
         [](const PlotState& s) {
             EXPECT_EQ(s.printRequests, 2);
             EXPECT_EQ(s.exitRequests, 1);
         },
         nullptr},
        {"bgcolor", "bgcolor x102030\n",
         [](const PlotState& s) { EXPECT_EQ(s.backgroundColor, makeColor(0x10, 0x20, 0x30)); },
         nullptr},
        {"a failed plot line stops", "plot nothere.dat\nxgridlines 8\n",
         [](const PlotState& s) { EXPECT_EQ(s.xGridLines, 6); },
         "parseLine() cannot open file 'nothere.dat'!"},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        host.boxes.clear();
        ASSERT_EQ(read(c.content), LoadOutcome::Loaded);
        c.check(*state);
        if (c.box) {
            ASSERT_EQ(host.boxes.size(), 1u) << host.boxTexts();
            EXPECT_EQ(host.boxes[0].text.rfind(c.box, 0), 0u) << host.boxes[0].text;
        } else {
            EXPECT_TRUE(host.boxes.empty()) << host.boxTexts();
        }
    }
}

TEST_F(CommandFileTest, MessagesNameTheCommandFileAndLine) {
    read("# one\nxint\nxmax 0x\n");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text,
              "Can not convert ( x ) as int!\nFile: '" + state->commandFileName + "'  Line 3\n");
}

TEST_F(CommandFileTest, EndInCapitalsClosesABlockButNotTheReadersData) {
    // The main pass closes the block at END, so the data line after it is a data section;
    // the plot line's reader runs on past END, where "END" fails to convert.
    read("plot :lab line\n:lab\n1 1\nEND 5\n2 2\nend\n");
    EXPECT_EQ(state->object(0).pointCount, 2);
    EXPECT_NE(host.boxTexts().find("Can not convert ( END ) as"), std::string::npos)
        << host.boxTexts();
}

// Regression: the tail of a command line longer than 2998 characters was read as further
// lines (here an unknown command that stopped the reading). The cut stays; the tail is dropped.
TEST_F(CommandFileTest, LinesAreCutAt2998CharactersAndTheRestDropped) {
    const std::string title(3000, 'a');
    read("title " + title + "\nxgridlines 3\nxmax zz\n");
    EXPECT_EQ(state->plotTitle.size(), 2998u - 6);
    EXPECT_EQ(state->xGridLines, 3);
    ASSERT_EQ(host.boxes.size(), 1u) << host.boxTexts();
    EXPECT_NE(host.boxes[0].text.find("'  Line 3\n"), std::string::npos) << host.boxes[0].text;
}

TEST_F(CommandFileTest, FileThatCannotBeOpened) {
    state->objectCount = 0;
    EXPECT_EQ(readCommandFileAt(*state, "no/such/file.cmd"), LoadOutcome::CannotOpen);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "ERROR opening file 'no/such/file.cmd'.");
}

// A folder opens on some systems and then reads nothing: it is reported like a missing file.
TEST_F(CommandFileTest, AFolderIsNotACommandFile) {
    std::filesystem::create_directory(dir.path() / "folder");
    EXPECT_EQ(readCommandFileAt(*state, "folder"), LoadOutcome::CannotOpen);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "ERROR opening file 'folder'.");
    host.boxes.clear();
    read("plot folder line\n");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text.rfind("parseLine() cannot open file 'folder'!", 0), 0u);
}

TEST_F(CommandFileTest, YSigSurvivesAReload) {
    read("ysig 2\n1 2.5\n");
    EXPECT_EQ(processValues().yLabelDecimals, 2);
    read("1 2.5\n");
    EXPECT_EQ(processValues().yLabelDecimals, 2);  // ysig is kept by the process
    processValues().ySigDigits = kNotGiven;
    processValues().yLabelDecimals = 0;
    read("1 2.5\n");
    EXPECT_EQ(processValues().yLabelDecimals, 3);  // from the data's decimals
}

// Regression: values beyond the 32-bit range overflowed their conversion to an integer
// (undefined behaviour); they saturate instead.
TEST_F(CommandFileTest, HugeSigDigitsAndBarBaseSaturate) {
    load("ysig 99999999999\nxbarbase -99999999999\nplot embeded\n1 2\nend\n");
    EXPECT_EQ(processValues().yLabelDecimals, 2147483647);
    EXPECT_EQ(state->object(0).barBase, -2147483647 - 1);
}

TEST_F(CommandFileTest, FitsThreeTimesAfterALoadWithObjects) {
    read("plot embeded\n0 0\n100 100\nend\n");
    // After the plot line, after the reading, and in the guard: each widens again.
    double x0 = 0, x1 = 100;
    for (int i = 0; i < 3; ++i) {
        const double m = (x1 - x0) * 0.001;
        x1 += m;
        x0 -= 2 * m;
    }
    EXPECT_NEAR(state->dataXMin, x0, 1e-9);
    EXPECT_NEAR(state->dataXMax, x1, 1e-9);
    EXPECT_EQ(state->dataYMin, 0);
}

TEST_F(CommandFileTest, UsageWritesTheManualAndEndsTheReading) {
    read("usage\nxgridlines 3\n");
    EXPECT_EQ(state->exitRequests, 1);
    EXPECT_EQ(state->xGridLines, 6);
    EXPECT_NE(out.find(".  Usage: vexil"), std::string::npos);
}

TEST_F(CommandFileTest, InitialXStyleActsAsTheFirstWord) {
    const std::string path = dir.write("t.dat", "09:30:00 1\n09:30:01 2\n");
    ::testing::internal::CaptureStdout();
    readCommandFileAt(*state, path, kXTime);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(state->xStyle, kXTime);
    EXPECT_EQ(state->object(0).points.x(1), 34201e6);
}

TEST_F(CommandFileTest, LoadShowsCaptionViewAndResizes) {
    EXPECT_EQ(load("title My plot\nwxsize 999\nwysize 500\nplot embeded\n0 0\n10 10\nend\n"),
              LoadOutcome::Loaded);
    ASSERT_GE(host.captions.size(), 2u);
    EXPECT_EQ(host.captions.front(), "vexil  Version 1.21  " + state->commandFileName + "  ");
    EXPECT_EQ(host.caption, "vexil  Version 1.21  My plot  ( 2 total points )");
    ASSERT_EQ(host.resizes.size(), 1u);
    EXPECT_EQ(host.resizes[0].width, 999);
    EXPECT_EQ(host.resizes[0].height, 500);
    EXPECT_EQ(state->view.xFrom, state->dataXMin);
    EXPECT_EQ(state->view.yTo, state->dataYMax);
    EXPECT_EQ(state->reading.extents.xTo, state->dataXMax);
    EXPECT_GE(host.repaints, 1);
}

TEST_F(CommandFileTest, LoadWindowSizeBoundsAreExclusive) {
    load("wxsize 1000\nwysize 500\n");
    load("wxsize 800\n");
    load("wxsize 51\nwysize 50\n");
    EXPECT_TRUE(host.resizes.empty());
}

TEST_F(CommandFileTest, LoadResultAndPrinting) {
    EXPECT_EQ(load("print\nplot embeded\n1 1\n2 2\nend\nprint\nexit\n"), LoadOutcome::EndRequested);
    ASSERT_EQ(host.prints.size(), 1u);  // once, however many print lines
    EXPECT_TRUE(host.prints[0].direct);
    EXPECT_EQ(load("no_such_file_here\n"), LoadOutcome::Loaded);  // an unknown command still loads
    const std::string missing = (dir.path() / "missing.cmd").string();
    EXPECT_EQ(loadCommandFile(*state, LoadRequest{missing, ViewAfterLoad::Full, 0, std::nullopt}),
              LoadOutcome::CannotOpen);
    EXPECT_EQ(host.caption, "vexil  Version 1.21  " + missing + "  ");
}

// The request's title override names the caption and the print job; the file's own title is
// still what the state keeps.
TEST_F(CommandFileTest, LoadRequestTitleOverride) {
    const std::string path =
        dir.write("plot.cmd", "title Mine\nplot embeded\n1 1\n2 2\nend\nprint\n");
    ::testing::internal::CaptureStdout();
    const LoadOutcome r =
        loadCommandFile(*state, LoadRequest{path, ViewAfterLoad::Full, 0, std::string("Sensor A")});
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, LoadOutcome::Loaded);
    EXPECT_EQ(host.caption, "vexil  Version 1.21  Sensor A  ( 2 total points )");
    ASSERT_EQ(host.prints.size(), 1u);
    EXPECT_EQ(host.prints[0].docName, "vexil  Version 1.21  Sensor A  ");
    EXPECT_EQ(state->plotTitle, "Mine");
}

TEST_F(CommandFileTest, ReloadRestoresTheViewInsideTheNewData) {
    load("plot embeded\n0 0\n100 100\nend\n");
    state->view = {10, 20, 50, 500};  // x 10..50, y 20..500
    load("plot embeded\n0 0\n100 100\nend\n", ViewAfterLoad::KeepAsFarAsDataAllow);
    EXPECT_EQ(state->view.xFrom, 10);
    EXPECT_EQ(state->view.xTo, 50);
    EXPECT_EQ(state->view.yFrom, 20);
    EXPECT_EQ(state->view.yTo, state->dataYMax);  // 500 lies outside the new data
}

}  // namespace

// --- Faults found from outside: each case names the fault it guards. ---

namespace {

// What a load left behind, in a form two loads can be compared by: the objects with their
// points, the settings, and the boxes with the command file's path replaced by CMD.
std::string digest(const PlotState& s, const std::vector<CapturingHost::Box>& boxes,
                   const std::string& path) {
    std::string d = "objects " + std::to_string(s.objectCount) + " total " +
                    std::to_string(s.totalPoints) + " grid " + std::to_string(s.xGridLines) +
                    " title " + s.plotTitle + " line " + std::to_string(s.lineNumber) + "\n";
    for (int i = 0; i < s.objectCount; ++i) {
        const PlotObject& o = s.object(i);
        d += o.title + " " + std::to_string(o.pointCount);
        for (int k = 0; k < o.pointCount; ++k)
            d += " " + std::to_string(o.points.x(k)) + "," + std::to_string(o.points.y(k));
        d += "\n";
    }
    for (const auto& b : boxes) {
        std::string text = b.text;
        for (std::size_t at; (at = text.find(path)) != std::string::npos;)
            text.replace(at, path.size(), "CMD");
        d += "box: " + text + "\n";
    }
    return d;
}

}  // namespace

// Regression: a command file read through a pipe (/dev/stdin, a FIFO) lost everything after
// its first embedded or labelled block, because the reader sought back on a stream. The same
// file read from disk and through a FIFO must load the same.
TEST_F(CommandFileTest, AFifoLoadsWhatTheFileLoads) {
    // A stream is copied for the labels from its first label line on only: what comes before
    // must make no difference.
    std::string comments;
    for (int i = 0; i < 20000; ++i)
        comments += "# comment " + std::to_string(i) + "\n";
    const std::string labelAmidComments = comments + "plot :a dots\n" + comments +
                                          ":a\n1 1\n2 4\nend\n" + comments +
                                          "plot :a line\nplot :b\n:b\n5 5\n";
    const std::string labelAfterBlanks = comments + " \t:a\n3 3\nend\nx :b\nplot :a\nplot :b\n";
    const struct {
        const char* name;
        const char* content;
    } cases[] = {
        {"embedded block, then commands",
         "plot embeded line\n1 1\n2 2\nend\nxgridlines 3\n"
         "plot embeded\n5 5\nend\ntitle after\n"},
        {"label after the plot line",
         "plot :a dots\nxgridlines 4\n:a\n1 1\n2 4\nend\nplot :a line\ntitle after\n"},
        {"label before the plot line", ":b\n3 3\nend\nplot :b\nxgridlines 2\nfrob\n"},
        {"data section, then commands", "1 2\n3 4\nend\nxgridlines 7\n5 6\n"},
        {"missing label", "plot :none\nxgridlines 3\n"},
        {"comment lines before, between and after labels", labelAmidComments.c_str()},
        {"a label line after blanks, after comment lines", labelAfterBlanks.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        host.boxes.clear();
        const std::string file = dir.write("plot.cmd", c.content);
        ::testing::internal::CaptureStdout();
        ASSERT_EQ(readCommandFileAt(*state, file), LoadOutcome::Loaded);
        ::testing::internal::GetCapturedStdout();
        const std::string fromFile = digest(*state, host.boxes, file);

        SetUp();
        host.boxes.clear();
        const std::string fifo = (dir.path() / "plot.fifo").string();
        std::filesystem::remove(fifo);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        std::thread writer([&] {
            std::FILE* w = std::fopen(fifo.c_str(), "wb");
            if (!w) return;
            std::fputs(c.content, w);
            std::fclose(w);
        });
        ::testing::internal::CaptureStdout();
        const LoadOutcome r = readCommandFileAt(*state, fifo);
        ::testing::internal::GetCapturedStdout();
        writer.join();
        ASSERT_EQ(r, LoadOutcome::Loaded);
        EXPECT_EQ(digest(*state, host.boxes, fifo), fromFile);
    }
}

// The text of a literal that holds NUL bytes.
template <std::size_t N>
std::string withNul(const char (&text)[N]) {
    return std::string(text, N - 1);
}

// Regressions of the main pass, one small command file each.
TEST_F(CommandFileTest, MainPassFaults) {
    dir.write("a.dat", "1 1\n2 2\n");
    const auto gridIs3 = [](const PlotState& s) { EXPECT_EQ(s.xGridLines, 3); };
    const auto oneObjectOfTwo = [](const PlotState& s) {
        ASSERT_EQ(s.objectCount, 1);
        EXPECT_EQ(s.object(0).pointCount, 2);
        EXPECT_EQ(s.xGridLines, 3);
    };
    const auto nothing = [](const PlotState&) {};
    const struct {
        const char* name;
        std::string content;
        std::function<void(const PlotState&)> check;
        const char* box;  // the start of the first box, or nullptr for none
    } cases[] = {
        // A bare `plot` ended the reading of the whole file with no message.
        {"bare plot", "plot\nxgridlines 3\n", gridIs3,
         "parseLine() Missing filename ; line is empty!\nFile: 'plot.cmd'  Line 1\n"},
        {"plot cut short by a NUL byte", withNul("xint\nplot\0a.dat\nxgridlines 3\n"), gridIs3,
         "parseLine() Missing filename ; line is empty!\nFile: 'plot.cmd'  Line 2\n"},
        // Data lines starting with `+` and a digit stopped the main pass as unknown commands.
        {"+digit lines in a label block", "plot :lab\n:lab\n+1 1\n+2 2\nend\nxgridlines 3\n",
         oneObjectOfTwo, nullptr},
        {"+digit lines as a data section", "+1 5\n+2 6\nend\nxgridlines 3\n", oneObjectOfTwo,
         nullptr},
        // Messages after plain data lines named the wrong line: the data lines were not
        // counted.
        {"line after a data section", "1 2\n3 4\nend\nfrob\n", nothing,
         "parseLine() unknown command ( frob ) file: 'plot.cmd'  line 4!"},
        {"line after embedded data", "xint\nplot embeded\n1 1\n\nend\nxmax zz\n", nothing,
         "Can not convert ( zz ) as int!\nFile: 'plot.cmd'  Line 6\n"},
        {"data line of a data section", "1 2\n3 4 \n5 x\n", nothing,
         " Invalid data point p2 'x' !\nFile: 'plot.cmd'  Line 3\n"},
        // A `bgcolor` error named the last data file and its line.
        {"bgcolor after a data file", "plot a.dat\n\nbgcolor 99\n", nothing,
         "parseLine() invalid color ( 99 ) must be 1-32!\nFile: 'plot.cmd'  Line 3\n"},
        // An object whose data lines all failed (fewer than three) is kept without points,
        // but it added 1 to the point total.
        {"object without points adds none", "xint\nplot embeded\nzz 1\nend\nplot a.dat\n",
         [](const PlotState& s) {
             EXPECT_EQ(s.objectCount, 2);
             EXPECT_EQ(s.totalPoints, 2);
         },
         "Can not convert ( zz ) as int!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        host.boxes.clear();
        dir.write("plot.cmd", c.content);
        ::testing::internal::CaptureStdout();
        ASSERT_EQ(readCommandFileAt(*state, "plot.cmd"), LoadOutcome::Loaded);
        out = ::testing::internal::GetCapturedStdout();
        c.check(*state);
        if (c.box) {
            ASSERT_FALSE(host.boxes.empty());
            EXPECT_EQ(host.boxes[0].text.rfind(c.box, 0), 0u) << host.boxTexts();
        } else {
            EXPECT_TRUE(host.boxes.empty()) << host.boxTexts();
        }
    }
}

// Messages about a line that the reader has already read past: each names the line it is
// about, not the line the reader stopped at.
TEST_F(CommandFileTest, MessagesNameTheirLineAfterTheReaderMovedOn) {
    dir.write("a.dat", "1 1\n2 2\n");
    const struct {
        const char* name;
        const char* content;
        const char* lastBox;
    } cases[] = {
        // Regression: a data section that failed read its lines and the next one, and the
        // unknown command message then named the line the reader stopped at (line 4).
        {"failed data section at the top", "2020-01-05 3\n2020-01-06 3\n2020-01-07 3\nplot a.dat\n",
         "parseLine() unknown command ( 2020-01-05 ) file: 'plot.cmd'  line 1!"},
        {"failed data section after commands", "xgridlines 3\n\n1 x\n2 x\n3 x\n4 x\nxgridlines 4\n",
         "parseLine() unknown command ( 1 ) file: 'plot.cmd'  line 3!"},
        // An object after embedded data on the same `plot` line is about the plot line.
        {"option after embedded data", "xint\nplot embeded, a.dat frob\n1 1\nend\n",
         "parseLine() unknown option ( frob )!\nFile: 'plot.cmd'  Line 2\n"},
        {"no source after embedded data", "xint\nplot embeded, , a.dat\n1 1\nend\n",
         "parseLine() Missing filename ; line is empty!\nFile: 'plot.cmd'  Line 2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        host.boxes.clear();
        read(c.content);
        ASSERT_FALSE(host.boxes.empty());
        std::string expected = c.lastBox;
        expected.replace(expected.find("'plot.cmd'"), 10, "'" + state->commandFileName + "'");
        EXPECT_EQ(host.boxes.back().text, expected) << host.boxTexts();
    }
}

// Regression: `vexil-render --summary` of a file with `usage` wrote the manual ahead of the
// JSON. The manual goes where the load's sink sends it, standard output when not told.
TEST_F(CommandFileTest, UsageWritesTheManualWhereTheDiagnosticsSay) {
    std::FILE* elsewhere = std::tmpfile();
    ASSERT_NE(elsewhere, nullptr);
    BoxSink manualElsewhere(nullptr, elsewhere);
    sink = &manualElsewhere;
    read("usage\n");
    EXPECT_EQ(out, "");
    EXPECT_GT(std::ftell(elsewhere), 1000);
    std::fclose(elsewhere);
}
