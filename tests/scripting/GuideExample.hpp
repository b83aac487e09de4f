#pragma once

#include "ScriptGame.hpp"

#include <string>

namespace ScriptTest {

// The guide to scripting the game, whose examples the tests play.
constexpr const char* GameGuide = "docs/scripting-the-game.md";

// Makes the folder play one example of the guide: "Example.mv", holding the script, is the only
// script listed, and the level "Scripted" holds "Hero" and "Crate" (with a rigid body), both with
// "DataFile": "Example", and "Door" with no components. The data file "Example.data" is data; when
// data is empty, it puts the script's first class written "class Name : MivraComponent" on Hero,
// with no fields set.
void UseGuideLevel(const GameFolder& folder, const std::string& script, const std::string& data);

}  // namespace ScriptTest
