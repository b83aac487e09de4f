/*
 * Reads text line by line from a file or from memory, taking CR LF as one LF. Both file readers
 * draw their characters from ReadCharacter, while SplitLines applies the same rule by looking back
 * from each LF. The file's reading position is the only state carried between calls, so a
 * byte-order mark has to be skipped before the first line is read.
 */
#include "platform/os/LineReader.hpp"

namespace Platform {
namespace {

constexpr unsigned char ByteOrderMark[] = {0xEF, 0xBB, 0xBF};

// The next character of the file, with a CR LF pair read as one LF.
int ReadCharacter(std::FILE* file) {
    const int character = std::getc(file);
    if (character != '\r') {
        return character;
    }
    const int next = std::getc(file);
    if (next == '\n') {
        return next;
    }
    if (next != EOF) {
        // Putting the character back lets it be examined afresh: CR CR LF reads as a kept CR, then
        // one LF.
        std::ungetc(next, file);
    }
    return character;
}

}  // namespace

bool ReadLine(std::FILE* file, std::string& line) {
    line.clear();
    int character = ReadCharacter(file);
    if (character == EOF) {
        return false;
    }
    for (; character != EOF && character != '\n'; character = ReadCharacter(file)) {
        line += static_cast<char>(character);
    }
    return true;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t lineFeed = text.find('\n', start);
        if (lineFeed == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        // The test against start keeps the look-back within this line; an LF at index 0 has
        // nothing before it.
        const size_t end = lineFeed > start && text[lineFeed - 1] == '\r' ? lineFeed - 1 : lineFeed;
        lines.emplace_back(text.substr(start, end - start));
        start = lineFeed + 1;
    }
    return lines;
}

size_t ReadLinePiece(std::FILE* file, char* buffer, size_t size) {
    size_t count = 0;
    // Adding to count, rather than taking 1 from size, avoids wrapping round when size is 0.
    while (count + 1 < size) {
        const int character = ReadCharacter(file);
        if (character == EOF) {
            break;
        }
        buffer[count++] = static_cast<char>(character);
        if (character == '\n') {
            break;
        }
    }
    if (size > 0) {
        buffer[count] = '\0';
    }
    return count;
}

size_t ByteOrderMarkLength(std::string_view text) {
    const std::string_view mark(reinterpret_cast<const char*>(ByteOrderMark), sizeof ByteOrderMark);
    return text.starts_with(mark) ? mark.size() : 0;
}

void SkipByteOrderMark(std::FILE* file) {
    std::fpos_t start;
    if (std::fgetpos(file, &start) != 0) {
        return;
    }
    for (const unsigned char expected : ByteOrderMark) {
        if (std::getc(file) != expected) {
            // Up to three characters have been read by now, more than ungetc is sure to take back.
            std::fsetpos(file, &start);
            return;
        }
    }
}

}  // namespace Platform
