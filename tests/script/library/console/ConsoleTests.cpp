/*
 * Exercises the script class Console from both ends: its functions are looked up by name and
 * argument count and invoked as a script would call them, while a native capture object connected
 * to the console's event handler plays the terminal. A write travels from the invoked function
 * through a ConsoleEvent into the capture's lists, which the tests compare. A read goes the other
 * way: the test sets an answer, the capture puts it in the event, and the function turns the
 * event's text into its result type.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "../CoreCall.hpp"
#include "script/library/console/Console.hpp"
#include "script/library/console/ConsoleEvent.hpp"
#include "script/library/values/VectorTypes.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "support/EventHandler.hpp"

namespace Mivra {
namespace {

using Vorn::String;

// Connected to the console handler while it lives: keeps every written text and answers reads.
class ConsoleCapture : public EventHandler {
public:
    ConsoleCapture() {
        ConnectMemberFunction(&ConsoleEventHandler(), String("ConsoleWrite"), &ConsoleCapture::OnWrite, this);
        ConnectMemberFunction(&ConsoleEventHandler(), String("ConsoleRead"), &ConsoleCapture::OnRead, this);
    }

    void OnWrite(ConsoleEvent* event) {
        // The text is copied by pointer and length, so the entry stays valid after the event is
        // gone.
        writes.emplace_back(event->Text.Data(), event->Text.Size());
        states.push_back(event->State);
    }
    void OnRead(ConsoleEvent* event) {
        // With no answer set, the event's text stays as the console made it, which is how a test
        // sees a read that nobody answers.
        if (answer) event->Text = String(answer->c_str());
    }

    std::vector<std::string> writes;
    std::vector<ExecutableState*> states;
    // Unset means nobody answers, which differs from answering with an empty text. Once set, it
    // serves later reads until it is replaced.
    std::optional<std::string> answer;
};

class ConsoleTest : public testing::Test {
protected:
    BoundType* console = TypeId<Console>();
    ExecutableState state;
    ExceptionReport report;
    ConsoleCapture capture;

    template <typename... Values>
    void Run(const char* name, const Values&... values) {
        // The overload is picked by the number of values alone, which suffices because no Console
        // name has two overloads of the same length. The null pointer takes the place of the
        // object, since the functions are static.
        Invoke(state, report, FindOverload(console, name, sizeof...(Values)), nullptr, values...);
        // A failed assertion leaves only Run, so the calling test still goes on to its own
        // comparisons.
        ASSERT_FALSE(report.HasPendingException());
    }

    template <typename Result>
    Result Read(const char* name) {
        return Invoke<Result>(state, report, FindOverload(console, name, 0), nullptr);
    }
};

TEST_F(ConsoleTest, WriteGivesEveryValueTypeItsText) {
    Core& core = Core::GetInstance();
    // A raw byte is used because a bool variable could not hold 2, and a Boolean byte other than 0
    // must still print as true.
    uint8_t otherTrueByte = 2;
    struct Case {
        Any value;
        const char* text;
    };
    // Reals are expected with at most six significant digits and an exponent outside the plain
    // range: 100000 stays as it is but 1000000 becomes 1e+06, and 0.0001 stays but 0.00001 becomes
    // 1e-05. Negative zero keeps its sign.
    const Case cases[] = {
        {Any(), "<empty>"},
        {AnyOf(true, core.BooleanType), "true"},
        {AnyOf(false, core.BooleanType), "false"},
        {AnyOf(otherTrueByte, core.BooleanType), "true"},
        {AnyOf(Boolean2{1, 0}, core.Boolean2Type), "(true, false)"},
        {AnyOf(Boolean3{0, 0, 7}, core.Boolean3Type), "(false, false, true)"},
        {AnyOf(Boolean4{1, 0, 1, 0}, core.Boolean4Type), "(true, false, true, false)"},
        {AnyOf(-5, core.IntegerType), "-5"},
        {AnyOf(INT_MIN, core.IntegerType), "-2147483648"},
        {AnyOf(Integer2{7, -8}, core.Integer2Type), "(7, -8)"},
        {AnyOf(Integer3{1, -2, 3}, core.Integer3Type), "(1, -2, 3)"},
        {AnyOf(Integer4{0, INT_MAX, -1, 4}, core.Integer4Type), "(0, 2147483647, -1, 4)"},
        {AnyOf(1.0f, core.RealType), "1"},
        {AnyOf(0.5f, core.RealType), "0.5"},
        {AnyOf(0.1f, core.RealType), "0.1"},
        {AnyOf(100000.0f, core.RealType), "100000"},
        {AnyOf(1000000.0f, core.RealType), "1e+06"},
        {AnyOf(0.0001f, core.RealType), "0.0001"},
        {AnyOf(0.00001f, core.RealType), "1e-05"},
        {AnyOf(-0.0f, core.RealType), "-0"},
        {AnyOf(FLT_MAX, core.RealType), "3.40282e+38"},
        {AnyOf(Real2{0.25f, -1.5f}, core.Real2Type), "(0.25, -1.5)"},
        {AnyOf(Real3{1, 2.5f, -3}, core.Real3Type), "(1, 2.5, -3)"},
        {AnyOf(Real4{1e-7f, FLT_MAX, 0, -0.0f}, core.Real4Type), "(1e-07, 3.40282e+38, 0, -0)"},
        {AnyOf(int64_t{1} << 40, core.DoubleIntegerType), "1099511627776"},
        {AnyOf(INT64_MIN, core.DoubleIntegerType), "-9223372036854775808"},
        {AnyOf(0.1, core.DoubleRealType), "0.1"},
        {StringAny(String("text, with a comma"), state), "text, with a comma"},
        {AnyOf(Handle(), core.ExceptionType), "(null) Exception"},
    };
    for (const Case& c : cases) {
        capture.writes.clear();
        Run("Write", c.value);
        Run("WriteLine", c.value);
        // The line end must travel in the same event as the text, so the two calls give two
        // entries, not three.
        EXPECT_EQ(capture.writes, (std::vector<std::string>{c.text, std::string(c.text) + "\n"}));
    }
}

TEST_F(ConsoleTest, EachOverloadJoinsItsValuesWithACommaIntoOneEvent) {
    Any one = AnyOf(1, Core::GetInstance().IntegerType);
    Any half = AnyOf(2.5f, Core::GetInstance().RealType);
    Any yes = AnyOf(true, Core::GetInstance().BooleanType);
    Any text = StringAny(String("x"), state);
    Run("Write", one, half, yes);
    Run("Write", one, half);
    Run("Write", one, half, yes, text);
    // An empty value as the last of five still takes its place in the list instead of vanishing
    // along with its comma.
    Run("Write", one, half, yes, text, Any());
    Run("WriteLine");
    Run("WriteLine", one, half);
    Run("WriteLine", one, half, yes);
    Run("WriteLine", one, half, yes, text);
    Run("WriteLine", one, half, yes, text, one);
    EXPECT_EQ(capture.writes, (std::vector<std::string>{"1, 2.5, true", "1, 2.5", "1, 2.5, true, x",
                                                        "1, 2.5, true, x, <empty>", "\n", "1, 2.5\n",
                                                        "1, 2.5, true\n", "1, 2.5, true, x\n",
                                                        "1, 2.5, true, x, 1\n"}));
    // The expected list repeats the state's address once for each of the nine writes, so a wrong
    // state and a wrong number of states both fail.
    EXPECT_EQ(capture.states, std::vector<ExecutableState*>(capture.writes.size(), &state))
        << "each event carries the state that wrote it";
}

TEST_F(ConsoleTest, DumpValueWritesTheDumpAsOneEvent) {
    Any five = AnyOf(5, Core::GetInstance().IntegerType);
    Run("DumpValue", five);
    // Depth 0 gives the same text as the overload without a depth, because an Integer has no
    // fields to descend into.
    Run("DumpValue", five, int32_t{0});
    Run("DumpValue", Any());
    EXPECT_EQ(capture.writes, (std::vector<std::string>{"5\n", "5\n", "<empty>\n"}));
}

TEST_F(ConsoleTest, MembersAreStaticAndUnnamedInTheirOrder) {
    std::vector<std::string> members;
    for (Function* function : console->AllFunctions) members.push_back(function->ToString().Data());
    const std::vector<std::string> expected = {
        "[Static] Write(any)",
        "[Static] Write(any, any)",
        "[Static] Write(any, any, any)",
        "[Static] Write(any, any, any, any)",
        "[Static] Write(any, any, any, any, any)",
        "[Static] WriteLine()",
        "[Static] WriteLine(any)",
        "[Static] WriteLine(any, any)",
        "[Static] WriteLine(any, any, any)",
        "[Static] WriteLine(any, any, any, any)",
        "[Static] WriteLine(any, any, any, any, any)",
        "[Static] DumpValue(any)",
        "[Static] DumpValue(any, Integer)",
        "[Static] ReadString() : String",
        "[Static] ReadInteger() : Integer",
        "[Static] ReadBoolean() : Boolean",
        "[Static] ReadReal() : Real",
    };
    // Whole lists are compared, so adding, removing or reordering a function fails here. A named
    // parameter would fail too, since it prints as "name : type".
    EXPECT_EQ(members, expected);
}

TEST_F(ConsoleTest, ReadsAreEmptyWithoutAnAnswer) {
    // Each read gets the untouched empty text here and must fall back to the empty or zero value
    // of its type.
    EXPECT_EQ(Read<String>("ReadString"), String());
    EXPECT_EQ(Read<int32_t>("ReadInteger"), 0);
    EXPECT_EQ(Read<float>("ReadReal"), 0.0f);
    EXPECT_FALSE(Read<bool>("ReadBoolean"));
    capture.answer = "a line";
    EXPECT_EQ(Read<String>("ReadString"), String("a line"));
}

TEST_F(ConsoleTest, ReadBooleanLooksAtTheFirstCharacterOnly) {
    // The true cases begin with t, T, O, o or 1 and the rest is ignored, so "Off" reads as true.
    // Leading blanks are not skipped, so " true" reads as false, unlike in the number reads.
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"True", true}, {"On", true}, {"on", true}, {"1", true},  {"Off", true},
        {"yes", false}, {"", false},    {" true", false}, {"0", false}, {"false", false},
    };
    for (const auto& [answer, expected] : cases) {
        capture.answer = answer;
        EXPECT_EQ(Read<bool>("ReadBoolean"), expected) << '"' << answer << '"';
    }
}

TEST_F(ConsoleTest, ReadNumbersTakeTheLeadingNumberAndSaturateIntegers) {
    // Parsing skips leading blanks and stops at the first character that does not fit, so "3.9"
    // gives 3. 99999999999 is beyond the 32-bit range and is held at INT_MAX, while -2147483648 is
    // exactly INT_MIN and needs no clamping.
    const std::pair<const char*, int32_t> integers[] = {
        {"  42abc", 42}, {"abc", 0}, {"-17", -17}, {"+8", 8}, {"3.9", 3},
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"-2147483648", INT_MIN},
    };
    for (const auto& [answer, expected] : integers) {
        capture.answer = answer;
        EXPECT_EQ(Read<int32_t>("ReadInteger"), expected) << '"' << answer << '"';
    }
    // Reals overflow to infinity instead of being held at the largest value: 1e39 is above
    // FLT_MAX, which is about 3.4e38.
    const std::pair<const char*, float> reals[] = {
        {"2.5", 2.5f}, {" 0.1 and more", 0.1f}, {"x", 0.0f}, {"-1e3", -1000.0f}, {"1e39", std::numeric_limits<float>::infinity()},
    };
    for (const auto& [answer, expected] : reals) {
        capture.answer = answer;
        EXPECT_EQ(Read<float>("ReadReal"), expected) << '"' << answer << '"';
    }
}

}  // namespace
}  // namespace Mivra
