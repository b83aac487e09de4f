#pragma once

#include <cstring>
#include <new>

#include "script/types/LibraryBuilder.hpp"
#include "script/types/NativeTypes.hpp"
#include "script/vm/Call.hpp"

namespace Mivra {

class BoundType;
class ExceptionReport;
class Function;

// The native of a parameterless constructor: constructs a T in place in the object that this
// refers to.
template <typename T>
void DefaultConstructorThunk(Call& call, ExceptionReport&) {
    new (call.Get<T*>(Call::ThisIndex)) T();
}

// The native of a destructor: runs the destructor of the T that this refers to without freeing
// its memory. It is invoked only on a live object.
template <typename T>
void VirtualDestructorThunk(Call& call, ExceptionReport&) {
    call.Get<T*>(Call::ThisIndex)->~T();
}

// Appends to the type's constructors a parameterless "[Constructor]" whose native constructs a
// T in place; parameterNames names nothing, since there are no parameters.
template <typename T>
Function* BindDefaultConstructor(LibraryBuilder& builder, BoundType* type, const char* parameterNames) {
    ParameterList parameters;
    SetParameterNames(parameters, parameterNames, parameterNames + std::strlen(parameterNames));
    return builder.AddBoundConstructor(type, DefaultConstructorThunk<T>, parameters);
}

}  // namespace Mivra
