#include "script/library/core/CoreTemplates.hpp"

#include "script/library/arrays/ArrayInstantiation.hpp"
#include "script/types/LibraryBuilder.hpp"

namespace Mivra {

using Vorn::String;

namespace {

// The instantiator of a template whose instance types are not bound yet: it refuses every
// argument list. The property, hash-map and array bindings bring the real instantiators.
BoundType* NoInstances(LibraryBuilder&, const String&, const String&, const Vorn::Array<Type*>&, uintptr_t) {
    return nullptr;
}

}  // namespace

void RegisterCoreTemplates(LibraryBuilder& builder) {
    Vorn::Array<String> element;
    element.PushBack(String("Type"));
    Vorn::Array<String> keyAndValue;
    keyAndValue.PushBack(String("Key"));
    keyAndValue.PushBack(String("Value"));
    struct Template {
        const char* name;
        TemplateInstantiator::InstantiateRoutine instantiate;
        const Vorn::Array<String>& parameters;
    };
    const Template templates[] = {
        {"Property", NoInstances, element},
        {"Array", InstantiateArray, element},
        {"HashMap", NoInstances, keyAndValue},
        {"KeyValue", NoInstances, keyAndValue},
    };
    for (const Template& entry : templates)
        builder.AddTemplateInstantiator(String(entry.name), entry.instantiate, entry.parameters, 0);
}

}  // namespace Mivra
