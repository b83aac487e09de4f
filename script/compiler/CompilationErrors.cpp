/*
 * Turns a raised code and its printf-style arguments into an ErrorEvent and sends it to the
 * listeners. The Raise forms differ only in the related location or extra text they pass, and all
 * end in Report. Report drops or records the error, then takes the code's texts from the
 * catalogue.
 */
#include "script/compiler/CompilationErrors.hpp"

#include "script/compiler/ErrorCatalogue.hpp"
#include "script/compiler/ErrorEvent.hpp"

namespace Mivra {

using Vorn::String;

void CompilationErrors::Raise(const CodeLocation& location, ErrorCode code, ...) {
    va_list arguments;
    va_start(arguments, code);
    Report(location, nullptr, String(), code, arguments);
    va_end(arguments);
}

void CompilationErrors::Raise(const CodeLocation& location, const CodeLocation& related, ErrorCode code, ...) {
    va_list arguments;
    va_start(arguments, code);
    Report(location, &related, String(), code, arguments);
    va_end(arguments);
}

void CompilationErrors::Raise(const CodeLocation& location, ErrorCode code, va_list& arguments) {
    Report(location, nullptr, String(), code, arguments);
}

void CompilationErrors::Raise(const CodeLocation& location, const String& extraText, ErrorCode code,
                              va_list& arguments) {
    Report(location, nullptr, extraText, code, arguments);
}

void CompilationErrors::Report(const CodeLocation& location, const CodeLocation* related, const String& extraText,
                               ErrorCode code, va_list& arguments) {
    // Tolerant mode does not lift this: once WasError is set, later errors are dropped there too.
    if (WasError && ReportOnlyFirstError) return;
    if (!TolerantMode) WasError = true;

    const ErrorEntry& entry = ErrorCatalogue::Get(code);
    // The event lives in this call and points at the caller's locations, so a listener must not
    // keep those pointers.
    ErrorEvent event;
    event.Code = code;
    event.Location = &location;
    event.Reason = entry.Reason;
    event.Message = String::FormatV(entry.Message.Data(), arguments);
    event.Examples = &entry.Examples;
    if (related != nullptr) event.RelatedLocations.PushBack(related);
    // Joined after formatting, so a '%' in the extra text is never read as a format place.
    if (extraText.Size() != 0) event.Message = String::Concatenate(event.Message.All(), extraText.All());

    static const String eventName("CompilationError");
    EventSend(this, eventName, &event);
}

}  // namespace Mivra
