#pragma once

// The process-wide pools: one per component type id (made for the pooled types only) and one
// for game objects. Type ids are 0-52 and are not checked. Blocks of a pool that does not exist
// are null, and freeing into it does nothing.

void CreatePool(int typeId, int blockSize);
void CreateEntityPool(int blockSize);

void* AllocateFromPool(int typeId);
// Null once the entity pool is closed.
void* AllocateEntity();
// No game object is made any more, until the pools are made again: the game is shutting down,
// and nothing would destroy what it made now.
void CloseEntityPool();

void FreeToPool(int typeId, void* block);
void FreeEntity(void* block);

// Destroys every pool with all its pages.
void DestroyPools();
