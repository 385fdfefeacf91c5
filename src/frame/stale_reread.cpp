#include "frame/stale_reread.h"

#include "app/session.h"
#include "app/take_up_check.h"

namespace {

// How often a re-read that waits for the program to be free asks again.
constexpr int kBusyRetryMs = 100;

}  // namespace

StaleReread::StaleReread(PlotSession& session, std::function<bool()> busy,
                         std::function<void()> reread, QObject* parent)
    : QObject(parent), session_(session), busy_(std::move(busy)), reread_(std::move(reread)) {
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &StaleReread::onStale);
    session_.takeUpCheck().setNotifier([this] {
        // On the checking thread: only a queued call, dropped if this object is gone by then.
        QMetaObject::invokeMethod(this, &StaleReread::onStale, Qt::QueuedConnection);
    });
}

StaleReread::~StaleReread() {
    session_.takeUpCheck().setNotifier(nullptr);
}

void StaleReread::onStale() {
    if (!session_.takeUpCheck().stale() || !session_.followChanges()) return;
    if (busy_()) {
        retry_.start(kBusyRetryMs);
        return;
    }
    reread_();
}
