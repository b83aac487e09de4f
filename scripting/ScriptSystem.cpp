#include "scripting/ScriptSystem.hpp"

#include "engine/messages/ConsoleColor.hpp"
#include "script/types/LanguageSetup.hpp"

#include <cstdio>

namespace {

constexpr int Green = 2;

}  // namespace

ScriptSystem* ScriptSystem::Instance = nullptr;

ScriptSystem::ScriptSystem() : ISystem("Mivra", ScriptSystemId) { Instance = this; }

ScriptSystem::~ScriptSystem() {
    Mivra::ShutdownLanguage();
    if (Instance == this) {
        Instance = nullptr;
    }
}

bool ScriptSystem::Initialize() {
    SetConsoleColor(Green);
    std::fputs("========= Initializing Mivra ==========\n", stdout);
    std::fputs("Mivra Initialized\n", stdout);
    std::fflush(stdout);
    return true;
}

void ScriptSystem::Update(float) {}

void ScriptSystem::Shutdown() {}

std::string ScriptSystem::GetName() const { return "ScriptSystem"; }
