#include "engine/factory/MasterList.hpp"

#include "platform/os/MessageBox.hpp"

namespace {

// The string member name of element; false when it is absent or not a string.
bool ReadString(DynamicElement& element, const char* name, std::string& text) {
    DynamicElement* member = nullptr;
    return element.GetChild(name, member) && member->GetString(text);
}

}  // namespace

MasterList::MasterList() { loader.Open(FilePath); }

MasterList::~MasterList() { loader.Close(); }

void MasterList::ForEachEntry(const MasterListSection& section,
                              const std::function<void(const std::string& name, const std::string& path)>& visit) {
    DynamicElement* list = nullptr;
    if (!loader.GetRoot()->GetChild(section.member, list)) {
        return;
    }
    const Platform::MessageBoxFile file(FilePath);
    for (DynamicElement* entry = nullptr; list->GetChild(nullptr, entry);) {
        std::string name;
        std::string path;
        if (section.noNameMessage != nullptr && !ReadString(*entry, "name", name)) {
            Platform::MessageBox(nullptr, section.noNameMessage, nullptr, Platform::MB_OK);
        } else if (!ReadString(*entry, "path", path)) {
            Platform::MessageBox(nullptr, section.noPathMessage, nullptr, Platform::MB_OK);
        } else {
            visit(name, path);
        }
    }
}
