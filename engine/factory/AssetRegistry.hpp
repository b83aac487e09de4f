#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/factory/FlashTrack.hpp"
#include "engine/factory/SpriteDefinition.hpp"

class DynamicElement;
class MasterList;
class ParticleEmitter;
class Sprite;

namespace Platform {
class GraphicsDevice;
}

// Everything the master list names besides the levels, loaded once at start-up and handed out
// for the whole run: sprite definitions by sprite id (the n-th "sprites" entry has id n) or
// texture name, particle-emitter templates by name, and body-part animation tracks by animation
// and part name.
class AssetRegistry {
public:
    AssetRegistry();
    ~AssetRegistry();
    AssetRegistry(const AssetRegistry&) = delete;
    AssetRegistry& operator=(const AssetRegistry&) = delete;

    // The device that makes the textures of sprite definitions; without one they have none.
    void SetDevice(Platform::GraphicsDevice* graphicsDevice);
    // Reads every asset of the master list, of its own reading or of the one given; later calls
    // do nothing.
    void LoadAll();
    void LoadAll(MasterList& masterList);

    // A new sprite of the definition with the id, owned by the caller. Ids 0 and 1, and ids
    // outside the definitions, give the first definition; null when there is none.
    Sprite* GetSprite(int32_t spriteId) const;
    // The id registered for the texture name; an unknown name is entered with id 0.
    int32_t GetSpriteId(const std::string& textureName);
    // The template registered under the name, kept by the registry. An unknown name is entered
    // with the first template's index and gives the first template; null when there is none.
    ParticleEmitter* GetEmitterTemplate(const std::string& emitterName);
    // Whether the master list named a template so.
    bool HasEmitterTemplate(const std::string& emitterName) const { return emitterTemplateNames.count(emitterName) != 0; }
    // The track under animation name + "_" + part name, or null.
    FlashTrack* FindFlashAnimation(const std::string& key);

private:
    void LoadSpriteDefinition(const std::string& path, int32_t& spriteCount);
    // Builds a template from an emitter file and registers it under name at index templateCount,
    // which then grows.
    void LoadEmitterTemplate(const std::string& path, int32_t& templateCount, const std::string& name);
    void LoadFlashAnimation(const std::string& path, const std::string& animationName);
    // Reads the keyframes of one part object of a body-part animation file into track.
    static void ReadBodyPart(DynamicElement& part, FlashTrack& track, std::string& partName);

    Platform::GraphicsDevice* device = nullptr;
    // In master-list order: the definition with sprite id n is element n - 1.
    std::vector<SpriteDefinition> spriteDefinitions;
    std::unordered_map<std::string, int32_t> spriteIds;
    // In master-list order.
    std::vector<std::unique_ptr<ParticleEmitter>> emitterTemplates;
    // Emitter name to index into the templates.
    std::unordered_map<std::string, int32_t> emitterIndices;
    // The names the templates were loaded under; the indices also hold unknown names asked for.
    std::unordered_set<std::string> emitterTemplateNames;
    // Animation name + "_" + part name to track.
    std::unordered_map<std::string, FlashTrack> flashTracks;
    bool loaded = false;
};
