#pragma once

#include "script/vm/Any.hpp"
#include "script/vm/Delegate.hpp"

#include <array>
#include <cstdint>
#include <memory>

class ActionGroup;

// What a step does.
enum class ActionKind : uint8_t {
    Delay,
    Call,
    Group,
    // Tweens of a value in engine memory.
    PointerReal,
    PointerReal3,
    PointerReal4,
    // Tweens of a script property.
    PropertyInteger,
    PropertyReal,
    PropertyReal2,
    PropertyReal3,
    PropertyReal4,
};

bool IsPointerTween(ActionKind kind);
bool IsPropertyTween(ActionKind kind);
// The number of floats in a tween's value: 1 to 4 (1 for an Integer); 0 for other kinds.
int ValueSize(ActionKind kind);

// The definition of one step, made by the builders of Action and held by the sequences and
// groups it was added to; an Action instance runs it. Starting a definition only reads it, so
// one definition can be started many times (a looping sequence, a group that restarts) and be
// shared by copies of a sequence; it lives as long as something holds it.
struct ActionProperty {
    explicit ActionProperty(ActionKind kind) : Kind(kind) {}

    ActionKind Kind;
    // Group steps: the group they start.
    std::shared_ptr<ActionGroup> Group;
    // Pointer tweens: the first float of the value. It must stay valid while the step can run.
    float* Target = nullptr;
    // Call steps: the step's own copy of the callback, holding a reference to its this object.
    Mivra::Delegate Callback;
    // Property tweens: the property delegate, holding a reference to the property's object.
    Mivra::Any Property;
    // The first ValueSize floats are used; an Integer end is stored converted to float.
    std::array<float, 4> End{};
    // Integer tweens: the end value itself, which a float cannot always hold.
    int32_t IntegerEnd = 0;
    // Seconds; a Delay's length.
    float Duration = 0.0f;
    // The SampleCurve kind.
    int Ease = 0;
};
