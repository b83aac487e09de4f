#pragma once

#include "support/String.hpp"

namespace Mivra {

// The object of the script type StringRange: the bytes [RangeBegin, RangeEnd) of Source. The
// range holds one reference to Source, so its text lives as long as the range.
struct StringRange {
    const char* RangeBegin;
    const char* RangeEnd;
    Vorn::String Source;
};

}  // namespace Mivra
