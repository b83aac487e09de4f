#pragma once

#include "engine/objects/Vec3.hpp"
#include "script/vm/LiveObjects.hpp"

#include <cstdint>
#include <string>
#include <vector>

class FactoryManager;
class GraphicsManager;
class IEntity;
class ParticleEmitter;
class SoundEmitter;
class Sprite;
class WallComp;
struct FlashTrack;
struct LevelGrid;

namespace Platform {
class GraphicsDevice;
}

namespace Vorn {
class String;
}

// The front door through which components, screens, menus and scripts reach the factory: the
// live objects, sprites and sprite objects, the level grid, the grab targets, destruction and
// the level's loading.
class FactoryAccess {
public:
    // The one front end, made by the factory, which deletes it when it goes.
    static FactoryAccess* Instance;

    // Becomes the process-wide front end.
    explicit FactoryAccess(FactoryManager* factory);
    // Frees the sprites made for scripts that no renderer took.
    ~FactoryAccess();
    FactoryAccess(const FactoryAccess&) = delete;
    FactoryAccess& operator=(const FactoryAccess&) = delete;

    FactoryManager* GetFactory() const { return factory; }

    void AddObject(IEntity* object);
    // Also the id the next object gets.
    int GetObjectCount() const;
    // Indexed by object id; destroyed objects leave null entries.
    std::vector<IEntity*>& GetObjects();
    // Queues the object for destruction after the frame's system updates.
    void DestroyObject(int id);
    // The first live object of exactly that name ("camera" gives the camera object), or null.
    IEntity* FindObjectByName(const std::string& name);

    // A new object of the factory showing the sprite of textureName in colour (packed ARGB),
    // not yet initialised. An overlay is drawn after everything else, uncut by the culling
    // window, at z -9 whatever z was given. Null when no object could be made.
    IEntity* CreateSpriteObject(const std::string& name, const std::string& textureName, float x, float y, float z, uint32_t colour,
                                bool overlay);
    // The same for scripts: red, green and blue on 0-255, alpha on 0-1.
    IEntity* CreateGameObject(const Vorn::String& name, const Vorn::String& textureName, float x, float y, float z, float red,
                              float green, float blue, float alpha, bool overlay);
    // A tile object showing the sprite of textureName in cell cellIndex of a grid rowWidth
    // cells wide; the new object's id.
    int CreateTile(const std::string& textureName, int cellIndex, int rowWidth);
    // A new sprite of the texture name, owned by the caller; a name no sprite file declared gives
    // the first sprite definition.
    Sprite* GetSprite(const std::string& textureName);
    // The same for scripts, whose handles do not own it: a renderer that takes it owns it, and
    // the factory frees it at the level's unload when no renderer took it.
    Sprite* CreateSprite(const Vorn::String& textureName);
    // Frees the sprites made for scripts that no renderer holds; called once the level's objects
    // are gone.
    void FreeUntakenSprites();
    // A body part of the player (FactoryManager::CreateAnimatedObject).
    IEntity* CreateAnimatedObject(IEntity* player, const std::string& partName, float z);
    // The track under animation name + "_" + part name, or null.
    FlashTrack* GetFlashAnimation(const std::string& key);

    // A running copy of the named emitter template, placed at the position or following the
    // owner; null when there is no template or no block for it. A name that no template has
    // gives the first template.
    ParticleEmitter* CreateParticleEmitter(const std::string& templateName, const Vec3& position);
    ParticleEmitter* CreateParticleEmitter(const std::string& templateName, IEntity* owner);
    // Whether the master list named an emitter template so.
    bool HasEmitterTemplate(const std::string& templateName);
    // Takes the emitter out of the factory's emitter list; it leaves a null entry.
    void RemoveParticleEmitter(ParticleEmitter* emitter);

    void AddGrabTarget(IEntity* target);
    // Nulls the target's first entry; the list keeps its length.
    void RemoveGrabTarget(IEntity* target);
    // The first unclaimed target in list order less than 1 unit away in x and y, which is then
    // claimed; null when there is none. z is ignored.
    IEntity* ClaimNearestGrabTarget(float x, float y, float z);
    // The last target in list order within range, claimed or not; null when there is none.
    IEntity* FindLastGrabTargetInRange(float x, float y, float z);

    // The factory's camera requests (FactoryManager::CameraAddTarget and the others).
    void CameraAddTarget(IEntity* target);
    void CameraRemoveTarget(IEntity* target);
    void CameraDropOutHead(int value);

    Platform::GraphicsDevice* GetDevice() const { return device; }
    // The wall of the loaded level, or null; the level loader sets it, and a wall that goes
    // clears it.
    WallComp* GetWall();
    void SetWall(WallComp* wall);
    // The factory's emitter of the level music.
    SoundEmitter* GetLevelSoundEmitter();
    GraphicsManager* GetGraphicsManager();
    LevelGrid* GetLevelGrid();

    // Initialises every live object.
    void InitializeObjects();
    // FactoryManager::LoadLevel.
    bool LoadLevel(const std::string& name, const std::string& askedBy);
    void UnloadLevel();
    // Requests a level change without changing the next level's name: the current level loads
    // again.
    void ReloadLevel();

    // Where the level ends; set by scripts. The chasing wall stops past it.
    Vec3 LevelEndPoint;

private:
    FactoryManager* factory;
    Platform::GraphicsDevice* device;
    std::vector<Mivra::LiveReference<Sprite>> scriptSprites;
};
