#include "gameplay/actions/ActionSequence.hpp"

#include "engine/objects/IEntity.hpp"

ActionSequence::ProgressUse::~ProgressUse() {
    --progress.users;
    if (progress.users == 0 && progress.abandoned) {
        delete &progress;
    }
}

void ActionSequence::Abandon(std::unique_ptr<Progress>& progress) {
    progress->abandoned = true;
    progress->action.Stop();
    if (progress->users > 0) {
        static_cast<void>(progress.release());
    } else {
        progress.reset();
    }
}

ActionSequence& ActionSequence::operator=(const ActionSequence& other) {
    if (this == &other) {
        return *this;
    }
    auto copy = std::make_unique<Progress>();
    copy->running = other.progress->running;
    copy->action = other.progress->action;
    copy->queue = other.progress->queue;
    ClearActions = other.ClearActions;
    Looping = other.Looping;
    Abandon(progress);
    progress = std::move(copy);
    return *this;
}

ActionSequence::~ActionSequence() {
    Mivra::LiveObjects::Remove(this);
    Abandon(progress);
}

void ActionSequence::Add(std::shared_ptr<ActionProperty> definition) {
    if (progress->running) {
        progress->queue.push_back(std::move(definition));
        return;
    }
    const ProgressUse use(*progress);
    use.Get().action.Start(*definition);
    if (use.Abandoned()) {
        return;
    }
    use.Get().running = true;
}

void ActionSequence::Update(float dt) {
    if (!progress->running) {
        return;
    }
    const ProgressUse use(*progress);
    Progress& current = use.Get();
    if (current.action.IsDone()) {
        if (current.queue.empty()) {
            current.running = false;
            return;
        }
        // Off the queue before it starts: a Call step's script may clear or refill this
        // sequence while the step starts.
        std::shared_ptr<ActionProperty> next = std::move(current.queue.front());
        current.queue.pop_front();
        current.action.Start(*next);
        // Nor may anything of a sequence that the script deleted or overwrote meanwhile.
        if (use.Abandoned()) {
            return;
        }
        if (!ClearActions && Looping) {
            current.queue.push_back(std::move(next));
        }
        // A script that paused the sequence while the step started froze it.
        if (!current.running) {
            return;
        }
    }
    current.action.Update(dt);
}

void ActionSequence::Clear() {
    if (!ClearActions) {
        return;
    }
    progress->running = false;
    // Emptied before the definitions go, front first: dropping one may release script objects.
    std::deque<std::shared_ptr<ActionProperty>> dropped;
    dropped.swap(progress->queue);
    while (!dropped.empty()) {
        dropped.pop_front();
    }
}

ActionSequence* ActionSequence::Of(const IEntity& object) { return static_cast<ActionSequence*>(object.Actions.get()); }
