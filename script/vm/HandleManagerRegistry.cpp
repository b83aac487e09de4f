/*
 * Hands out ids in order from 0 and files managers and factories under them until the lock; static
 * initializers can already call NewId, because GetInstance builds the registry on first use.
 */
#include "script/vm/HandleManagerRegistry.hpp"

#include "script/vm/HandleManager.hpp"

namespace Mivra {

HandleManagerRegistry& HandleManagerRegistry::GetInstance() {
    static HandleManagerRegistry registry;
    return registry;
}

HandleManagerRegistry::~HandleManagerRegistry() { shared.DeleteValuesAndClear(); }

int32_t HandleManagerRegistry::NewId() {
    if (locked) return -1;
    return nextId++;
}

void HandleManagerRegistry::RegisterShared(int32_t id, HandleManager* manager) {
    if (!locked) shared.Insert(id, manager);
}

void HandleManagerRegistry::RegisterFactory(int32_t id, Factory factory) {
    if (!locked) factories.Insert(id, factory);
}

}  // namespace Mivra
