#include "script/compiler/syntax/TreeTeardown.hpp"

#include "script/compiler/syntax/NodeArena.hpp"
#include "script/compiler/syntax/SyntaxClassDispatch.hpp"
#include "script/compiler/syntax/SyntaxType.hpp"

namespace Mivra {

constinit thread_local bool ChildrenTakenByTeardown = false;

namespace {

// The nodes and syntax types still to destroy, and the slots of the one being taken apart.
class Teardown {
public:
    explicit Teardown(NodeArena& arena) : arena(arena) {}

    // Moves the children and syntax types onto the work lists and nulls their slots.
    void TakeChildren(SyntaxNode& node) { RunForSyntaxClass<NodeSlots>(node, node.GetSyntaxClass(), this); }
    void TakeChildren(SyntaxType& type) {
        typeSlots.Clear();
        type.PopulateSyntaxTypes(typeSlots);
        TakeSyntaxTypes();
    }

    // The syntax types taken from a node go before the next node, while their memory, made
    // with the node's, is still in the cache.
    void Run() {
        while (nodes.Size() != 0 || types.Size() != 0) {
            if (types.Size() != 0) {
                SyntaxType* type = *types.Back();
                types.PopBack();
                Destroy(type);
            } else {
                SyntaxNode* node = *nodes.Back();
                nodes.PopBack();
                Destroy(node);
            }
        }
    }

private:
    struct NodeSlots {
        template <typename Node>
        static void Run(Node& node, Teardown* teardown) {
            teardown->TakeFields(node);
        }
    };

    template <typename Node>
    void TakeFields(Node& node) {
        nodeSlots.Clear();
        AppendFieldSlots(node, nodeSlots,
                         JoinSlotFields<typename Node::ChildFields, typename Node::NonTraversedFields>{});
        // Pushed last child first, so that the children are taken apart in the order they were
        // made, which is the order of their memory.
        for (uint32_t i = nodeSlots.Size(); i-- > 0;) {
            nodes.PushBack(**nodeSlots[i]);
            **nodeSlots[i] = nullptr;
        }
        typeSlots.Clear();
        AppendFieldSlots(node, typeSlots, typename Node::SyntaxTypeFields{});
        TakeSyntaxTypes();
    }

    // Moves the syntax types in typeSlots onto their work list and nulls their slots.
    void TakeSyntaxTypes() {
        for (uint32_t i = typeSlots.Size(); i-- > 0;) {
            types.PushBack(**typeSlots[i]);
            **typeSlots[i] = nullptr;
        }
    }

    // Runs the destructor in place when the arena holds the memory; deletes it otherwise,
    // children and all.
    template <typename Object>
    void Destroy(Object* object) {
        if (ArenaOf(object) != &arena) {
            delete object;
            return;
        }
        TakeChildren(*object);
        ChildrenTakenByTeardown = true;
        object->~Object();
        ChildrenTakenByTeardown = false;
    }

    NodeArena& arena;
    Vorn::Array<SyntaxNode*> nodes;
    Vorn::Array<SyntaxType*> types;
    Vorn::Array<SyntaxNode**> nodeSlots;
    Vorn::Array<SyntaxType**> typeSlots;
};

}  // namespace

void DestroyChildrenBeforeArena(SyntaxNode& node, NodeArena& arena) {
    Teardown teardown(arena);
    teardown.TakeChildren(node);
    teardown.Run();
}

}  // namespace Mivra
