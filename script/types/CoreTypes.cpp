/*
 * Hands out one static CoreTypes by reference, so stored types persist.
 */
#include "script/types/CoreTypes.hpp"

namespace Mivra {

CoreTypes& GetCoreTypes() {
    static CoreTypes types;
    return types;
}

}  // namespace Mivra
