#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "app/live_reload.h"
#include "app/session.h"
#include "app/startup.h"
#include "bounded_call.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "platform/host.h"
#include "support/capturing_host.h"
#include "temp_files.h"
#include "test_log.h"
#include "util/open_file.h"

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
        testLog().clear();
        cmdFile = dir.write("plot.cmd", "plot embeded\n0 0\n100 100\nend\n");
        statePath = (dir.path() / "vexil.ini").string();
    }
    void start(PlotSession& session) {
        session.readSavedViews();
        const CommandLineResult cl = parseArguments({"vexil", cmdFile});
        ASSERT_TRUE(applyOptionsAndLoad(session.state(), cl));
    }

    TempDir dir;
    ScopedCapturingHost host;
    std::string cmdFile;
    std::string statePath;
};

// The one "after the session changed" path: each operation that loads (or may) tells the
// listeners once, after its reads ended, whatever its outcome; a load inside another (Open
// Recent runs a load) tells once, with the outer one. A listener told while a load still ran
// would carry out a deferred close in the middle of it.
TEST_F(SessionTest, EveryLoadAnnouncesOnceAfterItsReadsEnded) {
    PlotSession session;
    int told = 0;
    bool toldDuringLoad = false;
    const int id = session.onChanged([&] {
        ++told;
        toldDuringLoad = toldDuringLoad || session.loadRunning();
    });
    const struct {
        const char* name;
        LoadOutcome (*run)(PlotSession&, const std::string&);
        LoadOutcome outcome;
    } ways[] = {
        {"a reload before any load", [](PlotSession& s, const std::string&) { return s.reload(); },
         LoadOutcome::NothingLoaded},
        {"a load",
         [](PlotSession& s, const std::string& f) { return s.load(f, ViewAfterLoad::Full); },
         LoadOutcome::Loaded},
        {"Reload", [](PlotSession& s, const std::string&) { return s.reload(); },
         LoadOutcome::Loaded},
        {"a reload after a change",
         [](PlotSession& s, const std::string&) { return s.reloadAfterChange(); },
         LoadOutcome::Loaded},
        {"Open Recent", [](PlotSession& s, const std::string&) { return s.openRecentFile(0); },
         LoadOutcome::Loaded},
        {"a file that cannot be opened",
         [](PlotSession& s, const std::string& f) {
             return s.load(f + ".missing", ViewAfterLoad::Full);
         },
         LoadOutcome::CannotOpen},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        told = 0;
        EXPECT_EQ(way.run(session, cmdFile), way.outcome);
        EXPECT_EQ(told, 1);
        EXPECT_FALSE(toldDuringLoad);
    }
    told = 0;
    session.setFollowChanges(false);
    EXPECT_EQ(told, 1);
    session.removeChangeListener(id);
    session.load(cmdFile, ViewAfterLoad::Full);
    EXPECT_EQ(told, 1);
}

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
    second.load(cmdFile, ViewAfterLoad::Full);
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
    session.load(cmdFile, ViewAfterLoad::Full);
    EXPECT_EQ(session.caption(), "vexil  Version 1.21  My title  ( 2 total points )");
    session.setTitleOverride(std::nullopt);
    EXPECT_EQ(session.caption(), "vexil  Version 1.21  " + cmdFile + "  ( 2 total points )");
}

// Regression: a file that could not be opened left the caption with the total of the load
// before ("( 2 total points )") over a plot the failed load had emptied.
TEST_F(SessionTest, AFileThatCannotBeOpenedLeavesNoOldTotalInTheCaption) {
    ScopedCapturingHost host;
    PlotSession session;
    session.load(cmdFile, ViewAfterLoad::Full);
    const std::string missing = (dir.path() / "gone.cmd").string();
    EXPECT_EQ(session.load(missing, ViewAfterLoad::Full), LoadOutcome::CannotOpen);
    EXPECT_EQ(session.state().totalPoints, 0);
    EXPECT_EQ(host.caption, "vexil  Version 1.21  " + missing + "  ");
}

// Regression: the options given with the file on the command line were lost on every reload:
// a log opened with `-s line -c 1:3` came back as dots on columns 1:2 at F5 or at its first
// growth. They hold for every load of that file and for no other file.
TEST_F(SessionTest, CommandLineOptionsHoldForEveryLoadOfTheirFile) {
    dir.write("log.dat", "1 10 100\n2 20 200\n");
    const std::string other = dir.write("other.dat", "1 10 100\n2 20 200\n");
    PlotSession session;
    ASSERT_TRUE(session.start(parseArguments(
        {"vexil", "-s", "line", "-c", "1:3", "-x", "xfloat", "-t", "Log", "log.dat"})));
    const auto takesTheOptions = [&](int points) {
        const PlotState& s = session.state();
        ASSERT_EQ(s.objectCount, 1);
        EXPECT_EQ(s.object(0).type, kLine);
        EXPECT_EQ(s.object(0).yColumn, 3);
        EXPECT_EQ(s.object(0).pointCount, points);
        EXPECT_EQ(s.xStyle, kXFloat);  // detected from the data it would be xint
        EXPECT_EQ(host.caption,
                  "vexil  Version 1.21  Log  ( " + std::to_string(points) + " total points )");
        EXPECT_EQ(session.caption(), host.caption);
    };
    const auto takesNone = [&](const std::string& path) {
        const PlotState& s = session.state();
        ASSERT_EQ(s.objectCount, 1);
        EXPECT_EQ(s.object(0).type, kDots);
        EXPECT_EQ(s.object(0).yColumn, 2);
        EXPECT_EQ(s.xStyle, kXInt);
        EXPECT_EQ(host.caption, "vexil  Version 1.21  " + path + "  ( 2 total points )");
        EXPECT_EQ(session.caption(), host.caption);
    };
    {
        SCOPED_TRACE("start-up");
        takesTheOptions(2);
    }
    {
        SCOPED_TRACE("Reload");
        EXPECT_EQ(session.reload(), LoadOutcome::Loaded);
        takesTheOptions(2);
    }
    {
        SCOPED_TRACE("a reload after the file grew");
        std::ofstream(dir.path() / "log.dat", std::ios::app) << "3 30 300\n";
        EXPECT_EQ(session.reloadAfterChange(), LoadOutcome::Loaded);
        takesTheOptions(3);
    }
    {
        SCOPED_TRACE("another file");
        EXPECT_EQ(session.load(other, ViewAfterLoad::Full), LoadOutcome::Loaded);
        takesNone(other);
        EXPECT_EQ(session.reload(), LoadOutcome::Loaded);
        takesNone(other);
    }
    {
        SCOPED_TRACE("the same file again, named by its absolute path");
        EXPECT_EQ(session.load((dir.path() / "log.dat").string(), ViewAfterLoad::Full),
                  LoadOutcome::Loaded);
        takesTheOptions(3);
    }
    EXPECT_TRUE(host.boxes.empty()) << host.boxTexts();
}

// The start-up gives slot 0 the -s and -c of a command line whose file could not be opened;
// another file opened afterwards still starts from the defaults.
TEST_F(SessionTest, AnotherFileDoesNotInheritTheOptionsOfAFailedStart) {
    const std::string other = dir.write("other.dat", "1 10 100\n2 20 200\n");
    PlotSession session;
    EXPECT_TRUE(session.start(parseArguments({"vexil", "-s", "bars", "-c", "1:3", "gone.dat"})));
    EXPECT_EQ(session.state().objectCount, 0);
    EXPECT_EQ(session.load(other, ViewAfterLoad::Full), LoadOutcome::Loaded);
    EXPECT_EQ(session.state().object(0).type, kDots);
    EXPECT_EQ(session.state().object(0).yColumn, 2);
}

// An invalid -c is reported once, at the start, not again at every reload.
TEST_F(SessionTest, AnInvalidColumnOptionIsReportedOnce) {
    dir.write("log.dat", "1 10 100\n2 20 200\n");
    PlotSession session;
    ASSERT_TRUE(session.start(parseArguments({"vexil", "-c", "0:0", "log.dat"})));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text.rfind("parseLine() invalid value in x:y", 0), 0u);
    session.reload();
    EXPECT_EQ(host.boxes.size(), 1u) << host.boxTexts();
    EXPECT_EQ(session.state().object(0).yColumn, 2);
}

// Regression: a folder in place of vexil.ini (or a read-only folder) lost the views and
// marks at close without a word. They go to the fallback place, and the next start reads
// them from there.
TEST_F(SessionTest, ViewsGoToTheFallbackAndComeBackFromIt) {
    const std::string fallback = (dir.path() / "config" / "vexil.ini").string();
    std::filesystem::create_directory(statePath);
    {
        PlotSession first(statePath);
        first.setStateFallbackPath(fallback);
        start(first);
        first.state().marks[3] = ViewMark{1, 10, 20, 30, 40};
        EXPECT_TRUE(first.close());
        EXPECT_FALSE(first.viewsLost());
    }
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(readAll(fallback), "3:10.000000:20.000000:30.000000:40.000000\n");

    PlotSession second(statePath);
    second.setStateFallbackPath(fallback);
    start(second);
    EXPECT_EQ(second.state().marks[3].set, 1);
    // The folder in the state file's place is named all the same.
    EXPECT_EQ(host.panes[kPaneMessage], "Skipped " + statePath + ": not a regular file");

    // Once the state path can be written again it is, and it is what the next start reads.
    std::filesystem::remove(statePath);
    second.state().marks[4] = ViewMark{1, 1, 2, 3, 4};
    EXPECT_TRUE(second.close());
    EXPECT_EQ(readAll(statePath),
              "3:10.000000:20.000000:30.000000:40.000000\n4:1.000000:2.000000:3.000000:4.000000\n");
    PlotSession third(statePath);
    third.setStateFallbackPath(fallback);
    EXPECT_EQ(third.readSavedViews(), 2);
}

// Regression: views that could be written nowhere were lost without a word and the exit
// status said nothing. A close by the user says so in a box; one from outside (a signal)
// on standard error, and the program's status tells (viewsLost).
TEST_F(SessionTest, LostViewsAreToldTheWayTheWindowWent) {
    std::filesystem::create_directory(statePath);
    dir.write("config", "a file where the configuration folder should be");
    const std::string fallback = (dir.path() / "config" / "vexil.ini").string();
    PlotSession session(statePath);
    session.setStateFallbackPath(fallback);
    session.state().marks[1] = ViewMark{1, 1, 2, 3, 4};
    const std::string told = "The saved views could not be written to " + statePath +
                             " (a folder is in its place) nor to " + fallback +
                             " (its folder cannot be made): the marks of this run are lost.";

    EXPECT_FALSE(session.close(CloseWay::ByUser));
    EXPECT_TRUE(session.viewsLost());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_TRUE(host.boxes[0].warning);
    EXPECT_EQ(host.boxes[0].text, told);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(session.close(CloseWay::Unattended));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "vexil: " + told + "\n");
    EXPECT_EQ(host.boxes.size(), 1u) << "no box when no one may be there";
    EXPECT_TRUE(session.viewsLost());

    // Without a fallback only the one place is named; a close that keeps them clears the loss.
    session.setStateFallbackPath("");
    EXPECT_FALSE(session.close());
    EXPECT_EQ(host.boxes.back().text, "The saved views could not be written to " + statePath +
                                          " (a folder is in its place): the marks of this run "
                                          "are lost.");
    std::filesystem::remove(statePath);
    EXPECT_TRUE(session.close());
    EXPECT_FALSE(session.viewsLost());
}

// Regression: a FIFO in place of vexil.ini or a device in place of the recent-files list
// hung the start for ever, before the window. They are skipped, and the status bar names
// them.
TEST_F(SessionTest, KeptFilesThatAreNoRegularFilesAreNamedNotWaitedFor) {
    ASSERT_EQ(mkfifo(statePath.c_str(), 0600), 0);
    const std::string recent = (dir.path() / "recent-files").string();
    std::filesystem::create_symlink("/dev/zero", recent);
    const std::string fifo = statePath;
    CapturingHost* const capture = &host;
    const std::optional<std::string> pane = returnsPromptly<std::string>(
        [fifo, recent, capture] {
            PlotSession session(fifo);
            session.readSavedViews();
            session.setRecentFilesFile(recent);
            return capture->panes[kPaneMessage];
        },
        fifo);
    ASSERT_TRUE(pane);
    EXPECT_EQ(*pane, "Skipped " + fifo + ": not a regular file; Skipped " + recent +
                         ": not a regular file");
}

// Writes `content` to the FIFO `path` on a thread of its own once a reader has opened it, then
// closes it. Gives up after ten seconds without a reader, so that no test waits for ever.
class FifoWriter {
  public:
    FifoWriter(std::string path, std::string content)
        : thread_([path = std::move(path), content = std::move(content)] {
              const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
              int fd = -1;
              while ((fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK)) < 0 &&
                     std::chrono::steady_clock::now() < deadline)
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              if (fd < 0) return;
              ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
              writeAllAndClose(fd, content);
          }) {}
    ~FifoWriter() { join(); }
    void join() {
        if (thread_.joinable()) thread_.join();
    }

  private:
    std::thread thread_;
};

// Fault: a command file read from a pipe was read again at its end by Reload (F5) or the live
// reload, which emptied the plot. The plot stays as the stream made it, the status bar says
// why, and nothing of a stream is watched.
TEST_F(SessionTest, ACommandFileReadFromAStreamIsNotReadAgain) {
    const std::string fifo = (dir.path() / "cmd.fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    dir.write("data.txt", "1 1\n2 2\n");
    FifoWriter writer(fifo, "plot data.txt\nplot embeded\n1 1\n2 2\n3 3\nend\n");
    PlotSession session;
    ASSERT_EQ(session.load(fifo, ViewAfterLoad::Full), LoadOutcome::Loaded);
    writer.join();
    ASSERT_EQ(session.state().totalPoints, 5);
    EXPECT_TRUE(watchedFiles(session.state()).empty());
    const struct {
        const char* name;
        LoadOutcome (*reload)(PlotSession&);
    } ways[] = {
        {"Reload", [](PlotSession& s) { return s.reload(); }},
        {"a reload after a change", [](PlotSession& s) { return s.reloadAfterChange(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        host.panes.clear();
        EXPECT_EQ(way.reload(session), LoadOutcome::NothingLoaded);
        EXPECT_EQ(session.state().totalPoints, 5);
        EXPECT_EQ(session.state().objectCount, 2);
        EXPECT_EQ(host.panes[kPaneMessage], fifo + kStreamNotReloaded);
    }
}

// Fault: data read from a stream (`plot /dev/stdin`) was read again by a reload, at its end,
// which dropped the object. A reload keeps the points of the stream (a last line without its
// line feed among them), reads the regular file again with what was added to it, and watches
// only the regular files.
TEST_F(SessionTest, AReloadKeepsTheDataOfAStreamAndReadsTheFilesAgain) {
    const std::string fifo = (dir.path() / "data.fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string data = dir.write("data.txt", "1 1\n2 2\n");
    const std::string cmd = dir.write("both.cmd", "plot data.fifo\nplot data.txt\n");
    const int wait = fifoWaitMilliseconds();
    setFifoWaitMilliseconds(2000);  // a reload that opened the FIFO again would fail, not hang
    {
        FifoWriter writer(fifo, "1 5\n2 6\n3 7");
        PlotSession session;
        ASSERT_EQ(session.load(cmd, ViewAfterLoad::Full), LoadOutcome::Loaded);
        writer.join();
        ASSERT_EQ(session.state().objectCount, 2);
        ASSERT_EQ(session.state().object(0).pointCount, 3);
        EXPECT_EQ(watchedFiles(session.state()), (std::vector<std::string>{cmd, "data.txt"}));
        const struct {
            const char* name;
            LoadOutcome (*reload)(PlotSession&);
        } ways[] = {
            {"Reload", [](PlotSession& s) { return s.reload(); }},
            {"a reload after a change", [](PlotSession& s) { return s.reloadAfterChange(); }},
            {"Reload again", [](PlotSession& s) { return s.reload(); }},
        };
        int fileLines = 2;
        for (const auto& way : ways) {
            SCOPED_TRACE(way.name);
            std::ofstream(data, std::ios::app) << ++fileLines << " 3\n";
            host.boxes.clear();
            EXPECT_EQ(way.reload(session), LoadOutcome::Loaded);
            EXPECT_TRUE(host.boxes.empty());
            const PlotState& state = session.state();
            ASSERT_EQ(state.objectCount, 2);
            ASSERT_EQ(state.object(0).pointCount, 3);
            EXPECT_EQ(state.object(0).point(2).y, 7);
            EXPECT_EQ(state.object(1).pointCount, fileLines);
            EXPECT_EQ(state.totalPoints, 3 + fileLines);
            EXPECT_EQ(watchedFiles(state), (std::vector<std::string>{cmd, "data.txt"}));
        }
    }
    setFifoWaitMilliseconds(wait);
}

}  // namespace
