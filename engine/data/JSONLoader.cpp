#include "engine/data/JSONLoader.hpp"

#include <cstring>

#include "engine/data/InputRecordFile.hpp"
#include "support/NumberText.hpp"
#include "platform/os/LineReader.hpp"
#include "platform/os/MessageBox.hpp"
#include "platform/os/Path.hpp"

namespace {

constexpr const char* NotAnObjectMessage = "JSONLoader thought it was getting a new object but it wasn't..";

bool IsLineEnd(char character) { return character == '\n' || character == '\0'; }

bool IsDigit(char character) { return character >= '0' && character <= '9'; }

}  // namespace

bool JSONLoader::Open(const char* path) {
    if (path == nullptr) {
        ResetTree();
        root.SetObject();
        containers.push_back(&root);
        return true;
    }
    std::FILE* opened = Platform::OpenFile(path, "r");
    if (opened == nullptr) {
        return false;
    }
    Platform::SkipByteOrderMark(opened);
    ResetTree();
    file = opened;
    open = true;
    memberName.clear();
    while (ReadLine()) {
        ParseLine();
    }
    // A file that opens but cannot be read, such as a folder, is no file to the callers.
    const bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    file = nullptr;
    if (readFailed) {
        Close();
        return false;
    }
    return true;
}

void JSONLoader::Close() {
    open = false;
    ResetTree();
    allocated.clear();
}

bool JSONLoader::ReadNextGamepad(Platform::XINPUT_GAMEPAD& pad) {
    DynamicElement* record = nullptr;
    if (!root.GetChild(nullptr, record)) {
        return false;
    }
    pad = {};
    for (const InputRecordFile::GamepadMember& member : InputRecordFile::GamepadMembers) {
        DynamicElement* element = nullptr;
        int32_t value = 0;
        if (record->GetChild(member.name, element) && element->GetInt(value)) {
            member.store(pad, value);
        }
    }
    return true;
}

void JSONLoader::ResetTree() {
    containers.clear();
    root = DynamicElement();
}

bool JSONLoader::ReadLine() {
    if (Platform::ReadLinePiece(file, line, BufferSize) == 0) {
        return false;
    }
    // The piece ends at its first NUL, as a text buffer does.
    length = std::strlen(line);
    position = 0;
    return true;
}

void JSONLoader::SkipBlanks() {
    while (Current() == ' ' || Current() == '\t') {
        ++position;
    }
}

bool JSONLoader::RefillLine() { return !IsUsedUp() || ReadLine(); }

void JSONLoader::ParseLine() {
    SkipBlanks();
    if (Current() == '#') {
        return;
    }
    if (Current() == '{') {
        if (!containers.empty()) {
            DynamicElement* child = AddElement(nullptr);
            child->SetObject();
            containers.push_back(child);
            return;
        }
        // The outermost object; a member may follow its brace on the same line.
        root.SetObject();
        containers.push_back(&root);
        ++position;
        if (IsLineEnd(Current())) {
            return;
        }
        SkipBlanks();
    }
    ParseMember();
}

void JSONLoader::ParseMember() {
    if (Current() == '"') {
        ++position;
        memberName = ReadQuoted();
    }
    const char marker = Current();
    if (marker == '}' || marker == ']') {
        const bool closesTwo = Next() == ']';
        CloseContainer();
        if (closesTwo) {
            CloseContainer();
        }
    } else if (marker == ':') {
        ++position;
        ParseValue();
    }
}

void JSONLoader::ParseValue() {
    SkipBlanks();
    const char first = Current();
    if (first == '{') {
        OpenObjectValue();
    } else if (IsLineEnd(first)) {
        if (OpenObjectValue()) {
            ExpectOpeningBrace();
        }
    } else if (first == '[') {
        // An array of objects is read as an object whose unnamed children are its entries.
        if (IsLineEnd(Next()) || Next() == ',') {
            OpenObjectValue();
        } else {
            ++position;
            ReadIntArray();
        }
    } else if (first == '"') {
        ++position;
        const std::string text = ReadQuoted();
        if (DynamicElement* element = AddValue()) {
            element->SetString(text.c_str());
        }
    } else if (IsDigit(first) || first == '-') {
        const size_t begin = position;
        while (!IsLineEnd(Current()) && Current() != ',') {
            ++position;
        }
        const std::string text(line + begin, position - begin);
        if (DynamicElement* element = AddValue()) {
            if (text.find('.') != std::string::npos) {
                element->SetFloat(TextToFloat(text.c_str()));
            } else {
                element->SetInt(TextToInt(text.c_str()));
            }
        }
    } else if (first == 't' || first == 'f') {
        if (DynamicElement* element = AddValue()) {
            element->SetBool(first == 't');
        }
    }
}

void JSONLoader::ExpectOpeningBrace() {
    if (!ReadLine()) {
        return;
    }
    SkipBlanks();
    if (Current() != '{') {
        Platform::MessageBox(nullptr, NotAnObjectMessage, nullptr, Platform::MB_OK);
    }
}

void JSONLoader::ReadIntArray() {
    DynamicElement::IntArray integers;
    // False once the file has ended inside the array; the array then ends with what was read.
    bool more = true;
    while (more && Current() != ']') {
        if (Current() == ',') {
            ++position;
        }
        more = RefillLine();
        SkipBlanks();
        more = more && RefillLine();
        // Blanks, tabs and piece ends inside an item are skipped, so they vanish from it; the
        // line feeds it gathers are white space to the conversion.
        std::string item;
        while (more && Current() != ',' && Current() != ']') {
            if (!IsUsedUp()) {
                if (item.size() < PieceLength) {
                    item += Current();
                }
                ++position;
            }
            SkipBlanks();
            more = RefillLine();
            SkipBlanks();
            more = more && RefillLine();
        }
        if (more || !item.empty()) {
            integers.push_back(TextToInt(item.c_str()));
        }
    }
    if (DynamicElement* element = AddValue()) {
        element->SetIntArray(std::move(integers));
    }
}

std::string JSONLoader::ReadQuoted() {
    const size_t begin = position;
    while (!IsLineEnd(Current()) && Current() != '"') {
        ++position;
    }
    std::string text(line + begin, position - begin);
    if (Current() == '"') {
        ++position;
    }
    return text;
}

DynamicElement* JSONLoader::AddElement(const char* name) {
    if (containers.empty()) {
        return nullptr;
    }
    DynamicElement* element = allocated.emplace_back(std::make_unique<DynamicElement>()).get();
    containers.back()->AddChild(element, name);
    return element;
}

bool JSONLoader::OpenObjectValue() {
    DynamicElement* element = AddValue();
    if (element == nullptr) {
        return false;
    }
    element->SetObject();
    containers.push_back(element);
    return true;
}

void JSONLoader::CloseContainer() {
    if (!containers.empty()) {
        containers.pop_back();
    }
}
