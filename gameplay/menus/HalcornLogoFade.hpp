#pragma once

#include "engine/objects/EntityRef.hpp"
#include "engine/objects/IComponent.hpp"
#include "engine/objects/Vec4.hpp"

// Component type 47: the opening screens. The school logo shows for 2 s and fades out; the
// team logo fades in and out, then the warning; after 12 s, or at once when skipped, the main
// menu is requested.
class HalcornLogoFade : public IComponent {
public:
    // Makes the screen's own object with its three pictures and clears the camera to black.
    explicit HalcornLogoFade(IEntity* owner);

    bool Initialize() override { return true; }
    void Update(float dt) override;

private:
    // Red, green and blue on 0-255, alpha on 0-1: the value the fades tween, copied into the
    // screen's renderer every frame.
    Vec4 colour{255.0f, 255.0f, 255.0f, 1.0f};
    float timer = 0.0f;  // seconds since the screen started
    bool fadeStarted = false;
    bool logoShown = false;
    bool warningShown = false;
    EntityRef screen;  // the screen's own object; nothing shows once a script destroyed it
};
