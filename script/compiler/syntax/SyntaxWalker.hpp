#pragma once

#include <cstdint>

#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/syntax/NodeList.hpp"
#include "script/compiler/syntax/SyntaxClass.hpp"
#include "script/types/TypeId.hpp"
#include "support/Array.hpp"

namespace Mivra {

class BoundType;
class SyntaxNode;
class SyntaxWalker;

// What a walk hands to every handler. A walker's owner makes one per walk and may derive it to
// carry its own state, such as the classes and functions it is inside.
struct WalkerContext {
    // Bits of Flags, which a handler sets to steer the walk.
    // Walk the node's children after its handlers; without it a matched node's children are
    // not walked.
    static constexpr uint32_t WalkChildren = 1;
    // Try no further entry for this node.
    static constexpr uint32_t SkipRemainingEntries = 2;
    // End the whole walk.
    static constexpr uint32_t AbortWalk = 4;

    // The walker that is dispatching.
    SyntaxWalker* Walker = nullptr;
    // Cleared before each handler runs.
    uint32_t Flags = 0;
};

// A handler: the walker's user object, the slot of the node being walked (the handler may put
// another node there, or null to detach it) and the walk's context.
using WalkerCallback = void (*)(void* user, SyntaxNode** slot, WalkerContext& context);

struct WalkerEntry {
    WalkerCallback Callback = nullptr;
    // The Syntax library's type of the node class the entry handles.
    BoundType* NodeType = nullptr;
    // Also handle nodes of classes derived from NodeType.
    bool MatchDerived = false;
};

// Dispatches each node of a tree to the handlers registered for its class and then, unless the
// handlers say otherwise, walks its children. A node that no entry matches has its children
// walked; a matched node has them walked only when every matching handler that ran asked for
// it. Once aborted, or once the error sink records an error, the walker walks nothing more.
class SyntaxWalker {
public:
    // Entries are tried in the order they were added.
    void Register(BoundType* nodeType, bool matchDerived, WalkerCallback callback);

    template <typename Node>
    void Register(WalkerCallback callback, bool matchDerived = false) {
        Register(TypeId<Node>(), matchDerived, callback);
    }

    // Registers a member function of the walker's owner, which the walk's user object then is:
    // void Owner::Handler(SyntaxNode** slot, Context& context), where Context is WalkerContext
    // or a class derived from it that the owner passes to every walk.
    template <typename Node, auto Handler>
    void Register(bool matchDerived = false) {
        using Signature = HandlerSignature<decltype(Handler)>;
        Register(TypeId<Node>(), matchDerived, [](void* user, SyntaxNode** slot, WalkerContext& context) {
            auto* owner = static_cast<typename Signature::Owner*>(user);
            (owner->*Handler)(slot, static_cast<typename Signature::Context&>(context));
        });
    }

    // Dispatches the node in the slot; an empty slot is skipped.
    void Walk(void* user, SyntaxNode** slot, WalkerContext& context);
    // Walks the children of the node in the slot in walk order, stopping at the first error.
    void WalkChildren(void* user, SyntaxNode** slot, WalkerContext& context);
    // Walks every entry of the list, those appended during the walk included.
    template <typename T>
    void WalkList(void* user, NodeList<T>& list, WalkerContext& context) {
        for (uint32_t i = 0; i < list.Size(); ++i) Walk(user, list.Slot(i), context);
    }

    // Aborted, or the error sink records an error.
    bool IsAborted() const { return Aborted || WasError(); }

    bool Aborted = false;
    // When set, the walk stops as soon as the sink records an error.
    CompilationErrors* Errors = nullptr;

private:
    // The entries that match nodes of one class: matchingCallbacks[First, First + Count).
    struct Matches {
        static constexpr uint32_t NotFound = UINT32_MAX;

        uint32_t First = 0;
        uint32_t Count = NotFound;
    };

    // Walks the children of the node, of the class given, in walk order, stopping at the first
    // error.
    void WalkChildrenOf(void* user, SyntaxNode& node, const SyntaxClass& nodeClass, WalkerContext& context);
    struct ChildWalk;
    template <typename Node, auto... Fields>
    void WalkFields(void* user, Node& node, WalkerContext& context, SlotFields<Fields...>);
    bool WasError() const { return Errors != nullptr && Errors->WasError; }
    // The matches of the node's class, found on the first node of that class met.
    Matches MatchesOf(const SyntaxNode& node, const SyntaxClass& nodeClass) {
        const Matches& matches = matchesByClass[nodeClass.Index];
        return matches.Count != Matches::NotFound ? matches : FindMatches(node, nodeClass);
    }
    Matches FindMatches(const SyntaxNode& node, const SyntaxClass& nodeClass);

    Vorn::Array<WalkerEntry> Entries;
    // The slots of the children of the nodes being walked, kept between walks so that a walk
    // allocates nothing once the stack has grown to the tree's depth.
    Vorn::Array<SyntaxNode**> slotStack;
    // By the index of the node class, filled as classes are met and emptied when an entry is
    // registered, so that each node costs one look-up rather than a test of every entry.
    Matches matchesByClass[SyntaxClassCount];
    // The callbacks of the matching entries of each class met, in the order of the entries.
    Vorn::Array<WalkerCallback> matchingCallbacks;

    template <typename>
    struct HandlerSignature;
    template <typename O, typename C>
    struct HandlerSignature<void (O::*)(SyntaxNode**, C&)> {
        using Owner = O;
        using Context = C;
    };
};

}  // namespace Mivra
