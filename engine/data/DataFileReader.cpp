#include "engine/data/DataFileReader.hpp"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <memory>

#include "engine/messages/DebugNote.hpp"
#include "platform/os/LineReader.hpp"
#include "platform/os/Path.hpp"

namespace {

struct TypeName {
    const char* name;
    DataNode::Kind kind;
};

constexpr std::array<TypeName, 12> TypeNames{{
    {"uint", DataNode::Kind::UInt},
    {"int", DataNode::Kind::Int},
    {"long", DataNode::Kind::Long},
    {"float", DataNode::Kind::Float},
    {"double", DataNode::Kind::Double},
    {"bool", DataNode::Kind::Bool},
    {"string", DataNode::Kind::String},
    {"Vec2", DataNode::Kind::Vec2},
    {"Vec3", DataNode::Kind::Vec3},
    {"Vec4", DataNode::Kind::Vec4},
    {"Quat", DataNode::Kind::Quat},
    {"Enum", DataNode::Kind::Enum},
}};

// The fourth token of a value line holds its value; the first three are the type name, the
// value name and "=".
constexpr size_t ValueToken = 3;

bool IsSpace(char character) { return std::isspace(static_cast<unsigned char>(character)) != 0; }

bool IsTokenSeparator(char character) { return character == ' ' || character == '\t' || character == '\n' || character == '"'; }

// A name that reaches outside the data folder.
bool HoldsFolder(const std::string& name) {
    return name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos;
}

// The first run of characters that are not white space, as a stream's word extraction reads it.
std::string FirstWord(const std::string& text) {
    size_t begin = 0;
    while (begin < text.size() && IsSpace(text[begin])) {
        ++begin;
    }
    size_t end = begin;
    while (end < text.size() && !IsSpace(text[end])) {
        ++end;
    }
    return text.substr(begin, end - begin);
}

// The leading integer of text, after white space and an optional sign, as a 32-bit "long"
// conversion reads it: its sign and its magnitude (saturated just above the 32-bit range).
// False when there are no digits.
bool ReadLeadingInteger(const std::string& text, bool& negative, uint64_t& magnitude) {
    constexpr uint64_t Saturated = uint64_t{std::numeric_limits<uint32_t>::max()} + 1;
    size_t position = 0;
    while (position < text.size() && IsSpace(text[position])) {
        ++position;
    }
    negative = position < text.size() && text[position] == '-';
    if (position < text.size() && (text[position] == '-' || text[position] == '+')) {
        ++position;
    }
    const size_t digitsBegin = position;
    magnitude = 0;
    for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
        magnitude = std::min(magnitude * 10 + static_cast<uint64_t>(text[position] - '0'), Saturated);
    }
    return position > digitsBegin;
}

// A 32-bit signed conversion: false without digits or beyond the 32-bit range.
bool ReadSigned(const std::string& text, int32_t& number) {
    bool negative = false;
    uint64_t magnitude = 0;
    if (!ReadLeadingInteger(text, negative, magnitude)) {
        return false;
    }
    const uint64_t limit = negative ? uint64_t{std::numeric_limits<int32_t>::max()} + 1 : std::numeric_limits<int32_t>::max();
    if (magnitude > limit) {
        return false;
    }
    number = static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
    return true;
}

// A 32-bit unsigned conversion: a minus sign negates modulo 2^32, as the unsigned conversion
// does; false without digits or when the magnitude is beyond the 32-bit range.
bool ReadUnsigned(const std::string& text, uint32_t& number) {
    bool negative = false;
    uint64_t magnitude = 0;
    if (!ReadLeadingInteger(text, negative, magnitude) || magnitude > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    number = static_cast<uint32_t>(magnitude);
    if (negative) {
        number = 0u - number;
    }
    return true;
}

// Float and double conversions: false without a number or when it is out of range.
template <class Real>
bool ReadReal(const std::string& text, Real& number) {
    char* end = nullptr;
    errno = 0;
    if constexpr (sizeof(Real) == sizeof(float)) {
        number = std::strtof(text.c_str(), &end);
    } else {
        number = std::strtod(text.c_str(), &end);
    }
    return end != text.c_str() && errno != ERANGE;
}

// The numbers of a bracket list: from the line's first '[', each number is the text after the
// current position up to the next ',' or ']', and the next position is one past that
// separator.
bool ReadBracketList(const std::string& text, size_t count, std::vector<float>& numbers) {
    size_t position = text.find('[');
    if (position == std::string::npos) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        const size_t separator = text.find_first_of(",]", position + 1);
        if (separator == std::string::npos) {
            return false;
        }
        float number = 0;
        if (!ReadReal(text.substr(position + 1, separator - position - 1), number)) {
            return false;
        }
        numbers.push_back(number);
        position = separator + 1;
    }
    return true;
}

// The characters between the first and the second double quote.
bool ReadQuoted(const std::string& text, std::string& quoted) {
    const size_t open = text.find('"');
    const size_t close = open == std::string::npos ? std::string::npos : text.find('"', open + 1);
    if (close == std::string::npos) {
        return false;
    }
    quoted = text.substr(open + 1, close - open - 1);
    return true;
}

// What is wrong with a line that is neither a node, a value nor a close.
std::string SkippedLineText(const std::vector<std::string>& tokens) {
    if (tokens.size() == 1) {
        return "\"" + tokens.front() + "\" opens no node: a node line ends with a blank after its name; the line is skipped.";
    }
    return "the line is neither a node (a name and a blank), a value (ending with ',') nor a close (\"},\"); it is skipped.";
}

size_t FloatCount(DataNode::Kind kind) {
    switch (kind) {
    case DataNode::Kind::Vec2:
        return 2;
    case DataNode::Kind::Vec3:
        return 3;
    default:
        return 4;
    }
}

}  // namespace

DataFileReader::~DataFileReader() {
    DataNode::FreeTree(root);
    if (file != nullptr) {
        std::fclose(file);
    }
}

bool DataFileReader::Open(const std::string& name) {
    if (HoldsFolder(name)) {
        return false;
    }
    path = PathOf(name);
    file = Platform::OpenFile(path, "r");
    if (file == nullptr) {
        return false;
    }
    Platform::SkipByteOrderMark(file);
    std::string rootName;
    while (rootName.empty() && NextLine()) {
        rootName = FirstWord(line);
    }
    // The rest of the root's line is ignored, and so is the next line, the root's brace.
    NextLine();
    root = new DataNode(DataNode::Kind::Object, rootName);
    root->origin = Origin();
    current = root;
    depth = 1;
    afterClose = false;
    return true;
}

void DataFileReader::ReadAll() {
    while (depth > 0 && file != nullptr && NextLine()) {
        ParseLine();
    }
    if (depth > 0 && root != nullptr) {
        NoteLine("the file ends before the root \"" + root->GetName() + "\" is closed with \"},\"; " +
                 std::to_string(depth) + " node(s) are left open.");
    }
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
}

bool DataFileReader::NextLine() {
    if (!Platform::ReadLine(file, line)) {
        return false;
    }
    ++lineNumber;
    return true;
}

std::string DataFileReader::Origin() const { return path + ", line " + std::to_string(lineNumber); }

void DataFileReader::NoteLine(const std::string& text) const { WriteDebugNote(Origin() + ": " + text); }

void DataFileReader::ParseLine() {
    const std::vector<std::string> tokens = Tokenize(line);
    if (tokens.empty() || tokens.front().starts_with("//")) {
        return;
    }
    const char last = line.back();
    if (last == ' ') {
        ++depth;
        auto* object = new DataNode(DataNode::Kind::Object, tokens.front());
        object->origin = Origin();
        Attach(object);
        // The object's brace.
        NextLine();
    } else if (last == ',' && line.size() >= 2 && line[line.size() - 2] == '}') {
        --depth;
        // An object closed right after its header has no members and is current itself;
        // otherwise the current node is its last member or a nested object that has ended.
        const bool closingEmptyObject = current->GetKind() == DataNode::Kind::Object && !afterClose;
        if (!closingEmptyObject) {
            current = CloseObject(current);
        }
        afterClose = true;
    } else if (last == ',') {
        if (DataNode* node = ParseValue(tokens)) {
            node->origin = Origin();
            Attach(node);
        } else {
            NoteLine("the value line \"" + line + "\" has no value that its type \"" + tokens.front() +
                     "\" can read (the form is: type name = value,); the line is skipped.");
        }
    } else if (line.find_first_not_of(" \t{") != std::string::npos) {
        NoteLine(SkippedLineText(tokens));
    }
}

std::vector<std::string> DataFileReader::Tokenize(const std::string& text) {
    std::vector<std::string> tokens;
    size_t position = 0;
    while (position < text.size()) {
        while (position < text.size() && IsTokenSeparator(text[position])) {
            ++position;
        }
        const size_t begin = position;
        while (position < text.size() && !IsTokenSeparator(text[position])) {
            ++position;
        }
        if (position > begin) {
            tokens.push_back(text.substr(begin, position - begin));
        }
    }
    return tokens;
}

DataNode::Kind DataFileReader::LookupType(const std::string& typeName) {
    for (const TypeName& entry : TypeNames) {
        if (typeName == entry.name) {
            return entry.kind;
        }
    }
    return DataNode::Kind::Untyped;
}

DataNode* DataFileReader::ParseValue(const std::vector<std::string>& tokens) const {
    if (tokens.size() <= ValueToken) {
        return nullptr;
    }
    const DataNode::Kind kind = LookupType(tokens[0]);
    const std::string& value = tokens[ValueToken];
    auto node = std::make_unique<DataNode>(kind, tokens[1]);
    node->typeName = tokens[0];
    switch (kind) {
    case DataNode::Kind::UInt: {
        uint32_t number = 0;
        if (!ReadUnsigned(value, number)) {
            return nullptr;
        }
        node->SetNumber(number);
        break;
    }
    case DataNode::Kind::Int:
    case DataNode::Kind::Long: {
        int32_t number = 0;
        if (!ReadSigned(value, number)) {
            return nullptr;
        }
        node->SetNumber(number);
        break;
    }
    case DataNode::Kind::Float: {
        float number = 0;
        if (!ReadReal(value, number)) {
            return nullptr;
        }
        node->SetNumber(number);
        break;
    }
    case DataNode::Kind::Double: {
        double number = 0;
        if (!ReadReal(value, number)) {
            return nullptr;
        }
        node->SetDouble(number);
        break;
    }
    case DataNode::Kind::Bool:
        node->SetBool(value == "true,");
        break;
    case DataNode::Kind::String: {
        std::string text;
        if (!ReadQuoted(line, text)) {
            return nullptr;
        }
        node->SetString(std::move(text));
        break;
    }
    case DataNode::Kind::Vec2:
    case DataNode::Kind::Vec3:
    case DataNode::Kind::Vec4:
    case DataNode::Kind::Quat: {
        std::vector<float> numbers;
        if (!ReadBracketList(line, FloatCount(kind), numbers)) {
            return nullptr;
        }
        node->SetFloats(std::move(numbers));
        break;
    }
    default:
        // Enum and every type name outside the table: the value without its comma.
        node->SetString(value.substr(0, value.size() - 1));
        break;
    }
    return node.release();
}

DataNode* DataFileReader::CloseObject(DataNode* node) {
    while (node != nullptr && node->backLink != nullptr && node->backLink->firstChild != node) {
        node = node->backLink;
    }
    return node != nullptr ? node->backLink : nullptr;
}

void DataFileReader::Attach(DataNode* node) {
    const bool firstMember = current->GetKind() == DataNode::Kind::Object && !afterClose;
    if (firstMember) {
        current->firstChild = node;
    } else {
        current->nextSibling = node;
    }
    node->backLink = current;
    current = node;
    afterClose = false;
}
