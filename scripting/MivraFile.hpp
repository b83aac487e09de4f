#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The lines of a text file, read at once by MInterface.OpenFile, for scripts to read by index
// ("MivraFile"). It never changes afterwards.
class MivraFile {
public:
    // Reads the file at path (relative to the working directory) for reading only; a file that
    // cannot be opened gives no lines. A carriage return before a line feed is dropped, and a
    // last line without a line feed still counts.
    explicit MivraFile(const std::string& path);

    // The line's text up to its first NUL byte; for an index that is no line, a text of one
    // NUL byte.
    std::string ReadLine(int32_t index) const;

    // A file opened for scripts, kept until the process ends.
    static MivraFile* Open(const std::string& path);

private:
    std::vector<std::string> lines;
};
