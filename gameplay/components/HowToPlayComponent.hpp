#pragma once

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IComponent.hpp"

// Component type 37: a marker on the menus' overlay objects (the controls pages, the credits
// picture, the prompt and option buttons). Their sprites keep animating while the game is
// paused, as the menus' own objects do.
class HowToPlayComponent : public IComponent {
public:
    explicit HowToPlayComponent(IEntity* owner) : IComponent(ComponentType::HowToPlayComponent, owner, "component", true) {}

    bool Initialize() override { return true; }
};
