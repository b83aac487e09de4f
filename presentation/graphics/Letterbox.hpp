#pragma once

#include "engine/app/ResolutionTable.hpp"
#include "platform/graphics/DeviceTypes.hpp"

// The game's picture on a screen of screenWidth x screenHeight pixels. Fullscreen it has the
// shape of the resolution's aspect, as large as fits and centred, with bars where the screen's
// shape differs; windowed it is the resolution's size, all of the window's back buffer. The
// depth range is left at 0-1.
Platform::Viewport LetterboxViewport(const Resolution& resolution, unsigned screenWidth, unsigned screenHeight, bool fullscreen);
