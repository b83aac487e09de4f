#pragma once

#include "engine/ISystem.hpp"

#include <string>

// The engine system that hosts the game's scripts. No script is loaded yet.
class ScriptSystem : public ISystem {
public:
    static ScriptSystem* Instance;

    ScriptSystem();

    bool Initialize() override;
    void Update(float dt) override;
    void Shutdown() override;
    std::string GetName() const override;
};
