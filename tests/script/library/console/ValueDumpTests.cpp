/*
 * Compares the text that DumpValueText makes from script values with exact expected dumps. The
 * fixture declares two script types through the library builder and fills their objects byte by
 * byte at the declared offsets, so the dump is driven by type information and not by C++ structs.
 * The tests then vary the depth limit and the shape of the object graph, from a plain value
 * through linked nodes and a cycle to a chain longer than the walk may follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <sstream>
#include <string>

#include "script/library/console/ValueDump.hpp"
#include "script/library/values/VectorTypes.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/Field.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/NativeLibrary.hpp"
#include "script/vm/ValueLayout.hpp"

namespace Mivra {
namespace {

using Vorn::String;

// Point is a value type {x : Real, y : Integer} with a hidden field, a static field and a
// property; Node a class {value : Integer, point : Point, next : Node}.
class ValueDumpTest : public testing::Test {
protected:
    // The Integer fills bytes 0 to 3 and the 12-byte Point bytes 4 to 15, so the handle begins at
    // 16.
    static constexpr int32_t NextOffset = 16;

    ValueDumpTest() {
        LibraryBuilder& builder = natives.builder;
        point = builder.CreateBoundType(String("Point"), BoundType::ValueType, 12, 0);
        builder.AddBoundField(point, String("x"), TypeId<float>(), 0, 0);
        builder.AddBoundField(point, String("y"), TypeId<int32_t>(), 4, 0);
        // The hidden field, the static field and the property exist only to be left out: none of
        // the expected dumps contains secret, origin or length.
        builder.AddBoundField(point, String("secret"), TypeId<int32_t>(), 8, 0)->IsHidden = 1;
        builder.AddBoundField(point, String("origin"), TypeId<int32_t>(), 0, LibraryBuilder::StaticOption);
        builder.AddBoundGetterSetter(point, String("length"), TypeId<float>(), nullptr, nullptr, 0);
        node = natives.Class("Node", nullptr, NextOffset + static_cast<int32_t>(HandleSize));
        builder.AddBoundField(node, String("value"), TypeId<int32_t>(), 0, 0);
        builder.AddBoundField(node, String("point"), point, 4, 0);
        builder.AddBoundField(node, String("next"), node, NextOffset, 0);
        // Finish comes after every type and field is declared, and before any test allocates a
        // node.
        natives.Finish();
    }

    // A new node holding value and the point (value, value * 2).
    Handle NewNode(int32_t value) {
        Handle handle = state.AllocateHeapObject(node, report, 0);
        auto* object = static_cast<unsigned char*>(handle.Dereference());
        // The division is done in float, so NewNode(1) gives x 0.5 and y 2, and NewNode(2) gives x
        // 1 and y 4. Only the X component is copied into the object below.
        Real2 xy{static_cast<float>(value) / 2, 0};
        int32_t y = value * 2;
        std::memcpy(object, &value, sizeof(value));
        std::memcpy(object + 4, &xy.X, sizeof(float));
        std::memcpy(object + 8, &y, sizeof(y));
        return handle;
    }

    static void Link(const Handle& from, const Handle& to) {
        // The handle is constructed in raw memory, not assigned, so each node may be linked only
        // once: a second call would overwrite a live handle without running its destructor.
        new (static_cast<unsigned char*>(from.Dereference()) + NextOffset) Handle(to);
    }

    std::string Dump(const Handle& object, int32_t maxDepth) {
        // For a class type the Any points at the handle, not at the object. For a value type, as
        // in the next test, it points at the data itself.
        return DumpValueText(Any(&object, node), maxDepth).Data();
    }

    // Declared before the state, so it is destroyed after it and the types outlive the heap
    // objects made from them.
    NativeLibrary natives;
    BoundType* point = nullptr;
    BoundType* node = nullptr;
    ExecutableState state;
    ExceptionReport report;
};

TEST_F(ValueDumpTest, AValueShowsItsOwnPlainFieldsInOrderToTheDepth) {
    // The members match the offsets 0, 4 and 8 declared for Point, so its address can be passed as
    // the value.
    struct {
        float x;
        int32_t y;
        int32_t secret;
    } value{1.5f, -2, 99};
    Any any(&value, point);
    EXPECT_STREQ(DumpValueText(any, 1).Data(), "Point\n  x: 1.5\n  y: -2\n");
    EXPECT_STREQ(DumpValueText(any, 0).Data(), "Point\n");
    EXPECT_STREQ(DumpValueText(Any(), 3).Data(), "<empty>\n");
    float real = 2.5f;
    EXPECT_STREQ(DumpValueText(Any(&real, TypeId<float>()), 1).Data(), "2.5\n") << "a type without fields";
}

TEST_F(ValueDumpTest, ObjectsAreWalkedThroughTheirHandlesDownToTheDepth) {
    Handle first = NewNode(1);
    Handle second = NewNode(2);
    Link(first, second);
    EXPECT_EQ(Dump(first, 1), "Node\n  value: 1\n  point: Point\n  next: Node\n");
    // Each level adds two spaces. At depth 2 the second node shows its fields, but its own Point
    // would need depth 3 and stays a bare type name; its unlinked handle prints as null.
    EXPECT_EQ(Dump(first, 2),
              "Node\n"
              "  value: 1\n"
              "  point: Point\n"
              "    x: 0.5\n"
              "    y: 2\n"
              "  next: Node\n"
              "    value: 2\n"
              "    point: Point\n"
              "    next: (null) Node\n");
}

TEST_F(ValueDumpTest, AnUnlimitedWalkExpandsEachObjectOnceAndEndsOnACycle) {
    Handle first = NewNode(1);
    Handle second = NewNode(2);
    Link(first, second);
    Link(second, first);
    // The handle back to the first node prints just the type name, because that node was already
    // expanded. Both Points are expanded, as each is part of its own node.
    EXPECT_EQ(Dump(first, -1),
              "Node\n"
              "  value: 1\n"
              "  point: Point\n"
              "    x: 0.5\n"
              "    y: 2\n"
              "  next: Node\n"
              "    value: 2\n"
              "    point: Point\n"
              "      x: 1\n"
              "      y: 4\n"
              "    next: Node\n");
}

TEST_F(ValueDumpTest, EveryWalkStopsAtTheDepthLimit) {
    Handle head = NewNode(0);
    Handle tail = head;
    // Node i lies i levels below the head, so the chain can reach the limit before it runs out of
    // nodes.
    for (int32_t i = 1; i < 100; ++i) {
        Handle next = NewNode(i);
        Link(tail, next);
        tail = next;
    }
    std::istringstream lines(Dump(head, 1000));
    size_t deepest = 0;
    // The first non-blank column is the indentation. A blank line would yield npos and spoil the
    // maximum, but getline adds no empty line after the final line end.
    for (std::string line; std::getline(lines, line);)
        deepest = std::max(deepest, line.find_first_not_of(' '));
    EXPECT_EQ(deepest, 2u * MaxValueDumpDepth);
}

}  // namespace
}  // namespace Mivra
