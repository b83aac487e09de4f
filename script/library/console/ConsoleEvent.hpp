#pragma once

#include "support/EventData.hpp"
#include "support/String.hpp"

namespace Mivra {

class ExecutableState;

// The event of a console write or read.
class ConsoleEvent : public EventData {
public:
    // The state running on the thread when the event was made, so that receivers can find the
    // script location of the call; null outside script execution.
    ExecutableState* State = nullptr;
    // The written text; for a read, the answer that a receiver stores (empty to begin with).
    Vorn::String Text;
};

}  // namespace Mivra
