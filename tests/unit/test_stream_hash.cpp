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
    for (const std::size_t size : {0u, 1u, 31u, 32u, 33u, 64u, 100u, 1000u, 4099u}) {
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        for (int round = 0; round < 20; ++round) {
            StreamHash h;
            StreamHash copy;
            const std::size_t half = size ? random() % size : 0;
            for (std::size_t at = 0; at < size;) {
                const std::size_t piece = std::min<std::size_t>(size - at, random() % 70);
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

}  // namespace
