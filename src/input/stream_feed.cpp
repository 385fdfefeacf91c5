/*
 * A thread of its own pulls bytes from the Read callback in blocks of up to 64 KiB and appends
 * them to held_, which starts with the bytes given at construction. Readers copy by absolute
 * stream offset and release a prefix, which moves base_ forward. All state is under mutex_.
 * changed_ wakes the thread when room is freed or quit_ is set, and it wakes readers when bytes or
 * the end arrive. told_ limits arrived_ to one call until copyFrom clears it.
 */
#include "input/stream_feed.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

namespace {

// Each read waits at most this long, so the destructor's quit_ is seen within about one slice.
constexpr int kWaitSliceMs = 100;
constexpr std::size_t kBlock = std::size_t{64} << 10;

}  // namespace

std::int64_t steadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

StreamFeed::StreamFeed(Read read, std::function<void()> arrived, std::string first)
    : read_(std::move(read)), arrived_(std::move(arrived)), held_(first.begin(), first.end()) {
    // The thread starts in the body, after every member it uses is initialised.
    thread_ = std::thread([this] { run(); });
}

StreamFeed::~StreamFeed() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void StreamFeed::run() {
    std::vector<char> block(kBlock);
    for (;;) {
        {
            // Held bytes past the bound wait for a reader to release some; so does the writer.
            std::unique_lock<std::mutex> lock(mutex_);
            // With kMostHeld bytes or more held, this waits until release frees room or the
            // destructor quits.
            changed_.wait(lock, [this] { return quit_ || held_.size() < kMostHeld; });
            if (quit_) return;
        }
        const long got = read_(block.data(), block.size(), kWaitSliceMs);
        // A negative count is a timeout. The loop then checks quit_ and the bound again before the
        // next read.
        if (got < 0) continue;  // nothing yet: look at quit_ again
        bool tell = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (got == 0)
                ended_ = true;
            else
                held_.insert(held_.end(), block.data(), block.data() + got);
            // Only the first arrival after a reader took bytes calls arrived_. Later arrivals add
            // bytes silently.
            tell = !told_;
            told_ = true;
        }
        changed_.notify_all();
        // arrived_ runs outside the lock, so it may call back into the feed without deadlocking on
        // the non-recursive mutex.
        if (tell && arrived_) arrived_();
        if (got == 0) return;
    }
}

std::size_t StreamFeed::copyFrom(std::int64_t offset, char* into, std::size_t room) {
    std::lock_guard<std::mutex> lock(mutex_);
    told_ = false;
    // An offset before base_ is clamped to it. With base_ 100 and 50 held, offset 40 copies from
    // byte 100, and offset 150 gives 0.
    const std::int64_t from = std::max(offset, base_) - base_;
    const auto held = static_cast<std::int64_t>(held_.size());
    if (from >= held) return 0;
    const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(held - from, room));
    std::memcpy(into, held_.data() + from, n);
    return n;
}

void StreamFeed::waitPast(std::int64_t offset, int waitMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(waitMs), [&] {
        return ended_ || base_ + static_cast<std::int64_t>(held_.size()) > offset;
    });
}

bool StreamFeed::endedAt(std::int64_t offset) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_ && base_ + static_cast<std::int64_t>(held_.size()) <= offset;
}

bool StreamFeed::hasPast(std::int64_t offset) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return base_ + static_cast<std::int64_t>(held_.size()) > offset;
}

void StreamFeed::release(std::int64_t offset) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The drop is clamped to what is held. With base_ 100 and 50 held, release(200) drops 50
        // and leaves base_ at 150.
        const std::int64_t drop =
            std::min<std::int64_t>(offset - base_, static_cast<std::int64_t>(held_.size()));
        if (drop <= 0) return;
        held_.erase(held_.begin(), held_.begin() + drop);
        base_ += drop;
    }
    changed_.notify_all();
}
