/*
 * Stores the component check record in a function's user data, where natives read it back.
 */
#include "script/library/core/UserData.hpp"

#include "script/types/Function.hpp"

namespace Mivra {

void* AttachComponentCheckData(Function* function, const ComponentCheckData& record) {
    return AttachUserData(function->MakeComplexUserData(), record);
}

}  // namespace Mivra
