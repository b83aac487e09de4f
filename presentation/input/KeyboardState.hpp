#pragma once

#include <array>
#include <cstdint>

// The keyboard and mouse buttons by Windows virtual-key number, this frame and the one before,
// and the keyboard messages that tell their changes.
class KeyboardState {
public:
    static constexpr int KeyCount = 256;

    // Every key up, now and before.
    void Clear();
    // Reads every key, then sends a keyboard message for each key that is down now or was down
    // before, in key order.
    void Update(float dt);

    // Keys outside 0-255 are never down, triggered or released.
    bool IsKeyDown(int key) const;
    bool IsKeyTriggered(int key) const;
    bool IsKeyReleased(int key) const;
    bool IsAnyKeyTriggered() const;

private:
    void Poll();
    void SendMessages(float dt) const;

    // 1 while the key is down, else 0.
    std::array<uint8_t, KeyCount> previous{};
    std::array<uint8_t, KeyCount> current{};
};
