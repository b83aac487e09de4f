/*
 * Maps level names to file paths from the master list and keeps at most one level file open: Open
 * closes the previous file first and gives null when the new one cannot be opened.
 */
#include "engine/LevelList.hpp"

#include "engine/MasterList.hpp"

LevelList::LevelList() {
    MasterList masterList;
    masterList.ForEachEntry(LevelsSection, [this](const std::string& name, const std::string& path) { levels[name] = path; });
}

LevelList::~LevelList() { Close(); }

DynamicElement* LevelList::Open(const std::string& levelName) {
    Close();
    return levelFile.Open(levels[levelName].c_str()) ? levelFile.GetRoot() : nullptr;
}

void LevelList::Close() {
    if (levelFile.IsOpen()) {
        levelFile.Close();
    }
}
