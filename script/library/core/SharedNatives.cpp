#include "script/library/core/SharedNatives.hpp"

#include <cstdint>

#include "script/library/core/UserData.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/Function.hpp"
#include "script/vm/Call.hpp"

namespace Mivra {

void RangeAll(Call& call, ExceptionReport&) { call.SetHandle(Call::ReturnIndex, *call.GetHandlePointer(Call::ThisIndex)); }

void AllNonZero(Call& call, ExceptionReport&) {
    auto check = ReadUserData<ComponentCheckData>(call.GetFunction()->ComplexUserData);
    uint32_t componentSize = static_cast<uint32_t>(check.ArgumentType->Size) / check.Count;
    const auto* bytes = static_cast<const unsigned char*>(call.GetArgumentPointer(0, 0, check.ArgumentType, 0, 0));
    bool allNonZero = true;
    for (uint32_t component = 0; component < check.Count && allNonZero; ++component) {
        const unsigned char* first = bytes + component * componentSize;
        bool anyByteSet = false;
        for (uint32_t i = 0; i < componentSize; ++i) anyByteSet = anyByteSet || first[i] != 0;
        allNonZero = anyByteSet;
    }
    call.Set(Call::ReturnIndex, allNonZero);
}

}  // namespace Mivra
