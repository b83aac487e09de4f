#pragma once

#include <cstdint>

namespace Mivra {

// Base64 of RFC 4648, written in pieces: each group of three input bytes gives four
// characters, and a line feed follows every 72 characters of complete groups. A new state
// starts a fresh text.
struct Base64 {
    static constexpr uint32_t GroupsPerLine = 18;

    // Writes the characters of count more bytes (and the line feeds due) to output and answers
    // how many it wrote. Bits of a group left open wait in the state for the next bytes.
    uint32_t EncodeBlock(const uint8_t* bytes, uint32_t count, char* output);
    // Writes the character of a group left open and its "=" padding; nothing after a complete
    // group. Answers how many characters it wrote.
    uint32_t EncodeEnd(char* output);

    // 0 when the next byte begins a group, 1 or 2 when it is the group's second or third.
    uint32_t step = 0;
    // The low bits of the group's last byte, already in place for the next character.
    uint8_t pendingBits = 0;
    // Complete groups since the last line feed.
    uint32_t groupCount = 0;
};

}  // namespace Mivra
