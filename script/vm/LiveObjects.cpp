#include "script/vm/LiveObjects.hpp"

#include <unordered_map>

namespace Mivra {

namespace {

struct Registry {
    std::unordered_map<const void*, uint64_t> serials;
    uint64_t lastSerial = 0;
};

// Never destroyed: objects with static storage may leave it during the process's exit.
Registry& GetRegistry() {
    static Registry& registry = *new Registry;
    return registry;
}

}  // namespace

void LiveObjects::Add(const void* object) {
    Registry& registry = GetRegistry();
    registry.serials[object] = ++registry.lastSerial;
}

void LiveObjects::Remove(const void* object) { GetRegistry().serials.erase(object); }

uint64_t LiveObjects::SerialOf(const void* object) {
    const Registry& registry = GetRegistry();
    auto found = registry.serials.find(object);
    return found != registry.serials.end() ? found->second : 0;
}

}  // namespace Mivra
