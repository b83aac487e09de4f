/*
 * Reads a file whole, parses it into elements held in one flat list, and hands out pad records
 * from the finished tree. Elements refer to each other by plain pointers and are freed together,
 * so no pointer into the tree may be used after Close or after an Open that replaces the tree.
 */
#include "engine/data/JSONLoader.hpp"

#include <string_view>

#include "engine/data/InputRecordFile.hpp"
#include "platform/os/FileContents.hpp"
#include "platform/os/LineReader.hpp"
#include "platform/os/MessageBox.hpp"

namespace {

void ShowSyntaxError(const char* path, const JSONTextError& error) {
    const Platform::MessageBoxFile file(path);
    const std::string text = "line " + std::to_string(error.line) + ", character " + std::to_string(error.column) +
                             ": this is not JSON: " + error.description + ".";
    Platform::MessageBox(nullptr, text.c_str(), nullptr, Platform::MB_OK);
}

}  // namespace

bool JSONLoader::Open(const char* path, JSONGrammar grammar, bool (*abandon)()) {
    if (path == nullptr) {
        // Close leaves open false, so IsOpen stays false for a tree filled by hand.
        Close();
        root.SetObject();
        return true;
    }
    std::string contents;
    // Read before Close, so a failed read leaves the former tree in place.
    if (!Platform::ReadFileContents(path, contents, MaximumFileSize, abandon)) {
        return false;
    }
    std::string_view text = contents;
    text.remove_prefix(Platform::ByteOrderMarkLength(text));
    Close();
    open = true;
    JSONTextError error;
    // Each element has its own allocation, so its address holds while the list grows.
    const auto newElement = [this] { return allocated.emplace_back(std::make_unique<DynamicElement>()).get(); };
    if (!ReadJSONText(text, grammar, root, newElement, error, abandon)) {
        Close();
        if (!error.abandoned) {
            ShowSyntaxError(path, error);
        }
        return false;
    }
    return true;
}

void JSONLoader::Close() {
    open = false;
    // The fresh root also sets the cursor back to 0, so the next recording starts at its first
    // record.
    root = DynamicElement();
    allocated.clear();
}

void ShowMemberRefusal(DynamicElement& object, const char* member, const std::string& message) {
    DynamicElement* value = nullptr;
    object.GetChild(member, value);
    Platform::MessageBox(nullptr, (message + ValueSentence(value)).c_str(), nullptr, Platform::MB_OK);
}

bool JSONLoader::ReadNextGamepad(Platform::XINPUT_GAMEPAD& pad) {
    DynamicElement* record = nullptr;
    if (!root.GetChild(nullptr, record)) {
        return false;
    }
    // Cleared only once a record is found: at the end of the recording pad keeps its last state.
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
