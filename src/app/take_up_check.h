#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "model/read_stop.h"

// The proof behind the take-ups of a live reload. A take-up is shown at once, on the word of
// a quick look at the file; what it took for granted (its PrefixClaims: the bytes read before
// are still there) is checked here afterwards, on a thread of its own, by hashing those bytes
// again at the speed the disk or the page cache gives them. A claim found false makes the
// check stale: the owner then reads every file whole (a live reload without take-up).
//
// One check runs at a time, to its end: a check asked for meanwhile waits, and a newer one
// takes its place (its claims cover the longer prefix, which holds the older one). So a log
// that grows all the time is still proven, one check after the other, however long a check
// takes. A load that read every file whole makes what runs moot: it is cancelled.
class TakeUpCheck {
  public:
    TakeUpCheck() = default;
    // Cancels what runs and waits for the thread, which stops after the block it reads.
    ~TakeUpCheck();
    TakeUpCheck(const TakeUpCheck&) = delete;
    TakeUpCheck& operator=(const TakeUpCheck&) = delete;

    // After a live reload that took lines up: checks its claims.
    void check(std::vector<PrefixClaim> claims);
    // After a load that took nothing up: forgets the checks asked for and the stale mark.
    void forget();

    // Called on the checking thread when a check found a claim false (set before any check
    // is asked for; the owner moves to its own thread from there). Replacing it waits for a
    // call under way, so the old one is never called once this returns.
    void setNotifier(std::function<void()> notify);

    // Whether a claim of a take-up since the last forget() was found false.
    bool stale() const;

    // Waits, up to `timeout`, until no check runs or waits; whether it came to that (tests).
    bool waitIdle(std::chrono::milliseconds timeout);

  private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    std::vector<PrefixClaim> waiting_;
    bool hasWaiting_ = false;
    bool running_ = false;
    bool quit_ = false;
    bool stale_ = false;
    std::uint64_t epoch_ = 0;  // counts forget(): a check of an older epoch is moot
    std::atomic<bool> cancel_{false};
    std::function<void()> notify_;
};
