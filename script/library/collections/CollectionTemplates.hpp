#pragma once

#include <cstdint>

#include "support/Array.hpp"
#include "support/String.hpp"

namespace Mivra {

class BoundType;
class LibraryBuilder;
class Type;

// The instantiator of HashMap[K, V]: a reference type that holds a ScriptHashMap, with its
// constructor, destructor, lookup, store and remove members and the property Count. Keys are
// stored as values of K and values as values of V.
BoundType* InstantiateHashMap(LibraryBuilder& builder, const Vorn::String& templateName,
                              const Vorn::String& instanceName, const Vorn::Array<Type*>& arguments,
                              uintptr_t userData);

// The instantiator of KeyValue[K, V]: a key and a value as two Anys of the types K and V, with
// the properties Key and Value.
BoundType* InstantiateKeyValue(LibraryBuilder& builder, const Vorn::String& templateName,
                               const Vorn::String& instanceName, const Vorn::Array<Type*>& arguments,
                               uintptr_t userData);

// The instantiator of Property[T]: the delegates Get, () -> T, and Set, (value : T) -> Void, as
// fields of a reference type.
BoundType* InstantiateProperty(LibraryBuilder& builder, const Vorn::String& templateName,
                               const Vorn::String& instanceName, const Vorn::Array<Type*>& arguments,
                               uintptr_t userData);

}  // namespace Mivra
