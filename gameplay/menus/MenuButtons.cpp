/*
 * Keeps a button's size in line with its highlighted flag and, until a controller sets registered,
 * announces its object by message on every update. The repetition lets button and controller come
 * into being in either order.
 */
#include "gameplay/menus/MenuButtons.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/levels/LevelFlow.hpp"
#include "gameplay/menus/MenuMessage.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/menus/Highlight.hpp"

#include <utility>

MenuButtons::MenuButtons(IEntity* owner, std::string action)
    : IComponent(ComponentType::MenuButtons, owner, "component", true), action(std::move(action)) {}

bool MenuButtons::Initialize() {
    // ApplyHighlight overwrites the object's scale, so the base has to be read before a highlight
    // has enlarged it.
    baseScale = GetOwner()->GetTransform()->Scale;
    return true;
}

void MenuButtons::Update(float) {
    if (!registered && MessageDispatcher::Instance != nullptr) {
        MenuMessage request(GetOwner());
        MessageDispatcher::Instance->Send(&request);
    }
    ApplyHighlight();
}

void MenuButtons::ApplyHighlight() { GetOwner()->GetTransform()->Scale = HighlightScale(baseScale, highlighted); }

void MenuButtons::GoToLevel() { RequestLevel(action); }
