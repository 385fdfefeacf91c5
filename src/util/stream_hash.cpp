/*
 * Xxh64 is a streaming XXH64 with seed 0. It folds each full 32-byte stripe into four lanes and
 * keeps a partial stripe in pending_ until the stripe fills or digest() mixes it in. StreamHash
 * feeds bytes through one Xxh64 per 64 KiB block, and each full block's digest goes, as 8
 * little-endian bytes, into a second Xxh64, blocks_; digest() finishes that one with the partial
 * block's digest. hashFileUpTo reads up to 4 MiB at a time from where the hash stopped and passes
 * the bytes to StreamHash::update.
 */
#include "util/stream_hash.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/files.h"

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5ull;
constexpr std::size_t kStripe = 32;

inline std::uint64_t rotl(std::uint64_t x, int r) {
    return (x << r) | (x >> (64 - r));
}

// Little-endian words, whatever the machine: the same bytes hash the same everywhere.
inline std::uint64_t read64(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

inline std::uint32_t read32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// One lane step: mix in a word, rotate, then spread it with a multiply. It is also used on a zero
// accumulator to scramble a single word.
inline std::uint64_t round(std::uint64_t acc, std::uint64_t input) {
    acc += input * kPrime2;
    acc = rotl(acc, 31);
    return acc * kPrime1;
}

inline std::uint64_t mergeRound(std::uint64_t acc, std::uint64_t lane) {
    acc ^= round(0, lane);
    return acc * kPrime1 + kPrime4;
}

inline void stripe(std::array<std::uint64_t, 4>& lanes, const unsigned char* p) {
    lanes[0] = round(lanes[0], read64(p));
    lanes[1] = round(lanes[1], read64(p + 8));
    lanes[2] = round(lanes[2], read64(p + 16));
    lanes[3] = round(lanes[3], read64(p + 24));
}

}  // namespace

// The four seed-0 lane starts; 0 - kPrime1 wraps modulo 2^64.
StreamHash::Xxh64::Xxh64() : lanes_{kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1} {}

void StreamHash::Xxh64::update(const void* data, std::size_t length) {
    const auto* p = static_cast<const unsigned char*>(data);
    const unsigned char* const end = p + length;
    total_ += length;
    // Too little to complete a stripe, so only buffer it. E.g. 20 bytes pending plus 5 given
    // leaves 25 pending and no lane touched.
    if (pendingBytes_ + length < kStripe) {
        if (length > 0) std::memcpy(pending_.data() + pendingBytes_, p, length);
        pendingBytes_ += static_cast<std::uint32_t>(length);
        return;
    }
    // Complete the stripe begun earlier first, so bytes keep their order across pieces. With 20
    // pending and 50 given, 12 fill it, one more full stripe takes 32, and 6 stay pending.
    if (pendingBytes_ > 0) {
        const std::size_t fill = kStripe - pendingBytes_;
        std::memcpy(pending_.data() + pendingBytes_, p, fill);
        stripe(lanes_, pending_.data());
        p += fill;
        pendingBytes_ = 0;
    }
    for (; end - p >= static_cast<std::ptrdiff_t>(kStripe); p += kStripe)
        stripe(lanes_, p);
    pendingBytes_ = static_cast<std::uint32_t>(end - p);
    if (pendingBytes_ > 0) std::memcpy(pending_.data(), p, pendingBytes_);
}

std::uint64_t StreamHash::Xxh64::digest() const {
    std::uint64_t h;
    // The lanes were touched only if at least one stripe was ever full; shorter input skips them.
    if (total_ >= kStripe) {
        h = rotl(lanes_[0], 1) + rotl(lanes_[1], 7) + rotl(lanes_[2], 12) + rotl(lanes_[3], 18);
        for (const std::uint64_t lane : lanes_)
            h = mergeRound(h, lane);
    } else {
        h = kPrime5;  // the seed, 0, plus the fifth prime
    }
    h += total_;
    const unsigned char* p = pending_.data();
    const unsigned char* const end = p + pendingBytes_;
    // The pending tail, at most 31 bytes, is used up as 8-byte words, then one 4-byte word, then
    // single bytes.
    for (; end - p >= 8; p += 8) {
        h ^= round(0, read64(p));
        h = rotl(h, 27) * kPrime1 + kPrime4;
    }
    if (end - p >= 4) {
        h ^= static_cast<std::uint64_t>(read32(p)) * kPrime1;
        h = rotl(h, 23) * kPrime2 + kPrime3;
        p += 4;
    }
    for (; p < end; ++p) {
        h ^= *p * kPrime5;
        h = rotl(h, 11) * kPrime1;
    }
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return h;
}

// Only the first pendingBytes_ bytes of pending_ are live; the rest may still hold an older
// stripe's bytes, so they are not compared.
bool StreamHash::Xxh64::operator==(const Xxh64& o) const {
    return lanes_ == o.lanes_ && total_ == o.total_ && pendingBytes_ == o.pendingBytes_ &&
           std::memcmp(pending_.data(), o.pending_.data(), pendingBytes_) == 0;
}

void StreamHash::closeBlock(std::uint64_t digest) {
    unsigned char word[8];
    for (int i = 0; i < 8; ++i)
        word[i] = static_cast<unsigned char>(digest >> (8 * i));
    // Kept so that a stream of exactly one block can return this digest unchanged.
    if (blocks_.length() == 0) firstDigest_ = digest;
    blocks_.update(word, sizeof word);
}

void StreamHash::update(const void* data, std::size_t length) {
    const auto* p = static_cast<const unsigned char*>(data);
    total_ += length;
    // Splits the input at block edges. With 65000 bytes in the block and 1000 given, 536 close the
    // block and 464 start the next.
    while (length > 0) {
        const std::size_t take =
            std::min<std::size_t>(length, kBlockBytes - static_cast<std::size_t>(block_.length()));
        block_.update(p, take);
        p += take;
        length -= take;
        if (block_.length() == kBlockBytes) {
            closeBlock(block_.digest());
            block_ = Xxh64();
        }
    }
}

std::uint64_t StreamHash::digest() const {
    // No block closed, so the stream is shorter than one block and hashes as its plain XXH64.
    if (blocks_.length() == 0) return block_.digest();
    // Exactly one block: its own XXH64.
    if (block_.length() == 0 && blocks_.length() == 8) return firstDigest_;
    // Works on a copy so that the state can go on being extended; the short last block's digest
    // joins the block digests.
    Xxh64 all = blocks_;
    if (block_.length() > 0) {
        const std::uint64_t last = block_.digest();
        unsigned char word[8];
        for (int i = 0; i < 8; ++i)
            word[i] = static_cast<unsigned char>(last >> (8 * i));
        all.update(word, sizeof word);
    }
    return all.digest();
}

std::uint64_t StreamHash::blockDigest(const void* data, std::size_t length) {
    Xxh64 h;
    h.update(data, length);
    return h.digest();
}

void StreamHash::appendBlock(std::uint64_t digest) {
    closeBlock(digest);
    total_ += kBlockBytes;
}

StreamHash StreamHash::atBlockStart() const {
    StreamHash h = *this;
    // block_ always holds fewer than kBlockBytes, so this rounds total_ down to a block multiple,
    // and blocks_ already covers exactly those bytes.
    h.total_ -= block_.length();
    h.block_ = Xxh64();
    return h;
}

bool StreamHash::operator==(const StreamHash& o) const {
    return total_ == o.total_ && block_ == o.block_ && blocks_ == o.blocks_;
}

bool hashFileUpTo(std::FILE* file, std::int64_t end, StreamHash& hash, std::int64_t origin) {
    constexpr std::int64_t kRead = std::int64_t{4} << 20;
    const std::int64_t from = origin + static_cast<std::int64_t>(hash.length());
    // Nothing left to read: true only if the hash ends exactly at end, false if it already covers
    // bytes past it.
    if (from >= end) return from == end;
    std::vector<char> block(static_cast<std::size_t>(std::min(kRead, end - from)));
    for (std::int64_t at = from; at < end;) {
        const auto want = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(block.size()), end - at));
        const std::int64_t got = readFileAt(file, block.data(), want, at);
        // A failed or empty read stops with false; the hash keeps the bytes added so far.
        if (got <= 0) return false;
        hash.update(block.data(), static_cast<std::size_t>(got));
        at += got;
    }
    return true;
}
