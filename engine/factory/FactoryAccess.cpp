/*
 * Passes requests from game code and scripts on to the factory, which holds the object list, the
 * grab targets and the assets; many methods are plain forwards. The rest build sprite objects,
 * convert script strings and colours, search the grab targets and keep track of sprites made for
 * scripts. A texture name becomes a sprite id in the asset registry, then a new sprite, which a
 * renderer takes and the graphics manager draws. The factory must outlive this object, as nearly
 * every call goes through it.
 */
#include "engine/factory/FactoryAccess.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/levels/LevelFlow.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/PoolRegistry.hpp"
#include "engine/objects/Transform.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/graphics/Sprite.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"
#include "support/String.hpp"

#include <cmath>
#include <cstring>
#include <new>

FactoryAccess* FactoryAccess::Instance = nullptr;

namespace {

// How near a grab target must be to be claimed, and to be found at all.
constexpr float ClaimDistance = 1.0f;
constexpr float SearchDistance = 1000000.0f;

constexpr const char* SpriteObjectTag = "default";
// The depth of every overlay sprite object.
constexpr float OverlayDepth = -9.0f;

constexpr float ChannelMaximum = 255.0f;

// A channel on 0-1 as a byte: 1 and more give 255, 0 and less (or no number) give 0, the rest
// round to nearest.
uint32_t ChannelByte(float value) {
    if (value >= 1.0f) {
        return 255;
    }
    // Written as a negated test so that NaN, which fails every comparison, ends here too;
    // converting it to an integer would be undefined.
    if (!(value > 0.0f)) {
        return 0;
    }
    // Adding 0.5 before the cut rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. Values here are
    // below 1, so the result stays within 255 and cannot spill into the neighbouring channel.
    return static_cast<uint32_t>(value * ChannelMaximum + 0.5f);
}

// Takes all channels on 0-1 and puts alpha in the top byte, then red, green and blue: 1, 0.5, 0
// with alpha 0.5 gives 0x80FF8000.
uint32_t PackColour(float red, float green, float blue, float alpha) {
    return ChannelByte(alpha) << 24 | ChannelByte(red) << 16 | ChannelByte(green) << 8 | ChannelByte(blue);
}

// The text up to its first NUL byte.
std::string ToText(const Vorn::String& text) { return std::string(text.Data(), strnlen(text.Data(), text.Size())); }

}  // namespace

// The device is read from the factory once, here, so the factory must already have it when it
// makes this object.
FactoryAccess::FactoryAccess(FactoryManager* factory) : factory(factory), device(factory->GetDevice()) { Instance = this; }

FactoryAccess::~FactoryAccess() { FreeUntakenSprites(); }

void FactoryAccess::AddObject(IEntity* object) { factory->AddObject(object); }

int FactoryAccess::GetObjectCount() const { return factory->GetObjectCount(); }

std::vector<IEntity*>& FactoryAccess::GetObjects() { return factory->GetObjects(); }

void FactoryAccess::DestroyObject(int id) { factory->QueueDestroy(id); }

IEntity* FactoryAccess::FindObjectByName(const std::string& name) { return factory->FindObjectByName(name); }

IEntity* FactoryAccess::CreateSpriteObject(const std::string& name, const std::string& textureName, float x, float y, float z,
                                           uint32_t colour, bool overlay) {
    void* block = AllocateEntity();
    if (block == nullptr) {
        return nullptr;
    }
    // The id is the current object count, which is the index the object gets when AddObject
    // appends it below. With 5 entries the id is 5, so no other object may be added in between.
    IEntity* object = new (block) IEntity(factory->GetObjectCount(), {x, y, overlay ? OverlayDepth : z}, {}, {1.0f, 1.0f, 0.0f},
                                          SpriteObjectTag, name, true);
    // Without a renderer the object is still added and returned, but shows nothing.
    if (SpriteRenderer* renderer = factory->CreateSpriteRenderer(*object, colour)) {
        renderer->AddSprite(GetSprite(textureName));
        GraphicsManager* graphics = factory->GetGraphics();
        if (graphics != nullptr) {
            if (overlay) {
                graphics->AddOverlaySprite(renderer);
            } else {
                graphics->AddSprite(renderer);
            }
        }
        object->AddComponent(ComponentType::SpriteRenderer, renderer);
    }
    factory->AddObject(object);
    return object;
}

IEntity* FactoryAccess::CreateGameObject(const Vorn::String& name, const Vorn::String& textureName, float x, float y, float z, float red,
                                         float green, float blue, float alpha, bool overlay) {
    // Scripts give colours on 0-255 and alpha on 0-1, so only the colours are divided before
    // packing.
    const uint32_t colour = PackColour(red / ChannelMaximum, green / ChannelMaximum, blue / ChannelMaximum, alpha);
    return CreateSpriteObject(ToText(name), ToText(textureName), x, y, z, colour, overlay);
}

int FactoryAccess::CreateTile(const std::string& textureName, int cellIndex, int rowWidth) {
    factory->CreateTile(factory->GetAssetRegistry().GetSpriteId(textureName), cellIndex, rowWidth);
    // Takes the last index as the id, which fits when the call above appended exactly one object:
    // 12 entries before and 13 after give 12.
    return factory->GetObjectCount() - 1;
}

Sprite* FactoryAccess::GetSprite(const std::string& textureName) {
    AssetRegistry& registry = factory->GetAssetRegistry();
    // An unknown name gets id 0 from the registry, which GetSprite answers with the first
    // definition.
    return registry.GetSprite(registry.GetSpriteId(textureName));
}

Sprite* FactoryAccess::CreateSprite(const Vorn::String& textureName) {
    Sprite* sprite = GetSprite(ToText(textureName));
    // Every script sprite is recorded, since it is not yet known whether a renderer will take it;
    // that is decided in FreeUntakenSprites.
    scriptSprites.emplace_back(sprite);
    return sprite;
}

void FactoryAccess::FreeUntakenSprites() {
    for (const Mivra::LiveReference<Sprite>& made : scriptSprites) {
        Sprite* sprite = made.Get();
        // A sprite held by a renderer belongs to that renderer, so deleting it here would free it
        // twice.
        if (sprite != nullptr && !sprite->heldByRenderer) {
            delete sprite;
        }
    }
    // Forgets the held sprites as well, leaving them wholly to their renderers.
    scriptSprites.clear();
}

IEntity* FactoryAccess::CreateAnimatedObject(IEntity* player, const std::string& partName, float z) {
    return factory->CreateAnimatedObject(player, partName, z);
}

FlashTrack* FactoryAccess::GetFlashAnimation(const std::string& key) { return factory->GetAssetRegistry().FindFlashAnimation(key); }

// The two overloads differ in what they leave empty: this one passes no owner, the other a zero
// position.
ParticleEmitter* FactoryAccess::CreateParticleEmitter(const std::string& templateName, const Vec3& position) {
    return factory->CreateParticleEmitter(templateName, nullptr, position);
}

ParticleEmitter* FactoryAccess::CreateParticleEmitter(const std::string& templateName, IEntity* owner) {
    return factory->CreateParticleEmitter(templateName, owner, {});
}

bool FactoryAccess::HasEmitterTemplate(const std::string& templateName) {
    return factory->GetAssetRegistry().HasEmitterTemplate(templateName);
}

void FactoryAccess::RemoveParticleEmitter(ParticleEmitter* emitter) { factory->RemoveParticleEmitter(emitter); }

// Appends without looking for duplicates, so a target added twice needs two removals.
void FactoryAccess::AddGrabTarget(IEntity* target) { factory->GetGrabTargets().push_back(target); }

void FactoryAccess::RemoveGrabTarget(IEntity* target) {
    std::vector<IEntity*>& targets = factory->GetGrabTargets();
    for (IEntity*& entry : targets) {
        if (entry == target) {
            // Nulling instead of erasing keeps the other entries in place; both searches below
            // therefore test for null before touching a target.
            entry = nullptr;
            return;
        }
    }
}

IEntity* FactoryAccess::ClaimNearestGrabTarget(float x, float y, float) {
    for (IEntity* target : factory->GetGrabTargets()) {
        // The first match in list order wins, even if a later target is closer. The limit is
        // strict: a target 0.5 away along x is claimed, one exactly 1 away is not.
        if (target != nullptr && !target->grabClaimed && PlanarDistance(target->GetTransform()->Translation, {x, y, 0.0f}) < ClaimDistance) {
            // The mark makes later calls pass over this target for as long as it is set.
            target->grabClaimed = true;
            return target;
        }
    }
    return nullptr;
}

IEntity* FactoryAccess::FindLastGrabTargetInRange(float x, float y, float) {
    IEntity* last = nullptr;
    for (IEntity* target : factory->GetGrabTargets()) {
        if (target != nullptr && PlanarDistance(target->GetTransform()->Translation, {x, y, 0.0f}) < SearchDistance) {
            // No early return: each match replaces the one before, so with three targets in range
            // the third is returned, however near the first is.
            last = target;
        }
    }
    return last;
}

void FactoryAccess::CameraAddTarget(IEntity* target) { factory->CameraAddTarget(target); }

void FactoryAccess::CameraRemoveTarget(IEntity* target) { factory->CameraRemoveTarget(target); }

void FactoryAccess::CameraDropOutHead(int value) { factory->CameraDropOutHead(value); }

WallComp* FactoryAccess::GetWall() { return factory->GetWall(); }

void FactoryAccess::SetWall(WallComp* wall) { factory->SetWall(wall); }

GraphicsManager* FactoryAccess::GetGraphicsManager() { return factory->GetGraphics(); }

LevelGrid* FactoryAccess::GetLevelGrid() { return &factory->GetLevelGrid(); }

SoundEmitter* FactoryAccess::GetLevelSoundEmitter() { return factory->GetLevelSoundEmitter(); }

void FactoryAccess::InitializeObjects() { factory->Initialize(); }

bool FactoryAccess::LoadLevel(const std::string& name, const std::string& askedBy) { return factory->LoadLevel(name, askedBy); }

void FactoryAccess::UnloadLevel() { factory->UnloadLevel(); }

// Goes to the level flow and not to the factory, so neither LoadLevel nor UnloadLevel is called
// from here.
void FactoryAccess::ReloadLevel() { RequestLevelChange(); }
