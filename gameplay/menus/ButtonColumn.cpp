#include "gameplay/menus/ButtonColumn.hpp"

#include "engine/IEntity.hpp"
#include "engine/Transform.hpp"
#include "gameplay/menus/Highlight.hpp"

namespace {

// How far left of the selected button the cursor sits.
constexpr float CursorGap = 3.0f;

}  // namespace

void ButtonColumn::Append(IEntity* button) {
    if (button != nullptr) {
        buttons.push_back(button);
    }
}

void ButtonColumn::Select(int index) {
    selected = index;
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->GetTransform()->Scale = HighlightScale(baseScale, static_cast<int>(i) == selected);
    }
}

void ButtonColumn::PlaceCursor(IEntity& cursor) const {
    if (static_cast<size_t>(selected) >= buttons.size()) {
        return;
    }
    Vec3 place = buttons[static_cast<size_t>(selected)]->GetTransform()->Translation;
    place.x -= CursorGap;
    cursor.GetTransform()->Translation = place;
}

void ButtonColumn::Show() {
    for (IEntity* button : buttons) {
        button->Show();
    }
}

void ButtonColumn::Hide() {
    for (IEntity* button : buttons) {
        button->Hide();
    }
}

void ButtonColumn::SelectNext() { Select(NextIndex(selected, static_cast<int>(buttons.size()))); }

void ButtonColumn::SelectPrevious() { Select(PreviousIndex(selected, static_cast<int>(buttons.size()))); }
