#pragma once

#include <cstdint>

#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/syntax/NodeList.hpp"
#include "script/compiler/syntax/SyntaxClass.hpp"
#include "support/Array.hpp"

namespace Mivra {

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

// Dispatches each node of a tree to the handlers registered for its class and then, unless the
// handlers say otherwise, walks its children. A node that no entry matches has its children
// walked; a matched node has them walked only when every matching handler that ran asked for
// it. Once aborted, or once the error sink records an error, the walker walks nothing more.
class SyntaxWalker {
public:
    // A walker without entries, which walks every node's children.
    SyntaxWalker();

    // Handlers are tried in the order they were registered. An entry for the class of the given
    // index handles the nodes of that class and, when matchDerived is set, of every class
    // derived from it.
    void Register(uint32_t nodeClass, bool matchDerived, WalkerCallback callback);

    template <typename Node>
    void Register(WalkerCallback callback, bool matchDerived = false) {
        Register(SyntaxClassTraits<Node>::Index, matchDerived, callback);
    }

    // Registers a member function of the walker's owner, which the walk's user object then is:
    // void Owner::Handler(SyntaxNode** slot, Context& context), where Context is WalkerContext
    // or a class derived from it that the owner passes to every walk.
    template <typename Node, auto Handler>
    void Register(bool matchDerived = false) {
        using Signature = HandlerSignature<decltype(Handler)>;
        Register<Node>(
            [](void* user, SyntaxNode** slot, WalkerContext& context) {
                auto* owner = static_cast<typename Signature::Owner*>(user);
                (owner->*Handler)(slot, static_cast<typename Signature::Context&>(context));
            },
            matchDerived);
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
    // Walks the children of the node in the slot, which is of the class Node, for the walker
    // that context.Walker names: what a node that no entry matches runs.
    template <typename Node>
    static void WalkChildrenOf(void* user, SyntaxNode** slot, WalkerContext& context);
    // What a node of a class without children and without entries runs.
    static void WalkNoChildren(void* user, SyntaxNode** slot, WalkerContext& context);
    // What a node of a class with several entries runs: the handlers of its class one after
    // another, then its children when they all asked.
    static void RunHandlersOfClass(void* user, SyntaxNode** slot, WalkerContext& context);
    // The children walk of each class, WalkNoChildren for the classes whose nodes have none.
    static const WalkerCallback ChildWalks[SyntaxClassCount];

    // Dispatches the node in the slot, which holds one, with one look-up by its class; called
    // only while the walk is not aborted.
    void Visit(void* user, SyntaxNode** slot, WalkerContext& context);
    // Acts on what the handler that just ran asked for or recorded: ends the walk on an abort
    // or an error, or walks the children of the node then in the slot.
    void FinishHandler(void* user, SyntaxNode** slot, WalkerContext& context);
    // Runs the handlers of a class of several; answers whether the children of the node then in
    // the slot are to be walked, which is when it is there and every handler that ran asked.
    bool RunHandlers(const Vorn::Array<WalkerCallback>& callbacks, void* user, SyntaxNode** slot,
                     WalkerContext& context);
    // Runs one handler and answers the flags it set; an abort or an error marks the walk aborted.
    uint32_t RunHandler(WalkerCallback callback, void* user, SyntaxNode** slot, WalkerContext& context);
    template <typename Node, auto... Fields>
    void WalkFields(void* user, Node& node, WalkerContext& context, SlotFields<Fields...>);
    bool WasError() const { return Errors != nullptr && Errors->WasError; }

    // By the index of the node class, the callbacks of the entries that match its nodes, in
    // the order the entries were registered.
    Vorn::Array<WalkerCallback> callbacksByClass[SyntaxClassCount];
    // By the index of the node class, what a visit of one of its nodes runs: the only handler
    // of the class, RunHandlersOfClass for several, or the class's children walk for none.
    WalkerCallback visits[SyntaxClassCount];
    // The slots of the children of the nodes being walked, kept between walks so that a walk
    // allocates nothing once the stack has grown to the tree's depth.
    Vorn::Array<SyntaxNode**> slotStack;

    template <typename>
    struct HandlerSignature;
    template <typename O, typename C>
    struct HandlerSignature<void (O::*)(SyntaxNode**, C&)> {
        using Owner = O;
        using Context = C;
    };
};

}  // namespace Mivra
