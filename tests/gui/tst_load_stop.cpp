// A load that never ends (a data file that is a link to /dev/zero, a FIFO whose writer never
// stops, a compressed file of gigabytes of text) keeps the window answering, and Escape, File >
// Stop Loading or a close stops it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <zstd.h>

#include <QAction>
#include <QDir>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "frame_window.h"
#include "model/plot_state.h"
#include "ui/commands.h"

namespace {

void writeFile(const QString& path, const std::string& content) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << content;
}

// Writes points into a FIFO for as long as it is read: from the moment a reader opens it
// until the reader goes away (or the feeder is told to end).
class FifoFeeder {
  public:
    explicit FifoFeeder(const std::string& path) : thread_([this, path] { feed(path); }) {}
    ~FifoFeeder() {
        quit_ = true;
        thread_.join();
    }
    FifoFeeder(const FifoFeeder&) = delete;
    FifoFeeder& operator=(const FifoFeeder&) = delete;

  private:
    void feed(const std::string& path) {
        int fd = -1;
        while (!quit_ && (fd = open(path.c_str(), O_WRONLY | O_NONBLOCK)) < 0)
            usleep(10000);  // no reader yet
        if (fd < 0) return;
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        for (long i = 0; !quit_; ++i) {
            const std::string line = std::to_string(i) + " " + std::to_string(i % 7) + "\n";
            if (write(fd, line.data(), line.size()) < 0) break;  // the reader is gone
        }
        close(fd);
    }

    std::atomic<bool> quit_{false};
    std::thread thread_;
};

// A small zstd file of 16 GiB of comment lines: 1024 frames of the same 16 MiB, read on one
// after the other.
std::string compressedComments() {
    std::string text;
    while (text.size() < (std::size_t{16} << 20))
        text += "# a comment in a compressed log that runs on and on\n";
    std::string frame(ZSTD_compressBound(text.size()), '\0');
    frame.resize(ZSTD_compress(frame.data(), frame.size(), text.data(), text.size(), 1));
    std::string file;
    for (int i = 0; i < 1024; ++i)
        file += frame;
    return file;
}

struct Window : FrameWindow {
    Window() : FrameWindow(SavedViews::None) {
        panesToStatusBar();
        QDir::setCurrent(dir.path());  // the command files name their data files relatively
        show();
    }
    QString pane() const { return frame.paneText(kPaneMessage); }
};

enum class Source { DevZero, Fifo, Compressed };
enum class Stop { Escape, StopEntry, Close };

}  // namespace

class TestLoadStop : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { std::signal(SIGPIPE, SIG_IGN); }  // the feeder's reader goes away

    void anEndlessLoadIsStopped_data() {
        QTest::addColumn<Source>("source");
        QTest::addColumn<Stop>("stop");
        QTest::newRow("/dev/zero, Escape") << Source::DevZero << Stop::Escape;
        QTest::newRow("/dev/zero, Stop Loading") << Source::DevZero << Stop::StopEntry;
        QTest::newRow("/dev/zero, close") << Source::DevZero << Stop::Close;
        QTest::newRow("FIFO, Escape") << Source::Fifo << Stop::Escape;
        QTest::newRow("FIFO, close") << Source::Fifo << Stop::Close;
        QTest::newRow("compressed, Escape") << Source::Compressed << Stop::Escape;
        QTest::newRow("compressed, close") << Source::Compressed << Stop::Close;
    }

    // Regression: a followed file replaced by a link to /dev/zero froze the window (the
    // progress took the device's size 0 for a finished read), and neither a key nor a close
    // could end the load. Now the window is painted and answers during the load, the stop
    // ends it, and the points read before it are kept (the 11 of a.dat; from the FIFO, the
    // ones that came).
    void anEndlessLoadIsStopped() {
        QFETCH(Source, source);
        QFETCH(Stop, stop);
        Window w;
        writeFile(w.path("a.dat"), "0 0\n1 1\n2 2\n3 3\n4 4\n5 5\n6 6\n7 7\n8 8\n9 9\n10 0\n");
        writeFile(w.path("p.cmd"), "plot a.dat\n");
        w.session.load(w.path("p.cmd").toStdString(), ViewAfterLoad::Full);
        QCOMPARE(w.session.state().totalPoints, 11);

        const std::string endless = w.path("endless.dat").toStdString();
        std::unique_ptr<FifoFeeder> feeder;
        if (source == Source::DevZero) {
            QCOMPARE(symlink("/dev/zero", endless.c_str()), 0);
        } else if (source == Source::Compressed) {
            writeFile(QString::fromStdString(endless), compressedComments());
        } else {
            QCOMPARE(mkfifo(endless.c_str(), 0600), 0);
            feeder = std::make_unique<FifoFeeder>(endless);
        }
        writeFile(w.path("p.cmd"), "plot a.dat\nplot endless.dat\n");

        // Driven from a timer, which fires only while the window answers during the load.
        QString progressSeen;
        bool stopEnabled = false;
        bool openEnabled = true;
        bool stopped = false;
        QTimer driver;
        driver.setInterval(20);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (stopped || !w.pane().startsWith(QStringLiteral("Loading ... "))) return;
            progressSeen = w.pane();
            w.frame.updateCommandStates();  // as opening the File menu does
            stopEnabled = w.frame.action(kCmdStopLoading)->isEnabled();
            openEnabled = w.frame.action(kCmdFileOpen)->isEnabled();
            stopped = true;
            switch (stop) {
                case Stop::Escape:
                    QTest::keyClick(w.frame.view(), Qt::Key_Escape);
                    break;
                case Stop::StopEntry:
                    w.frame.action(kCmdStopLoading)->trigger();
                    break;
                case Stop::Close:
                    w.frame.close();
                    break;
            }
        });
        driver.start();
        w.frame.runCommandId(kCmdReload);  // returns once the load is stopped
        driver.stop();

        QVERIFY(stopped);
        // A compressed file's progress is its compressed bytes read, of its size.
        QVERIFY2(progressSeen.endsWith(source == Source::Compressed ? QStringLiteral(" %")
                                                                    : QStringLiteral(" MB")),
                 qPrintable(progressSeen));
        QVERIFY(stopEnabled);
        QVERIFY(!openEnabled);  // only Stop Loading and Exit during a load
        if (source != Source::Fifo)
            QCOMPARE(w.session.state().totalPoints, 11);
        else
            QVERIFY(w.session.state().totalPoints > 11);
        if (stop == Stop::Close) {
            QVERIFY(!w.frame.isVisible());  // the close asked for during the load was done
        } else {
            QVERIFY(w.frame.isVisible());
            QCOMPARE(w.pane(), QStringLiteral("Loading stopped"));
            QVERIFY(!w.frame.action(kCmdStopLoading)->isEnabled());
            QVERIFY(w.frame.action(kCmdFileOpen)->isEnabled());
        }
    }

    // Escape outside a load is the view's as before, and Stop Loading does nothing.
    void stopOutsideALoadDoesNothing() {
        Window w;
        writeFile(w.path("p.cmd"), "plot a.dat\n");
        writeFile(w.path("a.dat"), "0 0\n1 1\n");
        w.session.load(w.path("p.cmd").toStdString(), ViewAfterLoad::Full);
        w.frame.updateCommandStates();
        QVERIFY(!w.frame.action(kCmdStopLoading)->isEnabled());
        w.frame.stopLoading();
        QVERIFY(w.pane() != QStringLiteral("Loading stopped"));
        w.frame.runCommandId(kCmdReload);
        QCOMPARE(w.session.state().totalPoints, 2);
    }
};

QTEST_MAIN(TestLoadStop)
#include "tst_load_stop.moc"
