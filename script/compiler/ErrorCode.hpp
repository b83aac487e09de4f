#pragma once

#include <cstdint>

#include "script/compiler/ErrorCodeList.hpp"

namespace Mivra {

// The code of every compile error; the code is the error's row in the catalogue.
enum class ErrorCode : int32_t {
#define MIVRA_ERROR_CODE_ENUMERATOR(name, message) name,
    MIVRA_ERROR_CODE_LIST(MIVRA_ERROR_CODE_ENUMERATOR)
#undef MIVRA_ERROR_CODE_ENUMERATOR
};

#define MIVRA_ERROR_CODE_ONE(name, message) +1
constexpr int32_t ErrorCodeCount = 0 MIVRA_ERROR_CODE_LIST(MIVRA_ERROR_CODE_ONE);
#undef MIVRA_ERROR_CODE_ONE

}  // namespace Mivra
