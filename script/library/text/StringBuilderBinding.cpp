#include "script/library/text/StringBuilderBinding.hpp"

#include "script/library/core/Binding.hpp"
#include "script/library/values/ValueText.hpp"
#include "script/types/NativeTypes.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {

namespace {

Vorn::StringBuilder& ThisBuilder(Call& call) { return *call.Get<Vorn::StringBuilder*>(Call::ThisIndex); }

// Appends the text of the any argument: "<empty>" for an Any that holds nothing.
void AppendArgument(Call& call) {
    AppendAnyText(ThisBuilder(call), *static_cast<const Any*>(call.GetArgumentPointer(0, AnySize, nullptr, 0, 0)));
}

void AppendLineFeed(Call& call) { ThisBuilder(call).Append("\n", 1); }

void Write(Call& call, ExceptionReport&) { AppendArgument(call); }

void WriteLine(Call& call, ExceptionReport&) { AppendLineFeed(call); }

void WriteLineOf(Call& call, ExceptionReport&) {
    AppendArgument(call);
    AppendLineFeed(call);
}

}  // namespace

void BindStringBuilder(LibraryBuilder& builder, BoundType* type) {
    Type* any = Core::GetAnyType();
    Type* none = Core::GetVoidType();
    BindConstructor<Vorn::StringBuilder>(builder, type);
    BindDestructor<Vorn::StringBuilder>(builder, type);
    BindMethod<&Vorn::StringBuilder::ToString>(builder, type, "ToString");
    builder.AddBoundFunction(type, Vorn::String("Write"), Write, OneParameter(any), none, 0, {});
    builder.AddBoundFunction(type, Vorn::String("WriteLine"), WriteLine, {}, none, 0, {});
    builder.AddBoundFunction(type, Vorn::String("WriteLine"), WriteLineOf, OneParameter(any), none, 0, {});
}

}  // namespace Mivra
