/*
 * Writes the JSON parts that debugger messages share. Begin returns a builder whose root object is
 * still open, so the other writers add their members to it; WriteCodeData ends only the nested
 * object it opened.
 */
#include "script/debugger/DebuggerMessages.hpp"

#include <cstdio>

#include "script/compiler/CodeLocation.hpp"
#include "script/types/Module.hpp"

namespace Mivra::DebuggerMessages {

JsonBuilder Begin(const char* messageType) {
    JsonBuilder message;
    message.BeginObject();
    message.Key("MessageType");
    message.StringValue(messageType);
    return message;
}

void WriteNumber(JsonBuilder& message, const char* key, uint32_t number) {
    // The largest uint32_t, 4294967295, takes ten digits and a terminator, so the text is never
    // cut.
    char text[16];
    std::snprintf(text, sizeof text, "%u", number);
    message.Key(key);
    message.RawValue(text);
}

void WriteCodeData(JsonBuilder& message, uint32_t codeHash) {
    message.Key("CodeData");
    message.BeginObject();
    WriteNumber(message, "CodeHash", codeHash);
    message.End();
}

uint32_t CodeHashOf(const CodeLocation& location) { return GetCodeHash(location.Origin, location.Code); }

}  // namespace Mivra::DebuggerMessages
