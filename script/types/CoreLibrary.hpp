#pragma once

#include <array>
#include <cstdint>

#include "script/types/StaticLibrary.hpp"
#include "support/Array.hpp"

namespace Mivra {

class AnyType;
class BoundType;
class DelegateType;
class Type;

// The element kinds of the value families, the index of every per-kind table of the Core library.
enum class ElementKind : uint32_t { Real = 0, Integer = 1, Boolean = 2 };
inline constexpr uint32_t ElementKindCount = 3;

// Bytes of one element of the kind: a Real, an Integer, a Boolean.
constexpr uint32_t ElementSize(ElementKind kind) { return kind == ElementKind::Boolean ? 1 : 4; }

// The static library "Core" that every Module holds first: the language's built-in types. Its
// own set-up builds the library in a fixed order, because later steps use the types of earlier
// ones; it makes the special types, registers the templates and keeps in its fields the types
// that native code reaches later. The setup functions of the other built-in types, registered
// when it is made, run after it.
class Core : public StaticLibrary {
public:
    // A value family: the scalar type and its 2-, 3- and 4-component vectors.
    using Family = std::array<BoundType*, 4>;
    // Writes the unit value of a family's element (1.0, 1 or true) at the address.
    using UnitWriter = void (*)(void* place);
    // Adds the product of the elements a and b to the element at accumulator.
    using MultiplyAccumulate = void (*)(void* accumulator, const void* a, const void* b);

    // The singleton, made on first use and destroyed at process exit.
    static Core& GetInstance();
    // The special types; null before the Core library's set-up ran.
    static BoundType* GetVoidType();
    static BoundType* GetNullType();
    static AnyType* GetAnyType();

    // Deletes the default delegate type, which belongs to no library, and takes the bound types
    // of EventData and EventHandler back from the support library.
    ~Core() override;

    void SetupBinding(LibraryBuilder& builder) override;
    // Hands the bound types of EventData and EventHandler to the support library, whose
    // objects answer them as their derived types.
    void PostSetup(LibraryBuilder& builder) override;

    BoundType* BooleanType = nullptr;
    BoundType* Boolean2Type = nullptr;
    BoundType* Boolean3Type = nullptr;
    BoundType* Boolean4Type = nullptr;
    BoundType* IntegerType = nullptr;
    BoundType* Integer2Type = nullptr;
    BoundType* Integer3Type = nullptr;
    BoundType* Integer4Type = nullptr;
    BoundType* RealType = nullptr;
    BoundType* Real2Type = nullptr;
    BoundType* Real3Type = nullptr;
    BoundType* Real4Type = nullptr;
    BoundType* QuaternionType = nullptr;
    BoundType* DoubleIntegerType = nullptr;
    BoundType* DoubleRealType = nullptr;
    BoundType* StringType = nullptr;
    BoundType* StringRangeType = nullptr;
    // The type of the exceptions that the virtual machine raises from a message; set by the
    // type's own binder.
    BoundType* ExceptionType = nullptr;
    // The holder of the static math members.
    BoundType* MathType = nullptr;
    // The return type of functions that return nothing.
    BoundType* VoidType = nullptr;
    // The type of the null literal.
    BoundType* NullType = nullptr;
    // The type of whatever failed to type-check.
    BoundType* ErrorType = nullptr;
    // The type of a member access that names an overload set before overload resolution.
    BoundType* OverloadedMethodsType = nullptr;
    Family RealFamily{};
    Family IntegerFamily{};
    Family BooleanFamily{};
    // The same types of each family, in the same order, as lists that the matrix types extend.
    Vorn::Array<BoundType*> RealFamilyList;
    Vorn::Array<BoundType*> IntegerFamilyList;
    Vorn::Array<BoundType*> BooleanFamilyList;
    // By ElementKind: the element type, its unit writer and its family.
    std::array<BoundType*, ElementKindCount> ElementTypes{};
    std::array<UnitWriter, ElementKindCount> UnitWriters{};
    std::array<const Family*, ElementKindCount> FamilyTables{};
    // The element types once more, as the matrix code reads them.
    std::array<BoundType*, ElementKindCount> MatrixElementTypes{};
    // By ElementKind: the step of the matrix products; set when the matrix types are bound.
    std::array<MultiplyAccumulate, ElementKindCount> MatrixElementOps{};
    // No parameters, returning Void; made outside any library and owned by this object.
    DelegateType* DefaultDelegateType = nullptr;
    // A handle to an object of any reference type.
    BoundType* AnyHandleType = nullptr;
    // The one type "any", listed among the library's types but not by name.
    AnyType* AnyTypeInstance = nullptr;

private:
    // Named "Core", with the setup functions of its types registered.
    Core();

    // The steps of SetupBinding, in their order.
    void FetchValueTypes();
    void CreateSpecialTypes(LibraryBuilder& builder);
    void FillFamilyTables();
    void CreateAnyType(LibraryBuilder& builder);
    void BindStringTypes(LibraryBuilder& builder);
    void BindValueTypes(LibraryBuilder& builder);
    void BindMath(LibraryBuilder& builder);
};

}  // namespace Mivra
