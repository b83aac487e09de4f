#include "script/debugger/Sha1.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace Mivra {
namespace {

std::string HexDigest(Sha1& sha1) {
    uint8_t digest[Sha1::DigestSize];
    sha1.Final(digest);
    std::string hex;
    for (uint8_t byte : digest) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

std::string DigestOf(const std::string& message) {
    Sha1 sha1;
    sha1.Update(reinterpret_cast<const uint8_t*>(message.data()), static_cast<uint32_t>(message.size()));
    return HexDigest(sha1);
}

// The sample messages of FIPS 180-1 and RFC 3174, and the two padding boundaries around them.
TEST(Sha1Test, DigestsMatchThePublishedVectors) {
    struct Case {
        std::string message;
        const char* digest;
    };
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        // 56 bytes: the length no longer fits the first block, so padding takes a second one.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
        {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(DigestOf(test.message), test.digest) << "length " << test.message.size();
    }
}

TEST(Sha1Test, InputFedInUnevenPiecesGivesTheSameDigest) {
    // RFC 3174's third test: a million times "a", here in pieces that straddle block borders.
    Sha1 sha1;
    const std::string piece(997, 'a');
    uint32_t remaining = 1000000;
    while (remaining > 0) {
        uint32_t count = remaining < piece.size() ? remaining : static_cast<uint32_t>(piece.size());
        sha1.Update(reinterpret_cast<const uint8_t*>(piece.data()), count);
        remaining -= count;
    }
    EXPECT_EQ(HexDigest(sha1), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

}  // namespace
}  // namespace Mivra
