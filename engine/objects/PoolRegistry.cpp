/*
 * Keeps the block pools in file-level variables and routes each allocation and free to the pool
 * picked by type id, or to the entity pool. Creation has to come first, because the shared helpers
 * treat an absent pool as having nothing to give or take back.
 */
#include "engine/objects/PoolRegistry.hpp"

#include "engine/objects/BlockPool.hpp"
#include "engine/objects/ComponentType.hpp"

#include <array>
#include <cstdint>
#include <memory>

namespace {

constexpr uint32_t ComponentsPerPage = 500;
constexpr uint32_t EntitiesPerPage = 800;

std::array<std::unique_ptr<BlockPool>, ComponentType::Count> componentPools;
std::unique_ptr<BlockPool> entityPool;
bool entityPoolClosed = false;

void CreateIfAbsent(std::unique_ptr<BlockPool>& pool, int blockSize, uint32_t objectsPerPage) {
    // An existing pool stays as it is and the new block size is ignored, so a repeated call leaves
    // its blocks alone.
    if (pool == nullptr) {
        pool = std::make_unique<BlockPool>(static_cast<uint32_t>(blockSize), BlockPoolConfig{objectsPerPage});
    }
}

void* AllocateFrom(const std::unique_ptr<BlockPool>& pool) { return pool != nullptr ? pool->Allocate() : nullptr; }

void FreeTo(const std::unique_ptr<BlockPool>& pool, void* block) {
    if (pool != nullptr) {
        pool->Free(block);
    }
}

}  // namespace

void CreatePool(int typeId, int blockSize) { CreateIfAbsent(componentPools[typeId], blockSize, ComponentsPerPage); }

void CreateEntityPool(int blockSize) {
    CreateIfAbsent(entityPool, blockSize, EntitiesPerPage);
    // Reopens the pool even if it already existed, undoing an earlier CloseEntityPool.
    entityPoolClosed = false;
}

void* AllocateFromPool(int typeId) { return AllocateFrom(componentPools[typeId]); }

void* AllocateEntity() { return entityPoolClosed ? nullptr : AllocateFrom(entityPool); }

// The pool itself stays, so FreeEntity still takes blocks back after this.
void CloseEntityPool() { entityPoolClosed = true; }

void FreeToPool(int typeId, void* block) { FreeTo(componentPools[typeId], block); }

void FreeEntity(void* block) { FreeTo(entityPool, block); }

void DestroyPools() {
    for (std::unique_ptr<BlockPool>& pool : componentPools) {
        pool.reset();
    }
    entityPool.reset();
    entityPoolClosed = false;
}
