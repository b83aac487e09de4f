#pragma once

#include "support/IMivraObject.hpp"
#include "support/String.hpp"

namespace Mivra {

// The base of every event. Event classes derive it and add their fields.
class EventData : public IMivraObject {
public:
    // The bound type of EventData, which the script type model creates; null before it exists.
    BoundType* GetDerivedType() const override { return nullptr; }

    // Empty in a new event. While the event is being sent it holds the name it is sent under;
    // the send restores the name it had before.
    Vorn::String EventName;
};

}  // namespace Mivra
