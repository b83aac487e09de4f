#pragma once

#include "support/EventData.hpp"

namespace Mivra {

class Exception;
class ExecutableState;

// Sent on a state as "UnhandledException" each time an exception is raised on it, with the
// exception's message and stack trace complete.
class ExceptionEvent : public EventData {
public:
    ExecutableState* State = nullptr;
    Exception* RaisedException = nullptr;
};

}  // namespace Mivra
