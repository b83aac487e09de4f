/*
 * Gives scripts a console that does no input or output of its own: each write or read becomes a
 * ConsoleEvent sent by name on one process-wide handler. Written values are first joined into a
 * single text, so one call sends one event. A read sends an event with no text set and takes as
 * the answer whatever its listeners left in it, which the typed readers then convert. Listeners
 * therefore have to be attached to the handler before a script runs, and must answer before the
 * send returns.
 */
#include "script/library/console/Console.hpp"

#include <cstring>
#include <initializer_list>

#include "script/library/console/ConsoleEvent.hpp"
#include "script/library/console/ValueDump.hpp"
#include "script/library/core/Binding.hpp"
#include "script/vm/ExecutableState.hpp"
#include "support/EventHandler.hpp"
#include "support/NumberText.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {

using Vorn::String;

namespace {

const String& ConsoleWriteName() {
    static const String name("ConsoleWrite");
    return name;
}

const String& ConsoleReadName() {
    static const String name("ConsoleRead");
    return name;
}

// The texts of the values joined by ", ", then the ending.
String JoinedText(std::initializer_list<const Any*> values, const char* ending) {
    Vorn::StringBuilder text;
    // Empty only before the first value, so texts a and b with the ending "\n" give "a, b\n", and
    // no values at all give just the ending.
    const char* separator = "";
    for (const Any* value : values) {
        text.Append(separator, static_cast<uint32_t>(std::strlen(separator)));
        separator = ", ";
        String valueText = value->ToString();
        text.Append(valueText.Data(), valueText.Size());
    }
    text.Append(ending, static_cast<uint32_t>(std::strlen(ending)));
    return text.ToString();
}

template <typename... Values>
void Write(const Values&... values) {
    // The list holds pointers to the caller's arguments, which outlive the join.
    RaiseConsoleWrite(JoinedText({&values...}, ""));
}

template <typename... Values>
void WriteLine(const Values&... values) {
    RaiseConsoleWrite(JoinedText({&values...}, "\n"));
}

void DumpValue(const Any& value, int32_t maxDepth) { RaiseConsoleWrite(DumpValueText(value, maxDepth)); }

// Stands in for a default depth of 1, since a function bound as a template argument carries no
// default arguments.
void DumpValueOneLevel(const Any& value) { DumpValue(value, 1); }

String ReadString() { return RaiseConsoleRead(); }

// The temporary answer lives until the end of the full expression, so its character data stays
// valid during the conversion.
int32_t ReadInteger() { return TextToInt(RaiseConsoleRead().Data()); }

float ReadReal() { return TextToFloat(RaiseConsoleRead().Data()); }

// True for an answer that begins like "true", "On" or "1".
bool ReadBoolean() {
    String answer = RaiseConsoleRead();
    // Closed input also arrives here as an empty answer and reads as false.
    if (answer.Size() == 0) return false;
    char first = answer.Data()[0];
    return first == 't' || first == 'T' || first == 'o' || first == 'O' || first == '1';
}

// Sends the event on the console handler under the name, with the running state in it.
void SendConsoleEvent(const String& name, ConsoleEvent& event) {
    event.State = ExecutableState::ThreadRunningState;
    EventSend(&ConsoleEventHandler(), name, &event);
}

}  // namespace

EventHandler& ConsoleEventHandler() {
    static EventHandler handler;
    return handler;
}

void RaiseConsoleWrite(const String& text) {
    ConsoleEvent event;
    event.Text = text;
    SendConsoleEvent(ConsoleWriteName(), event);
}

String RaiseConsoleRead() {
    const ExecutableState* state = ExecutableState::ThreadRunningState;
    // With input closed no event is sent, so listeners are not asked; without a running state the
    // read goes ahead.
    if (state != nullptr && state->ConsoleInputClosed) return String();
    ConsoleEvent event;
    SendConsoleEvent(ConsoleReadName(), event);
    return event.Text;
}

void BindConsole(LibraryBuilder& builder, BoundType* type) {
    BindMethod<Write<Any>>(builder, type, "Write");
    BindMethod<Write<Any, Any>>(builder, type, "Write");
    BindMethod<Write<Any, Any, Any>>(builder, type, "Write");
    BindMethod<Write<Any, Any, Any, Any>>(builder, type, "Write");
    BindMethod<Write<Any, Any, Any, Any, Any>>(builder, type, "Write");
    // The empty pack writes a bare line end.
    BindMethod<WriteLine<>>(builder, type, "WriteLine");
    BindMethod<WriteLine<Any>>(builder, type, "WriteLine");
    BindMethod<WriteLine<Any, Any>>(builder, type, "WriteLine");
    BindMethod<WriteLine<Any, Any, Any>>(builder, type, "WriteLine");
    BindMethod<WriteLine<Any, Any, Any, Any>>(builder, type, "WriteLine");
    BindMethod<WriteLine<Any, Any, Any, Any, Any>>(builder, type, "WriteLine");
    BindMethod<DumpValueOneLevel>(builder, type, "DumpValue");
    BindMethod<DumpValue>(builder, type, "DumpValue");
    BindMethod<ReadString>(builder, type, "ReadString");
    BindMethod<ReadInteger>(builder, type, "ReadInteger");
    BindMethod<ReadBoolean>(builder, type, "ReadBoolean");
    BindMethod<ReadReal>(builder, type, "ReadReal");
}

}  // namespace Mivra
