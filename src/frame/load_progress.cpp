#include "frame/load_progress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "app/session.h"
#include "frame/main_frame.h"
#include "platform/host.h"

namespace {

constexpr qint64 kQuietMilliseconds = 500;  // a read shorter than this shows nothing
constexpr qint64 kPumpMilliseconds = 100;   // the window is painted this often at most

// Installed on the application while the events are pumped in the middle of a load: the
// menus work (File > Stop Loading, Exit), Escape stops the load, and any other input to the
// main window is dropped, as it would act on a plot that is half loaded.
class LoadInputFilter : public QObject {
  public:
    explicit LoadInputFilter(CMainFrame* frame) : frame_(frame) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!isInput(event->type()) || !watched->isWidgetType()) return false;
        // The menu bar, the menus and any other window (a box) keep their input.
        if (qobject_cast<QMenuBar*>(watched) || static_cast<QWidget*>(watched)->window() != frame_)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();  // no accelerator fires during a load
            return true;
        }
        if (event->type() == QEvent::KeyPress && frame_ &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            frame_->stopLoading();
        return true;
    }

  private:
    static bool isInput(QEvent::Type type) {
        switch (type) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TabletPress:
            case QEvent::TabletMove:
            case QEvent::TabletRelease:
                return true;
            default:
                return false;
        }
    }

    QPointer<CMainFrame> frame_;
};

// What the listener of one window keeps between the reports of its loads.
struct Progress {
    QPointer<CMainFrame> frame;
    QElapsedTimer sinceStart;
    QElapsedTimer sincePump;
    long long lastDone = -1;
    bool shown = false;
};

void pumpEvents(CMainFrame* frame) {
    LoadInputFilter filter(frame);
    QCoreApplication::instance()->installEventFilter(&filter);
    frame->setLoading(true);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::instance()->removeEventFilter(&filter);
}

void onProgress(Progress& p, long long done, long long total) {
    if (!p.frame) return;
    const bool stopped = p.frame->session().loadStopRequested();
    if (p.lastDone < 0 || done < p.lastDone) {  // a new read
        p.sinceStart.start();
        p.sincePump.invalidate();
        p.shown = false;
    }
    p.lastDone = done;
    const bool finished = total >= 0 && done >= total;
    if (finished) {
        p.lastDone = -1;
        if (p.shown && !stopped) p.frame->setPaneText(kPaneMessage, QStringLiteral("Ready"));
        return;
    }
    if (p.sinceStart.elapsed() < kQuietMilliseconds) return;
    if (p.sincePump.isValid() && p.sincePump.elapsed() < kPumpMilliseconds) return;
    if (!stopped) {
        const QString text = total > 0 ? QStringLiteral("Loading ... %1 %")
                                             .arg(std::min<long long>(99, done * 100 / total))
                                       : QStringLiteral("Loading ... %1 MB").arg(done >> 20);
        p.frame->setPaneText(kPaneMessage, text);
    }
    p.shown = true;
    pumpEvents(p.frame);
    if (p.frame) p.frame->setLoading(false);
    p.sincePump.start();
}

}  // namespace

void showLoadProgressIn(CMainFrame& frame) {
    auto progress = std::make_shared<Progress>();
    progress->frame = &frame;
    frame.session().setProgressListener(
        [progress](long long done, long long total) { onProgress(*progress, done, total); });
}
