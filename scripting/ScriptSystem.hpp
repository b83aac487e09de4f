#pragma once

#include "engine/app/ISystem.hpp"
#include "script/types/LibraryRef.hpp"
#include "scripting/LevelScriptComponents.hpp"
#include "scripting/ScriptActionCalls.hpp"
#include "support/EventHandler.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace Mivra {
class BoundType;
class CompilationErrors;
class ConsoleEvent;
class Debugger;
class ErrorEvent;
class ExceptionEvent;
class ExecutableState;
class FatalErrorEvent;
class Module;
class ParseEvent;
class Project;
}  // namespace Mivra

// The engine system that hosts the game's scripts. Its start-up compiles the files listed in
// "Assets/Scripts/ScriptFiles.txt" together with the game's binding library into the library
// "Test" and links the one executable state on which every script object of the game lives
// and every script call of the engine runs. Scripts run only when engine code calls them. The
// system also receives the language's console and error events, which go to the process's
// standard streams, and hosts the script debugger on 127.0.0.1 port 8006, watching the state:
// a debugger client can then see and debug every script of the game. The environment variable
// QUORRIN_SCRIPT_DEBUGGER set to "off" leaves the debugger out: it neither listens nor watches,
// so that games started side by side, as tests do, neither compete for the port nor wait for a
// debugger at a script exception. A quit (the window closed, SIGTERM, SIGINT) ends the script
// code that runs when it comes (ScriptsMustStop), a debugger pause and the game, and once the
// game quits the debugger pauses nothing more.
class ScriptSystem : public ISystem, public Mivra::EventHandler {
public:
    // The running script system; null while there is none.
    static ScriptSystem* Instance;

    ScriptSystem();
    // Ends the debugger's session and threads, deletes the state, then the compiled library,
    // and shuts the language down, which the engine set up just before making this system.
    ~ScriptSystem() override;

    // Always true: scripts that fail to compile leave the game without script classes.
    bool Initialize() override;
    void Update(float dt) override;
    void Shutdown() override;
    std::string GetName() const override;

    // Null until Initialize has run.
    Mivra::ExecutableState* GetState() const { return state; }

    // Destroys the script objects whose destruction was deferred while the engine tore native
    // objects down; their destructors run now. The engine calls it where nothing is half built
    // or half torn down.
    void RunDeferredDestructions();
    // The engine's systems are about to go: from now on no script code runs, neither a script
    // destructor (objects still release their fields and native parts) nor a call of the engine,
    // and the game interface refuses calls into the systems.
    void EndScripts();
    bool HasEnded() const { return ended; }
    // Whether engine code may call into scripts now: not while it tears native objects down, nor
    // once the scripts have ended.
    static bool ScriptsMayRun();
    // The state's stop test, which every call that engine code makes into scripts runs under:
    // whether the script code running now is to stop, raising at each of its time-out checks
    // until it has returned to the engine. It is when a quit (the window closed, SIGTERM or
    // SIGINT) waits that the frame loop has not taken, which that code holds up, and when the
    // game has quit for longer than the script code of its end may take.
    static bool ScriptsMustStop();
    // The class of the compiled scripts of that name; null when there is none or the scripts
    // did not compile.
    Mivra::BoundType* FindScriptClass(const std::string& name) const;
    // What the level builder uses to make the script components of ".data" files.
    ScriptComponentFactory& GetLevelComponents() { return levelComponents; }

private:
    void LoadScripts(Mivra::Project& project);
    void CompileScripts(Mivra::Project& project, Mivra::Module& module);

    // Gives every entity a read-only property, named after each script component class, that
    // answers its component of that class.
    static void OnTypeParsed(Mivra::ParseEvent* event);
    void WriteConsoleText(Mivra::ConsoleEvent* event);
    void ReadConsoleLine(Mivra::ConsoleEvent* event);
    void PrintCompilationError(Mivra::ErrorEvent* event);
    void PrintUnhandledException(Mivra::ExceptionEvent* event);
    // A call that does not fit on the script stack ends the process; this says so on standard
    // error first.
    void PrintFatalError(Mivra::FatalErrorEvent* event);

    std::unique_ptr<Mivra::CompilationErrors> errors;
    std::unique_ptr<Mivra::Debugger> debugger;
    // Empty when the scripts did not compile.
    Mivra::LibraryRef library;
    Mivra::ExecutableState* state = nullptr;
    LevelScriptComponents levelComponents;
    ScriptActionCalls actionCalls;
    bool ended = false;
    // The processor time at which ScriptsMustStop first found the game quitting; -1 before.
    int64_t quitSeenAt = -1;
};
