#pragma once

#include <string>
#include <unordered_map>

#include "engine/data/JSONLoader.hpp"

// The levels of the master list by name, and the one level file that is open.
class LevelList {
public:
    // Reads the "levels" list of the master list; a later entry of the same name replaces the
    // path of an earlier one.
    LevelList();
    LevelList(const LevelList&) = delete;
    LevelList& operator=(const LevelList&) = delete;
    ~LevelList();

    // Closes the open level file and opens the file of the named level; its root, or null when
    // it cannot be opened or read (an unknown name has an empty path), or when the game quits
    // while it is read, which a large level lets it do.
    DynamicElement* Open(const std::string& levelName);
    // Why Open gave no root for the named level, naming the file that could not be read: the
    // master list, or the level's own file. An unknown name gives the factory's own message.
    std::string DescribeFailure(const std::string& levelName) const;
    // The path of the named level's file as the master list gives it; empty for an unknown name.
    std::string FilePath(const std::string& levelName) const;
    bool IsOpen() const { return levelFile.IsOpen(); }
    void Close();

private:
    JSONLoader levelFile;
    // Level name to level file.
    std::unordered_map<std::string, std::string> levels;
    bool masterListRead = false;
};
