/*
 * Tests the file of saved view marks. formatStateLine writes one mark as a key and four numbers,
 * writeStateFile writes every set user mark in key order through writeFileWhole, and readStateFile
 * parses lines back into marks and the view. Further helpers choose where the file lives: beside
 * the executable when its folder is writable, in the configuration folder otherwise, with a
 * fallback path and a rule for which of the two is read. TempFolder gives each test a folder of
 * its own, and returnsPromptly from bounded_call.h wraps the reads that could block on a FIFO or a
 * device.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/state_file.h"
#include "bounded_call.h"
#include "model/plot_state.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    // Two random_device draws name the folder, so test runs going on at the same time do not share
    // one.
    TempFolder() {
        std::random_device rd;
        path_ = fs::temp_directory_path() /
                ("vexil-state-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(path_);
    }
    // Owner permissions are added back before removal, for tests that make the folder read-only.
    // The error_code overloads keep the destructor from throwing.
    ~TempFolder() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    // Lists only the direct entries, in directory order. Callers compare against one name or a
    // count, so that order does not matter.
    std::vector<std::string> names() const {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(path_))
            v.push_back(e.path().filename().string());
        return v;
    }

  private:
    fs::path path_;
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// The mark index is key - '0' in ASCII: '0' to '9' give 0 to 9, 'Z' gives 42 and '[' gives 43.
// Keys below '0' would index out of range.
void setMark(PlotState& s, char key, double xFrom, double xTo, double yFrom, double yTo) {
    ViewMark& m = s.marks[static_cast<std::size_t>(key - '0')];
    m = ViewMark{1, xFrom, xTo, yFrom, yTo};
}

void expectMark(const PlotState& s, char key, double xFrom, double xTo, double yFrom, double yTo) {
    const ViewMark& m = s.marks[static_cast<std::size_t>(key - '0')];
    EXPECT_EQ(m.set, 1) << key;
    EXPECT_EQ(m.xFrom, xFrom) << key;
    EXPECT_EQ(m.xTo, xTo) << key;
    EXPECT_EQ(m.yFrom, yFrom) << key;
    EXPECT_EQ(m.yTo, yTo) << key;
}

// Counts the marks whose set field is nonzero; tests use it to show that no stray mark was set.
int setMarkCount(const PlotState& s) {
    int n = 0;
    for (const ViewMark& m : s.marks)
        n += m.set ? 1 : 0;
    return n;
}

}  // namespace

// The six-decimal form is used when it reads back exactly, for example 100 as 100.000000.
// Otherwise the shortest exact form is used: 1.23456789 would read back as 1.234568 in six
// decimals, so it is written whole.
TEST(StateFile, LineFormat) {
    EXPECT_EQ(formatStateLine('3', ViewMark{1, 0, 100, -5, 5}),
              "3:0.000000:100.000000:-5.000000:5.000000\n");
    // Six decimals would change these: each is written in its shortest exact form.
    EXPECT_EQ(formatStateLine('A', ViewMark{1, 0, 0.0000001, 1.23456789, -0.0000004}),
              "A:0.000000:1e-07:1.23456789:-4e-07\n");
    EXPECT_EQ(formatStateLine('Z', ViewMark{1, 1e20, -2.5, 0.5, 12345678.9}),
              "Z:100000000000000000000.000000:-2.500000:0.500000:12345678.900000\n");
}

// The marks are set in the order Z, 0, 5, but the file must list them as 0, 5, Z.
TEST(StateFile, RoundTripWritesUserMarksInKeyOrderOnly) {
    TempFolder dir;
    const fs::path file = dir.path() / "vexil.ini";
    auto written = std::make_unique<PlotState>();
    setMark(*written, 'Z', -1e300, DBL_MAX, 0.5, 0.25);  // lines far longer than 498
    setMark(*written, '0', 1, 2, 3, 4);
    setMark(*written, '5', 0, 0.0000001, -5, 5);
    setMark(*written, '[', 9, 9, 9, 9);           // the load's mark: never written
    written->marks[7] = ViewMark{0, 7, 7, 7, 7};  // not set: not written
    ASSERT_TRUE(writeStateFile(*written, file.string()));

    const std::string text = readAll(file);
    // rfind(prefix, 0) == 0 checks that the text starts with the prefix. Only the start of the Z
    // line is compared, because its huge numbers make the line long.
    EXPECT_EQ(text.rfind("0:1.000000:2.000000:3.000000:4.000000\n"
                         "5:0.000000:1e-07:-5.000000:5.000000\n"
                         "Z:-1",
                         0),
              0u)
        << text;
    EXPECT_EQ(text.find('['), std::string::npos);
    // After the write the temporary file must already be renamed onto vexil.ini.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"vexil.ini"}) << "no temporary file left";

    auto read = std::make_unique<PlotState>();
    // Three lines are taken, one for each set user mark written.
    EXPECT_EQ(readStateFile(*read, file.string()), 3);
    EXPECT_EQ(setMarkCount(*read), 3);
    expectMark(*read, '0', 1, 2, 3, 4);
    expectMark(*read, '5', 0, 0.0000001, -5, 5);
    expectMark(*read, 'Z', -1e300, DBL_MAX, 0.5, 0.25);
    // The view is the last line's rectangle.
    EXPECT_EQ(read->view.xFrom, -1e300);
    EXPECT_EQ(read->view.xTo, DBL_MAX);
    EXPECT_EQ(read->view.yFrom, 0.5);
    EXPECT_EQ(read->view.yTo, 0.25);
}

// Regression: six decimals wrote a view of data below 1e-6 as zeros, so the mark no longer
// restored it. Every double comes back bit for bit; files of six decimals read as before.
TEST(StateFile, SmallViewsReadBackExactly) {
    // These are checked with memcmp, so -0.0 must come back with its sign and subnormals must come
    // back exactly, which EXPECT_EQ on doubles would not show.
    const double values[][4] = {
        {0, 1e-7, -4e-7, 2.5e-9},
        {1e-300, 5e-324, -DBL_MIN, DBL_MIN},  // the smallest normal and subnormal doubles
        {1.0 / 3, -2.0 / 3, 0.1, 123456.78901234567},
        {-0.0, DBL_MAX, -DBL_MAX, 1e22},
        {1700000000.123456, 1700000000.1234567, 86399999999.5, 1e-6},
    };
    TempFolder dir;
    const fs::path file = dir.path() / "vexil.ini";
    auto written = std::make_unique<PlotState>();
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const double* v = values[i];
        // Row i goes to key '1' + i, so marks 1 to 5 hold the five rows and index k of the check
        // loop below matches them.
        setMark(*written, static_cast<char>('1' + i), v[0], v[1], v[2], v[3]);
    }
    ASSERT_TRUE(writeStateFile(*written, file.string()));
    auto read = std::make_unique<PlotState>();
    EXPECT_EQ(readStateFile(*read, file.string()), static_cast<int>(std::size(values)));
    for (std::size_t k = 1; k <= std::size(values); ++k) {
        const ViewMark& a = written->marks[k];
        const ViewMark& b = read->marks[k];
        // Pointers to members walk the four coordinates of each mark.
        for (auto field : {&ViewMark::xFrom, &ViewMark::xTo, &ViewMark::yFrom, &ViewMark::yTo})
            EXPECT_EQ(std::memcmp(&(a.*field), &(b.*field), sizeof(double)), 0)
                << "mark " << k << ": wrote " << a.*field << ", read " << b.*field << "\n"
                << readAll(file);
    }

    // The old form: six decimals throughout.
    writeAll(file,
             "3:0.000000:100.000000:-5.000000:5.000000\n5:0.000000:0.000000:1.234568:-0.000000\n");
    auto old = std::make_unique<PlotState>();
    EXPECT_EQ(readStateFile(*old, file.string()), 2);
    expectMark(*old, '3', 0, 100, -5, 5);
    expectMark(*old, '5', 0, 0, 1.234568, 0);
    EXPECT_TRUE(std::signbit(old->marks[5].yTo));
}

// The old line is there to show that a state with no set marks still replaces the file, with an
// empty one.
TEST(StateFile, NoMarksWritesAnEmptyFile) {
    TempFolder dir;
    const fs::path file = dir.path() / "vexil.ini";
    writeAll(file, "3:1:2:3:4\n");
    auto s = std::make_unique<PlotState>();
    ASSERT_TRUE(writeStateFile(*s, file.string()));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(readAll(file), "");
}

// What reading a file does to the marks and the view.
TEST(StateFile, ReadRules) {
    struct Mark {
        char key;
        double xFrom, xTo, yFrom, yTo;
    };
    struct Case {
        const char* name;
        std::string content;
        int taken;
        std::vector<Mark> marks;  // every mark set afterwards
        bool viewChanged;
        ViewWindow view;
    };
    // "a:1:2:3:4" has 9 characters, and with 488 spaces the '5' falls at offset 497, just past the
    // first 497 characters.
    const std::string pad(488, ' ');
    const Case cases[] = {
        {"LoadMarkIsRead", "[:1:2:3:4\n", 1, {{'[', 1, 2, 3, 4}}, true, {1, 3, 2, 4}},
        {"OtherKeyChangesOnlyTheView", "a:1:2:3:4\n", 1, {}, true, {1, 3, 2, 4}},
        {"LaterDuplicateWins",
         "3:1:2:3:4\n3:5:6:7:8\n",
         2,
         {{'3', 5, 6, 7, 8}},
         true,
         {5, 7, 6, 8}},
        {"ViewFromTheLastLineWhateverItsKey",
         "3:1:2:3:4\n~:5:6:7:8\n",
         2,
         {{'3', 1, 2, 3, 4}},
         true,
         {5, 7, 6, 8}},
        {"WindowsLineEndsAndNoFinalLineEnd",
         "1:1:2:3:4\r\n2:5:6:7:8",
         2,
         {{'1', 1, 2, 3, 4}, {'2', 5, 6, 7, 8}},
         true,
         {5, 7, 6, 8}},
        {"BlanksBeforeNumbersSignsExponentsAndTrailingText",
         "4: 1:+2:\t-3:4e2 trailing\n",
         1,
         {{'4', 1, 2, -3, 400}},
         true,
         {1, -3, 2, 400}},
        {"MalformedLinesAreSkipped",
         "\n3\n3:1:2:3\n3;1:2:3:4\n3 :1:2:3:4\n3:1 :2:3:4\n3:1:2:3:x\n3:1:2:3:\n"
         "3:--1:2:3:4\n3:nan:2:3:4\n3:1:inf:3:4\n3:1,5:2:3:4\n9:9:9:9:9\n",
         1,
         {{'9', 9, 9, 9, 9}},
         true,
         {9, 9, 9, 9}},
        {"EmptyFile", "", 0, {}, false, {}},
        // Read in pieces of 498 characters, the tail would be a line "5:1:2:3:4" of its own.
        {"LongLineIsOneLine", "a:1:2:3:4" + pad + "5:1:2:3:4\n", 1, {}, true, {1, 3, 2, 4}},
        {"OverlongLineIsSkippedWhole",
         "a:1:2:3:4" + std::string(5000, ' ') + "\n" + "7:1:2:3:4\n",
         1,
         {{'7', 1, 2, 3, 4}},
         true,
         {1, 3, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const fs::path file = dir.path() / "vexil.ini";
        writeAll(file, c.content);
        auto s = std::make_unique<PlotState>();
        // A sentinel view shows whether reading changed the view at all.
        s->view = ViewWindow{-1, -2, -3, -4};
        EXPECT_EQ(readStateFile(*s, file.string()), c.taken);
        EXPECT_EQ(setMarkCount(*s), static_cast<int>(c.marks.size()));
        for (const Mark& m : c.marks)
            expectMark(*s, m.key, m.xFrom, m.xTo, m.yFrom, m.yTo);
        const ViewWindow want = c.viewChanged ? c.view : ViewWindow{-1, -2, -3, -4};
        EXPECT_EQ(s->view.xFrom, want.xFrom);
        EXPECT_EQ(s->view.yFrom, want.yFrom);
        EXPECT_EQ(s->view.xTo, want.xTo);
        EXPECT_EQ(s->view.yTo, want.yTo);
    }
}

// An absent file and an empty path both take nothing and leave the view and the marks as they
// were.
TEST(StateFile, MissingFileChangesNothing) {
    TempFolder dir;
    auto s = std::make_unique<PlotState>();
    s->view = ViewWindow{1, 2, 3, 4};
    EXPECT_EQ(readStateFile(*s, (dir.path() / "absent.ini").string()), 0);
    EXPECT_EQ(readStateFile(*s, ""), 0);
    EXPECT_EQ(setMarkCount(*s), 0);
    EXPECT_EQ(s->view.xFrom, 1);
    EXPECT_EQ(s->view.yTo, 4);
}

// Whatever the locale of the process, the decimal point is '.'.
TEST(StateFile, DecimalPointIgnoresTheLocale) {
    // setlocale's result is copied into a string because a later call may overwrite the text it
    // points to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const char* commaLocale = nullptr;
    // The candidate names are tried in turn, and the first the system accepts is used.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "German"}) {
        if (std::setlocale(LC_ALL, name)) {
            commaLocale = name;
            break;
        }
    }
    ASSERT_NE(commaLocale, nullptr)
        << "no locale with a decimal comma (de_DE.UTF-8: run scripts/install-deps)";
    TempFolder dir;
    const fs::path file = dir.path() / "vexil.ini";
    auto s = std::make_unique<PlotState>();
    setMark(*s, '1', 0.5, 1.5, -2.25, 3);
    const bool written = writeStateFile(*s, file.string());
    auto r = std::make_unique<PlotState>();
    const int taken = readStateFile(*r, file.string());
    // The locale is restored before any assertion, because a failing ASSERT returns at once and
    // would leave later tests with a decimal comma.
    std::setlocale(LC_ALL, before.c_str());
    ASSERT_TRUE(written);
    EXPECT_EQ(readAll(file), "1:0.500000:1.500000:-2.250000:3.000000\n");
    EXPECT_EQ(taken, 1);
    expectMark(*r, '1', 0.5, 1.5, -2.25, 3);
}

// The file is replaced whole or not at all.
TEST(StateFile, FailedWriteKeepsTheOldFile) {
    TempFolder dir;
    const fs::path file = dir.path() / "vexil.ini";
    const std::string old = "3:1.000000:2.000000:3.000000:4.000000\n";
    // writeFileWhole hands the body a stream. The write counts as failed when the body returns
    // false or the stream goes bad, and in either case the target keeps its old text.
    struct Case {
        const char* name;
        std::function<bool(std::ostream&)> body;
    };
    const Case cases[] = {
        {"BodyGivesUp",
         [](std::ostream& out) {
             out << "3:9";
             return false;
         }},
        {"StreamFailsHalfWay",
         [](std::ostream& out) {
             out << "3:9";
             out.setstate(std::ios::badbit);  // as a full disk would
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(file, old);
        EXPECT_FALSE(writeFileWhole(file, c.body));
        EXPECT_EQ(readAll(file), old);
        // No temporary file may be left beside the target after a failed write.
        EXPECT_EQ(dir.names(), std::vector<std::string>{"vexil.ini"}) << "temporary removed";
    }

    // The rename fails: a folder stands where the file should go.
    const fs::path blocked = dir.path() / "blocked.ini";
    // A non-empty folder stands at the target, so the final rename cannot replace it. The count of
    // 2 is blocked.ini and vexil.ini.
    fs::create_directory(blocked);
    writeAll(blocked / "inside", "x");
    auto s = std::make_unique<PlotState>();
    setMark(*s, '1', 1, 2, 3, 4);
    EXPECT_FALSE(writeStateFile(*s, blocked.string()));
    EXPECT_EQ(readAll(blocked / "inside"), "x");
    EXPECT_EQ(dir.names().size(), 2u) << "temporary removed";

    // And a good write replaces the old content.
    EXPECT_TRUE(writeStateFile(*s, file.string()));
    EXPECT_EQ(readAll(file), "1:1.000000:2.000000:3.000000:4.000000\n");
}

// Missing parent folders, two levels deep here, are created by the write.
TEST(StateFile, WriteCreatesTheConfigurationFolder) {
    TempFolder dir;
    const fs::path file = dir.path() / "config" / "vexil" / "vexil.ini";
    auto s = std::make_unique<PlotState>();
    setMark(*s, '2', 1, 2, 3, 4);
    ASSERT_TRUE(writeStateFile(*s, file.string()));
    EXPECT_EQ(readAll(file), "2:1.000000:2.000000:3.000000:4.000000\n");
}

TEST(StateFilePath, Choice) {
    struct Case {
        fs::path executable;
        bool writable;
        fs::path config;
        fs::path expected;
    };
    // A writable folder puts the file beside the executable, named after its stem, so vexil.exe
    // gives vexil.ini. Otherwise the configuration folder is used; "vexil-1.2" has the stem
    // "vexil-1". An empty configuration folder leaves the file beside the executable, and a bare
    // name stays relative.
    const Case cases[] = {
        {"/opt/vexil/bin/vexil", true, "/home/u/.config/vexil", "/opt/vexil/bin/vexil.ini"},
        {"/opt/vexil/bin/vexil.exe", true, "/cfg/vexil", "/opt/vexil/bin/vexil.ini"},
        {"/opt/vexil/bin/vexil", false, "/home/u/.config/vexil", "/home/u/.config/vexil/vexil.ini"},
        {"/usr/bin/vexil-1.2", false, "/cfg/vexil", "/cfg/vexil/vexil-1.ini"},
        {"/usr/bin/vexil", false, "", "/usr/bin/vexil.ini"},  // nowhere better to go
        {"vexil", true, "/cfg/vexil", "vexil.ini"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseStateFilePath(c.executable, c.writable, c.config), c.expected)
            << c.executable << " writable " << c.writable;
    }
}

// Only an absolute XDG value is used, with "vexil" added to it. A null, empty or relative one
// falls back to home/.config/vexil, and with no home the result is an empty path.
TEST(StateFilePath, ConfigurationFolder) {
    EXPECT_EQ(configFolderFrom("/xdg", "/home/u"), fs::path("/xdg/vexil"));
    EXPECT_EQ(configFolderFrom(nullptr, "/home/u"), fs::path("/home/u/.config/vexil"));
    EXPECT_EQ(configFolderFrom("", "/home/u"), fs::path("/home/u/.config/vexil"));
    EXPECT_EQ(configFolderFrom("relative/xdg", "/home/u"), fs::path("/home/u/.config/vexil"));
    EXPECT_EQ(configFolderFrom(nullptr, nullptr), fs::path());
    EXPECT_EQ(configFolderFrom(nullptr, ""), fs::path());
}

// folderIsWritable probes by making a file, which it must remove again; a folder that does not
// exist is not writable.
TEST(StateFilePath, BesideAnExecutableInAWritableFolder) {
    TempFolder dir;
    const fs::path exe = dir.path() / "vexil";
    EXPECT_TRUE(folderIsWritable(dir.path()));
    EXPECT_EQ(stateFilePath(exe.string()), (dir.path() / "vexil.ini").string());
    EXPECT_EQ(dir.names(), std::vector<std::string>{}) << "the probe file is removed";
    EXPECT_FALSE(folderIsWritable(dir.path() / "missing"));
}

TEST(StateFilePath, ReadOnlyFolderIsNotWritable) {
    TempFolder dir;
    const fs::path ro = dir.path() / "installed";
    fs::create_directory(ro);
    fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    {
        // Permission bits do not stop the root user, so the test checks by hand that a file cannot
        // be made before it relies on the bits.
        std::ofstream probe(ro / "probe");
        if (probe) {
            probe.close();
            GTEST_SKIP() << "permission bits do not stop this user (running as root?)";
        }
    }
    EXPECT_FALSE(folderIsWritable(ro));
    const std::string path = stateFilePath((ro / "vexil").string());
    // A read-only install folder sends the file somewhere else, under the same file name.
    EXPECT_NE(fs::path(path).parent_path(), ro);
    EXPECT_EQ(fs::path(path).filename(), "vexil.ini");
}

// Regression: a FIFO or a device in place of the state file hung the start for ever (opening
// a FIFO waits for a writer; /dev/zero never ends), with no window and no word. Only a
// regular file is read, a link to one included; anything else is named and skipped.
TEST(StateFile, WhatIsNoRegularFileIsSkippedNotWaitedFor) {
    TempFolder dir;
    const fs::path real = dir.path() / "real.ini";
    writeAll(real, "4:1:2:3:4\n");
    // This FIFO is the target of the link case and is passed to returnsPromptly whenever the
    // case's own path is not a FIFO.
    const fs::path fifo = dir.path() / "fifo.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool read;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, false},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         false},
        {"a link to a FIFO", [&](const fs::path& p) { fs::create_symlink(fifo, p); }, false},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, false},
        {"a link to a regular file", [&](const fs::path& p) { fs::create_symlink(real, p); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir.path() / "vexil.ini").string();
        c.make(path);
        struct Outcome {
            int taken;
            std::string note;
            bool markSet;
        };
        // ASSERT_TRUE(got) below requires the read, run through returnsPromptly, to come back for
        // each kind of file.
        const std::optional<Outcome> got = returnsPromptly<Outcome>(
            [path] {
                auto s = std::make_unique<PlotState>();
                // The note starts as "unset", so the case of a regular file shows that the read
                // clears it to "".
                std::string note = "unset";
                const int taken = readStateFile(*s, path, &note);
                return Outcome{taken, note, s->marks[4].set != 0};
            },
            fs::is_fifo(path) ? path : fifo.string());
        ASSERT_TRUE(got);
        EXPECT_EQ(got->taken, c.read ? 1 : 0);
        EXPECT_EQ(got->markSet, c.read);
        EXPECT_EQ(got->note, c.read ? "" : "Skipped " + path + ": not a regular file");
        std::error_code ec;
        // Each case makes vexil.ini anew, so the file from the case before is removed first.
        fs::remove(path, ec);
    }
}

// A regular file is read no further than the first MiB: whole lines only, and the status
// bar says the rest was left.
TEST(StateFile, OnlyTheFirstMiBIsRead) {
    TempFolder dir;
    const fs::path file = dir.path() / "vexil.ini";
    const std::string first = "1:1:2:3:4\n";
    const std::string second = "2:5:6:7:8\n";
    // A junk line (skipped: far too long) brings the second mark's line to the limit.
    const std::string junk(kKeptFileReadLimit - first.size() - 5 - 1, 'x');
    struct Case {
        const char* name;
        std::string content;
        int taken;
        bool cut;
    };
    const Case cases[] = {
        {"the limit falls inside a line", first + junk + "\n" + second + "3:1:1:1:1\n", 1, true},
        {"exactly the limit", first + junk.substr(5) + "\n" + second, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(file, c.content);
        auto s = std::make_unique<PlotState>();
        std::string note;
        EXPECT_EQ(readStateFile(*s, file.string(), &note), c.taken);
        expectMark(*s, '1', 1, 2, 3, 4);
        EXPECT_EQ(s->marks[2].set, c.cut ? 0 : 1);
        // Mark 3 lies past the limit in the first case and is not in the second case's content at
        // all.
        EXPECT_EQ(s->marks[3].set, 0);
        EXPECT_EQ(note, c.cut ? "Read only the first 1 MiB of " + file.string() : "");
    }
}

// Regression: the state file written over a symbolic link replaced the link with a plain
// file, and the file it pointed at kept the old marks. The write now goes through the link;
// only a regular file (or none) at its end is replaced.
TEST(StateFile, WriteGoesThroughSymbolicLinks) {
    TempFolder dir;
    const fs::path home = dir.path() / "home";
    const fs::path elsewhere = dir.path() / "elsewhere";
    fs::create_directories(home);
    fs::create_directories(elsewhere);
    const fs::path real = elsewhere / "real.ini";
    const fs::path ini = home / "vexil.ini";
    auto s = std::make_unique<PlotState>();
    setMark(*s, '1', 1, 2, 3, 4);
    const std::string expected = "1:1.000000:2.000000:3.000000:4.000000\n";
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a relative link", [&] { fs::create_symlink("../elsewhere/real.ini", ini); }},
        {"a chain of two",
         [&] {
             fs::create_symlink(real, elsewhere / "middle.ini");
             fs::create_symlink(elsewhere / "middle.ini", ini);
         }},
        {"a link to no file yet", [&] { fs::create_symlink(real, ini); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case but the last gives the target old text, which the write through the link must
        // replace.
        if (std::string(c.name) != "a link to no file yet") writeAll(real, "9:9:9:9:9\n");
        c.make();
        ASSERT_TRUE(writeStateFile(*s, ini.string()));
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(ini))) << "the link stays";
        EXPECT_EQ(readAll(real), expected);
        // Every name left must be one of the .ini files the case made, so any temporary file would
        // show up here.
        for (const fs::path& folder : {home, elsewhere})
            for (const auto& e : fs::directory_iterator(folder))
                EXPECT_EQ(e.path().extension(), ".ini") << "temporary left: " << e.path();
        std::error_code ec;
        for (const char* name : {"vexil.ini"})
            fs::remove(home / name, ec);
        fs::remove(elsewhere / "middle.ini", ec);
        fs::remove(real, ec);
    }
}

// Regression: the views were lost without a word; now every write that fails says why, and
// nothing in the way (a folder, a FIFO, the end of a link) is replaced.
TEST(StateFile, FailedWriteSaysWhy) {
    TempFolder dir;
    auto s = std::make_unique<PlotState>();
    setMark(*s, '1', 1, 2, 3, 4);
    const fs::path folder = dir.path() / "folder.ini";
    fs::create_directory(folder);
    const fs::path fifo = dir.path() / "fifo.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path linkToFifo = dir.path() / "link.ini";
    fs::create_symlink(fifo, linkToFifo);
    const fs::path loop = dir.path() / "loop.ini";
    // A link that points at itself makes a loop of symbolic links.
    fs::create_symlink(loop, loop);
    // The parent "file" is a regular file, so the folder above vexil.ini cannot be created.
    const fs::path underAFile = dir.path() / "file" / "vexil.ini";
    writeAll(dir.path() / "file", "");
    struct Case {
        fs::path path;
        const char* why;
    };
    const Case cases[] = {
        {folder, "a folder is in its place"},      {fifo, "not a regular file"},
        {linkToFifo, "not a regular file"},        {loop, "a loop of symbolic links"},
        {underAFile, "its folder cannot be made"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        std::string why;
        EXPECT_FALSE(writeStateFile(*s, c.path.string(), &why));
        EXPECT_EQ(why, c.why);
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(folder));
    // The five entries are the folder, the FIFO, the two links and "file"; none was replaced and
    // none was added.
    EXPECT_EQ(dir.names().size(), 5u) << "no temporary left";
}

TEST(StateFile, FailedWriteInAReadOnlyFolderSaysWhy) {
    TempFolder dir;
    auto s = std::make_unique<PlotState>();
    setMark(*s, '1', 1, 2, 3, 4);
    const fs::path ro = dir.path() / "readonly";
    fs::create_directory(ro);
    fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    // When the bits do not stop this user, the write could succeed, so the test is skipped.
    if (folderIsWritable(ro)) GTEST_SKIP() << "permission bits do not stop this user";
    std::string why;
    EXPECT_FALSE(writeStateFile(*s, (ro / "vexil.ini").string(), &why));
    EXPECT_EQ(why, "no file can be made in its folder");
}

// The fallback is the configuration folder plus the primary's file name. It is empty when the
// primary already lies in that folder, even through "..", and when either argument is empty.
TEST(StateFilePath, Fallback) {
    EXPECT_EQ(stateFallbackPath("/opt/vexil/bin/vexil.ini", "/home/u/.config/vexil"),
              "/home/u/.config/vexil/vexil.ini");
    EXPECT_EQ(stateFallbackPath("/home/u/.config/vexil/vexil.ini", "/home/u/.config/vexil"), "")
        << "already the configuration folder";
    EXPECT_EQ(
        stateFallbackPath("/home/u/.config/vexil/../vexil/vexil.ini", "/home/u/.config/vexil"), "");
    EXPECT_EQ(stateFallbackPath("/opt/vexil/bin/vexil.ini", ""), "");
    EXPECT_EQ(stateFallbackPath("", "/home/u/.config/vexil"), "");
}

// Views that went to the fallback come back at the next start: the place written last is
// read, and a place with no regular file is passed over.
TEST(StateFilePath, TheNextStartReadsThePlaceWrittenLast) {
    TempFolder dir;
    const fs::path primary = dir.path() / "bin" / "vexil.ini";
    const fs::path fallback = dir.path() / "config" / "vexil.ini";
    fs::create_directories(primary.parent_path());
    fs::create_directories(fallback.parent_path());
    // Old files are dated one hour before now on the filesystem clock, and New files are dated
    // now.
    const auto now = fs::file_time_type::clock::now();
    enum Kind { None, Old, New, Folder };
    const auto make = [&](const fs::path& p, Kind kind) {
        std::error_code ec;
        fs::remove_all(p, ec);
        if (kind == Folder) fs::create_directory(p);
        if (kind == Old || kind == New) {
            writeAll(p, "1:1:2:3:4\n");
            fs::last_write_time(p, kind == Old ? now - std::chrono::hours(1) : now);
        }
    };
    struct Case {
        Kind primary, fallback;
        bool readsFallback;
    };
    // The fallback is read only when it is a regular file and the primary is absent, not a regular
    // file or older. Equal times go to the primary, and a folder at the fallback is passed over.
    const Case cases[] = {
        {None, None, false}, {Old, None, false},   {New, Old, false},
        {Old, New, true},    {New, New, false},    {None, Old, true},
        {Folder, Old, true}, {Old, Folder, false}, {Folder, None, false},
    };
    for (const Case& c : cases) {
        make(primary, c.primary);
        make(fallback, c.fallback);
        EXPECT_EQ(stateFileToRead(primary.string(), fallback.string()),
                  c.readsFallback ? fallback.string() : primary.string())
            << "primary " << c.primary << ", fallback " << c.fallback;
    }
    // With no fallback path the primary is read whatever is there.
    EXPECT_EQ(stateFileToRead(primary.string(), ""), primary.string());
}
