#pragma once

#include "engine/objects/IComponent.hpp"
#include "engine/objects/Vec3.hpp"

#include <string>

// The actions a button can carry besides the name of a level to go to.
namespace MenuAction {
inline constexpr const char* Unpause = "UNPAUSE";
inline constexpr const char* HowToPlay = "HOWTOPLAY";
inline constexpr const char* MainMenu = "Level_Menu";  // asks first, then goes to the main menu
inline constexpr const char* Quit = "QUIT";            // asks first, then ends the game
inline constexpr const char* Options = "Menu_Options";
inline constexpr const char* Restart = "Restart";  // asks first, then loads the level again
inline constexpr const char* Credits = "PauseCredits";
}  // namespace MenuAction

// Component type 32: one choice of a menu, on an object whose sprite is the button's picture.
// Until a controller has taken it into its list it asks to be registered every frame; from
// then on it keeps the size the highlight rule gives it.
class MenuButtons : public IComponent {
public:
    MenuButtons(IEntity* owner, std::string action);

    // The base scale := the object's scale now; true.
    bool Initialize() override;
    // Sends a register message while unregistered, then applies the highlight rule.
    void Update(float dt) override;

    // The object's scale := the base scale, times the highlight factor while highlighted.
    void ApplyHighlight();
    // Requests the level the action names; the level changes at the end of the frame.
    void GoToLevel();

    const std::string& GetAction() const { return action; }

    bool registered = false;  // a controller has taken the button into its list
    bool highlighted = false;

private:
    Vec3 baseScale;
    std::string action;  // a MenuAction or the name of a level
};
