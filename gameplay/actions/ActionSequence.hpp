#pragma once

#include "engine/objects/EntityActions.hpp"
#include "gameplay/actions/Action.hpp"
#include "gameplay/actions/ActionProperty.hpp"
#include "script/vm/LiveObjects.hpp"

#include <deque>
#include <memory>

// A queue of steps run one after another on one running instance. Every game object can own
// one, which it advances before its components each frame; scripts may make their own and
// advance them with Update. A step that finishes in one update is followed by the start of
// the next step in the following update.
class IEntity;

class ActionSequence final : public EntityActions {
public:
    // Scripts may keep handles to sequences that their objects delete, so every sequence is
    // listed in LiveObjects while it lives.
    ActionSequence() : progress(std::make_unique<Progress>()) { Mivra::LiveObjects::Add(this); }
    // A copy has the flags, the running step and the queue of the original; the definitions
    // are shared, so a sequence built once can be played by copies again and again.
    ActionSequence(const ActionSequence& other) : ActionSequence() { *this = other; }
    ActionSequence& operator=(const ActionSequence& other);
    ~ActionSequence() override;

    // An idle sequence starts the definition at once and runs; it is then not queued, so it
    // never loops. A running sequence appends it to the queue.
    void Add(std::shared_ptr<ActionProperty> definition);
    // Advances the running step; once it is done, starts the next queued definition instead,
    // or stops when the queue is empty.
    void Update(float dt) override;
    // Freezes the running step until the next Add.
    void Pause() { progress->running = false; }
    // With ClearActions on: stops and drops every queued definition. Otherwise nothing.
    void Clear();

    bool IsRunning() const { return progress->running; }
    // The sequence the object owns, or null while it has none; the action system fills an
    // object's slot only with an ActionSequence.
    static ActionSequence* Of(const IEntity& object);
    const Action& GetAction() const { return progress->action; }

    // On: each definition is dropped once started. Off: the definitions stay with whoever
    // built them, and Looping takes effect.
    bool ClearActions = true;
    // With ClearActions off: a definition started from the queue goes back to its end.
    bool Looping = false;

private:
    // Where the sequence stands. A step that runs script code (a call, a property's getter or
    // setter) may see that code delete the sequence or give it another sequence's steps; the
    // step's instance must outlive the call all the same. So the sequence keeps its progress
    // apart, and lets it go only once no Add or Update works on it.
    struct Progress {
        bool running = false;
        // The one instance, reused for every step.
        Action action;
        std::deque<std::shared_ptr<ActionProperty>> queue;
        // The calls of Add and Update that work on it now.
        int users = 0;
        // Set once the sequence has let it go; the last user then deletes it.
        bool abandoned = false;
    };

    // Holds the progress for one call of Add or Update.
    class ProgressUse {
    public:
        explicit ProgressUse(Progress& progress) : progress(progress) { ++progress.users; }
        ProgressUse(const ProgressUse&) = delete;
        ProgressUse& operator=(const ProgressUse&) = delete;
        ~ProgressUse();
        Progress& Get() const { return progress; }
        // Whether the sequence has let the progress go: the call must stop.
        bool Abandoned() const { return progress.abandoned; }

    private:
        Progress& progress;
    };

    // Stops the progress's running step and lets it go: deleted at once unless a call of Add or
    // Update works on it, which then deletes it when it returns.
    static void Abandon(std::unique_ptr<Progress>& progress);

    std::unique_ptr<Progress> progress;
};
