#include "script/library/text/StringBuilderBinding.hpp"

#include "script/library/core/Binding.hpp"
#include "script/library/values/ValueText.hpp"
#include "script/types/NativeTypes.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {

namespace {

Vorn::StringBuilder& ThisBuilder(Call& call) { return *call.Get<Vorn::StringBuilder*>(Call::ThisIndex); }

const Any& Argument(Call& call) { return *static_cast<const Any*>(call.GetArgumentPointer(0, AnySize, nullptr, 0, 0)); }

// Appends the text of the any argument: "<empty>" for an Any that holds nothing.
void Write(Call& call, ExceptionReport&) { AppendAnyText(ThisBuilder(call), Argument(call)); }

void WriteLine(Call& call, ExceptionReport&) { ThisBuilder(call).Append("\n", 1); }

void WriteLineOf(Call& call, ExceptionReport&) {
    Vorn::StringBuilder& builder = ThisBuilder(call);
    AppendAnyText(builder, Argument(call));
    builder.Append("\n", 1);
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
