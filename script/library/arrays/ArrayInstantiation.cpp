/*
 * Chooses how an array stores its elements from the element type, then runs the binder
 * instantiated for that storage. ChooseStorage asks about handle and delegate types first, then
 * searches a table of Core value types, and falls back to AnyStorage when nothing matches.
 */
#include "script/library/arrays/ArrayInstantiation.hpp"

#include "script/library/arrays/ArrayBinder.hpp"
#include "script/library/arrays/ElementStorage.hpp"
#include "script/library/values/VectorTypes.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/Type.hpp"

namespace Mivra {

namespace {

using ArrayTypeBinder = BoundType* (*)(LibraryBuilder&, const Vorn::String&, Type*);

// The storage of T: handles for ref types and reference types, delegates for delegate types, the
// plain storage of each Core value type (enums and flags are Integers), and an Any for the rest.
ArrayTypeBinder ChooseStorage(Type* element) {
    if (Type::IsHandleType(element)) return BindArrayType<HandleStorage>;
    if (Type::IsDelegateType(element)) return BindArrayType<DelegateStorage>;
    struct PlainChoice {
        // A pointer to a Core field and not the type itself: the table is built once, but the type
        // is read from Core at each search.
        BoundType* Core::*ValueType;
        ArrayTypeBinder Binder;
    };
    static const PlainChoice choices[] = {
        {&Core::BooleanType, BindArrayType<PlainStorage<uint8_t>>},
        {&Core::Boolean2Type, BindArrayType<PlainStorage<Boolean2>>},
        {&Core::Boolean3Type, BindArrayType<PlainStorage<Boolean3>>},
        {&Core::Boolean4Type, BindArrayType<PlainStorage<Boolean4>>},
        {&Core::IntegerType, BindArrayType<PlainStorage<int32_t>>},
        {&Core::Integer2Type, BindArrayType<PlainStorage<Integer2>>},
        {&Core::Integer3Type, BindArrayType<PlainStorage<Integer3>>},
        {&Core::Integer4Type, BindArrayType<PlainStorage<Integer4>>},
        {&Core::RealType, BindArrayType<PlainStorage<float>>},
        {&Core::Real2Type, BindArrayType<PlainStorage<Real2>>},
        {&Core::Real3Type, BindArrayType<PlainStorage<Real3>>},
        {&Core::Real4Type, BindArrayType<PlainStorage<Real4>>},
        {&Core::QuaternionType, BindArrayType<PlainStorage<Quaternion>>},
        {&Core::DoubleIntegerType, BindArrayType<PlainStorage<int64_t>>},
        {&Core::DoubleRealType, BindArrayType<PlainStorage<double>>},
    };
    const Core& core = Core::GetInstance();
    for (const PlainChoice& choice : choices) {
        if (IsSame(element, core.*choice.ValueType)) return choice.Binder;
        // An enum passes the four Boolean rows and stops at the Integer row, so its elements are
        // stored as int32_t.
        if (choice.ValueType == &Core::IntegerType && Type::IsEnumOrFlags(element)) return choice.Binder;
    }
    return BindArrayType<AnyStorage>;
}

}  // namespace

BoundType* InstantiateArray(LibraryBuilder& builder, const Vorn::String&, const Vorn::String& instanceName,
                            const Vorn::Array<Type*>& arguments, uintptr_t) {
    Type* element = *arguments[0];
    // The binder gets T itself, not the type whose row matched: an array of an enum shares the
    // Integer storage, yet its members still take and return the enum.
    return ChooseStorage(element)(builder, instanceName, element);
}

}  // namespace Mivra
