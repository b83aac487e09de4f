#include "scripting/MInterface.hpp"

#include "engine/factory/ComponentCreator.hpp"
#include "engine/objects/ComponentType.hpp"
#include "engine/levels/DataFileComponents.hpp"
#include "engine/data/DataFileReader.hpp"
#include "engine/app/Engine.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/app/GameState.hpp"
#include "engine/objects/IComponent.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/levels/LevelFlow.hpp"
#include "engine/messages/DebugText.hpp"
#include "gameplay/components/JoinedPlayers.hpp"
#include "gameplay/components/PlayerController.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/input/InputManager.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/OutOfMemory.hpp"
#include "script/vm/StackTrace.hpp"
#include "scripting/MArray.hpp"
#include "scripting/MivraFile.hpp"
#include "scripting/ScriptSystem.hpp"

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The texture and colour of every object that LoadLevelAdditive makes.
constexpr const char* AdditiveTexture = "Unit_Square.png";
constexpr uint32_t AdditiveColour = 0xFFFFFFFF;

int32_t numberOfPlayers = 0;
std::array<int32_t, 4> playerScores{};
MArray players;

FactoryManager* GetFactoryManager() { return Engine::Instance != nullptr ? Engine::Instance->factory : nullptr; }

// Once the game's scripts have ended, the systems that these members reach are going or gone: a
// call is then refused, with a note on the debug output, and answers nothing.
bool RefusedAtShutDown(const char* member) {
    if (ScriptSystem::Instance == nullptr || !ScriptSystem::Instance->HasEnded()) {
        return false;
    }
    WriteDebugNote(std::string("MInterface.") + member + " refused: the game is shutting down.");
    return true;
}

// The script code that called into the engine, as a message names it: its file and line.
std::string CallingScript() {
    Mivra::ExecutableState* state = ScriptSystem::Instance != nullptr ? ScriptSystem::Instance->GetState() : nullptr;
    if (state == nullptr) {
        return "a script";
    }
    Mivra::StackTrace trace;
    state->GetStackTrace(trace);
    const Mivra::CodeLocation where = trace.GetMostRecentNonNativeLocation();
    return "the script " + std::string(where.Origin.Data(), where.Origin.Size()) + ", line " + std::to_string(where.PrimaryLine);
}

// The object name of a ".data" entry: the text of the first child of its first child; false
// when the entry has no such text.
bool ReadEntryName(const DataNode& entry, std::string& name) {
    const DataNode* info = entry.GetFirstChild();
    const DataNode* nameNode = info != nullptr ? info->GetFirstChild() : nullptr;
    if (nameNode == nullptr || nameNode->GetKind() != DataNode::Kind::String) {
        return false;
    }
    nameNode->GetString(name);
    return true;
}

// The entry's object with its components, not yet initialised; null when it has no name or no
// object could be made.
IEntity* CreateEntryObject(FactoryManager& factory, const DataNode& entry) {
    std::string name;
    if (!ReadEntryName(entry, name)) {
        return nullptr;
    }
    IEntity* object = FactoryAccess::Instance->CreateSpriteObject(name, AdditiveTexture, 0.0f, 0.0f, 0.0f, AdditiveColour, false);
    if (object == nullptr) {
        return nullptr;
    }
    // Names that are neither a component nor a script class are skipped.
    for (const DataNode* node = entry.GetFirstChild()->GetNextSibling(); node != nullptr; node = node->GetNextSibling()) {
        AddDataFileComponent(factory, *object, nullptr, *node);
    }
    return object;
}

// A component that a script made works for its object outside the object's table, and goes with
// the object unless the script puts it into the table: its release hook runs, so that nothing it
// registered (a listener, a collider) keeps working for a gone object, and it is destroyed. An
// emitter is the exception: it follows its object in the factory's emitter list, which destroys
// it with the object. None is made for an object being destroyed: it would outlive its object.
IComponent* MakeComponent(const std::string& name, IEntity* owner, bool initialise) {
    const char* member = initialise ? "ConstructComponent" : "ConstructUninitializedComponent";
    if (RefusedAtShutDown(member) || (owner != nullptr && owner->RefusesWhileDestroyed(member))) {
        return nullptr;
    }
    FactoryManager* factory = GetFactoryManager();
    ComponentCreator* creator = factory != nullptr && owner != nullptr ? factory->FindCreator(name) : nullptr;
    IComponent* component = creator != nullptr ? creator->Create(owner) : nullptr;
    if (component == nullptr) {
        return nullptr;
    }
    if (component->GetTypeId() != ComponentType::ParticleEmitter) {
        owner->AddDetachedComponent(component);
    }
    if (initialise) {
        component->Initialize();
    }
    return component;
}

}  // namespace

int32_t MInterface::GetNumberOfPlayers() { return numberOfPlayers; }

void MInterface::SetNumberOfPlayers(int32_t count) { numberOfPlayers = count; }

Mivra::Real4 MInterface::GetJoinedPlayers() {
    Mivra::Real4 joined;
    std::memcpy(&joined, PlayersThatHaveJoined.data(), sizeof joined);
    return joined;
}

void MInterface::SetJoinedPlayers(Mivra::Real4 joined) { std::memcpy(PlayersThatHaveJoined.data(), &joined, sizeof joined); }

void MInterface::SetPlayerScore(int32_t player, int32_t score) {
    if (player >= 0 && static_cast<size_t>(player) < playerScores.size()) {
        playerScores[static_cast<size_t>(player)] = score;
    }
}

Mivra::Integer4 MInterface::GetPlayerScores() { return {playerScores[0], playerScores[1], playerScores[2], playerScores[3]}; }

void MInterface::SetPlayerScores(Mivra::Integer4 scores) { playerScores = {scores.X, scores.Y, scores.Z, scores.W}; }

MivraFile* MInterface::OpenFile(const std::string& path, size_t sizeLimit) { return MivraFile::Open(path, sizeLimit); }

void MInterface::QuitGame() { GameState = QuitState; }

InputManager* MInterface::GetInputManager() {
    return Engine::Instance != nullptr && !RefusedAtShutDown("InputManager") ? Engine::Instance->input : nullptr;
}

FactoryAccess* MInterface::GetFactory() { return RefusedAtShutDown("Factory") ? nullptr : FactoryAccess::Instance; }

GraphicsManager* MInterface::GetGraphicsManager() {
    return Engine::Instance != nullptr && !RefusedAtShutDown("GraphicsManager") ? Engine::Instance->graphics : nullptr;
}

ScriptObject<MArray> MInterface::LoadLevelAdditive(const std::string& name) {
    Mivra::ExecutableState* state = ScriptSystem::Instance != nullptr ? ScriptSystem::Instance->GetState() : nullptr;
    if (state == nullptr || RefusedAtShutDown("LoadLevelAdditive")) {
        return {};
    }
    Mivra::ExceptionReport report;
    ScriptObject<MArray> result{state->AllocateDefaultConstructedHeapObject(Mivra::TypeId<MArray>(), report, 0)};
    auto* list = static_cast<MArray*>(result.Object.Dereference());
    FactoryManager* factory = GetFactoryManager();
    if (factory != nullptr && factory->IsUnloading()) {
        // The objects would join no level: the one they were meant for is going.
        WriteDebugNote("LoadLevelAdditive(\"" + name + "\") refused: the level is being unloaded.");
        return result;
    }
    DataFileReader reader;
    if (list == nullptr || factory == nullptr || FactoryAccess::Instance == nullptr || !reader.Open(name)) {
        return result;
    }
    reader.ReadAll();
    std::vector<IEntity*> created;
    for (const DataNode* entry = reader.GetRoot()->GetFirstChild(); entry != nullptr; entry = entry->GetNextSibling()) {
        if (IEntity* object = CreateEntryObject(*factory, *entry)) {
            created.push_back(object);
        }
    }
    for (IEntity* object : created) {
        object->Initialize();
        list->Add(object);
    }
    return result;
}

IEntity* MInterface::FindObjectByName(const std::string& name) {
    if (RefusedAtShutDown("FindObjectByName")) {
        return nullptr;
    }
    IEntity* object = FactoryAccess::Instance != nullptr ? FactoryAccess::Instance->FindObjectByName(name) : nullptr;
    if (object == nullptr) {
        std::printf("Could not find object %s.\n", name.c_str());
    }
    return object;
}

MArray* MInterface::GetPlayers() { return &players; }

void MInterface::SetPlayers(MArray* list) {
    if (list != nullptr) {
        players = *list;
    }
}

IComponent* MInterface::ConstructComponent(const std::string& name, IEntity* owner) { return MakeComponent(name, owner, true); }

IComponent* MInterface::ConstructUninitializedComponent(const std::string& name, IEntity* owner) {
    return MakeComponent(name, owner, false);
}

int32_t MInterface::GetPlayerControllerNumber(IEntity* object) {
    auto* player = object != nullptr ? dynamic_cast<PlayerController*>(object->GetComponent(ComponentType::PlayerController)) : nullptr;
    return player != nullptr ? player->GetControllerNumber() : -1;
}

void MInterface::LoadLevel(const std::string& name) {
    if (!RefusedAtShutDown("LoadLevel") && RequestLevel(name)) {
        NextLevelAskedBy = CallingScript();
        Paused = false;
    }
}

namespace {

// The whole file becomes text that scripts read, so a file longer than the longest text a
// script may make raises the out-of-memory exception that such a text raises.
void OpenFileThunk(Mivra::Call& call, Mivra::ExceptionReport& report) {
    Mivra::ExecutableState* state = call.GetState();
    MivraFile* file = MInterface::OpenFile(Mivra::Binding::ReadArgument<std::string>(call, 0), state->StringSizeLimit);
    if (file == nullptr) {
        state->ThrowException(report, Vorn::String(Mivra::StringOutOfMemoryMessage));
        return;
    }
    Mivra::Binding::StoreResult(call, file);
}

}  // namespace

void BindMInterface(Mivra::LibraryBuilder& builder, Mivra::BoundType* type) {
    using Mivra::BindGetterSetter;
    using Mivra::BindMethod;
    BindGetterSetter<&MInterface::GetNumberOfPlayers>(builder, type, "NumberOfJoinedPlayers");
    BindMethod<&MInterface::GetNumberOfPlayers>(builder, type, "GetNumberOfPlayers");
    BindMethod<&MInterface::SetNumberOfPlayers>(builder, type, "SetNumberOfPlayers");
    BindGetterSetter<&MInterface::GetJoinedPlayers>(builder, type, "PlayersThatHaveJoined");
    BindMethod<&MInterface::GetJoinedPlayers>(builder, type, "GetJoinedPlayers");
    BindMethod<&MInterface::SetJoinedPlayers>(builder, type, "SetJoinedPlayers");
    BindMethod<&MInterface::SetPlayerScore>(builder, type, "SetPlayerScore");
    BindGetterSetter<&MInterface::GetPlayerScores, &MInterface::SetPlayerScores>(builder, type, "PlayerScore");
    builder.AddBoundFunction(type, Vorn::String("OpenFile"), OpenFileThunk,
                             Mivra::Binding::ParametersOf<MivraFile* (*)(const std::string&)>(),
                             Mivra::Binding::ScriptTypeOf<MivraFile*>(), Mivra::LibraryBuilder::StaticOption,
                             Mivra::NativeVirtualInfo{});
    BindMethod<&MInterface::QuitGame>(builder, type, "QuitGame");
    BindGetterSetter<&MInterface::GetInputManager>(builder, type, "InputManager");
    BindGetterSetter<&MInterface::GetFactory>(builder, type, "Factory");
    BindMethod<&MInterface::TogglePaused>(builder, type, "TogglePaused");
    BindMethod<&MInterface::IsPaused>(builder, type, "IsPaused");
    BindMethod<&MInterface::SetPaused>(builder, type, "SetPaused");
    BindMethod<&MInterface::SetSceneShader>(builder, type, "SetSceneShader");
    BindMethod<&MInterface::LoadLevelAdditive>(builder, type, "LoadLevelAdditive");
    BindMethod<&MInterface::FindObjectByName>(builder, type, "FindObjectByName");
    BindGetterSetter<&MInterface::GetGraphicsManager>(builder, type, "GraphicsManager");
    BindGetterSetter<&MInterface::GetPlayers, &MInterface::SetPlayers>(builder, type, "Players");
    BindMethod<&MInterface::ConstructComponent>(builder, type, "ConstructComponent");
    BindMethod<&MInterface::GetPlayerControllerNumber>(builder, type, "GetPlayerControllerNumber");
    BindMethod<&MInterface::LoadLevel>(builder, type, "LoadLevel");
    BindMethod<&MInterface::ConstructUninitializedComponent>(builder, type, "ConstructUninitializedComponent");
}
