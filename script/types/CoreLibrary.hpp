#pragma once

#include "script/types/StaticLibrary.hpp"
#include "support/Array.hpp"

namespace Mivra {

class AnyType;
class BoundType;
class DelegateType;
class Type;

// The static library "Core" that every Module holds first: the language's built-in types. Its
// own set-up makes the special types and keeps them, with the value types and their vector
// families, in its fields; the types' setup functions, registered when it is made, add the rest.
class Core : public StaticLibrary {
public:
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
    // The return type of functions that return nothing.
    BoundType* VoidType = nullptr;
    // The type of the null literal.
    BoundType* NullType = nullptr;
    // The type of whatever failed to type-check.
    BoundType* ErrorType = nullptr;
    // The type of a member access that names an overload set before overload resolution.
    BoundType* OverloadedMethodsType = nullptr;
    // A handle to an object of any reference type.
    BoundType* AnyHandleType = nullptr;
    // The type of the exceptions that the virtual machine raises from a message.
    BoundType* ExceptionType = nullptr;
    // Each family's scalar type and its 2-, 3- and 4-component vectors.
    Vorn::Array<BoundType*> RealFamilyList;
    Vorn::Array<BoundType*> IntegerFamilyList;
    Vorn::Array<BoundType*> BooleanFamilyList;
    // No parameters, returning Void; made outside any library and owned by this object.
    DelegateType* DefaultDelegateType = nullptr;
    // The one type "any", listed among the library's types but not by name.
    AnyType* AnyTypeInstance = nullptr;

private:
    // Named "Core", with the setup functions of its types registered.
    Core();
};

}  // namespace Mivra
