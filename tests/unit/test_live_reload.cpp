#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/live_reload.h"
#include "app/session.h"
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
        loadDiagnostics() = LoadDiagnostics{};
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
    session.load(cmd, 1);
    // A file that cannot be opened now is watched too: it may appear. Labels and embedded
    // data are in the command file.
    EXPECT_EQ(watchedFiles(session.state()),
              (std::vector<std::string>{cmd, "a.dat", "missing.dat"}));

    // The next load forgets the files of the one before.
    const std::string other = dir.write("other.cmd", "plot embeded\n1 1\nend\n");
    session.load(other, 1);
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
    session.load(cmd, 1);
    session.state().view = ViewWindow{20, 1, 40, 5};
    dir.write("d.dat", lines(0, 100) + "50 3\n");  // rewritten whole, one line more
    EXPECT_EQ(session.reloadAfterChange(), 1);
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
    session.load(cmd, 1);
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
    EXPECT_EQ(session.load(cmd, 1), 1);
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
    loadDiagnostics().usageOutput = manual;
    const std::string cmd = dir.write("plot.cmd", "plot embeded\n0 0\n10 10\nend\nusage\n");
    PlotSession session;
    EXPECT_EQ(session.load(cmd, 1), 0);
    const long written = std::ftell(manual);
    ASSERT_GT(written, 1000);  // the user's load writes it

    EXPECT_EQ(session.reloadAfterChange(), 0);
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
    session.load(cmd, 1);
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
    EXPECT_EQ(session.reloadAfterChange(), -1);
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
    session.load(cmd, 1);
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
        whole.load(cmd, 1);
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
