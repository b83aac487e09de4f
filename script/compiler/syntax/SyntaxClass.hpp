#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "script/compiler/syntax/SyntaxClassList.hpp"
#include "support/Array.hpp"

namespace Mivra {

class SyntaxNode;
class SyntaxType;

// The position of each class in the class list: a small dense number for tables by class.
enum class SyntaxClassId : uint32_t {
#define MIVRA_SYNTAX_CLASS_ID(name, base, role) name,
    MIVRA_SYNTAX_CLASS_LIST(MIVRA_SYNTAX_CLASS_ID)
#undef MIVRA_SYNTAX_CLASS_ID
    Count
};

constexpr uint32_t SyntaxClassCount = static_cast<uint32_t>(SyntaxClassId::Count);

template <typename T>
struct SyntaxClassTraits;
#define MIVRA_SYNTAX_CLASS_TRAITS(name, base, role)                                    \
    template <>                                                                        \
    struct SyntaxClassTraits<name> {                                                   \
        static constexpr uint32_t Index = static_cast<uint32_t>(SyntaxClassId::name); \
        using Base = base;                                                             \
    };
MIVRA_SYNTAX_CLASS_LIST(MIVRA_SYNTAX_CLASS_TRAITS)
#undef MIVRA_SYNTAX_CLASS_TRAITS

// Bit i is set when the class is, or derives from, the class of index i.
template <typename T>
constexpr uint64_t SyntaxLineage =
    (uint64_t{1} << SyntaxClassTraits<T>::Index) | SyntaxLineage<typename SyntaxClassTraits<T>::Base>;
template <>
inline constexpr uint64_t SyntaxLineage<void> = 0;
static_assert(SyntaxClassCount <= 64, "a lineage has one bit per class");

// The lineage of every class, by index.
constexpr uint64_t SyntaxLineages[SyntaxClassCount] = {
#define MIVRA_SYNTAX_CLASS_LINEAGE(name, base, role) SyntaxLineage<name>,
    MIVRA_SYNTAX_CLASS_LIST(MIVRA_SYNTAX_CLASS_LINEAGE)
#undef MIVRA_SYNTAX_CLASS_LINEAGE
};

// The fields of a node class that hold slots of one kind, as pointers to Child and NodeList
// members, in walk order. A class names its own as ChildFields, NonTraversedFields and
// SyntaxTypeFields, starting with those of its base; a class that adds none inherits its base's.
template <auto... Fields>
struct SlotFields {};

// The fields of First followed by those of Second.
template <typename First, typename Second>
struct JoinedSlotFields;
template <auto... First, auto... Second>
struct JoinedSlotFields<SlotFields<First...>, SlotFields<Second...>> {
    using Type = SlotFields<First..., Second...>;
};
template <typename First, typename Second>
using JoinSlotFields = typename JoinedSlotFields<First, Second>::Type;

// Appends the slots of the fields of node that hold something, in order: room for all of them
// is made at once, then each is written in place.
template <typename Node, typename Root, auto... Fields>
void AppendFieldSlots(Node& node, Vorn::Array<Root**>& slots, SlotFields<Fields...>) {
    if constexpr (sizeof...(Fields) != 0) {
        const uint32_t most = slots.Size() + (0 + ... + (node.*Fields).MostSlots());
        if (most > slots.Capacity()) slots.SetCapacity(std::max(most, slots.Capacity() * 2));
        Root*** out = slots.end();
        ((out = (node.*Fields).WriteSlots(out)), ...);
        slots.SetCount(static_cast<uint32_t>(out - slots.begin()));
    }
}

// What the passes over a tree know of a node's class: its place in the class list, its bases,
// and its slot operations, which read the class's fields directly.
struct SyntaxClass {
    uint32_t Index;
    uint64_t Lineage;
    void (*AppendChildren)(SyntaxNode& node, Vorn::Array<SyntaxNode**>& slots);
    void (*AppendNonTraversedChildren)(SyntaxNode& node, Vorn::Array<SyntaxNode**>& slots);
    void (*AppendSyntaxTypes)(SyntaxNode& node, Vorn::Array<SyntaxType**>& slots);
    // The class has fields of syntax types, so AppendSyntaxTypes may find some.
    bool HoldsSyntaxTypes;

    // The class is Base or derives from it.
    template <typename Base>
    bool IsA() const {
        return (Lineage >> SyntaxClassTraits<Base>::Index & 1) != 0;
    }
};

// The syntax class of Node, for the node classes that are created.
template <typename Node>
constexpr SyntaxClass SyntaxClassOf{
    SyntaxClassTraits<Node>::Index,
    SyntaxLineage<Node>,
    [](SyntaxNode& node, Vorn::Array<SyntaxNode**>& slots) {
        AppendFieldSlots(static_cast<Node&>(node), slots, typename Node::ChildFields{});
    },
    [](SyntaxNode& node, Vorn::Array<SyntaxNode**>& slots) {
        AppendFieldSlots(static_cast<Node&>(node), slots, typename Node::NonTraversedFields{});
    },
    [](SyntaxNode& node, Vorn::Array<SyntaxType**>& slots) {
        AppendFieldSlots(static_cast<Node&>(node), slots, typename Node::SyntaxTypeFields{});
    },
    !std::is_same_v<typename Node::SyntaxTypeFields, SlotFields<>>,
};

}  // namespace Mivra
