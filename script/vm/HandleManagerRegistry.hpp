#pragma once

#include <cstdint>

#include "support/HashMap.hpp"

namespace Mivra {

class ExecutableState;
class HandleManager;

// Gives each kind of handle manager its id and knows, per id, either the one manager that all
// states share or the factory that makes a state its own. It is open while the program starts
// and the language is set up, and locked from then on.
class HandleManagerRegistry {
public:
    // Makes a new manager owned by the state.
    using Factory = HandleManager* (*)(ExecutableState* state);

    // The process-wide registry, built on first use and torn down at process exit.
    static HandleManagerRegistry& GetInstance();

    HandleManagerRegistry() = default;
    HandleManagerRegistry(const HandleManagerRegistry&) = delete;
    HandleManagerRegistry& operator=(const HandleManagerRegistry&) = delete;
    // Deletes every registered shared manager.
    ~HandleManagerRegistry();

    // The next id; -1 once the registry is locked.
    int32_t NewId();
    // The registry owns a registered manager. Both registrations do nothing once locked.
    void RegisterShared(int32_t id, HandleManager* manager);
    void RegisterFactory(int32_t id, Factory factory);
    void Lock() { locked = true; }
    bool IsLocked() const { return locked; }

    HandleManager* FindShared(int32_t id) const { return shared.FindValue(id, nullptr); }
    Factory FindFactory(int32_t id) const { return factories.FindValue(id, nullptr); }

private:
    int32_t nextId = 0;
    bool locked = false;
    Vorn::HashMap<int32_t, HandleManager*> shared;
    Vorn::HashMap<int32_t, Factory> factories;
};

}  // namespace Mivra
