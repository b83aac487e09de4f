#pragma once

#include <array>
#include <cstdint>

#include "script/compiler/TokenId.hpp"

namespace Mivra {

// One state per character of every spelling is always enough, besides Start.
constexpr int32_t OperatorMatcherCapacity() {
    int32_t count = 1;
    for (int32_t row = TokenRowOf(FirstOperator); row < TokenIdCount; ++row)
        for (const char* c = TokenSpellingTexts[row]; *c != '\0'; ++c) ++count;
    return count;
}

// A state machine over the spellings of the operators, built at compile time from the token
// list. Each state stands for the characters of an operator read so far, and its row gives the
// state that each next character leads to, so that one character costs two table look-ups.
class OperatorMatcher {
public:
    // The state before the first character; as a next state, the end of the spellings.
    static constexpr uint8_t Start = 0;

    static constexpr OperatorMatcher Build() {
        OperatorMatcher matcher;
        for (int32_t row = TokenRowOf(FirstOperator); row < TokenIdCount; ++row) {
            uint8_t state = Start;
            for (const char* c = TokenSpellingTexts[row]; *c != '\0'; ++c)
                state = matcher.AddNext(state, static_cast<unsigned char>(*c));
            matcher.ids[state] = static_cast<TokenId>(row - 1);
        }
        return matcher;
    }

    // The state that the character leads to from the state; Start when it leads to none.
    constexpr uint8_t Next(uint8_t state, unsigned char character) const {
        return next[state][characterColumns[character]];
    }
    // The operator spelled by the characters of the state; Invalid when they spell none.
    constexpr TokenId IdAt(uint8_t state) const { return ids[state]; }

private:
    // The characters of the operators have a column each; every other character shares column 0.
    static constexpr int32_t ColumnCount = 32;

    constexpr OperatorMatcher() {
        for (TokenId& id : ids) id = TokenId::Invalid;
    }

    constexpr uint8_t AddNext(uint8_t state, unsigned char character) {
        if (characterColumns[character] == 0) characterColumns[character] = columnCount++;
        uint8_t& target = next[state][characterColumns[character]];
        if (target == Start) target = stateCount++;
        return target;
    }

    std::array<std::array<uint8_t, ColumnCount>, OperatorMatcherCapacity()> next{};
    std::array<TokenId, OperatorMatcherCapacity()> ids{};
    std::array<uint8_t, 256> characterColumns{};
    uint8_t columnCount = 1;
    uint8_t stateCount = 1;
};

}  // namespace Mivra
