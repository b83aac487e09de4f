/*
 * Grows and empties the two parallel arrays together, so their indexes keep matching.
 */
#include "script/vm/ExceptionReport.hpp"

namespace Mivra {

void ExceptionReport::Add(const Handle& handle, Exception* object) {
    Handles.PushBack(handle);
    Objects.PushBack(object);
}

void ExceptionReport::Discard() {
    // The bare addresses go first, since releasing the handles can delete the exceptions.
    Objects.Clear();
    Handles.Clear();
}

}  // namespace Mivra
