/*
 * Splits off one piece: "a,,b" cut at a comma gives "a", with restBegin at "b".
 */
#include "support/StringSplitRange.hpp"

#include <algorithm>

namespace Vorn {

// restBegin scans on from pieceEnd, so pieceEnd must stay declared before it.
StringSplitRange::StringSplitRange(const char* begin, const char* end, char delimiter)
    : pieceBegin(begin),
      pieceEnd(std::find(begin, end, delimiter)),
      restBegin(std::find_if(pieceEnd, end, [delimiter](char byte) { return byte != delimiter; })),
      end(end),
      delimiter(delimiter) {}

}  // namespace Vorn
