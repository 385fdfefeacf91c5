#pragma once

#include <atomic>
#include <functional>
#include <utility>

// What the one who runs a load can do with it while it runs: hear how far its reads have got,
// and tell it to stop. One per load, made by whoever starts the load and handed down with its
// log (LoadLog::control); nothing of it is shared between loads, so a stop reaches only the
// load it was asked of, and the next load starts afresh.
class LoadControl {
  public:
    // bytesDone: the position reached in the file; bytesTotal: its size, or -1 when unknown (a
    // pipe, a device). Called on the reading thread, inside the read, after each block.
    using Listener = std::function<void(long long bytesDone, long long bytesTotal)>;

    LoadControl() = default;
    explicit LoadControl(Listener listener) : listener_(std::move(listener)) {}
    LoadControl(const LoadControl&) = delete;
    LoadControl& operator=(const LoadControl&) = delete;

    // Tells the listener; returns false once the load was told to stop (the reader then ends as
    // if its input ended at this block).
    bool report(long long bytesDone, long long bytesTotal) {
        if (listener_) listener_(bytesDone, bytesTotal);
        return !stopRequested();
    }

    // Asks the load to stop: each of its reads ends at its next block, never in the middle of
    // one. Safe from any thread (the listener asks it, e.g. for Escape; a worker may read it).
    void requestStop() { stopped_.store(true, std::memory_order_relaxed); }
    bool stopRequested() const { return stopped_.load(std::memory_order_relaxed); }

  private:
    Listener listener_;
    std::atomic<bool> stopped_{false};
};
