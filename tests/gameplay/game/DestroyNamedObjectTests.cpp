#include "ObjectKillerSupport.hpp"

#include "engine/app/Engine.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/objects/IEntity.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <tuple>

// A script destroys one object of a real level, found by its name, early in the level or once it
// runs, and the level plays on: whatever held the object copes with its loss.

namespace {

constexpr int Frames = 40;
constexpr int Strikes[] = {3, 20};

struct NamedObject {
    const char* level;
    const char* name;
};

// Every name that the objects of the two gameplay levels have while they run, the objects that
// components and scripts make included.
constexpr NamedObject NamedObjects[] = {
    {"Level_1", "Camera"},         {"Level_1", "Campfire"},        {"Level_1", "Checkpoint"},     {"Level_1", "ConfirmPrompt"},
    {"Level_1", "Door"},           {"Level_1", "Exit"},            {"Level_1", "GameObject"},     {"Level_1", "Head"},
    {"Level_1", "HeadPicture"},    {"Level_1", "HowTo"},           {"Level_1", "Lift"},           {"Level_1", "LockedDoor"},
    {"Level_1", "MainPlayer"},     {"Level_1", "Music"},           {"Level_1", "NoButton"},       {"Level_1", "Options"},
    {"Level_1", "PauseController"}, {"Level_1", "PitSpikes"},      {"Level_1", "Platform"},       {"Level_1", "QuitConfirmation"},
    {"Level_1", "Sign"},           {"Level_1", "SoulBlast_Core"},  {"Level_1", "Spawner"},        {"Level_1", "Spikes"},
    {"Level_1", "WaitingBody"},    {"Level_1", "YesButton"},
    {"Level_2", "Camera"},         {"Level_2", "ConfirmPrompt"},   {"Level_2", "Crate"},          {"Level_2", "Debris"},
    {"Level_2", "Exit"},           {"Level_2", "GameObject"},      {"Level_2", "Head"},           {"Level_2", "HeadPicture"},
    {"Level_2", "HowTo"},          {"Level_2", "Iamwalltrigger"},  {"Level_2", "MainPlayer"},     {"Level_2", "Music"},
    {"Level_2", "NoButton"},       {"Level_2", "Options"},         {"Level_2", "PauseController"}, {"Level_2", "PitSpikes"},
    {"Level_2", "QuitConfirmation"}, {"Level_2", "Relay"},         {"Level_2", "SoulBlast_Core"}, {"Level_2", "Spawner"},
    {"Level_2", "Wall"},           {"Level_2", "WallImage"},       {"Level_2", "YesButton"},      {"Level_2", "hand"},
};

// Names the run in CTest's list.
void PrintTo(const NamedObject& object, std::ostream* out) { *out << object.level << " " << object.name; }

class DestroyNamedObjectTest : public testing::TestWithParam<std::tuple<NamedObject, int>> {};

TEST_P(DestroyNamedObjectTest, TheLevelPlaysOnWithoutIt) {
    const auto& [object, strike] = GetParam();
    const ObjectKiller::KillerFolder folder(object.level, object.name, strike);
    const TestSupport::GameOutput output = ObjectKiller::PlayLevel(folder.Folder(), object.level, Frames);
    EXPECT_NE(output.out.find(ObjectKiller::Struck(object.name, true)), std::string::npos) << output.out;
    EXPECT_EQ(output.err, "");
    EXPECT_TRUE(output.messages.empty()) << output.messages.front();
}

std::string RunName(const testing::TestParamInfo<std::tuple<NamedObject, int>>& info) {
    const NamedObject& object = std::get<0>(info.param);
    return std::string(object.level) + "_" + object.name + "_AtFrame" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(NamedObjects, DestroyNamedObjectTest, testing::Combine(testing::ValuesIn(NamedObjects), testing::ValuesIn(Strikes)), RunName);

// The table above names every object of the levels at the frames of the strikes: a level that
// gains an object of a new name gains a run here.
TEST(DestroyNamedObjectTableTest, ListsEveryNameOfTheLevelsObjectsAtTheFramesOfTheStrikes) {
    for (const char* level : {"Level_1", "Level_2"}) {
        std::set<std::string> listed;
        for (const NamedObject& object : NamedObjects) {
            if (std::string(object.level) == level) {
                listed.insert(object.name);
            }
        }
        const ObjectKiller::KillerFolder folder(level, "Nothing", 1);
        std::set<std::string> found;
        ObjectKiller::PlayLevel(folder.Folder(), level, Strikes[1], [&](Engine& engine, int frame) {
            if (frame == Strikes[0] || frame == Strikes[1]) {
                for (const IEntity* object : engine.factory->GetObjects()) {
                    if (object != nullptr) {
                        found.insert(object->Name);
                    }
                }
            }
        });
        EXPECT_EQ(found, listed) << level;
    }
}

}  // namespace
