#pragma once

#include <cstdint>

namespace Mivra {

// The SHA-1 message digest of FIPS 180-1, fed in pieces. A new context is ready for input;
// after Final it holds zeros and must not be fed again.
struct Sha1 {
    static constexpr uint32_t DigestSize = 20;
    static constexpr uint32_t BlockSize = 64;

    // Appends count bytes; each block filled is compressed at once, the rest stays buffered.
    void Update(const uint8_t* bytes, uint32_t count);
    // Pads the message, writes its digest and clears the context.
    void Final(uint8_t (&digest)[DigestSize]);

    // The compression function: mixes one 64-byte block into the five state words.
    static void Transform(uint32_t (&state)[5], const uint8_t* block);

    uint32_t state[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
    // Message length so far, in bits.
    uint64_t bitCount = 0;
    // Input of the block not yet complete; its fill level follows from bitCount.
    uint8_t buffer[BlockSize] = {};
};

}  // namespace Mivra
