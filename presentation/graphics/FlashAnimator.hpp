#pragma once

#include "engine/objects/IComponent.hpp"
#include "engine/objects/Vec3.hpp"

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <string>

class ActionSequence;
struct FlashKeyframe;
struct FlashTrack;

// Component type 7: moves, turns and scales one body part of a cut-out figure by the keyframes
// of the asset registry's body-part tracks. Initialize turns the part's track of every
// animation state into a ready-made action sequence, one group of five tweens per keyframe;
// setting a state copies its sequence into the part object's own sequence, which the object
// plays from the next frame. Keyframes are in source pixels with y pointing down, 128 to one
// world unit, and land in the part's local transform moved by the offsets.
class FlashAnimator : public IComponent {
public:
    // The class's script type, defined with its binding.
    Mivra::BoundType* GetDerivedType() const override;

    // The states of a detached head, then those of the runner, with their looping flags.
    struct StateRow {
        const char* name;
        bool loops;
    };
    static const StateRow HeadStates[5];
    static const StateRow RunnerStates[14];

    // Every keyframe step lasts this long, whatever rate the animation was exported at.
    static constexpr float StepDuration = 1.0f / 90.0f;
    // The first step of "Runner_Fall_Idle".
    static constexpr float FallIdleFirstStep = 0.1f;
    // The last step of "Runner_Jump" and "Runner_DoubleJump" is this many steps long.
    static constexpr float LandingStepFactor = 12.0f;
    static constexpr float SourcePixelsPerUnit = 128.0f;
    // Seconds after which a part that flies off is destroyed.
    static constexpr float DestroyDelay = 4.0f;

    FlashAnimator(IEntity* owner, const std::string& partName);
    // Clears the owner's sequence, when the owner still lives (which does nothing while it plays
    // a state: the states' steps are kept), and drops the states.
    ~FlashAnimator() override;

    // A new animator of the part on owner, for scripts; the caller adds it to the object. Null
    // without an owner, or for one being destroyed, as nothing could then take it.
    static FlashAnimator* Construct(IEntity* owner, const std::string& partName);

    // Builds every state of the table (the head's once SetAsIndependentHead was called), gives
    // the owner its sequence and puts the part in its first idle pose. True; false, doing
    // nothing, for an animator whose owner is gone or was never given.
    bool Initialize() override;
    // Unlocks the animation once the owner's sequence has stopped, and destroys a part that
    // flies off once its time is up.
    void Update(float dt) override;

    // From the next Initialize, the part plays the head's states.
    void SetAsIndependentHead() { independentHead = true; }

    // Builds the state's sequence from the track state + "_" + part name: one group per
    // keyframe, each tweening the five values to the keyframe's in one step. A state built
    // again replaces the earlier one. A missing track gives an empty sequence, as an empty one.
    void BuildState(const std::string& state, bool loops);
    // Plays the state from its start; nothing when it is already playing or was never built.
    // With applyFirst, the part jumps to the state's first pose at once.
    void SetState(const std::string& state, bool applyFirst);
    // Puts the part in the first pose of its idle state, when there is one.
    void ResetToIdle();

    const std::string& GetPartName() const { return partName; }
    // The sequence built for the state, or null.
    const ActionSequence* GetStateSequence(const std::string& state) const;

    // Added to the keyframes: x and y of the position, z of the rotation, x and y of the scale
    // (which multiplies).
    Vec3 PositionOffset{0.0f, 0.5f, 0.0f};
    Vec3 ScaleOffset{1.0f, 1.0f, 1.0f};
    Vec3 RotationOffset{0.0f, 0.0f, 0.0f};
    // Set by the animator's users while a state that must not be cut short plays; cleared by
    // Update once the owner's sequence has stopped.
    bool animationLocked = false;
    bool independentHead = false;
    // Set for parts that fly off: the owner is destroyed once the timer passes the delay.
    bool destroyAfterDelay = false;
    float destroyTimer = 0.0f;

    // A keyframe's pose: translation x and y, rotation z, scale x and y of the local transform.
    static constexpr size_t PoseSize = 5;
    using Pose = std::array<float, PoseSize>;
    Pose PoseOf(const FlashKeyframe& keyframe) const;

private:
    // The track of the state for this part, or null.
    FlashTrack* FindTrack(const std::string& state) const;
    // Writes the keyframe's pose into the owner's local transform.
    void ApplyKeyframe(const FlashKeyframe& keyframe);

    std::string partName;
    // The owner while it lives: an animator that a script holds can outlive its owner.
    Mivra::LiveReference<IEntity> liveOwner;
    // The state playing now, in states; null before the first SetState.
    const ActionSequence* current = nullptr;
    std::map<std::string, std::unique_ptr<ActionSequence>> states;
};
