/*
 * Turns bytes into Base64 text piece by piece: EncodeBlock carries an unfinished group over to the
 * next call in step and pendingBits, and EncodeEnd closes the text. EncodeEnd leaves that state as
 * it is, so another text needs a new Base64.
 */
#include "script/debugger/Base64.hpp"

namespace Mivra {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

uint32_t Base64::EncodeBlock(const uint8_t* bytes, uint32_t count, char* output) {
    char* next = output;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t byte = bytes[i];
        switch (step) {
            case 0:
                *next++ = Alphabet[byte >> 2];
                // For the byte 0x4D, 0x4D >> 2 is 19, written as 'T'; its low bits 01 wait as
                // 0x10, the top of the next index.
                pendingBits = static_cast<uint8_t>((byte & 0x03) << 4);
                step = 1;
                break;
            case 1:
                *next++ = Alphabet[pendingBits | (byte >> 4)];
                pendingBits = static_cast<uint8_t>((byte & 0x0F) << 2);
                step = 2;
                break;
            default:
                *next++ = Alphabet[pendingBits | (byte >> 6)];
                *next++ = Alphabet[byte & 0x3F];
                step = 0;
                if (++groupCount == GroupsPerLine) {
                    *next++ = '\n';
                    groupCount = 0;
                }
                break;
        }
    }
    return static_cast<uint32_t>(next - output);
}

uint32_t Base64::EncodeEnd(char* output) {
    char* next = output;
    if (step != 0) {
        *next++ = Alphabet[pendingBits];
        *next++ = '=';
        if (step == 1) {
            *next++ = '=';
        }
    }
    return static_cast<uint32_t>(next - output);
}

}  // namespace Mivra
