#include <cstddef>

#include "script/library/collections/CollectionTemplates.hpp"
#include "script/library/core/Binding.hpp"
#include "script/vm/EmptyAndRelease.hpp"

namespace Mivra {

using Vorn::String;

namespace {

// The object of every Property[T]: the delegates that read and write the property.
struct PropertyObject {
    Delegate Get;
    Delegate Set;
};

// Releases the setter's this before the getter's; then, round by round, what destructors store
// into the property meanwhile.
void Destruct(Call& call, ExceptionReport&) {
    auto& property = *call.Get<PropertyObject*>(Call::ThisIndex);
    for (;;) {
        bool setterReleased = EmptyAndRelease(property.Set.This);
        bool getterReleased = EmptyAndRelease(property.Get.This);
        if (!setterReleased && !getterReleased) return;
    }
}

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
    builder.AddBoundDestructor(type, Destruct);
    return type;
}

}  // namespace Mivra
