#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The lines of a text file, read at once by MInterface.OpenFile, for scripts to read by index
// ("MivraFile"). It never changes afterwards.
class MivraFile {
public:
    // Reads the file at path (relative to the working directory) for reading only; a file that
    // cannot be opened gives no lines. A carriage return before a line feed is dropped, and a
    // last line without a line feed still counts. Null when the file holds more than sizeLimit
    // bytes, of which no more than that many are read. The file is kept until the process ends:
    // scripts hold pointer handles to it.
    static MivraFile* Open(const std::string& path, size_t sizeLimit);

    // The line's text up to its first NUL byte; for an index that is no line, a text of one
    // NUL byte.
    std::string ReadLine(int32_t index) const;

private:
    explicit MivraFile(std::vector<std::string> lines) : lines(std::move(lines)) {}

    std::vector<std::string> lines;
};
