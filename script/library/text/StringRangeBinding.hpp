#pragma once

namespace Mivra {

class BoundType;
class LibraryBuilder;

// Adds the constructor, destructor, text and members of StringRange.
void BindStringRange(LibraryBuilder& builder, BoundType* type);
// Adds the destructor and the walking members of StringSplitRange.
void BindStringSplitRange(LibraryBuilder& builder, BoundType* type);

}  // namespace Mivra
