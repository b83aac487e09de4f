/*
 * Destroying an event detaches it from this thread's sends in progress.
 */
#include "support/EventData.hpp"

#include "support/EventDelegateList.hpp"

namespace Mivra {

EventData::~EventData() { EventDelegateList::EndActiveSendsOf(this); }

}  // namespace Mivra
