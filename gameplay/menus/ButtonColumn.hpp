#pragma once

#include "engine/objects/EntityRef.hpp"
#include "engine/objects/Vec3.hpp"

#include <span>
#include <vector>

class IEntity;
class MenuController;

// A picture of a menu's sub-screen: the object's name and the texture it shows.
struct MenuPicture {
    const char* name;
    const char* texture;
};

// The buttons of a sub-screen under their heading (the confirm prompt's question, the options
// screen's title), the buttons sharing one base scale, one of them selected and highlighted.
// The sub-screen's own object is its cursor: it stays hidden and is kept 3 units left of the
// selected button. The menu's cursor, when the menu shows one, points at the selected button
// while the column is in front. Buttons and a heading that a script destroyed are left out.
class ButtonColumn {
public:
    explicit ButtonColumn(Vec3 baseScale) : baseScale(baseScale) {}

    // Makes the buttons in order and then the heading as white overlays marked to animate
    // while paused, their scales multiplied by the scalings. Objects that cannot be made are left out.
    void Build(std::span<const MenuPicture> buttonPictures, float buttonScaling, MenuPicture headingPicture, float headingScaling);
    // Queues the heading object for destruction, unless it is gone already.
    void DestroyHeading() const;

    int Selected() const { return selected; }

    // The heading at (x, headingY), button i at (x, firstButtonY - spacing x i); z stays.
    void LineUp(float x, float headingY, float firstButtonY, float spacing);
    // Selects the button and gives every button the scale the highlight rule says.
    void Select(int index);
    void SelectNext();
    void SelectPrevious();
    // The cursor's translation := the selected button's, with x reduced by 3; the menu shows its
    // cursor beside the selected button when it hid it with its own buttons.
    // A menu that is gone (null) shows no cursor.
    void PlaceCursor(IEntity& cursor, MenuController* menu) const;
    // Show / hide the heading and the buttons.
    void Show();
    void Hide();

private:
    void SetVisible(bool visible);

    Vec3 baseScale;
    std::vector<EntityRef> buttons;
    EntityRef heading;
    int selected = 0;
};
