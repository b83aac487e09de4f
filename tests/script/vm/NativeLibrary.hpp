#pragma once

#include <cstdint>

#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/NativeTypes.hpp"

namespace Mivra {

// The types and native functions of one test, made in a library of their own. Everything is
// added first; Finish then lays out the frames of the functions.
class NativeLibrary {
public:
    BoundType* Class(const char* name, BoundType* base = nullptr, int32_t size = 16) {
        BoundType* type = builder.CreateBoundType(Vorn::String(name), BoundType::ReferenceType, size, 0);
        type->BaseType = base;
        return type;
    }

    // A static function; a null return type returns nothing.
    Function* Static(BoundType* owner, const char* name, Function::NativeCallback native,
                     const ParameterList& parameters = {}, Type* returnType = nullptr) {
        return Add(owner, name, native, parameters, returnType, LibraryBuilder::StaticOption);
    }

    Function* Method(BoundType* owner, const char* name, Function::NativeCallback native,
                     const ParameterList& parameters = {}, Type* returnType = nullptr) {
        return Add(owner, name, native, parameters, returnType, 0);
    }

    void Finish() { library = builder.CreateLibrary(); }

    LibraryBuilder builder{Vorn::String("Natives")};
    LibraryRef library;

private:
    Function* Add(BoundType* owner, const char* name, Function::NativeCallback native, const ParameterList& parameters,
                  Type* returnType, uint32_t options) {
        Type* returned = returnType != nullptr ? returnType : static_cast<Type*>(Core::GetVoidType());
        return builder.AddBoundFunction(owner, Vorn::String(name), native, parameters, returned, options, {});
    }
};

}  // namespace Mivra
