#include "engine/factory/FactoryManager.hpp"

#include "engine/app/GameState.hpp"
#include "engine/factory/ComponentCreatorTable.hpp"
#include "engine/data/DataFileReader.hpp"
#include "engine/messages/DebugText.hpp"
#include "engine/data/DynamicElement.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/factory/MasterList.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/levels/LevelObject.hpp"
#include "engine/levels/TiledImport.hpp"
#include "engine/objects/PoolRegistry.hpp"
#include "engine/objects/Transform.hpp"
#include "platform/os/MessageBox.hpp"
#include "platform/os/Path.hpp"
#include "gameplay/components/PlayerController.hpp"
#include "presentation/graphics/Camera.hpp"
#include "presentation/graphics/FlashAnimator.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/graphics/ParticleEmitter.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"
#include "presentation/sound/SoundEmitter.hpp"
#include "script/vm/NativeTeardown.hpp"
#include "scripting/ScriptComponents.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <new>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* CameraObjectName = "Camera";
// FindObjectByName gives the remembered camera object for this name.
constexpr const char* CameraLookupName = "camera";
// The class of the camera object's script component, which answers the camera requests.
constexpr const char* CameraScriptClass = "CameraScript";

constexpr const char* TargetLayerName = "TargetLayer";
constexpr const char* ObjectLayerName = "Objects";

// The largest grid a level file may ask for, 4096 x 4096 cells: every cell is kept in memory
// several times over, whatever the file holds.
constexpr int64_t MaximumGridCells = int64_t{1} << 24;
// A level's building looks for a quit before each run of this many cells, and before each
// object, so that a large level gives way to it.
constexpr int32_t CellsPerQuitCheck = 4096;

// A cell is 2 x 2 world units, and 512 pixels of a placed object's position make one cell.
constexpr float WorldUnitsPerCell = 2.0f;
constexpr float PixelsPerCell = 512.0f;

constexpr const char* LevelObjectTag = "DefaultTile";
constexpr const char* LevelObjectName = "GameObject";
constexpr uint32_t OpaqueWhite = 0xFFFFFFFF;
constexpr const char* StartingSpriteState = "idle";
// Body parts: each shows the texture named after it, drawn a little above its place; the head
// part carries the head's core, hidden until the head is detached.
constexpr const char* PartObjectTag = "Untagged";
constexpr const char* TextureExtension = ".png";
constexpr float PartSpriteLift = 0.4f;
constexpr const char* HeadPartName = "Head";
constexpr const char* HeadCoreTexture = "SoulCore.png";
constexpr float HeadCoreLift = 0.5f;
constexpr float HeadCoreScale = 0.5f;

void ShowMessage(const std::string& text) { Platform::MessageBox(nullptr, text.c_str(), nullptr, Platform::MB_OK); }

// The int member of the level file's root; false, after a message that names it (and its value
// when it has one), when it is absent or not a whole number that an int holds.
bool ReadIntMember(DynamicElement& root, const std::string& member, int32_t& value) {
    DynamicElement* element = nullptr;
    if (!root.GetChild(member.c_str(), element)) {
        ShowMessage("LoadLevelData failed: No '" + member + "' object.");
        return false;
    }
    if (!element->GetInt(value)) {
        ShowMessage("LoadLevelData failed: '" + member + "' object did not contain an int." + ValueSentence(element));
        return false;
    }
    return true;
}

// A size member of the level file in cells; false, after a message, when it is not a positive
// int.
bool ReadGridSize(DynamicElement& root, const std::string& member, int32_t& size) {
    if (!ReadIntMember(root, member, size)) {
        return false;
    }
    if (size <= 0) {
        ShowMessage("LoadLevelData failed: '" + member + "' object did not contain a positive int. Its value is " +
                    std::to_string(size) + ".");
        return false;
    }
    return true;
}

// How a member of a placed object that is read as a number stands.
enum class NumberMember { Read, Absent, NotANumber };

// A member written as a float or, failing that, as an int.
NumberMember ReadNumber(DynamicElement& element, const char* member, float& number) {
    DynamicElement* child = nullptr;
    if (!element.GetChild(member, child)) {
        return NumberMember::Absent;
    }
    int32_t integer = 0;
    if (child->GetFloat(number)) {
        return NumberMember::Read;
    }
    if (child->GetInt(integer)) {
        number = static_cast<float>(integer);
        return NumberMember::Read;
    }
    return NumberMember::NotANumber;
}

// The placed object as messages name it: object "Camera".
std::string PlacedObjectText(DynamicElement& placed) {
    DynamicElement* nameElement = nullptr;
    std::string name;
    if (placed.GetChild("name", nameElement) && nameElement->GetString(name)) {
        return "object \"" + name + "\"";
    }
    return "an object without a name";
}

// What the placed object holds for the member, as the sentence that ends a message about it.
std::string MemberSentence(DynamicElement& placed, const char* member) {
    std::string object = PlacedObjectText(placed);
    object[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(object[0])));
    DynamicElement* element = nullptr;
    if (!placed.GetChild(member, element)) {
        return " " + object + " has no \"" + member + "\".";
    }
    return " " + object + ", \"" + member + "\": " + element->ValueText() + ".";
}

// The layer's "name", or empty after a message when it has none.
std::string LayerName(DynamicElement& layer) {
    DynamicElement* nameElement = nullptr;
    std::string name;
    if (!layer.GetChild("name", nameElement) || !nameElement->GetString(name)) {
        ShowMessage("A layer didn't have a name? What?");
    }
    return name;
}

// The sprite ids of a text of whitespace-separated integers, up to the first that is not one.
std::vector<int32_t> SpriteIds(const std::string& text) {
    std::istringstream stream(text);
    std::vector<int32_t> ids;
    for (int32_t id = 0; stream >> id;) {
        ids.push_back(id);
    }
    return ids;
}

}  // namespace

FactoryManager::FactoryManager(GraphicsManager* graphics) : FactoryManager(graphics, MasterList()) {}

// The master list is read once for the levels and the assets, so that a mistake in it is
// shown once.
FactoryManager::FactoryManager(GraphicsManager* graphics, MasterList&& masterList)
    : ISystem("Factory", FactorySystemId),
      graphics(graphics),
      device(graphics != nullptr ? graphics->GetDevice() : nullptr),
      levelList(masterList) {
    new FactoryAccess(this);
    assetRegistry.SetDevice(device);
    assetRegistry.LoadAll(masterList);
    for (const ComponentCreatorRow& row : ComponentCreatorRows) {
        creators[row.name] = row.make(row.name);
    }
    levelSoundEmitter = std::make_unique<SoundEmitter>();
}

// The front end goes first: nothing may reach the factory through it any more.
FactoryManager::~FactoryManager() {
    if (FactoryAccess::Instance != nullptr && FactoryAccess::Instance->GetFactory() == this) {
        delete FactoryAccess::Instance;
        FactoryAccess::Instance = nullptr;
    }
}

bool FactoryManager::Initialize() {
    // The length is read again before each object: objects made by an Initialize join the pass.
    for (size_t id = 0; id < objects.size(); ++id) {
        if (objects[id] != nullptr && !objects[id]->Initialize()) {
            return false;
        }
    }
    return true;
}

void FactoryManager::Update(float dt) {
    // By index: an object's update may add objects, which are updated in the same pass.
    for (size_t id = 0; id < objects.size(); ++id) {
        if (objects[id] != nullptr) {
            objects[id]->Update(dt);
        }
    }
    for (size_t index = 0; index < particleEmitters.size(); ++index) {
        ParticleEmitter* emitter = particleEmitters[index];
        if (emitter == nullptr) {
            continue;
        }
        emitter->Update(dt);
        if (!emitter->Active) {
            RetireParticleEmitter(emitter);
        }
    }
    levelSoundEmitter->Update(dt);
}

void FactoryManager::Shutdown() {
    // The last unload: an object that a script destructor made now would outlive it.
    CloseEntityPool();
    UnloadLevel();
}

void FactoryManager::AddObject(IEntity* object) {
    object->SetId(GetObjectCount());
    objects.push_back(object);
    ++live;
    ++created;
    if (object->Name == CameraObjectName) {
        cameraObject = object;
    }
}

bool FactoryManager::IsListed(const IEntity* object) const {
    return object != nullptr && std::find(objects.begin(), objects.end(), object) != objects.end();
}

IEntity* FactoryManager::FindObjectByName(const std::string& name) {
    if (name == CameraLookupName && cameraObject != nullptr) {
        return cameraObject;
    }
    const auto found = std::find_if(objects.begin(), objects.end(),
                                    [&name](const IEntity* object) { return object != nullptr && object->Name == name; });
    return found != objects.end() ? *found : nullptr;
}

Mivra::Handle FactoryManager::CameraScript() {
    if (cameraObject == nullptr) {
        cameraObject = FindObjectByName(CameraObjectName);
    }
    return cameraObject != nullptr ? cameraObject->GetMivraComponent(CameraScriptClass) : Mivra::Handle();
}

void FactoryManager::CameraAddTarget(IEntity* target) { ScriptComponents::CallWithEntity(CameraScript(), "AddTarget", target); }

void FactoryManager::CameraRemoveTarget(IEntity* target) { ScriptComponents::CallWithEntity(CameraScript(), "RemoveTarget", target); }

void FactoryManager::CameraDropOutHead(int32_t value) { ScriptComponents::CallWithInteger(CameraScript(), "DropOutHead", value); }

void FactoryManager::QueueDestroy(int id) { destroyQueue.push_back(id); }

void FactoryManager::FlushDestroyQueue() {
    while (!destroyQueue.empty()) {
        const int32_t id = destroyQueue.back();
        destroyQueue.pop_back();
        // Ids come from scripts and stale references too: one outside the list is dropped.
        if (id >= 0 && id < GetObjectCount() && objects[id] != nullptr) {
            DestroyObject(id);
        }
    }
}

bool FactoryManager::LoadLevel(const std::string& name, const std::string& askedBy) {
    // Unless someone else is named, the level that ran, if one did, asked for this one.
    const std::string requester = askedBy.empty() && !levelPath.empty() ? Platform::NormalisePath(levelPath) : askedBy;
    UnloadLevel();
    levelPath.clear();
    // A level that a quit stops says nothing: the game ends.
    DynamicElement* root = levelList.Open(name);
    if (root == nullptr) {
        if (!GameQuits()) {
            ShowMessage(levelList.DescribeFailure(name, requester));
        }
        return false;
    }
    levelPath = levelList.FilePath(name);
    // What goes wrong from here on is a mistake of the level file.
    const Platform::MessageBoxFile levelFile(levelPath);
    if (std::string objectName; FindObjectNotImported(*root, objectName)) {
        ShowMessage(NotImportedMessage(levelPath, objectName));
        return false;
    }
    if (!LoadLevelData(root)) {
        if (!GameQuits()) {
            ShowMessage("Failure in FactoryManager creating game objects for level.");
        }
        return false;
    }
    return true;
}

bool FactoryManager::LoadLevelData(DynamicElement* root) {
    int32_t ignoredTileWidth = 0;
    if (!ReadGridSize(*root, "height", levelGrid.height) || !ReadGridSize(*root, "width", levelGrid.width) ||
        !ReadIntMember(*root, "tilewidth", ignoredTileWidth)) {
        return false;
    }

    DynamicElement* layers = nullptr;
    if (!root->GetChild("layers", layers)) {
        ShowMessage("LoadLevelData failed: No 'layers' object.");
        return false;
    }
    DynamicElement* targetLayer = nullptr;
    DynamicElement* objectLayer = nullptr;
    std::vector<DynamicElement*> extraLayers;
    for (DynamicElement* layer = nullptr; layers->GetChild(nullptr, layer);) {
        const std::string name = LayerName(*layer);
        if (name == TargetLayerName) {
            targetLayer = layer;
        } else if (name == ObjectLayerName) {
            objectLayer = layer;
        } else {
            extraLayers.push_back(layer);
        }
    }

    DynamicElement* targetData = nullptr;
    if (targetLayer == nullptr || !targetLayer->GetChild("data", targetData)) {
        ShowMessage("LoadLevelData failed: TargetLayer did not contain a 'data' vector.");
        return false;
    }
    DynamicElement::IntArray* cells = nullptr;
    if (!targetData->GetIntArray(cells, false)) {
        ShowMessage("The target layer's 'data' object did not contain a vector or wasn't TYPE_VECTOR." + ValueSentence(targetData));
        return false;
    }
    NoteRefusedTileIds(*targetLayer, *targetData);
    // Everything that reads the grid takes it as width x height cells: a layer of another
    // length is cut to that many, or filled up with empty cells, and the level goes on.
    const int64_t gridCells = int64_t{levelGrid.width} * levelGrid.height;
    if (gridCells > MaximumGridCells) {
        ShowMessage("LoadLevelData failed: 'width' x 'height' is more cells than a level can have.");
        return false;
    }
    if (static_cast<int64_t>(cells->size()) != gridCells) {
        const std::string held = "TargetLayer holds " + std::to_string(cells->size()) + " tile ids for " + std::to_string(levelGrid.width) +
                                 " x " + std::to_string(levelGrid.height) + " cells; ";
        NoteLevelMistake(held + (static_cast<int64_t>(cells->size()) < gridCells ? "the missing cells are empty."
                                                                                 : "the ids past the last cell are not used."));
        cells->resize(static_cast<size_t>(gridCells), 0);
    }
    levelGrid.targetCopy = *cells;

    // A cell still empty takes the tile of the first other layer, in file order, that has one
    // there; layers without tile ids (a second object layer) have none to give.
    for (DynamicElement* layer : extraLayers) {
        DynamicElement* data = nullptr;
        if (layer->GetChild("data", data) && data->GetIntArray(cells, true)) {
            NoteRefusedTileIds(*layer, *data);
        }
    }
    levelGrid.liveCells = cells->data();
    levelGrid.mergedCopy = *cells;
    levelGrid.cellCount = static_cast<int32_t>(cells->size());
    levelGrid.cellObjects.assign(cells->size(), -1);
    for (int32_t cell = 0; cell < levelGrid.cellCount; ++cell) {
        if (cell % CellsPerQuitCheck == 0 && GameQuits()) {
            return false;
        }
        if (levelGrid.liveCells[cell] != 0) {
            CreateTile(levelGrid.liveCells[cell], cell, levelGrid.width);
        }
    }

    DynamicElement* placedObjects = nullptr;
    if (objectLayer == nullptr || !objectLayer->GetChild("objects", placedObjects)) {
        ShowMessage("Failed to get custom objects.");
        return true;
    }
    levelCamera = nullptr;
    wall = nullptr;
    playerTransforms.clear();
    for (DynamicElement* placed = nullptr; placedObjects->GetChild(nullptr, placed);) {
        if (GameQuits()) {
            return false;
        }
        CreateLevelObject(*placed);
    }
    if (levelCamera != nullptr) {
        for (Transform* player : playerTransforms) {
            levelCamera->AddPlayerPosition(player);
        }
    }
    return true;
}

const DataNode* FactoryManager::ReadDataFile(const std::string& name) {
    const auto [entry, added] = dataFiles.try_emplace(name);
    if (added) {
        auto reader = std::make_unique<DataFileReader>();
        if (reader->Open(name)) {
            reader->ReadAll();
            entry->second = std::move(reader);
        }
    }
    return entry->second != nullptr ? entry->second->GetRoot() : nullptr;
}

void FactoryManager::NoteLevelMistake(const std::string& text) const {
    WriteDebugNote(Platform::NormalisePath(levelPath) + ": " + text);
}

void FactoryManager::NoteRefusedTileIds(DynamicElement& layer, const DynamicElement& data) const {
    const std::vector<DynamicElement::RefusedItem>& refused = data.GetRefusedItems();
    if (refused.empty()) {
        return;
    }
    DynamicElement* nameElement = nullptr;
    std::string name;
    if (layer.GetChild("name", nameElement)) {
        nameElement->GetString(name);
    }
    NoteLevelMistake("layer \"" + name + "\": " + std::to_string(refused.size()) + " of the tile ids in its \"data\" are not whole " +
                     "numbers that an int holds, and their cells are empty; the first is item " + std::to_string(refused[0].index) +
                     ", " + refused[0].text + ".");
}

void FactoryManager::CreateTile(int32_t tileId, int32_t cellIndex, int32_t rowWidth) {
    void* block = rowWidth > 0 ? AllocateEntity() : nullptr;
    if (block == nullptr) {
        return;
    }
    const int32_t column = cellIndex % rowWidth;
    const int32_t row = cellIndex / rowWidth;
    const Vec3 translation{WorldUnitsPerCell * static_cast<float>(column), WorldUnitsPerCell * static_cast<float>(levelGrid.height - 1 - row), 0.0f};
    IEntity* tile = new (block) IEntity(GetObjectCount(), translation, {}, {1.0f, 1.0f, 1.0f}, LevelObjectTag, LevelObjectName, true);
    if (SpriteRenderer* renderer = CreateSpriteRenderer(*tile, OpaqueWhite)) {
        renderer->ToggleTileMode();
        if (graphics != nullptr) {
            graphics->AddSprite(renderer);
        }
        Sprite* sprite = assetRegistry.GetSprite(tileId);
        if (sprite != nullptr) {
            sprite->SetPaused(true);
        }
        renderer->AddSprite(sprite);
        tile->AddComponent(ComponentType::SpriteRenderer, renderer);
    }
    if (cellIndex >= 0 && static_cast<size_t>(cellIndex) < levelGrid.cellObjects.size()) {
        levelGrid.cellObjects[cellIndex] = GetObjectCount();
    }
    AddObject(tile);
}

void FactoryManager::CreateLevelObject(DynamicElement& placed) {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    for (const auto& [member, number] : {std::pair{"x", &x}, std::pair{"y", &y}, std::pair{"rotation", &rotation}}) {
        const NumberMember read = ReadNumber(placed, member, *number);
        if (read == NumberMember::NotANumber) {
            DynamicElement* value = nullptr;
            placed.GetChild(member, value);
            NoteLevelMistake(PlacedObjectText(placed) + ": its \"" + member + "\" is " + value->ValueText() +
                             ", not a number; the object is not made.");
        }
        if (read != NumberMember::Read) {
            return;
        }
    }
    void* block = AllocateEntity();
    if (block == nullptr) {
        return;
    }
    const Vec3 translation{WorldUnitsPerCell * (x / PixelsPerCell),
                           WorldUnitsPerCell * (static_cast<float>(levelGrid.height) - y / PixelsPerCell), 0.0f};
    if (rotation < 0.0f) {
        rotation += 360.0f;
    }
    IEntity* object =
        new (block) IEntity(GetObjectCount(), translation, {0.0f, 0.0f, rotation}, {1.0f, 1.0f, 1.0f}, LevelObjectTag, LevelObjectName, true);

    DynamicElement* properties = nullptr;
    if (!placed.GetChild("properties", properties)) {
        ShowMessage("Failed to get object properties.");
    }
    DynamicElement* nameElement = nullptr;
    std::string name;
    if (placed.GetChild("name", nameElement) && nameElement->GetString(name)) {
        object->SetName(name);
    } else {
        ShowMessage("Failed to get object Name." + ValueSentence(nameElement));
    }

    LevelObject levelObject{*this, *object, properties};
    if (!levelObject.Has("nosprite")) {
        AddPlacedSprites(levelObject, placed);
    }
    levelObject.ApplyProperties();
    AddObject(object);
}

void FactoryManager::UnloadLevel() {
    // A level whose file could not be opened may still have objects (a gameplay level's pause
    // menu, objects made by scripts): they go with it all the same.
    if (!levelList.IsOpen() && objects.empty() && particleEmitters.empty()) {
        return;
    }
    levelList.Close();
    dataFiles.clear();
    levelGrid = LevelGrid{};

    // The objects go first and take the emitters that follow them along, so that an emitter in
    // an object's component table is destroyed once. Objects made while the level's objects are
    // destroyed are not part of this unload, and neither are the emitters that follow them or
    // sit in their tables.
    unloading = true;
    const size_t levelObjectCount = objects.size();
    for (size_t id = 0; id < levelObjectCount; ++id) {
        if (objects[id] != nullptr) {
            DestroyObject(static_cast<int>(id));
        }
    }
    unloading = false;
    std::vector<ParticleEmitter*> kept;
    for (ParticleEmitter* emitter : std::exchange(particleEmitters, {})) {
        if (emitter == nullptr) {
            continue;
        }
        if (IsListed(emitter->GetOwner())) {
            kept.push_back(emitter);
        } else {
            DestroyParticleEmitter(emitter);
        }
    }
    particleEmitters = std::move(kept);
    if (FactoryAccess::Instance != nullptr) {
        FactoryAccess::Instance->FreeUntakenSprites();
    }
    if (destroyed != created) {
        ShowMessage("There are still live game objects after level unload. Possible memory leak.");
        return;
    }
    FlushDestroyQueue();
    objects.clear();
    created = 0;
    destroyed = 0;
    live = 0;
    grabTargets.clear();
    cameraObject = nullptr;
}

IEntity* FactoryManager::CreateAnimatedObject(IEntity* player, const std::string& partName, float z) {
    IEntity* part = CreatePartObject(partName + TextureExtension, {0.0f, 0.0f, z}, PartSpriteLift);
    if (part == nullptr) {
        return nullptr;
    }
    auto* animator = new FlashAnimator(part, partName);
    // Slot 14 may hold another class than the player's controller.
    auto* runner = player != nullptr ? dynamic_cast<PlayerController*>(player->GetComponent(ComponentType::PlayerController)) : nullptr;
    if (!part->AddComponent(ComponentType::FlashAnimator, animator)) {
        delete animator;
    } else if (runner != nullptr) {
        runner->AddAnimator(animator);
    }
    if (player != nullptr) {
        player->AddChild(part);
    }
    AddObject(part);
    if (partName == HeadPartName) {
        if (IEntity* core = CreatePartObject(HeadCoreTexture, {}, HeadCoreLift)) {
            part->AddChild(core);
            core->Hide();
            core->GetTransform()->Scale = {HeadCoreScale, HeadCoreScale, HeadCoreScale};
            AddObject(core);
        }
    }
    return part;
}

IEntity* FactoryManager::CreatePartObject(const std::string& textureName, Vec3 translation, float yOffset) {
    void* block = AllocateEntity();
    if (block == nullptr) {
        return nullptr;
    }
    IEntity* object = new (block) IEntity(GetObjectCount(), translation, {}, {1.0f, 1.0f, 1.0f}, PartObjectTag, LevelObjectName, true);
    if (SpriteRenderer* renderer = CreateSpriteRenderer(*object, OpaqueWhite)) {
        renderer->AddSprite(assetRegistry.GetSprite(assetRegistry.GetSpriteId(textureName)));
        if (graphics != nullptr) {
            graphics->AddSprite(renderer);
        }
        renderer->YOffset = yOffset;
        object->AddComponent(ComponentType::SpriteRenderer, renderer);
    }
    return object;
}

SpriteRenderer* FactoryManager::CreateSpriteRenderer(IEntity& object, uint32_t colour) {
    void* block = AllocateFromPool(ComponentType::SpriteRenderer);
    return block != nullptr ? new (block) SpriteRenderer(&object, device, colour, StartingSpriteState) : nullptr;
}

ComponentCreator* FactoryManager::FindCreator(const std::string& name) const {
    const auto found = creators.find(name);
    return found != creators.end() ? found->second.get() : nullptr;
}

void FactoryManager::AddPlacedSprites(LevelObject& level, DynamicElement& placed) {
    SpriteRenderer* renderer = CreateSpriteRenderer(level.object, OpaqueWhite);
    if (renderer != nullptr && graphics != nullptr) {
        graphics->AddSprite(renderer);
    }
    DynamicElement* visibleElement = nullptr;
    bool visible = true;
    if (!placed.GetChild("visible", visibleElement) || !visibleElement->GetBool(visible)) {
        ShowMessage("Failed to get object visibility." + MemberSentence(placed, "visible"));
    } else if (!visible) {
        level.object.Hide();
    }
    DynamicElement* gidElement = nullptr;
    int32_t gid = 0;
    if (!placed.GetChild("gid", gidElement) || !gidElement->GetInt(gid)) {
        ShowMessage("Failed to get object ID." + MemberSentence(placed, "gid"));
    } else if (renderer != nullptr) {
        renderer->AddSprite(assetRegistry.GetSprite(gid));
    }
    if (renderer == nullptr) {
        return;
    }
    for (const int32_t id : SpriteIds(level.Text("AdditionalSprites"))) {
        renderer->AddSprite(assetRegistry.GetSprite(id));
    }
    level.object.AddComponent(ComponentType::SpriteRenderer, renderer);
}

ParticleEmitter* FactoryManager::CreateParticleEmitter(const std::string& templateName, IEntity* owner, Vec3 position) {
    if (owner != nullptr && owner->RefusesWhileDestroyed("CreateParticleEmitter")) {
        return nullptr;
    }
    const ParticleEmitter* source = assetRegistry.GetEmitterTemplate(templateName);
    void* block = source != nullptr ? AllocateFromPool(ComponentType::ParticleEmitter) : nullptr;
    if (block == nullptr) {
        return nullptr;
    }
    ParticleEmitter* emitter = owner != nullptr ? new (block) ParticleEmitter(owner, *source) : new (block) ParticleEmitter(position, *source);
    particleEmitters.push_back(emitter);
    if (graphics != nullptr) {
        graphics->AddParticleEmitter(emitter);
    }
    emitter->Initialize();
    return emitter;
}

void FactoryManager::RemoveParticleEmitter(ParticleEmitter* emitter) {
    const auto found = std::find(particleEmitters.begin(), particleEmitters.end(), emitter);
    if (found != particleEmitters.end()) {
        *found = nullptr;
    }
}

void FactoryManager::RetireParticleEmitter(ParticleEmitter* emitter) {
    IEntity* owner = emitter->GetOwner();
    if (owner != nullptr && owner->GetComponent(ComponentType::ParticleEmitter) == emitter) {
        RemoveParticleEmitter(emitter);
        if (graphics != nullptr) {
            graphics->RemoveParticleEmitter(emitter);
        }
    } else {
        DestroyParticleEmitter(emitter);
    }
}

void FactoryManager::DestroyParticleEmitter(ParticleEmitter* emitter) {
    const Mivra::NativeTeardown teardown;
    RemoveParticleEmitter(emitter);
    if (graphics != nullptr) {
        graphics->RemoveParticleEmitter(emitter);
    }
    emitter->~ParticleEmitter();
    FreeToPool(ComponentType::ParticleEmitter, emitter);
}

// The object's script components go first, while it is whole; then its native parts, during
// which no script code runs: script objects that those held last wait for the script system's
// deferred destructions.
void FactoryManager::DestroyObject(int id) {
    IEntity* object = objects[id];
    // Nothing may find the object once its destruction has begun, by id, by name or as a target.
    objects[id] = nullptr;
    std::replace(grabTargets.begin(), grabTargets.end(), object, static_cast<IEntity*>(nullptr));
    if (cameraObject == object) {
        cameraObject = nullptr;
    }
    object->StartDestruction();
    const Mivra::NativeTeardown teardown;
    // Emitters following the object go with it; the one in its component table goes with its
    // components. By index: a retired emitter leaves a null entry, and nothing may be added
    // behind the walk's back.
    for (size_t index = 0; index < particleEmitters.size(); ++index) {
        ParticleEmitter* emitter = particleEmitters[index];
        if (emitter != nullptr && emitter->GetOwner() == object) {
            RetireParticleEmitter(emitter);
        }
    }
    object->~IEntity();
    FreeEntity(object);
    --live;
    ++destroyed;
}
