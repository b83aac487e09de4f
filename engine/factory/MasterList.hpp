#pragma once

#include <functional>
#include <string>

#include "engine/data/JSONLoader.hpp"

// One list of the master list: the member that holds it and the messages for an entry that
// lacks its "name" or "path". Lists whose entries have no name have no message for it.
struct MasterListSection {
    const char* member;
    const char* noNameMessage;
    const char* noPathMessage;
};

inline constexpr MasterListSection LevelsSection{"levels", "One of the levels in master.json had no name given.",
                                                 "One of the levels in master.json had no path given."};
inline constexpr MasterListSection SpritesSection{"sprites", nullptr, "One of the sprites in master.json had no path given."};
inline constexpr MasterListSection ParticleEmittersSection{"particle emitters",
                                                           "One of the particle emitters in master.json had no name given.",
                                                           "One of the particle emitters in master.json had no path given."};
inline constexpr MasterListSection FlashAnimationsSection{"flash animations",
                                                          "One of the flash animations in master.json had no name given.",
                                                          "One of the flash animations in master.json had no path given."};

// The file that lists everything the game can load, read with a loader of its own for as long
// as this object lives.
class MasterList {
public:
    static constexpr const char* FilePath = "Assets\\master.json";

    MasterList();
    MasterList(const MasterList&) = delete;
    MasterList& operator=(const MasterList&) = delete;
    ~MasterList();

    // False when the file could not be opened or read; then every list is empty.
    bool IsRead() const { return loader.IsOpen(); }

    // The member that holds the section's list, whatever it holds; null when it is absent.
    DynamicElement* FindSection(const MasterListSection& section);

    // Calls visit with the name and path of each entry of the section's list, in file order.
    // An entry without a name (where the list names its entries) or without a path is reported
    // with the section's message and skipped. A missing list has no entries.
    void ForEachEntry(const MasterListSection& section,
                      const std::function<void(const std::string& name, const std::string& path)>& visit);

private:
    JSONLoader loader;
};
