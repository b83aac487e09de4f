#pragma once

#include <array>
#include <initializer_list>

#include "script/compiler/TokenId.hpp"

namespace Mivra {

// A set of token kinds that the parser accepts at one place, tested with one look-up however
// many kinds it holds.
class TokenSet {
public:
    constexpr TokenSet(std::initializer_list<TokenId> ids) {
        for (TokenId id : ids) members[TokenRowOf(id)] = true;
    }

    constexpr bool Contains(TokenId id) const { return members[TokenRowOf(id)]; }

private:
    std::array<bool, TokenIdCount> members{};
};

}  // namespace Mivra
