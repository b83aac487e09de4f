#include "script/types/Library.hpp"

#include "script/types/Function.hpp"
#include "script/types/Property.hpp"
#include "script/types/Type.hpp"
#include "script/types/Variable.hpp"

namespace Mivra {

Library::~Library() {
    for (Type* type : OwnedTypes) delete type;
    for (Function* function : OwnedFunctions) delete function;
    for (Property* property : OwnedProperties) delete property;
    for (Variable* variable : OwnedVariables) delete variable;
}

uint32_t Library::CountReferences() const {
    uint32_t count = 0;
    for (const Vorn::LinkBase* link = References.next; link != &References; link = link->next) ++count;
    return count;
}

}  // namespace Mivra
