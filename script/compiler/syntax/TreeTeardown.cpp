#include "script/compiler/syntax/TreeTeardown.hpp"

#include "script/compiler/syntax/NodeArena.hpp"
#include "script/compiler/syntax/SyntaxNode.hpp"
#include "script/compiler/syntax/SyntaxType.hpp"

namespace Mivra {

constinit thread_local bool ChildrenTakenByTeardown = false;

namespace {

// The nodes and syntax types still to destroy, and the slots of the one being taken apart.
class Teardown {
public:
    explicit Teardown(NodeArena& arena) : arena(arena) {}

    // Moves the children and syntax types onto the work lists and nulls their slots.
    void TakeChildren(SyntaxNode& node) {
        nodeSlots.Clear();
        node.PopulateChildren(nodeSlots);
        node.PopulateNonTraversedChildren(nodeSlots);
        for (SyntaxNode** slot : nodeSlots) {
            nodes.PushBack(*slot);
            *slot = nullptr;
        }
        TakeSyntaxTypes(node);
    }
    void TakeChildren(SyntaxType& type) { TakeSyntaxTypes(type); }

    void Run() {
        while (nodes.Size() != 0 || types.Size() != 0) {
            if (nodes.Size() != 0) {
                SyntaxNode* node = *nodes.Back();
                nodes.PopBack();
                Destroy(node);
            } else {
                SyntaxType* type = *types.Back();
                types.PopBack();
                Destroy(type);
            }
        }
    }

private:
    template <typename Object>
    void TakeSyntaxTypes(Object& object) {
        typeSlots.Clear();
        object.PopulateSyntaxTypes(typeSlots);
        for (SyntaxType** slot : typeSlots) {
            types.PushBack(*slot);
            *slot = nullptr;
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
