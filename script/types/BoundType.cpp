/*
 * Implements a named type's two jobs: handling values in raw slots and finding members by name.
 * Each value operation branches on CopyMode, working on Size bytes in place for a value type and
 * on a Handle for a reference type. The Add methods fill the tables that the look-ups read, and a
 * look-up that misses goes on along BaseType. The member's name alone decides where a function
 * search stops; signatures are compared only within the list found there.
 */
#include "script/types/BoundType.hpp"

#include <cstring>
#include <new>

#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Field.hpp"
#include "script/types/Function.hpp"
#include "script/types/SendsEvent.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/HandleManager.hpp"
#include "script/vm/HeapManager.hpp"
#include "script/vm/ValueLayout.hpp"

namespace Mivra {

namespace {

const Handle& HandleAt(const void* value) { return *static_cast<const Handle*>(value); }

}  // namespace

// The heap is handed to each container and also remembered, because AddFunction creates further
// lists later. ToStringHook starts with a working default, since the text functions call it
// without a null check; a binding that replaces it must supply a real function.
BoundType::BoundType(const Vorn::String& name, uint32_t copyMode, int32_t size, uint32_t nativeVirtualCount,
                     Vorn::Memory::Heap* memberHeap)
    : Type(OwnKind, memberHeap),
      CopyMode(copyMode),
      Constructors(memberHeap),
      InstanceFunctions(memberHeap),
      StaticFunctions(memberHeap),
      InstanceFields(memberHeap),
      StaticFields(memberHeap),
      InstanceGetterSetters(memberHeap),
      StaticGetterSetters(memberHeap),
      SendsEvents(memberHeap),
      AllProperties(memberHeap),
      AllFunctions(memberHeap),
      Size(size),
      Name(name),
      HandleManagerId(HeapManager::Id),
      NativeVirtualCount(nativeVirtualCount),
      ToStringHook(DefaultTypeToString),
      HandleFieldOffsets(memberHeap),
      DelegateFieldOffsets(memberHeap),
      AnyFieldOffsets(memberHeap),
      memberHeap(memberHeap) {}

BoundType::~BoundType() {
    for (SendsEvent* event : SendsEvents) delete event;
}

BoundType* BoundType::GetDerivedType() const { return TypeId<BoundType>(); }

uint64_t BoundType::Hash() const { return Name.Hash(); }

Vorn::String BoundType::GetTypeName() const { return Name; }

bool BoundType::IsNotValueType() const { return CopyMode != ValueType; }

// This is the size of a slot, not of the object: a value type of Size 12 gives 12, while a
// reference type gives HandleSize however large its objects are.
uint32_t BoundType::GetCopyableSize() const { return CopyMode == ValueType ? static_cast<uint32_t>(Size) : HandleSize; }

// Meaningful only once the type is laid out: a Size of -1 would come out as 4294967295.
uint32_t BoundType::GetAllocatedSize() const { return static_cast<uint32_t>(Size); }

// Expects raw memory. A value type starts as all zero bytes and runs no constructor; a reference
// type's slot starts as a default handle, which DestructValue must later end.
void* BoundType::DefaultConstructValue(void* value) const {
    if (CopyMode == ValueType)
        std::memset(value, 0, static_cast<size_t>(Size));
    else
        new (value) Handle();
    return value;
}

void BoundType::CopyConstructValue(void* destination, const void* source) const {
    if (CopyMode == ValueType)
        std::memcpy(destination, source, static_cast<size_t>(Size));
    else
        new (destination) Handle(HandleAt(source));
}

void BoundType::DestructValue(void* value) const {
    // Value types need no work here, as their slots are plain bytes; a handle has a destructor
    // that must run exactly once per constructed slot.
    if (CopyMode != ValueType) static_cast<Handle*>(value)->~Handle();
}

void* BoundType::GetValueMemory(void* value) const {
    // For a reference type the result is the object's address and is null when the handle refers
    // to nothing, so callers must check it.
    return CopyMode == ValueType ? value : HandleAt(value).Dereference();
}

Type* BoundType::GetValueDynamicType(const void* value) const {
    if (CopyMode == ValueType) return const_cast<BoundType*>(this);
    // A handle may record a type more derived than this one; without a record, the static type is
    // the best answer.
    BoundType* stored = HandleAt(value).StoredType;
    return stored != nullptr ? stored : const_cast<BoundType*>(this);
}

uint32_t BoundType::HashValue(const void* value) const {
    // Hashes the same Size bytes that ValuesEqual compares, so equal values hash alike.
    if (CopyMode == ValueType) return ByteHash(value, static_cast<uint32_t>(Size));
    const Handle& handle = HandleAt(value);
    return handle.Manager != nullptr ? handle.Manager->Hash(handle) : 0;
}

Vorn::String BoundType::ValueToString(const void* value) const {
    auto* self = const_cast<BoundType*>(this);
    if (CopyMode == ValueType) return ToStringHook(self, value);
    return HandleValueToString(HandleAt(value), self);
}

bool BoundType::ValuesEqual(const void* a, const void* b) const {
    if (CopyMode == ValueType) return std::memcmp(a, b, static_cast<size_t>(Size)) == 0;
    return HandleAt(a) == HandleAt(b);
}

// Finding the name ends the walk, even when no overload fits. If this type has Move(Integer) and
// its base has Move(Real), a search for Move(Real) from here gives null. FindInOwnTypeOnly also
// stops a search whose name is missing here.
Function* BoundType::FindFunctionByParameters(const Vorn::String& name, const Vorn::Array<Type*>& parameterTypes,
                                              Type* returnType, uint32_t flags) const {
    const auto& map = (flags & FindStaticFunctions) != 0 ? StaticFunctions : InstanceFunctions;
    const auto* overloads = map.FindPair(name);
    if (overloads == nullptr) {
        if ((flags & FindInOwnTypeOnly) != 0 || BaseType == nullptr) return nullptr;
        return BaseType->FindFunctionByParameters(name, parameterTypes, returnType, flags);
    }
    for (Function* function : overloads->value) {
        const Vorn::Array<DelegateParameter>& parameters = function->FunctionType->Parameters;
        if (parameters.Size() != parameterTypes.Size()) continue;
        // Starts as true so that two empty parameter lists match without entering the loop.
        bool matches = true;
        for (uint32_t i = 0; i < parameters.Size() && matches; ++i)
            matches = IsSame(parameters[i]->ParameterType, *parameterTypes[i]);
        if (matches) return function;
    }
    return nullptr;
}

bool BoundType::HasNativePartToBuild() const {
    // Only the first native type counts. If it has no constructors the answer is false, even when
    // a native type further up has some.
    for (const BoundType* type = this; type != nullptr; type = type->BaseType)
        if (type->IsNative) return type->Constructors.Size() != 0;
    return false;
}

Function* BoundType::GetPreConstructor() const { return PreConstructor; }

Function* BoundType::GetDestructor() const { return Destructor; }

const Vorn::Array<Function*>* BoundType::GetOverloadedInstanceFunctions(const Vorn::String& name) const {
    if (const auto* found = InstanceFunctions.FindPair(name)) return &found->value;
    return BaseType != nullptr ? BaseType->GetOverloadedInstanceFunctions(name) : nullptr;
}

const Vorn::Array<Function*>* BoundType::GetOverloadedStaticFunctions(const Vorn::String& name) const {
    if (const auto* found = StaticFunctions.FindPair(name)) return &found->value;
    return BaseType != nullptr ? BaseType->GetOverloadedStaticFunctions(name) : nullptr;
}

const Vorn::Array<Function*>* BoundType::GetConstructors() const { return &Constructors; }

// For a script class A without constructors, deriving from a script class B that has two, the
// result is B's list. The walk ends at a native type even if its list is empty, and the result is
// never null, though it may be empty.
const Vorn::Array<Function*>* BoundType::GetInheritedConstructors() const {
    const BoundType* type = this;
    for (;;) {
        const Vorn::Array<Function*>* constructors = type->GetConstructors();
        if (constructors->Size() != 0 || type->IsNative) return constructors;
        if (type->BaseType == nullptr) return constructors;
        type = type->BaseType;
    }
}

Field* BoundType::GetInstanceField(const Vorn::String& name) const {
    if (Field* found = InstanceFields.FindValue(name, nullptr)) return found;
    return BaseType != nullptr ? BaseType->GetInstanceField(name) : nullptr;
}

Field* BoundType::GetStaticField(const Vorn::String& name) const {
    if (Field* found = StaticFields.FindValue(name, nullptr)) return found;
    return BaseType != nullptr ? BaseType->GetStaticField(name) : nullptr;
}

Property* BoundType::GetInstanceGetterSetter(const Vorn::String& name) const {
    if (Property* found = InstanceGetterSetters.FindValue(name, nullptr)) return found;
    return BaseType != nullptr ? BaseType->GetInstanceGetterSetter(name) : nullptr;
}

Property* BoundType::GetStaticGetterSetter(const Vorn::String& name) const {
    if (Property* found = StaticGetterSetters.FindValue(name, nullptr)) return found;
    return BaseType != nullptr ? BaseType->GetStaticGetterSetter(name) : nullptr;
}

std::span<SendsEvent* const> BoundType::GetSendsEvents() const { return {SendsEvents.begin(), SendsEvents.end()}; }

bool BoundType::AddFunction(Function* function) {
    auto& map = function->This != nullptr ? InstanceFunctions : StaticFunctions;
    // A new name's list is kept with the type's other lists.
    Vorn::Array<Function*>& overloads = map.FindOrInsert(function->Name, Vorn::Array<Function*>(memberHeap));
    // The comparison runs before the function is appended, otherwise it would match itself. After
    // a second Foo(Integer) both stay in the list, and searches by signature return the earlier
    // one because they scan in order of addition.
    bool isNewSignature = true;
    for (Function* overload : overloads)
        if (IsSame(overload->FunctionType, function->FunctionType)) isNewSignature = false;
    overloads.PushBack(function);
    AllFunctions.PushBack(function);
    return isNewSignature;
}

bool BoundType::AddField(Field* field) {
    auto& map = field->IsStatic != 0 ? StaticFields : InstanceFields;
    // The first member keeps the name. Static and instance fields have separate tables, as do
    // getter-setters, so a clash is noticed only within one table: a static X and an instance X
    // both return true.
    bool inserted = map.InsertNoOverwrite(field->Name, field);
    AllProperties.PushBack(field);
    return inserted;
}

bool BoundType::AddGetterSetter(Property* property) {
    auto& map = property->IsStatic != 0 ? StaticGetterSetters : InstanceGetterSetters;
    bool inserted = map.InsertNoOverwrite(property->Name, property);
    AllProperties.PushBack(property);
    return inserted;
}

// Follows the same hiding rule as FindFunctionByParameters but compares whole delegate types. With
// FindInOwnTypeOnly the loop never gets past its first round, since both a miss and a hit on the
// name return.
Function* BoundType::FindFunction(const Vorn::String& name, const DelegateType* signature, uint32_t flags) const {
    const bool isStatic = (flags & FindStaticFunctions) != 0;
    for (const BoundType* type = this; type != nullptr; type = type->BaseType) {
        const auto* overloads = (isStatic ? type->StaticFunctions : type->InstanceFunctions).FindPair(name);
        if (overloads == nullptr) {
            if ((flags & FindInOwnTypeOnly) != 0) return nullptr;
            continue;
        }
        for (Function* function : overloads->value)
            if (IsSame(function->FunctionType, signature)) return function;
        return nullptr;
    }
    return nullptr;
}

Vorn::String DefaultTypeToString(BoundType* type, const void*) { return type->Name; }

Vorn::String HandleValueToString(const Handle& handle, BoundType* staticType) {
    // The stored type is preferred even when the object is gone, so a null handle that still
    // records Door, held in a slot of static type Actor, reads "(null) Door".
    BoundType* type = handle.StoredType != nullptr ? handle.StoredType : staticType;
    if (void* object = handle.Dereference()) return type->ToStringHook(type, object);
    Vorn::String typeName = type->GetTypeName();
    return Vorn::String::Concatenate(Vorn::StringRange("(null) "), typeName.All());
}

EventHandler* GetEventHandler(BoundType* type, void* object) {
    if (object == nullptr) return nullptr;
    // Each hook receives the type it was found on, not the object's own type. A hook that answers
    // null does not end the search; the next base type is tried.
    for (; type != nullptr; type = type->BaseType)
        if (type->EventHandlerHook != nullptr)
            if (EventHandler* handler = type->EventHandlerHook(type, object)) return handler;
    return nullptr;
}

Function* GetDefaultConstructor(const Vorn::Array<Function*>* constructors) {
    if (constructors == nullptr) return nullptr;
    for (Function* constructor : *constructors)
        if (constructor->FunctionType->Parameters.Size() == 0) return constructor;
    return nullptr;
}

}  // namespace Mivra
