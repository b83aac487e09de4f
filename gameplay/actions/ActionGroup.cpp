#include "gameplay/actions/ActionGroup.hpp"

void ActionGroup::Add(std::shared_ptr<ActionProperty> definition) { definitions.push_back(std::move(definition)); }

void ActionGroup::Start() {
    startedCount = definitions.size();
    while (members.size() < startedCount) {
        members.push_back(std::make_unique<Member>());
    }
    running = true;
    finished = false;
    finishedCount = 0;
    for (const std::unique_ptr<Member>& member : members) {
        member->counted = false;
    }
    // By index and with the definition held: a Call step's script may add to this group.
    for (size_t index = 0; index < startedCount; ++index) {
        const std::shared_ptr<ActionProperty> definition = definitions[index];
        members[index]->action.Start(*definition);
    }
}

void ActionGroup::Update(float dt) {
    if (!running) {
        return;
    }
    // By index: a script step may restart this group, which can add members.
    for (size_t index = 0; index < startedCount; ++index) {
        Member& member = *members[index];
        member.action.Update(dt);
        if (member.action.IsDone() && !member.counted) {
            member.counted = true;
            ++finishedCount;
        }
    }
    if (finishedCount >= startedCount) {
        running = false;
        finished = true;
    }
}
