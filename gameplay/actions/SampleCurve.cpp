/*
 * Maps an integer kind to the ease function that a tween then samples, keeping the linear default
 * for a kind outside the table.
 */
#include "gameplay/actions/SampleCurve.hpp"

#include <cstdio>

namespace {

// Kinds index this table directly, so its order must match the header's numbering.
constexpr EaseFunction EasesByKind[SampleCurve::KindCount] = {
    EaseLinear,
    EaseQuadIn, EaseQuadInOut, EaseQuadOut,
    EaseCubicIn, EaseCubicInOut, EaseCubicOut,
    EaseQuartIn, EaseQuartInOut, EaseQuartOut,
    EaseQuintIn, EaseQuintInOut, EaseQuintOut,
};

}  // namespace

SampleCurve::SampleCurve(int kind) {
    if (kind >= 0 && kind < KindCount) {
        ease = EasesByKind[kind];
        return;
    }
    std::fputs("This ease is not yet implemented. Using Linear as default.\n", stdout);
    std::fflush(stdout);
}
