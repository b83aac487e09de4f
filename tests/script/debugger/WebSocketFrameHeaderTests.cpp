/*
 * Checks the WebSocket frame header code in both directions on byte buffers, with no socket or
 * thread: the header bytes written ahead of a server frame, and the reading and unmasking of
 * client frames. Most client frames come from the test client's own frame builder, so builder and
 * reader have to agree on the layout.
 */
#include "script/debugger/WebSocketFrameHeader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WebSocketTestClient.hpp"

namespace Mivra {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(WebSocketFrameHeaderTest, ServerHeadersUseTheShortestLengthForm) {
    struct Case {
        uint64_t length;
        std::vector<uint8_t> header;
    };
    // The lengths sit on both sides of each change of form: 125 still fits the second byte, 126 to
    // 65535 follow the marker 126 in two bytes, and 65536 needs the marker 127 and eight bytes,
    // highest byte first.
    const Case cases[] = {
        {0, {0x81, 0}},
        {125, {0x81, 125}},
        {126, {0x81, 126, 0x00, 126}},
        {65535, {0x81, 126, 0xFF, 0xFF}},
        {65536, {0x81, 127, 0, 0, 0, 0, 0, 0x01, 0x00, 0x00}},
    };
    for (const Case& test : cases) {
        uint8_t header[WebSocketFrameHeader::MaximumServerHeaderSize];
        uint32_t size = WebSocketFrameHeader::WriteServerHeader(WebSocketPacketType::Text, test.length, header);
        EXPECT_EQ(std::vector<uint8_t>(header, header + size), test.header) << test.length << " bytes";
    }
    uint8_t header[WebSocketFrameHeader::MaximumServerHeaderSize];
    WebSocketFrameHeader::WriteServerHeader(WebSocketPacketType::Pong, 0, header);
    // The final-fragment bit 0x80 plus opcode 10.
    EXPECT_EQ(header[0], 0x8A);
}

TEST(WebSocketFrameHeaderTest, ReadsClientHeadersOfEveryLengthFormOnlyWhenWhole) {
    struct Case {
        size_t payloadLength;
        uint32_t headerSize;
    };
    // A client header is 2 bytes, 0, 2 or 8 bytes of extended length, and the 4-byte mask key: 126
    // gives 2 + 2 + 4 = 8, 65536 gives 2 + 8 + 4 = 14.
    for (const Case& test : {Case{5, 6}, Case{125, 6}, Case{126, 8}, Case{65535, 8}, Case{65536, 14}}) {
        std::vector<uint8_t> frame =
            Bytes(WebSocketTestClient::MaskedFrame(2, std::string(test.payloadLength, 'x')));
        WebSocketFrameHeader header;
        EXPECT_FALSE(header.ReadClientHeader(frame.data(), test.headerSize - 1)) << test.payloadLength;
        ASSERT_TRUE(header.ReadClientHeader(frame.data(), test.headerSize)) << test.payloadLength;
        EXPECT_EQ(header.size, test.headerSize);
        EXPECT_EQ(header.payloadLength, test.payloadLength);
        EXPECT_EQ(header.packetType, WebSocketPacketType::Binary);
    }
}

TEST(WebSocketFrameHeaderTest, ReadsAll64BitsOfALongLength) {
    // A length of 2^32 + 5 must not pass for a frame of 5 bytes.
    const uint8_t frame[] = {0x81, 0xFF, 0, 0, 0, 0x01, 0, 0, 0, 0x05, 1, 2, 3, 4};
    WebSocketFrameHeader header;
    ASSERT_TRUE(header.ReadClientHeader(frame, sizeof frame));
    EXPECT_EQ(header.payloadLength, (uint64_t(1) << 32) + 5);
}

TEST(WebSocketFrameHeaderTest, UnmasksWithTheKeyRepeatedEveryFourBytes) {
    std::vector<uint8_t> frame = Bytes(WebSocketTestClient::MaskedFrame(1, "Hello, masked world"));
    WebSocketFrameHeader header;
    ASSERT_TRUE(header.ReadClientHeader(frame.data(), static_cast<uint32_t>(frame.size())));
    // Works in place, so the text is read back from the same buffer, past the header.
    header.Unmask(frame.data() + header.size, static_cast<uint32_t>(header.payloadLength));
    EXPECT_EQ(std::string(frame.begin() + header.size, frame.end()), "Hello, masked world");
}

}  // namespace
}  // namespace Mivra
