#include "script/compiler/syntax/TreeTeardown.hpp"

#include <algorithm>

#include "script/compiler/syntax/NodeArena.hpp"
#include "script/compiler/syntax/SyntaxClassDispatch.hpp"
#include "script/compiler/syntax/SyntaxType.hpp"

namespace Mivra {

constinit thread_local bool ChildrenTakenByTeardown = false;

namespace {

// The nodes and syntax types still to destroy.
class Teardown {
public:
    explicit Teardown(NodeArena& arena) : arena(arena) {}

    // Moves the children and syntax types of the node onto the work lists and nulls their
    // slots.
    void TakeChildren(SyntaxNode& node) { RunForSyntaxClass<ChildTaking>(node, node.GetSyntaxClass(), this); }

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
    template <typename Node>
    using OwnedFields = JoinSlotFields<typename Node::ChildFields, typename Node::NonTraversedFields>;

    struct ChildTaking {
        template <typename Node>
        static void Run(Node& node, Teardown* teardown) {
            teardown->TakeFields(node);
        }
    };

    // Moves the node's children and syntax types onto the work lists, the last first so that
    // they are taken apart in the order they were made, which is the order of their memory,
    // and nulls their slots.
    template <typename Node>
    void TakeFields(Node& node) {
        TakeReversed(node, OwnedFields<Node>{}, nodes);
        TakeReversed(node, typename Node::SyntaxTypeFields{}, types);
    }

    // Moves what the slots of a syntax type hold onto the work list, the last first, and
    // nulls them.
    void TakeSyntaxTypes() {
        for (uint32_t i = typeSlots.Size(); i-- > 0;) {
            types.PushBack(**typeSlots[i]);
            **typeSlots[i] = nullptr;
        }
        typeSlots.Clear();
    }

    // A node that the arena holds is taken apart by the code of its class and its destructor
    // runs in place, called directly; the slots are nulled first because a root node's
    // destructor tears down what they still hold.
    struct InPlaceDestruction {
        template <typename Node>
        static void Run(Node& node, Teardown* teardown) {
            teardown->TakeFields(node);
            ChildrenTakenByTeardown = true;
            node.Node::~Node();
            ChildrenTakenByTeardown = false;
        }
    };

    // Room for every child at once, then each written in place.
    template <typename Node, auto... Fields, typename Root>
    static void TakeReversed(Node& node, SlotFields<Fields...>, Vorn::Array<Root*>& work) {
        if constexpr (sizeof...(Fields) != 0) {
            const uint32_t most = work.Size() + (0 + ... + (node.*Fields).MostSlots());
            if (most > work.Capacity()) work.SetCapacity(std::max(most, work.Capacity() * 2));
            Root** const first = work.end();
            Root** out = first;
            (TakeField(node.*Fields, out), ...);
            std::reverse(first, out);
            work.SetCount(static_cast<uint32_t>(out - work.begin()));
        }
    }

    template <typename Root>
    static void TakeSlot(Root** slot, Root**& out) {
        if (*slot == nullptr) return;
        *out++ = *slot;
        *slot = nullptr;
    }
    template <typename T, typename Root>
    static void TakeField(Child<T>& field, Root**& out) {
        TakeSlot(field.Slot(), out);
    }
    template <typename T, typename Root>
    static void TakeField(NodeList<T>& field, Root**& out) {
        for (uint32_t i = 0; i < field.Size(); ++i) TakeSlot(field.Slot(i), out);
    }

    void Destroy(SyntaxNode* node) {
        if (ArenaOf(node) != &arena) {
            delete node;
            return;
        }
        RunForSyntaxClass<InPlaceDestruction>(*node, node->GetSyntaxClass(), this);
    }

    void Destroy(SyntaxType* type) {
        if (ArenaOf(type) != &arena) {
            delete type;
            return;
        }
        type->PopulateSyntaxTypes(typeSlots);
        if (typeSlots.Size() != 0) TakeSyntaxTypes();
        ChildrenTakenByTeardown = true;
        type->~SyntaxType();
        ChildrenTakenByTeardown = false;
    }

    NodeArena& arena;
    Vorn::Array<SyntaxNode*> nodes;
    Vorn::Array<SyntaxType*> types;
    // Where the slots of one syntax type are gathered.
    Vorn::Array<SyntaxType**> typeSlots;
};

}  // namespace

void DestroyChildrenBeforeArena(SyntaxNode& node, NodeArena& arena) {
    Teardown teardown(arena);
    teardown.TakeChildren(node);
    teardown.Run();
}

}  // namespace Mivra
