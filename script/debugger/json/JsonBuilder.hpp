#pragma once

#include <cstdint>

#include "support/Array.hpp"
#include "support/String.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {

// Writes one JSON text as a stream of calls, in a fixed layout: unless compact, every key and
// every value that is not a member's value starts a line of its own, indented two blanks per
// open container, so that even the text's first bracket follows a line feed. Keys are written
// as given; string values are quoted and escaped.
class JsonBuilder {
public:
    void BeginObject() { Begin(ObjectContainer, '{'); }
    void BeginArray() { Begin(ArrayContainer, '['); }
    // Writes nothing when no container is open.
    void Key(const char* name);
    void Key(const Vorn::String& name) { Key(name.Data(), name.Size()); }
    void StringValue(const char* text);
    void StringValue(const Vorn::String& text) { StringValue(text.Data(), text.Size()); }
    // Writes the text unquoted: a number already formatted, "true" or "false".
    void RawValue(const char* text);
    void BoolValue(bool flag) { RawValue(flag ? "true" : "false"); }
    // Closes the innermost container; nothing when none is open.
    void End();

    Vorn::String ToString() const { return text.ToString(); }

    // When set, no line feed, indentation or blank is written.
    bool Compact = false;

private:
    static constexpr uint32_t ArrayContainer = 1;
    static constexpr uint32_t ObjectContainer = 2;

    void Begin(uint32_t kind, char bracket);
    void Key(const char* name, uint32_t length);
    void StringValue(const char* text, uint32_t length);
    void RawValue(const char* text, uint32_t length);
    // Ends the value before with a comma when the innermost container needs one.
    void Separator();
    void NewlineIndent();
    void Append(char c) { text.Append(&c, 1); }

    // Open containers, innermost last.
    Vorn::Array<uint32_t> containers;
    // The last thing written was a key, so the value goes on its line.
    bool afterKey = false;
    // The last thing written was a complete value of the innermost container.
    bool needsSeparator = false;
    Vorn::StringBuilder text;
};

}  // namespace Mivra
