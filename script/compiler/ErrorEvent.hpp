#pragma once

#include <cstdint>

#include "script/compiler/CodeLocation.hpp"
#include "script/compiler/ErrorCatalogue.hpp"
#include "script/compiler/ErrorCode.hpp"
#include "support/Array.hpp"
#include "support/EventData.hpp"
#include "support/String.hpp"

namespace Mivra {

// One raised compile error, sent as "CompilationError". It exists only while it is being sent:
// listeners format or copy what they need during the call.
class ErrorEvent : public EventData {
public:
    // The location line and the message in the style of CodeLocation::GetFormattedStringWithMessage,
    // then "      See" and the location line of each related location.
    Vorn::String GetFormattedMessage(int32_t style) const;

    ErrorCode Code{};
    // The location given to the raise; not copied.
    const CodeLocation* Location = nullptr;
    // Other places the error refers to, such as the earlier definition of a duplicate name.
    Vorn::Array<const CodeLocation*> RelatedLocations;
    Vorn::String Reason;
    // The catalogue's message filled with the raiser's arguments, then the raiser's extra text.
    Vorn::String Message;
    // The catalogue row's examples.
    const Vorn::Array<ErrorExample>* Examples = nullptr;
};

}  // namespace Mivra
