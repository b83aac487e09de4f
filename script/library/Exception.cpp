/*
 * Connects the native Exception class to its script type, so that scripts can construct it with or
 * without a message; Trace gets no member here.
 */
#include "script/library/Exception.hpp"

#include "script/library/core/Binding.hpp"
#include "script/types/CoreLibrary.hpp"

namespace Mivra {

void BindException(LibraryBuilder& builder, BoundType* type) {
    Core::GetInstance().ExceptionType = type;
    BindConstructor<Exception>(builder, type);
    BindConstructor<Exception, Vorn::String>(builder, type);
    BindDestructor<Exception>(builder, type);
    BindGetterSetter<&Exception::GetMessage, &Exception::SetMessage>(builder, type, "Message");
}

}  // namespace Mivra
