/*
 * Makes types, functions, properties and variables, files them in the library that owns them, and
 * works out where values lie in frames and objects. Callers declare members through the Create and
 * Add methods; CreateLibrary then makes the missing field accessors, builds script code, sets the
 * back pointers and sizes the frames, in that order, and gives the library away. Signatures are
 * compared by the addresses of their types, which is why delegate and ref types are shared through
 * the builder's tables. The routines at the end run during calls and rely on the offsets computed
 * here.
 */
#include "script/types/LibraryBuilder.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "script/types/BoundType.hpp"
#include "script/types/CoreTypes.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Field.hpp"
#include "script/types/GlobalNames.hpp"
#include "script/types/IndirectionType.hpp"
#include "script/types/Module.hpp"
#include "script/types/Property.hpp"
#include "script/types/Variable.hpp"
#include "script/vm/Any.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExecuteScriptFunction.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/ValueLayout.hpp"

namespace Mivra {

using Vorn::String;
using Vorn::StringRange;

namespace {

// Passed for functions that replace no native slot; its Guid also serves HoldsTogether as the mark
// of one left unset.
constexpr NativeVirtualInfo NotNativeVirtual{};

// The room that a function's list of variables starts with.
constexpr uint32_t FirstVariables = 4;

// Values that hold pointers (handles, delegates, any) sit at multiples of the pointer alignment
// in frames and objects, so that they can be used in place; every other value at a multiple of
// 4 bytes. On a 32-bit target both are 4.
constexpr uint32_t PointerSlotAlignment = alignof(Handle);
// SlotOffset uses one alignment for all three kinds, so a difference between them would misplace
// delegates or any values.
static_assert(alignof(Delegate) == PointerSlotAlignment && alignof(Any) == PointerSlotAlignment);

// The mask works only for an alignment that is a power of two. For alignment 4, size 5 gives 8 &
// ~3 = 8, and size 8 gives 11 & ~3 = 8, so a multiple stays as it is.
uint32_t RoundUp(uint32_t size, uint32_t alignment) { return (size + alignment - 1) & ~(alignment - 1); }

uint32_t RoundUpTo4(uint32_t size) { return RoundUp(size, 4); }

// The offset at which a value of the type goes when the next free byte is at offset.
uint32_t SlotOffset(const Type* type, uint32_t offset) {
    // With 8-byte pointers and offset 4, a handle moves on to 8 while a plain value stays at 4.
    return RoundUp(offset, type->IsNotValueType() ? PointerSlotAlignment : 4);
}

// AccessorMadeLater is the bare address 1, not a routine, so it must be filtered out here before a
// native is stored in a function and called.
bool IsMadeHere(LibraryBuilder::NativeCallback native) { return native != nullptr && native != AccessorMadeLater; }

// A native virtual function names both the slot it replaces and the routine that goes there.
bool HoldsTogether(const NativeVirtualInfo& info) {
    // Index -1 stands for no slot, and then a routine would have no place to go.
    if (info.Index == -1) return info.Thunk == nullptr;
    return info.Thunk != nullptr && info.Guid != NotNativeVirtual.Guid;
}

// The parameter's name takes part in DelegateTypeEqual, so using one name for every setter lets
// all setters of a property type share one delegate type.
LibraryBuilder::Parameters ValueParameter(Type* type) {
    LibraryBuilder::Parameters parameters;
    *parameters.PushBack() = {GlobalNames::Value(), type, 0};
    return parameters;
}

// A generated accessor keeps its field and is filed in the field's owner.
void FileFieldAccessor(Field* field, Function* accessor) {
    if (accessor == nullptr) return;
    accessor->IsHidden = 1;
    // FieldGetter and FieldSetter read the field back from here. The pointer stays good as long as
    // the accessor does, since both lie in the same library's arena.
    accessor->UserData = reinterpret_cast<uintptr_t>(field);
    static_cast<BoundType*>(field->Owner)->AddFunction(accessor);
}

// The object that the this handle in the accessor's frame refers to.
unsigned char* ThisObject(const Function& accessor, unsigned char* frame) {
    // ThisStackOffset is filled in by ComputeFunctionSizes, so an accessor can run only after the
    // frames have been laid out.
    const auto* thisHandle = reinterpret_cast<const Handle*>(frame + accessor.FunctionType->ThisStackOffset);
    return static_cast<unsigned char*>(thisHandle->Dereference());
}

// CreateRawFunction with the signature found already, for an owner and a native virtual
// description that holds together.
Function* MakeFunction(LibraryBuilder& builder, BoundType* owner, const String& name,
                       LibraryBuilder::NativeCallback native, DelegateType* signature, uint32_t options,
                       const NativeVirtualInfo& info) {
    Library* library = builder.GetLibrary();
    auto* function = library->Objects.Make<Function>(&library->ObjectHeap);
    function->Name = name;
    function->BoundFunction = native;
    function->Owner = owner;
    function->NativeVirtual = info;
    // A function that takes a native slot is virtual even if the caller did not pass
    // VirtualOption.
    if (info.Index != -1) options |= LibraryBuilder::VirtualOption;
    if ((options & LibraryBuilder::VirtualOption) != 0) function->IsVirtual = 1;
    function->FunctionType = signature;
    // An instance function gets its this as a variable of its own; a static one keeps This null,
    // which ComputeFunctionSizes later takes as the sign that no room is needed for it. The
    // variable's stack offset is set there too.
    if ((options & LibraryBuilder::StaticOption) == 0) {
        function->This = builder.CreateVariable(function, GlobalNames::This());
        // For a reference type, this is a handle of the owner itself. For a value type it is the
        // ref type, so that the function works on the caller's value and not on a copy.
        // GetIndirectionType returns null for reference types, so the two cases must be told apart
        // here.
        function->This->ResultType = owner->CopyMode == BoundType::ReferenceType
                                         ? static_cast<Type*>(owner)
                                         : static_cast<Type*>(builder.GetIndirectionType(owner));
    }
    // This list is what later gives the function its SourceLibrary, its frame size and its
    // destructor call; a function left out of it would get none of them.
    library->OwnedFunctions.PushBack(function);
    return function;
}

}  // namespace

bool DelegateTypeEqual(const DelegateType& a, const DelegateType& b) {
    // The sizes are compared first so that the loop can index both lists by one counter.
    if (a.Parameters.Size() != b.Parameters.Size() || a.Return != b.Return) return false;
    for (uint32_t i = 0; i < a.Parameters.Size(); ++i) {
        const DelegateParameter& parameterA = *a.Parameters[i];
        const DelegateParameter& parameterB = *b.Parameters[i];
        if (parameterA.ParameterType != parameterB.ParameterType || parameterA.Name != parameterB.Name) return false;
    }
    return true;
}

// Cutting the identity to 32 bits can make different signatures collide, which Equal then sorts
// out; equal identities still give equal hashes.
uint32_t DelegateTypeKeyTraits::Hash(const DelegateType* type) { return static_cast<uint32_t>(type->Hash()); }

LibraryBuilder::LibraryBuilder(const String& name) : BuiltLibrary(new Library()) { BuiltLibrary->Name = name; }

LibraryRef LibraryBuilder::CreateLibrary() {
    // This second reference is taken before BuiltLibrary is reset below, so the count never falls
    // to zero on the way out and the library is not deleted.
    LibraryRef reference = BuiltLibrary;
    Library* library = reference.Get();
    // Comes first because the accessors are new functions: the loop below must still hand them
    // their library, and ComputeFunctionSizes must still size them.
    GenerateFieldAccessors();
    for (Function* function : library->OwnedFunctions) {
        // A code generator builds the code of each function that it emits as it finishes it,
        // which its handlers tell. A build that dispatches through a switch has no handlers,
        // and building such code again only finds its blocks fitted and its end mark written.
        if (function->BoundFunction == ExecuteScriptFunction &&
            (function->Code == nullptr || function->Code->Handlers.Size() == 0))
            function->BuildExecutableCode();
        function->SourceLibrary = library;
    }
    // Only bound types are filed by name. Delegate and ref types got their SourceLibrary when they
    // were made.
    for (const auto& entry : TypesByName) {
        library->TypesByName.InsertNoOverwrite(entry.key, entry.value);
        entry.value->SourceLibrary = library;
    }
    ComputeFunctionSizes();
    BuiltLibrary.Reset();
    return reference;
}

void LibraryBuilder::AddType(BoundType* type) {
    // The type must come from new, since the library deletes it. A second type of the same name is
    // still owned and deleted, but cannot be found by name.
    GetLibrary()->OwnedTypes.PushBack(type);
    TypesByName.InsertNoOverwrite(type->Name, type);
}

BoundType* LibraryBuilder::CreateBoundType(const String& name, uint32_t copyMode, int32_t size,
                                           uint32_t nativeVirtualCount) {
    // The type itself is deleted by the body of ~Library, which runs before ObjectHeap is
    // destroyed, so the heap passed here outlives it.
    auto* type = new BoundType(name, copyMode, size, nativeVirtualCount, &GetLibrary()->ObjectHeap);
    AddType(type);
    return type;
}

// Writes the wanted signature into the probe, looks for an equal one in the set, and makes a type
// only on a miss. Callers may therefore compare the results by pointer.
DelegateType* LibraryBuilder::GetDelegateType(const Parameters& parameters, Type* returnType) {
    // Filled in place, so that the probe keeps its block from one search to the next.
    SignatureProbe.Parameters.Clear();
    for (const DelegateParameter& parameter : parameters) SignatureProbe.Parameters.PushBack(parameter);
    SignatureProbe.Return = returnType;
    if (auto* held = DelegateTypes.FindPair(&SignatureProbe)) return held->key;
    auto* type = new DelegateType();
    type->Parameters = parameters;
    type->Return = returnType;
    type->SourceLibrary = GetLibrary();
    GetLibrary()->OwnedTypes.PushBack(type);
    // Inserted only once parameters and return type are set, because the set finds it by them;
    // they must not change afterwards. ComputeFunctionSizes writes only stack offsets, which the
    // comparison leaves out.
    DelegateTypes.InsertNoOverwrite(type, {});
    return type;
}

IndirectionType* LibraryBuilder::GetIndirectionType(BoundType* type) {
    if (type->CopyMode == BoundType::ReferenceType) return nullptr;
    // One ref type per value type keeps signatures equal: DelegateTypeEqual compares parameter
    // types by address, so a second ref type would split one signature in two.
    if (auto* held = IndirectionTypes.FindPair(type)) return held->value;
    auto* indirection = new IndirectionType();
    GetLibrary()->OwnedTypes.PushBack(indirection);
    indirection->ReferencedType = type;
    // Copied once, when the ref type is made; a UserData that the host gives the value type later
    // does not reach it.
    indirection->UserData = type->UserData;
    indirection->SourceLibrary = GetLibrary();
    IndirectionTypes.Insert(type, indirection);
    return indirection;
}

Function* LibraryBuilder::CreateRawFunction(BoundType* owner, const String& name, NativeCallback native,
                                            const Parameters& parameters, Type* returnType, uint32_t options,
                                            const NativeVirtualInfo& info) {
    // MakeFunction checks neither: it reads the owner to find the type of this and turns any Index
    // other than -1 into a virtual function.
    if (owner == nullptr || !HoldsTogether(info)) return nullptr;
    return MakeFunction(*this, owner, name, native, GetDelegateType(parameters, returnType), options, info);
}

Function* LibraryBuilder::CreateConstructor(BoundType* owner, NativeCallback native, const Parameters& parameters) {
    // Options 0 makes it an instance function: the object being built arrives as this, and nothing
    // is returned.
    return CreateRawFunction(owner, GlobalNames::Constructor(), native, parameters, GetCoreTypes().Void, 0,
                             NotNativeVirtual);
}

Function* LibraryBuilder::CreateDestructor(BoundType* owner, NativeCallback native) {
    return CreateRawFunction(owner, GlobalNames::Destructor(), native, Parameters(), GetCoreTypes().Void, 0,
                             NotNativeVirtual);
}

Field* LibraryBuilder::CreateField(BoundType* owner, const String& name, Type* type, int32_t offset,
                                   uint32_t options) {
    auto* field = GetLibrary()->Objects.Make<Field>(&GetLibrary()->ObjectHeap);
    field->Owner = owner;
    field->Name = name;
    field->PropertyType = type;
    // Final for a type whose Size is given. For an instance field of a type whose Size is still
    // -1, ComputeTypeLayout writes its own offset over this one.
    field->Offset = offset;
    field->IsStatic = (options & StaticOption) != 0 ? 1 : 0;
    GetLibrary()->OwnedProperties.PushBack(field);
    return field;
}

Property* LibraryBuilder::CreateGetterSetter(BoundType* owner, const String& name, Type* type, NativeCallback setter,
                                             NativeCallback getter, uint32_t options) {
    auto* property = GetLibrary()->Objects.Make<Property>(&GetLibrary()->ObjectHeap);
    property->Owner = owner;
    GetLibrary()->OwnedProperties.PushBack(property);
    property->Name = name;
    property->PropertyType = type;
    property->IsStatic = (options & StaticOption) != 0 ? 1 : 0;
    // Only StaticOption is passed on to the accessors; a VirtualOption given for the property has
    // no effect on them.
    uint32_t accessorOptions = options & StaticOption;
    if (IsMadeHere(getter)) {
        property->Get = CreateRawFunction(owner, BuildGetterName(name.All()), getter, Parameters(), type,
                                          accessorOptions, NotNativeVirtual);
        // CreateRawFunction returns null for a null owner, and the property is then left without
        // accessors.
        if (property->Get != nullptr) property->Get->IsHidden = 1;
    }
    if (IsMadeHere(setter)) {
        property->Set = CreateRawFunction(owner, BuildSetterName(name.All()), setter, ValueParameter(type),
                                          GetCoreTypes().Void, accessorOptions, NotNativeVirtual);
        if (property->Set != nullptr) property->Set->IsHidden = 1;
    }
    return property;
}

// The variable lies in the arena, so pointers to it, such as Function::This, stay good when the
// list grows. Room for 4 is made first, as doubling an empty list would give 0; a full list then
// goes to 8 and 16.
Variable* LibraryBuilder::CreateVariable(Function* function, const String& name) {
    auto* variable = GetLibrary()->Objects.Make<Variable>();
    variable->Name = name;
    Vorn::Array<Variable*>& variables = function->Variables;
    // Room for this, a few parameters and locals at once: the list then rarely moves.
    if (variables.Size() == variables.Capacity()) variables.SetCapacity(std::max(FirstVariables, variables.Size() * 2));
    variables.PushBack(variable);
    return variable;
}

Function* LibraryBuilder::AddBoundFunction(BoundType* owner, const String& name, NativeCallback native,
                                           const Parameters& parameters, Type* returnType, uint32_t options,
                                           const NativeVirtualInfo& info) {
    Function* function = CreateRawFunction(owner, name, native, parameters, returnType, options, info);
    // The check also covers a null owner, for which CreateRawFunction has made nothing.
    if (function != nullptr) owner->AddFunction(function);
    return function;
}

Function* LibraryBuilder::AddBoundConstructor(BoundType* owner, NativeCallback native, const Parameters& parameters) {
    Function* constructor = CreateConstructor(owner, BuildNativePart, parameters);
    if (constructor == nullptr) return nullptr;
    // BuildNativePart, which is the function's BoundFunction, calls the native through this
    // member. Were the native installed as BoundFunction itself, the object's native part would
    // never be noted as built.
    constructor->NativeConstructor = native;
    owner->Constructors.PushBack(constructor);
    return constructor;
}

Function* LibraryBuilder::AddBoundDefaultConstructor(BoundType* owner, NativeCallback native) {
    return AddBoundConstructor(owner, native, Parameters());
}

Function* LibraryBuilder::AddBoundDestructor(BoundType* owner, NativeCallback native) {
    Function* destructor = CreateDestructor(owner, native);
    // The owner has room for one destructor: adding another replaces it here, while the earlier
    // function stays owned by the library.
    if (destructor != nullptr) owner->Destructor = destructor;
    return destructor;
}

Field* LibraryBuilder::AddBoundField(BoundType* owner, const String& name, Type* type, int32_t offset,
                                     uint32_t options) {
    Field* field = CreateField(owner, name, type, offset, options);
    // The field has no accessors yet; GenerateFieldAccessors makes them, at the latest when the
    // library is created.
    owner->AddField(field);
    return field;
}

Property* LibraryBuilder::AddBoundGetterSetter(BoundType* owner, const String& name, Type* type,
                                               NativeCallback setter, NativeCallback getter, uint32_t options) {
    Property* property = CreateGetterSetter(owner, name, type, setter, getter, options);
    owner->AddGetterSetter(property);
    // The accessors are also filed as functions under their bracketed names, "[GetSize]" for a
    // property Size, just as the accessors of fields are.
    if (property->Get != nullptr) owner->AddFunction(property->Get);
    if (property->Set != nullptr) owner->AddFunction(property->Set);
    return property;
}

Property* LibraryBuilder::AddExtensionGetterSetter(BoundType* extendedType, const String& name, Type* type,
                                                   NativeCallback setter, NativeCallback getter, uint32_t options) {
    // The extended type is passed as owner so that this gets its type, though nothing is filed in
    // that type.
    Property* property = CreateGetterSetter(extendedType, name, type, setter, getter, options);
    uint64_t key = extendedType->Hash();
    bool isStatic = (options & StaticOption) != 0;
    Library* library = GetLibrary();
    // Indexing makes the inner map at the first extension of a type. The two references point into
    // different outer maps, so the second lookup cannot disturb the first.
    auto& properties = (isStatic ? library->StaticExtensionProperties : library->InstanceExtensionProperties)[key];
    auto& functions = (isStatic ? library->StaticExtensionFunctions : library->InstanceExtensionFunctions)[key];
    // The first property of a name keeps it.
    properties.InsertNoOverwrite(name, property);
    // Functions of one name are kept in a list, so unlike the property, an accessor whose name is
    // taken is added beside the earlier one.
    for (Function* accessor : {property->Get, property->Set})
        if (accessor != nullptr) functions[accessor->Name].PushBack(accessor);
    return property;
}

void LibraryBuilder::AddTemplateInstantiator(const String& name, TemplateInstantiator::InstantiateRoutine callback,
                                             const Vorn::Array<String>& parameterNames, uintptr_t userData) {
    GetLibrary()->TemplateInstantiators.InsertNoOverwrite(name, {callback, userData, parameterNames, name});
}

TemplateInstanceResult LibraryBuilder::InstantiateTemplate(const String& name, const Vorn::Array<Type*>& arguments,
                                                           const Module& module) {
    for (const LibraryRef& library : module) {
        const auto* offered = library->TemplateInstantiators.FindPair(name);
        if (offered == nullptr) continue;
        const TemplateInstantiator& instantiator = offered->value;
        uint32_t parameterCount = instantiator.TemplateParameters.Size();
        // A wrong number of arguments ends the search, even if a later library offers a template
        // of the same name that would fit. The result carries the expected number, for the error
        // message.
        if (parameterCount != arguments.Size())
            return {nullptr, static_cast<int32_t>(parameterCount), TemplateInstanceStatus::WrongArgumentCount};

        String instanceName = BuildTemplateInstanceName(instantiator, arguments);
        // Only this builder's types are searched, so the callback runs again for a library that is
        // built separately.
        if (BoundType* made = TypesByName.FindValue(instanceName, nullptr))
            return {made, 0, TemplateInstanceStatus::Instantiated};
        // The callback must file its type under instanceName, as CreateBoundType does: the lookup
        // above finds it only that way, and otherwise the next request would make a second
        // instance.
        BoundType* instance = instantiator.Callback(*this, name, instanceName, arguments, instantiator.UserData);
        // Nothing here records a refusal, so the same request runs the callback again.
        if (instance == nullptr) return {nullptr, 0, TemplateInstanceStatus::Refused};
        return {instance, 0, TemplateInstanceStatus::Instantiated};
    }
    // Reached when no library of the module offers the name.
    return {};
}

Vorn::String* LibraryBuilder::AddStringLiteral(const String& text) {
    return GetLibrary()->StringLiterals.PushBack(text);
}

void LibraryBuilder::GenerateFieldAccessors() {
    Library* library = GetLibrary();
    // The signatures of the getter and the setter by field type, so that each is found once.
    Vorn::HashMap<Type*, std::pair<DelegateType*, DelegateType*>> signatures;
    // The names of the getter and the setter by field name, made once: the fields of many types
    // share their names, and their accessors then share the names' text.
    Vorn::HashMap<String, std::pair<String, String>> accessorNames;
    // The properties before those filed since the last call have their accessors already.
    uint32_t first = PropertiesWithAccessors;
    // The loop makes functions and delegate types but no properties, so the size taken here stays
    // right. If a first call sees 5 properties and 2 more are filed, the next call starts at index
    // 5 and handles just those 2.
    PropertiesWithAccessors = library->OwnedProperties.Size();
    for (uint32_t i = first; i < library->OwnedProperties.Size(); ++i) {
        // A property that is not a field is passed over: its accessors come from the natives given
        // to CreateGetterSetter.
        auto* field = dynamic_cast<Field*>(*library->OwnedProperties[i]);
        // A function needs an owner: a field without one gets no accessors.
        if (field == nullptr || field->Owner == nullptr) continue;
        auto* owner = static_cast<BoundType*>(field->Owner);
        uint32_t options = field->IsStatic != 0 ? StaticOption : 0;
        // Nothing further down inserts into either local map, so these references stay good for
        // the whole round.
        auto& [getterSignature, setterSignature] = signatures[field->PropertyType];
        auto& [getterName, setterName] = accessorNames[field->Name];
        // An accessor that the field already has is kept, and each of the two is checked on its
        // own.
        if (field->Get == nullptr) {
            if (getterSignature == nullptr) getterSignature = GetDelegateType(Parameters(), field->PropertyType);
            // An empty name means not built yet: a built one has at least the 5 characters of
            // "[Get]".
            if (getterName.Size() == 0) getterName = BuildGetterName(field->Name.All());
            // MakeFunction is called directly because the owner is known and the signature is at
            // hand, which saves a search of the delegate types for every field.
            field->Get = MakeFunction(*this, owner, getterName, FieldGetter, getterSignature, options, NotNativeVirtual);
            FileFieldAccessor(field, field->Get);
        }
        if (field->Set == nullptr) {
            if (setterSignature == nullptr)
                setterSignature = GetDelegateType(ValueParameter(field->PropertyType), GetCoreTypes().Void);
            if (setterName.Size() == 0) setterName = BuildSetterName(field->Name.All());
            field->Set = MakeFunction(*this, owner, setterName, FieldSetter, setterSignature, options, NotNativeVirtual);
            FileFieldAccessor(field, field->Set);
        }
    }
}

void LibraryBuilder::ComputeFunctionSizes() {
    // A delegate type or function made after the first call would get no layout, which is why
    // CreateLibrary calls this after everything else has been made.
    if (SizesComputed != 0) return;
    SizesComputed = 1;
    for (const auto& entry : DelegateTypes) {
        DelegateType* type = entry.key;
        type->ReturnStackOffset = 0;
        // The return value takes the start of the frame. With a 4-byte return value and parameters
        // of 1 and 2 plain bytes, the parameters go to 4 and 8 and end at 12; this then goes to 16
        // with 8-byte pointers, or stays at 12 with 4-byte ones.
        uint32_t offset = RoundUpTo4(type->Return->GetCopyableSize());
        for (DelegateParameter& parameter : type->Parameters) {
            offset = SlotOffset(parameter.ParameterType, offset);
            parameter.StackOffset = static_cast<int32_t>(offset);
            // Bounded after every parameter and not just at the end, since a sum that had wrapped
            // around could not be told from a small one.
            offset = BoundedSize(offset + RoundUpTo4(parameter.ParameterType->GetCopyableSize()));
        }
        // The this handle of an instance function follows the parameters.
        offset = RoundUp(offset, PointerSlotAlignment);
        // The total equals the offset of this and leaves its handle out, because static and
        // instance functions of one signature share the type. The loop below adds the handle's
        // size for the functions that have one.
        type->ThisStackOffset = static_cast<int32_t>(offset);
        type->TotalStackSize = static_cast<int32_t>(offset);
    }
    for (Function* function : GetLibrary()->OwnedFunctions) {
        function->RequiredStackSize = static_cast<uint32_t>(function->FunctionType->TotalStackSize);
        // A static function needs no more than its signature does.
        if (function->This == nullptr) continue;
        function->This->StackOffset = function->FunctionType->ThisStackOffset;
        function->RequiredStackSize =
            BoundedSize(function->RequiredStackSize + function->This->ResultType->GetCopyableSize());
    }
}

String BuildGetterName(StringRange name) { return String::Concatenate(StringRange("[Get"), name, StringRange("]")); }

String BuildSetterName(StringRange name) { return String::Concatenate(StringRange("[Set"), name, StringRange("]")); }

void ComputeTypeLayout(BoundType* type) {
    // A Size of -1 marks a type that is not laid out; one made with a given size keeps it and its
    // field offsets.
    if (type->Size != -1) return;
    uint32_t size = 0;
    // Set before any recursion: a type that comes back to itself through its base or a value field
    // then returns at once, where -1 would make it recurse without end.
    type->Size = 0;
    if (type->BaseType != nullptr) {
        // The base's fields come first and keep their offsets, so code that knows only the base
        // finds them in a derived object too.
        ComputeTypeLayout(type->BaseType);
        size = RoundUpTo4(type->BaseType->GetAllocatedSize());
    }
    for (const auto& entry : type->InstanceFields) {
        // The fields that are left get no offset here; the type is too large to be used anyway,
        // and the size carried to the end says so.
        if (size > MaxValueBytes) break;
        Field* field = entry.value;
        Type* fieldType = field->PropertyType;
        // After a base of 8 bytes, a 1-byte field goes to 8 and the next free byte is 12; with
        // 8-byte pointers a handle that follows goes to 16.
        size = SlotOffset(fieldType, size);
        field->Offset = static_cast<int32_t>(size);
        // A value type lies inline, so it must be laid out before its size is added below. The
        // offset above needed only its kind. The three lists name this type's own fields: handles
        // inside the nested value or the base are listed in those types.
        if (Type::IsValueType(fieldType))
            ComputeTypeLayout(static_cast<BoundType*>(fieldType));
        else if (Type::IsHandleType(fieldType))
            type->HandleFieldOffsets.PushBack(static_cast<int32_t>(size));
        else if (Type::IsDelegateType(fieldType))
            type->DelegateFieldOffsets.PushBack(static_cast<int32_t>(size));
        else if (Type::IsAnyType(fieldType))
            type->AnyFieldOffsets.PushBack(static_cast<int32_t>(size));
        size = BoundedSize(size + RoundUpTo4(fieldType->GetCopyableSize()));
    }
    // The end is not padded to the pointer alignment; SlotOffset aligns whatever comes after a
    // value of this type.
    type->Size = static_cast<int32_t>(BoundedSize(size));
}

namespace {

// Script code that reached the object before its native part was built may have stored values
// in the bound fields of that part, which the native constructor builds over: each is taken out,
// the field left zero, and then released, as an assignment releases what it replaces.
void ReleaseBoundFieldsOfUnbuiltPart(ExecutableState& state, const Handle& object) {
    auto* address = static_cast<unsigned char*>(object.Dereference());
    // Once the native part is built, these fields belong to the living native object and must not
    // be cleared.
    if (address == nullptr || state.IsNativePartBuilt(object, address)) return;
    for (BoundType* type = object.StoredType; type != nullptr; type = type->BaseType) {
        // Fields of script classes are left alone, since the native constructor does not build
        // over them.
        if (!type->IsNative) continue;
        for (const auto& entry : type->InstanceFields) {
            const Field& field = *entry.value;
            unsigned char* value = address + field.Offset;
            // Declared inside the loop so that it lets go at the end of each round, after the
            // memset: a destructor that this sets off finds the field already zero.
            Any released(value, field.PropertyType);
            field.PropertyType->DestructValue(value);
            std::memset(value, 0, field.PropertyType->GetCopyableSize());
        }
    }
}

}  // namespace

// Whether or not the native raised, it has built the native part: its destructor ends it.
void BuildNativePart(Call& call, ExceptionReport& report) {
    ExecutableState& state = *call.GetState();
    // A reference to the handle in the frame and not a copy, so the null check further down sees
    // what the release did to it.
    const Handle& object = *call.GetHandlePointer(Call::ThisIndex);
    // Script code reaches an object before its native part is built only through a derived
    // script class's constructor.
    if (state.UnbuiltNativeParts != 0 && object.StoredType != nullptr && !object.StoredType->IsNative) [[unlikely]] {
        ReleaseBoundFieldsOfUnbuiltPart(state, object);
        // A destructor that the release ran may have deleted the object.
        if (object.IsNull()) {
            // Leaves before the native runs, so nothing is built and nothing is noted as built.
            state.ThrowNullReferenceException(report, String("Attempted to call a member function on a null object"));
            return;
        }
    }
    call.GetFunction()->NativeConstructor(call, report);
    // Noted after the call, so the part still counts as unbuilt while the native constructor runs.
    state.NoteNativePartBuilt(object);
}

void FieldGetter(Call& call, ExceptionReport&) {
    const Function& getter = *call.GetFunction();
    const auto* field = reinterpret_cast<const Field*>(getter.UserData);
    unsigned char* frame = call.GetFrameBase();
    call.DisableReturnChecks();
    // ReturnStackOffset is 0 for every delegate type, so the frame base itself is the address of
    // the return slot.
    field->PropertyType->CopyConstructValue(frame, ThisObject(getter, frame) + field->Offset);
}

void FieldSetter(Call& call, ExceptionReport&) {
    const Function& setter = *call.GetFunction();
    const auto* field = reinterpret_cast<const Field*>(setter.UserData);
    unsigned char* frame = call.GetFrameBase();
    unsigned char* value = ThisObject(setter, frame) + field->Offset;
    // The old value is held until the new one is in place, as an assignment holds it.
    Any replaced(value, field->PropertyType);
    // CopyConstructValue builds a value and does not release an old one, so the old one must be
    // ended first. Since replaced still holds it, a destructor that its release sets off runs on
    // return and finds the new value in the field.
    field->PropertyType->DestructValue(value);
    // Parameter 0 is the one that ValueParameter made, at the offset that ComputeFunctionSizes
    // gave it.
    field->PropertyType->CopyConstructValue(value, frame + setter.FunctionType->Parameters[0]->StackOffset);
}

}  // namespace Mivra
