#include "scripting/ScriptSystem.hpp"

#include "engine/app/GameState.hpp"
#include "engine/messages/ConsoleColor.hpp"
#include "engine/messages/DebugText.hpp"
#include "engine/objects/IEntity.hpp"
#include "platform/os/Clock.hpp"
#include "platform/os/InputLine.hpp"
#include "platform/os/LineReader.hpp"
#include "platform/os/Path.hpp"
#include "platform/window/WindowEvent.hpp"
#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/ErrorEvent.hpp"
#include "script/compiler/Project.hpp"
#include "script/compiler/checker/ParseEvent.hpp"
#include "script/debugger/Debugger.hpp"
#include "script/library/Exception.hpp"
#include "script/library/console/Console.hpp"
#include "script/library/console/ConsoleEvent.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/Function.hpp"
#include "script/types/GlobalNames.hpp"
#include "script/types/LanguageSetup.hpp"
#include "script/types/Library.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/Module.hpp"
#include "script/types/Property.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionEvent.hpp"
#include "script/vm/ExceptionText.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/FatalErrorEvent.hpp"
#include "script/vm/FatalErrorText.hpp"
#include "script/vm/NativeTeardown.hpp"
#include "scripting/MivraComponent.hpp"
#include "scripting/ThistleMivra.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Vorn::String;

constexpr int Green = 2;
constexpr const char* ScriptFolder = "Assets/Scripts/";
constexpr const char* ScriptList = "Assets/Scripts/ScriptFiles.txt";
// A script list line holds at most this many characters; a longer one ends the list.
constexpr int MaxLineLength = 255;
// A console read takes at most this many characters of the line.
constexpr int MaxConsoleLine = 1023;
constexpr int32_t DebuggerPort = 8006;

// False when the environment switches the script debugger off.
bool DebuggerWanted() {
    const char* setting = std::getenv("QUORRIN_SCRIPT_DEBUGGER");
    return setting == nullptr || std::strcmp(setting, "off") != 0;
}

// Once the game quits, the script code that its end still runs (the rest of the frame, the
// destructors of the last unload) shares this much processor time, from the first time-out check
// that finds the game quitting.
constexpr int64_t EndingScriptMilliseconds = 500;

void Write(std::FILE* stream, const String& text) { std::fwrite(text.Data(), 1, text.Size(), stream); }

// A mistake of the script list: a note on the debug output with the list's line.
void NoteListLine(int32_t lineNumber, const std::string& text) {
    WriteDebugNote(std::string(ScriptList) + ", line " + std::to_string(lineNumber) + ": " + text);
}

// Reads the next line of the script list into line, without its line end. False at the end of
// the list: the end of the file, a failed read, or a line too long to be a name (noted).
bool ReadListLine(std::FILE* file, int32_t lineNumber, std::string& line) {
    char buffer[MaxLineLength + 2];
    const size_t read = Platform::ReadLinePiece(file, buffer, sizeof buffer);
    if (read == 0) {
        return false;
    }
    size_t length = read;
    if (buffer[length - 1] == '\n') {
        --length;
    } else if (length > MaxLineLength) {
        NoteListLine(lineNumber, "the line is longer than " + std::to_string(MaxLineLength) +
                                     " characters; the list ends before it, and no later script is compiled.");
        return false;
    }
    line.assign(buffer, length);
    return true;
}

// The note for a listed script that cannot be read; blanks around its name are part of it.
std::string UnreadableScriptText(const std::string& line, const std::string& path) {
    std::string text = "the script \"" + path + "\" cannot be read; it is left out.";
    if (line.find_first_of(" \t") == 0 || line.find_last_of(" \t") == line.size() - 1) {
        text += " The line has blanks around the name, and they are part of it.";
    }
    return text;
}

// The getter of an entity's property named after a script component class: the entity's first
// component of that class, by the component's own counted handle, so that the script sees the
// class and the handle reads as null once the component is gone; null when there is none.
void GetScriptComponentProperty(Mivra::Call& call, Mivra::ExceptionReport&) {
    auto* entity = call.Get<IEntity*>(Mivra::Call::ThisIndex);
    auto* componentClass = reinterpret_cast<Mivra::BoundType*>(call.GetFunction()->UserData);
    Mivra::Handle component = entity->GetMivraComponent(std::string(componentClass->Name.Data(), componentClass->Name.Size()));
    call.DisableReturnChecks();
    call.SetHandle(Mivra::Call::ReturnIndex, component);
}

}  // namespace

ScriptSystem* ScriptSystem::Instance = nullptr;

ScriptSystem::ScriptSystem()
    : ISystem("Mivra", ScriptSystemId),
      errors(std::make_unique<Mivra::CompilationErrors>()),
      debugger(std::make_unique<Mivra::Debugger>()) {
    Instance = this;
}

ScriptSystem::~ScriptSystem() {
    if (ActionScriptCalls::Installed() == &actionCalls) {
        ActionScriptCalls::Install(nullptr);
    }
    debugger.reset();
    delete state;
    state = nullptr;
    library = Mivra::LibraryRef();
    errors.reset();
    Mivra::ShutdownLanguage();
    if (Instance == this) {
        Instance = nullptr;
    }
}

bool ScriptSystem::Initialize() {
    if (state != nullptr) {
        return true;
    }
    SetConsoleColor(Green);
    std::fputs("========= Initializing Mivra ==========\n", stdout);
    const bool debugging = DebuggerWanted();
    if (debugging) {
        // A quit ends a debugger's pause, and the game quitting lets none begin.
        debugger->SetQuitTest(&GameQuits);
        debugger->Host(DebuggerPort);
    }
    Mivra::ConnectMemberFunction(&Mivra::ConsoleEventHandler(), Mivra::GlobalNames::ConsoleWrite(), &ScriptSystem::WriteConsoleText, this);
    Mivra::ConnectMemberFunction(&Mivra::ConsoleEventHandler(), Mivra::GlobalNames::ConsoleRead(), &ScriptSystem::ReadConsoleLine, this);
    Mivra::ConnectMemberFunction(errors.get(), Mivra::GlobalNames::CompilationError(), &ScriptSystem::PrintCompilationError, this);
    {
        Mivra::Project project(errors.get());
        LoadScripts(project);
        Mivra::Module module;
        module.PushBack(ThistleMivra::GetInstance().GetLibrary());
        CompileScripts(project, module);
        state = module.Link();
    }
    state->StopTest = &ScriptSystem::ScriptsMustStop;
    Mivra::ConnectMemberFunction(state, Mivra::GlobalNames::UnhandledException(), &ScriptSystem::PrintUnhandledException, this);
    Mivra::ConnectMemberFunction(state, Mivra::GlobalNames::FatalError(), &ScriptSystem::PrintFatalError, this);
    if (debugging) {
        debugger->AddState(state);
    }
    ActionScriptCalls::Install(&actionCalls);
    std::fputs("Mivra Initialized\n", stdout);
    std::fflush(stdout);
    return true;
}

void ScriptSystem::Update(float) {}

void ScriptSystem::RunDeferredDestructions() {
    if (state != nullptr) {
        state->RunDeferredDestructions();
    }
}

void ScriptSystem::EndScripts() {
    ended = true;
    if (state != nullptr) {
        state->ScriptDestructorsRun = false;
    }
}

bool ScriptSystem::ScriptsMustStop() {
    if (Platform::IsQuitPending()) {
        return true;
    }
    if (GameState != QuitState || Instance == nullptr) {
        return false;
    }
    const int64_t now = Platform::ProcessorMilliseconds();
    if (Instance->quitSeenAt < 0) {
        Instance->quitSeenAt = now;
    }
    return now - Instance->quitSeenAt > EndingScriptMilliseconds;
}

bool ScriptSystem::ScriptsMayRun() { return !Mivra::NativeTeardown::InProgress() && (Instance == nullptr || !Instance->ended); }

void ScriptSystem::Shutdown() {}

std::string ScriptSystem::GetName() const { return "ScriptSystem"; }

Mivra::BoundType* ScriptSystem::FindScriptClass(const std::string& name) const {
    if (library.IsEmpty()) {
        return nullptr;
    }
    return library->TypesByName.FindValue(String(name.data(), static_cast<uint32_t>(name.size())), nullptr);
}

void ScriptSystem::LoadScripts(Mivra::Project& project) {
    std::fputs("Loading Scripts \n", stdout);
    std::FILE* file = Platform::OpenFile(ScriptList, "r");
    if (file == nullptr) {
        WriteDebugNote(std::string(ScriptList) + " cannot be read: the game runs without scripts.");
        return;
    }
    Platform::SkipByteOrderMark(file);
    std::string line;
    for (int32_t lineNumber = 1; ReadListLine(file, lineNumber, line); ++lineNumber) {
        if (line.empty()) {
            continue;
        }
        std::printf("Loading : %s\n", line.c_str());
        std::fflush(stdout);
        const std::string path = ScriptFolder + line;
        if (!project.AddCodeFromFile(String(path.data(), static_cast<uint32_t>(path.size())), nullptr)) {
            NoteListLine(lineNumber, UnreadableScriptText(line, path));
        }
    }
    std::fclose(file);
}

void ScriptSystem::CompileScripts(Mivra::Project& project, Mivra::Module& module) {
    std::fputs("Compiling scripts \n", stdout);
    Mivra::ConnectStaticFunction(&project, Mivra::GlobalNames::TypeParsed(), &ScriptSystem::OnTypeParsed);
    library = project.Compile(String("Test"), module, false);
    // Scripts that do not compile leave the game with the binding library alone.
    if (!library.IsEmpty()) {
        module.PushBack(library);
    }
}

void ScriptSystem::OnTypeParsed(Mivra::ParseEvent* event) {
    Mivra::BoundType* type = event->Type;
    if (!Mivra::IsA(type, Mivra::TypeId<MivraComponent>()) || type == Mivra::TypeId<MivraComponent>()) {
        return;
    }
    Mivra::Property* property = event->Builder->AddExtensionGetterSetter(Mivra::TypeId<IEntity>(), type->Name, type, nullptr,
                                                                         GetScriptComponentProperty, 0);
    property->Get->UserData = reinterpret_cast<uintptr_t>(type);
}

void ScriptSystem::WriteConsoleText(Mivra::ConsoleEvent* event) { Write(stdout, event->Text); }

// A quit ends the wait for a line, as it ends any script code: the script gets what came so far
// and stops at its next check.
void ScriptSystem::ReadConsoleLine(Mivra::ConsoleEvent* event) {
    std::string line;
    Platform::ReadInputLine(line, MaxConsoleLine, &GameQuits);
    line.resize(std::strcspn(line.c_str(), "\r\n"));
    event->Text = String(line.c_str());
}

void ScriptSystem::PrintCompilationError(Mivra::ErrorEvent* event) { Write(stderr, event->GetFormattedMessage(0)); }

// The process ends right after this: what the scripts wrote comes out first.
void ScriptSystem::PrintFatalError(Mivra::FatalErrorEvent* event) {
    std::fflush(stdout);
    Write(stderr, String::Concatenate(Vorn::StringRange("Mivra script "), Mivra::FatalErrorText(*event).All()));
    std::fflush(stderr);
}

void ScriptSystem::PrintUnhandledException(Mivra::ExceptionEvent* event) {
    Write(stderr, Mivra::ExceptionText(*event->RaisedException, 0));
}
