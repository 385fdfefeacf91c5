#include "input/decompressor.h"

#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/files.h"

namespace {

// Deflate makes at most 1032 bytes of text of one byte of data.
constexpr long long kMostTextAByte = 1032;

// One format's decoder: turns the bytes from `in` into text at `out`, advancing both.
class Decoder {
  public:
    virtual ~Decoder() = default;
    // False when the data are damaged, with error() saying how.
    virtual bool step(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) = 0;
    // Whether the data may end here: every frame or member begun has ended.
    bool atBoundary() const { return boundary_; }
    const std::string& error() const { return error_; }

  protected:
    bool boundary_ = true;
    std::string error_;
};

class ZstdDecoder : public Decoder {
  public:
    ZstdDecoder() : stream_(ZSTD_createDStream()) {
        // The window a frame may ask for is bounded (the library's default, 128 MiB), so a
        // crafted frame cannot make the decoder itself take more.
        if (stream_) ZSTD_initDStream(stream_);
    }
    ~ZstdDecoder() override { ZSTD_freeDStream(stream_); }

    bool step(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) override {
        if (!stream_) {
            error_ = "no memory for the decoder";
            return false;
        }
        ZSTD_inBuffer input{in, inLeft, 0};
        ZSTD_outBuffer output{out, outLeft, 0};
        const std::size_t result = ZSTD_decompressStream(stream_, &output, &input);
        if (ZSTD_isError(result)) {
            error_ = ZSTD_getErrorName(result);
            return false;
        }
        in += input.pos;
        inLeft -= input.pos;
        out += output.pos;
        outLeft -= output.pos;
        // 0: a frame ended and all its text was given out (the next bytes begin another).
        // Called with nothing to do, the decoder answers how much input it wants next.
        if (input.pos > 0 || output.pos > 0) boundary_ = result == 0;
        return true;
    }

  private:
    ZSTD_DStream* stream_;
};

class GzipDecoder : public Decoder {
  public:
    GzipDecoder() {
        std::memset(&stream_, 0, sizeof stream_);
        // 16 + the largest window: gzip's header and trailer, checked, and nothing else.
        ready_ = inflateInit2(&stream_, 16 + MAX_WBITS) == Z_OK;
    }
    ~GzipDecoder() override {
        if (ready_) inflateEnd(&stream_);
    }

    bool step(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) override {
        if (!ready_) {
            error_ = "no memory for the decoder";
            return false;
        }
        // The blocks handed here are far below what uInt counts.
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
        stream_.avail_in = static_cast<uInt>(inLeft);
        stream_.next_out = reinterpret_cast<Bytef*>(out);
        stream_.avail_out = static_cast<uInt>(outLeft);
        const int result = inflate(&stream_, Z_NO_FLUSH);
        const std::size_t taken = inLeft - stream_.avail_in;
        const std::size_t made = outLeft - stream_.avail_out;
        in += taken;
        inLeft -= taken;
        out += made;
        outLeft -= made;
        if (result == Z_STREAM_END) {
            // A member ended, its length and check sum right; another may follow.
            boundary_ = true;
            inflateReset(&stream_);
            return true;
        }
        if (result == Z_OK || result == Z_BUF_ERROR) {  // Z_BUF_ERROR: no progress possible now
            if (taken > 0) boundary_ = false;
            return true;
        }
        error_ = stream_.msg ? stream_.msg : "not gzip data";
        return false;
    }

  private:
    z_stream stream_;
    bool ready_ = false;
};

}  // namespace

Compression compressionOf(const unsigned char* first, std::size_t n) {
    if (n >= 4 && first[0] == 0x28 && first[1] == 0xB5 && first[2] == 0x2F && first[3] == 0xFD)
        return Compression::Zstd;
    if (n >= 2 && first[0] == 0x1F && first[1] == 0x8B) return Compression::Gzip;
    return Compression::None;
}

Compression compressionOfFile(std::FILE* file) {
    const std::optional<FileStatus> info = file ? fileStatusOf(file) : std::nullopt;
    if (!info || info->kind != FileKind::Regular) return Compression::None;
    unsigned char first[4] = {};
    const std::int64_t got = readFileAt(file, first, sizeof first, 0);
    return got > 0 ? compressionOf(first, static_cast<std::size_t>(got)) : Compression::None;
}

long long textSizeOf(std::FILE* file, Compression kind) {
    const std::optional<FileStatus> info = fileStatusOf(file);
    if (!info || info->kind != FileKind::Regular) return 0;
    // Past deflate's best ratio the size told is not believed: a hint that sizes the point
    // arrays must not make a few bytes reserve gigabytes.
    const auto plausible = [&info](unsigned long long size) {
        return size <= static_cast<unsigned long long>(info->size) * kMostTextAByte
                   ? static_cast<long long>(size)
                   : 0;
    };
    if (kind == Compression::Zstd) {
        unsigned char header[18] = {};  // the longest frame header
        const std::int64_t got = readFileAt(file, header, sizeof header, 0);
        if (got <= 0) return 0;
        const unsigned long long size =
            ZSTD_getFrameContentSize(header, static_cast<std::size_t>(got));
        if (size == ZSTD_CONTENTSIZE_UNKNOWN || size == ZSTD_CONTENTSIZE_ERROR) return 0;
        return plausible(size);
    }
    unsigned char tail[4] = {};
    if (info->size < 18 || readFileAt(file, tail, sizeof tail, info->size - 4) != 4) return 0;
    // Modulo 4 GiB: a longer text is told short, and its arrays grow as it is read.
    const unsigned long long size = static_cast<unsigned long long>(tail[0]) |
                                    static_cast<unsigned long long>(tail[1]) << 8 |
                                    static_cast<unsigned long long>(tail[2]) << 16 |
                                    static_cast<unsigned long long>(tail[3]) << 24;
    return plausible(size);
}

Decompressor::Decompressor(Compression kind, Input input) : input_(std::move(input)) {
    thread_ = std::thread([this, kind] { run(kind); });
}

Decompressor::~Decompressor() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

std::vector<char> Decompressor::freshBlock() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (spare_.empty()) return std::vector<char>();
    std::vector<char> block = std::move(spare_.back());
    spare_.pop_back();
    return block;
}

bool Decompressor::hand(std::vector<char>& block) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return stopping_ || ready_.size() < kBlocks; });
    if (stopping_) return false;
    ready_.push_back(std::move(block));
    lock.unlock();
    changed_.notify_all();
    return true;
}

void Decompressor::run(Compression kind) {
    std::unique_ptr<Decoder> decoder;
    if (kind == Compression::Zstd)
        decoder = std::make_unique<ZstdDecoder>();
    else
        decoder = std::make_unique<GzipDecoder>();
    std::vector<char> in(kInputBlock);
    const char* inAt = in.data();
    std::size_t inLeft = 0;
    bool inputEnded = false;
    std::string failure;
    bool cutShort = false;

    std::vector<char> block = freshBlock();
    block.resize(kBlock);
    std::size_t made = 0;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) break;
        }
        if (inLeft == 0 && !inputEnded) {
            inLeft = input_(in.data(), in.size());
            inAt = in.data();
            inputBytes_.fetch_add(static_cast<long long>(inLeft), std::memory_order_relaxed);
            inputEnded = inLeft == 0;
        }
        if (made == block.size()) {
            if (!hand(block)) break;
            block = freshBlock();
            block.resize(kBlock);
            made = 0;
        }
        const char* inBefore = inAt;
        char* out = block.data() + made;
        std::size_t outLeft = block.size() - made;
        if (!decoder->step(inAt, inLeft, out, outLeft)) {
            failure = decoder->error();
            made = block.size() - outLeft;
            break;
        }
        const bool moved = inAt != inBefore || outLeft != block.size() - made;
        made = block.size() - outLeft;
        if (!moved && inLeft == 0 && inputEnded) {
            if (!decoder->atBoundary()) {
                failure = "the file ends in the middle of its data";
                cutShort = true;
            }
            break;
        }
        if (!moved && inLeft > 0 && made < block.size()) {
            // Input and room both there and nothing done: the decoder is stuck, which only
            // damaged data can do.
            failure = "the data cannot be decoded";
            break;
        }
    }
    block.resize(made);
    std::unique_lock<std::mutex> lock(mutex_);
    if (!block.empty() && !stopping_) ready_.push_back(std::move(block));
    done_ = true;
    failure_ = std::move(failure);
    cutShort_ = cutShort;
    lock.unlock();
    changed_.notify_all();
}

std::size_t Decompressor::read(char* into, std::size_t room) {
    if (room == 0) return 0;
    if (currentAt_ == current_.size()) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return done_ || !ready_.empty(); });
        if (ready_.empty()) return 0;
        spare_.push_back(std::move(current_));
        current_ = std::move(ready_.front());
        ready_.pop_front();
        currentAt_ = 0;
        lock.unlock();
        changed_.notify_all();
    }
    const std::size_t n = std::min(room, current_.size() - currentAt_);
    std::memcpy(into, current_.data() + currentAt_, n);
    currentAt_ += n;
    return n;
}

std::string Decompressor::failure() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
}

bool Decompressor::cutShort() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cutShort_;
}
