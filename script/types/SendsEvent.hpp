#pragma once

#include "script/types/CoreTypes.hpp"
#include "support/String.hpp"

namespace Mivra {

class Type;

// An event that a script class declares that it sends.
struct SendsEvent {
    Vorn::String Name;
    // The type of the event data.
    Type* SentType = GetCoreTypes().ErrorType;
};

}  // namespace Mivra
