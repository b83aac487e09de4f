#include "gameplay/actions/ActionSequence.hpp"

#include "engine/objects/IEntity.hpp"

void ActionSequence::Add(std::shared_ptr<ActionProperty> definition) {
    if (running) {
        queue.push_back(std::move(definition));
        return;
    }
    action.Start(*definition);
    running = true;
}

void ActionSequence::Update(float dt) {
    if (!running) {
        return;
    }
    if (action.IsDone()) {
        if (queue.empty()) {
            running = false;
            return;
        }
        // Off the queue before it starts: a Call step's script may clear or refill this
        // sequence while the step starts.
        std::shared_ptr<ActionProperty> next = std::move(queue.front());
        queue.pop_front();
        action.Start(*next);
        if (!ClearActions && Looping) {
            queue.push_back(std::move(next));
        }
        // A script that paused the sequence while the step started froze it.
        if (!running) {
            return;
        }
    }
    action.Update(dt);
}

void ActionSequence::Clear() {
    if (!ClearActions) {
        return;
    }
    running = false;
    // Emptied before the definitions go, front first: dropping one may release script objects.
    std::deque<std::shared_ptr<ActionProperty>> dropped;
    dropped.swap(queue);
    while (!dropped.empty()) {
        dropped.pop_front();
    }
}

ActionSequence* ActionSequence::Of(const IEntity& object) { return static_cast<ActionSequence*>(object.Actions.get()); }
