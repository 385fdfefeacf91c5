#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/live_reload.h"
#include "app/session.h"
#include "app/take_up_check.h"
#include "input/load_diagnostics.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "support/capturing_host.h"
#include "temp_files.h"

namespace {

class LiveReloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        processValues() = ProcessValues{};
        loadDiagnostics().clear();
    }
    void append(const std::string& name, const std::string& text) {
        std::ofstream out(dir.path() / name, std::ios::binary | std::ios::app);
        out << text;
    }
    static std::string lines(int from, int to) {
        std::string s;
        for (int i = from; i <= to; ++i)
            s += std::to_string(i) + " " + std::to_string(i % 7) + "\n";
        return s;
    }

    TempDir dir;
    ScopedCapturingHost host;
};

TEST_F(LiveReloadTest, WatchesTheCommandFileAndEachDataFileOnce) {
    dir.write("a.dat", "1 1\n2 2\n");
    const std::string cmd = dir.write("plot.cmd",
                                      "plot a.dat\nplot missing.dat\nplot a.dat\n"
                                      "plot embeded\n1 1\nend\nplot :lab\nstop\n:lab\n3 3\nend\n");
    PlotSession session;
    EXPECT_TRUE(watchedFiles(session.state()).empty());  // nothing loaded yet
    session.load(cmd, ViewAfterLoad::Full);
    // A file that cannot be opened now is watched too: it may appear. Labels and embedded
    // data are in the command file.
    EXPECT_EQ(watchedFiles(session.state()),
              (std::vector<std::string>{cmd, "a.dat", "missing.dat"}));

    // The next load forgets the files of the one before.
    const std::string other = dir.write("other.cmd", "plot embeded\n1 1\nend\n");
    session.load(other, ViewAfterLoad::Full);
    EXPECT_EQ(watchedFiles(session.state()), (std::vector<std::string>{other}));
}

TEST(ReloadSchedule, GathersChangesAndKeepsAGapBetweenReloads) {
    const std::int64_t settle = ReloadSchedule::kSettleMs, gap = ReloadSchedule::kGapMs;
    ReloadSchedule s;
    EXPECT_EQ(s.dueIn(0), -1);
    EXPECT_FALSE(s.takeDue(0, false));

    // A burst of changes: one reload, due when the first change has settled.
    s.changed(1000);
    s.changed(1040);
    s.changed(1090);
    EXPECT_EQ(s.dueIn(1000), settle);
    EXPECT_FALSE(s.takeDue(1000 + settle - 1, false));
    EXPECT_TRUE(s.takeDue(1000 + settle, false));
    EXPECT_FALSE(s.pending());
    s.reloaded(1150);

    // The next change right after: due no sooner than the gap after the end of the reload.
    s.changed(1160);
    EXPECT_EQ(s.dueIn(1160), 1150 + gap - 1160);
    EXPECT_FALSE(s.takeDue(1150 + gap - 1, false));

    // Busy: it waits, still pending, and runs once the program is free.
    EXPECT_FALSE(s.takeDue(1150 + gap, true));
    EXPECT_TRUE(s.pending());
    EXPECT_EQ(s.dueIn(5000), 0);
    EXPECT_TRUE(s.takeDue(5000, false));

    // A slow reload (2 s): the gap still counts from its end.
    s.reloaded(7000);
    s.changed(5500);
    EXPECT_EQ(s.dueIn(7000), gap);

    // Switched off: the pending change is forgotten.
    s.cancel();
    EXPECT_FALSE(s.pending());
    EXPECT_EQ(s.dueIn(9000), -1);
}

TEST(ReloadSchedule, AGrowingFileReloadsAFewTimesASecondAtMost) {
    ReloadSchedule s;
    int reloads = 0;
    for (std::int64_t t = 0; t < 10000; t += 5) {  // a change every 5 ms for 10 s
        s.changed(t);
        if (s.takeDue(t, false)) {
            ++reloads;
            s.reloaded(t + 20);  // a reload of 20 ms
        }
    }
    EXPECT_GE(reloads, 10000 / (ReloadSchedule::kGapMs + 25) - 1);
    EXPECT_LE(reloads, 10000 / ReloadSchedule::kGapMs + 1);
}

struct FollowCase {
    const char* name;
    double viewFrom, viewTo;      // before, with data extents 0..100
    double newMin, newMax;        // the extents after the reload
    double keptFrom, keptTo;      // the view the reload kept edge by edge
    double expectFrom, expectTo;  // after the rule
};

TEST(FollowEnd, Table) {
    const FollowCase cases[] = {
        {"at the end: follows, width kept", 80, 100, 0, 130, 80, 100, 110, 130},
        {"not at the end: stays", 50, 90, 0, 130, 50, 90, 50, 90},
        {"whole range: stays whole", 0, 100, 0, 130, 0, 100, 0, 130},
        {"wider than the new data: left edge at the data", 20, 100, 50, 90, 50, 90, 50, 90},
        {"the data shrank: the end is the new end", 80, 100, 0, 60, 0, 60, 40, 60},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedCapturingHost host;
        PlotState state;
        state.objectCount = 1;
        state.dataXMin = 0;
        state.dataXMax = 100;
        state.dataYMin = -1;
        state.dataYMax = 1;
        state.view = ViewWindow{c.viewFrom, -0.5, c.viewTo, 0.5};
        const EndFollow before = endFollowBefore(state);
        state.dataXMin = c.newMin;
        state.dataXMax = c.newMax;
        state.view.xFrom = c.keptFrom;
        state.view.xTo = c.keptTo;
        followEnd(state, before);
        EXPECT_DOUBLE_EQ(state.view.xFrom, c.expectFrom);
        EXPECT_DOUBLE_EQ(state.view.xTo, c.expectTo);
        EXPECT_DOUBLE_EQ(state.view.yFrom, -0.5);  // y is never touched
        EXPECT_DOUBLE_EQ(state.view.yTo, 0.5);
    }
}

TEST(FollowEnd, NothingLoadedNothingMoves) {
    ScopedCapturingHost host;
    PlotState state;
    const EndFollow before = endFollowBefore(state);
    EXPECT_FALSE(before.atEnd);
    followEnd(state, before);
    EXPECT_EQ(host.repaints, 0);
}

TEST_F(LiveReloadTest, ARewrittenFileReloadsKeepingTheZoom) {
    dir.write("d.dat", lines(0, 100));
    const std::string cmd = dir.write("plot.cmd", "plot d.dat line\n");
    PlotSession session;
    session.load(cmd, ViewAfterLoad::Full);
    session.state().view = ViewWindow{20, 1, 40, 5};
    dir.write("d.dat", lines(0, 100) + "50 3\n");  // rewritten whole, one line more
    EXPECT_EQ(session.reloadAfterChange(), LoadOutcome::Loaded);
    EXPECT_EQ(session.state().totalPoints, 102);
    const ViewWindow& v = session.state().view;
    EXPECT_DOUBLE_EQ(v.xFrom, 20);
    EXPECT_DOUBLE_EQ(v.xTo, 40);
    EXPECT_DOUBLE_EQ(v.yFrom, 1);
    EXPECT_DOUBLE_EQ(v.yTo, 5);
}

TEST_F(LiveReloadTest, AnAppendedLogIsFollowedAtItsEnd) {
    dir.write("log.dat", lines(0, 100));
    const std::string cmd = dir.write("plot.cmd", "plot log.dat line\n");
    PlotSession session;
    session.load(cmd, ViewAfterLoad::Full);
    PlotState& s = session.state();
    const double width = 30;
    s.view.xTo = s.dataXMax;
    s.view.xFrom = s.dataXMax - width;
    append("log.dat", lines(101, 200));
    session.reloadAfterChange();
    EXPECT_EQ(s.totalPoints, 201);
    EXPECT_GT(s.dataXMax, 200);
    EXPECT_DOUBLE_EQ(s.view.xTo, s.dataXMax);
    EXPECT_NEAR(s.view.xTo - s.view.xFrom, width, 1e-9);
}

// A reload set off by a change ran `print` lines, sent a print job at every change of a
// growing file; and unset the marks, so the saved views were lost at the next close.
TEST_F(LiveReloadTest, DoesNotPrintAndKeepsTheMarks) {
    const std::string cmd = dir.write("plot.cmd", "plot embeded\n0 0\n10 10\nend\nprint\n");
    PlotSession session;
    EXPECT_EQ(session.load(cmd, ViewAfterLoad::Full), LoadOutcome::Loaded);
    ASSERT_EQ(host.prints.size(), 1u);  // the user's load prints
    session.state().marks[10] = ViewMark{1, 2, 3, 4, 5};

    session.reloadAfterChange();
    EXPECT_EQ(host.prints.size(), 1u);
    EXPECT_EQ(session.state().marks[10].set, 1);
    EXPECT_DOUBLE_EQ(session.state().marks[10].xTo, 3);

    session.reload();  // the user's reload prints as it always did
    EXPECT_EQ(host.prints.size(), 2u);
}

// A reload set off by a change ran `usage` lines in full: every change of a file ending in
// `usage` wrote the whole manual to standard output again. Only the user's loads write it;
// `usage` still asks to end the program, which a reload set off by a change never does.
TEST_F(LiveReloadTest, DoesNotWriteTheManualOfUsage) {
    std::FILE* manual = std::tmpfile();
    ASSERT_NE(manual, nullptr);
    BoxSink manualSink(nullptr, manual);
    const std::string cmd = dir.write("plot.cmd", "plot embeded\n0 0\n10 10\nend\nusage\n");
    PlotSession session;
    session.setLoadSink(manualSink);
    EXPECT_EQ(session.load(cmd, ViewAfterLoad::Full), LoadOutcome::EndRequested);
    const long written = std::ftell(manual);
    ASSERT_GT(written, 1000);  // the user's load writes it

    EXPECT_EQ(session.reloadAfterChange(), LoadOutcome::EndRequested);
    EXPECT_EQ(std::ftell(manual), written);
    EXPECT_EQ(session.state().totalPoints, 2);

    session.reload();  // the user's reload writes it as it always did
    EXPECT_EQ(std::ftell(manual), 2 * written);
    std::fclose(manual);
}

// A file caught half written raised a modal box at each change: the messages of a reload set
// off by a change go to the status bar.
TEST_F(LiveReloadTest, MessagesGoToTheStatusBarNotToBoxes) {
    dir.write("d.dat", "1 1\n2 2\n");
    const std::string cmd = dir.write("plot.cmd", "plot d.dat\n");
    PlotSession session;
    session.load(cmd, ViewAfterLoad::Full);
    ASSERT_TRUE(host.boxes.empty());
    std::filesystem::remove(dir.path() / "d.dat");  // an editor's save, caught halfway
    session.reloadAfterChange();
    EXPECT_TRUE(host.boxes.empty()) << host.boxTexts();
    EXPECT_NE(host.panes[kPaneMessage].find("d.dat"), std::string::npos);
    EXPECT_EQ(host.panes[kPaneMessage].find('\n'), std::string::npos);

    // The host in force is the window's again afterwards.
    session.reload();
    EXPECT_FALSE(host.boxes.empty());
}

TEST_F(LiveReloadTest, NothingLoadedNothingHappens) {
    PlotSession session;
    EXPECT_EQ(session.reloadAfterChange(), LoadOutcome::NothingLoaded);
    EXPECT_TRUE(host.captions.empty());
}

}  // namespace

namespace {

// What a load leaves that the window shows, to compare two loads by.
struct Shown {
    std::int32_t totalPoints;
    double dataXMin, dataXMax, dataYMin, dataYMax;
    std::vector<std::int32_t> counts;
    std::vector<double> lastY;
};

Shown shownOf(const PlotState& s) {
    Shown r{s.totalPoints, s.dataXMin, s.dataXMax, s.dataYMin, s.dataYMax, {}, {}};
    for (int i = 0; i < s.objectCount; ++i) {
        r.counts.push_back(s.object(i).pointCount);
        r.lastY.push_back(s.object(i).pointCount ? s.object(i).point(s.object(i).pointCount - 1).y
                                                 : 0);
    }
    return r;
}

}  // namespace

TEST_F(LiveReloadTest, AGrownLogIsTakenUpWithTheResultOfAWholeLoad) {
    // One bad line early in the log: a whole read reports it again, a take-up of the new lines
    // does not (that is how the test tells them apart).
    dir.write("log.dat", "0 0\n1\n" + lines(2, 100));
    dir.write("still.dat", "-5 40\n500 -40\n");
    const std::string cmd =
        dir.write("plot.cmd", "plot log.dat line, still.dat t fixed\nplot log.dat 1:2*2\n");
    PlotSession session;
    session.load(cmd, ViewAfterLoad::Full);
    PlotState& s = session.state();
    s.view.xTo = s.dataXMax;
    s.view.xFrom = s.dataXMax - 30;

    for (int round = 0; round < 2; ++round) {  // the second take-up goes on from the first
        append("log.dat", lines(101 + round * 1000, 600 + round * 1000) + "7000 2");  // unfinished
        host.panes.clear();
        session.reloadAfterChange();
        EXPECT_EQ(host.panes.count(kPaneMessage), 0u) << "an old line was read again";
        const Shown taken = shownOf(s);

        PlotSession whole;
        whole.load(cmd, ViewAfterLoad::Full);
        const Shown once = shownOf(whole.state());
        EXPECT_EQ(taken.totalPoints, once.totalPoints);
        EXPECT_EQ(taken.counts, once.counts);
        EXPECT_EQ(taken.lastY, once.lastY);
        EXPECT_EQ(taken.dataXMin, once.dataXMin);
        EXPECT_EQ(taken.dataXMax, once.dataXMax);
        EXPECT_EQ(taken.dataYMin, once.dataYMin);
        EXPECT_EQ(taken.dataYMax, once.dataYMax);
        EXPECT_DOUBLE_EQ(s.view.xTo, s.dataXMax);  // followed at the end
    }
    // Reload, which the user asks for, reads every file whole.
    host.boxes.clear();
    session.reload();
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_NE(host.boxes.back().text.find("log.dat"), std::string::npos);
}

namespace {

// Lines "i y" of 16 bytes each, y = firstY + i % 1000.
std::string fixedLines(int from, int to, int firstY = 0) {
    std::string s;
    char line[32];
    for (int i = from; i <= to; ++i) {
        std::snprintf(line, sizeof line, "%07d %07d\n", i, firstY + i % 1000);
        s += line;
    }
    return s;
}

void expectShownEqual(const Shown& a, const Shown& b) {
    EXPECT_EQ(a.totalPoints, b.totalPoints);
    EXPECT_EQ(a.counts, b.counts);
    EXPECT_EQ(a.lastY, b.lastY);
    EXPECT_EQ(a.dataXMin, b.dataXMin);
    EXPECT_EQ(a.dataXMax, b.dataXMax);
    EXPECT_EQ(a.dataYMin, b.dataYMin);
    EXPECT_EQ(a.dataYMax, b.dataYMax);
}

}  // namespace

// A log rewritten in place (the same inode) outside the blocks the take-up samples, and grown,
// was taken up as an append: the view kept the old values until F5. The take-up is shown at
// once, its claim is proven false off the thread, the window is told, and the reload it then
// runs reads the file whole: what a Reload shows.
TEST_F(LiveReloadTest, ATakeUpWhoseProofFailsIsFollowedByAWholeRead) {
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed in place" : "only grown");
        const std::string log = dir.write("log.dat", fixedLines(0, 29999));  // 480 000 bytes
        const std::string cmd = dir.write("plot.cmd", "plot log.dat line\n");
        PlotSession session;
        std::atomic<int> told{0};
        session.takeUpCheck().setNotifier([&told] { ++told; });
        session.load(cmd, ViewAfterLoad::Full);
        PlotState& s = session.state();
        s.view.xTo = s.dataXMax;
        s.view.xFrom = s.dataXMax - 100;
        if (changed) {  // the y of line 10000, 0000000 + 10000 % 1000: its first digit
            std::fstream f(log, std::ios::binary | std::ios::in | std::ios::out);
            f.seekp(10000 * 16 + 8);
            f.put('9');
        }
        append("log.dat", fixedLines(30000, 30009));
        EXPECT_EQ(session.reloadAfterChange(), LoadOutcome::Loaded);
        EXPECT_EQ(s.totalPoints, 30010);  // taken up, shown at once
        ASSERT_TRUE(session.takeUpCheck().waitIdle(std::chrono::seconds(60)));
        EXPECT_EQ(session.takeUpCheck().stale(), changed);
        EXPECT_EQ(told.load(), changed ? 1 : 0);

        if (changed) {
            EXPECT_EQ(session.reloadAfterChange(),
                      LoadOutcome::Loaded);  // the window's reload, when told
            EXPECT_FALSE(session.takeUpCheck().stale());
        }
        PlotSession whole;
        whole.load(cmd, ViewAfterLoad::Full);
        expectShownEqual(shownOf(s), shownOf(whole.state()));
        EXPECT_DOUBLE_EQ(s.view.xTo, s.dataXMax);  // still followed at the end
        session.takeUpCheck().setNotifier(nullptr);
    }
}

struct YFollowCase {
    const char* name;
    bool fullView;         // else the last 30 of x, at the end
    bool userY;            // the user zoomed in y (1 to 3) before
    const char* appended;  // after lines 0..100 with y 0..6
    bool yFollows;         // the y edges become the new data's
};

// In the full view, points appended below the old minimum or above the old maximum were cut
// off: x followed the new extents, y kept the old ones.
TEST_F(LiveReloadTest, AFollowedViewFollowsTheYRangeUnlessTheUserZoomedInY) {
    const YFollowCase cases[] = {
        {"full view, appended below", true, false, "101 -50\n", true},
        {"full view, appended above", true, false, "101 50\n102 3\n", true},
        {"full view, appended within", true, false, "101 3\n", true},
        {"x at the end, whole y, appended below", false, false, "101 -50\n", true},
        {"x at the end, y zoomed by the user", false, true, "101 -50\n102 50\n", false},
    };
    for (const YFollowCase& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("d.dat", lines(0, 100));
        const std::string cmd = dir.write("plot.cmd", "plot d.dat line\n");
        PlotSession session;
        session.load(cmd, ViewAfterLoad::Full);
        PlotState& s = session.state();
        if (!c.fullView) {
            s.view.xFrom = s.dataXMax - 30;
            if (c.userY) {
                s.view.yFrom = 1;
                s.view.yTo = 3;
            }
        }
        const double width = s.view.xTo - s.view.xFrom;
        append("d.dat", c.appended);
        session.reloadAfterChange();
        const ViewWindow& v = s.view;
        EXPECT_DOUBLE_EQ(v.xTo, s.dataXMax);
        if (c.fullView)
            EXPECT_DOUBLE_EQ(v.xFrom, s.dataXMin);
        else
            EXPECT_NEAR(v.xTo - v.xFrom, width, 1e-9);
        if (c.yFollows) {
            EXPECT_DOUBLE_EQ(v.yFrom, s.dataYMin);
            EXPECT_DOUBLE_EQ(v.yTo, s.dataYMax);
        } else {
            EXPECT_DOUBLE_EQ(v.yFrom, 1);
            EXPECT_DOUBLE_EQ(v.yTo, 3);
        }
    }
}

struct GapCase {
    const char* name;
    void (*gap)(TempDir& dir);
    const char* says;  // the status bar's text, from its start
};

// A data file briefly missing, or a command file briefly empty (an editor saving, a generator
// rewriting), reset the zoom to the full view on the reload that caught it. The reload keeps
// the view and the data shown, says so, and the next change reloads again.
TEST_F(LiveReloadTest, AFileCaughtMissingOrEmptyKeepsTheViewAndTheData) {
    const GapCase cases[] = {
        {"data file missing", [](TempDir& d) { std::filesystem::remove(d.path() / "b.dat"); },
         "Plot kept: b.dat is missing"},
        {"data file empty", [](TempDir& d) { d.write("b.dat", ""); }, "Plot kept: b.dat is empty"},
        {"command file empty", [](TempDir& d) { d.write("plot.cmd", ""); }, "Plot kept: "},
        {"command file missing", [](TempDir& d) { std::filesystem::remove(d.path() / "plot.cmd"); },
         "Plot kept: "},
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("a.dat", lines(0, 100));
        dir.write("b.dat", "0 -20\n50 20\n");
        const std::string cmd = dir.write("plot.cmd", "plot a.dat line\nplot b.dat\n");
        PlotSession session;
        session.load(cmd, ViewAfterLoad::Full);
        PlotState& s = session.state();
        s.view = ViewWindow{20, 1, 40, 5};
        const Shown before = shownOf(s);
        host.panes.clear();

        c.gap(dir);
        session.reloadAfterChange();
        expectShownEqual(shownOf(s), before);
        EXPECT_DOUBLE_EQ(s.view.xFrom, 20);
        EXPECT_DOUBLE_EQ(s.view.xTo, 40);
        EXPECT_DOUBLE_EQ(s.view.yFrom, 1);
        EXPECT_DOUBLE_EQ(s.view.yTo, 5);
        EXPECT_EQ(host.panes[kPaneMessage].rfind(c.says, 0), 0u) << host.panes[kPaneMessage];
        EXPECT_TRUE(host.boxes.empty());

        // Back, with more: the next change reloads, the view kept.
        dir.write("plot.cmd", "plot a.dat line\nplot b.dat\n");
        dir.write("b.dat", "0 -20\n50 20\n60 0\n");
        session.reloadAfterChange();
        EXPECT_EQ(s.totalPoints, 101 + 3);
        EXPECT_DOUBLE_EQ(s.view.xFrom, 20);
        EXPECT_DOUBLE_EQ(s.view.yTo, 5);
    }

    // A data file that had no line before is no gap: the reload goes on as ever.
    dir.write("a.dat", lines(0, 100));
    const std::string cmd = dir.write("plot.cmd", "plot a.dat line\nplot never.dat\n");
    PlotSession session;
    session.load(cmd, ViewAfterLoad::Full);
    host.panes.clear();
    append("a.dat", lines(101, 110));
    session.reloadAfterChange();
    EXPECT_EQ(session.state().totalPoints, 111);
    EXPECT_EQ(host.panes[kPaneMessage].find("Plot kept"), std::string::npos);
}

// A data file missing while another grows: the one keeps its points, the other is taken up.
TEST_F(LiveReloadTest, AFileInAGapKeepsItsPointsWhileAnotherGrows) {
    dir.write("log.dat", lines(0, 100));
    dir.write("ref.dat", "0 -20\n50 20\n");
    const std::string cmd = dir.write("plot.cmd", "plot log.dat line\nplot ref.dat\n");
    PlotSession session;
    session.load(cmd, ViewAfterLoad::Full);
    std::filesystem::remove(dir.path() / "ref.dat");
    append("log.dat", lines(101, 150));
    session.reloadAfterChange();
    const PlotState& s = session.state();
    EXPECT_EQ(s.object(0).pointCount, 151);
    EXPECT_EQ(s.object(1).pointCount, 2);
    EXPECT_EQ(s.totalPoints, 153);
    EXPECT_NE(host.panes[kPaneMessage].find("ref.dat is missing"), std::string::npos);
}
