#pragma once

#include <string>
#include <vector>

#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/ErrorEvent.hpp"
#include "support/EventHandler.hpp"

namespace Mivra {

inline std::string Text(const Vorn::String& text) { return std::string(text.Data(), text.Size()); }

// Listens to the "CompilationError" events of a sink and keeps what each one said.
class ErrorRecorder : public EventHandler {
public:
    struct Recorded {
        ErrorCode code;
        std::string message;
        // The event's text in style 0.
        std::string text;
        int32_t line;
        int32_t character;
    };

    explicit ErrorRecorder(CompilationErrors& errors) {
        ConnectMemberFunction(&errors, Vorn::String("CompilationError"), &ErrorRecorder::OnError, this);
    }

    void OnError(ErrorEvent* event) {
        errors.push_back({event->Code, Text(event->Message), Text(event->GetFormattedMessage(0)),
                          event->Location->PrimaryLine, event->Location->PrimaryCharacter});
    }

    std::vector<Recorded> errors;
};

}  // namespace Mivra
