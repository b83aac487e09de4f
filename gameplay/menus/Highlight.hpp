#pragma once

#include "engine/objects/Vec3.hpp"

// Every menu shows its choice by size: the highlighted button is this many times its base
// scale on all three axes, every other button has its base scale.
inline constexpr float HighlightFactor = 1.5f;

inline Vec3 HighlightScale(Vec3 base, bool highlighted) {
    const float factor = highlighted ? HighlightFactor : 1.0f;
    return {base.x * factor, base.y * factor, base.z * factor};
}

// The index after / before index among count choices, wrapping around; 0 when there are none.
inline int NextIndex(int index, int count) { return index + 1 < count ? index + 1 : 0; }
inline int PreviousIndex(int index, int count) { return index > 0 ? index - 1 : (count > 0 ? count - 1 : 0); }
