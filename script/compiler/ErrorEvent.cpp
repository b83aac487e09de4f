/*
 * Joins the error's own location and message with each related location in array order; Location
 * and the related pointers must not be null.
 */
#include "script/compiler/ErrorEvent.hpp"

namespace Mivra {

using Vorn::String;
using Vorn::StringRange;

String ErrorEvent::GetFormattedMessage(int32_t style) const {
    static const char see[] = "      See";
    String text = Location->GetFormattedStringWithMessage(style, Message);
    for (const CodeLocation* related : RelatedLocations)
        text = String::Concatenate(text.All(), StringRange(see), related->GetFormattedString(style).All());
    return text;
}

}  // namespace Mivra
