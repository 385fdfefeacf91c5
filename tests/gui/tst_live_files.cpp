// The window and the files it shows: reloads set off by changes of the files (Follow File
// Changes), and files dropped on the window.

#include <sys/stat.h>
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/session.h"
#include "frame/file_watch.h"
#include "frame/main_frame.h"
#include "gui/frame_window.h"
#include "model/plot_state.h"
#include "platform/host.h"
#include "platform/qt/qt_host.h"
#include "ui/commands.h"
#include "ui/qt/child_view.h"
#include "util/open_file.h"

namespace {

constexpr int kWaitMs = 5000;

void writeFile(const QString& path, const std::string& content) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << content;
}

void appendFile(const QString& path, const std::string& content) {
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::app);
    out << content;
}

std::string points(int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i)
        s += std::to_string(i) + " " + std::to_string(i % 5) + "\n";
    return s;
}

// A frame served by a Qt host, shown, with the files of one case in its own folder.
struct Window : FrameWindow {
    Window() : FrameWindow(SavedViews::None) {
        panesToStatusBar();
        show();
    }
    // Loads a command file as start-up does; the window's watch follows its files from then.
    void load(const char* name) { session.load(path(name).toStdString(), ViewAfterLoad::Full); }
    int points() const { return session.state().totalPoints; }
};

// Drags local files over the view and drops them there, as a file manager does. Returns
// whether the window took the drop.
bool dropUrls(Window& w, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = w.frame.view()->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w.frame, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w.frame, &dropped);
    return dropped.isAccepted();
}
bool drop(Window& w, const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    return dropUrls(w, urls);
}

// A file named by bytes that are not UTF-8 ("caf\xE9" in Latin-1), made beside `folder`'s
// files: its bytes, and its file: URL as a file manager writes it (percent escapes of bytes).
struct Latin1File {
    std::string bytes;
    QUrl url;
    Latin1File(const QString& folder, const std::string& name, const std::string& content)
        : bytes(folder.toStdString() + "/" + name),
          url(QUrl::fromEncoded("file://" +
                                QByteArray::fromStdString(bytes).toPercentEncoding("/"))) {
        std::ofstream(bytes, std::ios::binary) << content;
    }
    void append(const std::string& content) const {
        std::ofstream(bytes, std::ios::binary | std::ios::app) << content;
    }
};

// A FileWatch of its own on a session that loaded p.cmd of a folder of its own: the reloads it
// asks for are only counted, so a case sees exactly what the watch noticed.
struct Watched {
    QTemporaryDir dir;
    PlotSession session;
    int reloads = 0;
    FileWatch watch{session, [] { return false; }, [this] { ++reloads; }};

    QString path(const QString& name) const { return dir.filePath(name); }
    std::string local(const QString& name) const { return path(name).toStdString(); }
    // Loads p.cmd of the given text.
    void load(const std::string& commands) {
        writeFile(path(QStringLiteral("p.cmd")), commands);
        QDir::setCurrent(dir.path());
        session.load(local(QStringLiteral("p.cmd")), ViewAfterLoad::Full);
        watch.rewatch();
    }
    // `name` names `target` from now on, as `ln -sfn target name` does it: a new link under
    // another name renamed over the old name, so the name never names nothing.
    void pointLink(const QString& name, const QString& target) const {
        const std::string tmp = local(name + QStringLiteral(".ln-tmp"));
        QCOMPARE(symlink(target.toStdString().c_str(), tmp.c_str()), 0);
        QCOMPARE(std::rename(tmp.c_str(), local(name).c_str()), 0);
    }
};

// One thing done to the files: either it must ask for a reload, or (a folder on the way made)
// it must move the watch down to `folder` and ask for none.
struct FileEvent {
    const char* what;
    std::function<void(Watched&)> act;
    const char* folder = nullptr;
};

// Files as a load of a command file found them, and what is then done to them, one event
// after another.
struct FileStory {
    const char* name;
    const char* commands;
    std::function<void(Watched&)> before;
    std::vector<FileEvent> events;
};

void write(Watched& w, const char* name, int to) {
    writeFile(w.path(QString::fromLatin1(name)), points(0, to));
}
void append(Watched& w, const char* name) {
    appendFile(w.path(QString::fromLatin1(name)), "100 1\n");
}

std::vector<FileStory> fileStories() {
    const auto twoFilesAndALink = [](Watched& w) {
        write(w, "a.dat", 10);
        write(w, "b.dat", 20);
        w.pointLink(QStringLiteral("d.dat"), QStringLiteral("a.dat"));
    };
    const auto fifo = [](Watched& w) {
        QCOMPARE(mkfifo(w.local(QStringLiteral("f.fifo")).c_str(), 0600), 0);
    };
    return {
        {"a link re-pointed as ln -sfn does",
         "plot d.dat\n",
         twoFilesAndALink,
         {{"pointed at b.dat", [](Watched& w) { w.pointLink("d.dat", "b.dat"); }},
          {"b.dat written", [](Watched& w) { append(w, "b.dat"); }},
          {"pointed at a.dat again", [](Watched& w) { w.pointLink("d.dat", "a.dat"); }},
          {"a.dat written", [](Watched& w) { append(w, "a.dat"); }}}},
        {"two names of one file, one re-pointed",
         "plot d.dat\nplot a.dat\n",
         twoFilesAndALink,
         {{"pointed at b.dat", [](Watched& w) { w.pointLink("d.dat", "b.dat"); }},
          {"a.dat written", [](Watched& w) { append(w, "a.dat"); }},
          {"b.dat written", [](Watched& w) { append(w, "b.dat"); }}}},
        {"a link removed and made again",
         "plot d.dat\n",
         twoFilesAndALink,
         {{"removed", [](Watched& w) { QVERIFY(QFile::remove(w.path("d.dat"))); }},
          {"made again",
           [](Watched& w) {
               QCOMPARE(symlink("a.dat", w.local(QStringLiteral("d.dat")).c_str()), 0);
           }},
          {"a.dat written", [](Watched& w) { append(w, "a.dat"); }}}},
        {"a file replaced by a link to a FIFO",
         "plot d.dat\n",
         [](Watched& w) { write(w, "d.dat", 10); },
         {{"replaced",
           [fifo](Watched& w) {
               fifo(w);
               w.pointLink("d.dat", "f.fifo");
           }}}},
        {"a link re-pointed to a FIFO",
         "plot d.dat\n",
         twoFilesAndALink,
         {{"pointed at the FIFO",
           [fifo](Watched& w) {
               fifo(w);
               w.pointLink("d.dat", "f.fifo");
           }},
          {"pointed at b.dat", [](Watched& w) { w.pointLink("d.dat", "b.dat"); }}}},
        {"a link into another folder whose file is saved by rename",
         "plot d.dat\n",
         [](Watched& w) {
             QVERIFY(QDir(w.dir.path()).mkpath("real"));
             write(w, "real/a.dat", 10);
             w.pointLink("d.dat", "real/a.dat");
         },
         {{"saved by rename",
           [](Watched& w) {
               write(w, "real/a.new", 30);
               QCOMPARE(std::rename(w.local("real/a.new").c_str(), w.local("real/a.dat").c_str()),
                        0);
           }},
          {"written", [](Watched& w) { append(w, "real/a.dat"); }}}},
        {"a folder removed and made again with the file",
         "plot sub/d.dat\n",
         [](Watched& w) {
             QVERIFY(QDir(w.dir.path()).mkpath("sub"));
             write(w, "sub/d.dat", 10);
         },
         {{"folder removed", [](Watched& w) { QVERIFY(QDir(w.path("sub")).removeRecursively()); }},
          {"folder made again", [](Watched& w) { QVERIFY(QDir(w.dir.path()).mkpath("sub")); },
           "sub"},
          {"file made again", [](Watched& w) { write(w, "sub/d.dat", 20); }},
          {"file written", [](Watched& w) { append(w, "sub/d.dat"); }}}},
        {"a file made after the load in folders that did not exist",
         "plot new/deeper/d.dat\n",
         [](Watched&) {},
         {{"first folder made", [](Watched& w) { QVERIFY(QDir(w.dir.path()).mkpath("new")); },
           "new"},
          {"second folder made", [](Watched& w) { QVERIFY(QDir(w.path("new")).mkpath("deeper")); },
           "new/deeper"},
          {"file made", [](Watched& w) { write(w, "new/deeper/d.dat", 10); }},
          {"file written", [](Watched& w) { append(w, "new/deeper/d.dat"); }}}},
        {"a file made after the load with its folders at once",
         "plot new/deeper/d.dat\n",
         [](Watched&) {},
         {{"made",
           [](Watched& w) {
               QVERIFY(QDir(w.dir.path()).mkpath("new/deeper"));
               write(w, "new/deeper/d.dat", 10);
           }},
          {"file written", [](Watched& w) { append(w, "new/deeper/d.dat"); }}}},
    };
}

}  // namespace

class TestLiveFiles : public QObject {
    Q_OBJECT

  private slots:
    void followIsACheckItemOfTheViewMenuAndStartsOn() {
        Window w;
        QAction* a = w.frame.action(kCmdFollowChanges);
        QVERIFY(a);
        QVERIFY(a->isCheckable());
        QVERIFY(a->isChecked());
        QCOMPARE(a->text(), QStringLiteral("&Follow File Changes"));
        a->trigger();
        QVERIFY(!w.session.followChanges());
        w.frame.updateCommandStates();
        QVERIFY(!a->isChecked());
    }

    void watchesTheCommandFileAndItsDataFiles() {
        Window w;
        writeFile(w.path("d.dat"), points(0, 10));
        writeFile(w.path("p.cmd"), "plot d.dat\n");
        QDir::setCurrent(w.dir.path());
        w.load("p.cmd");
        QCOMPARE(w.frame.fileWatch()->watchedPaths(),
                 QStringList({w.path("p.cmd"), w.path("d.dat")}));
    }

    void aRewrittenDataFileReloadsKeepingTheZoom() {
        Window w;
        writeFile(w.path("d.dat"), points(0, 100));
        writeFile(w.path("p.cmd"), "plot d.dat line\n");
        QDir::setCurrent(w.dir.path());
        w.load("p.cmd");
        QCOMPARE(w.points(), 101);
        w.session.state().view = ViewWindow{20, 1, 40, 3};
        writeFile(w.path("d.dat"), points(0, 150));
        QTRY_COMPARE_WITH_TIMEOUT(w.points(), 151, kWaitMs);
        const ViewWindow& v = w.session.state().view;
        QCOMPARE(v.xFrom, 20.0);
        QCOMPARE(v.xTo, 40.0);
        QCOMPARE(v.yFrom, 1.0);
        QCOMPARE(v.yTo, 3.0);
    }

    // An editor's save: the new text is written to another file that is renamed over the old
    // one. The watch of the old file ends with it; the new one must be watched again.
    void aFileReplacedByRenameIsWatchedAgain() {
        Window w;
        writeFile(w.path("d.dat"), points(0, 10));
        writeFile(w.path("p.cmd"), "plot d.dat\n");
        QDir::setCurrent(w.dir.path());
        w.load("p.cmd");
        for (int round = 1; round <= 2; ++round) {
            writeFile(w.path("d.tmp"), points(0, 10 + round * 10));
            QCOMPARE(std::rename(qPrintable(w.path("d.tmp")), qPrintable(w.path("d.dat"))), 0);
            QTRY_COMPARE_WITH_TIMEOUT(w.points(), 11 + round * 10, kWaitMs);
        }
        // A plain write after the renames is seen too.
        appendFile(w.path("d.dat"), "100 1\n");
        QTRY_COMPARE_WITH_TIMEOUT(w.points(), 32, kWaitMs);
    }

    // Changes that a watch of the files alone never sees: links re-pointed, removed and made
    // again, or saved by rename where they point; files replaced by links to FIFOs; folders
    // removed and made again, or made after the load. Each event must ask for a reload, or, a
    // folder on the way made, move the watch down to it and ask for none.
    void followsFilesThroughLinksAndFoldersThatComeBack() {
        for (const FileStory& story : fileStories()) {
            Watched w;
            story.before(w);
            w.load(story.commands);
            for (const FileEvent& e : story.events) {
                const QByteArray where = QByteArray(story.name) + ": " + e.what;
                QTRY_VERIFY2_WITH_TIMEOUT(!w.watch.reloadPending(), where.constData(), kWaitMs);
                const int before = w.reloads;
                e.act(w);
                if (QTest::currentTestFailed()) return;
                if (e.folder) {
                    const QString folder = w.path(QString::fromLatin1(e.folder));
                    QTRY_VERIFY2_WITH_TIMEOUT(w.watch.watchedFolders().contains(folder),
                                              where.constData(), kWaitMs);
                    w.watch.checkFiles();
                    QVERIFY2(!w.watch.reloadPending() && w.reloads == before, where.constData());
                } else {
                    QTRY_VERIFY2_WITH_TIMEOUT(w.reloads > before, where.constData(), kWaitMs);
                }
            }
        }
    }

    // A change the system does not report (a network file system, a full watch table) is
    // still seen, by the look at the files taken about once a second.
    void aChangeNotReportedIsSeenByTheLookEverySecond() {
        const std::vector<FileEvent> events = {
            {"a.dat written", [](Watched& w) { append(w, "a.dat"); }},
            {"link pointed at b.dat", [](Watched& w) { w.pointLink("d.dat", "b.dat"); }},
            {"link removed", [](Watched& w) { QVERIFY(QFile::remove(w.path("d.dat"))); }},
            {"link made again",
             [](Watched& w) {
                 QCOMPARE(symlink("a.dat", w.local(QStringLiteral("d.dat")).c_str()), 0);
             }},
        };
        Watched w;
        write(w, "a.dat", 10);
        write(w, "b.dat", 20);
        w.pointLink(QStringLiteral("d.dat"), QStringLiteral("a.dat"));
        w.load("plot d.dat\n");
        w.watch.setNoticesHeard(false);
        for (const FileEvent& e : events) {
            QTRY_VERIFY2_WITH_TIMEOUT(!w.watch.reloadPending(), e.what, kWaitMs);
            const int before = w.reloads;
            e.act(w);
            QTRY_VERIFY2_WITH_TIMEOUT(w.reloads > before, e.what, kWaitMs);
        }
    }

    // The look every second reloads nothing while the followed files stay as they were: read,
    // with other files of their folder made and written, behind a link that stays.
    void unchangedFilesAreNotReloadedByTheLook() {
        Watched w;
        write(w, "a.dat", 10);
        w.pointLink(QStringLiteral("d.dat"), QStringLiteral("a.dat"));
        w.load("plot d.dat\n");
        w.session.reload();  // reads every file again
        write(w, "other.dat", 5);
        append(w, "other.dat");
        w.watch.checkFiles();
        QTest::qWait(2 * FileWatch::kIdentityCheckMs + 200);  // lets two looks run
        w.watch.checkFiles();
        QVERIFY(!w.watch.reloadPending());
        QCOMPARE(w.reloads, 0);
    }

    // A data file replaced by a link to a FIFO no program writes to: the reload waits for a
    // writer no longer than the open allows, says why the file gave nothing, and the window
    // goes on following the file.
    void aDataFileReplacedByALinkToAFifoReloadsWithoutHanging() {
        struct FifoWait {
            int kept = fifoWaitMilliseconds();
            FifoWait() { setFifoWaitMilliseconds(300); }
            ~FifoWait() { setFifoWaitMilliseconds(kept); }
        } shortWait;
        Window w;
        writeFile(w.path("d.dat"), points(0, 10));
        writeFile(w.path("p.cmd"), "plot d.dat\n");
        QDir::setCurrent(w.dir.path());
        w.load("p.cmd");
        QCOMPARE(w.points(), 11);
        QCOMPARE(mkfifo(qPrintable(w.path("f.fifo")), 0600), 0);
        QCOMPARE(symlink("f.fifo", qPrintable(w.path("d.tmp"))), 0);
        QCOMPARE(std::rename(qPrintable(w.path("d.tmp")), qPrintable(w.path("d.dat"))), 0);
        QTRY_COMPARE_WITH_TIMEOUT(w.points(), 0, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(w.frame.paneText(kPaneMessage)
                                     .contains(QStringLiteral("No program opened it for writing")),
                                 kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!w.frame.fileWatch()->reloadPending(), kWaitMs);
        // A file again, saved by rename: followed as before.
        writeFile(w.path("d.tmp"), points(0, 20));
        QCOMPARE(std::rename(qPrintable(w.path("d.tmp")), qPrintable(w.path("d.dat"))), 0);
        QTRY_COMPARE_WITH_TIMEOUT(w.points(), 21, kWaitMs);
    }

    void switchedOffNothingReloads() {
        Window w;
        writeFile(w.path("d.dat"), points(0, 10));
        writeFile(w.path("p.cmd"), "plot d.dat\n");
        QDir::setCurrent(w.dir.path());
        w.load("p.cmd");
        w.frame.runCommandId(kCmdFollowChanges);
        appendFile(w.path("d.dat"), points(11, 20));
        QTest::qWait(3 * 300);
        QCOMPARE(w.points(), 11);
        QVERIFY(!w.frame.fileWatch()->reloadPending());
    }

    // `exit` (and `usage`) in the file ask to end the program; a reload set off by a change
    // of the files must never end it, whatever the file asks.
    void aReloadOfAFileThatAsksToEndLeavesTheWindowOpen() {
        Window w;
        writeFile(w.path("d.dat"), points(0, 10));
        writeFile(w.path("p.cmd"), "plot d.dat\nexit\n");
        QDir::setCurrent(w.dir.path());
        w.load("p.cmd");
        appendFile(w.path("d.dat"), points(11, 20));
        QTRY_COMPARE_WITH_TIMEOUT(w.points(), 21, kWaitMs);
        QCOMPARE(w.session.state().exitRequests, 1);
        QVERIFY(!w.frame.fileWatch()->reloadPending());
        QVERIFY(w.frame.isVisible());
    }

    // A log changed in place (the same file) where the take-up does not sample it, then
    // grown, was shown as an append until F5. The take-up's proof fails off the window's
    // thread and the window reads the file whole: line 10000, made a comment, is gone.
    void aLogChangedInPlaceBeforeItsEndIsReadWhole() {
        Window w;
        std::string log;
        char line[32];
        for (int i = 0; i < 30000; ++i) {
            std::snprintf(line, sizeof line, "%07d %07d\n", i, i % 1000);
            log += line;
        }
        writeFile(w.path("d.dat"), log);
        writeFile(w.path("p.cmd"), "plot d.dat line\n");
        QDir::setCurrent(w.dir.path());
        w.load("p.cmd");
        QCOMPARE(w.points(), 30000);
        {
            std::fstream f(w.path("d.dat").toStdString(),
                           std::ios::binary | std::ios::in | std::ios::out);
            f.seekp(10000 * 16);
            f.put('#');
        }
        appendFile(w.path("d.dat"), "0030000 0000999\n0030001 0000999\n");
        QTRY_COMPARE_WITH_TIMEOUT(w.points(), 30001, kWaitMs);
    }

    // A reload must not run while a drag of a pointer tool is in progress (nor a dialog):
    // it waits and runs once the drag is over.
    void aReloadWaitsForTheDragToEnd() {
        Window w;
        writeFile(w.path("d.dat"), points(0, 10));
        writeFile(w.path("p.cmd"), "plot d.dat\n");
        QDir::setCurrent(w.dir.path());
        w.load("p.cmd");
        w.session.interaction().pointerButton = MouseButton::Left;
        QVERIFY(w.frame.busyForReload());
        appendFile(w.path("d.dat"), points(11, 20));
        QTRY_VERIFY_WITH_TIMEOUT(w.frame.fileWatch()->reloadPending(), kWaitMs);
        QTest::qWait(600);
        QCOMPARE(w.points(), 11);
        w.session.interaction().pointerButton = MouseButton::None;
        QTRY_COMPARE_WITH_TIMEOUT(w.points(), 21, kWaitMs);
    }

    void droppedFilesOpenTheFirstAndSaySoForSeveral() {
        Window w;
        writeFile(w.path("a.cmd"), "title A\nplot embeded\n1 1\n2 2\nend\n");
        writeFile(w.path("b.cmd"), "title B\nplot embeded\n1 1\nend\n");
        QVERIFY(drop(w, {w.path("a.cmd"), w.path("b.cmd")}));
        QCOMPARE(w.session.state().plotTitle, std::string("A"));
        QCOMPARE(w.points(), 2);
        QVERIFY(w.frame.paneText(kPaneMessage).startsWith(QStringLiteral("2 files dropped")));
        QVERIFY(w.frame.fileWatch()->watchedPaths().contains(w.path("a.cmd")));

        // One file: opened, no word about others.
        w.frame.setPaneText(kPaneMessage, QStringLiteral("Ready"));
        QVERIFY(drop(w, {w.path("b.cmd")}));
        QCOMPARE(w.session.state().plotTitle, std::string("B"));
        QCOMPARE(w.frame.paneText(kPaneMessage), QStringLiteral("Ready"));
    }

    // Regression: a file named by bytes that are not UTF-8 could not be dropped (its URL came
    // back with U+FFFD for the byte) nor followed (the watch looked at that other name).
    void aFileNamedInLatin1IsDroppedAndFollowed() {
        Window w;
        const Latin1File cmd(w.dir.path(), "caf\xE9.cmd",
                             "title Cafe\nplot embeded\n1 1\n2 2\nend\n");
        QVERIFY(dropUrls(w, {cmd.url}));
        QCOMPARE(w.session.state().plotTitle, std::string("Cafe"));
        QCOMPARE(w.points(), 2);

        Watched watched;
        const Latin1File data(watched.dir.path(), "d\xE9.dat", points(0, 10));
        watched.load("plot d\xE9.dat\n");  // the command file names it by its bytes
        QCOMPARE(watched.session.state().totalPoints, 11);
        data.append(points(11, 20));
        QTRY_VERIFY_WITH_TIMEOUT(watched.reloads > 0, kWaitMs);
    }

    // File > Recent Files: numbered entries, most recent first; a file gone since is greyed.
    void recentFilesMenuGreysMissingFiles() {
        Window w;
        QMenu* recent = w.frame.recentMenu();
        QVERIFY(recent);
        emit recent->aboutToShow();
        QCOMPARE(recent->actions().size(), 1);
        QVERIFY(!recent->actions().at(0)->isEnabled());  // nothing yet

        writeFile(w.path("a.cmd"), "plot embeded\n1 1\nend\n");
        writeFile(w.path("b&c.cmd"), "plot embeded\n1 1\n2 2\nend\n");
        w.load("a.cmd");
        w.load("b&c.cmd");
        QVERIFY(QFile::remove(w.path("a.cmd")));
        emit recent->aboutToShow();
        const QList<QAction*> entries = recent->actions();
        QCOMPARE(entries.size(), 4);  // the two files, then a separator and "Clear List"
        QCOMPARE(entries.at(0)->text(), QStringLiteral("&1 ") + w.path("b&&c.cmd"));
        QVERIFY(entries.at(0)->isEnabled());
        QCOMPARE(entries.at(1)->text(), QStringLiteral("&2 ") + w.path("a.cmd"));
        QVERIFY(!entries.at(1)->isEnabled());

        // Chosen, an entry loads its file.
        w.load("a.cmd");  // cannot be opened: the list stays
        entries.at(0)->trigger();
        QCOMPARE(w.points(), 2);
    }

    // File > Recent Files > Clear List empties the list and the file that keeps it.
    void recentFilesClearList() {
        Window w;
        const QString listFile = w.path("recent-files");
        w.session.setRecentFilesFile(listFile.toStdString());
        writeFile(w.path("a.cmd"), "plot embeded\n1 1\nend\n");
        w.load("a.cmd");
        QVERIFY(QFileInfo(listFile).size() > 0);
        QMenu* recent = w.frame.recentMenu();
        emit recent->aboutToShow();
        QAction* clear = recent->actions().last();
        QCOMPARE(clear->text(), QStringLiteral("Clear List"));
        QVERIFY(recent->actions().at(1)->isSeparator());
        QVERIFY(clear->isEnabled());
        clear->trigger();
        QVERIFY(w.session.recentFiles().empty());
        QVERIFY(QFileInfo::exists(listFile));
        QCOMPARE(QFileInfo(listFile).size(), qint64(0));
        emit recent->aboutToShow();
        QCOMPARE(recent->actions().size(), 1);  // "(none)" again
        QVERIFY(!recent->actions().at(0)->isEnabled());
    }

    void aDragWithoutLocalFilesIsRefused() {
        Window w;
        QMimeData data;
        data.setText(QStringLiteral("plot embeded"));
        data.setUrls({QUrl(QStringLiteral("https://example.org/p.cmd"))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        enter.setAccepted(false);
        QApplication::sendEvent(&w.frame, &enter);
        QVERIFY(!enter.isAccepted());
    }
};

QTEST_MAIN(TestLiveFiles)
#include "tst_live_files.moc"
