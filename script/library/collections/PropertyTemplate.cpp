#include <cstddef>

#include "script/library/collections/CollectionTemplates.hpp"
#include "script/library/core/Binding.hpp"

namespace Mivra {

using Vorn::String;

namespace {

// The object of every Property[T]: the delegates that read and write the property. Destruction
// releases the setter's this before the getter's.
struct PropertyObject {
    Delegate Get;
    Delegate Set;
};

}  // namespace

BoundType* InstantiateProperty(LibraryBuilder& builder, const String&, const String& instanceName,
                               const Vorn::Array<Type*>& arguments, uintptr_t) {
    Type* valueType = *arguments[0];
    DelegateType* setter = builder.GetDelegateType(OneParameter(valueType, String("value")), Core::GetVoidType());
    DelegateType* getter = builder.GetDelegateType({}, valueType);
    BoundType* type =
        builder.CreateBoundType(instanceName, BoundType::ReferenceType, static_cast<int32_t>(sizeof(PropertyObject)), 0);
    builder.AddBoundField(type, String("Set"), setter, static_cast<int32_t>(offsetof(PropertyObject, Set)), 0);
    builder.AddBoundField(type, String("Get"), getter, static_cast<int32_t>(offsetof(PropertyObject, Get)), 0);
    BindConstructor<PropertyObject>(builder, type);
    BindDestructor<PropertyObject>(builder, type);
    return type;
}

}  // namespace Mivra
