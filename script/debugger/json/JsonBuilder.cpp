#include "script/debugger/json/JsonBuilder.hpp"

#include <cstdio>
#include <cstring>

namespace Mivra {

namespace {

uint32_t Length(const char* text) { return static_cast<uint32_t>(std::strlen(text)); }

}  // namespace

void JsonBuilder::Begin(uint32_t kind, char bracket) {
    Separator();
    NewlineIndent();
    containers.PushBack(kind);
    Append(bracket);
    afterKey = false;
    needsSeparator = false;
}

void JsonBuilder::Key(const char* name) { Key(name, Length(name)); }

void JsonBuilder::Key(const char* name, uint32_t length) {
    if (containers.Size() == 0) return;
    Separator();
    NewlineIndent();
    Append('"');
    text.Append(name, length);
    Append('"');
    Append(':');
    if (!Compact) Append(' ');
    afterKey = true;
    needsSeparator = false;
}

void JsonBuilder::StringValue(const char* value) { StringValue(value, Length(value)); }

// Every control byte is escaped, so that the text is JSON that any reader takes; the other
// bytes are written as they are.
void JsonBuilder::StringValue(const char* value, uint32_t length) {
    Vorn::StringBuilder literal;
    literal.Append("\"", 1);
    for (const char* end = value + length; value != end; ++value) {
        auto byte = static_cast<unsigned char>(*value);
        const char* escape = nullptr;
        switch (byte) {
            case '"': escape = "\\\""; break;
            case '\\': escape = "\\\\"; break;
            case '\n': escape = "\\n"; break;
            case '\r': escape = "\\r"; break;
            case '\t': escape = "\\t"; break;
            case '\b': escape = "\\b"; break;
            case '\f': escape = "\\f"; break;
            default: break;
        }
        if (escape != nullptr) {
            literal.Append(escape, Length(escape));
        } else if (byte < 0x20) {
            char code[7];
            std::snprintf(code, sizeof code, "\\u%04x", byte);
            literal.Append(code, 6);
        } else {
            literal.Append(value, 1);
        }
    }
    literal.Append("\"", 1);
    Vorn::String quoted = literal.ToString();
    RawValue(quoted.Data(), quoted.Size());
}

void JsonBuilder::RawValue(const char* value) { RawValue(value, Length(value)); }

void JsonBuilder::RawValue(const char* value, uint32_t length) {
    Separator();
    if (!afterKey) NewlineIndent();
    text.Append(value, length);
    afterKey = false;
    needsSeparator = true;
}

void JsonBuilder::End() {
    if (containers.Size() == 0) return;
    uint32_t kind = *containers.Back();
    containers.PopBack();
    NewlineIndent();
    Append(kind == ObjectContainer ? '}' : ']');
    needsSeparator = true;
}

void JsonBuilder::Separator() {
    if (containers.Size() == 0 || !needsSeparator) return;
    Append(',');
    if (!Compact) Append(' ');
}

void JsonBuilder::NewlineIndent() {
    if (Compact) return;
    Append('\n');
    for (uint32_t i = 0; i < containers.Size(); ++i) text.Append("  ", 2);
}

}  // namespace Mivra
