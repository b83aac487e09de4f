#pragma once

#include <array>
#include <cstdint>

#include "script/types/CoreLibrary.hpp"
#include "support/String.hpp"

namespace Mivra {

class BoundType;
class LibraryBuilder;

// A swizzle as its accessors keep it in their user word: bits 0-2 the length L (1 to 4), then
// two bits per letter, the first letter's component index in bits 3-4. Bits past the length
// are 0. "YX" is 2 + 1 * 8 = 10.
struct SwizzleCode {
    static constexpr uint32_t LengthBits = 3;
    static constexpr uint32_t IndexBits = 2;

    static uint32_t Encode(const uint32_t* indices, uint32_t length);
    static uint32_t Length(uint32_t code) { return code & ((1u << LengthBits) - 1); }
    static uint32_t Index(uint32_t code, uint32_t letter) {
        return (code >> (LengthBits + letter * IndexBits)) & ((1u << IndexBits) - 1);
    }
};

// The names of the swizzles, each made once for every owner that has it.
class SwizzleNames {
public:
    // The name of the letters of the component indices, made when first asked for.
    const Vorn::String& Of(const uint32_t* indices, uint32_t length);

private:
    // By length, then by the indices read as a number in base 4, the first index lowest.
    std::array<Vorn::String, 4 + 16 + 64 + 256> names;
};

// Gives owner, a value of count components of the kind, every swizzle of the letters "XYZW"
// of lengths 4 down to 1, each of the family type of its length. Letters that follow each
// other ("X", "YZ", "XYZW") make a field over the owner's memory; other distinct letters
// ("ZYX") a property with getter and setter; repeated letters ("XX") a read-only property. All
// are hidden except the single letters of a vector or Quaternion.
void BindSwizzles(LibraryBuilder& builder, BoundType* owner, const Core::Family& family, ElementKind kind,
                  uint32_t count, SwizzleNames& names);

}  // namespace Mivra
