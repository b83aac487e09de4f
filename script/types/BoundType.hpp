#pragma once

#include <cstdint>

#include "script/compiler/CodeLocation.hpp"
#include "script/types/Type.hpp"
#include "support/Array.hpp"
#include "support/HashMap.hpp"
#include "support/String.hpp"

namespace Mivra {

class DelegateType;
class EventHandler;
class Handle;

// A named class, struct, enum or flags type, bound from native code or declared in script.
// A value type's values live in their slots and are copied byte for byte; a reference type's
// objects live elsewhere and its slots hold handles. The member tables list members by name;
// the library owns the members.
class BoundType : public Type {
public:
    static constexpr TypeKind OwnKind = TypeKind::Bound;

    // Copy modes.
    static constexpr uint32_t ValueType = 0;
    static constexpr uint32_t ReferenceType = 1;
    // Special types.
    static constexpr uint32_t Plain = 0;
    static constexpr uint32_t Enum = 1;
    static constexpr uint32_t Flags = 2;

    // Releases what a script object holds in its fields when the object is destroyed.
    using FieldReleaseRoutine = void (*)(BoundType* type, void* object);
    // The text of the value at the address.
    using ToStringRoutine = Vorn::String (*)(BoundType* type, const void* value);
    // The event handler of the object, or null.
    using EventHandlerRoutine = EventHandler* (*)(BoundType* type, void* object);

    // The member tables, their lists of overloads and the other lists of the type are kept on
    // memberHeap, the heap of the library that owns the type; null stands for the heap "Global".
    BoundType(const Vorn::String& name, uint32_t copyMode, int32_t size, uint32_t nativeVirtualCount,
              Vorn::Memory::Heap* memberHeap = nullptr);
    // Deletes the records of the events the type sends, which it owns.
    ~BoundType() override;

    BoundType* GetDerivedType() const override;
    uint64_t Hash() const override;
    Vorn::String GetTypeName() const override;
    bool IsNotValueType() const override;
    uint32_t GetCopyableSize() const override;
    uint32_t GetAllocatedSize() const override;
    void* DefaultConstructValue(void* value) const override;
    void CopyConstructValue(void* destination, const void* source) const override;
    void DestructValue(void* value) const override;
    void* GetValueMemory(void* value) const override;
    Type* GetValueDynamicType(const void* value) const override;
    uint32_t HashValue(const void* value) const override;
    Vorn::String ValueToString(const void* value) const override;
    bool ValuesEqual(const void* a, const void* b) const override;

    // The look-ups search this type's own table first and then the base types', so a name
    // declared here hides every base member of that name.
    Function* FindFunctionByParameters(const Vorn::String& name, const Vorn::Array<Type*>& parameterTypes,
                                       Type* returnType, uint32_t flags) const override;
    Function* GetPreConstructor() const override;
    Function* GetDestructor() const override;
    const Vorn::Array<Function*>* GetOverloadedInstanceFunctions(const Vorn::String& name) const override;
    const Vorn::Array<Function*>* GetOverloadedStaticFunctions(const Vorn::String& name) const override;
    const Vorn::Array<Function*>* GetConstructors() const override;
    // The constructors that creating an object uses: the type's own, or else those of its
    // nearest base that has some, never looking past a native type.
    const Vorn::Array<Function*>* GetInheritedConstructors() const override;
    Field* GetInstanceField(const Vorn::String& name) const override;
    Field* GetStaticField(const Vorn::String& name) const override;
    Property* GetInstanceGetterSetter(const Vorn::String& name) const override;
    Property* GetStaticGetterSetter(const Vorn::String& name) const override;
    std::span<SendsEvent* const> GetSendsEvents() const override;

    // Files a function among the instance or static functions by whether it has a this.
    // False when an overload of the same signature was there already; it is filed all the same.
    bool AddFunction(Function* function);
    // False when the name was taken; the member is then listed only in AllProperties.
    bool AddField(Field* field);
    bool AddGetterSetter(Property* property);
    // The first overload of the name whose signature is the delegate type, from the nearest
    // type of the base chain that has the name.
    Function* FindFunction(const Vorn::String& name, const DelegateType* signature, uint32_t flags) const;

    uint32_t CopyMode;
    // A creation expression of a type whose flag is 0 is refused.
    uint8_t IsCreatableInScript = 1;
    // 1 for a type bound from native code, 0 for a class declared in script.
    uint8_t IsNative = 1;
    // 1 for a native type whose objects are listed in LiveObjects for all their life, as are
    // the objects of every type derived from it: a pointer to one that is not listed is gone.
    uint8_t ObjectsListed = 0;
    // Whether the type or one of its bases lists its objects.
    bool ListsObjects() const {
        for (const BoundType* type = this; type != nullptr; type = type->BaseType)
            if (type->ObjectsListed != 0) return true;
        return false;
    }
    // Whether an object of the type has a native part that a bound constructor builds: the
    // first native type along the base chain, this type included, has constructors.
    bool HasNativePartToBuild() const;
    // A script class's field initialiser, run before its constructor.
    Function* PreConstructor = nullptr;
    Vorn::Array<Function*> Constructors;
    Function* Destructor = nullptr;
    FieldReleaseRoutine FieldReleaseHook = nullptr;
    Vorn::HashMap<Vorn::String, Vorn::Array<Function*>> InstanceFunctions;
    Vorn::HashMap<Vorn::String, Vorn::Array<Function*>> StaticFunctions;
    Vorn::HashMap<Vorn::String, Field*> InstanceFields;
    Vorn::HashMap<Vorn::String, Field*> StaticFields;
    Vorn::HashMap<Vorn::String, Property*> InstanceGetterSetters;
    Vorn::HashMap<Vorn::String, Property*> StaticGetterSetters;
    // The events a script class declares that it sends; the type owns the records.
    Vorn::Array<SendsEvent*> SendsEvents;
    // Every field and getter-setter added, in order of addition.
    Vorn::Array<Property*> AllProperties;
    // Every function added, in order of addition.
    Vorn::Array<Function*> AllFunctions;
    // Bytes of one value, or of one object of a reference type; -1 while a script class is
    // not laid out yet.
    int32_t Size;
    Vorn::String Name;
    // The handle manager that holds objects of the type.
    int32_t HandleManagerId;
    // Entries of the native class's virtual table; 0 for every type this system creates.
    uint32_t NativeVirtualCount;
    // The native class's own virtual table, recorded by a binding that lets script classes
    // override its virtual functions; null for every type this system creates.
    void** NativeVirtualTable = nullptr;
    uint32_t NativeOverrideCount = 0;
    ToStringRoutine ToStringHook;
    EventHandlerRoutine EventHandlerHook = nullptr;
    uint32_t SpecialType = Plain;
    BoundType* BaseType = nullptr;
    // Where a script class is declared.
    CodeLocation Location;
    // Byte offsets, within an object, of the type's own fields that hold handles, delegates and
    // any values.
    Vorn::Array<int32_t> HandleFieldOffsets;
    Vorn::Array<int32_t> DelegateFieldOffsets;
    Vorn::Array<int32_t> AnyFieldOffsets;

private:
    // Where the lists of overloads that AddFunction starts are kept.
    Vorn::Memory::Heap* memberHeap;
};

// The default ToStringHook: the type's name, whatever the value.
Vorn::String DefaultTypeToString(BoundType* type, const void* value);

// The text of a handle value whose static type is staticType: the text of the object as its
// stored type (or else the static type) gives it, or "(null) " and that type's name when the
// handle refers to nothing.
Vorn::String HandleValueToString(const Handle& handle, BoundType* staticType);

// The event handler of the object: the first answer of the event-handler hooks of the type and
// then of each base type in turn; null for a null type or object, or when no hook answers.
EventHandler* GetEventHandler(BoundType* type, void* object);

// The first constructor without parameters; null for a null or empty list or when none has
// that form.
Function* GetDefaultConstructor(const Vorn::Array<Function*>* constructors);

}  // namespace Mivra
