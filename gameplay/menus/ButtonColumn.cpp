/*
 * Builds and drives a vertical list of overlay buttons with a heading. The objects are held by
 * reference and looked up again at every use, so destroyed ones are skipped. Build fills the list,
 * LineUp sets the positions, and Select stores the index and rescales every button. Neither LineUp
 * nor Select moves the cursor, so a caller that wants it beside the button calls PlaceCursor
 * afterwards.
 */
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
            // A button that could not be made takes no index, so the ones after it move up by one.
            buttons.emplace_back(button);
        }
    }
    heading = EntityRef(CreateMenuPicture(headingPicture.name, headingPicture.texture, headingScaling));
}

void ButtonColumn::DestroyHeading() const {
    IEntity* object = heading.Get();
    if (object != nullptr && FactoryAccess::Instance != nullptr) {
        FactoryAccess::Instance->DestroyObject(object->GetId());
    }
}

void ButtonColumn::LineUp(float x, float headingY, float firstButtonY, float spacing) {
    if (IEntity* object = heading.Get()) {
        Vec3& translation = object->GetTransform()->Translation;
        translation.x = x;
        translation.y = headingY;
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (IEntity* button = buttons[i].Get()) {
            Vec3& translation = button->GetTransform()->Translation;
            translation.x = x;
            // A destroyed button keeps its place as a gap. With firstButtonY 10 and spacing 4, the
            // buttons stand at 10, 6 and 2.
            translation.y = firstButtonY - spacing * static_cast<float>(i);
        }
    }
}

void ButtonColumn::Select(int index) {
    selected = index;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (IEntity* button = buttons[i].Get()) {
            // Worked out from the base scale and not the current one, so that repeated selecting
            // cannot pile up the factor: a base of 5 gives 7.5 when selected and 5 again
            // afterwards.
            button->GetTransform()->Scale = HighlightScale(baseScale, static_cast<int>(i) == selected);
        }
    }
}

void ButtonColumn::SelectNext() { Select(NextIndex(selected, static_cast<int>(buttons.size()))); }

void ButtonColumn::SelectPrevious() { Select(PreviousIndex(selected, static_cast<int>(buttons.size()))); }

void ButtonColumn::PlaceCursor(IEntity& cursor, MenuController* menu) const {
    // A negative index turns into a huge size_t, so this one comparison refuses both ends of the
    // range.
    const IEntity* button = static_cast<size_t>(selected) < buttons.size() ? buttons[static_cast<size_t>(selected)].Get() : nullptr;
    if (button == nullptr) {
        return;
    }
    Vec3 place = button->GetTransform()->Translation;
    place.x -= CursorGap;
    cursor.GetTransform()->Translation = place;
    if (menu != nullptr) {
        menu->ShowCursorBeside(*button);
    }
}

void ButtonColumn::Show() { SetVisible(true); }

void ButtonColumn::Hide() { SetVisible(false); }

void ButtonColumn::SetVisible(bool visible) {
    if (IEntity* object = heading.Get()) {
        object->Visible = visible;
    }
    SetEachVisible(buttons, visible);
}
