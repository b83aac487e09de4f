/*
 * Lets scripts collect text piece by piece in a builder object and read it out as a String. Each
 * native function takes the builder from the call's this slot. The writers append first and test
 * the builder for failure afterwards, while ToString learns of the same failure from TryToString,
 * so both paths raise the same out-of-memory message. The function at the end registers them under
 * their script names.
 */
#include "script/library/text/StringBuilderBinding.hpp"

#include "script/library/core/Binding.hpp"
#include "script/library/values/ValueText.hpp"
#include "script/types/NativeTypes.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/OutOfMemory.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {

namespace {

Vorn::StringBuilder& ThisBuilder(Call& call) { return *call.Get<Vorn::StringBuilder*>(Call::ThisIndex); }

// For functions registered with one Any parameter: it reads argument 0 as a whole Any, type and
// data together.
const Any& Argument(Call& call) { return *static_cast<const Any*>(call.GetArgumentPointer(0, AnySize, nullptr, 0, 0)); }

// A builder whose text would pass the longest String raises the out-of-memory exception, at the
// write that failed and at every later use.
bool RaiseWhenFailed(Call& call, ExceptionReport& report, const Vorn::StringBuilder& builder) {
    if (!builder.Failed()) return false;
    call.GetState()->ThrowException(report, Vorn::String(StringOutOfMemoryMessage));
    return true;
}

// Appends the text of the any argument: "<empty>" for an Any that holds nothing.
void Write(Call& call, ExceptionReport& report) {
    Vorn::StringBuilder& builder = ThisBuilder(call);
    AppendAnyText(builder, Argument(call));
    RaiseWhenFailed(call, report, builder);
}

void WriteLine(Call& call, ExceptionReport& report) {
    Vorn::StringBuilder& builder = ThisBuilder(call);
    // The explicit length of 1 appends the newline without the literal's terminating zero.
    builder.Append("\n", 1);
    RaiseWhenFailed(call, report, builder);
}

void WriteLineOf(Call& call, ExceptionReport& report) {
    Vorn::StringBuilder& builder = ThisBuilder(call);
    AppendAnyText(builder, Argument(call));
    builder.Append("\n", 1);
    // One test after both appends is enough, because a failed builder stays failed: a failure in
    // the value's text is still seen here.
    RaiseWhenFailed(call, report, builder);
}

void ToString(Call& call, ExceptionReport& report) {
    Vorn::String text;
    // The return slot is written only on success; after a failure there is an exception and no
    // partial text.
    if (ThisBuilder(call).TryToString(text))
        call.Set(Call::ReturnIndex, text);
    else
        call.GetState()->ThrowException(report, Vorn::String(StringOutOfMemoryMessage));
}

}  // namespace

void BindStringBuilder(LibraryBuilder& builder, BoundType* type) {
    Type* any = Core::GetAnyType();
    Type* none = Core::GetVoidType();
    BindConstructor<Vorn::StringBuilder>(builder, type);
    BindDestructor<Vorn::StringBuilder>(builder, type);
    builder.AddBoundFunction(type, Vorn::String("ToString"), ToString, {}, Core::GetInstance().StringType, 0, {});
    builder.AddBoundFunction(type, Vorn::String("Write"), Write, OneParameter(any), none, 0, {});
    builder.AddBoundFunction(type, Vorn::String("WriteLine"), WriteLine, {}, none, 0, {});
    builder.AddBoundFunction(type, Vorn::String("WriteLine"), WriteLineOf, OneParameter(any), none, 0, {});
}

}  // namespace Mivra
