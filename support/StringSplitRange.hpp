#pragma once

namespace Vorn {

// The first piece of a text cut at a delimiter byte, and where the rest begins. A run of
// delimiters separates two pieces only once; a text that starts with the delimiter has an
// empty first piece.
struct StringSplitRange {
    const char* pieceBegin;
    const char* pieceEnd;
    // The first byte after the run of delimiters that follows the piece, or end.
    const char* restBegin;
    // The end of the whole text.
    const char* end;
    char delimiter;

    StringSplitRange(const char* begin, const char* end, char delimiter);
};

}  // namespace Vorn
