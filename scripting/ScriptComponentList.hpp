#pragma once

#include "script/vm/Handle.hpp"

#include <string>
#include <vector>

namespace Mivra {
class Function;
}  // namespace Mivra

// The script components of one game object, in the order they were added. The list owns them:
// releasing it deletes each one through its handle, which runs its script destructors.
class ScriptComponentList {
public:
    ScriptComponentList() = default;
    ScriptComponentList(const ScriptComponentList&) = delete;
    ScriptComponentList& operator=(const ScriptComponentList&) = delete;
    ~ScriptComponentList() { Release(); }

    // Appends the component; a handle that resolves to no object is ignored.
    void Add(const Mivra::Handle& component);
    // The first component whose class has that name; a null handle when none has.
    Mivra::Handle Find(const std::string& className) const;
    // Runs each component's "Initialize"(), in order.
    void InitializeAll() const;
    // Runs each component's "Update"(Real) with dt, in order, unless the key B is held;
    // components added meanwhile are updated from the next frame on.
    void UpdateAll(float dt) const;
    // Deletes every component and empties the list; no script function but the destructors runs.
    void Release();
    bool IsEmpty() const { return entries.empty(); }

private:
    struct Entry {
        Mivra::Handle component;
        // The class's "Update", looked up once: classes do not change while the game runs.
        Mivra::Function* update;
    };
    std::vector<Entry> entries;
};
