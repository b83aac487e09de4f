#include "script/compiler/syntax/SyntaxWalker.hpp"

#include "script/compiler/syntax/SyntaxNodes.hpp"

namespace Mivra {

namespace {

// The field holds one child rather than a list.
template <typename Node, auto Field>
constexpr bool IsSingleChild = requires(Node& node) { (node.*Field).Get(); };

template <typename Fields>
constexpr bool HasNoFields = false;
template <>
inline constexpr bool HasNoFields<SlotFields<>> = true;

}  // namespace

template <typename Node>
void SyntaxWalker::WalkChildrenOf(SyntaxWalker& walker, void* user, SyntaxNode& node, WalkerContext& context) {
    walker.WalkFields(user, static_cast<Node&>(node), context, typename Node::ChildFields{});
}

// Only the node classes that are created and have children get a children walk.
#define MIVRA_SYNTAX_CHILD_WALK_Abstract(name) nullptr,
#define MIVRA_SYNTAX_CHILD_WALK_SizeOnly(name) nullptr,
#define MIVRA_SYNTAX_CHILD_WALK_Type(name) nullptr,
#define MIVRA_SYNTAX_CHILD_WALK_Node(name) \
    HasNoFields<typename name::ChildFields> ? nullptr : &SyntaxWalker::WalkChildrenOf<name>,
#define MIVRA_SYNTAX_CHILD_WALK(name, base, role) MIVRA_SYNTAX_CHILD_WALK_##role(name)
const SyntaxWalker::ChildWalk SyntaxWalker::ChildWalks[SyntaxClassCount] = {
    MIVRA_SYNTAX_CLASS_LIST(MIVRA_SYNTAX_CHILD_WALK)};
#undef MIVRA_SYNTAX_CHILD_WALK
#undef MIVRA_SYNTAX_CHILD_WALK_Node
#undef MIVRA_SYNTAX_CHILD_WALK_Type
#undef MIVRA_SYNTAX_CHILD_WALK_SizeOnly
#undef MIVRA_SYNTAX_CHILD_WALK_Abstract

void SyntaxWalker::Register(uint32_t nodeClass, bool matchDerived, WalkerCallback callback) {
    for (uint32_t index = 0; index < SyntaxClassCount; ++index) {
        const bool matches = matchDerived ? (SyntaxLineages[index] >> nodeClass & 1) != 0 : index == nodeClass;
        if (matches) callbacksByClass[index].PushBack(callback);
    }
}

void SyntaxWalker::Walk(void* user, SyntaxNode** slot, WalkerContext& context) {
    if (*slot == nullptr || IsAborted()) return;
    context.Walker = this;
    Visit(user, slot, context);
}

void SyntaxWalker::WalkChildren(void* user, SyntaxNode** slot, WalkerContext& context) {
    if (IsAborted()) return;
    context.Walker = this;
    SyntaxNode& node = **slot;
    if (const ChildWalk walk = ChildWalks[node.GetSyntaxClass().Index]) walk(*this, user, node, context);
}

// A handler may walk with another walker that shares the context, so the context is pointed
// back at this walker before each one.
inline uint32_t SyntaxWalker::RunHandler(WalkerCallback callback, void* user, SyntaxNode** slot,
                                         WalkerContext& context) {
    context.Walker = this;
    context.Flags = 0;
    callback(user, slot, context);
    const uint32_t flags = context.Flags;
    context.Flags = 0;
    if ((flags & WalkerContext::AbortWalk) != 0 || WasError()) Aborted = true;
    return flags;
}

// Kept out of Visit, where it would cost the common cases the registers its loop keeps.
[[gnu::noinline]] bool SyntaxWalker::RunHandlers(const Vorn::Array<WalkerCallback>& callbacks, void* user, SyntaxNode** slot,
                               WalkerContext& context) {
    bool walkChildren = true;
    // Read by index: a handler may register another entry.
    for (uint32_t i = 0; i < callbacks.Size(); ++i) {
        const uint32_t flags = RunHandler(*callbacks[i], user, slot, context);
        if (Aborted || *slot == nullptr) return false;
        if ((flags & WalkerContext::WalkChildren) == 0) walkChildren = false;
        if ((flags & WalkerContext::SkipRemainingEntries) != 0) break;
    }
    return walkChildren;
}

// Errors are recorded only by handlers, and the walk is marked aborted as soon as a handler
// returns with one, so below Walk only the walker's own flag is read. Most classes have one
// handler or none, which are dispatched here without a loop.
inline void SyntaxWalker::Visit(void* user, SyntaxNode** slot, WalkerContext& context) {
    SyntaxNode* node = *slot;
    uint32_t nodeClass = node->GetSyntaxClass().Index;
    const Vorn::Array<WalkerCallback>& callbacks = callbacksByClass[nodeClass];
    if (callbacks.Size() != 0) {
        if (callbacks.Size() == 1) {
            const uint32_t flags = RunHandler(*callbacks[0], user, slot, context);
            if (Aborted || (flags & WalkerContext::WalkChildren) == 0 || *slot == nullptr) return;
        } else if (!RunHandlers(callbacks, user, slot, context)) {
            return;
        }
        // The handlers may have put another node in the slot.
        if (*slot != node) {
            node = *slot;
            nodeClass = node->GetSyntaxClass().Index;
        }
        context.Walker = this;
    }
    if (const ChildWalk walk = ChildWalks[nodeClass]) walk(*this, user, *node, context);
}

// The slots of the children that hold something are taken before any is walked, so a handler
// that fills a slot or appends to a list of this node does not add to what is walked here.
template <typename Node, auto... Fields>
void SyntaxWalker::WalkFields(void* user, Node& node, WalkerContext& context, SlotFields<Fields...> fields) {
    if constexpr ((IsSingleChild<Node, Fields> && ...)) {
        SyntaxNode** slots[sizeof...(Fields)];
        SyntaxNode*** end = slots;
        ((end = (node.*Fields).WriteSlots(end)), ...);
        for (SyntaxNode*** slot = slots; slot != end; ++slot) {
            // A handler may have detached a later sibling.
            if (**slot != nullptr) Visit(user, *slot, context);
            if (Aborted) break;
        }
    } else {
        // A list's slots go on the walker's own stack above those of the nodes being walked;
        // a nested walk drops what it appended before it returns, so the slots between base
        // and end stay where they are, though the stack's block may move.
        const uint32_t base = slotStack.Size();
        AppendFieldSlots(node, slotStack, fields);
        const uint32_t end = slotStack.Size();
        for (uint32_t i = base; i < end; ++i) {
            SyntaxNode** slot = *slotStack[i];
            if (*slot != nullptr) Visit(user, slot, context);
            if (Aborted) break;
        }
        slotStack.SetCount(base);
    }
}

}  // namespace Mivra
