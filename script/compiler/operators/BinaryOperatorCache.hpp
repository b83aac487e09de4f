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
    // What OperatorTables::GetBinaryOperator(left, right, token, true) answers. The look-up of
    // a key held is inline; only a key met anew calls out.
    const OperatorInfo& Get(Type* left, Type* right, TokenId token) {
        const Entry& entry = entries[PlaceOf(left, right, token)];
        if (entry.IsFilled && entry.Left == left && entry.Right == right && entry.Token == token) return entry.Row;
        return Fill(left, right, token);
    }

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
    // Types lie at least 16 bytes apart, so their low bits say nothing.
    static uint32_t PlaceOf(const Type* left, const Type* right, TokenId token) {
        const auto leftBits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(left) >> 4);
        const auto rightBits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(right) >> 4);
        return (leftBits * 31 + rightBits * 7 + static_cast<uint32_t>(token)) % EntryCount;
    }
    // Looks the key up in the tables and puts the row in the key's place.
    const OperatorInfo& Fill(Type* left, Type* right, TokenId token);
    Entry entries[EntryCount];
};

}  // namespace Mivra
