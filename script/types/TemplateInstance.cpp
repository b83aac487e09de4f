/*
 * Builds an instance's look-up name from the template's name and what its argument types call
 * themselves.
 */
#include "script/types/TemplateInstance.hpp"

#include "script/types/Library.hpp"
#include "script/types/Type.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {

Vorn::String BuildTemplateInstanceName(const TemplateInstantiator& instantiator, const Vorn::Array<Type*>& arguments) {
    Vorn::StringBuilder builder;
    builder.Append(instantiator.Name.Data(), instantiator.Name.Size());
    builder.Append("[", 1);
    for (uint32_t i = 0; i < arguments.Size(); ++i) {
        // The separator precedes every argument but the first, so an empty list gives just the
        // name and "[]".
        if (i != 0) builder.Append(", ", 2);
        Vorn::String argument = (*arguments[i])->GetTypeName();
        builder.Append(argument.Data(), argument.Size());
    }
    builder.Append("]", 1);
    return builder.ToString();
}

}  // namespace Mivra
