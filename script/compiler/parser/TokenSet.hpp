#pragma once

#include <array>
#include <cstddef>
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

    // The kinds of either set.
    constexpr TokenSet operator|(const TokenSet& other) const {
        TokenSet both = *this;
        for (size_t row = 0; row < members.size(); ++row) both.members[row] = members[row] || other.members[row];
        return both;
    }

private:
    std::array<bool, TokenIdCount> members{};
};

}  // namespace Mivra
