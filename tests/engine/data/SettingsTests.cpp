/*
 * Checks the settings store through the pointers it hands out and the messages it emits.
 * Constructing a Settings already makes requests of its own, so the working directory and the
 * message capture have to be in place before it. A request by name then fills a slot and points
 * the caller at it, or fails with a message and leaves the caller's pointer alone. The fixture
 * tests read a prepared file; the others run with no file, with a generated file that overfills
 * the slots, and with the game's own file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AssetFileTestSupport.hpp"
#include "engine/data/Settings.hpp"

namespace {

using AssetFileTest::FixturePath;
using AssetFileTest::MessageCapture;
using TestSupport::ScratchFolder;
using TestSupport::WorkingDirectory;

// Members are constructed in declaration order, and this fixture depends on it: the directory
// changes first, the capture starts next, and the store comes last so that it finds the fixture's
// file and its construction messages are caught.
class SettingsTests : public testing::Test {
protected:
    WorkingDirectory workingDirectory{FixturePath("settings")};
    // Has to stand before the store. Placed after it, messages from the store's constructor would
    // be missed and the checks for an empty list would prove less.
    MessageCapture messages;
    Settings settings;
};

// The two flags are checked straight after construction, before any request from the test. The
// request by name then shows that the enabled flag can also be reached as an ordinary setting with
// the same value.
TEST_F(SettingsTests, TheTweakBarIsEnabledAndHiddenWhateverTheFileHolds) {
    EXPECT_TRUE(settings.IsTweakBarEnabled());
    EXPECT_FALSE(settings.IsShowingTweakBar());
    bool* enabled = nullptr;
    ASSERT_TRUE(settings.GetBool("Tweak Bar Enabled", enabled));
    EXPECT_TRUE(*enabled);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(SettingsTests, EveryHolderOfASettingSharesOneSlot) {
    // Both pointers start as null and GetFloat takes them by reference, so a successful request is
    // what makes them point into the store.
    float* gravity = nullptr;
    float* again = nullptr;
    ASSERT_TRUE(settings.GetFloat("Gravity", gravity));
    ASSERT_TRUE(settings.GetFloat("Gravity", again));
    // Compares addresses, not values: two separate copies of -30 would pass a value check but fail
    // this one.
    EXPECT_EQ(gravity, again);
    EXPECT_EQ(*gravity, -30.0f);
    *gravity = 5.0f;
    // The write of 5 went through the other pointer, so a change made by one holder is seen by the
    // other without a new request.
    EXPECT_EQ(*again, 5.0f);

    int32_t* fuel = nullptr;
    bool* jetpack = nullptr;
    ASSERT_TRUE(settings.GetInt("Max Fuel", fuel));
    ASSERT_TRUE(settings.GetBool("Jetpack Enabled", jetpack));
    EXPECT_EQ(*fuel, 2);
    EXPECT_TRUE(*jetpack);

    // The kind is checked when a slot is first filled, not when it is found again. This pointer
    // therefore refers to a float's memory, and the test compares its address without reading a
    // bool through it.
    bool* gravityAsBool = nullptr;
    ASSERT_TRUE(settings.GetBool("Gravity", gravityAsBool)) << "a filled slot is found by name alone";
    EXPECT_EQ(static_cast<void*>(gravityAsBool), static_cast<void*>(gravity));
    EXPECT_TRUE(messages.texts.empty());
}

// Covers a value of the wrong kind and a name that is not found. A refused request must not fill a
// slot: since filled slots are found by name alone, a slot left behind by the failure would make
// the next request for that name succeed.
TEST_F(SettingsTests, AFailedRequestShowsItsMessageAndLeavesThePointerAsItWas) {
    enum class Request { Float, Bool, Int };
    struct Case {
        Request request;
        const char* name;
        const char* message;
    };
    // The first row returns as the last to prove that a failure is not remembered: the second
    // request for the same name must fail with the same message. The value 20 is refused as a
    // float because it is written as a whole number, and "gravity" fails although "Gravity"
    // exists, so names are case-sensitive.
    const Case cases[] = {
        {Request::Float, "Whole Number Float", "TRIED TO LOAD NON-FLOAT SETTING AS FLOAT: Whole Number Float. Its value is 20."},
        {Request::Bool, "Number As Bool", "TRIED TO LOAD NON-BOOL SETTING AS BOOL: Number As Bool. Its value is 1."},
        {Request::Int, "Text As Int", "TRIED TO LOAD NON-INT SETTING AS INT: Text As Int. Its value is \"2\"."},
        {Request::Float, "Missing Setting", "FAILED TO GET SETTING: Missing Setting"},
        {Request::Float, "gravity", "FAILED TO GET SETTING: gravity"},
        {Request::Float, "Inner", "FAILED TO GET SETTING: Inner"},
        {Request::Float, "Whole Number Float", "TRIED TO LOAD NON-FLOAT SETTING AS FLOAT: Whole Number Float. Its value is 20."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects exactly one message, so those of the case before have to go first.
        messages.texts.clear();
        // The pointers start at these locals instead of null, so a failing request that reset its
        // pointer to null would be noticed.
        float fallbackFloat = 1.0f;
        bool fallbackBool = true;
        int32_t fallbackInt = 1;
        float* real = &fallbackFloat;
        bool* boolean = &fallbackBool;
        int32_t* integer = &fallbackInt;
        // One request runs per case. The two pointers that are not passed stay as they were in any
        // event; the check that counts is the one for the requested kind.
        const bool found = c.request == Request::Float ? settings.GetFloat(c.name, real)
                           : c.request == Request::Bool ? settings.GetBool(c.name, boolean)
                                                         : settings.GetInt(c.name, integer);
        EXPECT_FALSE(found);
        EXPECT_EQ(real, &fallbackFloat);
        EXPECT_EQ(boolean, &fallbackBool);
        EXPECT_EQ(integer, &fallbackInt);
        // Compares the whole list, so a second message for the same failure would also fail the
        // case.
        EXPECT_EQ(messages.texts, std::vector<std::string>{std::string("Assets/settings.json: ") + c.message});
    }
}

// The scratch folder has no settings file, so the three messages show which names the constructor
// asks for and in what order. Both flags end up false here, unlike with a file, where enabled is
// true.
TEST(SettingsStoreTests, WithoutAFileEveryRequestFailsAndNothingIsWritten) {
    ScratchFolder folder;
    WorkingDirectory workingDirectory(folder.Path());
    MessageCapture messages;
    Settings settings;
    EXPECT_FALSE(settings.IsTweakBarEnabled());
    EXPECT_FALSE(settings.IsShowingTweakBar());
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"Assets/settings.json: FAILED TO GET SETTING: ___ TWEAK BAR SETTINGS ___",
                                                        "Assets/settings.json: FAILED TO GET SETTING: Tweak Bar Enabled",
                                                        "Assets/settings.json: FAILED TO GET SETTING: Showing Tweak Bar"}));
}

// The limit is 50 and the constructor takes three slots, which leaves 47: "Setting 0" to "Setting
// 46" fill them and "Setting 47" would be the 51st.
TEST(SettingsStoreTests, RequestsBeyondTheFiftySlotsAreRefused) {
    ScratchFolder folder;
    std::string text = "{\n\"___ TWEAK BAR SETTINGS ___\": 0.0,\n\"Tweak Bar Enabled\": true,\n\"Showing Tweak Bar\": true";
    // Writes 50 numbered settings, more than can be loaded, so that "Setting 47" exists in the
    // file and its refusal can come only from the lack of a slot.
    for (int i = 0; i < Settings::SlotLimit; ++i) {
        text += ",\n\"Setting " + std::to_string(i) + "\": " + std::to_string(i);
    }
    folder.Write("Assets/settings.json", text + "\n}\n");
    WorkingDirectory workingDirectory(folder.Path());
    MessageCapture messages;
    Settings settings;
    std::vector<int32_t*> values;
    for (int i = 0; i < Settings::SlotLimit - 3; ++i) {
        int32_t* value = nullptr;
        ASSERT_TRUE(settings.GetInt("Setting " + std::to_string(i), value));
        values.push_back(value);
    }
    int32_t* refused = nullptr;
    EXPECT_FALSE(settings.GetInt("Setting 47", refused));
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Assets/settings.json: TOO MANY SETTINGS IN SETTINGS.JSON, CURRENT MAX IS 50"});
    // Reads through the pointers collected earlier. Had the store moved its slots while filling
    // up, these would no longer lead to the values 0 to 46.
    for (int i = 0; i < Settings::SlotLimit - 3; ++i) {
        EXPECT_EQ(*values[i], i) << "filled slots never move";
    }
    // A full store still answers for a name it has already loaded, because that needs no new slot.
    int32_t* first = nullptr;
    EXPECT_TRUE(settings.GetInt("Setting 0", first));
}

// The game's own settings file holds every setting the game asks for, each of its kind.
TEST(SettingsStoreTests, TheGameSettingsFileHoldsEverySettingOfTheGame) {
    enum class Kind { Float, Bool, Int };
    struct GameSetting {
        const char* name;
        Kind kind;
    };
    // The 45 names here and the three the constructor takes make 48 of the 50 slots, so two more
    // settings fit before requests are refused. The section headings count too, as they are
    // requested like any float.
    const GameSetting gameSettings[] = {
        {"___ PLAYER MOVEMENT SETTINGS ___", Kind::Float},
        {"Player Run Speed", Kind::Float},
        {"Max AutoRun Speed Mod", Kind::Float},
        {"Min AutoRun Speed Mod", Kind::Float},
        {"Player Jump Velocity", Kind::Float},
        {"Jetpack Enabled", Kind::Bool},
        {"Variable Jump Height Enabled", Kind::Bool},
        {"Variable Jump Time", Kind::Float},
        {"Variable Jump Power", Kind::Float},
        {"Time To Jump After Leaving Ground", Kind::Float},
        {"Max Downwards Velocity", Kind::Float},
        {"Max Upwards Velocity", Kind::Float},
        {"___ COOL JETPACK/LASER SETTINGS ___", Kind::Float},
        {"Max Fuel", Kind::Int},
        {"Fuel Regen Delay", Kind::Float},
        {"Fuel Regen Speed", Kind::Float},
        {"Thrust", Kind::Float},
        {"Laser Firing Speed", Kind::Float},
        {"Laser Speed", Kind::Float},
        {"___ HEAD MOVEMENT SETTINGS ___", Kind::Float},
        {"Head Jump Velocity", Kind::Float},
        {"Head Max Downwards Velocity", Kind::Float},
        {"Head Movement Speed", Kind::Float},
        {"Head Dash Speed", Kind::Float},
        {"Head Dash Time", Kind::Float},
        {"Head Dash Charge Time", Kind::Float},
        {"Head AutoHop Height Modifier", Kind::Float},
        {"Head AutoHop Length Modifier", Kind::Float},
        {"Head AutoHop Jump Power", Kind::Float},
        {"___ WALL SETTINGS ___", Kind::Float},
        {"Wall Movement Speed", Kind::Float},
        {"___ WALL CONTROLLER SETTINGS ___", Kind::Float},
        {"Wall Control Type", Kind::Int},
        {"___ CAMERA SETTINGS ___", Kind::Float},
        {"Camera Zoom Factor", Kind::Float},
        {"Pixels Per Unit", Kind::Float},
        {"___ BACKGROUND SETTINGS ___", Kind::Float},
        {"Foreground Speed", Kind::Float},
        {"Midground Speed", Kind::Float},
        {"Background Speed", Kind::Float},
        {"___ INPUT RECORD/PLAYBACK SETTINGS ___", Kind::Float},
        {"Playback Input", Kind::Bool},
        {"Record Input", Kind::Bool},
        {"___ PHYSICS SETTINGS ___", Kind::Float},
        {"Gravity", Kind::Float},
    };
    // No working directory is set, so "Assets/settings.json" is looked up from wherever the test
    // process was started.
    MessageCapture messages;
    Settings settings;
    for (const GameSetting& setting : gameSettings) {
        float* real = nullptr;
        bool* boolean = nullptr;
        int32_t* integer = nullptr;
        // EXPECT instead of ASSERT lets the loop go on, so one run names each setting that is
        // absent or of the wrong kind.
        EXPECT_TRUE(setting.kind == Kind::Float  ? settings.GetFloat(setting.name, real)
                    : setting.kind == Kind::Bool ? settings.GetBool(setting.name, boolean)
                                                 : settings.GetInt(setting.name, integer))
            << setting.name;
    }
    EXPECT_TRUE(settings.IsTweakBarEnabled());
    EXPECT_FALSE(settings.IsShowingTweakBar());
    EXPECT_TRUE(messages.texts.empty());
}

}  // namespace
