/*
 * Turns the master list into a lookup from level name to file path and keeps at most one level
 * file open. Construction first works out what is wrong with the list as a whole, then stores the
 * paths. Open looks a name up there and hands out the root of the file it opened. When it returns
 * null, DescribeFailure builds the message from the stored paths and the stored list problem,
 * without reading the master list again.
 */
#include "engine/factory/LevelList.hpp"

#include "engine/app/GameState.hpp"
#include "engine/factory/MasterList.hpp"
#include "platform/os/Path.hpp"

namespace {

constexpr const char* UnknownLevelMessage = "Factory given incorrect level name";
constexpr const char* LevelsMember = "levels";

// The master list as messages name it.
std::string MasterListText() { return "the master list \"" + Platform::NormalisePath(MasterList::FilePath) + "\""; }

// Why the master list gives no levels, or empty when it has its list: a list of level entries,
// which may be empty.
std::string ListProblem(MasterList& masterList) {
    if (!masterList.IsRead()) {
        return "The master list \"" + Platform::NormalisePath(MasterList::FilePath) + "\" could not be read.";
    }
    DynamicElement* list = masterList.FindSection(LevelsSection);
    if (list == nullptr) {
        return "The master list \"" + Platform::NormalisePath(MasterList::FilePath) + "\" has no \"" + LevelsMember + "\" list.";
    }
    DynamicElement::IntArray* items = nullptr;
    // An empty list reads as an integer array with no items, so "levels": [] passes; anything else
    // must be an object with at least one unnamed child.
    const bool emptyList = list->GetIntArray(items, false) && items->empty();
    if (!emptyList && (list->GetKind() != DynamicElement::Kind::Object || list->GetUnnamedChildren().empty())) {
        return "The \"" + std::string(LevelsMember) + "\" of " + MasterListText() + " is not a list of levels (objects with a \"name\" and a \"path\")." +
               ValueSentence(list);
    }
    return "";
}

}  // namespace

LevelList::LevelList() {
    MasterList masterList;
    Read(masterList);
}

LevelList::LevelList(MasterList& masterList) { Read(masterList); }

void LevelList::Read(MasterList& masterList) {
    // Kept as text because the default constructor's MasterList is gone once that constructor
    // returns.
    listProblem = ListProblem(masterList);
    masterList.ForEachEntry(LevelsSection, [this](const std::string& name, const std::string& path) { levels[name] = path; });
}

LevelList::~LevelList() { Close(); }

DynamicElement* LevelList::Open(const std::string& levelName) {
    Close();
    // Indexing adds an unknown name to the map with an empty path, so a later find succeeds for
    // it; DescribeFailure therefore tests the path as well.
    return levelFile.Open(levels[levelName].c_str(), JSONGrammar::Standard, &GameQuits) ? levelFile.GetRoot() : nullptr;
}

std::string LevelList::DescribeFailure(const std::string& levelName, const std::string& askedBy) const {
    const auto level = levels.find(levelName);
    if (level != levels.end() && !level->second.empty()) {
        return "The level file \"" + Platform::NormalisePath(level->second) + "\" of level \"" + levelName + "\" could not be read.";
    }
    std::string text = std::string(UnknownLevelMessage) + ": \"" + levelName + "\"";
    if (!askedBy.empty()) {
        text += ", asked for by " + askedBy;
    }
    if (!listProblem.empty()) {
        return text + ". " + listProblem;
    }
    return text + ". The \"" + LevelsMember + "\" of " + MasterListText() + " do not name it.";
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
