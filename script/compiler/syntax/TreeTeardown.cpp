#include "script/compiler/syntax/TreeTeardown.hpp"

#include <memory>
#include <type_traits>
#include <typeinfo>

#include "script/compiler/syntax/NodeArena.hpp"
#include "script/compiler/syntax/SyntaxClassDispatch.hpp"
#include "script/compiler/syntax/SyntaxType.hpp"

namespace Mivra {
namespace {

// Besides their slots and held fields, nodes hold plain values, pointers and these records, which
// give back nothing when they go.
static_assert(std::is_trivially_destructible_v<OperatorCode> && std::is_trivially_destructible_v<CastCode> &&
              std::is_trivially_destructible_v<Operand>);

// Takes apart everything an arena holds in the order of its memory, which the arena's blocks
// are read in one after another, rather than in the order of the tree, which would visit the
// nodes scattered over them. A slot that holds something from the arena is left alone: the
// sweep reaches that node or type by itself. What a slot holds from elsewhere is deleted with
// what it owns from elsewhere, each after its slots are nulled, so that its destructor finds
// nothing below it to delete.
class Teardown {
public:
    explicit Teardown(NodeArena& arena) : arena(arena) {}

    // Gives back what every node and syntax type of the arena holds outside it.
    void Sweep() {
        arena.ForEachLive([this](NodeMemoryKind kind, void* memory, NodeArena::Span block) {
            sweptBlock = block;
            if (kind == NodeMemoryKind::Node) {
                auto* node = static_cast<SyntaxNode*>(memory);
                RunForSyntaxClass<InPlaceRelease>(*node, node->GetSyntaxClass(), this);
            } else {
                ReleaseInPlace(*static_cast<SyntaxType*>(memory));
            }
        });
    }

    // Deletes what the node's slots hold from elsewhere and nulls every slot.
    template <typename Node>
    void TakeSlots(Node& node) {
        ForEachOwnedSlot(node, [&](auto** slot) {
            DeleteIfElsewhere(*slot);
            *slot = nullptr;
        });
    }

private:
    // A node of the arena keeps its memory there, so it only gives back what it holds outside
    // the arena. A root node's destructor runs, for its own arena and sources, once its slots
    // are nulled.
    struct InPlaceRelease {
        template <typename Node>
        static void Run(Node& node, Teardown* teardown) {
            if constexpr (std::is_same_v<Node, RootNode>) {
                teardown->TakeSlots(node);
                node.Node::~Node();
            } else {
                ForEachOwnedSlot(node, [&](auto** slot) { teardown->DeleteIfElsewhere(*slot); });
                teardown->ReleaseHeld(node);
            }
        }
    };

    // Deletes a node from elsewhere once what it owns from elsewhere is deleted.
    struct ElsewhereDeletion {
        template <typename Node>
        static void Run(Node& node, Teardown* teardown) {
            teardown->TakeSlots(node);
            delete &node;
        }
    };

    // Calls visit with every slot of the node's children and syntax types that holds something.
    template <typename Node, typename Visit>
    static void ForEachOwnedSlot(Node& node, Visit visit) {
        VisitSlots(node, JoinSlotFields<typename Node::ChildFields, typename Node::NonTraversedFields>{}, visit);
        VisitSlots(node, typename Node::SyntaxTypeFields{}, visit);
    }
    template <typename Node, typename Visit, auto... Fields>
    static void VisitSlots(Node& node, SlotFields<Fields...>, Visit& visit) {
        (ForEachSlot(node.*Fields, visit), ...);
    }
    template <typename T, typename Visit>
    static void ForEachSlot(Child<T>& field, Visit& visit) {
        if (*field.Slot() != nullptr) visit(field.Slot());
    }
    template <typename T, typename Visit>
    static void ForEachSlot(NodeList<T>& field, Visit& visit) {
        field.ForEachSlot([&visit](auto** slot) {
            if (*slot != nullptr) visit(slot);
        });
    }

    // Gives back what the node holds outside the arena besides its children and syntax types:
    // list pages made elsewhere, the held fields, the location's counted source and the
    // comments.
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
    // A child field holds nothing outside the arena itself; a list holds its pages; any other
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

    // Most written types are names: what they hold outside the arena is given back directly.
    // The class is told by the C++ type, which holds whether or not the syntax library has made
    // its bound types. Any other type runs its destructor once its slots are nulled.
    void ReleaseInPlace(SyntaxType& type) {
        if (typeid(type) == typeid(BoundSyntaxType)) {
            auto& named = static_cast<BoundSyntaxType&>(type);
            named.TemplateArguments.ForEachSlot([this](SyntaxType** slot) {
                if (*slot != nullptr) DeleteIfElsewhere(*slot);
            });
            named.TemplateArguments.FreePagesOutside(&arena);
            std::destroy_at(&named.TypeName);
            return;
        }
        TakeSlots(type);
        type.~SyntaxType();
    }

    void TakeSlots(SyntaxType& type) {
        // Read by index: the stack's block may move while the syntax types below are deleted.
        const uint32_t base = typeSlots.Size();
        type.PopulateSyntaxTypes(typeSlots);
        for (uint32_t i = base; i < typeSlots.Size(); ++i) {
            DeleteIfElsewhere(*typeSlots[i][0]);
            *typeSlots[i][0] = nullptr;
        }
        typeSlots.SetCount(base);
    }

    // Most children lie in the block being swept, which tells without reading their memory
    // that they are the arena's.
    void DeleteIfElsewhere(SyntaxNode* node) {
        if (!sweptBlock.Holds(node) && ArenaOf(node) != &arena) DeleteFromElsewhere(node);
    }
    void DeleteIfElsewhere(SyntaxType* type) {
        if (!sweptBlock.Holds(type) && ArenaOf(type) != &arena) DeleteFromElsewhere(type);
    }
    [[gnu::noinline]] void DeleteFromElsewhere(SyntaxNode* node) {
        RunForSyntaxClass<ElsewhereDeletion>(*node, node->GetSyntaxClass(), this);
    }
    [[gnu::noinline]] void DeleteFromElsewhere(SyntaxType* type) {
        TakeSlots(*type);
        delete type;
    }

    NodeArena& arena;
    // The block of the node or syntax type being swept; none before the sweep.
    NodeArena::Span sweptBlock{nullptr, nullptr};
    // The slots of the syntax types being taken apart, innermost last.
    Vorn::Array<SyntaxType**> typeSlots;
};

// Empties the slots of the node that a teardown starts from.
struct TopTeardown {
    template <typename Node>
    static void Run(Node& node, Teardown* teardown) {
        teardown->TakeSlots(node);
    }
};

}  // namespace

void DestroyChildrenBeforeArena(SyntaxNode& node, NodeArena& arena) {
    Teardown teardown(arena);
    // First, so that the sweep finds the node's slots empty when the arena holds the node too.
    RunForSyntaxClass<TopTeardown>(node, node.GetSyntaxClass(), &teardown);
    teardown.Sweep();
}

}  // namespace Mivra
