/*
 * Registers the Core templates from one local table, in the table's order, pairing each name with
 * the routine that instantiates it and its parameter names.
 */
#include "script/library/core/CoreTemplates.hpp"

#include "script/library/arrays/ArrayInstantiation.hpp"
#include "script/library/collections/CollectionTemplates.hpp"
#include "script/types/LibraryBuilder.hpp"

namespace Mivra {

using Vorn::String;

void RegisterCoreTemplates(LibraryBuilder& builder) {
    Vorn::Array<String> element;
    element.PushBack(String("Type"));
    Vorn::Array<String> keyAndValue;
    keyAndValue.PushBack(String("Key"));
    keyAndValue.PushBack(String("Value"));
    struct Template {
        const char* name;
        TemplateInstantiator::InstantiateRoutine instantiate;
        // Refers to one of the two lists above, which several entries share, so those lists must
        // outlive the table.
        const Vorn::Array<String>& parameters;
    };
    const Template templates[] = {
        {"Property", InstantiateProperty, element},
        {"Array", InstantiateArray, element},
        {"HashMap", InstantiateHashMap, keyAndValue},
        {"KeyValue", InstantiateKeyValue, keyAndValue},
    };
    // The last argument, 0, is the same for each template.
    for (const Template& entry : templates)
        builder.AddTemplateInstantiator(String(entry.name), entry.instantiate, entry.parameters, 0);
}

}  // namespace Mivra
