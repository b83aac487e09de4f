#pragma once

#include "script/vm/StackTrace.hpp"
#include "support/String.hpp"

namespace Mivra {

class BoundType;
class LibraryBuilder;

// The object of every script exception, made by a script or raised by the virtual machine
// from a message. Scripts see its Message; the stack trace is filled when it is raised.
class Exception {
public:
    Exception() = default;
    // Shares the message's text.
    explicit Exception(const Vorn::String& message) : Message(message) {}

    const Vorn::String& GetMessage() const { return Message; }
    void SetMessage(const Vorn::String& message) { Message = message; }

    Vorn::String Message;
    StackTrace Trace;
};

// Records the type as the Core library's ExceptionType and adds its constructors, destructor
// and the Message property.
void BindException(LibraryBuilder& builder, BoundType* type);

}  // namespace Mivra
