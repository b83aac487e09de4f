#pragma once

#include "engine/objects/IComponent.hpp"

// Component type 49: the credits. The credits picture waits 3 s, then rolls upward for 15 s
// to the level's music; after 21 s, or at once when skipped, the main menu is requested.
class CreditsDisplay : public IComponent {
public:
    // Makes the credits picture and its scroll.
    explicit CreditsDisplay(IEntity* owner);

    // Starts the credits music on the level's sound emitter when there is one; true.
    bool Initialize() override;
    void Update(float dt) override;

private:
    float timer = 0.0f;  // seconds since the screen started
};
