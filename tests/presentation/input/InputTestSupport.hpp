/*
 * Provides the log and the fixture through which input tests observe an InputManager. The scripted
 * source supplies keys and pads, Update turns them into messages, and the shared dispatcher passes
 * these to MessageLog, which keeps copies and text lines. A test sets the source, calls Frame and
 * then reads the log, which holds only what that one update sent. A derived fixture that overrides
 * SetUp or TearDown has to call the versions here, since they register and unregister the log.
 */
#pragma once

#include "engine/app/GameState.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "platform/input/ScriptedInputSource.hpp"
#include "presentation/input/GamepadMessage.hpp"
#include "presentation/input/InputManager.hpp"
#include "presentation/input/KeyboardMessage.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace InputTest {

inline constexpr float FrameTime = 1.0f / 60.0f;

// Keeps every gamepad and keyboard message it receives, and a line per message in arrival
// order: a short one naming it, and one with every field.
class MessageLog : public MessageListener {
public:
    void OnMessage(const Message* message) override {
        if (message->type == GamepadMessageType) {
            const GamepadMessage& pad = *static_cast<const GamepadMessage*>(message);
            pads.push_back(pad);
            order.push_back(Summary(pad));
            full.push_back(Describe(pad));
        } else {
            // Whatever is not a gamepad message is cast to KeyboardMessage, so the log may be
            // registered for these two types only.
            const KeyboardMessage& key = *static_cast<const KeyboardMessage*>(message);
            keys.push_back(key);
            order.push_back(Summary(key));
            full.push_back(Describe(key));
        }
    }

    void Clear() {
        pads.clear();
        keys.clear();
        order.clear();
        full.clear();
    }

    static std::string Summary(const GamepadMessage& m) {
        if (m.button == AxisMessageButton) {
            return "pad " + std::to_string(m.pad) + " axes";
        }
        // Triggered wins over held, and a message with neither flag reads as released without a
        // look at m.released. Describe prints all three flags.
        const char* state = m.triggered ? "triggered" : m.held ? "held" : "released";
        return "pad " + std::to_string(m.pad) + " button " + std::to_string(m.button) + " " + state;
    }

    static std::string Summary(const KeyboardMessage& m) {
        // The state is the index: 0 is held, 1 released, 2 triggered. Another value would read
        // outside the array.
        static const char* const States[] = {"held", "released", "triggered"};
        return "key " + std::to_string(m.virtualKey) + " " + States[m.state];
    }

    static std::string Describe(const GamepadMessage& m) {
        char text[400];
        // Nine significant digits tell any two different finite floats apart, so equal lines mean
        // equal values. The flags print as one group: triggered alone gives 100.
        std::snprintf(text, sizeof text, "pad %d button %d dt %.9g paused %d flags %d%d%d sticks %.9g %.9g %.9g %.9g triggers %.9g %.9g states %d %d %d %d",
                      m.pad, m.button, m.frameTime, m.paused, m.triggered, m.held, m.released, m.leftStickX, m.leftStickY, m.rightStickX,
                      m.rightStickY, m.leftTrigger, m.rightTrigger, m.leftStickState, m.rightStickState, m.leftTriggerState, m.rightTriggerState);
        return text;
    }

    static std::string Describe(const KeyboardMessage& m) {
        char text[100];
        std::snprintf(text, sizeof text, "key %d state %d dt %.9g", m.virtualKey, m.state, m.frameTime);
        return text;
    }

    std::vector<GamepadMessage> pads;
    std::vector<KeyboardMessage> keys;
    std::vector<std::string> order;
    std::vector<std::string> full;
};

// Scripted keys and pads, a log registered for gamepad and keyboard messages, and the game
// neither paused nor in a gameplay level.
class InputFixture : public testing::Test {
protected:
    void SetUp() override {
        GameState = MenuState;
        Paused = false;
        MessageDispatcher::Instance->Register(GamepadMessageType, &log);
        MessageDispatcher::Instance->Register(KeyboardMessageType, &log);
    }

    void TearDown() override {
        // The dispatcher holds the address of log, which dies with the fixture, so it has to be
        // taken out here. Resetting the globals keeps one test from changing the start of the
        // next.
        MessageDispatcher::Instance->Unregister(GamepadMessageType, &log);
        MessageDispatcher::Instance->Unregister(KeyboardMessageType, &log);
        GameState = MenuState;
        Paused = false;
    }

    // A fresh log, then one input update.
    void Frame(InputManager& input, float dt = FrameTime) {
        log.Clear();
        input.Update(dt);
    }

    Platform::ScriptedInputSource source;
    MessageLog log;
};

}  // namespace InputTest
