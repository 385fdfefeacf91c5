#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// A 64-bit hash of a stream of bytes that can be extended piece by piece and carried along
// (the state is a plain value): the bytes given in any number of pieces hash as the same bytes
// given at once. The algorithm is XXH64 with seed 0, about as fast as memory can be read, so
// it can follow a reader of hundreds of megabytes. Not for adversaries: a change of a file
// goes unseen only by a chance of about 2^-64.
class StreamHash {
  public:
    StreamHash();

    void update(const void* data, std::size_t length);
    // The hash of every byte given so far (the state is left as it is).
    std::uint64_t digest() const;
    std::uint64_t length() const { return total_; }

    bool operator==(const StreamHash& o) const;
    bool operator!=(const StreamHash& o) const { return !(*this == o); }

  private:
    std::array<std::uint64_t, 4> lanes_;
    std::array<unsigned char, 32> pending_{};  // a stripe begun and not yet full
    std::uint32_t pendingBytes_ = 0;
    std::uint64_t total_ = 0;
};
