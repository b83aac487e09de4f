#include "engine/data/JSONText.hpp"

#include <cstdio>
#include <utility>
#include <vector>

#include "support/NumberText.hpp"

namespace {

bool IsDigit(char character) { return character >= '0' && character <= '9'; }

bool IsHexDigit(char character) {
    return IsDigit(character) || (character >= 'a' && character <= 'f') || (character >= 'A' && character <= 'F');
}

// The value of a hexadecimal digit.
uint32_t HexValue(char character) {
    if (IsDigit(character)) {
        return static_cast<uint32_t>(character - '0');
    }
    return static_cast<uint32_t>((character | 0x20) - 'a' + 10);
}

// How the code unit is written as a JSON escape, for a message.
std::string EscapeText(uint32_t unit) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04X", unit);
    return escape;
}

// One value as the text spells it: a scalar with its text (a string's decoded), or the start
// of a container. source is the value as the file writes it, up to the start of a container.
struct Token {
    enum class Type { String, Number, True, False, Null, ObjectStart, ArrayStart };
    Type type;
    std::string_view text;
    std::string_view source;
};

// The first and the last UTF-16 code unit of a surrogate pair.
constexpr uint32_t HighSurrogates = 0xD800;
constexpr uint32_t LowSurrogates = 0xDC00;
constexpr uint32_t SurrogatesEnd = 0xE000;

bool IsHighSurrogate(uint32_t unit) { return unit >= HighSurrogates && unit < LowSurrogates; }
bool IsLowSurrogate(uint32_t unit) { return unit >= LowSurrogates && unit < SurrogatesEnd; }

void AppendUtf8(uint32_t codePoint, std::string& text) {
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// The character that a one-letter escape stands for; NUL for a letter that is not an escape.
char EscapedCharacter(char letter) {
    switch (letter) {
    case '"': return '"';
    case '\\': return '\\';
    case '/': return '/';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return '\0';
    }
}

// A token's text as an item of an int array, for a message: a container is "[...]" or "{...}".
std::string ItemText(const Token& token) {
    switch (token.type) {
    case Token::Type::ArrayStart:
        return "[...]";
    case Token::Type::ObjectStart:
        return "{...}";
    default:
        return std::string(token.source);
    }
}

// An object or array being read. Its element is null when its contents are read only to be
// left out (an array inside an int array, a scalar among the objects of an array).
struct Container {
    enum class Kind { Object, Array };
    // What an array turns into, chosen by its first item.
    enum class ArrayKind { Undecided, Objects, Integers };

    Container(Kind kind, DynamicElement* element) : kind(kind), element(element) {}

    Kind kind;
    DynamicElement* element;
    ArrayKind arrayKind = ArrayKind::Undecided;
    DynamicElement::IntArray integers;
    std::vector<DynamicElement::RefusedItem> refused;
    // The name of the member whose value is read next.
    std::string memberName;
    bool hasItems = false;
};

class Reader {
public:
    Reader(std::string_view text, JSONGrammar grammar, const std::function<DynamicElement*()>& newElement, JSONTextError& error,
           bool (*abandon)())
        : text(text), grammar(grammar), newElement(newElement), error(error), abandon(abandon) {}

    bool Read(DynamicElement& root) {
        SkipSpace();
        if (AtEnd()) {
            return grammar == JSONGrammar::Recording || Fail("the file holds no JSON value");
        }
        if (!ReadValue(&root)) {
            return false;
        }
        for (uint32_t items = 1; !containers.empty(); ++items) {
            if (abandon != nullptr && items % ItemsPerAbandonCheck == 0 && abandon()) {
                error.abandoned = true;
                return false;
            }
            SkipSpace();
            if (AtEnd()) {
                return grammar == JSONGrammar::Recording ||
                       Fail(containers.back().kind == Container::Kind::Object ? "the file ends inside an object, before its '}'"
                                                                              : "the file ends inside an array, before its ']'");
            }
            if (!ReadNextItem()) {
                return false;
            }
        }
        SkipSpace();
        return AtEnd() || Fail("the outermost value ends before " + Found() + "; a file holds one value");
    }

private:
    bool AtEnd() const { return position >= text.size(); }
    char Current() const { return AtEnd() ? '\0' : text[position]; }

    bool Fail(const std::string& description) {
        error.line = line;
        error.column = static_cast<int32_t>(position - lineStart) + 1;
        error.description = description;
        return false;
    }

    // What stands at the reading position, for a message.
    std::string Found() const {
        if (AtEnd()) {
            return "the end of the file";
        }
        const unsigned char character = static_cast<unsigned char>(Current());
        if (character >= 0x20 && character < 0x7F) {
            return std::string("'") + static_cast<char>(character) + "'";
        }
        char byte[16];
        std::snprintf(byte, sizeof byte, "the byte 0x%02X", character);
        return byte;
    }

    // Steps over white space and comment lines.
    void SkipSpace() {
        while (!AtEnd()) {
            const char character = Current();
            if (character == '\n') {
                ++position;
                ++line;
                lineStart = position;
            } else if (character == ' ' || character == '\t' || character == '\r') {
                ++position;
            } else if (character == '#' && OnlyBlanksBefore()) {
                while (!AtEnd() && Current() != '\n') {
                    ++position;
                }
            } else {
                return;
            }
        }
    }

    bool OnlyBlanksBefore() const {
        for (size_t at = lineStart; at < position; ++at) {
            if (text[at] != ' ' && text[at] != '\t') {
                return false;
            }
        }
        return true;
    }

    // Reads what follows in the innermost container: its end, or its next member or item with the
    // comma before it.
    bool ReadNextItem() {
        const size_t index = containers.size() - 1;
        const bool isObject = containers[index].kind == Container::Kind::Object;
        const char closer = isObject ? '}' : ']';
        if (Current() == closer) {
            ++position;
            Close();
            return true;
        }
        if (containers[index].hasItems) {
            if (Current() == ',') {
                ++position;
                SkipSpace();
                if (Current() == closer || Current() == ',') {
                    return Fail(std::string("a comma stands before ") + Found() + ", where " +
                                (isObject ? "a member" : "an item") + " should be");
                }
            } else if (grammar != JSONGrammar::Recording) {
                return Fail(std::string("',' or '") + closer + "' was expected after " + (isObject ? "a member" : "an item") +
                            ", not " + Found());
            }
        }
        containers[index].hasItems = true;
        if (!isObject) {
            return ReadValue(nullptr);
        }
        if (grammar == JSONGrammar::Recording && Current() == '{') {
            // A record of the input recorder: an object without a name.
            ++position;
            DynamicElement* record = nullptr;
            if (containers[index].element != nullptr) {
                record = newElement();
                containers[index].element->AddChild(record, nullptr);
            }
            Place({Token::Type::ObjectStart, {}, {}}, record);
            return true;
        }
        if (Current() != '"') {
            return Fail("a member name in double quotes was expected, not " + Found());
        }
        if (!ReadString(containers[index].memberName)) {
            return false;
        }
        SkipSpace();
        if (Current() != ':') {
            return Fail("':' was expected after the member name \"" + containers[index].memberName + "\", not " + Found());
        }
        ++position;
        SkipSpace();
        return ReadValue(nullptr);
    }

    // Reads the value at the reading position into root when it is given, and otherwise into the
    // innermost container.
    bool ReadValue(DynamicElement* root) {
        Token token{Token::Type::Null, {}, {}};
        const size_t begin = position;
        const char first = Current();
        if (first == '{' || first == '[') {
            ++position;
            token.type = first == '{' ? Token::Type::ObjectStart : Token::Type::ArrayStart;
        } else if (first == '"') {
            token.type = Token::Type::String;
            if (!ReadString(stringValue)) {
                return false;
            }
            token.text = stringValue;
        } else if (first == '-' || IsDigit(first)) {
            token.type = Token::Type::Number;
            if (!ReadNumber(token.text)) {
                return false;
            }
        } else if (!ReadWord("true", Token::Type::True, token) && !ReadWord("false", Token::Type::False, token) &&
                   !ReadWord("null", Token::Type::Null, token)) {
            return Fail("a value was expected, not " + Found());
        }
        token.source = text.substr(begin, position - begin);
        Place(token, root != nullptr ? root : ElementFor(token));
        return true;
    }

    bool ReadWord(std::string_view word, Token::Type type, Token& token) {
        if (text.substr(position, word.size()) != word) {
            return false;
        }
        position += word.size();
        token.type = type;
        return true;
    }

    // Reads a string from its opening quote into string, its escapes decoded into UTF-8.
    bool ReadString(std::string& string) {
        const size_t opening = position++;
        string.clear();
        while (Current() != '"') {
            if (AtEnd()) {
                position = opening;
                return Fail("the string that starts here has no closing '\"'");
            }
            const unsigned char character = static_cast<unsigned char>(Current());
            if (character < 0x20) {
                return Fail("a string may not hold a line break or another control character; its closing '\"' is missing");
            }
            if (character != '\\') {
                string += static_cast<char>(character);
                ++position;
            } else if (!ReadEscape(string)) {
                return false;
            }
        }
        ++position;
        return true;
    }

    // Reads the escape at the backslash of the reading position into string.
    bool ReadEscape(std::string& string) {
        const size_t backslash = position++;
        if (Current() != 'u') {
            const char escaped = EscapedCharacter(Current());
            if (escaped == '\0') {
                position = backslash;
                return Fail("a backslash in a string must begin one of JSON's escapes (\\\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX)");
            }
            string += escaped;
            ++position;
            return true;
        }
        uint32_t unit = 0;
        if (!ReadCodeUnit(backslash, unit)) {
            return false;
        }
        if (IsLowSurrogate(unit)) {
            position = backslash;
            return Fail("the escape " + EscapeText(unit) +
                        " is the second half of a surrogate pair, and no first half (\\uD800 to \\uDBFF) stands before it");
        }
        if (!IsHighSurrogate(unit)) {
            AppendUtf8(unit, string);
            return true;
        }
        const size_t secondBackslash = position;
        uint32_t second = 0;
        if (text.substr(position, 2) == "\\u") {
            ++position;
            if (!ReadCodeUnit(secondBackslash, second)) {
                return false;
            }
        }
        if (!IsLowSurrogate(second)) {
            position = backslash;
            return Fail("the escape " + EscapeText(unit) +
                        " is the first half of a surrogate pair, and its second half (\\uDC00 to \\uDFFF) does not follow it");
        }
        AppendUtf8(0x10000 + ((unit - HighSurrogates) << 10) + (second - LowSurrogates), string);
        return true;
    }

    // Reads the 'u' at the reading position and the four hexadecimal digits after it: a UTF-16
    // code unit, of the escape whose backslash stands at backslash.
    bool ReadCodeUnit(size_t backslash, uint32_t& unit) {
        ++position;
        unit = 0;
        for (int digit = 0; digit < 4; ++digit, ++position) {
            const char character = Current();
            if (!IsHexDigit(character)) {
                position = backslash;
                return Fail("\\u must be followed by four hexadecimal digits");
            }
            unit = unit * 16 + HexValue(character);
        }
        return true;
    }

    // Reads a number as JSON writes it: an optional minus, an integer part without leading zeros,
    // an optional fraction and an optional exponent.
    bool ReadNumber(std::string_view& number) {
        const size_t begin = position;
        if (Current() == '-') {
            ++position;
        }
        if (Current() == '0') {
            ++position;
        } else if (!SkipDigits()) {
            return Fail("a number needs a digit after its '-'");
        }
        if (Current() == '.') {
            ++position;
            if (!SkipDigits()) {
                return Fail("a number needs a digit after its '.'");
            }
        }
        if (Current() == 'e' || Current() == 'E') {
            ++position;
            if (Current() == '+' || Current() == '-') {
                ++position;
            }
            if (!SkipDigits()) {
                return Fail("a number needs a digit in its exponent");
            }
        }
        if (IsDigit(Current()) || Current() == '.') {
            return Fail("a number may not go on with " + Found() + " (no leading zeros, one '.')");
        }
        number = text.substr(begin, position - begin);
        return true;
    }

    bool SkipDigits() {
        const size_t begin = position;
        while (IsDigit(Current())) {
            ++position;
        }
        return position > begin;
    }

    // The element that takes a value of the innermost container, entered there; null when the
    // container leaves the value out.
    DynamicElement* ElementFor(const Token& token) {
        Container& container = containers.back();
        const bool isObject = token.type == Token::Type::ObjectStart;
        if (container.kind == Container::Kind::Array) {
            if (container.arrayKind == Container::ArrayKind::Undecided) {
                container.arrayKind = isObject ? Container::ArrayKind::Objects : Container::ArrayKind::Integers;
                if (isObject && container.element != nullptr) {
                    container.element->SetObject();
                }
            }
            if (container.arrayKind == Container::ArrayKind::Integers) {
                AddInteger(container, token);
                return nullptr;
            }
        }
        const bool kept = container.kind == Container::Kind::Object ? token.type != Token::Type::Null : isObject;
        if (!kept || container.element == nullptr) {
            return nullptr;
        }
        DynamicElement* element = newElement();
        if (container.kind == Container::Kind::Object) {
            container.element->AddChild(element, container.memberName);
        } else {
            container.element->AddChild(element, nullptr);
        }
        return element;
    }

    // Adds the token to the int array: a whole number that an int holds as itself, anything else
    // as 0 and a refused item.
    static void AddInteger(Container& array, const Token& token) {
        int32_t integer = 0;
        if (token.type != Token::Type::Number || ReadWholeNumber(token.text, integer) != WholeNumber::InRange) {
            integer = 0;
            array.refused.push_back({array.integers.size(), ItemText(token)});
        }
        array.integers.push_back(integer);
    }

    // Gives element the token's value; a container becomes the innermost one.
    void Place(const Token& token, DynamicElement* element) {
        switch (token.type) {
        case Token::Type::ObjectStart:
            if (element != nullptr) {
                element->SetObject();
            }
            containers.push_back({Container::Kind::Object, element});
            return;
        case Token::Type::ArrayStart:
            containers.push_back({Container::Kind::Array, element});
            return;
        default:
            break;
        }
        if (element == nullptr) {
            return;
        }
        switch (token.type) {
        case Token::Type::String:
            element->SetString(std::string(token.text));
            break;
        case Token::Type::Number:
            PlaceNumber(token.text, *element);
            break;
        case Token::Type::True:
        case Token::Type::False:
            element->SetBool(token.type == Token::Type::True);
            break;
        default:
            break;
        }
    }

    // A number written as an integer that an int holds is an int; any other is a float that
    // keeps its text.
    static void PlaceNumber(std::string_view number, DynamicElement& element) {
        int32_t integer = 0;
        if (number.find_first_of(".eE") == std::string_view::npos && ReadWholeNumber(number, integer) == WholeNumber::InRange) {
            element.SetInt(integer);
        } else {
            element.SetFloat(TextToFloat(std::string(number).c_str()), std::string(number));
        }
    }

    void Close() {
        Container& container = containers.back();
        if (container.kind == Container::Kind::Array && container.arrayKind != Container::ArrayKind::Objects &&
            container.element != nullptr) {
            container.element->SetIntArray(std::move(container.integers), std::move(container.refused));
        }
        containers.pop_back();
    }

    std::string_view text;
    JSONGrammar grammar;
    const std::function<DynamicElement*()>& newElement;
    JSONTextError& error;
    bool (*abandon)();

    size_t position = 0;
    int32_t line = 1;
    size_t lineStart = 0;
    std::vector<Container> containers;
    // The decoded text of the string value read last.
    std::string stringValue;
};

}  // namespace

bool ReadJSONText(std::string_view text, JSONGrammar grammar, DynamicElement& root,
                  const std::function<DynamicElement*()>& newElement, JSONTextError& error, bool (*abandon)()) {
    return Reader(text, grammar, newElement, error, abandon).Read(root);
}
