#include "frame/load_progress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <algorithm>

#include "frame/main_frame.h"
#include "platform/host.h"
#include "util/progress.h"

namespace {

constexpr qint64 kQuietMilliseconds = 500;  // a read shorter than this shows nothing
constexpr qint64 kPumpMilliseconds = 100;   // the window is painted this often at most

struct Progress {
    QPointer<CMainFrame> frame;
    QElapsedTimer sinceStart;
    QElapsedTimer sincePump;
    long long lastDone = -1;
    bool shown = false;
};

Progress& progress() {
    static Progress instance;
    return instance;
}

void onProgress(long long done, long long total) {
    Progress& p = progress();
    if (!p.frame) return;
    if (p.lastDone < 0 || done < p.lastDone) {  // a new read
        p.sinceStart.start();
        p.sincePump.invalidate();
        p.shown = false;
    }
    p.lastDone = done;
    const bool finished = total >= 0 && done >= total;
    if (finished) {
        p.lastDone = -1;
        if (p.shown) p.frame->setPaneText(kPaneMessage, QStringLiteral("Ready"));
        return;
    }
    if (p.sinceStart.elapsed() < kQuietMilliseconds) return;
    if (p.sincePump.isValid() && p.sincePump.elapsed() < kPumpMilliseconds) return;
    const QString text =
        total > 0
            ? QStringLiteral("Loading ... %1 %").arg(std::min<long long>(99, done * 100 / total))
            : QStringLiteral("Loading ... %1 MB").arg(done >> 20);
    p.frame->setPaneText(kPaneMessage, text);
    p.shown = true;
    p.frame->setLoading(true);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (p.frame) p.frame->setLoading(false);
    p.sincePump.start();
}

}  // namespace

void showLoadProgressIn(CMainFrame* frame) {
    progress() = Progress{};
    progress().frame = frame;
    setProgressListener(frame ? onProgress : nullptr);
}
