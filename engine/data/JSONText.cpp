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

// One value as the text spells it: a scalar with its text, or the start of a container.
struct Token {
    enum class Type { String, Number, True, False, Null, ObjectStart, ArrayStart };
    Type type;
    std::string_view text;
};

// The number of a token as an item of an int array: the integer conversion of a number's text,
// 0 for anything else.
int32_t IntegerOf(const Token& token) {
    return token.type == Token::Type::Number ? TextToInt(std::string(token.text).c_str()) : 0;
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
            Place({Token::Type::ObjectStart, {}}, record);
            return true;
        }
        if (Current() != '"') {
            return Fail("a member name in double quotes was expected, not " + Found());
        }
        std::string_view name;
        if (!ReadString(name)) {
            return false;
        }
        SkipSpace();
        if (Current() != ':') {
            return Fail("':' was expected after the member name \"" + std::string(name) + "\", not " + Found());
        }
        ++position;
        SkipSpace();
        containers[index].memberName.assign(name);
        return ReadValue(nullptr);
    }

    // Reads the value at the reading position into root when it is given, and otherwise into the
    // innermost container.
    bool ReadValue(DynamicElement* root) {
        Token token{Token::Type::Null, {}};
        const char first = Current();
        if (first == '{' || first == '[') {
            ++position;
            token.type = first == '{' ? Token::Type::ObjectStart : Token::Type::ArrayStart;
        } else if (first == '"') {
            token.type = Token::Type::String;
            if (!ReadString(token.text)) {
                return false;
            }
        } else if (first == '-' || IsDigit(first)) {
            token.type = Token::Type::Number;
            if (!ReadNumber(token.text)) {
                return false;
            }
        } else if (!ReadWord("true", Token::Type::True, token) && !ReadWord("false", Token::Type::False, token) &&
                   !ReadWord("null", Token::Type::Null, token)) {
            return Fail("a value was expected, not " + Found());
        }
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

    // Reads a string from its opening quote; text is what stands between the quotes.
    bool ReadString(std::string_view& string) {
        const size_t begin = ++position;
        while (Current() != '"') {
            if (AtEnd()) {
                position = begin - 1;
                return Fail("the string that starts here has no closing '\"'");
            }
            const unsigned char character = static_cast<unsigned char>(Current());
            if (character < 0x20) {
                return Fail("a string may not hold a line break or another control character; its closing '\"' is missing");
            }
            ++position;
            if (character == '\\' && !ReadEscape()) {
                return false;
            }
        }
        string = text.substr(begin, position - begin);
        ++position;
        return true;
    }

    // Steps over the escape after a backslash.
    bool ReadEscape() {
        const char kind = Current();
        if (kind == 'u') {
            ++position;
            for (int digit = 0; digit < 4; ++digit, ++position) {
                if (!IsHexDigit(Current())) {
                    return Fail("\\u must be followed by four hexadecimal digits");
                }
            }
            return true;
        }
        if (std::string_view("\"\\/bfnrt").find(kind) == std::string_view::npos || AtEnd()) {
            --position;
            return Fail("a backslash in a string must begin one of JSON's escapes (\\\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX)");
        }
        ++position;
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
                container.integers.push_back(IntegerOf(token));
                return nullptr;
            }
        }
        const bool kept = container.kind == Container::Kind::Object ? token.type != Token::Type::Null : isObject;
        if (!kept || container.element == nullptr) {
            return nullptr;
        }
        DynamicElement* element = newElement();
        container.element->AddChild(element, container.kind == Container::Kind::Object ? container.memberName.c_str() : nullptr);
        return element;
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
        const std::string value(token.text);
        switch (token.type) {
        case Token::Type::String:
            element->SetString(value.c_str());
            break;
        case Token::Type::Number:
            if (value.find_first_of(".eE") != std::string::npos) {
                element->SetFloat(TextToFloat(value.c_str()));
            } else {
                element->SetInt(TextToInt(value.c_str()));
            }
            break;
        case Token::Type::True:
        case Token::Type::False:
            element->SetBool(token.type == Token::Type::True);
            break;
        default:
            break;
        }
    }

    void Close() {
        Container& container = containers.back();
        if (container.kind == Container::Kind::Array && container.arrayKind != Container::ArrayKind::Objects &&
            container.element != nullptr) {
            container.element->SetIntArray(std::move(container.integers));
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
};

}  // namespace

bool ReadJSONText(std::string_view text, JSONGrammar grammar, DynamicElement& root,
                  const std::function<DynamicElement*()>& newElement, JSONTextError& error, bool (*abandon)()) {
    return Reader(text, grammar, newElement, error, abandon).Read(root);
}
