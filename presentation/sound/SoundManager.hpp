#pragma once

#include "engine/ISystem.hpp"

// The engine system "Sound". It updates also while the game is paused. No sound is played yet.
class SoundManager : public ISystem {
public:
    SoundManager();

    bool Initialize() override;
    void Update(float dt) override;
    void Shutdown() override;

    void PauseAll();
    void UnpauseAll();
};
