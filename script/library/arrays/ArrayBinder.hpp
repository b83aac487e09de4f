#pragma once

#include "support/String.hpp"

namespace Mivra {

class BoundType;
class LibraryBuilder;
class Type;

// Makes the types Array[T] (named instanceName) and ArrayRange[T] in the library being built,
// with the members of the element storage, and returns Array[T]. Instantiated once per storage.
template <typename Storage>
BoundType* BindArrayType(LibraryBuilder& builder, const Vorn::String& instanceName, Type* elementType);

}  // namespace Mivra
