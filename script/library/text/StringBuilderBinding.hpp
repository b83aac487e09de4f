#pragma once

namespace Mivra {

class BoundType;
class LibraryBuilder;

// Adds the constructor, destructor, ToString, Write and WriteLine of StringBuilder, the support
// library's builder in a script object.
void BindStringBuilder(LibraryBuilder& builder, BoundType* type);

}  // namespace Mivra
