#pragma once

#include <cstdint>

#include "script/compiler/TokenId.hpp"
#include "script/compiler/operators/OperatorInfo.hpp"

namespace Mivra {

class Type;

// The rows that the operator tables answer to binary look-ups with casts allowed, kept by
// operand types and operator. The code of one program applies few operators to few pairs of
// types, so most look-ups compare three keys instead of hashing the types and searching the
// families and conversions again. The tables never change, and neither do the rules of a type
// while it exists: a cache must not outlive the types it was asked about.
class BinaryOperatorCache {
public:
    // What OperatorTables::GetBinaryOperator(left, right, token, true) answers.
    const OperatorInfo& Get(Type* left, Type* right, TokenId token);

private:
    struct Entry {
        Type* Left = nullptr;
        Type* Right = nullptr;
        TokenId Token = TokenId::Invalid;
        bool IsFilled = false;
        OperatorInfo Row;
    };
    // Each key has one place, by its bits; a key that takes the place of another drops it.
    static constexpr uint32_t EntryCount = 64;
    Entry entries[EntryCount];
};

}  // namespace Mivra
