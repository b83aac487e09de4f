#pragma once

#include <cstdint>

namespace Mivra {

class Core;
class LibraryBuilder;

// The text of every component access that misses: "... out of range [0-%d]" with the largest
// valid index.
inline constexpr const char* ComponentIndexMessage =
    "The index used to access a component of a vector was out of range [0-%d]";

// Makes the twelve family types and Quaternion usable from scripts: their constructors (zero,
// splat and every combination of smaller vectors whose components add up), the components
// "X" to "W" and every swizzle of them, and the hidden "Count", "Get" and "Set".
void BindValueMembers(LibraryBuilder& builder, Core& core);

}  // namespace Mivra
