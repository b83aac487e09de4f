#include "engine/data/DataNode.hpp"

#include "script/vm/LiveObjects.hpp"

#include <utility>

DataNode::DataNode(Kind kind, std::string name) : kind(kind), name(std::move(name)) { Mivra::LiveObjects::Add(this); }

DataNode::~DataNode() { Mivra::LiveObjects::Remove(this); }

DataNode* DataNode::FindChild(DataNode* first, const std::string& name) {
    for (DataNode* node = first; node != nullptr; node = node->nextSibling) {
        if (node->name == name) {
            return node;
        }
    }
    return nullptr;
}

void DataNode::FreeTree(DataNode* node) {
    // Walked with a list of its own rather than by recursion, so that neither a long chain nor
    // deep nesting can exhaust the stack.
    std::vector<DataNode*> pending{node};
    while (!pending.empty()) {
        DataNode* next = pending.back();
        pending.pop_back();
        if (next != nullptr) {
            pending.push_back(next->firstChild);
            pending.push_back(next->nextSibling);
            delete next;
        }
    }
}
