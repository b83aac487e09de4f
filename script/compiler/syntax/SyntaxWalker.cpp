#include "script/compiler/syntax/SyntaxWalker.hpp"

#include "script/compiler/syntax/SyntaxClassDispatch.hpp"
#include "script/types/BoundType.hpp"

namespace Mivra {

namespace {

// The field holds one child rather than a list.
template <typename Node, auto Field>
constexpr bool IsSingleChild = requires(Node& node) { (node.*Field).Get(); };

}  // namespace

void SyntaxWalker::Register(BoundType* nodeType, bool matchDerived, WalkerCallback callback) {
    Entries.PushBack(WalkerEntry{callback, nodeType, matchDerived});
    for (Matches& matches : matchesByClass) matches = Matches();
    matchingCallbacks.Clear();
}

SyntaxWalker::Matches SyntaxWalker::FindMatches(const SyntaxNode& node, const SyntaxClass& nodeClass) {
    BoundType* type = node.GetDerivedType();
    Matches matches{matchingCallbacks.Size(), 0};
    for (uint32_t i = 0; i < Entries.Size(); ++i) {
        const WalkerEntry& entry = *Entries[i];
        if (entry.NodeType != type && !(entry.MatchDerived && IsA(type, entry.NodeType))) continue;
        matchingCallbacks.PushBack(entry.Callback);
        ++matches.Count;
    }
    matchesByClass[nodeClass.Index] = matches;
    return matches;
}

void SyntaxWalker::Walk(void* user, SyntaxNode** slot, WalkerContext& context) {
    SyntaxNode* node = *slot;
    if (node == nullptr || IsAborted()) return;
    context.Walker = this;
    const SyntaxClass& nodeClass = node->GetSyntaxClass();
    const Matches matches = MatchesOf(*node, nodeClass);
    if (matches.Count == 0) {
        WalkChildrenOf(user, *node, nodeClass, context);
        return;
    }
    bool walkChildren = true;
    for (uint32_t i = 0; i < matches.Count; ++i) {
        // Read by index: a handler's nested walk may grow the array.
        const WalkerCallback callback = *matchingCallbacks[matches.First + i];
        context.Flags = 0;
        callback(user, slot, context);
        uint32_t flags = context.Flags;
        context.Flags = 0;
        if ((flags & WalkerContext::AbortWalk) != 0 || IsAborted()) {
            Aborted = true;
            return;
        }
        if ((flags & WalkerContext::WalkChildren) == 0) walkChildren = false;
        if (*slot == nullptr) return;
        if ((flags & WalkerContext::SkipRemainingEntries) != 0) break;
    }
    if (walkChildren) WalkChildren(user, slot, context);
}

void SyntaxWalker::WalkChildren(void* user, SyntaxNode** slot, WalkerContext& context) {
    WalkChildrenOf(user, **slot, (*slot)->GetSyntaxClass(), context);
}

struct SyntaxWalker::ChildWalk {
    template <typename Node>
    static void Run(Node& node, SyntaxWalker* walker, void* user, WalkerContext* context) {
        walker->WalkFields(user, node, *context, typename Node::ChildFields{});
    }
};

void SyntaxWalker::WalkChildrenOf(void* user, SyntaxNode& node, const SyntaxClass& nodeClass,
                                  WalkerContext& context) {
    RunForSyntaxClass<ChildWalk>(node, nodeClass, this, user, &context);
}

// The slots of the children that hold something are taken before any is walked, so a handler
// that fills a slot or appends to a list of this node does not add to what is walked here.
template <typename Node, auto... Fields>
void SyntaxWalker::WalkFields(void* user, Node& node, WalkerContext& context, SlotFields<Fields...> fields) {
    if constexpr (sizeof...(Fields) == 0) {
        return;
    } else if constexpr ((IsSingleChild<Node, Fields> && ...)) {
        SyntaxNode** slots[sizeof...(Fields)];
        SyntaxNode*** end = slots;
        ((end = (node.*Fields).WriteSlots(end)), ...);
        for (SyntaxNode*** slot = slots; slot != end; ++slot) {
            Walk(user, *slot, context);
            if (WasError()) break;
        }
    } else {
        // A list's slots go on the walker's own stack above those of the nodes being walked;
        // a nested walk drops what it appended before it returns, so the slots between base
        // and end stay where they are, though the stack's block may move.
        const uint32_t base = slotStack.Size();
        AppendFieldSlots(node, slotStack, fields);
        const uint32_t end = slotStack.Size();
        for (uint32_t i = base; i < end; ++i) {
            Walk(user, *slotStack[i], context);
            if (WasError()) break;
        }
        slotStack.SetCount(base);
    }
}

}  // namespace Mivra
