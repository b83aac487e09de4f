#pragma once

#include "support/String.hpp"

namespace Mivra {

class FatalErrorEvent;

// What a "FatalError" means, for a host to write before the process ends: one line that says
// what happened, then one line per call that still stands, oldest first.
Vorn::String FatalErrorText(const FatalErrorEvent& event);

}  // namespace Mivra
