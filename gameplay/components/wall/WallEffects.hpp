#pragma once

#include "engine/objects/IComponent.hpp"

// Component type 46: swings one of the wall's cage images back and forth around the angle it
// was made with, for as long as the level runs.
class WallEffects : public IComponent {
public:
    // How the image swings: a pause at each end, the duration of each swing and the angles in
    // degrees (a swing to one side, then past the start by the swing and the extra swing).
    struct Swing {
        float pause;
        float duration;
        float swing;
        float extraSwing;
    };

    WallEffects(IEntity* owner, const Swing& swing);

    // Takes the owner's rotation as the base angle and starts swinging; true.
    bool Initialize() override;

    // Adds the five steps of a swing to the owner's looping sequence.
    void StartSwing();

private:
    float baseAngle = 0.0f;
    Swing swing;
};
