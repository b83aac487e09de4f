/*
 * Keeps type set only while storage holds a constructed value, so Clear destructs just what Assign
 * built.
 */
#include "script/debugger/QueryValue.hpp"

#include "script/types/Type.hpp"

namespace Mivra {

void QueryValue::Assign(Type* newType, const void* source) {
    Clear();
    // Rounds up to whole slots: with 16-byte slots, 20 bytes take (20 + 15) / 16 = 2.
    size_t slots = (newType->GetCopyableSize() + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
    storage = std::make_unique<std::max_align_t[]>(slots != 0 ? slots : 1);
    newType->CopyConstructValue(storage.get(), source);
    type = newType;
}

void QueryValue::Clear() {
    if (type != nullptr) type->DestructValue(storage.get());
    type = nullptr;
    storage.reset();
}

}  // namespace Mivra
