#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Files compressed with zstd or gzip are read as the text they hold. What a file is comes from
// its first bytes, never from its name: a ".gz" file of plain text is plain text.
enum class Compression { None, Zstd, Gzip };

// The compression the first `n` bytes of a file announce: the zstd frame's magic number
// (28 B5 2F FD) or gzip's (1F 8B).
Compression compressionOf(const unsigned char* first, std::size_t n);
// The same for the open file, when it is a regular file (looked at from its first byte, the
// stream's position left alone); None for anything else, which cannot be looked at twice.
Compression compressionOfFile(std::FILE* file);

// The size of the text the compressed regular file `file` holds, as its data announce it: a
// zstd frame's content size, when its header gives one, or the size gzip notes at the end (of
// the last member, modulo 4 GiB); 0 when unknown, or more than 1032 times the file's size
// (deflate's best ratio). A hint (to size arrays), never a promise.
long long textSizeOf(std::FILE* file, Compression kind);

// Decompresses on a thread of its own, a block at a time, while the reader takes the text
// already made: at most kBlocks blocks of kBlock bytes wait, whatever the ratio of the data,
// so a small file that expands without end (a decompression bomb) never holds more memory
// than that; the thread waits for the reader to take a block before it makes another.
// Concatenated gzip members and zstd frames are read on, one after the other.
class Decompressor {
  public:
    // Fills `into` with up to `room` compressed bytes; 0 at their end. Called on the thread
    // of the decompressor only.
    using Input = std::function<std::size_t(char* into, std::size_t room)>;

    static constexpr std::size_t kBlock = std::size_t{1} << 20;
    static constexpr std::size_t kBlocks = 4;
    // The compressed bytes taken from the input at a time.
    static constexpr std::size_t kInputBlock = std::size_t{256} << 10;

    // Starts the thread. `kind` is not None.
    Decompressor(Compression kind, Input input);
    // Stops the thread at its next block and waits for it.
    ~Decompressor();
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    // Up to `room` bytes of the text; waits for the next block when none is left. 0 at the end
    // of the text: that of the input, or where the data were found damaged (failure()).
    std::size_t read(char* into, std::size_t room);

    // Once read() gave 0: what was wrong with the data, in a few words; empty when they ended
    // whole.
    std::string failure() const;
    // Whether the data ended before their last frame or member did (a file cut short), as
    // opposed to bytes that are not such data.
    bool cutShort() const;
    // True for the first caller only: whoever tells of the damage (several readers may meet it).
    bool claimReport() { return !reported_.exchange(true); }

    // Compressed bytes taken from the input so far (any thread).
    long long inputBytes() const { return inputBytes_.load(std::memory_order_relaxed); }

  private:
    void run(Compression kind);
    // Hands a full block to the reader; false once the decompressor is being stopped.
    bool hand(std::vector<char>& block);
    // A block to fill, an emptied one when there is one.
    std::vector<char> freshBlock();

    Input input_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<char>> ready_;   // blocks made, in order
    std::vector<std::vector<char>> spare_;  // blocks read, to fill again
    bool done_ = false;
    bool stopping_ = false;
    std::string failure_;
    bool cutShort_ = false;
    std::atomic<bool> reported_{false};
    std::atomic<long long> inputBytes_{0};
    // The reader's side: the block it reads and where in it.
    std::vector<char> current_;
    std::size_t currentAt_ = 0;
    std::thread thread_;
};
