#pragma once

// Below this height a body or a head has fallen out of the level: levels keep their floor above it.
constexpr float FallOutHeight = 21.0f;
