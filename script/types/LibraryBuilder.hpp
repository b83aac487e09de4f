#pragma once

#include <cstdint>

#include "script/types/DelegateParameter.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/types/Library.hpp"
#include "script/types/LibraryRef.hpp"
#include "script/types/NativeVirtualInfo.hpp"
#include "script/types/TemplateInstance.hpp"
#include "support/Array.hpp"
#include "support/HashMap.hpp"
#include "support/HashSet.hpp"
#include "support/PagedArena.hpp"
#include "support/String.hpp"
#include "support/StringRange.hpp"

namespace Mivra {

class BoundType;
class DelegateType;
class Field;
class IndirectionType;
class Module;
class Property;
class Type;
struct Variable;

// The same number of parameters, the same return type object, and position by position the
// same parameter type object and an equal name. Stack offsets are not compared.
bool DelegateTypeEqual(const DelegateType& a, const DelegateType& b);

// Delegate types are told apart by DelegateTypeEqual, so that one signature gives one object.
struct DelegateTypeKeyTraits {
    // The low 32 bits of the type's identity.
    static uint32_t Hash(const DelegateType* type);
    static bool Equal(const DelegateType* a, const DelegateType* b) { return DelegateTypeEqual(*a, *b); }
};

// Passed as the native of an accessor that the caller makes later; like null, no accessor is made.
inline const Function::NativeCallback AccessorMadeLater = reinterpret_cast<Function::NativeCallback>(uintptr_t{1});

// The one way in which types, functions, properties, fields and variables enter a library.
// The builder makes the library when it is made itself, files every new object in it, shares
// delegate and ref types so that equal signatures give one object, makes the accessors of
// plain fields, computes the frame layout of every function, and hands the finished library
// out once. A builder destroyed before that takes the half-built library with it.
class LibraryBuilder {
public:
    using NativeCallback = Function::NativeCallback;
    using Parameters = Vorn::Array<DelegateParameter>;

    // Options of functions and properties.
    static constexpr uint32_t StaticOption = 1;
    static constexpr uint32_t VirtualOption = 2;

    explicit LibraryBuilder(const Vorn::String& name);
    LibraryBuilder(const LibraryBuilder&) = delete;
    LibraryBuilder& operator=(const LibraryBuilder&) = delete;
    ~LibraryBuilder() = default;

    // Makes the field accessors, builds the executable code of every script function that has
    // none built yet, hands every function its library, files the types by name and computes
    // the frame layouts; the builder is spent afterwards.
    LibraryRef CreateLibrary();
    // The library being built; null once it has been created.
    Library* GetLibrary() const { return BuiltLibrary.Get(); }

    // Files a bound type made elsewhere; the first type of a name keeps the name.
    void AddType(BoundType* type);
    BoundType* CreateBoundType(const Vorn::String& name, uint32_t copyMode, int32_t size, uint32_t nativeVirtualCount);
    // The builder's one delegate type of the signature.
    DelegateType* GetDelegateType(const Parameters& parameters, Type* returnType);
    // The builder's one ref type of a value type; null for a reference type.
    IndirectionType* GetIndirectionType(BoundType* type);

    // A function of the owner, not filed in it; null, and nothing made, for a null owner or a
    // native virtual description that does not hold together.
    Function* CreateRawFunction(BoundType* owner, const Vorn::String& name, NativeCallback native,
                                const Parameters& parameters, Type* returnType, uint32_t options,
                                const NativeVirtualInfo& info);
    Function* CreateConstructor(BoundType* owner, NativeCallback native, const Parameters& parameters);
    Function* CreateDestructor(BoundType* owner, NativeCallback native);
    Field* CreateField(BoundType* owner, const Vorn::String& name, Type* type, int32_t offset, uint32_t options);
    // A property with the accessors whose natives are given. The setter comes before the getter.
    Property* CreateGetterSetter(BoundType* owner, const Vorn::String& name, Type* type, NativeCallback setter,
                                 NativeCallback getter, uint32_t options);
    // A variable of the function, at offset 0 and of the error type until its user says otherwise.
    Variable* CreateVariable(Function* function, const Vorn::String& name);

    // The Create operations above, then filing the result in the owner. A bound constructor
    // runs its native through BuildNativePart.
    Function* AddBoundFunction(BoundType* owner, const Vorn::String& name, NativeCallback native,
                               const Parameters& parameters, Type* returnType, uint32_t options,
                               const NativeVirtualInfo& info);
    Function* AddBoundConstructor(BoundType* owner, NativeCallback native, const Parameters& parameters);
    Function* AddBoundDefaultConstructor(BoundType* owner, NativeCallback native);
    Function* AddBoundDestructor(BoundType* owner, NativeCallback native);
    Field* AddBoundField(BoundType* owner, const Vorn::String& name, Type* type, int32_t offset, uint32_t options);
    Property* AddBoundGetterSetter(BoundType* owner, const Vorn::String& name, Type* type, NativeCallback setter,
                                   NativeCallback getter, uint32_t options);
    // A property that extends a type of any library. It is filed in this library by the type's
    // identity, never in the type itself; the compiler finds it through the libraries of its module.
    Property* AddExtensionGetterSetter(BoundType* extendedType, const Vorn::String& name, Type* type,
                                       NativeCallback setter, NativeCallback getter, uint32_t options);
    // The first template of a name keeps it.
    void AddTemplateInstantiator(const Vorn::String& name, TemplateInstantiator::InstantiateRoutine callback,
                                 const Vorn::Array<Vorn::String>& parameterNames, uintptr_t userData);
    // The instance of the template for the arguments, made once per library being built: the
    // first library of the module that offers the template decides, and an instance this builder
    // holds already is found by its name. Instances made in other libraries are not looked at.
    TemplateInstanceResult InstantiateTemplate(const Vorn::String& name, const Vorn::Array<Type*>& arguments,
                                               const Module& module);

    // Files the text of a string literal of the library's code, equal texts included; the
    // String in the library's list, valid until the next literal is filed.
    Vorn::String* AddStringLiteral(const Vorn::String& text);

    // Gives every field of the library the getter and setter it lacks; a later call looks only
    // at the properties filed since.
    void GenerateFieldAccessors();
    // Lays out the frame of every delegate type and function: the return value, the parameters
    // in order, then this, each taking a multiple of 4 bytes; values that hold pointers start at
    // a multiple of the pointer alignment. Only the first call acts.
    void ComputeFunctionSizes();

    // Free for the host.
    uintptr_t UserData = 0;
    // Blocks of host data owned by the builder.
    Vorn::PagedArena ComplexUserData;
    LibraryRef BuiltLibrary;
    // The first bound type of each name.
    Vorn::HashMap<Vorn::String, BoundType*> TypesByName;
    // The ref type made for each value type.
    Vorn::HashMap<BoundType*, IndirectionType*> IndirectionTypes;
    Vorn::HashSet<DelegateType*, DelegateTypeKeyTraits> DelegateTypes;
    uint8_t SizesComputed = 0;

private:
    // The properties that GenerateFieldAccessors has looked at.
    uint32_t PropertiesWithAccessors = 0;
    // Stands for the signature asked of GetDelegateType while the held types are searched, so
    // that a type is made only for a new signature.
    DelegateType SignatureProbe;
};

// "[Get" + name + "]" and "[Set" + name + "]".
Vorn::String BuildGetterName(Vorn::StringRange name);
Vorn::String BuildSetterName(Vorn::StringRange name);

// Lays out a script class that is not laid out yet: its base first, then its instance fields
// in the order of the field map, placed as in frames, recording the offsets of the fields that
// hold handles, delegates and any values. A type that would take more than MaxValueBytes is laid
// out no further and takes one byte more, which the compiler refuses.
void ComputeTypeLayout(BoundType* type);

// The natives of generated field accessors. The getter copies the field of the object that the
// call's this refers to into the return slot; the setter copies the call's one argument into
// the field and then releases the value the field held. The accessor keeps its field in its
// UserData.
void FieldGetter(Call& call, ExceptionReport& report);
void FieldSetter(Call& call, ExceptionReport& report);

// The native of every bound constructor: runs the function's NativeConstructor and records the
// native part of the object that the call's this refers to as built. Values that script code
// stored in the bound fields of that part before are released first.
void BuildNativePart(Call& call, ExceptionReport& report);

}  // namespace Mivra
