#include <new>

#include "script/library/collections/CollectionTemplates.hpp"
#include "script/library/collections/TemplatePair.hpp"
#include "script/library/core/Binding.hpp"
#include "script/vm/EmptyAndRelease.hpp"

namespace Mivra {

using Vorn::String;

namespace {

// The object of every KeyValue[K, V]; the value is destroyed before the key.
struct KeyValueObject {
    Any Key;
    Any Value;
};

KeyValueObject& ThisPair(Call& call) { return *call.Get<KeyValueObject*>(Call::ThisIndex); }

// A default value of K as the key and one of V as the value.
void Construct(Call& call, ExceptionReport&) {
    TemplatePair types = TemplatePairOf(call.GetFunction());
    auto* object = new (call.Get<KeyValueObject*>(Call::ThisIndex)) KeyValueObject();
    object->Key.DefaultConstruct(types.Key);
    object->Value.DefaultConstruct(types.Value);
}

// Ends the value, then the key; then, round by round, what destructors store into the pair meanwhile.
void Destruct(Call& call, ExceptionReport&) {
    KeyValueObject& pair = ThisPair(call);
    for (;;) {
        bool valueReleased = EmptyAndRelease(pair.Value);
        bool keyReleased = EmptyAndRelease(pair.Key);
        if (!valueReleased && !keyReleased) return;
    }
}

// The getter of Key or Value: a copy through the type the Any holds.
template <Any KeyValueObject::*Member>
void Get(Call& call, ExceptionReport&) {
    const Any& held = ThisPair(call).*Member;
    Type* type = held.GetStoredType();
    call.DisableReturnChecks();
    type->CopyConstructValue(call.GetArgumentPointer(Call::ReturnIndex, type->GetCopyableSize(), type, 0, 1),
                             held.GetData());
}

// The setter of Key or Value: the argument replaces the held value as a value of its template type.
template <Any KeyValueObject::*Member, Type* TemplatePair::*Argument>
void Set(Call& call, ExceptionReport&) {
    Type* type = TemplatePairOf(call.GetFunction()).*Argument;
    (ThisPair(call).*Member).Assign(call.GetArgumentPointer(0, type->GetCopyableSize(), type, 0, 0), type);
}

}  // namespace

BoundType* InstantiateKeyValue(LibraryBuilder& builder, const String&, const String& instanceName,
                               const Vorn::Array<Type*>& arguments, uintptr_t) {
    Type* key = *arguments[0];
    Type* value = *arguments[1];
    BoundType* type = CreatePairInstanceType(builder, instanceName, sizeof(KeyValueObject), arguments);
    builder.AddBoundDefaultConstructor(type, Construct);
    builder.AddBoundDestructor(type, Destruct);
    builder.AddBoundGetterSetter(type, String("Key"), key, Set<&KeyValueObject::Key, &TemplatePair::Key>,
                                 Get<&KeyValueObject::Key>, 0);
    builder.AddBoundGetterSetter(type, String("Value"), value, Set<&KeyValueObject::Value, &TemplatePair::Value>,
                                 Get<&KeyValueObject::Value>, 0);
    return type;
}

}  // namespace Mivra
