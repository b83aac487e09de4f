#pragma once

#include "engine/app/Engine.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/app/GameState.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/levels/LevelFlow.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/menus/MenuController.hpp"
#include "platform/audio/AudioRecording.hpp"
#include "platform/audio/StudioSystem.hpp"
#include "platform/input/ScriptedInputSource.hpp"
#include "platform/os/MessageBox.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"
#include "presentation/input/GamepadMessage.hpp"
#include "presentation/input/InputManager.hpp"
#include "presentation/input/KeyboardMessage.hpp"
#include "presentation/sound/SoundManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Windows virtual-key numbers the menus and screens read.
namespace Keys {
inline constexpr int Enter = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
}  // namespace Keys

// The game started over the repository's own assets, headless, with keys and pads that the test
// drives. Levels are loaded and started as the frame loop does it; the test runs their objects
// frame by frame and sends input messages itself.
class RunningGameTest : public testing::Test {
protected:
    void SetUp() override {
        Platform::SetMessageBoxSink([this](const char* text, const char*) { messages.emplace_back(text); });
        keys.SetPadConnected(0, true);
        engine = new Engine("Quorrin", resolution, false, nullptr);
        ASSERT_TRUE(engine->Initialize());
    }

    void TearDown() override {
        engine->Shutdown();
        delete engine;
        // The dispatcher outlives the engine: the listeners of the last level go as a level end sends them.
        MessageDispatcher::Instance->Clear();
        Platform::SetMessageBoxSink(nullptr);
        GameState = MenuState;
        Paused = false;
    }

    // Ends the running level, if any, then loads and starts the named one.
    void StartLevelNamed(const std::string& name) {
        if (FactoryAccess::Instance->GetObjectCount() > 0) {
            EndLevel();
        }
        SetNextLevel(MenuState, name);
        LoadNextLevel();
        StartLevel();
    }

    // A frame of the level as far as the menus see it: input, the objects unless paused, sprites.
    void RunFrame(float dt = 1.0f / 60.0f) {
        engine->input->Update(dt);
        if (!Paused) {
            engine->factory->Update(dt);
        }
        engine->graphics->Update(dt);
    }

    // A key that went down this frame, as the input system reports it.
    static void PressKey(int key) {
        KeyboardMessage message;
        message.virtualKey = key;
        message.state = KeyTriggered;
        MessageDispatcher::Instance->Send(&message);
    }

    static void PressButton(int button) {
        GamepadMessage message;
        message.button = button;
        message.triggered = true;
        MessageDispatcher::Instance->Send(&message);
    }

    // The left stick just pushed to (x, y).
    static void PushStick(float x, float y) {
        GamepadMessage message;
        message.leftStickX = x;
        message.leftStickY = y;
        message.leftStickState = AxisTriggered;
        MessageDispatcher::Instance->Send(&message);
    }

    // Holds the key through the next input update, then lets it go.
    void TapKey(int key) {
        keys.SetKeyDown(key, true);
        engine->input->Update(0.0f);
        keys.SetKeyDown(key, false);
    }

    // Pad 0 holds exactly these buttons (XInput button bits) from the next input update on.
    void HoldPadButtons(uint16_t buttons) {
        Platform::XINPUT_GAMEPAD pad{};
        pad.wButtons = buttons;
        keys.SetPad(0, pad);
    }

    // Moves the menu's highlight down to the button.
    static void Select(const MenuController& menu, int index) {
        while (menu.GetSelected() != index) {
            PressKey(Keys::Down);
        }
    }

    // Whether every button of the menu shows.
    static bool ButtonsShown(const MenuController& menu) {
        bool shown = true;
        for (IEntity* button : menu.GetButtons()) {
            shown = shown && button->IsVisible();
        }
        return shown;
    }

    IEntity* Find(const std::string& name) const { return engine->factory->FindObjectByName(name); }

    // Every live object of the name, in id order.
    std::vector<IEntity*> FindAll(const std::string& name) const {
        std::vector<IEntity*> found;
        for (IEntity* object : engine->factory->GetObjects()) {
            if (object != nullptr && object->Name == name) {
                found.push_back(object);
            }
        }
        return found;
    }

    static std::string ShownState(const IEntity& object) { return object.sprite->GetCurrentSprite()->GetStateName(); }
    static std::string ShownTexture(const IEntity& object) {
        const Vorn::String name = object.sprite->GetCurrentSprite()->GetName();
        return std::string(name.Data(), name.Size());
    }

    static const Vec3& TranslationOf(const IEntity& object) { return object.GetTransform()->Translation; }
    static const Vec3& ScaleOf(const IEntity& object) { return object.GetTransform()->Scale; }

    // The paused flag of the last pause or unpause of all sound.
    bool SoundPaused() const {
        bool paused = false;
        for (const Platform::AudioCallRecord& call : engine->sound->GetStudioSystem()->GetRecording()->Calls()) {
            if (call.call == Platform::AudioCall::SetGroupPaused) {
                paused = call.value != 0.0f;
            }
        }
        return paused;
    }

    // The row of the resolution table the windowed game starts in.
    int resolution = 0;
    Platform::ScriptedInputSource keys;
    Engine* engine = nullptr;
    std::vector<std::string> messages;
};
