/*
 * Checks what Module::Link gathers into an ExecutableState: the module's libraries and a map from
 * code hash to code entry. The test links the same module twice, first with only the library that
 * a new module already has, then after adding two script libraries that share an entry.
 */
#include <gtest/gtest.h>

#include <memory>

#include "script/types/Library.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/Module.hpp"
#include "script/vm/ExecutableState.hpp"

namespace Mivra {
namespace {

using Vorn::String;

LibraryRef LibraryWithEntries(const char* name, std::initializer_list<CodeEntry> entries) {
    LibraryBuilder builder{String(name)};
    for (const CodeEntry& entry : entries) builder.GetLibrary()->Entries.PushBack(entry);
    return builder.CreateLibrary();
}

TEST(LinkTest, TheStateHoldsTheModulesLibrariesAndMapsEachCodeHashToItsFirstEntry) {
    Module module;
    std::unique_ptr<ExecutableState> nativeOnly(module.Link());
    EXPECT_EQ(nativeOnly->CodeMap.Count(), 0u);
    ASSERT_EQ(nativeOnly->Libraries.Size(), 1u);
    EXPECT_EQ(nativeOnly->Libraries[0]->Get(), module[0]->Get());

    CodeEntry game{String("class Game {}"), String("Game.mv"), nullptr};
    CodeEntry empty{String(), String(), nullptr};
    module.PushBack(LibraryWithEntries("First", {game, empty}));
    module.PushBack(LibraryWithEntries("Second", {game}));
    std::unique_ptr<ExecutableState> state(module.Link());
    EXPECT_EQ(state->Libraries.Size(), 3u);
    // Three entries were added, but game is in both libraries under one hash, so the map has two
    // pairs: game and the empty entry.
    EXPECT_EQ(state->CodeMap.Count(), 2u);
    const CodeEntry* first = (*module[1])->Entries[0];
    EXPECT_EQ(state->CodeMap.FindValue(GetCodeHash(game.Origin, game.Code), nullptr), first);
    EXPECT_EQ(GetCodeHash(String(), String()), (String().Hash() * 5689u) ^ String().Hash());
    EXPECT_NE(state->CodeMap.FindPair(GetCodeHash(String(), String())), nullptr);
}

}  // namespace
}  // namespace Mivra
