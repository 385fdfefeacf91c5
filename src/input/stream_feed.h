#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Milliseconds of the steady clock, for the deadlines of waits on a feed.
std::int64_t steadyMilliseconds();

// The bytes of a stream that stays open (a pipe or FIFO whose writer goes on writing), taken
// from it on a thread of its own as they come, so that the window never waits for the writer.
// Readers take the bytes by their offset in the stream (every byte the stream gave counts) as
// often as they like, and release what they will not need again. What is held and not
// released is bounded (kMostHeld): past it the thread stops reading, and the writer waits in
// its turn, so a stream nobody takes from costs no more memory than that.
class StreamFeed {
  public:
    // Reads up to `room` bytes into `into`, waiting at most waitMs for some: the count read,
    // 0 at the end of the stream (or on an error), -1 when nothing came in that time.
    using Read = std::function<long(char* into, std::size_t room, int waitMs)>;

    static constexpr std::size_t kMostHeld = std::size_t{16} << 20;

    // Starts the thread. `arrived` is called on that thread when bytes come (or the end) after
    // a reader took what there was: once, until a reader takes again, however many come.
    // `first`: bytes taken from the stream before, given first.
    StreamFeed(Read read, std::function<void()> arrived, std::string first = {});
    // Stops the thread: within one wait of the read (a tenth of a second).
    ~StreamFeed();
    StreamFeed(const StreamFeed&) = delete;
    StreamFeed& operator=(const StreamFeed&) = delete;

    // Copies up to `room` bytes from `offset` on (not before the bytes still held); the count
    // copied, 0 when none has come past `offset` yet or the stream ended there.
    std::size_t copyFrom(std::int64_t offset, char* into, std::size_t room);
    // Waits at most waitMs for a byte past `offset`, or for the end.
    void waitPast(std::int64_t offset, int waitMs);
    // Whether the stream ended with no byte past `offset`.
    bool endedAt(std::int64_t offset) const;
    // Whether a byte past `offset` is there to take.
    bool hasPast(std::int64_t offset) const;
    // Whether bytes (or the end) came that no reader took yet since `arrived` was called.
    bool waiting() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return told_;
    }
    // The bytes before `offset` are not asked for again.
    void release(std::int64_t offset);

  private:
    void run();

    Read read_;
    std::function<void()> arrived_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<char> held_;  // the bytes from base_ on
    std::int64_t base_ = 0;
    bool ended_ = false;
    bool quit_ = false;
    bool told_ = false;  // arrived_ was called and no reader took since
    std::thread thread_;
};
