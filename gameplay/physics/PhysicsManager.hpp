#pragma once

#include "engine/ISystem.hpp"

// The engine system "Physics". No body moves yet.
class PhysicsManager : public ISystem {
public:
    static PhysicsManager* Instance;

    PhysicsManager();

    bool Initialize() override;
    void Update(float dt) override;
    // Runs at the end of every level.
    void Shutdown() override;
};
