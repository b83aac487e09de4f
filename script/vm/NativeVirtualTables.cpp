#include <cstdlib>
#include <cstring>

#include "script/types/BoundType.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/vm/ExecutableState.hpp"

// A script class that derives from a native class with a virtual table gets a copy of that table
// per state, laid out as
//   word 0: the script type, word 1: the state, words 2...: the native slots,
// and its objects' table pointers point at word 2. A slot whose native function the script class
// overrides holds the function's thunk, which finds the override through the two header words.

namespace Mivra {

namespace {

constexpr size_t HeaderWords = 2;

void**& TablePointerOf(void* object) { return *static_cast<void***>(object); }

// The script function that overrides the native one: the nearest type from the script type up to
// (not including) the native type that declares an instance function of the same name and
// signature; within one type the last such overload.
Function* FindOverride(const Function* native, BoundType* scriptType, const BoundType* nativeType) {
    uint64_t signature = native->FunctionType->Hash();
    for (BoundType* type = scriptType; type != nullptr && type != nativeType; type = type->BaseType) {
        auto* overloads = type->InstanceFunctions.FindPair(native->Name);
        if (overloads == nullptr) continue;
        Function* match = nullptr;
        for (Function* overload : overloads->value)
            if (overload->FunctionType == native->FunctionType || overload->FunctionType->Hash() == signature)
                match = overload;
        if (match != nullptr) return match;
    }
    return nullptr;
}

}  // namespace

void ExecutableState::PatchNativeVirtualTable(void* object, BoundType* nativeType, BoundType* scriptType) {
    if (nativeType->NativeVirtualCount == 0 || nativeType->NativeVirtualTable == nullptr) return;
    if (void** cached = PatchedNativeTables.FindValue(scriptType, nullptr)) {
        TablePointerOf(object) = cached + HeaderWords;
        return;
    }
    uint32_t slots = nativeType->NativeVirtualCount;
    auto** table = static_cast<void**>(std::malloc((HeaderWords + slots) * sizeof(void*)));
    table[0] = scriptType;
    table[1] = this;
    std::memcpy(table + HeaderWords, TablePointerOf(object), slots * sizeof(void*));
    for (const BoundType* type = nativeType; type != nullptr; type = type->BaseType)
        for (const auto& entry : type->InstanceFunctions)
            for (Function* native : entry.value) {
                const NativeVirtualInfo& info = native->NativeVirtual;
                // A slot outside the table is a binding fault; it is left alone.
                if (info.Index < 0 || static_cast<uint32_t>(info.Index) >= slots) continue;
                Function* override = FindOverride(native, scriptType, nativeType);
                if (override == nullptr) continue;
                NativeOverrides.InsertNoOverwrite(scriptType->Hash() ^ info.Guid, override);
                table[HeaderWords + info.Index] = info.Thunk;
            }
    PatchedNativeTables.Insert(scriptType, table);
    TablePointerOf(object) = table + HeaderWords;
}

Function* ExecutableState::FindNativeOverride(const void* object, uint64_t functionId) {
    void* const* table = *static_cast<void* const* const*>(object) - HeaderWords;
    auto* scriptType = static_cast<BoundType*>(table[0]);
    auto* state = static_cast<ExecutableState*>(table[1]);
    return state->NativeOverrides.FindValue(scriptType->Hash() ^ functionId, nullptr);
}

}  // namespace Mivra
