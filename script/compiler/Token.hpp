#pragma once

#include <cstdint>

#include "script/compiler/CodeLocation.hpp"
#include "script/compiler/TokenId.hpp"
#include "support/String.hpp"

namespace Mivra {

// One token of a code text.
struct Token {
    // The characters as they stand in the code text; for a line comment, the rest of its line.
    Vorn::String Text;
    TokenId Id = TokenId::Invalid;
    CodeLocation Location;
    // Byte offset of the first character in the code text of its code entry.
    int32_t Start = 0;
    // Number of bytes the token covers in the code text.
    int32_t Length = 0;
};

}  // namespace Mivra
