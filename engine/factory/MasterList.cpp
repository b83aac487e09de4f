/*
 * Opens the master list on construction and walks its sections for callers. ForEachEntry finds the
 * section's list, checks its entries for the members that section needs and passes the complete
 * ones to the visitor.
 */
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

DynamicElement* MasterList::FindSection(const MasterListSection& section) {
    DynamicElement* list = nullptr;
    return loader.GetRoot()->GetChild(section.member, list) ? list : nullptr;
}

void MasterList::ForEachEntry(const MasterListSection& section,
                              const std::function<void(const std::string& name, const std::string& path)>& visit) {
    DynamicElement* list = FindSection(section);
    if (list == nullptr) {
        return;
    }
    const Platform::MessageBoxFile file(FilePath);
    // The entry pointer is also the cursor: it starts null, and each call moves it to the next
    // unnamed child until none is left.
    for (DynamicElement* entry = nullptr; list->GetChild(nullptr, entry);) {
        std::string name;
        std::string path;
        // A null noNameMessage skips the name test, so sprites reach visit with an empty name. An
        // entry lacking both members gets one message, for the name.
        if (section.noNameMessage != nullptr && !ReadString(*entry, "name", name)) {
            ShowMemberRefusal(*entry, "name", section.noNameMessage);
        } else if (!ReadString(*entry, "path", path)) {
            ShowMemberRefusal(*entry, "path", section.noPathMessage);
        } else {
            visit(name, path);
        }
    }
}
