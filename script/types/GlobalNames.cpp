#include "script/types/GlobalNames.hpp"

#include <cstdint>

namespace Mivra {

namespace {

enum class GlobalName : uint32_t {
#define MIVRA_GLOBAL_NAME_ENUMERATOR(accessor, text) accessor,
    MIVRA_GLOBAL_NAME_LIST(MIVRA_GLOBAL_NAME_ENUMERATOR)
#undef MIVRA_GLOBAL_NAME_ENUMERATOR
};

// Built on first use, so that users in other files' static initialisation find them, and
// kept until process exit.
const Vorn::String& Get(GlobalName name) {
    static const Vorn::String names[] = {
#define MIVRA_GLOBAL_NAME_TEXT(accessor, text) Vorn::String(text),
        MIVRA_GLOBAL_NAME_LIST(MIVRA_GLOBAL_NAME_TEXT)
#undef MIVRA_GLOBAL_NAME_TEXT
    };
    return names[static_cast<uint32_t>(name)];
}

}  // namespace

namespace GlobalNames {

#define MIVRA_DEFINE_GLOBAL_NAME(accessor, text) \
    const Vorn::String& accessor() { return Get(GlobalName::accessor); }
MIVRA_GLOBAL_NAME_LIST(MIVRA_DEFINE_GLOBAL_NAME)
#undef MIVRA_DEFINE_GLOBAL_NAME

}  // namespace GlobalNames

}  // namespace Mivra
