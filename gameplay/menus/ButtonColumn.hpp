#pragma once

#include "engine/Vec3.hpp"

#include <vector>

class IEntity;

// The buttons of a sub-screen that share one base scale (the confirm prompt's and the options
// screen's), one of them selected and highlighted. The sub-screen's own object is its cursor:
// it stays hidden and is kept 3 units left of the selected button.
class ButtonColumn {
public:
    explicit ButtonColumn(Vec3 baseScale) : baseScale(baseScale) {}

    // Null is ignored.
    void Append(IEntity* button);
    const std::vector<IEntity*>& Buttons() const { return buttons; }
    int Selected() const { return selected; }

    // Selects the button and gives every button the scale the highlight rule says.
    void Select(int index);
    void SelectNext();
    void SelectPrevious();
    // The cursor's translation := the selected button's, with x reduced by 3.
    void PlaceCursor(IEntity& cursor) const;
    void Show();
    void Hide();

private:
    Vec3 baseScale;
    std::vector<IEntity*> buttons;
    int selected = 0;
};
