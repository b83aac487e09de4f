#include "script/debugger/json/JsonEscapes.hpp"

#include "support/StringBuilder.hpp"

namespace Mivra {

namespace {

constexpr uint32_t ReplacementCharacter = 0xFFFD;
constexpr int32_t FirstHighSurrogate = 0xD800;
constexpr int32_t FirstLowSurrogate = 0xDC00;
constexpr int32_t LastLowSurrogate = 0xDFFF;
// The length of a backslash, the letter u and four hexadecimal digits.
constexpr int CodeUnitEscapeLength = 6;

// What ends a string for the tokenizer, besides its closing quote.
bool EndsLine(char c) { return c == '\0' || c == '\r' || c == '\n'; }

int32_t HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code unit of the escape "\uXXXX" at escape; -1 when the bytes there are not one.
int32_t CodeUnitAt(const char* escape, const char* end) {
    if (end - escape < CodeUnitEscapeLength || escape[0] != '\\' || escape[1] != 'u') return -1;
    int32_t unit = 0;
    for (int i = 2; i < CodeUnitEscapeLength; ++i) {
        int32_t digit = HexDigitValue(escape[i]);
        if (digit < 0) return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

bool IsHighSurrogate(int32_t unit) { return unit >= FirstHighSurrogate && unit < FirstLowSurrogate; }
bool IsLowSurrogate(int32_t unit) { return unit >= FirstLowSurrogate && unit <= LastLowSurrogate; }

// The character of the escape at escape, a code unit or a surrogate pair; moves escape past it.
uint32_t ReadCodePoint(const char*& escape, const char* end) {
    int32_t unit = CodeUnitAt(escape, end);
    escape += CodeUnitEscapeLength;
    if (IsLowSurrogate(unit)) return ReplacementCharacter;
    if (!IsHighSurrogate(unit)) return static_cast<uint32_t>(unit);
    int32_t low = CodeUnitAt(escape, end);
    if (!IsLowSurrogate(low)) return ReplacementCharacter;
    escape += CodeUnitEscapeLength;
    return 0x10000 + static_cast<uint32_t>(((unit - FirstHighSurrogate) << 10) + (low - FirstLowSurrogate));
}

// The character as the tokenizer reads it inside a string.
void AppendCharacter(Vorn::StringBuilder& text, uint32_t character) {
    const char* escape = nullptr;
    switch (character) {
        case '\0': escape = "\\0"; break;
        case '\n': escape = "\\n"; break;
        case '\r': escape = "\\r"; break;
        case '"': escape = "\\\""; break;
        case '\\': escape = "\\\\"; break;
        default: break;
    }
    if (escape != nullptr) {
        text.Append(escape, 2);
        return;
    }
    char bytes[4];
    uint32_t count;
    if (character < 0x80) {
        bytes[0] = static_cast<char>(character);
        count = 1;
    } else if (character < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (character >> 6));
        bytes[1] = static_cast<char>(0x80 | (character & 0x3F));
        count = 2;
    } else if (character < 0x10000) {
        bytes[0] = static_cast<char>(0xE0 | (character >> 12));
        bytes[1] = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (character & 0x3F));
        count = 3;
    } else {
        bytes[0] = static_cast<char>(0xF0 | (character >> 18));
        bytes[1] = static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        bytes[3] = static_cast<char>(0x80 | (character & 0x3F));
        count = 4;
    }
    text.Append(bytes, count);
}

}  // namespace

// A string runs from a double quote to the next one that no backslash escapes, or to the end of
// its line, where the tokenizer refuses it.
Vorn::String RewriteJsonEscapes(const Vorn::String& text) {
    const char* const end = text.Data() + text.Size();
    Vorn::StringBuilder rewritten;
    // The bytes from run on are not copied yet.
    const char* run = text.Data();
    bool inString = false;
    for (const char* c = text.Data(); c != end;) {
        if (EndsLine(*c)) {
            inString = false;
            ++c;
        } else if (*c == '"') {
            inString = !inString;
            ++c;
        } else if (*c != '\\' || !inString || c + 1 == end) {
            ++c;
        } else if (c[1] == '/') {
            rewritten.Append(run, c);
            rewritten.Append("/", 1);
            c += 2;
            run = c;
        } else if (CodeUnitAt(c, end) >= 0) {
            rewritten.Append(run, c);
            AppendCharacter(rewritten, ReadCodePoint(c, end));
            run = c;
        } else {
            // One of the language's escapes, or a backslash at a line end, which ends the string.
            c += EndsLine(c[1]) ? 1 : 2;
        }
    }
    if (run == text.Data()) return text;
    rewritten.Append(run, end);
    return rewritten.ToString();
}

}  // namespace Mivra
