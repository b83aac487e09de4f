#pragma once

#include "engine/objects/EntityRef.hpp"
#include "engine/objects/IComponent.hpp"

// Component type 48: the team logo alone. After a short delay it fades in from black, holds,
// fades out and requests the main menu; any key skips it.
class TeamLogoFade : public IComponent {
public:
    // Makes the screen's own object showing the team logo.
    explicit TeamLogoFade(IEntity* owner);

    bool Initialize() override { return true; }
    // Runs exactly one phase per frame: delay, fade-in, hold or fade-out.
    void Update(float dt) override;

private:
    void SetGrey(float value);

    static constexpr float delay = 0.5f;
    static constexpr float fadeInTime = 1.0f;
    static constexpr float holdTime = 1.3f;
    static constexpr float fadeOutTime = 1.0f;

    float timer = 0.0f;  // seconds since the current phase began
    bool delayDone = false;
    bool fadeInDone = false;
    bool holdDone = false;
    EntityRef screen;  // the screen's own object; nothing shows once a script destroyed it
};
