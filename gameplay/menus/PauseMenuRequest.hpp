#pragma once

#include "engine/objects/Vec3.hpp"

// Asks the pause menu to open where the camera looks: a MoveTo menu message with the camera's
// position, then an Open message, both through the message dispatcher when there is one.
void RequestPauseMenu(const Vec3& cameraPosition);
