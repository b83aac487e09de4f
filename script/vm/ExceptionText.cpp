/*
 * Turns a stack trace into text, either alone or framed as a full exception report. Both public
 * functions build their text in a StringBuilder and share AppendTrace, so trace lines come out
 * alike in either, and every line, the last included, ends with a newline.
 */
#include "script/vm/ExceptionText.hpp"

#include "script/library/Exception.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {

namespace {

constexpr const char Banner[] = "********************** Mivra Exception **********************\n";
constexpr const char ClosingLine[] = "*************************************************************\n";

void AppendText(Vorn::StringBuilder& builder, const Vorn::String& text) { builder.Append(text.Data(), text.Size()); }

void AppendLine(Vorn::StringBuilder& builder, const Vorn::String& text) {
    AppendText(builder, text);
    builder.Append("\n", 1);
}

void AppendTrace(Vorn::StringBuilder& builder, const StackTrace& trace, int32_t style) {
    for (const StackTraceEntry& entry : trace.Entries) AppendLine(builder, entry.Location.GetFormattedString(style));
}

}  // namespace

Vorn::String FormatStackTrace(const StackTrace& trace, int32_t style) {
    Vorn::StringBuilder builder;
    AppendTrace(builder, trace, style);
    return builder.ToString();
}

Vorn::String ExceptionText(const Exception& exception, int32_t style) {
    Vorn::StringBuilder builder;
    // sizeof counts the terminating null, which must stay out of the text.
    builder.Append(Banner, sizeof(Banner) - 1);
    AppendTrace(builder, exception.Trace, style);
    // Without this test an empty message would leave a blank line before the closing line.
    if (exception.Message.Size() != 0) AppendLine(builder, exception.Message);
    builder.Append(ClosingLine, sizeof(ClosingLine) - 1);
    return builder.ToString();
}

}  // namespace Mivra
