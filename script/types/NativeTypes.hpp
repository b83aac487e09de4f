#pragma once

#include <cstdint>

#include "script/types/DelegateParameter.hpp"
#include "support/Array.hpp"
#include "support/String.hpp"

namespace Mivra {

class BoundType;
class Call;
class ExecutableState;
class Type;

// Helpers with which native bindings describe the parameters of their bound functions. Each
// builder returns a new parameter list in parameter order; an unnamed parameter has the empty
// name, and stack offsets are assigned when the library's function sizes are computed.
using ParameterList = Vorn::Array<DelegateParameter>;

ParameterList OneParameter(Type* type);
ParameterList OneParameter(Type* type, const Vorn::String& name);
ParameterList TwoParameters(Type* type1, Type* type2);
// Two unnamed parameters of the same type.
ParameterList TwoParameters(Type* type);
ParameterList TwoParameters(Type* type1, const Vorn::String& name1, Type* type2, const Vorn::String& name2);
ParameterList TwoParameters(Type* type, const Vorn::String& name1, const Vorn::String& name2);
ParameterList ThreeParameters(Type* type1, const Vorn::String& name1, Type* type2, const Vorn::String& name2,
                              Type* type3, const Vorn::String& name3);
ParameterList ThreeParameters(Type* type, const Vorn::String& name1, const Vorn::String& name2,
                              const Vorn::String& name3);
ParameterList FourParameters(Type* type, const Vorn::String& name1, const Vorn::String& name2,
                             const Vorn::String& name3, const Vorn::String& name4);
ParameterList FiveParameters(Type* type, const Vorn::String& name1, const Vorn::String& name2,
                             const Vorn::String& name3, const Vorn::String& name4, const Vorn::String& name5);

// Names the parameters from a binding's list of names such as "start, end, t": each run of
// letters, digits and underscores that begins with a lower-case letter and is not a keyword or
// a reserved word names the next parameter. Everything else (commas, blanks, upper-case
// identifiers, numbers) names nothing. Names beyond the last parameter are ignored.
void SetParameterNames(ParameterList& parameters, const char* first, const char* last);

// Strings cross the boundary between natives and scripts as String handles, which carry the
// String itself. The String argument at the index: a new reference to the String that its
// handle carries; a null handle, which a script may pass, gives the empty String.
Vorn::String GetStringArgument(Call& call, int32_t index);
// Builds a String handle in the slot (raw memory) with the state's manager for Strings; the
// handle holds one more reference to the value's node.
void ToHandle(const Vorn::String* value, void* slot, ExecutableState* state);
// Builds a handle to the native object in the slot (raw memory) with the state's manager for
// the type's objects; type is the handle's stored type.
void ToHandle(void* object, BoundType* type, void* slot, ExecutableState* state);

}  // namespace Mivra
