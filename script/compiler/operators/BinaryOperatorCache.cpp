/*
 * Answers a cache miss from the operator tables; the returned row is overwritten once another key
 * takes its place.
 */
#include "script/compiler/operators/BinaryOperatorCache.hpp"

#include "script/compiler/operators/OperatorTables.hpp"

namespace Mivra {

const OperatorInfo& BinaryOperatorCache::Fill(Type* left, Type* right, TokenId token) {
    Entry& entry = entries[PlaceOf(left, right, token)];
    entry = {left, right, token, true, OperatorTables::GetInstance().GetBinaryOperator(left, right, token, true)};
    return entry.Row;
}

}  // namespace Mivra
