#include "scripting/ScriptComponentList.hpp"

#include "engine/app/Engine.hpp"
#include "presentation/input/InputManager.hpp"
#include "script/types/BoundType.hpp"
#include "scripting/ScriptComponents.hpp"

namespace {

// While this key is held, script components are not updated.
constexpr int ScriptPauseKey = 'B';

bool ScriptsPausedByKey() {
    const InputManager* input = Engine::Instance != nullptr ? Engine::Instance->input : nullptr;
    return input != nullptr && input->IsKeyDown(ScriptPauseKey);
}

}  // namespace

void ScriptComponentList::Add(const Mivra::Handle& component) {
    if (!component.IsNull()) {
        entries.push_back({component, ScriptComponents::FindUpdate(component)});
    }
}

Mivra::Handle ScriptComponentList::Find(const std::string& className) const {
    for (const Entry& entry : entries) {
        const Mivra::BoundType* type = entry.component.GetStoredType();
        if (!entry.component.IsNull() && type->Name.Size() == className.size() &&
            className.compare(0, className.size(), type->Name.Data(), type->Name.Size()) == 0) {
            return entry.component;
        }
    }
    return Mivra::Handle();
}

// Both walks go by index over the components listed when they start: a script function may add
// components to this very list.
void ScriptComponentList::InitializeAll() const {
    for (size_t i = 0, count = entries.size(); i < count && i < entries.size(); ++i) {
        const Mivra::Handle component = entries[i].component;
        ScriptComponents::CallInitialize(component);
    }
}

void ScriptComponentList::UpdateAll(float dt) const {
    if (entries.empty() || ScriptsPausedByKey()) return;
    for (size_t i = 0, count = entries.size(); i < count && i < entries.size(); ++i) {
        const Entry entry = entries[i];
        if (entry.update != nullptr) {
            ScriptComponents::CallUpdate(entry.update, entry.component, dt);
        }
    }
}

void ScriptComponentList::Release() {
    // Taken out first: a script destructor may reach this object's list.
    std::vector<Entry> released;
    released.swap(entries);
    for (Entry& entry : released) {
        entry.component.Delete();
    }
}
