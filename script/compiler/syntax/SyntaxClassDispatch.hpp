#pragma once

#include "script/compiler/syntax/SyntaxNodes.hpp"

namespace Mivra {

// Runs Operation::Run<Node>(node, arguments...) with Node the class of the node: one indirect
// call through a table by class index, into the operation's code compiled for that class, so
// that the operation reads the class's fields directly.
template <typename Operation, typename... Arguments>
void RunForSyntaxClass(SyntaxNode& node, const SyntaxClass& nodeClass, Arguments... arguments) {
    using Entry = void (*)(SyntaxNode&, Arguments...);
#define MIVRA_SYNTAX_RUN_Abstract(name) nullptr,
#define MIVRA_SYNTAX_RUN_SizeOnly(name) nullptr,
#define MIVRA_SYNTAX_RUN_Type(name) nullptr,
#define MIVRA_SYNTAX_RUN_Node(name)                                    \
    [](SyntaxNode& node, Arguments... arguments) {                     \
        Operation::template Run<name>(static_cast<name&>(node), arguments...); \
    },
#define MIVRA_SYNTAX_RUN(name, base, role) MIVRA_SYNTAX_RUN_##role(name)
    static constexpr Entry entries[SyntaxClassCount] = {MIVRA_SYNTAX_CLASS_LIST(MIVRA_SYNTAX_RUN)};
#undef MIVRA_SYNTAX_RUN
#undef MIVRA_SYNTAX_RUN_Node
#undef MIVRA_SYNTAX_RUN_Type
#undef MIVRA_SYNTAX_RUN_SizeOnly
#undef MIVRA_SYNTAX_RUN_Abstract
    entries[nodeClass.Index](node, arguments...);
}

// Calls visit with the child in the field, or with each child in the list, skipping empty
// slots.
template <typename T, typename Visit>
void VisitFieldChildren(Child<T>& field, Visit& visit) {
    if (SyntaxNode* child = *field.Slot()) visit(child);
}
template <typename T, typename Visit>
void VisitFieldChildren(NodeList<T>& field, Visit& visit) {
    for (uint32_t i = 0; i < field.Size(); ++i)
        if (SyntaxNode* child = *field.Slot(i)) visit(child);
}

// Calls visit with each child in the fields that Node names, in order.
template <typename Node, typename Visit, auto... Fields>
void VisitFieldChildren(Node& node, Visit& visit, SlotFields<Fields...>) {
    (VisitFieldChildren(node.*Fields, visit), ...);
}

template <typename Visit>
struct ChildVisitor {
    template <typename Node>
    static void Run(Node& node, Visit* visit) {
        VisitFieldChildren(node, *visit, typename Node::ChildFields{});
    }
};

// Calls visit(child) for every child of the node that walkers visit, in walk order. The visit
// must leave the node's children as they are.
template <typename Visit>
void ForEachChild(SyntaxNode& node, const SyntaxClass& nodeClass, Visit& visit) {
    RunForSyntaxClass<ChildVisitor<Visit>>(node, nodeClass, &visit);
}

// Calls visit with the slot of the child field, or of each entry of the list, empty ones
// included; entries appended to a list meanwhile are visited too.
template <typename T, typename Visit>
void VisitFieldSlots(Child<T>& field, Visit& visit) {
    visit(field.Slot());
}
template <typename T, typename Visit>
void VisitFieldSlots(NodeList<T>& field, Visit& visit) {
    for (uint32_t i = 0; i < field.Size(); ++i) visit(field.Slot(i));
}

template <typename Node, typename Visit, auto... Fields>
void VisitFieldSlots(Node& node, Visit& visit, SlotFields<Fields...>) {
    (VisitFieldSlots(node.*Fields, visit), ...);
}

template <typename Visit>
struct ChildSlotVisitor {
    template <typename Node>
    static void Run(Node& node, Visit* visit) {
        VisitFieldSlots(node, *visit, typename Node::ChildFields{});
    }
};

// Calls visit(slot) with the slot of every child field and list entry of the node that walkers
// visit, in walk order; the visit may put another node in the slot.
template <typename Visit>
void ForEachChildSlot(SyntaxNode& node, const SyntaxClass& nodeClass, Visit& visit) {
    RunForSyntaxClass<ChildSlotVisitor<Visit>>(node, nodeClass, &visit);
}

}  // namespace Mivra
