/*
 * Checks the array types a script library makes for different element types: how elements are
 * stored, which range type and members come along, and what destroying an array releases. The
 * tests get a type from ArrayOf, create objects with New and call script members by name through
 * Method. Storage and release are measured on the global heap's counters, so those tests compare
 * readings taken just before and after the step in question.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArrayFixture.hpp"
#include "script/types/AnyType.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/vm/ValueLayout.hpp"
#include "support/Memory.hpp"

namespace Mivra {
namespace {

using Vorn::String;

class ArrayTypeTest : public ArrayTest {};

// The bytes one element takes tell the storage apart; what a new element looks like shows that
// it is made without a value.
TEST_F(ArrayTypeTest, EachElementKindGetsItsStorageAndNewElementsWithoutValue) {
    ArrayLibrary& lib = *library;
    struct Case {
        // Bytes expected per slot of the array's buffer, which for types held in a handle,
        // delegate or Any is the size of that holder.
        Type* element;
        uint32_t elementBytes;
        const char* twoNewElements;
    };
    // Byte size alone does not tell Integer, Color and Real apart, as each takes 4, so the text of
    // new elements is compared as well. Point and Matrix both count as AnySize, although a Matrix
    // is too large for an Any's own storage.
    const Case cases[] = {
        {core().BooleanType, 1, "[false, false]"},
        {core().Boolean3Type, 3, "[(false, false, false), (false, false, false)]"},
        {core().IntegerType, 4, "[0, 0]"},
        {lib.color, 4, "[Color, Color]"},
        {core().RealType, 4, "[0, 0]"},
        {core().Integer2Type, 8, "[(0, 0), (0, 0)]"},
        {core().DoubleIntegerType, 8, "[0, 0]"},
        {core().DoubleRealType, 8, "[0, 0]"},
        {core().Real3Type, 12, "[(0, 0, 0), (0, 0, 0)]"},
        {core().Real4Type, 16, "[(0, 0, 0, 0), (0, 0, 0, 0)]"},
        {core().StringType, HandleSize, "[(null) String, (null) String]"},
        {lib.thing, HandleSize, "[(null) Thing, (null) Thing]"},
        {lib.ArrayOf(core().IntegerType), HandleSize, "[(null) Array[Integer], (null) Array[Integer]]"},
        {lib.realReference, HandleSize, "[(null) Real3, (null) Real3]"},
        {lib.transform, DelegateSize,
         "[(null) delegate (value : Integer) : Integer, (null) delegate (value : Integer) : Integer]"},
        {Core::GetAnyType(), AnySize, "[<empty>, <empty>]"},
        {lib.point, AnySize, "[Point(0, 0), Point(0, 0)]"},
        {lib.matrix, AnySize, "[Matrix(0 .. 0), Matrix(0 .. 0)]"},
    };
    Vorn::Memory::Heap* global = Vorn::Memory::GetGlobalHeap();
    for (const Case& c : cases) {
        const std::string name = c.element->GetTypeName().Data();
        Handle array = New(ArrayOf(c.element));
        // Read after the array exists, so that the difference covers what Reserve allocates and
        // nothing from making the array.
        uint32_t bytesBefore = global->Counters().bytesInUse;
        // Reserving on an empty array must allocate exactly the asked slots: 10 Booleans take 10
        // bytes, 10 Real3 values take 120.
        Method(array, "Reserve", 10);
        EXPECT_EQ(global->Counters().bytesInUse - bytesBefore, 10 * c.elementBytes) << name;
        // Two elements fit in the ten reserved slots; no default value is passed, so the text
        // shows what the type itself supplies.
        Method(array, "Resize", 2);
        EXPECT_EQ(Text(array), c.twoNewElements) << name;
    }
}

TEST_F(ArrayTypeTest, AnArrayTypeComesWithItsRangeTypeAndIsMadeOncePerLibrary) {
    BoundType* integers = ArrayOf(core().IntegerType);
    EXPECT_EQ(integers->Name, String("Array[Integer]"));
    EXPECT_EQ(integers->CopyMode, BoundType::ReferenceType);
    // Nothing here asks for the range type; ArrayOf has registered it with the builder as a side
    // effect, and a missing name gives the nullptr fallback.
    BoundType* range = library->natives.builder.TypesByName.FindValue(String("ArrayRange[Integer]"), nullptr);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->CopyMode, BoundType::ReferenceType);
    EXPECT_EQ(integers->GetInstanceGetterSetter(String("All"))->PropertyType, range);

    BoundType* nested = ArrayOf(integers);
    EXPECT_EQ(nested->Name, String("Array[Array[Integer]]"));
    EXPECT_NE(library->natives.builder.TypesByName.FindValue(String("ArrayRange[Array[Integer]]"), nullptr), nullptr);

    // Asking the builder directly for the same arguments still reports Instantiated but returns
    // the existing type, so array types can be compared by pointer.
    Vorn::Array<Type*> again;
    again.PushBack(core().IntegerType);
    TemplateInstanceResult result = library->natives.builder.InstantiateTemplate(String("Array"), again, library->module);
    EXPECT_EQ(result.Status, TemplateInstanceStatus::Instantiated);
    EXPECT_EQ(result.Type, integers);
}

// The constructors, the destructor, then every other function in binding order.
std::vector<std::string> Signatures(const BoundType* type) {
    std::vector<const Function*> functions(type->Constructors.begin(), type->Constructors.end());
    // The destructor goes in at index 1, behind the default constructor, so the type needs at
    // least one constructor. For an array it lands before the two constructors that take a size.
    functions.insert(functions.begin() + 1, type->Destructor);
    functions.insert(functions.end(), type->AllFunctions.begin(), type->AllFunctions.end());
    std::vector<std::string> signatures;
    for (const Function* function : functions) {
        String signature = function->FunctionType->GetSignatureText();
        signatures.push_back(std::string(function->Name.Data()) + signature.Data());
    }
    return signatures;
}

// The compiler tries the overloads of a name in binding order, so the order is part of the
// language: Sort with a Boolean comparer comes before the Integer one.
TEST_F(ArrayTypeTest, MembersAreBoundInOrderWithTheirParameterNames) {
    // A parameter without a name is written as its type alone, as in Add(Real3), and a member that
    // returns nothing has no type after its parentheses.
    const std::vector<std::string> arrayMembers = {
        "[Constructor]()",
        "[Destructor]()",
        "[Constructor](size : Integer)",
        "[Constructor](size : Integer, defaultValue : Real3)",
        "Get(index : Integer) : Real3",
        "Set(index : Integer, value : Real3)",
        "Reserve(capacity : Integer)",
        "Resize(size : Integer)",
        "Resize(size : Integer, defaultValue : Real3)",
        "Add(Real3)",
        "Push(Real3)",
        "Pop() : Real3",
        "Insert(index : Integer, value : Real3)",
        "RemoveAt(index : Integer)",
        "RemoveFirst(value : Real3) : Boolean",
        "RemoveAll(value : Real3) : Integer",
        "RemoveSwap(index : Integer)",
        "Range(start : Integer, count : Integer) : ArrayRange[Real3]",
        "Copy() : Array[Real3]",
        "Clear()",
        "FindFirstIndex(value : Real3) : Integer",
        "Sort(compare : delegate (left : Real3, right : Real3) : Boolean)",
        "Sort(compare : delegate (left : Real3, right : Real3) : Integer)",
        "[GetCount]() : Integer",
        "[GetCapacity]() : Integer",
        "[GetLastIndex]() : Integer",
        "[GetAll]() : ArrayRange[Real3]",
    };
    BoundType* reals = ArrayOf(core().Real3Type);
    EXPECT_EQ(Signatures(reals), arrayMembers);

    const std::vector<std::string> rangeMembers = {
        "[Constructor]()",   "[Destructor]()",           "MoveNext()",
        "Reset()",           "[GetCurrent]() : Real3",   "[GetIsEmpty]() : Boolean",
        "[GetIsNotEmpty]() : Boolean", "[GetAll]() : ArrayRange[Real3]",
    };
    // The range type is reached through the type of the All property, which is a plain Type
    // pointer and needs the cast.
    EXPECT_EQ(Signatures(static_cast<BoundType*>(reals->GetInstanceGetterSetter(String("All"))->PropertyType)),
              rangeMembers);
}

TEST_F(ArrayTypeTest, DestroyingAnArrayReleasesItsElementsAndGivesItsBufferBack) {
    Vorn::Memory::Heap* global = Vorn::Memory::GetGlobalHeap();
    // The test's own handle keeps this thing alive past the array; things 2 and 3 are held by the
    // array alone.
    Handle kept = NewThing(1);
    {
        Handle things = New(ArrayOf(library->thing));
        Method(things, "Add", kept);
        Method(things, "Add", NewThing(2));
        Method(things, "Add", NewThing(3));
        EXPECT_EQ(ReferenceCount(kept), 2);

        Handle integers = New(ArrayOf(core().IntegerType));
        for (int32_t i = 0; i < 5; ++i) Method(integers, "Add", i);
        // The byte count below rests on this capacity: 6 slots of 4 bytes make 24, although five
        // elements fill only 20.
        ASSERT_EQ(Capacity(integers), 6);
        Vorn::Memory::Statistics before = global->Counters();
        // Dropping the last handle destroys the array at once, and the one allocation that goes
        // from this heap is the element buffer.
        integers = Handle();
        EXPECT_EQ(global->Counters().liveAllocations, before.liveAllocations - 1);
        EXPECT_EQ(global->Counters().bytesInUse, before.bytesInUse - 24);
    }
    // The array of things went at the end of the block. Thing 1 is missing from the list because
    // kept still refers to it, now as its single holder.
    EXPECT_EQ(ArrayTestHooks::DestroyedThings, (std::vector<int32_t>{2, 3})) << "in index order";
    EXPECT_EQ(ReferenceCount(kept), 1);
}

}  // namespace
}  // namespace Mivra
