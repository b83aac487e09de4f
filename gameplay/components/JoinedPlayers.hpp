#pragma once

#include <array>
#include <cstdint>

// Which pads have joined the game, by controller number: non-zero for a pad that plays. Scripts
// read and write it; a player or a head that leaves clears its entry.
extern std::array<int32_t, 4> PlayersThatHaveJoined;

// Clears the entry of the controller number; numbers outside 0-3 change nothing.
void ClearJoinedPlayer(int controllerNumber);
