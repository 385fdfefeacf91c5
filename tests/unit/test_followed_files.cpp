/*
 * Checks how a followed file is recognised and which folders are watched for it, using real files,
 * symbolic links and FIFOs made in temporary folders. fileIdentity must stay equal after a read or
 * after a neighbouring file is written. It must change when the file is appended to, rewritten
 * with a later time, replaced by a same-size twin, removed, or reached through a re-pointed link.
 * nearestExistingFolder and foldersToWatch are compared as strings against paths built from the
 * canonical temporary folder. The helpers rely on POSIX symlink and mkfifo.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/followed_files.h"
#include "temp_files.h"
#include "util/file_identity.h"

namespace {

namespace fs = std::filesystem;

void append(const fs::path& p, const std::string& text) {
    // Append mode creates the file when it is missing, so the same helper also makes a new
    // neighbour file. Binary mode keeps the text byte for byte.
    std::ofstream out(p, std::ios::binary | std::ios::app);
    out << text;
}

// `name` names `target` from now on, as `ln -sfn` does it: a new link renamed over the name.
void pointLink(const fs::path& name, const std::string& target) {
    // The new link is made beside the name so that rename replaces the name in one step. Renaming
    // a link moves the link itself, not what it names.
    const fs::path tmp = name.string() + ".ln-tmp";
    ASSERT_EQ(symlink(target.c_str(), tmp.c_str()), 0);
    fs::rename(tmp, name);
}

// A file's copy under `to` with its size and modification time, so only its inode differs.
void twin(const fs::path& from, const fs::path& to) {
    // Writing the copy gives it a fresh modification time, so the source's time is copied
    // afterwards. Then only the inode tells the two apart.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::last_write_time(to, fs::last_write_time(from));
}

struct IdentityCase {
    const char* name;
    // Receives the case's temporary folder.
    std::function<void(const fs::path&)> change;  // in the folder of d.dat, a link to a.dat
    bool changed;
};

// The look at a followed file: what counts as a change of it and what does not. d.dat is a
// link to a.dat in every case, a.dat a file of two lines.
TEST(FileIdentity, TellsAChangedFileFromOneLeftAlone) {
    const std::vector<IdentityCase> cases = {
        {"nothing done", [](const fs::path&) {}, false},
        {"read to its end",
         [](const fs::path& d) {
             std::ifstream in(d / "d.dat");
             // Reading the file to its end must not count as a change.
             std::string all((std::istreambuf_iterator<char>(in)), {});
         },
         false},
        {"another file of the folder made and written",
         [](const fs::path& d) { append(d / "other.dat", "1 1\n"); }, false},
        {"a line appended", [](const fs::path& d) { append(d / "a.dat", "3 3\n"); }, true},
        {"rewritten at the same size, a second later",
         [](const fs::path& d) {
             const auto t = fs::last_write_time(d / "a.dat");
             // The new text has the same eight bytes as the old. Moving the time one second on
             // makes the time the only difference.
             std::ofstream(d / "a.dat", std::ios::binary) << "1 9\n2 9\n";
             fs::last_write_time(d / "a.dat", t + std::chrono::seconds(1));
         },
         true},
        {"a copy of the same size and time renamed over it",
         [](const fs::path& d) {
             twin(d / "a.dat", d / "a.new");
             // The rename puts a new inode under the old name, with the same size and time.
             fs::rename(d / "a.new", d / "a.dat");
         },
         true},
        {"link re-pointed to a copy of the same size and time",
         [](const fs::path& d) {
             twin(d / "a.dat", d / "b.dat");
             pointLink(d / "d.dat", "b.dat");
         },
         true},
        {"link re-pointed to another link to the same file",
         [](const fs::path& d) {
             pointLink(d / "e.dat", "a.dat");
             // d.dat still ends at a.dat, only through e.dat. This counts as a change all the
             // same.
             pointLink(d / "d.dat", "e.dat");
         },
         true},
        {"link removed", [](const fs::path& d) { fs::remove(d / "d.dat"); }, true},
        {"file the link names removed", [](const fs::path& d) { fs::remove(d / "a.dat"); }, true},
        {"link re-pointed to a FIFO",
         [](const fs::path& d) {
             ASSERT_EQ(mkfifo((d / "f.fifo").c_str(), 0600), 0);
             pointLink(d / "d.dat", "f.fifo");
         },
         true},
    };
    for (const IdentityCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, so no case sees another's files.
        TempDir dir;
        dir.write("a.dat", "1 1\n2 2\n");
        pointLink(dir.path() / "d.dat", "a.dat");
        const std::string d = (dir.path() / "d.dat").string();
        const FileIdentity before = fileIdentity(d);
        c.change(dir.path());
        // Only inequality is compared, so any field that differs counts as a change.
        EXPECT_EQ(fileIdentity(d) != before, c.changed);
    }
}

TEST(FileIdentity, SaysWhatThePathNames) {
    TempDir dir;
    dir.write("a.dat", "1 1\n");
    ASSERT_EQ(symlink("a.dat", (dir.path() / "d.dat").c_str()), 0);
    ASSERT_EQ(symlink("gone.dat", (dir.path() / "dangling.dat").c_str()), 0);
    ASSERT_EQ(mkfifo((dir.path() / "f.fifo").c_str(), 0600), 0);

    const FileIdentity file = fileIdentity((dir.path() / "a.dat").string());
    EXPECT_EQ(file.kind, FileIdentity::Kind::Regular);
    // "1 1\n" is four bytes.
    EXPECT_EQ(file.size, 4);
    EXPECT_FALSE(file.link);

    const FileIdentity link = fileIdentity((dir.path() / "d.dat").string());
    EXPECT_TRUE(link.link);
    EXPECT_EQ(link.linkText, "a.dat");
    EXPECT_EQ(link.kind, FileIdentity::Kind::Regular);
    // Through a link, the kind and inode are those of the file it names. The link flag and link
    // text describe the link itself.
    EXPECT_EQ(link.inode, file.inode);

    const FileIdentity dangling = fileIdentity((dir.path() / "dangling.dat").string());
    EXPECT_TRUE(dangling.link);
    EXPECT_EQ(dangling.linkText, "gone.dat");
    // A dangling link still reports its text but does not exist.
    EXPECT_FALSE(dangling.exists());

    EXPECT_EQ(fileIdentity((dir.path() / "f.fifo").string()).kind, FileIdentity::Kind::Fifo);
    EXPECT_FALSE(fileIdentity((dir.path() / "none.dat").string()).exists());
}

TEST(FollowedFiles, TheNearestExistingFolderIsTheDeepestThatExists) {
    TempDir dir;
    const fs::path t = fs::canonical(dir.path());
    fs::create_directories(t / "a");
    dir.write("file.txt", "x");
    struct Case {
        fs::path folder;
        fs::path nearest;
    };
    const std::vector<Case> cases = {
        {t / "a", t / "a"},
        {t / "a" / "b" / "c", t / "a"},
        {t / "a" / "b" / "", t / "a"},
        {t / "file.txt" / "x", t},  // a file is no folder
        {t / "a" / ".." / "gone", t},
        {"/", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestExistingFolder(c.folder.string()), c.nearest.string()) << c.folder;
}

// Where a followed file can be made, replaced, removed or re-pointed: its own folder (or the
// nearest that exists), and for a link that of the file it names.
TEST(FollowedFiles, FoldersToWatchAreTheFilesAndThoseOfWhatItsLinkNames) {
    TempDir dir;
    const fs::path t = fs::canonical(dir.path());
    fs::create_directories(t / "real");
    fs::create_directories(t / "half");
    dir.write("real/a.dat", "1 1\n");
    dir.write("plain.dat", "1 1\n");
    const auto link = [&](const char* name, const std::string& target) {
        // EXPECT rather than ASSERT, because a lambda returning void is used here.
        EXPECT_EQ(symlink(target.c_str(), (t / name).c_str()), 0);
    };
    link("rel.dat", "real/a.dat");
    link("abs.dat", (t / "real" / "a.dat").string());
    link("chain.dat", "rel.dat");
    // The target's folders do not exist and their nearest is t, already listed, so t appears only
    // once.
    link("dangling.dat", "gone/deeper/a.dat");
    // "half" exists but "half/deeper" does not, so the nearest folder for the target is t/half.
    link("halfway.dat", "half/deeper/a.dat");
    // Target and link share one folder, which is listed once.
    link("same.dat", "plain.dat");
    using Folders = std::vector<std::string>;
    const Folders here{t.string()};
    const Folders hereAndReal{t.string(), (t / "real").string()};
    struct Case {
        fs::path path;
        Folders folders;
    };
    const std::vector<Case> cases = {
        {t / "plain.dat", here},
        {t / "missing" / "deeper" / "d.dat", here},
        {t / "real" / "a.dat", Folders{(t / "real").string()}},
        {t / "rel.dat", hereAndReal},
        {t / "abs.dat", hereAndReal},
        {t / "chain.dat", hereAndReal},
        {t / "dangling.dat", here},
        {t / "halfway.dat", Folders{t.string(), (t / "half").string()}},
        {t / "same.dat", here},
    };
    for (const Case& c : cases) {
        const std::string p = c.path.string();
        EXPECT_EQ(foldersToWatch(p, fileIdentity(p)), c.folders) << p;
    }
}

}  // namespace
