/*
 * Runs a menu: it collects the buttons that register, keeps one selected, places its own object
 * beside that one as the cursor and carries out its action. Listeners handed to the dispatcher are
 * the way in for keyboard, gamepad and menu messages. A sub-screen comes to the front by hiding
 * the buttons and setting its showing flag; closing it clears the flag and calls ShowButtons.
 * Throughout, cursorHiddenWithButtons remembers that the cursor was visible when the buttons went,
 * so that it returns with them only in that case.
 */
#include "gameplay/menus/MenuController.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/app/GameState.hpp"
#include "engine/objects/IEntity.hpp"
#include "gameplay/menus/MenuMessage.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/menus/ConfirmDestroy.hpp"
#include "gameplay/menus/Highlight.hpp"
#include "gameplay/menus/MenuButtons.hpp"
#include "gameplay/menus/MenuGamepadListener.hpp"
#include "gameplay/menus/MenuKeyboardListener.hpp"
#include "gameplay/menus/MenuListener.hpp"
#include "gameplay/menus/MenuSupport.hpp"
#include "gameplay/menus/OptionsMenu.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The how-to screen's pages: its first picture, then the two added to it, by sprite state.
constexpr const char* HowToTexture = "Controls_QRN.png";
constexpr const char* HowToMoreTextures[] = {"Controls_Soul.png", "KeyboardControls.png"};
constexpr const char* HowToPages[] = {"idle", "Soul", "Closed"};
constexpr int HowToPageCount = 3;
constexpr float HowToWidening = 30.0f;
constexpr float HowToHeightening = 20.0f;

constexpr const char* CreditsTexture = "Menu_PauseCredits.png";
constexpr float CreditsWidening = 40.0f;
constexpr float CreditsHeightening = 30.0f;

// Both screens are named so.
constexpr const char* ScreenName = "HowTo";
// Their depth when made, and when shown.
constexpr float ScreenDepth = 1.0f;
constexpr float ShownScreenDepth = 3.0f;

// The objects of the confirm prompt and of the options screen, which are their cursors.
constexpr const char* ConfirmName = "QuitConfirmation";
constexpr const char* OptionsName = "Options";
constexpr const char* CursorTexture = "Claw-Open.png";

// The cursor sits left of the highlighted button by this many times the button's scale x.
constexpr float CursorGapPerScale = 1.5f;

// MoveTo lines the buttons up from this far above the position, this far apart.
constexpr float FirstButtonRise = 5.0f;
constexpr float ButtonSpacing = 3.0f;
constexpr float MovedCursorGap = 3.0f;

// A missing component stays null through the cast. RegisterButton relies on that to refuse other
// objects, which is why HighlightSelected can use the result for listed buttons directly.
MenuButtons* ButtonOf(const IEntity* button) { return static_cast<MenuButtons*>(button->GetComponent(ComponentType::MenuButtons)); }

// The page indexes HowToPages directly, so it must be 0 to 2; NextIndex and PreviousIndex keep it
// there.
void ShowPage(const EntityRef& screen, int page) {
    IEntity* object = screen.Get();
    if (object != nullptr && object->sprite != nullptr) {
        object->sprite->ChangeSprite(HowToPages[page]);
    }
}

void SetVisible(IEntity* object, bool visible) {
    if (object != nullptr) {
        visible ? object->Show() : object->Hide();
    }
}

void SendMenuMessage(int32_t subtype) {
    if (MessageDispatcher::Instance != nullptr) {
        MenuMessage message;
        message.subtype = subtype;
        MessageDispatcher::Instance->Send(&message);
    }
}

}  // namespace

MenuController::MenuController(IEntity* owner)
    : IComponent(ComponentType::MenuController, owner, "component", true),
      keyboardListener(std::make_unique<MenuKeyboardListener>(*this)),
      gamepadListener(std::make_unique<MenuGamepadListener>(*this)),
      menuListener(std::make_unique<MenuListener>(*this)) {}

// The listeners were built around this controller, so they have to leave the dispatcher before it
// is gone.
MenuController::~MenuController() {
    if (MessageDispatcher::Instance != nullptr) {
        MessageDispatcher::Instance->ReleaseListenersOf(this);
    }
}

bool MenuController::Initialize() {
    // A second run would hand over listener pointers that are already released and make all the
    // screens again.
    if (initialised) {
        return true;
    }
    if (MessageDispatcher* dispatcher = MessageDispatcher::Instance) {
        // Ownership leaves the unique_ptrs here, and passing this as the key lets the destructor
        // withdraw the listeners. With no dispatcher they stay in the unique_ptrs and are freed
        // with the controller.
        dispatcher->Register(KeyboardMessageType, keyboardListener.release(), this);
        dispatcher->Register(GamepadMessageType, gamepadListener.release(), this);
        dispatcher->Register(MenuMessageType, menuListener.release(), this);
    }

    const Vec3 camera = MainCameraPosition();
    IEntity* howTo = CreateOverlayObject(ScreenName, HowToTexture, camera);
    if (howTo != nullptr) {
        if (howTo->sprite != nullptr && FactoryAccess::Instance != nullptr) {
            for (const char* texture : HowToMoreTextures) {
                howTo->sprite->AddSprite(FactoryAccess::Instance->GetSprite(texture));
            }
        }
        MultiplyScale(*howTo, HowToWidening, HowToHeightening, 1.0f);
    }
    IEntity* credits = CreateOverlayObject(ScreenName, CreditsTexture, camera);
    if (credits != nullptr) {
        MultiplyScale(*credits, CreditsWidening, CreditsHeightening, 1.0f);
    }
    howToScreen = EntityRef(howTo);
    creditsScreen = EntityRef(credits);
    for (IEntity* screen : {howTo, credits}) {
        if (screen != nullptr) {
            // The camera's position served for x and y; its depth is replaced here.
            screen->GetTransform()->Translation.z = ScreenDepth;
            screen->Hide();
            MarkAsMenuOverlay(*screen);
        }
    }

    const Vec3 here = GetOwner()->GetTransform()->Translation;
    if (IEntity* confirmObject = CreateOverlayObject(ConfirmName, CursorTexture, here)) {
        ConfirmDestroy* prompt = PlaceComponent(*confirmObject, ComponentType::ConfirmDestroy, new ConfirmDestroy(confirmObject, this));
        // Stored even when null, so that a prompt that could not be placed makes AskToConfirm do
        // nothing.
        confirmPrompt = prompt;
        if (prompt != nullptr) {
            prompt->Initialize();
        }
    }
    // Set before the options screen is made, so that a call back into Initialize from there
    // returns at once.
    initialised = true;
    if (IEntity* optionsObject = CreateOverlayObject(OptionsName, CursorTexture, here)) {
        OptionsMenu* screen = PlaceComponent(*optionsObject, ComponentType::OptionsMenu, new OptionsMenu(optionsObject, this));
        options = screen;
        if (screen != nullptr) {
            screen->Initialize();
        }
    }
    return true;
}

ConfirmDestroy* MenuController::GetConfirmPrompt() const { return confirmPrompt.Get(); }

OptionsMenu* MenuController::GetOptions() const { return options.Get(); }

// A destroyed button gives a null entry instead of being dropped, so the positions still match
// selected. Callers have to test each entry.
std::vector<IEntity*> MenuController::GetButtons() const {
    std::vector<IEntity*> live;
    for (const EntityRef& button : buttons) {
        live.push_back(button.Get());
    }
    return live;
}

void MenuController::Open() {
    // While the prompt is up, opening does nothing, so the buttons cannot appear behind the
    // question.
    if (showingQuitConfirm) {
        return;
    }
    ShowButtons();
    active = true;
    selected = 0;
    HighlightSelected();
    RefreshCursor();
}

void MenuController::Close() {
    GetOwner()->Hide();
    selected = 0;
    HideButtons();
    // A sub-screen may have left this set. Clearing it keeps a later ShowButtons from bringing
    // back the cursor of a closed menu.
    cursorHiddenWithButtons = false;
    HighlightSelected();
    RefreshCursor();
    active = false;
}

void MenuController::SelectNext() {
    selected = NextIndex(selected, static_cast<int>(buttons.size()));
    HighlightSelected();
    RefreshCursor();
}

void MenuController::SelectPrevious() {
    selected = PreviousIndex(selected, static_cast<int>(buttons.size()));
    HighlightSelected();
    RefreshCursor();
}

void MenuController::RegisterButton(IEntity* button) {
    MenuButtons* component = button != nullptr ? ButtonOf(button) : nullptr;
    if (component == nullptr) {
        return;
    }
    // Buttons that are gone leave the list, so that every one sorted below lives.
    std::erase_if(buttons, [](const EntityRef& entry) { return entry.Get() == nullptr; });
    buttons.emplace_back(button);
    // Selection sort: the highest remaining button is swapped into each place in turn.
    for (size_t place = 0; place < buttons.size(); ++place) {
        // Buttons at heights 2, 8 and 5 become 8, 2, 5 after the first pass and 8, 5, 2 after the
        // second. Index order is then top to bottom, so SelectNext moves down the screen.
        size_t highest = place;
        for (size_t other = place + 1; other < buttons.size(); ++other) {
            if (buttons[other].Get()->GetTransform()->Translation.y > buttons[highest].Get()->GetTransform()->Translation.y) {
                highest = other;
            }
        }
        std::swap(buttons[place], buttons[highest]);
    }
    // Sorting may have put another button at the old index, so the selection goes back to the top
    // one.
    selected = 0;
    HighlightSelected();
    component->registered = true;
    // A button that registers while the menu is closed stays out of sight until Open shows the
    // whole list.
    if (!active) {
        button->Hide();
    }
}

// The third coordinate is ignored, so each button keeps its own depth.
void MenuController::MoveTo(float x, float y, float) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (IEntity* button = buttons[i].Get()) {
            Vec3& translation = button->GetTransform()->Translation;
            translation.x = x;
            // For y = 0 the first three buttons stand at 5, 2 and -1.
            translation.y = y + FirstButtonRise - ButtonSpacing * static_cast<float>(i);
        }
    }
    if (MenuButtons* button = SelectedButton()) {
        Vec3 place = button->GetOwner()->GetTransform()->Translation;
        // A fixed gap, whereas PlaceCursorBeside uses one that grows with the button; the next
        // HighlightSelected places the cursor by that other rule.
        place.x -= MovedCursorGap;
        GetOwner()->GetTransform()->Translation = place;
    }
}

void MenuController::ShowButtons() {
    SetEachVisible(buttons, true);
    // The flag stays set for as long as a sub-screen is in front, even once ShowCursorBeside has
    // shown the cursor there. The cursor may therefore stand at the sub-screen's column and has to
    // be placed beside the menu's own button again.
    if (cursorHiddenWithButtons) {
        cursorHiddenWithButtons = false;
        HighlightSelected();
        RefreshCursor();
        GetOwner()->Show();
    }
}

void MenuController::HideButtons() {
    SetEachVisible(buttons, false);
    IEntity* cursor = GetOwner();
    // Only a visible cursor is remembered, so a menu whose cursor was already hidden does not gain
    // one when its buttons return.
    if (cursor->IsVisible()) {
        cursor->Hide();
        cursorHiddenWithButtons = true;
    }
}

void MenuController::ShowCursorBeside(const IEntity& button) {
    // Without the flag nothing happens, so a column that places its cursor while the menu's own
    // buttons are in front cannot pull the menu's cursor away.
    if (cursorHiddenWithButtons) {
        PlaceCursorBeside(button);
        RefreshCursor();
        GetOwner()->Show();
    }
}

void MenuController::Activate() {
    MenuButtons* button = SelectedButton();
    if (button == nullptr) {
        return;
    }
    const std::string& action = button->GetAction();
    if (action == MenuAction::Unpause) {
        ResumeGame();
    } else if (action == MenuAction::HowToPlay) {
        // Tested before anything is hidden: if the screen is gone, the buttons stay up and the
        // menu remains usable.
        if (IEntity* screen = howToScreen.Get()) {
            ShowAtCamera(*screen);
            HideButtons();
            showingHowTo = true;
            // The sprite still shows the page it was closed on, so both the index and the picture
            // go back to the first.
            howToPage = 0;
            ShowPage(howToScreen, howToPage);
        }
    } else if (action == MenuAction::MainMenu) {
        AskToConfirm(true, false);
    } else if (action == MenuAction::Quit) {
        // Neither flag set is the prompt's case for ending the game.
        AskToConfirm(false, false);
    } else if (action == MenuAction::Restart) {
        AskToConfirm(false, true);
    } else if (action == MenuAction::Options) {
        if (OptionsMenu* screen = options.Get()) {
            // The buttons go first, so that the cursor goes to the options' column.
            HideButtons();
            screen->Show();
            showingOptions = true;
        }
    } else if (action == MenuAction::Credits) {
        if (IEntity* screen = creditsScreen.Get()) {
            ShowAtCamera(*screen);
            HideButtons();
            showingCredits = true;
        }
    } else {
        Paused = false;
        Close();
        // Uses the button fetched at the top, because Close has reset selected to 0 and asking
        // again would give the topmost button's level.
        button->GoToLevel();
        UnpauseAllSound();
    }
}

void MenuController::ResumeGame() {
    // Sent as a message instead of calling Close directly, so that it reaches whatever is
    // registered for menu messages. Without a dispatcher only the unpausing below takes place.
    SendMenuMessage(MenuMessage::Close);
    Paused = false;
    UnpauseAllSound();
}

void MenuController::NextHowToPage() {
    // Wraps from page 2 to page 0, as PreviousHowToPage does from 0 to 2.
    howToPage = NextIndex(howToPage, HowToPageCount);
    ShowPage(howToScreen, howToPage);
}

void MenuController::PreviousHowToPage() {
    howToPage = PreviousIndex(howToPage, HowToPageCount);
    ShowPage(howToScreen, howToPage);
}

void MenuController::CloseHowTo() {
    showingHowTo = false;
    // Accepts a screen that has been destroyed, so the buttons come back in that case too.
    SetVisible(howToScreen.Get(), false);
    ShowButtons();
}

void MenuController::CloseCredits() {
    showingCredits = false;
    SetVisible(creditsScreen.Get(), false);
    ShowButtons();
}

void MenuController::HighlightSelected() {
    if (buttons.empty()) {
        return;
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (const IEntity* object = buttons[i].Get()) {
            MenuButtons* button = ButtonOf(object);
            button->highlighted = static_cast<int>(i) == selected;
            // Applied now and not left to the button's next Update, because PlaceCursorBeside
            // below reads the enlarged scale.
            button->ApplyHighlight();
        }
    }
    const IEntity* selectedObject = static_cast<size_t>(selected) < buttons.size() ? buttons[static_cast<size_t>(selected)].Get() : nullptr;
    if (selectedObject != nullptr) {
        PlaceCursorBeside(*selectedObject);
    }
}

void MenuController::PlaceCursorBeside(const IEntity& button) {
    const Transform& beside = *button.GetTransform();
    Vec3 place = beside.Translation;
    // A button with a base scale x of 4 is 6 when highlighted, so the cursor stands 1.5 x 6 = 9
    // units to its left.
    place.x -= CursorGapPerScale * beside.Scale.x;
    GetOwner()->GetTransform()->Translation = place;
}

// HighlightSelected and PlaceCursorBeside write only the translation; callers that need the world
// transform to match it at once call this after them.
void MenuController::RefreshCursor() { GetOwner()->GetTransform()->UpdateWorld(); }

// Touches neither the prompt nor the options screen, so it works when their objects no longer
// exist.
void MenuController::CloseLostScreen() {
    showingQuitConfirm = false;
    showingOptions = false;
    ShowButtons();
}

void MenuController::ShowAtCamera(IEntity& screen) {
    // Read at each showing, because the camera may have moved since Initialize made the screen.
    Vec3 place = MainCameraPosition();
    place.z = ShownScreenDepth;
    screen.GetTransform()->Translation = place;
    screen.Show();
}

void MenuController::AskToConfirm(bool goToMenu, bool restart) {
    ConfirmDestroy* prompt = confirmPrompt.Get();
    if (prompt == nullptr) {
        return;
    }
    // The buttons go first, so that the cursor goes to the prompt's column.
    HideButtons();
    // Both flags are written every time, so a mode left from an earlier question cannot decide
    // this one.
    prompt->goToMenu = goToMenu;
    prompt->restart = restart;
    prompt->Place();
    prompt->Show();
    showingQuitConfirm = true;
}

// Null when the list is empty, the index is past its end or the button has been destroyed;
// Activate then does nothing and MoveTo leaves the cursor where it was.
MenuButtons* MenuController::SelectedButton() const {
    const IEntity* button = static_cast<size_t>(selected) < buttons.size() ? buttons[static_cast<size_t>(selected)].Get() : nullptr;
    return button != nullptr ? ButtonOf(button) : nullptr;
}
