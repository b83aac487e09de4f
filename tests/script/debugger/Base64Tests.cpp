/*
 * Checks the text that the Base64 encoder builds from a stream of byte blocks: alphabet, padding,
 * line breaks and independence from how the input is cut. The tests go through Encode, which feeds
 * a new encoder block by block and then ends the text. Bytes that do not fill a group of three
 * wait in the encoder, so the text is complete only after EncodeEnd.
 */
#include "script/debugger/Base64.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mivra {
namespace {

// Encodes the bytes, fed in pieces of at most pieceSize, and finishes the text.
std::string Encode(const std::string& bytes, size_t pieceSize) {
    Base64 base64;
    // Four characters for every three bytes, plus the line breaks, stay below two per byte; the
    // extra 8 leave room for the last padded group of a short input.
    std::vector<char> output(bytes.size() * 2 + 8);
    uint32_t written = 0;
    for (size_t start = 0; start < bytes.size(); start += pieceSize) {
        size_t count = std::min(pieceSize, bytes.size() - start);
        written += base64.EncodeBlock(reinterpret_cast<const uint8_t*>(bytes.data() + start),
                                      static_cast<uint32_t>(count), output.data() + written);
    }
    written += base64.EncodeEnd(output.data() + written);
    return std::string(output.data(), written);
}

std::string Encode(const std::string& bytes) {
    return Encode(bytes, bytes.size() + 1);
}

TEST(Base64Test, EncodesThePublishedVectors) {
    struct Case {
        const char* bytes;
        const char* text;
    };
    // RFC 4648, section 10.
    const Case cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(Encode(test.bytes), test.text) << '"' << test.bytes << '"';
    }
}

TEST(Base64Test, EncodesEveryByteValue) {
    // The 48 bytes hold the 64 six-bit values in rising order: 00 10 83 splits into 0, 1, 2, 3 and
    // gives "ABCD". The length is passed because the first byte is zero and would end a C string.
    EXPECT_EQ(Encode(std::string("\x00\x10\x83\x10\x51\x87\x20\x92\x8b\x30\xd3\x8f\x41\x14\x93\x51\x55\x97"
                                 "\x61\x96\x9b\x71\xd7\x9f\x82\x18\xa3\x92\x59\xa7\xa2\x9a\xab\xb2\xdb\xaf"
                                 "\xc3\x1c\xb3\xd3\x5d\xb7\xe3\x9e\xbb\xf3\xdf\xbf",
                                 48)),
              "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
}

TEST(Base64Test, BreaksTheLineAfterEvery72Characters) {
    const std::string line(72, 'A');
    struct Case {
        size_t byteCount;
        std::string text;
    };
    // 54 bytes make 18 groups, exactly 72 characters, and the break follows even with no more
    // input. 53 bytes also end at 72 characters, but the last group is a padded one and no break
    // follows it.
    const Case cases[] = {
        {53, std::string(71, 'A') + "="},
        {54, line + "\n"},
        {57, line + "\nAAAA"},
        {108, line + "\n" + line + "\n"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(Encode(std::string(test.byteCount, '\0')), test.text) << test.byteCount << " bytes";
    }
}

TEST(Base64Test, InputFedInPiecesGivesTheSameText) {
    std::string bytes;
    for (int i = 0; i < 200; ++i) {
        bytes += static_cast<char>(i * 37 + 11);
    }
    const std::string whole = Encode(bytes);
    // No size is a multiple of three, so groups straddle the blocks. The 200 bytes give 268
    // characters, so the position in the line must carry over from block to block too.
    for (size_t pieceSize : {1, 2, 4, 5, 53}) {
        EXPECT_EQ(Encode(bytes, pieceSize), whole) << "pieces of " << pieceSize;
    }
}

}  // namespace
}  // namespace Mivra
