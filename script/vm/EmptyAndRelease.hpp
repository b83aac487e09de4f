#pragma once

#include "script/vm/Any.hpp"
#include "script/vm/Handle.hpp"

namespace Mivra {

// Empties the field and then releases what it held, so that whatever the destructors this runs
// store into the field stays there, as after an assignment of null; returns whether the field
// held anything. What is going away calls it round by round until its fields stay empty, and so
// releases what its own release makes them hold.
bool EmptyAndRelease(Handle& field);
bool EmptyAndRelease(Any& field);

}  // namespace Mivra
