#include "gameplay/menus/ButtonColumn.hpp"

#include "engine/factory/FactoryAccess.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/menus/Highlight.hpp"
#include "gameplay/menus/MenuController.hpp"
#include "gameplay/menus/MenuSupport.hpp"

namespace {

// How far left of the selected button the cursor sits.
constexpr float CursorGap = 3.0f;

// A marked overlay whose scale is multiplied by scaling on every axis; null when none could be made.
IEntity* CreateMenuPicture(const std::string& name, const std::string& textureName, float scaling) {
    IEntity* picture = CreateOverlayObject(name, textureName, {});
    if (picture != nullptr) {
        MultiplyScale(*picture, scaling, scaling, scaling);
        MarkAsMenuOverlay(*picture);
    }
    return picture;
}

}  // namespace

void ButtonColumn::Build(std::span<const MenuPicture> buttonPictures, float buttonScaling, MenuPicture headingPicture, float headingScaling) {
    for (const MenuPicture& picture : buttonPictures) {
        if (IEntity* button = CreateMenuPicture(picture.name, picture.texture, buttonScaling)) {
            buttons.push_back(button);
        }
    }
    heading = CreateMenuPicture(headingPicture.name, headingPicture.texture, headingScaling);
    headingId = heading != nullptr ? heading->GetId() : -1;
}

void ButtonColumn::DestroyHeading() const {
    if (heading != nullptr && FactoryAccess::Instance != nullptr) {
        FactoryAccess::Instance->DestroyObject(headingId);
    }
}

void ButtonColumn::LineUp(float x, float headingY, float firstButtonY, float spacing) {
    if (heading != nullptr) {
        Vec3& translation = heading->GetTransform()->Translation;
        translation.x = x;
        translation.y = headingY;
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        Vec3& translation = buttons[i]->GetTransform()->Translation;
        translation.x = x;
        translation.y = firstButtonY - spacing * static_cast<float>(i);
    }
}

void ButtonColumn::Select(int index) {
    selected = index;
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->GetTransform()->Scale = HighlightScale(baseScale, static_cast<int>(i) == selected);
    }
}

void ButtonColumn::SelectNext() { Select(NextIndex(selected, static_cast<int>(buttons.size()))); }

void ButtonColumn::SelectPrevious() { Select(PreviousIndex(selected, static_cast<int>(buttons.size()))); }

void ButtonColumn::PlaceCursor(IEntity& cursor, MenuController& menu) const {
    if (static_cast<size_t>(selected) >= buttons.size()) {
        return;
    }
    const IEntity& button = *buttons[static_cast<size_t>(selected)];
    Vec3 place = button.GetTransform()->Translation;
    place.x -= CursorGap;
    cursor.GetTransform()->Translation = place;
    menu.ShowCursorBeside(button);
}

void ButtonColumn::Show() { SetVisible(true); }

void ButtonColumn::Hide() { SetVisible(false); }

void ButtonColumn::SetVisible(bool visible) {
    if (heading != nullptr) {
        heading->Visible = visible;
    }
    SetEachVisible(buttons, visible);
}
