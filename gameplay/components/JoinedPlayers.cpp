/*
 * Keeps the one shared join table and clears single entries by index.
 */
#include "gameplay/components/JoinedPlayers.hpp"

// Starts zeroed, so no pad counts as joined.
std::array<int32_t, 4> PlayersThatHaveJoined{};

void ClearJoinedPlayer(int controllerNumber) {
    if (controllerNumber >= 0 && controllerNumber < static_cast<int>(PlayersThatHaveJoined.size())) {
        PlayersThatHaveJoined[controllerNumber] = 0;
    }
}
