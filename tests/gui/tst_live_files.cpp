// The window and the files it shows: reloads set off by changes of the files (Follow File
// Changes), and files dropped on the window.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/qt/file_watch.h"
#include "app/session.h"
#include "frame/main_frame.h"
#include "gui/frame_window.h"
#include "model/plot_state.h"
#include "platform/host.h"
#include "platform/qt/qt_host.h"
#include "ui/commands.h"
#include "ui/qt/child_view.h"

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
    // Loads a command file as start-up does and starts watching its files.
    void load(const char* name) {
        session.load(path(name).toStdString(), 1);
        frame.watchLoadedFiles();
    }
    int points() const { return session.state().totalPoints; }
};

// Drags local files over the view and drops them there, as a file manager does. Returns
// whether the window took the drop.
bool drop(Window& w, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    data.setUrls(urls);
    const QPoint at = w.frame.view()->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w.frame, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w.frame, &dropped);
    return dropped.isAccepted();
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
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0)->text(), QStringLiteral("&1 ") + w.path("b&&c.cmd"));
        QVERIFY(entries.at(0)->isEnabled());
        QCOMPARE(entries.at(1)->text(), QStringLiteral("&2 ") + w.path("a.cmd"));
        QVERIFY(!entries.at(1)->isEnabled());

        // Chosen, an entry loads its file.
        w.load("a.cmd");  // cannot be opened: the list stays
        entries.at(0)->trigger();
        QCOMPARE(w.points(), 2);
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
