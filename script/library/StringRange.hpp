#pragma once

#include "script/library/text/StaticEmptyText.hpp"
#include "support/String.hpp"
#include "support/StringRange.hpp"

namespace Mivra {

// The object of the script type StringRange: the bytes [RangeBegin, RangeEnd) of Source. The
// range holds one reference to Source, so its text lives as long as the range. A new range is
// empty, on StaticEmptyText.
struct StringRange {
    const char* RangeBegin = StaticEmptyText;
    const char* RangeEnd = StaticEmptyText;
    Vorn::String Source;

    Vorn::StringRange Bytes() const { return {RangeBegin, RangeEnd}; }
};

}  // namespace Mivra
