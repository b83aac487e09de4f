/*
 * Builds the types, functions and properties that the tests need and keeps them alive until the
 * store is destroyed. The public makers set the fields of a new object and pass it through Keep,
 * so callers get plain pointers that they must not delete or use after the store is gone. Types
 * passed in as bases, owners, parameters or results are only pointed to, so they must live as long
 * as whatever uses them.
 */
#pragma once

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "script/types/AnyType.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Field.hpp"
#include "script/types/Function.hpp"
#include "script/types/IndirectionType.hpp"
#include "script/types/Property.hpp"
#include "script/types/Variable.hpp"

namespace Mivra {

// Makes and owns the types and members of one test, as a library owns those made for it.
// Nothing is filed in a type unless the test files it.
class TypeStore {
public:
    // The name isn't checked for being taken: two calls with one name give two distinct objects,
    // which tests of sameness rely on.
    BoundType* Value(const char* name, int32_t size, BoundType* base = nullptr) {
        return MakeBound(name, BoundType::ValueType, size, base);
    }

    // The size is that of the object itself and not of the handle that a variable of the class
    // holds.
    BoundType* Class(const char* name, BoundType* base = nullptr, int32_t size = 16) {
        return MakeBound(name, BoundType::ReferenceType, size, base);
    }

    AnyType* NewAny() { return Keep(new AnyType()); }

    IndirectionType* Ref(BoundType* referenced) {
        auto* type = Keep(new IndirectionType());
        type->ReferencedType = referenced;
        return type;
    }

    // A parameter with an empty name is unnamed; a null return type returns nothing.
    DelegateType* Signature(std::initializer_list<std::pair<const char*, Type*>> parameters, Type* returnType) {
        auto* type = Keep(new DelegateType());
        // PushBack returns the address of a new element, which is then filled in, so parameters
        // keep the order of the list.
        for (const auto& [name, parameterType] : parameters)
            *type->Parameters.PushBack() = {Vorn::String(name), parameterType, 0};
        type->Return = returnType;
        return type;
    }

    // An instance function has a this variable of the owner's type.
    Function* Method(BoundType* owner, const char* name, DelegateType* signature, bool isStatic = false) {
        auto* function = Keep(new Function());
        function->Owner = owner;
        function->Name = Vorn::String(name);
        function->FunctionType = signature;
        if (!isStatic) {
            variables.push_back(std::make_unique<Variable>());
            // The store owns the Variable and the function gets its address. That address stays
            // valid when the vector grows, since only the unique_ptrs move. A static function
            // keeps the This that its constructor gave it.
            function->This = variables.back().get();
            function->This->Name = Vorn::String("this");
            function->This->ResultType = owner;
        }
        return function;
    }

    Field* NewField(BoundType* owner, const char* name, Type* type, bool isStatic = false) {
        return MakeProperty<Field>(owner, name, type, isStatic);
    }

    Property* NewGetterSetter(BoundType* owner, const char* name, Type* type, bool isStatic = false) {
        return MakeProperty<Property>(owner, name, type, isStatic);
    }

private:
    // Takes ownership and returns the pointer with its own type, so that the caller can go on to
    // set fields that DocumentedObject doesn't have. The object must come from new and be passed
    // once, or it would be deleted twice.
    template <typename Object>
    Object* Keep(Object* object) {
        objects.emplace_back(object);
        return object;
    }

    // Shared by fields and getter-setter properties, which are filled in through the same four
    // members.
    template <typename Member>
    Member* MakeProperty(BoundType* owner, const char* name, Type* type, bool isStatic) {
        auto* member = Keep(new Member());
        member->Owner = owner;
        member->Name = Vorn::String(name);
        member->PropertyType = type;
        member->IsStatic = isStatic ? 1 : 0;
        return member;
    }

    BoundType* MakeBound(const char* name, uint32_t copyMode, int32_t size, BoundType* base) {
        auto* type = Keep(new BoundType(Vorn::String(name), copyMode, size, 0));
        type->BaseType = base;
        return type;
    }

    std::vector<std::unique_ptr<DocumentedObject>> objects;
    std::vector<std::unique_ptr<Variable>> variables;
};

}  // namespace Mivra
