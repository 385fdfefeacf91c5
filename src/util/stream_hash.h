#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// A 64-bit hash of a stream of bytes that can be extended piece by piece and carried along
// (the state is a plain value): the bytes given in any number of pieces hash as the same bytes
// given at once. It is XXH64 (seed 0) of each block of kBlockBytes, and for a stream longer
// than one block, XXH64 of those blocks' digests (each as 8 little-endian bytes, the last
// block's even if short). A stream of one block or less thus hashes as its XXH64. The blocks
// let threads that read different parts of a file hash their parts (blockDigest) and the
// stream be put together from their digests (appendBlock). About as fast as memory can be
// read, so it can follow a reader of hundreds of megabytes. Not for adversaries: a change of a
// file goes unseen only by a chance of about 2^-64.
class StreamHash {
  public:
    static constexpr std::size_t kBlockBytes = std::size_t{64} << 10;

    StreamHash() = default;

    void update(const void* data, std::size_t length);
    // The hash of every byte given so far (the state is left as it is).
    std::uint64_t digest() const;
    std::uint64_t length() const { return total_; }

    // The digest of one whole block, as update would make it.
    static std::uint64_t blockDigest(const void* data, std::size_t length);
    // Goes on with a whole block of bytes of which only the digest (blockDigest) is known. The
    // stream must stand at a block's start (length() a multiple of kBlockBytes).
    void appendBlock(std::uint64_t digest);
    // The hash as it stood at the start of the block under way: of the first length() rounded
    // down to a multiple of kBlockBytes bytes.
    StreamHash atBlockStart() const;

    bool operator==(const StreamHash& o) const;
    bool operator!=(const StreamHash& o) const { return !(*this == o); }

    // XXH64 of a stream, extended piece by piece.
    class Xxh64 {
      public:
        Xxh64();
        void update(const void* data, std::size_t length);
        std::uint64_t digest() const;
        std::uint64_t length() const { return total_; }
        bool operator==(const Xxh64& o) const;

      private:
        std::array<std::uint64_t, 4> lanes_;
        std::array<unsigned char, 32> pending_{};  // a stripe begun and not yet full
        std::uint32_t pendingBytes_ = 0;
        std::uint64_t total_ = 0;
    };

  private:
    void closeBlock(std::uint64_t digest);

    Xxh64 block_;   // the block under way (full only until the next byte)
    Xxh64 blocks_;  // the digests of the blocks closed
    std::uint64_t firstDigest_ = 0;
    std::uint64_t total_ = 0;
};

// Adds the file's bytes from `origin + hash.length()` up to `end` to `hash`, a hash of the
// file's bytes from `origin` on; read where they lie (the stream's position is left as it
// is). False when they cannot all be read.
bool hashFileUpTo(std::FILE* file, std::int64_t end, StreamHash& hash, std::int64_t origin = 0);
