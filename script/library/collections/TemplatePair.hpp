#pragma once

#include <cstdint>

#include "script/library/core/UserData.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/Function.hpp"
#include "script/types/LibraryBuilder.hpp"

namespace Mivra {

class Type;

// The user data of a HashMap or KeyValue instance type: its two template arguments.
struct TemplatePair {
    Type* Key;
    Type* Value;
};

// A new instance type of a two-argument template: a reference type of objects of size bytes that
// keeps its key and value arguments as its user data.
inline BoundType* CreatePairInstanceType(LibraryBuilder& builder, const Vorn::String& instanceName, size_t size,
                                         const Vorn::Array<Type*>& arguments) {
    BoundType* type = builder.CreateBoundType(instanceName, BoundType::ReferenceType, static_cast<int32_t>(size), 0);
    AttachUserData(type->ComplexUserData, TemplatePair{*arguments[0], *arguments[1]});
    return type;
}

// The template arguments of the instance type that owns the called function.
inline TemplatePair TemplatePairOf(const Function* function) {
    return ReadUserData<TemplatePair>(static_cast<const BoundType*>(function->Owner)->ComplexUserData);
}

}  // namespace Mivra
