#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/recent_files.h"
#include "app/session.h"
#include "input/load_diagnostics.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "platform/host.h"
#include "support/capturing_host.h"
#include "temp_files.h"

namespace {

using List = std::vector<std::string>;

TEST(RecentFiles, AddingMovesToTheFrontAndKeepsEight) {
    struct Case {
        const char* name;
        List before;
        std::string added;
        List after;
    };
    const Case cases[] = {
        {"to an empty list", {}, "/a", {"/a"}},
        {"a new one goes first", {"/a", "/b"}, "/c", {"/c", "/a", "/b"}},
        {"one already there moves up", {"/a", "/b", "/c"}, "/c", {"/c", "/a", "/b"}},
        {"the first again changes nothing", {"/a", "/b"}, "/a", {"/a", "/b"}},
        {"an empty path is no entry", {"/a"}, "", {"/a"}},
        {"the ninth drops the oldest",
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"},
         "/9",
         {"/9", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withRecentFile(c.before, c.added), c.after);
    }
    EXPECT_EQ(withoutRecentFile({"/a", "/b", "/c"}, "/b"), (List{"/a", "/c"}));
    EXPECT_EQ(withoutRecentFile({"/a"}, "/x"), (List{"/a"}));
}

TEST(RecentFiles, FileTextRoundTripsAndForeignTextIsTamed) {
    const List list{"/home/me/plot.cmd", "/data/caf\xE9 & co.txt"};
    EXPECT_EQ(parseRecentFiles(formatRecentFiles(list)), list);

    struct Case {
        const char* name;
        std::string text;
        List list;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"no last line end", "/a\n/b", {"/a", "/b"}},
        {"CR LF line ends", "/a\r\n/b\r\n", {"/a", "/b"}},
        {"blank lines and repeats skipped", "\n/a\n\n/a\n/b\n", {"/a", "/b"}},
        {"at most eight",
         "/1\n/2\n/3\n/4\n/5\n/6\n/7\n/8\n/9\n",
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseRecentFiles(c.text), c.list);
    }
}

TEST(RecentFiles, MenuTextNumbersTheEntryAndShowsAmpersands) {
    EXPECT_EQ(recentMenuText(0, "/p/plot.cmd"), "&1 /p/plot.cmd");
    EXPECT_EQ(recentMenuText(7, "/p/a&b.cmd"), "&8 /p/a&&b.cmd");
    EXPECT_EQ(recentMenuText(1, "/p/caf\xE9"), "&2 /p/caf\xC3\xA9");  // shown by the one rule
}

TEST(RecentFiles, WhereTheListIsKept) {
    EXPECT_EQ(recentFilesPath("/home/me/.config/vexil"),
              std::filesystem::path("/home/me/.config/vexil/recent-files"));
    EXPECT_TRUE(recentFilesPath("").empty());
}

class RecentFilesSession : public ::testing::Test {
  protected:
    void SetUp() override {
        processValues() = ProcessValues{};
        loadDiagnostics() = LoadDiagnostics{};
        listFile = (dir.path() / "config" / "recent-files").string();
    }
    TempDir dir;
    ScopedCapturingHost host;
    std::string listFile;
};

TEST_F(RecentFilesSession, LoadsAreKeptAcrossARestart) {
    const std::string a = dir.write("a.cmd", "plot embeded\n1 1\nend\n");
    const std::string b = dir.write("b.cmd", "plot embeded\n1 1\nend\n");
    {
        PlotSession session;
        session.setRecentFilesFile(listFile);
        EXPECT_TRUE(session.recentFiles().empty());
        session.load("a.cmd", 1);  // relative: kept absolute
        session.load(b, 1);
        session.load(dir.write("gone.cmd", ""), 1);
        session.load((dir.path() / "never.cmd").string(), 1);  // cannot be opened: not kept
    }
    PlotSession next;
    next.setRecentFilesFile(listFile);
    EXPECT_EQ(next.recentFiles(), (List{(dir.path() / "gone.cmd").string(), b, a}));
    EXPECT_FALSE(host.boxes.empty());  // the file that could not be opened said so

    // A file gone since: taken off the list with a word in the status bar, nothing loaded.
    std::filesystem::remove(dir.path() / "gone.cmd");
    EXPECT_EQ(next.openRecentFile(0), -1);
    EXPECT_NE(host.panes[kPaneMessage].find("gone.cmd"), std::string::npos);
    EXPECT_EQ(next.recentFiles(), (List{b, a}));
    EXPECT_EQ(next.openRecentFile(9), -1);

    // One there: loaded as Open File loads it, and first in the list.
    EXPECT_EQ(next.openRecentFile(1), 1);
    EXPECT_EQ(next.state().commandFileName, a);
    EXPECT_EQ(next.recentFiles(), (List{a, b}));

    PlotSession third;
    third.setRecentFilesFile(listFile);
    EXPECT_EQ(third.recentFiles(), (List{a, b}));
}

TEST_F(RecentFilesSession, WithoutAListFileNothingIsWritten) {
    const std::string a = dir.write("a.cmd", "plot embeded\n1 1\nend\n");
    PlotSession session;
    session.load(a, 1);
    EXPECT_EQ(session.recentFiles(), List{a});
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "config"));
}

}  // namespace
