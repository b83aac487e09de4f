#pragma once

#include "engine/objects/Vec3.hpp"

class IEntity;

// A new visible object of the factory at the origin with the scale and a sprite renderer in
// black, state "idle", in the graphics system's sprite list: the picture of a splash screen,
// which then adds its sprites. Null when no object could be made.
IEntity* CreateScreenEntity(Vec3 scale);

// The main camera clears the view to black, so that a screen's black picture fills the view
// however much wider than the picture the view is.
void ClearViewToBlack();
