/*
 * Checks prefix claims on a worker thread that the first non-empty check() starts. The caller
 * hands over a batch of PrefixClaims; run() takes it under mutex_, tests each claim with
 * prefixUnchanged while the lock is released, and on the first changed prefix sets stale_ and
 * calls the notifier. A newer batch replaces one still waiting. forget() raises epoch_, so a
 * result already in flight is dropped instead of marking the state stale.
 */
#include "app/take_up_check.h"

#include <optional>
#include <utility>

#include "input/append_read.h"

TakeUpCheck::~TakeUpCheck() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        // Setting cancel_ lets a check in progress stop early, so the join below does not wait for
        // the whole batch.
        cancel_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void TakeUpCheck::check(std::vector<PrefixClaim> claims) {
    if (claims.empty()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the latest batch is kept; any batch that was still waiting is replaced unchecked.
        waiting_ = std::move(claims);
        hasWaiting_ = true;
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
}

void TakeUpCheck::forget() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++epoch_;
    waiting_.clear();
    hasWaiting_ = false;
    stale_ = false;
    if (running_) cancel_ = true;
}

void TakeUpCheck::setNotifier(std::function<void()> notify) {
    std::lock_guard<std::mutex> lock(mutex_);
    notify_ = std::move(notify);
}

bool TakeUpCheck::stale() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stale_;
}

bool TakeUpCheck::waitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return wake_.wait_for(lock, timeout, [this] { return !running_ && !hasWaiting_; });
}

void TakeUpCheck::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || hasWaiting_; });
        if (quit_) return;
        const std::vector<PrefixClaim> claims = std::move(waiting_);
        waiting_.clear();
        hasWaiting_ = false;
        running_ = true;
        cancel_ = false;
        const std::uint64_t epoch = epoch_;
        lock.unlock();

        bool changed = false, cancelled = false;
        for (const PrefixClaim& claim : claims) {
            // An empty result means the check was stopped through cancel_; it counts as no answer,
            // not as a change.
            const std::optional<bool> unchanged = prefixUnchanged(claim, cancel_);
            if (!unchanged) {
                cancelled = true;
                break;
            }
            if (!*unchanged) {
                changed = true;
                break;
            }
        }

        lock.lock();
        running_ = false;
        if (changed && !cancelled && epoch == epoch_ && !quit_) {
            stale_ = true;
            hasWaiting_ = false;  // the whole read to come makes what waits moot
            waiting_.clear();
            // The notifier runs on the worker thread with mutex_ held, so it must not call
            // stale(), check() or any other member that locks it.
            if (notify_) notify_();
        }
        wake_.notify_all();
    }
}
