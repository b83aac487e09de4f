#pragma once

#include "script/library/values/VectorTypes.hpp"
#include "scripting/bindings/GameBinding.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

class FactoryAccess;
class GraphicsManager;
class IComponent;
class IEntity;
class InputManager;
class MArray;
class MivraFile;

// The game as a whole, as scripts see it ("MInterface", static members only): players and
// their scores, the engine's systems and factory, level changes, objects and components by
// name, text files, and quitting. It also holds the game-wide values that exist only for
// scripts, which keep their values across levels. Once the game's scripts have ended at shut-down,
// the members that reach the engine's systems refuse, with a note on the debug output.
class MInterface {
public:
    static int32_t GetNumberOfPlayers();
    static void SetNumberOfPlayers(int32_t count);
    // The joined-players record of the player components, its four 32-bit entries (one per
    // controller number) as the four components, bit for bit.
    static Mivra::Real4 GetJoinedPlayers();
    static void SetJoinedPlayers(Mivra::Real4 joined);
    // Player numbers outside 0 to 3 change nothing.
    static void SetPlayerScore(int32_t player, int32_t score);
    static Mivra::Integer4 GetPlayerScores();
    static void SetPlayerScores(Mivra::Integer4 scores);
    // The lines of the text file; null when it holds more than sizeLimit bytes, which the
    // binding raises as running out of memory for a text that long.
    static MivraFile* OpenFile(const std::string& path, size_t sizeLimit);
    // Asks the engine to quit once the running frame is over: the engine, and with it the
    // script state, must outlive the script that asks.
    static void QuitGame();
    static InputManager* GetInputManager();
    static FactoryAccess* GetFactory();
    static GraphicsManager* GetGraphicsManager();
    // Pausing is not the scripts' to decide: these change nothing, and the game reads as
    // never paused.
    static void TogglePaused() {}
    static bool IsPaused() { return false; }
    static void SetPaused(bool) {}
    static void SetSceneShader(const std::string&) {}
    // The objects of the ".data" file name of "Assets/DataFiles/", added to the running level
    // with their components and script components and initialised, in file order. A file that
    // cannot be read, and entries without a name, add nothing; nothing is added while the level
    // is being unloaded.
    static ScriptObject<MArray> LoadLevelAdditive(const std::string& name);
    // The first live object of that name ("camera" gives the camera object); null, after a
    // line on standard output, when there is none.
    static IEntity* FindObjectByName(const std::string& name);
    // The process-wide list; setting it copies the given list (a null list changes nothing).
    static MArray* GetPlayers();
    static void SetPlayers(MArray* players);
    // A new component of the named component creator for owner, initialised or not; it does
    // not enter the owner's component table. Null for an unknown name, a null owner or an owner
    // being destroyed.
    static IComponent* ConstructComponent(const std::string& name, IEntity* owner);
    static IComponent* ConstructUninitializedComponent(const std::string& name, IEntity* owner);
    // The controller number of the object's player component; -1 when it has none.
    static int32_t GetPlayerControllerNumber(IEntity* object);
    // Asks for the named level once the running frame is over.
    static void LoadLevel(const std::string& name);
};
