/*
 * Gives the menu screens shared helpers for the camera position, the sound and their overlay
 * objects. Those that need an engine singleton test it first and do nothing, or give back null or
 * the origin, when it is missing. They keep no state of their own.
 */
#include "gameplay/menus/MenuSupport.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/app/Engine.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/HowToPlayComponent.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/sound/SoundManager.hpp"

namespace {

constexpr uint32_t White = 0xFFFFFFFF;

}  // namespace

Vec3 MainCameraPosition() { return GraphicsManager::Instance != nullptr ? GraphicsManager::Instance->GetMainCamera()->GetPosition() : Vec3{}; }

SoundManager* RunningSound() { return Engine::Instance != nullptr ? Engine::Instance->sound : nullptr; }

void PauseAllSound() {
    if (SoundManager* sound = RunningSound()) {
        sound->PauseAll();
    }
}

void UnpauseAllSound() {
    if (SoundManager* sound = RunningSound()) {
        sound->UnpauseAll();
    }
}

IEntity* CreateOverlayObject(const std::string& name, const std::string& textureName, Vec3 at) {
    if (FactoryAccess::Instance == nullptr) {
        return nullptr;
    }
    return FactoryAccess::Instance->CreateSpriteObject(name, textureName, at.x, at.y, at.z, White, true);
}

void MarkAsMenuOverlay(IEntity& object) {
    auto* marker = new HowToPlayComponent(&object);
    // Once added, the marker belongs to the object; when it is refused it must be freed here.
    if (!object.AddComponent(ComponentType::HowToPlayComponent, marker)) {
        delete marker;
    }
}

// Works in place, so a second call compounds, and a factor of 0 flattens that axis: (2, 2, 1) by
// (3.5, 3.5, 0) gives (7, 7, 0).
void MultiplyScale(IEntity& object, float x, float y, float z) {
    Vec3& scale = object.GetTransform()->Scale;
    scale.x *= x;
    scale.y *= y;
    scale.z *= z;
}

void SetEachVisible(const std::vector<EntityRef>& objects, bool visible) {
    for (const EntityRef& reference : objects) {
        if (IEntity* object = reference.Get()) {
            object->Visible = visible;
        }
    }
}
