#include "GuideExample.hpp"

#include <iterator>
#include <sstream>
#include <vector>

namespace ScriptTest {

namespace {

// The data file that puts the script's first class written "class Name : MivraComponent" on
// Hero. A line that opens a node ends in a blank.
std::string FirstComponentOnHero(const std::string& script) {
    std::istringstream stream(script);
    const std::vector<std::string> words{std::istream_iterator<std::string>(stream), std::istream_iterator<std::string>()};
    std::string component;
    for (size_t i = 0; i + 3 < words.size() && component.empty(); ++i) {
        if (words[i] == "class" && words[i + 2] == ":" && words[i + 3] == "MivraComponent") {
            component = words[i + 1] + " \n{\n},\n";
        }
    }
    return "Example\n{\nHero \n{\nInfo \n{\nstring name = \"Hero\",\n},\n" + component + "},\n},\n";
}

}  // namespace

void UseGuideLevel(const GameFolder& folder, const std::string& script, const std::string& data) {
    folder.Write("Assets/Scripts/ScriptFiles.txt", "Example.mv\n");
    folder.Write("Assets/Scripts/Example.mv", script);
    folder.Write("Assets/DataFiles/Example.data", data.empty() ? FirstComponentOnHero(script) : data);
    folder.Write("Assets/Levels/Scripted.json", TestSupport::ReadFile("tests/scripting/fixtures/GuideLevel/Scripted.json"));
}

}  // namespace ScriptTest
