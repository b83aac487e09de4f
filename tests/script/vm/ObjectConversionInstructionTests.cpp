/*
 * Tests the instructions that convert objects and values: downcasts, boxing into an Any and back,
 * handles to values, and Strings to ranges. Each test declares its functions, calls LayOut, writes
 * the bodies with an Assembler and calls Finish before it invokes them. The table tests check one
 * conversion at a time, with the message raised when it is refused. The last test chains the
 * conversions in a long loop and watches the heap and a String's reference count, so that a
 * reference lost or kept in a single iteration adds up.
 */
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../LiveObjectCheck.hpp"
#include "AssembledPrograms.hpp"
#include "ExecutorFixture.hpp"
#include "script/library/StringRange.hpp"
#include "script/types/AnyType.hpp"

namespace Mivra {
namespace {

using Vorn::String;

// The placeholders take the value's text, the type recorded in the Any and the requested type, in
// that order.
constexpr char Mismatch[] =
    "The 'any' value '%s' of type '%s' cannot be converted to a '%s'. The type must match exactly or be directly "
    "convertable";

// The value is given as the message prints it. For a Derived object stored as a Base, that is
// "Derived" for the value and "Base" for the stored type. Returning a std::string copies the text
// before the temporary String is destroyed.
std::string FromAnyMessage(const char* value, const char* stored, const char* target) {
    return String::Format(Mismatch, value, stored, target).Data();
}

class ObjectConversionTest : public ExecutorTest {
protected:
    // The result is the frame offset of a slot that the caller has already made large enough. The
    // meaning of type depends on the opcode: ConvertToAny takes the type of the source,
    // ConvertFromAny and ConvertDowncast the type wanted, and ToHandle the type of the value that
    // the handle leads to.
    static void Convert(Assembler& code, Instruction opcode, Operand value, int32_t result, Type* type) {
        auto& record = code.Emit<ConversionInstruction>(opcode);
        record.Value = value;
        record.ResultLocal = result;
        record.ConversionType = type;
    }

    // Members are initialized in the order they are declared, so base must stay above derived,
    // which uses it.
    BoundType* base = ScriptClass("Base");
    BoundType* derived = ScriptClass("Derived", base);
    BoundType* other = ScriptClass("Other");
};

// A cast to an unrelated or more derived class gives a null handle and raises nothing, and so does
// a cast of null. A cast to the object's own class or its base gives back the same object.
TEST_F(ObjectConversionTest, ADowncastGivesTheObjectOnlyWhenItIsOfTheTargetClass) {
    // As(object : Base) : Base is object "as" the target class.
    BoundType* targets[] = {derived, base, other};
    std::vector<Function*> casts;
    for (BoundType* target : targets) casts.push_back(Script(target->Name.Data(), OneParameter(base), base));
    LayOut();
    for (size_t i = 0; i < casts.size(); ++i) {
        Assembler code(casts[i]);
        int32_t result = code.HandleSlot();
        Convert(code, Instruction::ConvertDowncast, code.Parameter(0), result, targets[i]);
        code.ReturnValue(Instruction::CopyHandle, Assembler::Local(result));
    }
    Finish();

    Handle ofDerived = NewScriptObject(derived);
    Handle ofBase = NewScriptObject(base);
    Handle none;
    struct Case {
        // A reference rather than a copy, so that the table adds nothing to the count checked at
        // the end.
        const Handle& object;
        Function* cast;
        bool same;
    };
    const Case cases[] = {
        {ofDerived, casts[0], true},  {ofDerived, casts[1], true},  {ofDerived, casts[2], false},
        {ofBase, casts[0], false},    {ofBase, casts[1], true},     {none, casts[0], false},
    };
    for (const Case& c : cases) {
        Call call(c.cast, &state);
        call.SetHandle(0, c.object);
        ExceptionReport report;
        call.Invoke(report);
        EXPECT_FALSE(report.HasPendingException());
        const Handle& result = *call.GetHandlePointer(Call::ReturnIndex);
        std::string what = std::string(c.cast->Name.Data()) + " on " +
                           (c.object.IsNull() ? "null" : c.object.StoredType->Name.Data());
        EXPECT_EQ(!result.IsNull(), c.same) << what;
        if (c.same) {
            EXPECT_EQ(result, c.object) << what;
            // The cast does not change the recorded class: a Derived cast to Base still has
            // Derived as its StoredType.
            EXPECT_EQ(result.StoredType, c.object.StoredType) << what;
        }
    }
    // Each Call has ended with its iteration, so the argument, the local and the result must have
    // given back their references, leaving the test's own handle.
    EXPECT_EQ(ReferenceCount(ofDerived), 1);
}

// Each case boxes a value and takes it out again, either as the recorded type or as another one. A
// mismatch raises even where a numeric conversion would be possible: 5 stored as an Integer does
// not come out as a Real.
TEST_F(ObjectConversionTest, AValueComesOutOfAnAnyOnlyAsItsOwnTypeOrWithoutConversionCode) {
    Core& core = Core::GetInstance();
    BoundType* big = natives.builder.CreateBoundType(String("Big"), BoundType::ValueType, 64, 0);
    Type* signature = natives.builder.GetDelegateType({}, Core::GetVoidType());
    struct Case {
        const char* what;
        // The value's type, as the Any records it, and the type it is taken out as.
        Type* from;
        Type* to;
        // The instruction that moves the unboxed value to the return slot, so it must suit the
        // type in to, not the one in from.
        Instruction copy;
        std::function<void(Call&)> argument;
        // The message raised, or "".
        std::string message;
        // Null in the cases that raise, since they have no result to look at.
        std::function<void(Call&)> check;
    };
    Handle object = NewScriptObject(derived);
    unsigned char bytes[64];
    // The bytes run from 1 to 64, all different and none zero, so a shifted, shortened or cleared
    // copy cannot compare equal.
    for (int i = 0; i < 64; ++i) bytes[i] = static_cast<unsigned char>(i + 1);
    auto handle = [&](Call& call) { call.SetHandle(0, object); };
    auto isObject = [&](Call& call) { EXPECT_EQ(*call.GetHandlePointer(Call::ReturnIndex), object); };
    // The type recorded at boxing decides, not the class of the object. A Derived boxed as a Base
    // comes out as a Base, but asking for a Derived raises, although the object is one.
    const Case cases[] = {
        {"an Integer as Integer", core.IntegerType, core.IntegerType, Instruction::CopyInteger,
         [](Call& call) { call.Set(0, int32_t{5}); }, "",
         [](Call& call) { EXPECT_EQ(call.Get<int32_t>(Call::ReturnIndex), 5); }},
        {"an Integer as Real", core.IntegerType, core.RealType, Instruction::CopyReal,
         [](Call& call) { call.Set(0, int32_t{5}); }, FromAnyMessage("5", "Integer", "Real"), nullptr},
        {"a Real as Integer", core.RealType, core.IntegerType, Instruction::CopyInteger,
         [](Call& call) { call.Set(0, 2.5f); }, FromAnyMessage("2.5", "Real", "Integer"), nullptr},
        {"64 bytes", big, big, Instruction::CopyValue,
         [&](Call& call) { std::memcpy(call.GetArgumentPointer(0, 64, big, 0, 1), bytes, 64); }, "",
         [&](Call& call) { EXPECT_EQ(std::memcmp(call.GetFrameBase(), bytes, 64), 0); }},
        {"a Derived stored as a Base, as Base", base, base, Instruction::CopyHandle, handle, "", isObject},
        {"a Derived stored as a Base, as Derived", base, derived, Instruction::CopyHandle, handle,
         FromAnyMessage("Derived", "Base", "Derived"), nullptr},
        {"null as a delegate", Core::GetNullType(), signature, Instruction::CopyDelegate,
         [](Call& call) { call.SetHandle(0, Handle()); }, "",
         [](Call& call) {
             // Takes in the whole delegate, so a nonzero byte left anywhere in it makes the
             // comparison fail.
             std::vector<unsigned char> result(call.GetFrameBase(), call.GetFrameBase() + DelegateSize);
             EXPECT_EQ(result, std::vector<unsigned char>(DelegateSize, 0)) << "a null delegate, every byte";
         }},
    };
    // RoundTrip(value : from) : to puts the value into an Any and takes it out again.
    std::vector<Function*> functions;
    for (const Case& c : cases) functions.push_back(Script("RoundTrip", OneParameter(c.from), c.to));
    // FromEmpty(value : any) : Integer takes an Integer out of the Any.
    Function* fromEmpty = Script("FromEmpty", OneParameter(Core::GetAnyType()), core.IntegerType);
    LayOut();
    for (size_t i = 0; i < functions.size(); ++i) {
        const Case& c = cases[i];
        Assembler code(functions[i]);
        int32_t any = code.Slot(AnySize, alignof(Any));
        // Sized for the 64 bytes of Big and used for the result of every other case as well.
        int32_t result = code.Slot(64, 8);
        Convert(code, Instruction::ConvertToAny, code.Parameter(0), any, c.from);
        Convert(code, Instruction::ConvertFromAny, Assembler::Local(any), result, c.to);
        code.Copy(c.copy, Assembler::Local(result), Assembler::ReturnSlot(), CopyTarget::InitializeReturn,
                  static_cast<int32_t>(c.to->GetCopyableSize()));
        code.Bare(Instruction::Return);
    }
    {
        Assembler code(fromEmpty);
        int32_t result = code.Slot(4);
        Convert(code, Instruction::ConvertFromAny, code.Parameter(0), result, core.IntegerType);
        code.ReturnValue(Instruction::CopyInteger, Assembler::Local(result));
    }
    Finish();

    for (size_t i = 0; i < functions.size(); ++i) {
        const Case& c = cases[i];
        Call call(functions[i], &state);
        c.argument(call);
        ExceptionReport report;
        call.Invoke(report);
        EXPECT_EQ(FirstMessage(report), c.message) << c.what;
        // If a case that should succeed raises, the message check above has already failed, and
        // reading its result would add nothing.
        if (c.check && !report.HasPendingException()) c.check(call);
    }
    EXPECT_EQ(ReferenceCount(object), 1) << "every Any and every result was released";

    Call call(fromEmpty, &state);
    // Constructs an Any that holds nothing in the argument's storage. With no value and no
    // recorded type, the message shows "<empty>" in both places.
    new (call.GetArgumentPointer(0, AnySize, nullptr, 0, 1)) Any();
    ExceptionReport report;
    call.Invoke(report);
    EXPECT_EQ(FirstMessage(report), FromAnyMessage("<empty>", "<empty>", "Integer"));
}

// Covers a null String, which gives a null handle, and a text of five characters, whose range
// points into the String's own characters instead of a copy.
TEST_F(ObjectConversionTest, AStringBecomesARangeOverItsWholeTextThatHoldsTheText) {
    BoundType* text = TypeId<String>();
    BoundType* rangeType = Core::GetInstance().StringRangeType;
    // Range(s : String) : StringRange.
    Function* range = Script("Range", OneParameter(text), rangeType);
    LayOut();
    {
        Assembler code(range);
        int32_t result = code.HandleSlot();
        auto& record = code.Emit<UnaryInstruction>(Instruction::ConvertStringToStringRangeExtended);
        record.Value = code.Parameter(0);
        record.ResultLocal = result;
        code.ReturnValue(Instruction::CopyHandle, Assembler::Local(result));
    }
    Finish();

    {
        Call call(range, &state);
        call.SetHandle(0, Handle());
        ExceptionReport report;
        call.Invoke(report);
        EXPECT_TRUE(call.GetHandlePointer(Call::ReturnIndex)->IsNull()) << "a null String gives null, not an empty range";
    }
    String hello("hello");
    Call call(range, &state);
    call.Set(0, hello);
    ExceptionReport report;
    call.Invoke(report);
    const Handle& result = *call.GetHandlePointer(Call::ReturnIndex);
    ASSERT_EQ(result.StoredType, rangeType);
    // This plain pointer holds no reference. The object is kept by the result handle inside call,
    // so call must outlive the checks below.
    auto* made = static_cast<StringRange*>(result.Dereference());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Source.Data(), hello.Data()) << "the range holds the String's own text";
    EXPECT_EQ(made->RangeBegin, hello.Data());
    // The end points one past the last character: "hello" has 5, so it is Data() + 5.
    EXPECT_EQ(made->RangeEnd, hello.Data() + 5);
    // The test's String, the argument and the range.
    EXPECT_EQ(hello.ReferenceCount(), 3);
    // The range's text is given back here, so that the test does not depend on the StringRange
    // type's destructor.
    made->Source = String();
}

// Each iteration makes an object, boxes and unboxes it, downcasts it, makes a handle to a
// converted Real and interpolates a String, all in the scope of the iteration.
TEST_F(ObjectConversionTest, ALongLoopOfConversionsEndsWithEveryObjectAndReferenceItStartedWith) {
    Core& core = Core::GetInstance();
    // Churn(count : Integer, s : String) : Integer.
    Function* churn = Script("Churn", TwoParameters(integer, TypeId<String>()), integer);
    LayOut();
    WriteCountingLoop(churn, [&](Assembler& code, Operand i) {
        int32_t truncated = code.Slot(4);
        int32_t object = code.HandleSlot(), unboxed = code.HandleSlot(), cast = code.HandleSlot(),
                reference = code.HandleSlot(), text = code.HandleSlot();
        int32_t boxed = code.Slot(AnySize, alignof(Any)), boxedText = code.Slot(AnySize, alignof(Any));
        auto& create = code.Emit<CreateInstruction>(Instruction::NewObject);
        create.ObjectType = derived;
        create.ResultLocal = object;
        // Boxed as a Base, the object must also be unboxed as a Base; the downcast after that
        // leads back to Derived. Unboxing it as a Derived directly would raise.
        Convert(code, Instruction::ConvertToAny, Assembler::Local(object), boxed, base);
        Convert(code, Instruction::ConvertFromAny, Assembler::Local(boxed), unboxed, base);
        Convert(code, Instruction::ConvertDowncast, Assembler::Local(unboxed), cast, derived);
        auto& toInteger = code.Emit<UnaryInstruction>(Instruction::ConvertRealToInteger);
        toInteger.Value = code.Constant(2.5f);
        toInteger.ResultLocal = truncated;
        // This handle leads to the Integer slot in the frame, not to a heap object, so the loop
        // also covers handles that end while their target is a local.
        Convert(code, Instruction::ToHandle, Assembler::Local(truncated), reference, core.IntegerType);
        code.Bare(Instruction::BeginStringBuilder);
        // The pieces differ in kind: a plain Integer, an object handle and a String passed in from
        // outside. They must be added between the begin and end instructions.
        for (auto [type, value] : {std::pair<Type*, Operand>{integer, i},
                                   {derived, Assembler::Local(cast)},
                                   {TypeId<String>(), code.Parameter(1)}}) {
            auto& add = code.Emit<StringBuilderInstruction>(Instruction::AddToStringBuilder);
            add.ValueType = type;
            add.Value = value;
        }
        code.Emit<ValueInstruction>(Instruction::EndStringBuilder).ResultLocal = text;
        // The new String goes into an Any too, so each iteration has text held by both a handle
        // slot and a box.
        Convert(code, Instruction::ConvertToAny, Assembler::Local(text), boxedText, TypeId<String>());
    });
    Finish();

    String text("text");
    // A first short run lets the state's pools and the scope records grow to what the loop needs.
    {
        // The inner block ends this call before the watching starts, so its reference to the
        // String is not part of the starting count.
        Call call(churn, &state);
        call.Set(0, int32_t{2});
        call.Set(1, text);
        ExceptionReport report;
        call.Invoke(report);
    }
    // Declared before the measured call and therefore destroyed after it, when the call no longer
    // holds its argument.
    LiveObjectCheck live(heap);
    live.Watch("references to the String", [&text] { return int64_t{text.ReferenceCount()}; });
    Call call(churn, &state);
    call.Set(0, int32_t{100000});
    call.Set(1, text);
    ExceptionReport report;
    call.Invoke(report);
    EXPECT_EQ(FirstMessage(report), "");
    EXPECT_EQ(call.Get<int32_t>(Call::ReturnIndex), 100000);
}

}  // namespace
}  // namespace Mivra
