/*
 * Builds the picture object of a splash screen and sets the main camera's clear colour, both in
 * the same black. Creation runs from memory block to object to renderer, and the factory receives
 * the object last.
 */
#include "gameplay/menus/ScreenEntity.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/PoolRegistry.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"

#include <new>

namespace {

constexpr uint32_t Black = 0xFF000000;

}  // namespace

IEntity* CreateScreenEntity(Vec3 scale) {
    FactoryAccess* factory = FactoryAccess::Instance;
    // A missing factory leaves the block null too, so the check below covers both failures.
    void* entityBlock = factory != nullptr ? AllocateEntity() : nullptr;
    if (entityBlock == nullptr) {
        return nullptr;
    }
    auto* screen = new (entityBlock) IEntity(factory->GetObjectCount(), {}, {}, scale, "Untagged", "GameObject", true);
    // Without a renderer block the object is still registered and returned, so callers check its
    // sprite before using it.
    if (void* rendererBlock = AllocateFromPool(ComponentType::SpriteRenderer)) {
        auto* renderer = new (rendererBlock) SpriteRenderer(screen, factory->GetDevice(), Black, "idle");
        screen->AddComponent(ComponentType::SpriteRenderer, renderer);
        if (GraphicsManager* graphics = factory->GetGraphicsManager()) {
            graphics->AddSprite(renderer);
        }
    }
    factory->AddObject(screen);
    return screen;
}

void ClearViewToBlack() {
    if (GraphicsManager::Instance != nullptr) {
        GraphicsManager::Instance->GetMainCamera()->SetClearColor(Black);
    }
}
