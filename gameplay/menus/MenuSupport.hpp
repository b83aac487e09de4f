#pragma once

#include "engine/objects/EntityRef.hpp"
#include "engine/objects/Vec3.hpp"

#include <string>
#include <vector>

class IEntity;
class SoundManager;

// The main-menu level, which every screen and the confirm prompt's "yes" lead to.
inline constexpr const char* MainMenuLevel = "Level_Menu";

// The current camera's position; the origin while there is no graphics system.
Vec3 MainCameraPosition();

// The engine's sound system, or null when there is none.
SoundManager* RunningSound();
void PauseAllSound();
void UnpauseAllSound();

// A new white overlay sprite object of the factory showing the texture's sprite; null when no
// object could be made.
IEntity* CreateOverlayObject(const std::string& name, const std::string& textureName, Vec3 at);
// Gives the object the marker that keeps its sprite animating while the game is paused.
void MarkAsMenuOverlay(IEntity& object);

void MultiplyScale(IEntity& object, float x, float y, float z);
// Objects that are gone are left out.
void SetEachVisible(const std::vector<EntityRef>& objects, bool visible);
