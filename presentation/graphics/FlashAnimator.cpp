/*
 * Plays keyframe animation on one body part by turning tracks into tween sequences ahead of time.
 * Initialize builds a sequence for each state in the head's or the runner's table and keeps it in
 * states; SetState copies one into the owner's own sequence, which does the moving. Update plays
 * nothing itself: it only releases the lock and counts down to destruction. PoseOf is the single
 * place where keyframes become transform values, both for the tweens and for poses applied at
 * once.
 */
#include "presentation/graphics/FlashAnimator.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/factory/FlashTrack.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/actions/Action.hpp"
#include "gameplay/actions/ActionGroup.hpp"
#include "gameplay/actions/ActionSequence.hpp"

#include <array>
#include <cstdio>

namespace {

constexpr int LinearEase = 0;
constexpr const char* JumpState = "Runner_Jump";
constexpr const char* DoubleJumpState = "Runner_DoubleJump";
constexpr const char* FallIdleState = "Runner_Fall_Idle";
constexpr const char* HeadIdleState = "Head_Idle";
constexpr const char* RunnerIdleState = "Runner_Idle";

// The values of the part's local transform that keyframes move: translation x and y, rotation
// z, scale x and y.
std::array<float*, FlashAnimator::PoseSize> PoseTargets(Transform& transform) {
    // Same order as the values PoseOf returns: BuildState and ApplyKeyframe pair the two arrays by
    // index.
    return {&transform.Translation.x, &transform.Translation.y, &transform.Rotation.z, &transform.Scale.x, &transform.Scale.y};
}

}  // namespace

const FlashAnimator::StateRow FlashAnimator::HeadStates[5] = {
    {"Head_Hop_Crouch", false}, {"Head_Hop_Down", false}, {"Head_Hop_Up", false}, {"Head_Hop_Recovery", false}, {HeadIdleState, true},
};

const FlashAnimator::StateRow FlashAnimator::RunnerStates[14] = {
    {"Runner_Run", true},         {RunnerIdleState, true},        {DoubleJumpState, false},        {"Runner_HeadGrab", false},
    {"Runner_HeadPickup", false}, {"Runner_HeadPlace", false},    {JumpState, false},              {"Runner_Pickup", false},
    {"Runner_Pickup_Idle", true}, {"Runner_Pickup_Throw", false}, {"Runner_Throw", false},         {FallIdleState, true},
    {"Runner_Slide", false},      {"Runner_Slide_Recovery", false},
};

FlashAnimator::FlashAnimator(IEntity* owner, const std::string& partName)
    : IComponent(ComponentType::FlashAnimator, owner, "component", true), partName(partName), liveOwner(owner) {}

FlashAnimator::~FlashAnimator() {
    IEntity* owner = liveOwner.Get();
    if (owner != nullptr && owner->Actions != nullptr) {
        ActionSequence::Of(*owner)->Clear();
    }
}

FlashAnimator* FlashAnimator::Construct(IEntity* owner, const std::string& partName) {
    return owner != nullptr && !owner->RefusesWhileDestroyed("Construct") ? new FlashAnimator(owner, partName) : nullptr;
}

bool FlashAnimator::Initialize() {
    // Checked before building, because BuildState goes straight to the owner's transform.
    if (liveOwner.Get() == nullptr) {
        return false;
    }
    if (independentHead) {
        for (const StateRow& row : HeadStates) {
            BuildState(row.name, row.loops);
        }
    } else {
        for (const StateRow& row : RunnerStates) {
            BuildState(row.name, row.loops);
        }
    }
    Action::GetSequence(GetOwner()->Actions);
    // Sets the pose only. No state is current yet, so nothing plays until SetState is called.
    ResetToIdle();
    return true;
}

void FlashAnimator::Update(float dt) {
    const ActionSequence* actions = ActionSequence::Of(*GetOwner());
    if (animationLocked && actions != nullptr && !actions->IsRunning()) {
        animationLocked = false;
    }
    if (destroyAfterDelay) {
        destroyTimer += dt;
        // The timer is not reset, so the request is repeated at each update until the object is
        // gone, and a missing factory only delays it.
        if (destroyTimer > DestroyDelay && FactoryAccess::Instance != nullptr) {
            FactoryAccess::Instance->DestroyObject(GetOwner()->GetId());
        }
    }
}

void FlashAnimator::BuildState(const std::string& state, bool loops) {
    auto sequence = std::make_unique<ActionSequence>();
    sequence->Looping = loops;
    // The steps stay with this animator, so that the state can be played again and again.
    sequence->ClearActions = false;
    const FlashTrack* track = FindTrack(state);
    const size_t count = track != nullptr ? track->keyframes.size() : 0;
    // The tweens are given addresses inside the owner's transform, so the built states are usable
    // only while that transform lives.
    const std::array<float*, PoseSize> targets = PoseTargets(*GetOwner()->GetTransform());
    // The duration of the keyframe about to be added; the end of each pass sets it for the next
    // one. "Runner_Fall_Idle" thus takes 0.1 s for its first keyframe and 1/90 s for each later
    // one.
    float step = state == FallIdleState ? FallIdleFirstStep : StepDuration;
    for (size_t i = 0; i < count; ++i) {
        const Pose pose = PoseOf(track->keyframes[i]);
        ActionGroup* group = Action::Group(sequence.get());
        for (size_t value = 0; value < PoseSize; ++value) {
            Action::PointerProperty(group, targets[value], pose[value], step, LinearEase);
        }
        // A jump lands slowly: its last keyframe takes twelve steps.
        if (i + 2 == count && (state == JumpState || state == DoubleJumpState)) {
            // Reached on the last keyframe but one, so the longer step applies to the last: with
            // 10 keyframes, i = 8 sets 12/90, about 0.133 s, for i = 9. A track of one keyframe
            // never gets here. Writing i + 2 == count also avoids the unsigned wrap of count - 2
            // on short tracks.
            step *= LandingStepFactor;
        } else if (state == FallIdleState) {
            step = StepDuration;
        }
    }
    std::unique_ptr<ActionSequence>& slot = states[state];
    // The assignment below destroys the old sequence. Left alone, current would point at freed
    // memory, and a new sequence at the same address could pass for the one already playing.
    if (slot.get() == current) {
        current = nullptr;
    }
    slot = std::move(sequence);
}

void FlashAnimator::SetState(const std::string& state, bool applyFirst) {
    const auto found = states.find(state);
    // Compares with the last state set, which stays current after a state that does not loop has
    // ended; another state must be set before it can be played again.
    if (found == states.end() || found->second.get() == current) {
        return;
    }
    current = found->second.get();
    ActionSequence* actions = Action::GetSequence(GetOwner()->Actions);
    // The copy shares the state's steps and starts where the state's sequence stands: before
    // its first keyframe.
    *actions = *current;
    // The sequence is already in place here, so a missing or empty track costs only the jump to
    // the first pose.
    const FlashTrack* track = FindTrack(state);
    if (!applyFirst || track == nullptr) {
        return;
    }
    if (track->keyframes.empty()) {
        std::puts("Animation is not loading correctly; check that all body part names are valid in the JSON file.");
        std::puts("('Face' should be renamed 'Chestplate', is the usual problem.)");
        return;
    }
    // Without this, the first tween would carry the part from wherever it is to the first keyframe
    // over one step.
    ApplyKeyframe(track->keyframes.front());
}

void FlashAnimator::ResetToIdle() {
    const FlashTrack* track = FindTrack(independentHead ? HeadIdleState : RunnerIdleState);
    if (track != nullptr && !track->keyframes.empty()) {
        ApplyKeyframe(track->keyframes.front());
    }
}

const ActionSequence* FlashAnimator::GetStateSequence(const std::string& state) const {
    const auto found = states.find(state);
    return found != states.end() ? found->second.get() : nullptr;
}

FlashTrack* FlashAnimator::FindTrack(const std::string& state) const {
    // Part "Chestplate" in state "Runner_Run" looks up "Runner_Run_Chestplate". Without a registry
    // the result is null, which callers treat as a missing track.
    return FactoryAccess::Instance != nullptr ? FactoryAccess::Instance->GetFlashAnimation(state + "_" + partName) : nullptr;
}

FlashAnimator::Pose FlashAnimator::PoseOf(const FlashKeyframe& keyframe) const {
    // With the default offsets, x 256 and y 64 give 256 / 128 + 0 = 2 and 0.5 - 64 / 128 = 0.
    // Turning y upwards reverses the sense of rotation, hence the subtraction there too. Built
    // states hold the offsets of the time they were built, so a later change reaches them only
    // through BuildState, while ApplyKeyframe uses it at once.
    return {keyframe.x / SourcePixelsPerUnit + PositionOffset.x, PositionOffset.y - keyframe.y / SourcePixelsPerUnit,
            RotationOffset.z - keyframe.rotation, keyframe.scaleX * ScaleOffset.x, keyframe.scaleY * ScaleOffset.y};
}

void FlashAnimator::ApplyKeyframe(const FlashKeyframe& keyframe) {
    const std::array<float*, PoseSize> targets = PoseTargets(*GetOwner()->GetTransform());
    const Pose pose = PoseOf(keyframe);
    for (size_t value = 0; value < PoseSize; ++value) {
        *targets[value] = pose[value];
    }
}
