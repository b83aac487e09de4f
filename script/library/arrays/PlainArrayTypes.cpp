// The array types of the storages that hold values without pointers.

#include <cstdint>

#include "script/library/arrays/ArrayBinding.hpp"
#include "script/library/arrays/ElementStorage.hpp"
#include "script/library/values/VectorTypes.hpp"

namespace Mivra {

// Each use explicitly instantiates BindArrayType for one element type, so its code is emitted in
// this translation unit; listing the same type twice would be a duplicate instantiation.
#define MIVRA_PLAIN_ARRAY_TYPE(Value) \
    template BoundType* BindArrayType<PlainStorage<Value>>(LibraryBuilder&, const Vorn::String&, Type*);

// PlainStorage::Equals compares these integer and Boolean elements with memcmp, without the
// tolerance of Real vectors.
MIVRA_PLAIN_ARRAY_TYPE(uint8_t)
MIVRA_PLAIN_ARRAY_TYPE(Boolean2)
MIVRA_PLAIN_ARRAY_TYPE(Boolean3)
MIVRA_PLAIN_ARRAY_TYPE(Boolean4)
MIVRA_PLAIN_ARRAY_TYPE(int32_t)
MIVRA_PLAIN_ARRAY_TYPE(Integer2)
MIVRA_PLAIN_ARRAY_TYPE(Integer3)
MIVRA_PLAIN_ARRAY_TYPE(Integer4)
MIVRA_PLAIN_ARRAY_TYPE(int64_t)

#undef MIVRA_PLAIN_ARRAY_TYPE

}  // namespace Mivra
