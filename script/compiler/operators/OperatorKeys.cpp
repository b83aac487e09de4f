/*
 * Hashes operator keys by xoring type identities and tokens, with multipliers that make a type's
 * position count.
 */
#include "script/compiler/operators/OperatorKeys.hpp"

#include "script/types/Type.hpp"

namespace Mivra {

namespace {

constexpr uint32_t RightTypeMultiplier = 0x098AABBFu;
constexpr uint32_t TokenMultiplier = 0x45A5C105u;
constexpr uint32_t CastTargetMultiplier = 0x0201E6B9u;

// The low 32 bits of the type's identity; 0 for no type.
uint32_t IdentityBits(const Type* type) { return type != nullptr ? static_cast<uint32_t>(type->Hash()) : 0; }

uint32_t TokenBits(TokenId token) { return static_cast<uint32_t>(token) * TokenMultiplier; }

}  // namespace

// Without the multiplier on the right type, two equal operand types would cancel to 0, and swapped
// operands would always collide.
uint32_t BinaryOperatorKeyTraits::Hash(const BinaryOperatorKey& key) {
    return IdentityBits(key.Left) ^ (IdentityBits(key.Right) * RightTypeMultiplier) ^ TokenBits(key.Token);
}

uint32_t UnaryOperatorKeyTraits::Hash(const UnaryOperatorKey& key) {
    return IdentityBits(key.Operand) ^ TokenBits(key.Token);
}

// Only the target is multiplied, so a cast and its reverse usually hash differently.
uint32_t CastKeyTraits::Hash(const CastKey& key) {
    return (IdentityBits(key.To) * CastTargetMultiplier) ^ IdentityBits(key.From);
}

}  // namespace Mivra
