#pragma once

#include "gameplay/actions/Action.hpp"
#include "gameplay/actions/ActionProperty.hpp"
#include "script/vm/LiveObjects.hpp"

#include <memory>
#include <vector>

// Steps that run side by side: a Group step starts them all together and finishes when every
// one of them is done. Each definition gets its own running instance at the group's first
// start; later starts reuse the instances.
class ActionGroup {
public:
    // Scripts may keep handles to groups after the sequence that ran them let them go, so
    // every group is listed in LiveObjects while it lives.
    ActionGroup() { Mivra::LiveObjects::Add(this); }
    ActionGroup(const ActionGroup&) = delete;
    ActionGroup& operator=(const ActionGroup&) = delete;
    ~ActionGroup() { Mivra::LiveObjects::Remove(this); }

    // A definition added while the group runs takes part from the group's next start.
    void Add(std::shared_ptr<ActionProperty> definition);
    // Starts every definition on its instance, in the order added.
    void Start();
    // Advances the instances in order, while the group runs; the group finishes in the update
    // in which its last started step is done (at once when it has none).
    void Update(float dt);

    bool IsFinished() const { return finished; }

private:
    struct Member {
        Action action;
        // Counted towards finishedCount since the group last started.
        bool counted = false;
    };

    bool running = true;
    bool finished = false;
    size_t finishedCount = 0;
    std::vector<std::shared_ptr<ActionProperty>> definitions;
    // One per definition at the same index, up to the definitions there were at the last start;
    // held by pointer so that they stay in place while the vector grows.
    std::vector<std::unique_ptr<Member>> members;
    // The members that the last start started.
    size_t startedCount = 0;
};
