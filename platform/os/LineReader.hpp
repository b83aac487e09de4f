#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Text readers for files that may have been saved with CR LF line ends: a CR directly before
// an LF is dropped, so such files read exactly like LF files. A CR anywhere else is kept.

// Like std::getline: reads the next line into line, without its line end. False, with line
// empty, only at the end of the file; a last line without a line end is still a line.
bool ReadLine(std::FILE* file, std::string& line);

// The lines of a text that ReadLine would read one after the other from a file holding it.
std::vector<std::string> SplitLines(std::string_view text);

// Like std::fgets: reads at most size - 1 characters into buffer, up to and including the
// next LF, and ends them with a NUL. Returns how many characters were read: 0 at the end of
// the file or when size is below 2.
size_t ReadLinePiece(std::FILE* file, char* buffer, size_t size);

// Steps over a UTF-8 byte-order mark (EF BB BF) at the reading position, which editors put at
// the start of a file; anything else is left to be read.
void SkipByteOrderMark(std::FILE* file);

// The length of the UTF-8 byte-order mark that text starts with: 3, or 0 without one.
size_t ByteOrderMarkLength(std::string_view text);

}  // namespace Platform
