/*
 * Hashes a byte stream in 64-byte blocks: Update gathers input in buffer and passes each full
 * block to Transform, which folds it into state. Final pads through Update too, then reads the
 * digest out of state. The bit count gives both the message length and the buffer's fill level.
 */
#include "script/debugger/Sha1.hpp"

#include <cstring>

namespace Mivra {

namespace {

constexpr uint32_t PaddedLengthBits = 448;
constexpr uint32_t BlockBits = Sha1::BlockSize * 8;

// Bits must lie in 1 to 31: a shift by 32 is undefined.
constexpr uint32_t RotateLeft(uint32_t value, uint32_t bits) {
    return (value << bits) | (value >> (32 - bits));
}

uint32_t ReadBigEndian(const uint8_t* bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

}  // namespace

void Sha1::Update(const uint8_t* bytes, uint32_t count) {
    // After 100 bytes, bitCount is 800 and 800 / 8 % 64 = 36 bytes wait in the buffer.
    uint32_t filled = static_cast<uint32_t>((bitCount / 8) % BlockSize);
    bitCount += uint64_t(count) * 8;
    while (count > 0) {
        uint32_t taken = count < BlockSize - filled ? count : BlockSize - filled;
        std::memcpy(buffer + filled, bytes, taken);
        filled += taken;
        bytes += taken;
        count -= taken;
        if (filled == BlockSize) {
            Transform(state, buffer);
            filled = 0;
        }
    }
}

void Sha1::Final(uint8_t (&digest)[DigestSize]) {
    // Saved before padding, because each Update below advances bitCount.
    uint8_t length[8];
    for (uint32_t i = 0; i < 8; ++i) {
        length[i] = static_cast<uint8_t>(bitCount >> (56 - 8 * i));
    }
    const uint8_t marker = 0x80;
    const uint8_t zero = 0;
    Update(&marker, 1);
    // A 3-byte message stands at 32 bits after the marker, so 52 zeros reach 448 and the length
    // fills the block. A 56-byte message is already at 456 and pads on into a second block.
    while (bitCount % BlockBits != PaddedLengthBits) {
        Update(&zero, 1);
    }
    Update(length, sizeof length);

    for (uint32_t i = 0; i < DigestSize; ++i) {
        digest[i] = static_cast<uint8_t>(state[i / 4] >> (24 - 8 * (i % 4)));
    }
    std::memset(buffer, 0, sizeof buffer);
    std::memset(state, 0, sizeof state);
    bitCount = 0;
}

void Sha1::Transform(uint32_t (&state)[5], const uint8_t* block) {
    // The message schedule, kept as a ring of its last 16 words.
    uint32_t schedule[16];
    for (uint32_t i = 0; i < 16; ++i) {
        schedule[i] = ReadBigEndian(block + 4 * i);
    }

    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (uint32_t step = 0; step < 80; ++step) {
        uint32_t word;
        if (step < 16) {
            word = schedule[step];
        } else {
            // The offsets reach 3, 8, 14 and 16 words back; the slot of this step still holds the
            // oldest of them until it is overwritten.
            word = RotateLeft(schedule[(step + 13) % 16] ^ schedule[(step + 8) % 16] ^ schedule[(step + 2) % 16] ^
                                  schedule[step % 16],
                              1);
            schedule[step % 16] = word;
        }

        uint32_t mixed;
        uint32_t constant;
        if (step < 20) {
            mixed = (b & c) | (~b & d);
            constant = 0x5A827999u;
        } else if (step < 40) {
            mixed = b ^ c ^ d;
            constant = 0x6ED9EBA1u;
        } else if (step < 60) {
            mixed = (b & c) | (b & d) | (c & d);
            constant = 0x8F1BBCDCu;
        } else {
            mixed = b ^ c ^ d;
            constant = 0xCA62C1D6u;
        }

        uint32_t next = RotateLeft(a, 5) + mixed + e + word + constant;
        e = d;
        d = c;
        c = RotateLeft(b, 30);
        b = a;
        a = next;
    }
    // Adding to the old state, not replacing it, chains this block to those before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

}  // namespace Mivra
