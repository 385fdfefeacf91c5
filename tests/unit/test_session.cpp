#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/command_line.h"
#include "app/session.h"
#include "app/startup.h"
#include "input/load_diagnostics.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "support/capturing_host.h"
#include "temp_files.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        processValues() = ProcessValues{};
        loadDiagnostics() = LoadDiagnostics{};
        cmdFile = dir.write("plot.cmd", "plot embeded\n0 0\n100 100\nend\n");
        statePath = (dir.path() / "vexil.ini").string();
    }
    void TearDown() override { setCommandLineOptions(CommandLineOptions{}); }

    void start(PlotSession& session) {
        session.readSavedViews();
        const CommandLineResult cl = parseArguments({"vexil", cmdFile});
        setCommandLineOptions(cl.options);
        ASSERT_TRUE(applyOptionsAndLoad(session.state(), cl));
    }

    TempDir dir;
    ScopedCapturingHost host;
    std::string cmdFile;
    std::string statePath;
};

TEST_F(SessionTest, CloseKeepsTheSetMarks) {
    PlotSession session(statePath);
    start(session);
    ViewMark& m = session.state().marks[3];
    m = ViewMark{1, 10, 20, 30, 40};
    EXPECT_TRUE(session.close());
    EXPECT_EQ(readAll(statePath), "3:10.000000:20.000000:30.000000:40.000000\n");
}

// Regression: the start-up load unset the marks just read from the file, so the next close
// wrote an empty file over the saved views.
TEST_F(SessionTest, SavedMarksSurviveARestart) {
    {
        PlotSession first(statePath);
        start(first);
        first.state().marks[3] = ViewMark{1, 10, 20, 30, 40};
        first.close();
    }
    PlotSession second(statePath);
    start(second);
    EXPECT_EQ(second.state().marks[3].set, 1);
    second.close();
    EXPECT_EQ(readAll(statePath), "3:10.000000:20.000000:30.000000:40.000000\n");

    // A later load is the user's own: it forgets the marks as always.
    second.load(cmdFile, 1);
    EXPECT_EQ(second.state().marks[3].set, 0);
    second.reload();
    second.close();
    EXPECT_EQ(readAll(statePath), "");
}

TEST_F(SessionTest, WithoutAStatePathNothingIsWritten) {
    PlotSession session;
    EXPECT_EQ(session.readSavedViews(), 0);
    EXPECT_TRUE(session.close());
    EXPECT_FALSE(std::filesystem::exists(statePath));
}

TEST_F(SessionTest, CaptionShowsTheTitleOverride) {
    PlotSession session({}, std::string("My title"));
    session.load(cmdFile, 1);
    EXPECT_EQ(session.caption(), "vexil  Version 1.21  My title  ( 2 total points )");
    session.setTitleOverride(std::nullopt);
    EXPECT_EQ(session.caption(), "vexil  Version 1.21  " + cmdFile + "  ( 2 total points )");
}

// Regression: a file that could not be opened left the caption with the total of the load
// before ("( 2 total points )") over a plot the failed load had emptied.
TEST_F(SessionTest, AFileThatCannotBeOpenedLeavesNoOldTotalInTheCaption) {
    ScopedCapturingHost host;
    PlotSession session;
    session.load(cmdFile, 1);
    const std::string missing = (dir.path() / "gone.cmd").string();
    EXPECT_EQ(session.load(missing, 1), 2);
    EXPECT_EQ(session.state().totalPoints, 0);
    EXPECT_EQ(host.caption, "vexil  Version 1.21  " + missing + "  ");
}

}  // namespace
