#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "util/stream_hash.h"

namespace {

std::uint64_t hashOf(const std::string& bytes) {
    StreamHash h;
    h.update(bytes.data(), bytes.size());
    return h.digest();
}

// The values of the published algorithm (XXH64, seed 0): a hash kept in a read stop and one
// computed again by the proof must agree on any machine.
TEST(StreamHash, GivesTheValuesOfXxh64) {
    EXPECT_EQ(hashOf(""), 0xEF46DB3751D8E999ull);
    EXPECT_EQ(hashOf("a"), 0xD24EC4F1A98C6E5Bull);
    EXPECT_EQ(hashOf("1 1\n2 4\n"), 0x74B6FB39E7A5DA75ull);
    EXPECT_EQ(hashOf(std::string(100, 'x')), 0x92F0DE5A88A3C094ull);
}

// A reader hashes block by block and a take-up goes on from a stop in the middle of a block:
// bytes given in pieces, cut anywhere, hash as the bytes given at once; a copy of the state
// goes on alone.
TEST(StreamHash, PiecesCutAnywhereHashAsTheWhole) {
    std::mt19937 random(7);
    constexpr std::size_t kBlock = StreamHash::kBlockBytes;
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{31}, std::size_t{32}, std::size_t{33},
          std::size_t{64}, std::size_t{100}, std::size_t{1000}, std::size_t{4099}, kBlock - 1,
          kBlock, kBlock + 1, 3 * kBlock + 17}) {
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        for (int round = 0; round < 20; ++round) {
            StreamHash h;
            StreamHash copy;
            const std::size_t half = size ? random() % size : 0;
            for (std::size_t at = 0; at < size;) {
                const std::size_t piece =
                    std::min<std::size_t>(size - at, random() % (size > 5000 ? 9000 : 70));
                h.update(bytes.data() + at, piece);
                at += piece;
                if (at <= half) copy = h;
            }
            SCOPED_TRACE("size " + std::to_string(size));
            EXPECT_EQ(h.digest(), hashOf(bytes));
            EXPECT_EQ(h.length(), size);
            copy.update(bytes.data() + copy.length(), size - copy.length());
            EXPECT_EQ(copy.digest(), hashOf(bytes));
            EXPECT_TRUE(copy == h);
        }
    }
    EXPECT_NE(hashOf("1 1\n2 4\n"), hashOf("1 1\n2 5\n"));
}

// Threads that read parts of a file hash the whole blocks in their parts; the stream put
// together from those digests and the bytes after the last whole block is the stream hashed
// byte by byte. One changed byte in any block changes the hash, and so does a block moved.
TEST(StreamHash, BlockDigestsPutTogetherHashAsTheWhole) {
    constexpr std::size_t kBlock = StreamHash::kBlockBytes;
    std::mt19937 random(11);
    std::string bytes(4 * kBlock + 300, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    for (const std::size_t size : {kBlock, 2 * kBlock, 2 * kBlock + 1, bytes.size()}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const std::string text = bytes.substr(0, size);
        StreamHash joined;
        std::size_t at = 0;
        for (; at + kBlock <= size; at += kBlock)
            joined.appendBlock(StreamHash::blockDigest(text.data() + at, kBlock));
        joined.update(text.data() + at, size - at);
        EXPECT_EQ(joined.digest(), hashOf(text));
        EXPECT_EQ(joined.length(), size);
        StreamHash whole;
        whole.update(text.data(), text.size());
        EXPECT_TRUE(joined == whole);
    }
    // One block alone hashes as its XXH64.
    EXPECT_EQ(hashOf(bytes.substr(0, kBlock)), StreamHash::blockDigest(bytes.data(), kBlock));
    for (const std::size_t changed :
         {std::size_t{0}, kBlock - 1, kBlock, 3 * kBlock + 5, bytes.size() - 1}) {
        std::string other = bytes;
        other[changed] = static_cast<char>(other[changed] ^ 1);
        EXPECT_NE(hashOf(other), hashOf(bytes)) << changed;
    }
    const std::string swapped =
        bytes.substr(kBlock, kBlock) + bytes.substr(0, kBlock) + bytes.substr(2 * kBlock);
    EXPECT_NE(hashOf(swapped), hashOf(bytes));
}

}  // namespace
