#include "script/debugger/json/JsonBuilder.hpp"

#include <cstdio>
#include <cstring>

namespace Mivra {

namespace {

uint32_t Length(const char* text) { return static_cast<uint32_t>(std::strlen(text)); }

// U+FFFD, written in place of bytes that are not UTF-8.
constexpr char ReplacementCharacter[] = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence of two to four bytes at the start of the bytes
// (no overlong form, no surrogate, nothing above U+10FFFF); 0 when they do not start one.
uint32_t Utf8SequenceLength(const unsigned char* bytes, const unsigned char* end) {
    unsigned char lead = bytes[0];
    uint32_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || end - bytes < length) return 0;
    // The second byte's range narrows after the leads that could start a form not allowed.
    unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (bytes[1] < low || bytes[1] > high) return 0;
    for (uint32_t i = 2; i < length; ++i)
        if (bytes[i] < 0x80 || bytes[i] > 0xBF) return 0;
    return length;
}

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

// Every control byte is escaped and every byte that is not part of well-formed UTF-8 replaced by
// U+FFFD, so that the text is JSON that any reader takes and a valid text frame; the other bytes
// are written as they are.
void JsonBuilder::StringValue(const char* value, uint32_t length) {
    Vorn::StringBuilder literal;
    literal.Append("\"", 1);
    const auto* end = reinterpret_cast<const unsigned char*>(value) + length;
    for (; value != reinterpret_cast<const char*>(end); ++value) {
        auto byte = static_cast<unsigned char>(*value);
        if (byte >= 0x80) {
            uint32_t sequence = Utf8SequenceLength(reinterpret_cast<const unsigned char*>(value), end);
            if (sequence == 0) {
                literal.Append(ReplacementCharacter, 3);
            } else {
                literal.Append(value, sequence);
                value += sequence - 1;
            }
            continue;
        }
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
