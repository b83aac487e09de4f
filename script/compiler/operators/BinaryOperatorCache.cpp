#include "script/compiler/operators/BinaryOperatorCache.hpp"

#include "script/compiler/operators/OperatorTables.hpp"

namespace Mivra {

namespace {

// Types lie at least 16 bytes apart, so their low bits say nothing.
uint32_t PlaceOf(const Type* left, const Type* right, TokenId token, uint32_t placeCount) {
    const auto leftBits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(left) >> 4);
    const auto rightBits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(right) >> 4);
    return (leftBits * 31 + rightBits * 7 + static_cast<uint32_t>(token)) % placeCount;
}

}  // namespace

const OperatorInfo& BinaryOperatorCache::Get(Type* left, Type* right, TokenId token) {
    Entry& entry = entries[PlaceOf(left, right, token, EntryCount)];
    if (!entry.IsFilled || entry.Left != left || entry.Right != right || entry.Token != token)
        entry = {left, right, token, true, OperatorTables::GetInstance().GetBinaryOperator(left, right, token, true)};
    return entry.Row;
}

}  // namespace Mivra
