#pragma once

#include <cstdint>

#include "script/compiler/syntax/NodeList.hpp"
#include "script/types/TypeId.hpp"
#include "support/Array.hpp"
#include "support/HashMap.hpp"

namespace Mivra {

class BoundType;
class CompilationErrors;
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
    bool IsAborted() const;

    bool Aborted = false;
    // When set, the walk stops as soon as the sink records an error.
    CompilationErrors* Errors = nullptr;

private:
    Vorn::Array<WalkerEntry> Entries;
    // The slots of the children of the nodes being walked, kept between walks so that a walk
    // allocates nothing once the stack has grown to the tree's depth.
    Vorn::Array<SyntaxNode**> slotStack;
    // The entries that match nodes of one class: matchingEntries[First, First + Count).
    struct Matches {
        uint32_t First = 0;
        uint32_t Count = 0;
    };
    // The matches of the node class, found on the first node of that class met.
    Matches MatchesOf(BoundType* type) {
        // The class's address, multiplied by the golden ratio's fraction of 2^64, keeps its
        // well-mixed top bits: node classes lie at regular strides, which low bits would fold
        // onto a few entries.
        const uint64_t mixed = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(type)) * 0x9E3779B97F4A7C15ull;
        RecentMatch& recent = recentMatches[mixed >> (64 - RecentMatchBits)];
        if (recent.Type != type) recent = RecentMatch{type, FindMatches(type)};
        return recent.Found;
    }
    Matches FindMatches(BoundType* type);

    // By node class, filled as classes are met and emptied when an entry is registered, so
    // that each node costs one look-up rather than a test of every entry.
    Vorn::HashMap<BoundType*, Matches> matchesByType;
    Vorn::Array<uint32_t> matchingEntries;
    // The matches of the classes met last, by a hash of the class's address: a walk meets
    // a few dozen classes, so most nodes find theirs here without hashing.
    struct RecentMatch {
        BoundType* Type = nullptr;
        Matches Found;
    };
    static constexpr uint32_t RecentMatchBits = 7;
    static constexpr uint32_t RecentMatchCount = 1u << RecentMatchBits;
    RecentMatch recentMatches[RecentMatchCount];

    template <typename>
    struct HandlerSignature;
    template <typename O, typename C>
    struct HandlerSignature<void (O::*)(SyntaxNode**, C&)> {
        using Owner = O;
        using Context = C;
    };
};

}  // namespace Mivra
