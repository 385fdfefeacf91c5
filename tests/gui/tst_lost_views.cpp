// Closing the main window when the saved views can be written nowhere (a folder in place of
// vexil.ini, no configuration folder to fall back on): a close by the user says so in a
// box; a close set off by a termination signal says so on standard error, with no box to
// keep the program from ending.

#include <unistd.h>
#include <QMessageBox>
#include <QTemporaryFile>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "app/session.h"
#include "frame/main_frame.h"
#include "gui/frame_window.h"
#include "model/plot_state.h"
#include "platform/qt/close_on_signals.h"
#include "support/on_modal.h"

namespace {

// A frame whose saved views have no place to go.
struct NowhereToKeep : FrameWindow {
    std::string statePath, fallback;
    NowhereToKeep() {
        statePath = session.statePath();
        QDir(dir.path()).mkdir(QStringLiteral("vexil.ini"));
        std::ofstream(path("config").toStdString()) << "a file, not a folder";
        fallback = path("config").toStdString() + "/vexil.ini";
        session.setStateFallbackPath(fallback);
        session.state().marks[1] = ViewMark{1, 1, 2, 3, 4};
        host.setBoxesToStandardError(false);
        show();
    }
    std::string told() const {
        return "The saved views could not be written to " + statePath +
               " (a folder is in its place) nor to " + fallback +
               " (its folder cannot be made): the marks of this run are lost.";
    }
};

// Standard error into a file for the life of the scope.
class StandardErrorToFile {
  public:
    StandardErrorToFile() {
        file_.open();
        std::fflush(stderr);
        saved_ = ::dup(2);
        ::dup2(file_.handle(), 2);
    }
    ~StandardErrorToFile() { restore(); }
    std::string text() {
        restore();
        std::ifstream in(file_.fileName().toStdString(), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

  private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    QTemporaryFile file_;
    int saved_ = -1;
};

}  // namespace

class TestLostViews : public QObject {
    Q_OBJECT

  private slots:
    void closedByTheUserABoxSaysSo();
    // Last: the signal is remembered for the rest of the process.
    void closedByASignalStandardErrorSaysSo();
};

// Regression: the views and marks were lost at close without a word.
void TestLostViews::closedByTheUserABoxSaysSo() {
    NowhereToKeep w;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    onModal([&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (box) {
            text = box->text();
            icon = box->icon();
        }
        dialog->accept();
    });
    QVERIFY(w.frame.close());
    QCOMPARE(text, QString::fromStdString(w.told()));
    QCOMPARE(icon, QMessageBox::Warning);
    QVERIFY(w.session.viewsLost());
}

// Regression: a program ended by SIGTERM lost the views with exit status 0 and no word.
void TestLostViews::closedByASignalStandardErrorSaysSo() {
    NowhereToKeep w;
    QVERIFY(w.program.closeOnSignals());
    bool boxShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&boxShown] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            boxShown = true;
            modal->close();  // let the test go on to fail instead of waiting
        }
    });
    watch.start(10);
    StandardErrorToFile error;
    std::raise(SIGTERM);
    QTRY_VERIFY(!w.frame.isVisible());
    watch.stop();
    QVERIFY(!boxShown);
    QVERIFY(terminationRequested());
    QCOMPARE(QString::fromStdString(error.text()),
             QString::fromStdString("vexil: " + w.told() + "\n"));
    QVERIFY(w.session.viewsLost());
}

QTEST_MAIN(TestLostViews)
#include "tst_lost_views.moc"
