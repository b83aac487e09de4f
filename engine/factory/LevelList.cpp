#include "engine/factory/LevelList.hpp"

#include "engine/app/GameState.hpp"
#include "engine/factory/MasterList.hpp"
#include "platform/os/Path.hpp"

namespace {

constexpr const char* UnknownLevelMessage = "Factory given incorrect level name.";

}  // namespace

LevelList::LevelList() {
    MasterList masterList;
    masterListRead = masterList.IsRead();
    masterList.ForEachEntry(LevelsSection, [this](const std::string& name, const std::string& path) { levels[name] = path; });
}

LevelList::~LevelList() { Close(); }

DynamicElement* LevelList::Open(const std::string& levelName) {
    Close();
    return levelFile.Open(levels[levelName].c_str(), JSONGrammar::Standard, &GameQuits) ? levelFile.GetRoot() : nullptr;
}

std::string LevelList::DescribeFailure(const std::string& levelName) const {
    if (!masterListRead) {
        return std::string(UnknownLevelMessage) + " The master list \"" + Platform::NormalisePath(MasterList::FilePath) +
               "\" could not be read.";
    }
    const auto level = levels.find(levelName);
    if (level == levels.end() || level->second.empty()) {
        return UnknownLevelMessage;
    }
    return "The level file \"" + Platform::NormalisePath(level->second) + "\" of level \"" + levelName + "\" could not be read.";
}

std::string LevelList::FilePath(const std::string& levelName) const {
    const auto level = levels.find(levelName);
    return level != levels.end() ? level->second : std::string();
}

void LevelList::Close() {
    if (levelFile.IsOpen()) {
        levelFile.Close();
    }
}
