/*
 * Starts library lists with Core and indexes the code entries of such a list by hash.
 */
#include "script/types/Module.hpp"

#include "script/types/CoreLibrary.hpp"
#include "script/types/Library.hpp"
#include "script/vm/ExecutableState.hpp"

namespace Mivra {

Module::Module() { PushBack(Core::GetInstance().GetLibrary()); }

ExecutableState* Module::Link() const {
    auto* state = new ExecutableState();
    state->Libraries = *this;
    for (const LibraryRef& library : *this) {
        if (library.IsEmpty()) continue;
        // The map receives the entry's address, so the entry has to outlive its use through the
        // state.
        for (const CodeEntry& entry : library->Entries)
            state->CodeMap.InsertNoOverwrite(GetCodeHash(entry.Origin, entry.Code), &entry);
    }
    return state;
}

uint32_t GetCodeHash(const Vorn::String& origin, const Vorn::String& code) {
    // The multiplication makes the order count: hashes 2 and 3 give 11377, but 3 and 2 give 17065.
    return (origin.Hash() * 5689u) ^ code.Hash();
}

}  // namespace Mivra
