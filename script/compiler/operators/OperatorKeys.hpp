#pragma once

#include <cstdint>

#include "script/compiler/TokenId.hpp"

namespace Mivra {

class Type;

// The keys of the operator tables. Their types are compared as objects; their hashes mix the
// low 32 bits of the types' identities with fixed odd multipliers.

struct BinaryOperatorKey {
    Type* Left;
    Type* Right;
    TokenId Token;
};

struct UnaryOperatorKey {
    Type* Operand;
    TokenId Token;
};

struct CastKey {
    Type* From;
    Type* To;
};

struct BinaryOperatorKeyTraits {
    static uint32_t Hash(const BinaryOperatorKey& key);
    static bool Equal(const BinaryOperatorKey& a, const BinaryOperatorKey& b) {
        return a.Left == b.Left && a.Right == b.Right && a.Token == b.Token;
    }
};

struct UnaryOperatorKeyTraits {
    static uint32_t Hash(const UnaryOperatorKey& key);
    static bool Equal(const UnaryOperatorKey& a, const UnaryOperatorKey& b) {
        return a.Operand == b.Operand && a.Token == b.Token;
    }
};

struct CastKeyTraits {
    static uint32_t Hash(const CastKey& key);
    static bool Equal(const CastKey& a, const CastKey& b) { return a.From == b.From && a.To == b.To; }
};

}  // namespace Mivra
