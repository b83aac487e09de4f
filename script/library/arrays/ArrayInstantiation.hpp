#pragma once

#include <cstdint>

#include "support/Array.hpp"
#include "support/String.hpp"

namespace Mivra {

class BoundType;
class LibraryBuilder;
class Type;

// The instantiator of the template "Array": makes Array[T] and ArrayRange[T] for the one
// argument T, with the element storage that T calls for, and returns Array[T].
BoundType* InstantiateArray(LibraryBuilder& builder, const Vorn::String& templateName, const Vorn::String& instanceName,
                            const Vorn::Array<Type*>& arguments, uintptr_t userData);

}  // namespace Mivra
