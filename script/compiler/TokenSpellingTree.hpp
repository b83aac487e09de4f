#pragma once

#include <array>
#include <cstdint>

#include "script/compiler/TokenId.hpp"

namespace Mivra {

// One node per character of every spelling is always enough, besides the root.
constexpr int32_t TokenSpellingTreeCapacity() {
    int32_t count = 1;
    for (int32_t row = TokenRowOf(FirstReservedWord); row < TokenIdCount; ++row)
        for (const char* c = TokenSpellingTexts[row]; *c != '\0'; ++c) ++count;
    return count;
}

// A character tree of the spellings of every reserved word, keyword and operator, built at
// compile time from the token list. The tokenizer walks it one character at a time, so it
// recognises these tokens without building substrings or looking words up.
class TokenSpellingTree {
public:
    static constexpr int16_t None = -1;
    static constexpr int16_t Root = 0;

    static constexpr TokenSpellingTree Build() {
        TokenSpellingTree tree;
        for (int32_t row = TokenRowOf(FirstReservedWord); row < TokenIdCount; ++row) {
            int16_t node = Root;
            for (const char* c = TokenSpellingTexts[row]; *c != '\0'; ++c)
                node = tree.AddChild(node, static_cast<unsigned char>(*c));
            tree.nodes[node].id = static_cast<TokenId>(row - 1);
        }
        return tree;
    }

    // The node reached from node by the character, or None.
    constexpr int16_t Child(int16_t node, unsigned char character) const {
        if (node == Root) return rootChildren[character];
        for (int16_t child = nodes[node].firstChild; child != None; child = nodes[child].nextSibling)
            if (nodes[child].character == character) return child;
        return None;
    }

    // The token whose spelling ends at the node; Invalid when none does.
    constexpr TokenId IdAt(int16_t node) const { return nodes[node].id; }

private:
    struct Node {
        unsigned char character = 0;
        int16_t firstChild = None;
        int16_t nextSibling = None;
        TokenId id = TokenId::Invalid;
    };

    constexpr TokenSpellingTree() { rootChildren.fill(None); }

    constexpr int16_t AddChild(int16_t node, unsigned char character) {
        int16_t existing = Child(node, character);
        if (existing != None) return existing;
        int16_t child = nodeCount++;
        nodes[child].character = character;
        if (node == Root) {
            rootChildren[character] = child;
        } else {
            nodes[child].nextSibling = nodes[node].firstChild;
            nodes[node].firstChild = child;
        }
        return child;
    }

    std::array<Node, TokenSpellingTreeCapacity()> nodes{};
    // The children of the root by their character, so that the first step costs one look-up.
    std::array<int16_t, 256> rootChildren{};
    int16_t nodeCount = 1;
};

}  // namespace Mivra
