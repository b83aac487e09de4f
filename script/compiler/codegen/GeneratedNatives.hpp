#pragma once

#include "support/String.hpp"

namespace Mivra {

class Call;
class ExceptionReport;
class Function;

// The natives that the code generator installs on the getters of script enum values and of the
// event names that script classes declare they send.

// Returns the value kept in the getter's UserData as an Integer.
void EnumValueGetter(Call& call, ExceptionReport& report);

// Returns the event name that AttachEventName kept in the getter's user data.
void EventNameGetter(Call& call, ExceptionReport& report);

// Keeps a shared copy of the name as the first block of the getter's ComplexUserData.
void AttachEventName(Function* getter, const Vorn::String& name);

}  // namespace Mivra
