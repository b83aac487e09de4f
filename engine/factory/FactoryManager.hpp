#pragma once

#include "engine/factory/AssetRegistry.hpp"
#include "engine/app/ISystem.hpp"
#include "engine/levels/LevelGrid.hpp"
#include "engine/factory/LevelList.hpp"
#include "engine/objects/Vec3.hpp"
#include "script/vm/Handle.hpp"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class ComponentCreator;
class DataFileReader;
class DataNode;
class DynamicElement;
class GraphicsManager;
class IEntity;
class LevelObject;
class MasterList;
class ParticleEmitter;
class Camera;
class ScriptComponentFactory;
class SoundEmitter;
class SpriteRenderer;
class Transform;
class WallComp;

namespace Platform {
class GraphicsDevice;
}

// The engine system "Factory": owns every live game object and every particle emitter it made,
// keeps the component creators by name, builds levels from their level files, updates the
// objects and emitters once per frame, destroys objects late through a queue flushed at the end
// of the frame or at level unload, and finds them by name. FactoryAccess is its front end for
// components and scripts.
class FactoryManager : public ISystem {
public:
    // Reads the level list and the assets of the master list, registers the component creators
    // and makes the factory's front end, FactoryAccess. Without a graphics system there are no
    // render lists and no textures.
    explicit FactoryManager(GraphicsManager* graphics);
    ~FactoryManager() override;

    // Initialises every object in id order, also those created while the pass runs; false at
    // the first that fails. Runs when a level starts.
    bool Initialize() override;
    void Update(float dt) override;
    // The game ends: closes the entity pool, so that no object is made from now on, and unloads
    // the level.
    void Shutdown() override;

    // Lists the object and makes its id its index in the list: an id given at construction is
    // stale when a component made other objects before its owner was added. An object named
    // exactly "Camera" becomes the camera object.
    void AddObject(IEntity* object);
    // The length of the live-object list, destroyed objects' null entries included.
    int GetObjectCount() const { return static_cast<int>(objects.size()); }
    std::vector<IEntity*>& GetObjects() { return objects; }
    // "camera" gives the camera object; any other name the first live object of exactly that
    // name. Null when there is none.
    IEntity* FindObjectByName(const std::string& name);

    // Ids may be queued more than once; the last queued is destroyed first.
    void QueueDestroy(int id);
    void FlushDestroyQueue();

    // Unloads the current level, opens the named level file and builds the level from it; false,
    // after a message, when the file cannot be read or lacks what a level needs. The message
    // for a name that the master list lacks says who asked for it: askedBy, or when that is
    // empty the file of the level loaded before, when its file could be opened.
    bool LoadLevel(const std::string& name, const std::string& askedBy = "");
    // Fills the level grid from the open level file's root and creates the level's tiles and
    // placed objects; false, after a message, when the file lacks what a level needs.
    bool LoadLevelData(DynamicElement* root);
    // One tile object of sprite id tileId in cell cellIndex of a grid rowWidth cells wide.
    void CreateTile(int32_t tileId, int32_t cellIndex, int32_t rowWidth);
    // One game object from a placed object of the level file's "Objects" layer.
    void CreateLevelObject(DynamicElement& placed);
    // Destroys every object and emitter of the level and closes its level file. Objects made
    // during the unload survive it, with the emitters that belong to them, and are reported as a
    // possible leak.
    void UnloadLevel();
    // Whether the level's objects are being destroyed by UnloadLevel right now.
    bool IsUnloading() const { return unloading; }

    // A copy of the named emitter template in a block of pool 3, following the owner when there
    // is one and otherwise placed at position; listed here and in the graphics system's emitter
    // list, and initialised. It does not enter the owner's component table. Null when there is
    // no template or no block, or when the owner is being destroyed.
    ParticleEmitter* CreateParticleEmitter(const std::string& templateName, IEntity* owner, Vec3 position);
    // Nulls the emitter's first entry in the emitter list; nothing when it is not listed.
    void RemoveParticleEmitter(ParticleEmitter* emitter);
    // The emitters made by CreateParticleEmitter; removed and destroyed ones leave null.
    const std::vector<ParticleEmitter*>& GetParticleEmitters() const { return particleEmitters; }

    // The creator registered under name; null when the name is not in the creator table.
    ComponentCreator* FindCreator(const std::string& name) const;

    // Makes script components of the ".data" component names that no creator answers to; null
    // until the script system sets it.
    ScriptComponentFactory* GetScriptComponentFactory() const { return scriptComponents; }
    void SetScriptComponentFactory(ScriptComponentFactory* factory) { scriptComponents = factory; }

    // A body part of player: a new visible child object at depth z showing the sprite of the
    // texture partName + ".png" a little above its place, and animated by a FlashAnimator of
    // the part, which the player's controller is given. The "Head" part also gets a hidden child of half size showing the head's core.
    // The part object, or null when the entity pool has no block.
    IEntity* CreateAnimatedObject(IEntity* player, const std::string& partName, float z);

    // A sprite renderer for object in a block of pool 1, in state "idle" with no sprite, not yet
    // in the object's component table nor in a render list; null when the pool has no block.
    SpriteRenderer* CreateSpriteRenderer(IEntity& object, uint32_t colour);

    LevelGrid& GetLevelGrid() { return levelGrid; }
    AssetRegistry& GetAssetRegistry() { return assetRegistry; }
    GraphicsManager* GetGraphics() const { return graphics; }
    Platform::GraphicsDevice* GetDevice() const { return device; }
    // The objects that the grabbing hand and the wall can seize; removed ones leave null.
    std::vector<IEntity*>& GetGrabTargets() { return grabTargets; }
    // The emitter of no object that plays the level music; it lives as long as the factory.
    SoundEmitter* GetLevelSoundEmitter() const { return levelSoundEmitter.get(); }

    // The level's chasing wall, which the level loader remembers; null in a level without one.
    WallComp* GetWall() const { return wall; }
    void SetWall(WallComp* levelWall) { wall = levelWall; }

    // Requests to the level's camera script, which follows the players and heads it is given
    // as targets: the object named "Camera" with its script component "CameraScript" and that
    // class's function "AddTarget"(IEntity), "RemoveTarget"(IEntity) or "DropOutHead"(Integer).
    // Without that object, component or function a request does nothing.
    void CameraAddTarget(IEntity* target);
    void CameraRemoveTarget(IEntity* target);
    void CameraDropOutHead(int32_t value);

    // The root of the tree of the named ".data" file, read the first time the level being loaded
    // asks for it and kept until the level is unloaded, so that each mistake in it is noted once
    // however many objects use it; null when it cannot be read.
    const DataNode* ReadDataFile(const std::string& name);

    // Writes a note about a mistake of the level file loaded last on the debug output at once:
    // the file, then text.
    void NoteLevelMistake(const std::string& text) const;

    // While a level loads: its camera, and the players placed in it, whom the camera is given
    // once every object is made.
    void SetLevelCamera(Camera* camera) { levelCamera = camera; }
    void AddPlayerTransform(Transform* player) { playerTransforms.push_back(player); }

private:
    FactoryManager(GraphicsManager* graphics, MasterList&& masterList);

    // The camera object's "CameraScript" component, looking the object up when none is
    // remembered; a null handle without either.
    Mivra::Handle CameraScript();
    void DestroyObject(int id);
    // Whether the object is in the live-object list.
    bool IsListed(const IEntity* object) const;
    // Takes the emitter out of both emitter lists and destroys it, unless it sits in its owner's
    // component table: the owner destroys it with its components then.
    void RetireParticleEmitter(ParticleEmitter* emitter);
    void DestroyParticleEmitter(ParticleEmitter* emitter);
    // A new object at translation in a block of the entity pool, showing the sprite of the
    // texture name yOffset above its place; not yet added to the objects. Null without a block.
    IEntity* CreatePartObject(const std::string& textureName, Vec3 translation, float yOffset);
    // Notes the items of the layer's tile ids that are not whole numbers an int holds.
    void NoteRefusedTileIds(DynamicElement& layer, const DynamicElement& data) const;
    // The renderer of a placed object and its sprites: "gid", then those of "AdditionalSprites".
    void AddPlacedSprites(LevelObject& level, DynamicElement& placed);

    LevelGrid levelGrid;
    std::vector<IEntity*> grabTargets;
    std::unordered_map<std::string, std::unique_ptr<ComponentCreator>> creators;
    std::vector<IEntity*> objects;  // indexed by object id; destroyed objects leave null
    // Declared before the asset registry, whose templates leave this list when they are destroyed.
    std::vector<ParticleEmitter*> particleEmitters;
    std::deque<int32_t> destroyQueue;
    GraphicsManager* graphics;
    Platform::GraphicsDevice* device;  // the graphics system's, for textures and new sprites
    // Objects added since the last complete unload, destroyed since then, and alive now.
    int32_t created = 0;
    int32_t destroyed = 0;
    int32_t live = 0;
    bool unloading = false;
    IEntity* cameraObject = nullptr;  // the object named "Camera", or null
    WallComp* wall = nullptr;
    // Written only while a level loads, and not used between an unload and the next load.
    Camera* levelCamera = nullptr;
    std::vector<Transform*> playerTransforms;
    AssetRegistry assetRegistry;
    LevelList levelList;  // also holds the open level file
    // The file of the level loaded last, as the master list names it; empty when that level's
    // file could not be opened.
    std::string levelPath;
    // The data files read for the level's objects, by name; null for one that cannot be read.
    std::unordered_map<std::string, std::unique_ptr<DataFileReader>> dataFiles;
    ScriptComponentFactory* scriptComponents = nullptr;
    std::unique_ptr<SoundEmitter> levelSoundEmitter;
};
