/*
 * Runs one step definition at a time. Start resets the shared state and copies in what the step
 * needs, then Update hands the time step to the handler for the kind, which sets running and done
 * when the step ends. Tween values leave through Write, into memory or a script setter. Script
 * code called on the way can start or stop this same instance, so the flags are settled before
 * such a call, and the starts counter is compared after it where more work follows.
 */
#include "gameplay/actions/Action.hpp"

#include "gameplay/actions/ActionGroup.hpp"
#include "gameplay/actions/ActionScriptCalls.hpp"
#include "presentation/graphics/NumberConversion.hpp"

void Action::Start(const ActionProperty& definition) {
    ++starts;
    const uint32_t thisStart = starts;
    kind = definition.Kind;
    target = nullptr;
    start = {};
    end = {};
    elapsed = 0.0f;
    duration = 0.0f;
    running = true;
    done = false;
    group = nullptr;
    property = Mivra::Any();

    switch (kind) {
        case ActionKind::Delay:
            duration = definition.Duration;
            return;
        case ActionKind::Call:
            // Done is set before the callback, so that a step which the callback starts on this
            // instance keeps its own flags. With a duration of 0, the next Update clears running
            // in StepDelay.
            done = true;
            if (ActionScriptCalls* calls = ActionScriptCalls::Installed(); calls != nullptr) {
                calls->CallDelegate(definition.Callback);
            }
            return;
        case ActionKind::Group: {
            group = definition.Group;
            // The group must outlive its own start even when a script step in it restarts this
            // instance.
            const std::shared_ptr<ActionGroup> starting = group;
            if (starting != nullptr) {
                starting->Start();
            }
            return;
        }
        default:
            break;
    }

    const int size = ValueSize(kind);
    duration = definition.Duration;
    end = definition.End;
    integerEnd = definition.IntegerEnd;
    curve = SampleCurve(definition.Ease);
    if (IsPointerTween(kind)) {
        target = definition.Target;
        for (int i = 0; i < size; ++i) {
            start[i] = target[i];
        }
        return;
    }
    property = definition.Property;
    // Read into a local, as the getter may start another step here, whose start value must not be
    // overwritten. With no script calls installed it stays zero and the tween begins from 0.
    Values current{};
    if (ActionScriptCalls* calls = ActionScriptCalls::Installed(); calls != nullptr) {
        if (kind == ActionKind::PropertyInteger) {
            current[0] = static_cast<float>(calls->GetInteger(definition.Property));
        } else {
            calls->GetReals(definition.Property, current.data(), size);
        }
    }
    if (starts == thisStart) {
        start = current;
    }
}

void Action::Update(float dt) {
    if (!running) {
        return;
    }
    switch (kind) {
        case ActionKind::Delay:
        case ActionKind::Call:
            StepDelay(dt);
            break;
        case ActionKind::Group:
            StepGroup(dt);
            break;
        default:
            StepTween(dt);
            break;
    }
}

void Action::Stop() {
    // The changed count tells a Start or StepTween that is waiting on a script call that the
    // instance is no longer its own.
    ++starts;
    running = false;
}

void Action::StepDelay(float dt) {
    elapsed += dt;
    // A delay of 0.5 with updates of 0.2 reaches 0.6 in the third and ends there; the excess 0.1
    // is dropped.
    if (elapsed >= duration) {
        elapsed = duration;
        running = false;
        done = true;
    }
}

void Action::StepGroup(float dt) {
    if (group == nullptr || group->IsFinished()) {
        running = false;
        done = true;
        return;
    }
    // Kept alive through its update, in which script steps may restart this instance.
    const std::shared_ptr<ActionGroup> updating = group;
    updating->Update(dt);
}

void Action::StepTween(float dt) {
    const uint32_t thisStart = starts;
    if (duration <= 0.0f) {
        // Every ease divides by the duration: store the end value alone rather than the NaN or
        // infinity that the curve gives.
        elapsed = duration;
        running = false;
        done = true;
        StoreEnd();
        return;
    }
    Values value{};
    const int size = ValueSize(kind);
    for (int i = 0; i < size; ++i) {
        // Sampled before time advances, so the first update gives the value at time 0. With a
        // duration of 1 and updates of 0.5, the second samples at 0.5, then reaches 1 and stores
        // the end as well.
        value[i] = curve.Sample(elapsed, start[i], end[i], duration);
    }
    elapsed += dt;
    if (DiffersFromEnd(value)) {
        Store(value);
        if (starts != thisStart) {
            return;
        }
    }
    if (elapsed >= duration) {
        // The flags are set before the last store, since its setter may start a new step whose
        // flags must stand.
        elapsed = duration;
        running = false;
        done = true;
        StoreEnd();
    }
}

bool Action::DiffersFromEnd(const Values& values) const {
    if (kind == ActionKind::PropertyInteger) {
        // With an end of 10, 9.7 truncates to 9 and is sent, while 10.2 truncates to 10 and is
        // left to StoreEnd.
        return TruncateToInt(values[0]) != integerEnd;
    }
    for (int i = 0; i < ValueSize(kind); ++i) {
        // A NaN differs from everything.
        if (!(values[i] == end[i])) {
            return true;
        }
    }
    return false;
}

void Action::Store(const Values& values) { Write(values, TruncateToInt(values[0])); }

void Action::StoreEnd() { Write(end, integerEnd); }

void Action::Write(const Values& reals, int32_t integer) {
    const int size = ValueSize(kind);
    if (IsPointerTween(kind)) {
        for (int i = 0; i < size; ++i) {
            target[i] = reals[i];
        }
        return;
    }
    ActionScriptCalls* calls = ActionScriptCalls::Installed();
    if (calls == nullptr) {
        return;
    }
    // The setter may start another step on this instance, which replaces the property value:
    // the call works on its own copy.
    const Mivra::Any setter = property;
    if (kind == ActionKind::PropertyInteger) {
        calls->SetInteger(setter, integer);
    } else {
        calls->SetReals(setter, reals.data(), size);
    }
}
