#include "script/compiler/syntax/TreeTeardown.hpp"

#include <memory>
#include <type_traits>
#include <typeinfo>

#include "script/compiler/syntax/NodeArena.hpp"
#include "script/compiler/syntax/SyntaxClassDispatch.hpp"
#include "script/compiler/syntax/SyntaxType.hpp"

namespace Mivra {

constinit thread_local bool ChildrenTakenByTeardown = false;

namespace {

// Besides their slots and held fields, nodes hold plain values, pointers and these records, which
// give back nothing when they go.
static_assert(std::is_trivially_destructible_v<OperatorCode> && std::is_trivially_destructible_v<CastCode> &&
              std::is_trivially_destructible_v<Operand>);

// Takes a tree apart below a node, each node after everything below it, by recursion: the
// parser bounds how deeply a tree nests. The slots are read but not cleared: a destructor run
// during the teardown, which ChildrenTakenByTeardown marks, finds nothing to do with them.
class Teardown {
public:
    explicit Teardown(NodeArena& arena) : arena(arena) {}

    // Destroys what the fields of the node's class hold, and everything below.
    template <typename Node>
    void DestroyOwned(Node& node) {
        DestroyFields(node, JoinSlotFields<typename Node::ChildFields, typename Node::NonTraversedFields>{});
        DestroyFields(node, typename Node::SyntaxTypeFields{});
    }

    // Nulls the slots of the fields of the node's class.
    template <typename Node>
    static void ClearOwned(Node& node) {
        ClearFields(node, JoinSlotFields<typename Node::ChildFields, typename Node::NonTraversedFields>{});
        ClearFields(node, typename Node::SyntaxTypeFields{});
    }

private:
    // A node that the arena holds is taken apart by the code of its class. Its memory stays in
    // the arena, so of the node itself only what it holds outside the arena is given back. A
    // root node's destructor runs, for its own arena and sources: it tears down what its slots
    // still hold, so they are nulled first.
    struct InPlaceDestruction {
        template <typename Node>
        static void Run(Node& node, Teardown* teardown) {
            teardown->DestroyOwned(node);
            if constexpr (std::is_same_v<Node, RootNode>) {
                ClearOwned(node);
                node.Node::~Node();
            } else {
                teardown->ReleaseHeld(node);
            }
        }
    };

    // Gives back what the node holds outside the arena besides its children and syntax types,
    // which are gone: list pages made elsewhere, the held fields, the location's counted
    // source and the comments.
    template <typename Node>
    void ReleaseHeld(Node& node) {
        ReleaseFields(node, JoinSlotFields<typename Node::ChildFields, typename Node::NonTraversedFields>{});
        ReleaseFields(node, typename Node::SyntaxTypeFields{});
        ReleaseFields(node, typename Node::HeldFields{});
        if (!node.Location.BorrowsSource()) std::destroy_at(&node.Location);
        std::destroy_at(&node.Comments);
    }

    template <typename Node, auto... Fields>
    void ReleaseFields(Node& node, SlotFields<Fields...>) {
        (Release(node.*Fields), ...);
    }
    // A child field holds nothing once its child is gone; a list holds its pages; any other
    // field is destroyed.
    template <typename T>
    static void Release(Child<T>&) {}
    template <typename T>
    void Release(NodeList<T>& list) {
        list.FreePagesOutside(&arena);
    }
    template <typename T>
    static void Release(T& field) {
        std::destroy_at(&field);
    }

    template <typename Node, auto... Fields>
    static void ClearFields(Node& node, SlotFields<Fields...>) {
        (ForEachSlot(node.*Fields, [](auto** slot) { *slot = nullptr; }), ...);
    }

    template <typename Node, auto... Fields>
    void DestroyFields(Node& node, SlotFields<Fields...>) {
        (ForEachSlot(node.*Fields, [this](auto** slot) { this->Destroy(*slot); }), ...);
    }

    // Calls visit with the slot of the field, or of each entry of the list, that holds
    // something.
    template <typename T, typename Visit>
    static void ForEachSlot(Child<T>& field, Visit visit) {
        if (*field.Slot() != nullptr) visit(field.Slot());
    }
    template <typename T, typename Visit>
    static void ForEachSlot(NodeList<T>& field, Visit visit) {
        field.ForEachSlot([&visit](auto** slot) {
            if (*slot != nullptr) visit(slot);
        });
    }

    void Destroy(SyntaxNode* node) {
        if (ArenaOf(node) != &arena) {
            DeleteFromElsewhere(node);
            return;
        }
        RunForSyntaxClass<InPlaceDestruction>(*node, node->GetSyntaxClass(), this);
    }

    void Destroy(SyntaxType* type) {
        if (ArenaOf(type) != &arena) {
            DeleteFromElsewhere(type);
            return;
        }
        // Most written types are names: their arguments and what they hold outside the arena are
        // given back directly, without their destructor. The class is told by the C++ type, which
        // holds whether or not the syntax library has made its bound types.
        if (typeid(*type) == typeid(BoundSyntaxType)) {
            auto& named = static_cast<BoundSyntaxType&>(*type);
            ForEachSlot(named.TemplateArguments, [this](SyntaxType** slot) { Destroy(*slot); });
            named.TemplateArguments.FreePagesOutside(&arena);
            std::destroy_at(&named.TypeName);
            return;
        }
        // Read by index: the stack's block may move while the syntax types below are destroyed.
        const uint32_t base = typeSlots.Size();
        type->PopulateSyntaxTypes(typeSlots);
        for (uint32_t i = base; i < typeSlots.Size(); ++i) Destroy(**typeSlots[i]);
        typeSlots.SetCount(base);
        type->~SyntaxType();
    }

    // Made outside the arena: deleted as anywhere else, with everything below it.
    template <typename Root>
    [[gnu::noinline]] static void DeleteFromElsewhere(Root* root) {
        ChildrenTakenByTeardown = false;
        delete root;
        ChildrenTakenByTeardown = true;
    }

    NodeArena& arena;
    // The slots of the syntax types being destroyed, innermost last.
    Vorn::Array<SyntaxType**> typeSlots;
};

// Destroys everything below the node that a teardown starts from and nulls its slots.
struct TopTeardown {
    template <typename Node>
    static void Run(Node& node, Teardown* teardown) {
        // A root node in the tree runs a teardown of its own within this one.
        const bool outer = ChildrenTakenByTeardown;
        ChildrenTakenByTeardown = true;
        teardown->DestroyOwned(node);
        ChildrenTakenByTeardown = outer;
        Teardown::ClearOwned(node);
    }
};

}  // namespace

void DestroyChildrenBeforeArena(SyntaxNode& node, NodeArena& arena) {
    Teardown teardown(arena);
    RunForSyntaxClass<TopTeardown>(node, node.GetSyntaxClass(), &teardown);
}

}  // namespace Mivra
