#pragma once

#include "script/library/core/UserData.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/Function.hpp"

namespace Mivra {

class Type;

// The user data of a HashMap or KeyValue instance type: its two template arguments.
struct TemplatePair {
    Type* Key;
    Type* Value;
};

// The template arguments of the instance type that owns the called function.
inline TemplatePair TemplatePairOf(const Function* function) {
    return ReadUserData<TemplatePair>(static_cast<const BoundType*>(function->Owner)->ComplexUserData);
}

}  // namespace Mivra
