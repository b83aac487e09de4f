#pragma once

#include <string>
#include <unordered_map>

#include "engine/data/JSONLoader.hpp"

class MasterList;

// The levels of the master list by name, and the one level file that is open.
class LevelList {
public:
    // Reads the "levels" list of the master list, of its own reading or of the one given; a
    // later entry of the same name replaces the path of an earlier one.
    LevelList();
    explicit LevelList(MasterList& masterList);
    LevelList(const LevelList&) = delete;
    LevelList& operator=(const LevelList&) = delete;
    ~LevelList();

    // Closes the open level file and opens the file of the named level; its root, or null when
    // it cannot be opened or read (an unknown name has an empty path), or when the game quits
    // while it is read, which a large level lets it do.
    DynamicElement* Open(const std::string& levelName);
    // Why Open gave no root for the named level, naming the file that could not be read: the
    // master list, or the level's own file. An unknown name gives the factory's own message
    // with the name, who asked for it (when askedBy is not empty) and what the master list
    // lacks.
    std::string DescribeFailure(const std::string& levelName, const std::string& askedBy) const;
    // The path of the named level's file as the master list gives it; empty for an unknown name.
    std::string FilePath(const std::string& levelName) const;
    bool IsOpen() const { return levelFile.IsOpen(); }
    void Close();

private:
    void Read(MasterList& masterList);

    JSONLoader levelFile;
    // Level name to level file.
    std::unordered_map<std::string, std::string> levels;
    // Why the master list gives no levels at all: it cannot be read, or its "levels" is missing
    // or no list of levels. Empty when it has its list.
    std::string listProblem;
};
