/*
 * Checks the matrix value types of the script library from the outside: layout, constructors,
 * text, indexed access and its errors. Types are fetched by name with CoreType, values are built
 * from plain component lists with ValueOf and NewValue, and members are called through Member,
 * whose outcome is compared as text. The expectations rest on one convention: elements are stored
 * row by row, y picks the row and x the column, so the flat index is y * columns + x.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MathCall.hpp"
#include "script/types/Field.hpp"
#include "script/types/Property.hpp"

namespace Mivra {
namespace {

using Vorn::String;

// Adds one helper to MathCallTest, for number properties that can be read both from an instance
// and from the type itself.
class MatrixTypesTest : public MathCallTest {
protected:
    // The number of the property on the type, read through an instance and through the type.
    std::pair<int32_t, int32_t> Counts(BoundType* type, const char* name) {
        // The instance is a zero-filled buffer of the size the type asks for; the expected counts
        // belong to the type, so the contents do not matter.
        Handle value = NewValue({type, std::vector<unsigned char>(type->GetCopyableSize())});
        int32_t instance = Run(type->GetInstanceGetterSetter(String(name))->Get, &value, {}).As<int32_t>();
        // The static getter runs without an instance, hence the null pointer.
        int32_t statically = Run(type->GetStaticGetterSetter(String(name))->Get, nullptr, {}).As<int32_t>();
        return {instance, statically};
    }
};

// These texts stop before the range, which the cases append, such as [0-1] for two rows. The
// trailing space is part of the message.
const std::string YText = "Exception: The y index used to access a component of a matrix was out of range ";
const std::string XText = "Exception: The x index used to access a component of a matrix was out of range ";
const std::string FlatText = "Exception: The index used to access a component of a matrix was out of the range ";

TEST_F(MatrixTypesTest, TwentySevenValueTypesNamedByRowsThenColumns) {
    BoundType* real3x4 = CoreType("Real3x4");
    // Three rows of four Reals at four bytes give 48. A Boolean element takes one byte, so
    // Boolean2x2 below is only 4 bytes long.
    EXPECT_EQ(real3x4->Size, 48);
    EXPECT_EQ(real3x4->CopyMode, BoundType::ValueType);
    EXPECT_EQ(CoreType("Boolean2x2")->Size, 4);
    EXPECT_EQ(CoreType("Integer4x2")->Size, 32);
    EXPECT_EQ(Counts(real3x4, "Count"), std::make_pair(12, 12));
    // CountX is the number of columns and CountY the number of rows, the reverse of their order in
    // the type name.
    EXPECT_EQ(Counts(real3x4, "CountX"), std::make_pair(4, 4));
    EXPECT_EQ(Counts(real3x4, "CountY"), std::make_pair(3, 3));

    std::vector<std::string> fields;
    // The list holds Property pointers, and the cast keeps those that are stored fields, in the
    // order in which the type lists them.
    for (const Property* member : real3x4->AllProperties)
        if (const auto* field = dynamic_cast<const Field*>(member)) {
            fields.push_back(field->Name.Data());
            EXPECT_EQ(field->PropertyType, core.RealType);
        }
    ASSERT_EQ(fields.size(), 12u);
    EXPECT_EQ(fields.front(), "M00");
    // Row 1, column 1 with four columns: 1 * 4 + 1 = 5.
    EXPECT_EQ(fields[5], "M11");
    EXPECT_EQ(fields.back(), "M23");
    // M12 is element 1 * 4 + 2 = 6, at four bytes for each Real before it.
    EXPECT_EQ(real3x4->GetInstanceField(String("M12"))->Offset, 6 * 4);
    // M21 is element 2 * 3 + 1 = 7, and with one byte per Boolean the offset equals the index.
    EXPECT_EQ(CoreType("Boolean3x3")->GetInstanceField(String("M21"))->Offset, 7);

    ASSERT_EQ(real3x4->Constructors.Size(), 2u);
    String elements = (*real3x4->Constructors[1])->FunctionType->GetSignatureText();
    // The first 35 characters end with the third parameter (11 + 12 + 12), enough to show that the
    // column digit advances first.
    EXPECT_EQ(std::string(elements.Data()).substr(0, 35), "(m00 : Real, m01 : Real, m02 : Real");
    EXPECT_EQ(FindOverloadFor(real3x4, "GetRowVector", {Arg(0)})->FunctionType->GetSignatureText(),
              String("(y : Integer) : Real4"));
    EXPECT_EQ(FindOverloadFor(real3x4, "Set", {Arg(0), Arg(0), Arg(0.0f)})->FunctionType->GetSignatureText(),
              String("(y : Integer, x : Integer, value : Real)"));
}

TEST_F(MatrixTypesTest, ConstructorsAndTextGoRowByRow) {
    EXPECT_EQ(TextOf(Construct(CoreType("Real2x4"), {})), "[(0, 0, 0, 0), (0, 0, 0, 0)]");
    EXPECT_EQ(TextOf(Construct(CoreType("Boolean3x3"), {})),
              "[(false, false, false), (false, false, false), (false, false, false)]");
    EXPECT_EQ(TextOf(Construct(CoreType("Integer2x2"), {Arg(1), Arg(2), Arg(3), Arg(4)})), "[(1, 2), (3, 4)]");
    EXPECT_EQ(TextOf(Construct(CoreType("Boolean2x2"), {Arg(true), Arg(false), Arg(false), Arg(true)})),
              "[(true, false), (false, true)]")
        << "each Boolean argument in a slot of its own";
    EXPECT_EQ(TextOf(NewValue(ValueOf<float>("Real2x2", {1, 0, 0, 1}))), "[(1, 0), (0, 1)]");
    // Negative zero keeps its sign in the text, and a million switches to exponent form.
    EXPECT_EQ(TextOf(NewValue(ValueOf<float>("Real3x2", {0.5f, -1, 1e6f, 0, -0.0f, 3}))),
              "[(0.5, -1), (1e+06, 0), (-0, 3)]");
}

TEST_F(MatrixTypesTest, IndicesAreCheckedRowFirstAndLeaveTheMatrixAlone) {
    struct Case {
        const char* member;
        std::vector<Argument> arguments;
        std::string shown;
    };
    // The matrix is 2 by 3 and each element holds its own flat index, so Get(1, 2) gives 1 * 3 + 2
    // = 5. When y = -1 and x = 5 are both out of range, the y message is expected. A setter case
    // that succeeds does not belong here, because the loop expects the matrix to be unchanged.
    const Case cases[] = {
        {"Get", {Arg(1), Arg(2)}, "5"},
        {"Get", {Arg(2), Arg(0)}, YText + "[0-1]"},
        {"Get", {Arg(0), Arg(3)}, XText + "[0-2]"},
        {"Get", {Arg(-1), Arg(0)}, YText + "[0-1]"},
        {"Get", {Arg(-1), Arg(5)}, YText + "[0-1]"},
        {"Get", {Arg(4)}, "4"},
        {"Get", {Arg(6)}, FlatText + "[0-5]"},
        {"Get", {Arg(-1)}, FlatText + "[0-5]"},
        {"Set", {Arg(0), Arg(3), Arg(9.0f)}, XText + "[0-2]"},
        {"Set", {Arg(2), Arg(-1), Arg(9.0f)}, YText + "[0-1]"},
        {"Set", {Arg(6), Arg(9.0f)}, FlatText + "[0-5]"},
        {"GetRowVector", {Arg(1)}, "(3, 4, 5)"},
        {"GetRowVector", {Arg(2)}, YText + "[0-1]"},
        {"SetRowVector", {Arg(-1), Arg(Real3{7, 8, 9})}, YText + "[0-1]"},
    };
    for (const Case& c : cases) {
        // A new matrix for each case, so that a stray write cannot spoil the cases after it.
        Handle matrix = NewValue(ValueOf<float>("Real2x3", {0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(Member(matrix, c.member, c.arguments).Shown(), c.shown) << c.member;
        EXPECT_EQ(TextOf(matrix), "[(0, 1, 2), (3, 4, 5)]") << c.member;
    }
    Handle integers = NewValue(ValueOf<int32_t>("Integer2x2", {1, 2, 3, 4}));
    EXPECT_EQ(Member(integers, "Get", {Arg(4)}).Shown(), FlatText + "[0-3]");
    // The tens digit of each element is its row, so a row read with the wrong stride would show.
    Handle wide = NewValue(ValueOf<float>("Real3x4", {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23}));
    EXPECT_EQ(Member(wide, "GetRowVector", {Arg(1)}).Shown(), "(10, 11, 12, 13)");
    EXPECT_EQ(Member(wide, "SetRowVector", {Arg(3), Arg(Real4{})}).Shown(), YText + "[0-2]");
}

TEST_F(MatrixTypesTest, SettersWriteTheirElementOrRow) {
    Handle matrix = NewValue(ValueOf<float>("Real2x3", {0, 1, 2, 3, 4, 5}));
    Member(matrix, "Set", {Arg(1), Arg(0), Arg(-3.0f)});
    // With two arguments Set takes the flat index: 2 is row 0, column 2.
    Member(matrix, "Set", {Arg(2), Arg(9.0f)});
    EXPECT_EQ(TextOf(matrix), "[(0, 1, 9), (-3, 4, 5)]");
    // Replaces the whole of row 0, including the 9 written just before, and must leave row 1 as it
    // is.
    Member(matrix, "SetRowVector", {Arg(0), Arg(Real3{7, 8, 6})});
    EXPECT_EQ(TextOf(matrix), "[(7, 8, 6), (-3, 4, 5)]");
    // Boolean components are given as one byte each, matching their storage in the matrix.
    Handle booleans = NewValue(ValueOf<uint8_t>("Boolean2x3", {0, 0, 0, 0, 0, 0}));
    Member(booleans, "SetRowVector", {Arg(1), Arg(Boolean3{1, 0, 1})});
    Member(booleans, "Set", {Arg(0), Arg(1), Arg(true)});
    EXPECT_EQ(TextOf(booleans), "[(false, true, false), (true, false, true)]");
    EXPECT_EQ(Member(booleans, "Get", {Arg(1), Arg(2)}).Shown(), "true");
}

}  // namespace
}  // namespace Mivra
