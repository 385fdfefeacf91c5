/*
 * Tests the recent-files list in two layers: free functions that add, remove, check, parse and
 * format entries and build menu text and the list's path, then a PlotSession that notes each
 * loaded file and keeps the list in a file so a later session reads it back. A session must be
 * given its list file with setRecentFilesFile before its recentFiles or loads mean anything across
 * sessions. The fixture tests share one temp dir, a capturing host whose boxes and panes record
 * messages, and a list path inside a "config" folder that is not there at first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/recent_files.h"
#include "app/session.h"
#include "bounded_call.h"
#include "input/load_diagnostics.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "platform/host.h"
#include "support/capturing_host.h"
#include "temp_files.h"

namespace {

using List = std::vector<std::string>;

// withRecentFile returns a new list with the path at the front, any earlier copy removed and at
// most eight kept; an empty path leaves the list as it was.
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
    // SCOPED_TRACE tags each failing expectation with the case's name, since all cases share one
    // assertion.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withRecentFile(c.before, c.added), c.after);
    }
    // Removing a path that is not listed returns the list unchanged rather than failing.
    EXPECT_EQ(withoutRecentFile({"/a", "/b", "/c"}, "/b"), (List{"/a", "/c"}));
    EXPECT_EQ(withoutRecentFile({"/a"}, "/x"), (List{"/a"}));
}

TEST(RecentFiles, FileTextRoundTripsAndForeignTextIsTamed) {
    const List list{"/home/me/plot.cmd", "/data/caf\xE9 & co.txt"};
    // The round trip must keep a raw 0xE9 byte and an ampersand exactly, so formatting does no
    // escaping or re-encoding.
    EXPECT_EQ(parseRecentFiles(formatRecentFiles(list)), list);

    struct Case {
        const char* name;
        std::string text;
        List list;
    };
    // Parsing tolerates CR LF and a missing last line end, drops blank and repeated lines, and
    // stops keeping entries after eight.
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

// Regression: lines of junk in a damaged list (64 KiB without a line end, control bytes) were
// kept as entries and written back. A line is an entry only when it is an absolute path of
// at most 4096 bytes with no control byte.
TEST(RecentFiles, LinesThatAreNoPathsAreDropped) {
    // One slash plus kMaxRecentEntryLength - 1 bytes makes a line exactly at the limit; the case
    // after it is one byte over.
    const std::string longest = "/" + std::string(kMaxRecentEntryLength - 1, 'p');
    struct Case {
        const char* name;
        std::string line;
        bool entry;
    };
    const Case cases[] = {
        {"an absolute path", "/home/me/plot.cmd", true},
        {"bytes above 0x7F", "/data/caf\xE9", true},
        {"blanks", "/my plots/a b.cmd", true},
        {"the longest kept", longest, true},
        {"one byte longer", longest + "p", false},
        {"a relative path", "plots/a.cmd", false},
        {"a tab", "/a\tb", false},
        {"a NUL", std::string("/a\0b", 4), false},
        {"an escape", "/a\x1B[2J", false},
        {"DEL", "/a\x7F", false},
        {"64 KiB of junk", std::string(64 * 1024, 'x'), false},
        {"empty", "", false},
    };
    // All case lines go into one text, so parseRecentFiles must keep exactly the lines
    // isRecentEntry accepts, in their order.
    std::string text;
    List kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isRecentEntry(c.line), c.entry);
        text += c.line + "\n";
        if (c.entry) kept.push_back(c.line);
    }
    EXPECT_EQ(parseRecentFiles(text), kept);
    // formatRecentFiles applies the same check, so junk given to it never reaches the file.
    EXPECT_EQ(formatRecentFiles({"/a", "junk", "/b"}), "/a\n/b\n") << "never written either";
}

TEST(RecentFiles, MenuTextNumbersTheEntryAndShowsAmpersands) {
    // The index is zero-based but the menu number is one-based with an accelerator; an ampersand
    // in the path is doubled so the menu shows it rather than taking it as an accelerator.
    EXPECT_EQ(recentMenuText(0, "/p/plot.cmd"), "&1 /p/plot.cmd");
    EXPECT_EQ(recentMenuText(7, "/p/a&b.cmd"), "&8 /p/a&&b.cmd");
    // The raw Latin-1 byte 0xE9 is expected back as the two UTF-8 bytes C3 A9.
    EXPECT_EQ(recentMenuText(1, "/p/caf\xE9"), "&2 /p/caf\xC3\xA9");  // shown by the one rule
}

TEST(RecentFiles, WhereTheListIsKept) {
    // The list lives in a file named recent-files inside the given config folder; an empty folder
    // yields an empty path, meaning no list file.
    EXPECT_EQ(recentFilesPath("/home/me/.config/vexil"),
              std::filesystem::path("/home/me/.config/vexil/recent-files"));
    EXPECT_TRUE(recentFilesPath("").empty());
}

class RecentFilesSession : public ::testing::Test {
  protected:
    // Process values and load diagnostics are global, so each test starts them fresh; the list
    // file's folder is created by the code under test or by the test itself.
    void SetUp() override {
        processValues() = ProcessValues{};
        loadDiagnostics().clear();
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
        session.load("a.cmd", ViewAfterLoad::Full);  // relative: kept absolute
        session.load(b, ViewAfterLoad::Full);
        // An empty file still opens, so it is kept even though it plots nothing.
        session.load(dir.write("gone.cmd", ""), ViewAfterLoad::Full);
        session.load((dir.path() / "never.cmd").string(),
                     ViewAfterLoad::Full);  // cannot be opened: not kept
    }
    PlotSession next;
    next.setRecentFilesFile(listFile);
    // Newest first: gone.cmd, then b, then a, with never.cmd absent.
    EXPECT_EQ(next.recentFiles(), (List{(dir.path() / "gone.cmd").string(), b, a}));
    EXPECT_FALSE(host.boxes.empty());  // the file that could not be opened said so

    // A file gone since: taken off the list with a word in the status bar, nothing loaded.
    std::filesystem::remove(dir.path() / "gone.cmd");
    // Opening a listed file that no longer exists loads nothing, drops that entry and names the
    // file in the message pane.
    EXPECT_EQ(next.openRecentFile(0), LoadOutcome::NothingLoaded);
    EXPECT_NE(host.panes[kPaneMessage].find("gone.cmd"), std::string::npos);
    EXPECT_EQ(next.recentFiles(), (List{b, a}));
    // An index past the list's end loads nothing.
    EXPECT_EQ(next.openRecentFile(9), LoadOutcome::NothingLoaded);

    // One there: loaded as Open File loads it, and first in the list.
    EXPECT_EQ(next.openRecentFile(1), LoadOutcome::Loaded);
    // Opening a recent file loads it as the current command file and moves it to the front.
    EXPECT_EQ(next.state().commandFileName, a);
    EXPECT_EQ(next.recentFiles(), (List{a, b}));

    PlotSession third;
    third.setRecentFilesFile(listFile);
    EXPECT_EQ(third.recentFiles(), (List{a, b}));
}

// Regression: /dev/stdin, FIFOs and devices went into the list, though they cannot be
// opened again for what they gave. Only regular files go in (a link to one as the link).
TEST_F(RecentFilesSession, OnlyRegularFilesGoIn) {
    const std::string a = dir.write("a.cmd", "plot embeded\n1 1\nend\n");
    const std::string fifo = (dir.path() / "pipe.cmd").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = (dir.path() / "link.cmd").string();
    std::filesystem::create_symlink(a, link);
    std::filesystem::create_directory(dir.path() / "folder");
    for (const std::string& path :
         {std::string("/dev/stdin"), std::string("/dev/null"), fifo,
          (dir.path() / "folder").string(), (dir.path() / "missing.cmd").string(), std::string()}) {
        SCOPED_TRACE(path);
        // recentEntryFor gives "" for anything that is not a regular file, including a missing
        // path and an empty one.
        EXPECT_EQ(recentEntryFor(path), "");
    }
    EXPECT_EQ(recentEntryFor("a.cmd"), a);
    // A symlink to a regular file is kept under the link's own path, not its target.
    EXPECT_EQ(recentEntryFor(link), link);

    PlotSession session;
    session.setRecentFilesFile(listFile);
    session.noteRecentFile(a);
    session.noteRecentFile("/dev/stdin");
    session.noteRecentFile(fifo);
    EXPECT_EQ(session.recentFiles(), List{a});
    // readRecentFiles shows that only a reached the file, not just the in-memory list.
    EXPECT_EQ(readRecentFiles(listFile), List{a});
}

// A damaged list is read without its junk and written back without it.
TEST_F(RecentFilesSession, ADamagedListIsWrittenBackClean) {
    const std::string a = dir.write("a.cmd", "plot embeded\n1 1\nend\n");
    std::filesystem::create_directories(dir.path() / "config");
    // 64 KiB of control byte 0x01 with no line end is one line that fails the entry check.
    const std::string junk(64 * 1024, '\x01');
    {
        std::ofstream out(listFile, std::ios::binary);
        out << junk << "\n/old/one.cmd\n" << junk << "\nrelative.cmd\n";
    }
    PlotSession session;
    session.setRecentFilesFile(listFile);
    EXPECT_EQ(session.recentFiles(), List{"/old/one.cmd"});
    session.noteRecentFile(a);
    std::ifstream in(listFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Noting a puts it first and rewrites the file, which now holds only the two valid entries.
    EXPECT_EQ(text.str(), a + "\n/old/one.cmd\n");
}

// Regression: a FIFO or a device in place of the list hung the start; it is skipped and named.
TEST_F(RecentFilesSession, AListThatIsNoRegularFileIsSkippedNotWaitedFor) {
    std::filesystem::create_directories(dir.path() / "config");
    const std::string fifo = listFile;
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string device = (dir.path() / "device").string();
    // A link to /dev/zero is a device that would give endless bytes if read.
    std::filesystem::create_symlink("/dev/zero", device);
    for (const std::string& path : {fifo, device}) {
        SCOPED_TRACE(path);
        struct Outcome {
            List list;
            std::string note;
        };
        // Opening a FIFO for reading blocks until a writer appears, so the read runs under
        // returnsPromptly, which gives no value if it does not return in time.
        const std::optional<Outcome> got = returnsPromptly<Outcome>(
            [path] {
                std::string note;
                List list = readRecentFiles(path, &note);
                return Outcome{list, note};
            },
            fifo);
        ASSERT_TRUE(got);
        EXPECT_TRUE(got->list.empty());
        EXPECT_EQ(got->note, "Skipped " + path + ": not a regular file");
    }
}

TEST_F(RecentFilesSession, WithoutAListFileNothingIsWritten) {
    const std::string a = dir.write("a.cmd", "plot embeded\n1 1\nend\n");
    PlotSession session;
    // Without setRecentFilesFile the list is kept in memory only, and no config folder is created.
    session.load(a, ViewAfterLoad::Full);
    EXPECT_EQ(session.recentFiles(), List{a});
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "config"));
}

}  // namespace
