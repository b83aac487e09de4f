#pragma once

#include "engine/app/ISystem.hpp"

#include <string>

// The engine system that hosts the game's scripts. No script is loaded yet.
class ScriptSystem : public ISystem {
public:
    static ScriptSystem* Instance;

    ScriptSystem();
    // Shuts the language down: the engine set it up just before making this system.
    ~ScriptSystem() override;

    bool Initialize() override;
    void Update(float dt) override;
    void Shutdown() override;
    std::string GetName() const override;
};
