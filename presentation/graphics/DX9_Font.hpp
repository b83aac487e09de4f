#pragma once

#include "engine/IComponent.hpp"

// Component type 6: a text on the screen. So far only what the graphics system calls: it draws
// nothing yet.
class DX9_Font : public IComponent {
public:
    explicit DX9_Font(IEntity* owner);

    void Draw() {}
    // The hooks around a device reset.
    void OnLostDevice() {}
    void OnResetDevice() {}
};
