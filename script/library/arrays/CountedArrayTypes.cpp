// The array types of the storages whose elements hold references or values of any type.

#include "script/library/arrays/ArrayBinding.hpp"
#include "script/library/arrays/ElementStorage.hpp"

namespace Mivra {

template BoundType* BindArrayType<HandleStorage>(LibraryBuilder&, const Vorn::String&, Type*);
template BoundType* BindArrayType<DelegateStorage>(LibraryBuilder&, const Vorn::String&, Type*);
template BoundType* BindArrayType<AnyStorage>(LibraryBuilder&, const Vorn::String&, Type*);

}  // namespace Mivra
