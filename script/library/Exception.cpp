#include "script/library/Exception.hpp"

#include <new>

#include "script/library/DefaultConstructor.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/Function.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/NativeTypes.hpp"
#include "script/vm/Call.hpp"

namespace Mivra {

namespace {

Exception& ThisException(Call& call) { return *call.Get<Exception*>(-2); }

void ConstructWithMessage(Call& call, ExceptionReport&) {
    Vorn::String message = GetStringArgument(call, 0);
    new (&ThisException(call)) Exception{message, {}};
}

void GetMessage(Call& call, ExceptionReport&) { call.Set(-1, ThisException(call).Message); }

void SetMessage(Call& call, ExceptionReport&) { ThisException(call).Message = GetStringArgument(call, 0); }

}  // namespace

void BindException(LibraryBuilder& builder, BoundType* type) {
    Core::GetInstance().ExceptionType = type;
    BindDefaultConstructor<Exception>(builder, type, "");
    builder.AddBoundConstructor(type, ConstructWithMessage, OneParameter(TypeId<Vorn::String>()));
    builder.AddBoundDestructor(type, VirtualDestructorThunk<Exception>);
    builder.AddBoundGetterSetter(type, Vorn::String("Message"), TypeId<Vorn::String>(), SetMessage, GetMessage, 0);
}

}  // namespace Mivra
