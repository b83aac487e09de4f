#include "script/compiler/syntax/SyntaxWalker.hpp"

#include <algorithm>
#include <iterator>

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
void SyntaxWalker::WalkChildrenOf(void* user, SyntaxNode** slot, WalkerContext& context) {
    context.Walker->WalkFields(user, static_cast<Node&>(**slot), context, typename Node::ChildFields{});
}

void SyntaxWalker::WalkNoChildren(void*, SyntaxNode**, WalkerContext&) {}

// Only the node classes that are created and have children get a children walk of their own.
#define MIVRA_SYNTAX_CHILD_WALK_Abstract(name) &SyntaxWalker::WalkNoChildren,
#define MIVRA_SYNTAX_CHILD_WALK_SizeOnly(name) &SyntaxWalker::WalkNoChildren,
#define MIVRA_SYNTAX_CHILD_WALK_Type(name) &SyntaxWalker::WalkNoChildren,
#define MIVRA_SYNTAX_CHILD_WALK_Node(name) \
    HasNoFields<typename name::ChildFields> ? &SyntaxWalker::WalkNoChildren : &SyntaxWalker::WalkChildrenOf<name>,
#define MIVRA_SYNTAX_CHILD_WALK(name, base, role) MIVRA_SYNTAX_CHILD_WALK_##role(name)
const WalkerCallback SyntaxWalker::ChildWalks[SyntaxClassCount] = {MIVRA_SYNTAX_CLASS_LIST(MIVRA_SYNTAX_CHILD_WALK)};
#undef MIVRA_SYNTAX_CHILD_WALK
#undef MIVRA_SYNTAX_CHILD_WALK_Node
#undef MIVRA_SYNTAX_CHILD_WALK_Type
#undef MIVRA_SYNTAX_CHILD_WALK_SizeOnly
#undef MIVRA_SYNTAX_CHILD_WALK_Abstract

SyntaxWalker::SyntaxWalker() { std::copy(std::begin(ChildWalks), std::end(ChildWalks), visits); }

void SyntaxWalker::Register(uint32_t nodeClass, bool matchDerived, WalkerCallback callback) {
    for (uint32_t index = 0; index < SyntaxClassCount; ++index) {
        const bool matches = matchDerived ? (SyntaxLineages[index] >> nodeClass & 1) != 0 : index == nodeClass;
        if (!matches) continue;
        Vorn::Array<WalkerCallback>& callbacks = callbacksByClass[index];
        callbacks.PushBack(callback);
        visits[index] = callbacks.Size() == 1 ? callback : &RunHandlersOfClass;
    }
}

void SyntaxWalker::Walk(void* user, SyntaxNode** slot, WalkerContext& context) {
    if (*slot == nullptr || IsAborted()) return;
    Visit(user, slot, context);
}

void SyntaxWalker::WalkChildren(void* user, SyntaxNode** slot, WalkerContext& context) {
    if (IsAborted()) return;
    context.Walker = this;
    ChildWalks[(*slot)->GetSyntaxClass().Index](user, slot, context);
}

// Every visit runs one entry of the table, as a handler: the context is pointed at this walker
// and its flags cleared before, and read and cleared after, which a children walk leaves
// cleared. A handler may walk with another walker that shares the context, which is why the
// walker is set before each one.
inline void SyntaxWalker::Visit(void* user, SyntaxNode** slot, WalkerContext& context) {
    const uint32_t nodeClass = (*slot)->GetSyntaxClass().Index;
    context.Walker = this;
    context.Flags = 0;
    visits[nodeClass](user, slot, context);
    if (context.Flags != 0 || WasError()) FinishHandler(user, slot, context);
}

// Errors are recorded only by handlers, and the walk is marked aborted as soon as a handler
// returns with one, so below Walk only the walker's own flag is read.
[[gnu::noinline]] void SyntaxWalker::FinishHandler(void* user, SyntaxNode** slot, WalkerContext& context) {
    const uint32_t flags = context.Flags;
    context.Flags = 0;
    if ((flags & WalkerContext::AbortWalk) != 0 || WasError()) {
        Aborted = true;
        return;
    }
    if (Aborted || (flags & WalkerContext::WalkChildren) == 0 || *slot == nullptr) return;
    // The handler may have put another node in the slot.
    context.Walker = this;
    ChildWalks[(*slot)->GetSyntaxClass().Index](user, slot, context);
}

void SyntaxWalker::RunHandlersOfClass(void* user, SyntaxNode** slot, WalkerContext& context) {
    SyntaxWalker& walker = *context.Walker;
    const Vorn::Array<WalkerCallback>& callbacks = walker.callbacksByClass[(*slot)->GetSyntaxClass().Index];
    if (!walker.RunHandlers(callbacks, user, slot, context)) return;
    context.Walker = &walker;
    ChildWalks[(*slot)->GetSyntaxClass().Index](user, slot, context);
}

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

bool SyntaxWalker::RunHandlers(const Vorn::Array<WalkerCallback>& callbacks, void* user, SyntaxNode** slot,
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
