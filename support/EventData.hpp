#pragma once

#include "support/IMivraObject.hpp"
#include "support/String.hpp"

namespace Mivra {

// The base of every event. Event classes derive it and add their fields.
class EventData : public IMivraObject {
public:
    EventData() = default;
    EventData(const EventData&) = default;
    EventData& operator=(const EventData&) = default;
    // Ends the sends of this event in progress, which call no further delegate with it.
    ~EventData() override;

    // The script type model's bound type of EventData. Support code cannot ask the type model,
    // so the Core library's set-up stores the type here and its destruction clears it; null
    // outside that time. It is also the event type that connections record by default.
    static inline BoundType* CoreBoundType = nullptr;

    BoundType* GetDerivedType() const override { return CoreBoundType; }

    // Empty in a new event. While the event is being sent it holds the name it is sent under;
    // the send restores the name it had before.
    Vorn::String EventName;
};

}  // namespace Mivra
