#include "platform/os/LineReader.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A temporary file that holds exactly the given bytes, rewound for reading.
class TextFile {
public:
    explicit TextFile(const std::string& bytes) : file(std::tmpfile()) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
    }
    ~TextFile() { std::fclose(file); }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    std::FILE* file;
};

std::vector<std::string> ReadAllLines(const std::string& bytes) {
    TextFile text(bytes);
    std::vector<std::string> lines;
    std::string line = "stale";
    while (Platform::ReadLine(text.file, line)) {
        lines.push_back(line);
    }
    EXPECT_EQ(line, "");
    return lines;
}

std::vector<std::string> ReadAllPieces(const std::string& bytes, size_t size) {
    TextFile text(bytes);
    std::vector<std::string> pieces;
    std::vector<char> buffer(size);
    while (size_t count = Platform::ReadLinePiece(text.file, buffer.data(), size)) {
        EXPECT_EQ(buffer[count], '\0');
        pieces.emplace_back(buffer.data(), count);
    }
    return pieces;
}

using Lines = std::vector<std::string>;

// Splitting a text in memory gives the lines that reading it from a file gives.
TEST(LineReader, ReadsAndSplitsLinesWithoutTheirEnds) {
    struct Case {
        const char* bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"", {}},
        {"{\n\"width\": 40\n}\n", {"{", "\"width\": 40", "}"}},          // LF
        {"{\r\n\"width\": 40\r\n}\r\n", {"{", "\"width\": 40", "}"}},    // CR LF reads the same
        {"Door \r\n}, \r\n", {"Door ", "}, "}},                         // the blank before the end stays last
        {"first\r\nlast", {"first", "last"}},                           // a last line without an end
        {"\n\r\n\n", {"", "", ""}},                                     // empty lines
        {"a\rb\r\r\nc\r", {"a\rb\r", "c\r"}},                           // a CR not before an LF is kept
    };
    for (const Case& text : cases) {
        EXPECT_EQ(ReadAllLines(text.bytes), text.lines) << testing::PrintToString(std::string(text.bytes));
        EXPECT_EQ(Platform::SplitLines(text.bytes), text.lines) << testing::PrintToString(std::string(text.bytes));
    }
}

TEST(LineReader, PiecesKeepTheLineFeedAndSplitLongLines) {
    EXPECT_EQ(ReadAllPieces("[0, 3,\r\n4]\r\nend", 500), (Lines{"[0, 3,\n", "4]\n", "end"}));
    EXPECT_EQ(ReadAllPieces("abcdefg\r\nhi", 4), (Lines{"abc", "def", "g\n", "hi"}));
    // A CR that fills a piece is still joined with the LF that follows it.
    EXPECT_EQ(ReadAllPieces("ab\r\nd", 4), (Lines{"ab\n", "d"}));
    EXPECT_EQ(ReadAllPieces("a\rb", 500), (Lines{"a\rb"}));
}

}  // namespace
