/*
 * Checks the members of the scalar, vector and quaternion types: constructors, Get and Set by
 * index, the swizzles and the hidden Count. One group of tests inspects the type's own lists, such
 * as constructor signatures, property types, offsets and codes. The other builds values with
 * Construct or NewValue, runs the members on them and compares the text. Swizzles come in two
 * kinds, plain fields over neighbouring components and properties whose accessors carry a packed
 * code, and the tests find both through the same helper.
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

// Holds the lookups that several tests share; they read the type's lists and change nothing.
class ValueMembersTest : public MathCallTest {
protected:
    // The constructors of the type as their signatures, in order.
    static std::vector<std::string> Constructors(const BoundType* type) {
        std::vector<std::string> signatures;
        for (const Function* constructor : type->Constructors)
            signatures.push_back(constructor->FunctionType->GetSignatureText().Data());
        return signatures;
    }

    // The swizzles of the type: every field and property whose name is made of the letters XYZW.
    static std::vector<const Property*> Swizzles(const BoundType* type) {
        std::vector<const Property*> swizzles;
        // Static members are left out, and a name with any other letter, such as Count, fails the
        // letter test. Fields are kept as well as properties, since a swizzle can be either.
        for (const Property* member : type->AllProperties)
            if (member->IsStatic == 0 &&
                std::string(member->Name.Data()).find_first_not_of("XYZW") == std::string::npos)
                swizzles.push_back(member);
        return swizzles;
    }

    // Finds a swizzle by its exact name. An unknown name records a failure and gives a null
    // pointer without ending the test, so callers should name a swizzle that the type has.
    const Property* Swizzle(const BoundType* type, const char* name) {
        for (const Property* swizzle : Swizzles(type))
            if (swizzle->Name == String(name)) return swizzle;
        ADD_FAILURE() << "no swizzle " << name;
        return nullptr;
    }
};

TEST_F(ValueMembersTest, EachTypeListsItsConstructorsInOrder) {
    using List = std::vector<std::string>;
    // A single component has no separate list form: the scalar constructor already covers it.
    EXPECT_EQ(Constructors(core.RealType), (List{"()", "(scalar : Real)"}));
    // Two components are the one size here whose list ends with a constructor taking the type
    // itself.
    EXPECT_EQ(Constructors(core.Real2Type), (List{"()", "(scalar : Real)", "(Real, Real)", "(Real2)"}));
    // After the default and the scalar form come the ways to split three components into ordered
    // parts: 1+1+1, 2+1 and 1+2. The undivided 3 is not among them.
    EXPECT_EQ(Constructors(core.Boolean3Type), (List{"()", "(scalar : Boolean)", "(Boolean, Boolean, Boolean)",
                                                     "(Boolean2, Boolean)", "(Boolean, Boolean2)"}));
    // The seven ordered splits of four components, without the undivided 4. Their order matters,
    // since the lists are compared element by element and the quaternion checks below use
    // positions in the same sequence.
    const List fourComponents = {"(Integer, Integer, Integer, Integer)",
                                 "(Integer2, Integer, Integer)",
                                 "(Integer, Integer2, Integer)",
                                 "(Integer, Integer, Integer2)",
                                 "(Integer3, Integer)",
                                 "(Integer2, Integer2)",
                                 "(Integer, Integer3)"};
    List integer4 = {"()", "(scalar : Integer)"};
    integer4.insert(integer4.end(), fourComponents.begin(), fourComponents.end());
    EXPECT_EQ(Constructors(core.Integer4Type), integer4);
    List quaternion = Constructors(core.QuaternionType);
    // The default constructor plus the seven splits of four Reals. Without a scalar form the
    // splits start at index 1, so (Real2, Real2), the sixth of them, is at index 6.
    ASSERT_EQ(quaternion.size(), 8u) << "no splat constructor";
    EXPECT_EQ(quaternion[0], "()");
    EXPECT_EQ(quaternion[1], "(Real, Real, Real, Real)");
    EXPECT_EQ(quaternion[6], "(Real2, Real2)");
}

TEST_F(ValueMembersTest, ConstructorsGatherTheComponentsOfTheirArgumentsInOrder) {
    struct Case {
        BoundType* type;
        std::vector<Argument> arguments;
        const char* text;
    };
    // Mostly distinct components, so that a part placed in the wrong slot changes the text. A lone
    // scalar fills every component, and an empty argument list gives zero or false.
    const Case cases[] = {
        {core.Real3Type, {Arg(Real2{1, 2}), Arg(3.0f)}, "(1, 2, 3)"},
        {core.Real3Type, {Arg(1.0f), Arg(Real2{2, 3})}, "(1, 2, 3)"},
        {core.Integer4Type, {Arg(Integer2{1, 2}), Arg(Integer2{3, 4})}, "(1, 2, 3, 4)"},
        {core.Integer4Type, {Arg(1), Arg(Integer3{2, 3, 4})}, "(1, 2, 3, 4)"},
        {core.Integer4Type, {Arg(1), Arg(2), Arg(Integer2{3, 4})}, "(1, 2, 3, 4)"},
        {core.Boolean3Type, {Arg(Boolean2{1, 0}), Arg(true)}, "(true, false, true)"},
        {core.Boolean4Type, {Arg(true), Arg(Boolean3{0, 1, 0})}, "(true, false, true, false)"},
        {core.Boolean4Type, {Arg(false), Arg(Boolean2{1, 1}), Arg(false)}, "(false, true, true, false)"},
        {core.Real2Type, {Arg(Real2{1, 2})}, "(1, 2)"},
        {core.Real3Type, {Arg(5.0f)}, "(5, 5, 5)"},
        {core.RealType, {Arg(5.0f)}, "5"},
        {core.Integer4Type, {}, "(0, 0, 0, 0)"},
        {core.Boolean3Type, {}, "(false, false, false)"},
        {core.RealType, {}, "0"},
        {core.QuaternionType, {Arg(Real3{1, 2, 3}), Arg(4.0f)}, "(1, 2, 3, 4)"},
    };
    for (const Case& c : cases) {
        Handle value = Construct(c.type, c.arguments);
        // Construct gives a null handle when no constructor fits, and the text must not be asked
        // of that.
        ASSERT_FALSE(value.IsNull()) << c.text;
        std::string text = TextOf(value);
        // A quaternion's text goes on with its Euler angles, axis and angle; cutting after the
        // first closing bracket leaves the four components.
        if (c.type == core.QuaternionType) text = text.substr(0, text.find(')') + 1);
        EXPECT_EQ(text, c.text);
    }
    // Three components can be built from parts but not from a whole Real3, unlike Real2 in the
    // cases above.
    EXPECT_TRUE(Construct(core.Real3Type, {Arg(Real3{1, 2, 3})}).IsNull()) << "no copy constructor of three components";
    EXPECT_TRUE(Construct(core.QuaternionType, {Arg(1.0f)}).IsNull()) << "Quaternion has no splat constructor";
}

TEST_F(ValueMembersTest, GetAndSetCheckTheIndexAgainstTheComponentCount) {
    const std::string outOfRange = "Exception: The index used to access a component of a vector was out of range ";
    // One call on a new value. An empty shown text stands for a Set that succeeds and returns
    // nothing, and a null after skips the check of the value's text.
    struct Case {
        Argument value;
        const char* member;
        std::vector<Argument> arguments;
        std::string shown;
        // The value's text afterwards.
        const char* after;
    };
    // The range follows the component count, so a scalar accepts index 0 alone and reports [0-0].
    // A rejected Set must leave the value as it was. The quaternions have no after text because
    // theirs also holds the derived angles.
    const Case cases[] = {
        {Arg(Real3{1, 2, 3}), "Get", {Arg(2)}, "3", "(1, 2, 3)"},
        {Arg(Real3{1, 2, 3}), "Get", {Arg(3)}, outOfRange + "[0-2]", "(1, 2, 3)"},
        {Arg(Real3{1, 2, 3}), "Get", {Arg(-1)}, outOfRange + "[0-2]", "(1, 2, 3)"},
        {Arg(7), "Get", {Arg(0)}, "7", "7"},
        {Arg(7), "Get", {Arg(1)}, outOfRange + "[0-0]", "7"},
        {Arg(Boolean2{0, 1}), "Get", {Arg(1)}, "true", "(false, true)"},
        {Arg(Integer4{1, 2, 3, 4}), "Set", {Arg(3), Arg(9)}, "", "(1, 2, 3, 9)"},
        {Arg(Integer4{1, 2, 3, 4}), "Set", {Arg(4), Arg(9)}, outOfRange + "[0-3]", "(1, 2, 3, 4)"},
        {Arg(Boolean3{0, 0, 0}), "Set", {Arg(1), Arg(true)}, "", "(false, true, false)"},
        {Arg(Quaternion{1, 2, 3, 4}), "Get", {Arg(3)}, "4", nullptr},
        {Arg(Quaternion{1, 2, 3, 4}), "Set", {Arg(-1), Arg(0.0f)}, outOfRange + "[0-3]", nullptr},
    };
    for (const Case& c : cases) {
        Handle value = NewValue(c.value);
        EXPECT_EQ(Member(value, c.member, c.arguments).Shown(), c.shown) << c.member;
        if (c.after != nullptr) {
            EXPECT_EQ(TextOf(value), c.after);
        }
    }
}

TEST_F(ValueMembersTest, EveryTupleOfComponentsIsASwizzleOfTheFamilyTypeOfItsLength) {
    // The count covers names of one to four letters with repeats allowed: two components give 2 +
    // 4 + 8 + 16 = 30, three give 3 + 9 + 27 + 81 = 120, and a scalar gives 1 for each length, 4
    // in all.
    struct Expected {
        const BoundType* type;
        const Core::Family& family;
        size_t count;
    };
    // N + N^2 + N^3 + N^4 for N components.
    const Expected expected[] = {{core.IntegerType, core.IntegerFamily, 4},
                                 {core.Boolean2Type, core.BooleanFamily, 30},
                                 {core.Real3Type, core.RealFamily, 120},
                                 {core.Integer4Type, core.IntegerFamily, 340},
                                 {core.QuaternionType, core.RealFamily, 340}};
    for (const Expected& e : expected) {
        std::vector<const Property*> swizzles = Swizzles(e.type);
        EXPECT_EQ(swizzles.size(), e.count) << e.type->Name.Data();
        for (const Property* swizzle : swizzles) {
            std::string name = swizzle->Name.Data();
            // A family is indexed by component count less one, so a one-letter name has the type
            // at index 0 and a four-letter name the type at index 3. A quaternion's swizzles take
            // their types from the Real family.
            EXPECT_EQ(swizzle->PropertyType, e.family[name.size() - 1]) << name;
            // Single letters are shown, except on the scalar type itself, where X is just the
            // value again. Longer names are hidden on all the types checked here.
            bool visible = name.size() == 1 && e.type != e.family[0];
            EXPECT_EQ(swizzle->IsHidden, visible ? 0 : 1) << e.type->Name.Data() << "." << name;
        }
    }
}

TEST_F(ValueMembersTest, SwizzlesReadAndWriteTheirComponentsInTheirOrder) {
    // The writes below build on each other in this one value, so their order matters.
    Handle v = NewValue(Arg(Real3{1, 2, 3}));
    EXPECT_EQ(Run(Swizzle(core.Real3Type, "ZYX")->Get, &v, {}).text, "(3, 2, 1)");
    EXPECT_EQ(Run(Swizzle(core.Real3Type, "XXY")->Get, &v, {}).text, "(1, 1, 2)");
    EXPECT_EQ(Run(Swizzle(core.Real3Type, "YZ")->Get, &v, {}).text, "(2, 3)");
    // The first component goes to the first letter: Y becomes 8 and X becomes 9, which gives (9,
    // 8, 3).
    Run(Swizzle(core.Real3Type, "YX")->Set, &v, {Arg(Real2{8, 9})});
    EXPECT_EQ(TextOf(v), "(9, 8, 3)");
    // YZ is stored as a field, unlike YX, so this covers the other way of writing; X keeps the 9
    // from before.
    Run(Swizzle(core.Real3Type, "YZ")->Set, &v, {Arg(Real2{5, 6})});
    EXPECT_EQ(TextOf(v), "(9, 5, 6)");
    // Two values for the same component would have no defined winner, so there is no setter at
    // all.
    EXPECT_EQ(Swizzle(core.Real3Type, "XX")->Set, nullptr) << "repeated letters cannot be assigned";

    Handle i = NewValue(Arg(5));
    // A scalar has just X, and repeating it spreads the value over a wider type.
    EXPECT_EQ(Run(Swizzle(core.IntegerType, "XXX")->Get, &i, {}).text, "(5, 5, 5)");
    Handle b = NewValue(Arg(Boolean4{1, 0, 0, 1}));
    EXPECT_EQ(Run(Swizzle(core.Boolean4Type, "WYZX")->Get, &b, {}).text, "(true, false, false, true)");
    // Writes the last two components and must leave the first two alone.
    Run(Swizzle(core.Boolean4Type, "ZW")->Set, &b, {Arg(Boolean2{1, 0})});
    EXPECT_EQ(TextOf(b), "(true, false, true, false)");
    Handle q = NewValue(Arg(Quaternion{1, 2, 3, 4}));
    EXPECT_EQ(Run(Swizzle(core.QuaternionType, "WZ")->Get, &q, {}).text, "(4, 3)");
}

TEST_F(ValueMembersTest, ConsecutiveLettersAreFieldsAndTheOthersCarryTheirCode) {
    struct Case {
        const BoundType* type;
        const char* name;
        // The field's byte offset; -1 for a property.
        int32_t offset;
    };
    // Letters that follow each other in memory need no accessor code: YZ of a Real3 starts at 1 *
    // 4 = 4, YZ of a Boolean3 at 1 * 1 = 1, and ZW of an Integer4 at 2 * 4 = 8. XZ skips a
    // component and XX repeats one, so both must be properties.
    const Case cases[] = {
        {core.Real3Type, "X", 0},     {core.Real3Type, "YZ", 4},    {core.Real3Type, "XYZ", 0},
        {core.Boolean3Type, "YZ", 1}, {core.Integer4Type, "ZW", 8}, {core.QuaternionType, "XYZW", 0},
        {core.IntegerType, "X", 0},   {core.Real3Type, "XZ", -1},   {core.IntegerType, "XX", -1},
    };
    for (const Case& c : cases) {
        const Property* swizzle = Swizzle(c.type, c.name);
        const auto* field = dynamic_cast<const Field*>(swizzle);
        // Both sides are truth values: the swizzle must be a field exactly when the case gives an
        // offset.
        ASSERT_EQ(field != nullptr, c.offset >= 0) << c.name;
        if (field != nullptr) {
            EXPECT_EQ(field->Offset, c.offset) << c.name;
        }
    }
    const Property* yx = Swizzle(core.Real2Type, "YX");
    // The low three bits hold the length and each index takes two more bits, first letter lowest:
    // 2 + (1 << 3) + (0 << 5) = 10. Getter and setter carry the same code.
    EXPECT_EQ(yx->Get->UserData, 10u) << "length 2, then index 1 and index 0";
    EXPECT_EQ(yx->Set->UserData, 10u);
    // Four letters fill the code up to bit 10; the last one, X, has index 0 and adds nothing, so
    // the sum is 4 + 24 + 64 + 128 = 220.
    EXPECT_EQ(Swizzle(core.Real4Type, "WZYX")->Get->UserData, 4u + (3u << 3) + (2u << 5) + (1u << 7));
}

TEST_F(ValueMembersTest, TheHiddenCountIsTheComponentCount) {
    // The first entry spells out std::pair so that the element type can be deduced; the braced
    // entries after it convert to that type.
    for (const auto& [type, count] : {std::pair{core.Real3Type, 3}, {core.QuaternionType, 4}, {core.BooleanType, 1}}) {
        const Property* property = type->GetInstanceGetterSetter(String("Count"));
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->IsHidden, 1);
        // A zero-filled value is enough, because the count comes from the type and not from the
        // contents.
        Handle value = NewValue({type, std::vector<unsigned char>(type->GetCopyableSize())});
        EXPECT_EQ(Run(property->Get, &value, {}).As<int32_t>(), count);
    }
}

}  // namespace
}  // namespace Mivra
