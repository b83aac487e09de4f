#include <gtest/gtest.h>

#include "script/compiler/TokenStore.hpp"
#include "script/vm/EventLocationCache.hpp"

namespace Mivra {
namespace {

using Vorn::String;

NodeLocation At(const CodeEntry& entry, int32_t line, int32_t character, const char* function) {
    static TokenStore store;
    // Every line of the entry starts the text.
    TokenEntry* kept = store.AddEntry(entry);
    kept->LineStarts.Resize(static_cast<uint32_t>(line) + 1);
    Token token;
    token.Entry = kept;
    token.Line = line;
    token.Start = character - 1;
    token.CharacterShift = 0;
    token.EndSpan = 4;
    NodeLocation location(token);
    location.NameScope(String("Game"), String("A"), String(function));
    return location;
}

// Every location that the cache gives is the full location of the node location asked for,
// whether the place, the function or the entry changes from one to the next.
TEST(EventLocationCacheTest, GivesTheFullLocationOfEachPlaceAsked) {
    const CodeEntry game{String("class A {}"), String("Game.mv"), nullptr};
    const CodeEntry other{String("class B {}"), String("Other.mv"), nullptr};
    const NodeLocation places[] = {
        At(game, 3, 5, "Update"), At(game, 3, 5, "Update"), At(game, 4, 9, "Update"), At(game, 4, 9, "Create"),
        At(other, 1, 2, "Create"), At(game, 3, 5, "Update"), NodeLocation(),
    };
    EventLocationCache cache;
    for (const NodeLocation& place : places) EXPECT_EQ(cache.Of(place), CodeLocation(place));
}

}  // namespace
}  // namespace Mivra
