// The array types of the storages that hold floating-point values.

#include "script/library/arrays/ArrayBinding.hpp"
#include "script/library/arrays/ElementStorage.hpp"
#include "script/library/values/VectorTypes.hpp"

namespace Mivra {

#define MIVRA_REAL_ARRAY_TYPE(Value) \
    template BoundType* BindArrayType<PlainStorage<Value>>(LibraryBuilder&, const Vorn::String&, Type*);

MIVRA_REAL_ARRAY_TYPE(float)
MIVRA_REAL_ARRAY_TYPE(Real2)
MIVRA_REAL_ARRAY_TYPE(Real3)
MIVRA_REAL_ARRAY_TYPE(Real4)
MIVRA_REAL_ARRAY_TYPE(Quaternion)
MIVRA_REAL_ARRAY_TYPE(double)

#undef MIVRA_REAL_ARRAY_TYPE

}  // namespace Mivra
