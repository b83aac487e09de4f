/*
 * Loads small level files from a fixture folder through a real factory and checks the grid,
 * objects, components and reports that come out. Reports arrive by two ways which the tests keep
 * apart: message texts, and notes. Script components go to a recorder in place of a script system,
 * so a test can read which classes were asked for, for whom and in which order. Setting up runs
 * from the object pools over the working directory to the factory, and tearing down runs the other
 * way. Several tests load level after level into one factory and so rely on each load clearing the
 * one before.
 */
#include "engine/AssetFileTestSupport.hpp"
#include "engine/GameObjectTestSupport.hpp"

#include "engine/data/DataNode.hpp"
#include "engine/messages/DebugText.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "engine/factory/ScriptComponentFactory.hpp"
#include "gameplay/components/PlayerController.hpp"
#include "gameplay/physics/AABB.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "presentation/graphics/Camera.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"
#include "presentation/sound/SoundEmitter.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using AssetFileTest::FixturePath;
using AssetFileTest::MessageCapture;
using TestSupport::WorkingDirectory;

// Ends the reports of a level whose data stops the load: the first message gives the cause, this
// one follows, and no objects are made.
const char* const LevelFailure = "Failure in FactoryManager creating game objects for level.";

// Stands in for the script system: records each script component asked for, and knows every
// class but "MissingScript".
class ScriptClassRecorder : public ScriptComponentFactory {
public:
    // Holds copies of the names, so a record can still be compared after the object it speaks of
    // is gone.
    struct Request {
        std::string owner;
        std::string className;
        bool hasProperties;
        std::string firstValue;  // the name of the node's first value, or empty
    };

    // Attaches nothing, even when it answers Yes. The answer NoSuchClass is what leads the factory
    // to write its note about a name that is neither a component nor a script class.
    Attached AttachComponent(IEntity& owner, const std::string& className, DynamicElement* properties, DataNode* node) override {
        requests.push_back({owner.Name, className, properties != nullptr, node != nullptr ? node->GetName() : ""});
        return className != "MissingScript" ? Attached::Yes : Attached::NoSuchClass;
    }

    std::vector<Request> requests;
};

// Comparing whole vectors of requests needs this operator. It stands in the same namespace as the
// type, where argument-dependent lookup finds it from inside the comparison of std::vector.
bool operator==(const ScriptClassRecorder::Request& left, const ScriptClassRecorder::Request& right) {
    return left.owner == right.owner && left.className == right.className && left.hasProperties == right.hasProperties &&
           left.firstValue == right.firstValue;
}

// Compares without a tolerance. An expected value that is a product has to be written so that it
// rounds as the loader's own calculation does.
bool SameVec3(const Vec3& actual, const Vec3& expected) {
    return actual.x == expected.x && actual.y == expected.y && actual.z == expected.z;
}

// Gives null for an object without a renderer, which one test uses as its check. The cast is not
// verified at run time, so the slot has to hold a SpriteRenderer.
SpriteRenderer* RendererOf(const IEntity& object) { return static_cast<SpriteRenderer*>(object.GetComponent(ComponentType::SpriteRenderer)); }

// The texture name of the sprite the object shows.
std::string ShownSprite(const IEntity& object) {
    // The object needs both a renderer and a current sprite. The text is copied by its length and
    // does not depend on a terminator.
    const Vorn::String name = RendererOf(object)->GetCurrentSprite()->GetName();
    return std::string(name.Data(), name.Size());
}

// A factory that reads the fixture folder's master list and level files.
class LevelLoadingTest : public PooledObjectsTest {
protected:
    // The pool for sprite renderers has to exist before a level makes any. The folder is changed
    // before the factory is made, because paths such as "Assets/master.json" are relative to it.
    void SetUp() override {
        PooledObjectsTest::SetUp();
        CreatePool(ComponentType::SpriteRenderer, sizeof(SpriteRenderer));
        directory = std::make_unique<WorkingDirectory>(FixturePath("levels"));
        factory = std::make_unique<FactoryManager>(nullptr);
        factory->SetScriptComponentFactory(&scripts);
    }

    // The order matters. The level is unloaded while its factory still exists, then the factory
    // goes, then the global front end, which is set to null so that later tests meet no dangling
    // pointer. The base class comes last, because the objects' components live in its pools.
    void TearDown() override {
        factory->UnloadLevel();
        factory.reset();
        delete FactoryAccess::Instance;
        FactoryAccess::Instance = nullptr;
        MessageDispatcher::Instance->Clear();
        directory.reset();
        PooledObjectsTest::TearDown();
    }

    // The factory's list can hold empty slots, which are left out here while the order is kept. A
    // position in the result is therefore equal to an object's id only when no slot before it is
    // empty.
    std::vector<IEntity*> LiveObjects() const {
        std::vector<IEntity*> live;
        for (IEntity* object : factory->GetObjects()) {
            if (object != nullptr) {
                live.push_back(object);
            }
        }
        return live;
    }

    MessageCapture messages;
    AssetFileTest::NoteCapture notes;
    ScriptClassRecorder scripts;
    std::unique_ptr<WorkingDirectory> directory;
    std::unique_ptr<FactoryManager> factory;
};

TEST_F(LevelLoadingTest, EachTileSitsInItsCellCountedFromTheTopRow) {
    // 3 x 2 cells holding 0, 5, 0 / 7, 0, 0.
    factory->LoadLevel("Grid");

    const std::vector<IEntity*> tiles = LiveObjects();
    ASSERT_EQ(tiles.size(), 2u);
    // A cell is 2 world units wide and high, and y grows upwards. The 5 stands in column 1 of the
    // top row, so x is 1 * 2 = 2 and y is (2 - 1 - 0) * 2 = 2. The 7 in column 0 of the bottom row
    // lands at 0, 0.
    EXPECT_TRUE(SameVec3(tiles[0]->GetTransform()->Translation, {2.0f, 2.0f, 0.0f}));
    EXPECT_TRUE(SameVec3(tiles[1]->GetTransform()->Translation, {0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(tiles[0]->Name, "GameObject");
    // Each tile shows the sprite of its id, held still, and joins its neighbours.
    EXPECT_EQ(ShownSprite(*tiles[0]), "Tile5.png");
    EXPECT_EQ(ShownSprite(*tiles[1]), "Tile7.png");
    EXPECT_TRUE(RendererOf(*tiles[0])->IsTileMode());
    EXPECT_TRUE(RendererOf(*tiles[0])->GetCurrentSprite()->IsPaused());
    const LevelGrid& grid = factory->GetLevelGrid();
    EXPECT_EQ(grid.width, 3);
    EXPECT_EQ(grid.height, 2);
    EXPECT_EQ(grid.cellCount, 6);
    // One entry for each cell, counted row by row, with the index of the tile's object or -1 for
    // an empty cell. The 5 is in cell 0 * 3 + 1 = 1 and the 7 in cell 1 * 3 + 0 = 3.
    EXPECT_EQ(grid.cellObjects, (std::vector<int32_t>{-1, 0, -1, 1, -1, -1}));
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(LevelLoadingTest, OtherTileLayersFillTheEmptyCellsEarlierLayersFirstAsFarAsTheyReach) {
    // "Background" (4, 4, 0, 9) comes before "TargetLayer" (0, 5, 0, 7, 0, 0) in the file, then
    // an object layer of another name, then "Decor" (1, 2, 6, 0, 0, 8, 3, 3).
    factory->LoadLevel("Merge");

    const LevelGrid& grid = factory->GetLevelGrid();
    // The target layer's own ids are kept apart from the merged ones and stay as the file gives
    // them.
    EXPECT_EQ(grid.targetCopy, (std::vector<int32_t>{0, 5, 0, 7, 0, 0}));
    // Cell by cell: 0 takes the 4 of "Background", which comes before the 1 of "Decor"; 1 and 3
    // keep the target's 5 and 7; 2 is 0 in "Background" and takes the 6 of "Decor"; 4 is 0 or out
    // of reach in all three; 5 takes the 8. The last two ids of "Decor" lie past the sixth cell
    // and are dropped.
    EXPECT_EQ(grid.mergedCopy, (std::vector<int32_t>{4, 5, 6, 7, 0, 8}));
    // The live cells are a bare array, so its length has to come from cellCount. After the load
    // they start out equal to the merged ids.
    EXPECT_EQ(std::vector<int32_t>(grid.liveCells, grid.liveCells + grid.cellCount), grid.mergedCopy);
    EXPECT_EQ(grid.cellObjects, (std::vector<int32_t>{0, 1, 2, 3, -1, 4}));
    // Only the layer named "Objects" places objects.
    EXPECT_EQ(LiveObjects().size(), 5u);
    EXPECT_EQ(factory->FindObjectByName("Marker"), nullptr);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(LevelLoadingTest, PlacedObjectsTakeTheirPositionRotationNameAndVisibility) {
    factory->LoadLevel("Objects");

    // The map is 10 cells high; 512 pixels make one cell of 2 world units. The object without
    // a rotation is not made.
    const std::vector<IEntity*> objects = LiveObjects();
    ASSERT_EQ(objects.size(), 7u);
    IEntity& crate = *objects[0];
    EXPECT_EQ(crate.Name, "Crate");
    EXPECT_TRUE(SameVec3(crate.GetTransform()->Translation, {4.0f, 18.0f, 0.0f}));
    EXPECT_TRUE(SameVec3(crate.GetTransform()->Rotation, {0.0f, 0.0f, 270.0f}));
    // The renderer draws 2 % wider and 4 % taller; "Scale" multiplies after it.
    EXPECT_TRUE(SameVec3(crate.GetTransform()->Scale, {1.02f * 2.5f, 1.04f * 2.5f, 2.5f}));
    EXPECT_TRUE(crate.IsVisible());

    IEntity& hidden = *objects[1];
    EXPECT_EQ(hidden.Name, "Hidden");
    EXPECT_TRUE(SameVec3(hidden.GetTransform()->Translation, {1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(SameVec3(hidden.GetTransform()->Rotation, {0.0f, 0.0f, 45.5f}));
    EXPECT_FALSE(hidden.IsVisible());

    // "nosprite" skips the renderer, "visible" and "gid".
    EXPECT_EQ(objects[2]->Name, "Sketch");
    EXPECT_TRUE(objects[2]->IsVisible());
    EXPECT_EQ(RendererOf(*objects[2]), nullptr);
    // The object that has no name in the file keeps the same default name as a tile, so it cannot
    // be told apart by name and is reached by its position.
    EXPECT_EQ(objects[3]->Name, "GameObject");
    EXPECT_EQ(objects[4]->Name, "Barrel");
    // The ids run from 0 to 6 without a gap, so the object that was not made has used up no id.
    for (int id = 0; id < 7; ++id) {
        EXPECT_EQ(objects[id]->GetId(), id);
    }

    // A missing name costs three messages, since "visible" and "gid" are then reported as well.
    // The object is made all the same, under its default name.
    EXPECT_EQ(messages.texts, (std::vector<std::string>{
                                  "Assets/Levels/objects.json: ERROR: COMPONENT Transform ALREADY ADDED TO Crate",
                                  "Assets/Levels/objects.json: Failed to get object properties.",
                                  "Assets/Levels/objects.json: Failed to get object Name.",
                                  "Assets/Levels/objects.json: Failed to get object visibility. An object without a name has no \"visible\".",
                                  "Assets/Levels/objects.json: Failed to get object ID. An object without a name has no \"gid\".",
                              }));
}

TEST_F(LevelLoadingTest, PlacedObjectsShowTheirSpritesAndTheMainCamera) {
    factory->LoadLevel("Objects");

    // "gid" 1 in state "idle", then "AdditionalSprites" 2 3 x 4 up to the word that is no id.
    const IEntity& crate = *factory->FindObjectByName("Crate");
    EXPECT_EQ(ShownSprite(crate), "Tile1.png");
    // The ids 2 and 3 each give the renderer a further state. The word "x" ends the list, so the 4
    // behind it is not reached.
    EXPECT_TRUE(RendererOf(crate)->HasState("open"));
    EXPECT_TRUE(RendererOf(crate)->HasState("closed"));

    const IEntity& menu = *factory->FindObjectByName("Menu");
    EXPECT_EQ(ShownSprite(menu), "MainMenuBackground.png");
    // The height is 1.04 * 13 = 13.52, by the rule that holds for the crate. The width has the
    // further factor 2.06: 1.02 * 2.06 * 13 is about 27.32. The depth stays at 13.
    EXPECT_TRUE(SameVec3(menu.GetTransform()->Scale, {1.02f * 2.06f * 13.0f, 1.04f * 13.0f, 13.0f}));

    IEntity* cameraObject = factory->FindObjectByName("camera");
    ASSERT_NE(cameraObject, nullptr);
    auto* camera = static_cast<Camera*>(cameraObject->GetComponent(ComponentType::Camera));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetClearColor(), 0xFFADD8E6);
}

TEST_F(LevelLoadingTest, PropertiesAndDataFilesChooseComponentsAndHandScriptClassesOn) {
    factory->LoadLevel("Objects");

    // Crate's entry in Props.data comes after Barrel's: Transform (refused, its slot is taken),
    // AABB, CrateScript and MissingScript. Barrel's own file does not exist.
    EXPECT_EQ(scripts.requests, (std::vector<ScriptClassRecorder::Request>{
                                    {"Crate", "CrateScript", true, "weight"},
                                    {"Crate", "MissingScript", true, ""},
                                }));
    // The refused Transform left the object's shortcut to its own Transform.
    IEntity* crate = factory->FindObjectByName("Crate");
    EXPECT_EQ(crate->transform, crate->GetTransform());
    // The refused Transform does not end the reading of the entry: the components listed after it
    // are still added.
    EXPECT_NE(crate->GetComponent(ComponentType::AABB), nullptr);
    // Neither case stops the level. An unknown class is skipped by itself, while a data file that
    // cannot be read costs the object all the components it would have given.
    EXPECT_EQ(notes.Notes(), (std::vector<std::string>{
                                 "Level object \"Crate\": \"MissingScript\" of \"Props.data\" is neither a component nor a script class; skipped.",
                                 "Level object \"Barrel\": the data file \"Assets/DataFiles/Absent.data\" that its property "
                                 "\"DataFile\" names cannot be read; no components come from it.",
                             }));
}

TEST_F(LevelLoadingTest, ADataFileIsReadOnceForAllTheObjectsOfALevelAndAnEntryNamedOnlyByItsNodeIsNoted) {
    // "First" and "Second" have entries in Shared.data, where First's AABB has a width that is
    // no number; "Stranger" has none, but an entry's own node bears its name while its Info
    // names "Someone".
    for (int load = 0; load < 2; ++load) {
        notes.Clear();
        factory->LoadLevel("SharedData");
        // The bad width belongs to "First" and does not keep "Second" from getting its own box out
        // of the same file.
        EXPECT_NE(factory->FindObjectByName("Second")->GetComponent(ComponentType::AABB), nullptr);
        const std::vector<std::string> all = notes.Notes();
        // Stops the test before the two elements are read by index.
        ASSERT_EQ(all.size(), 2u) << notes.output;
        EXPECT_EQ(all[0].rfind("Assets/DataFiles/Shared.data, line 11: ", 0), 0u) << all[0];
        EXPECT_EQ(all[1], "Level object \"Stranger\": the entry \"Stranger\" of \"Shared.data\" has the name \"Someone\" in its "
                          "Info, and an object takes the entry whose Info has its name; no components come from it.");
        EXPECT_EQ(factory->FindObjectByName("Stranger")->GetComponent(ComponentType::AABB), nullptr);
    }
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
}

TEST_F(LevelLoadingTest, TheSoundEmitterPropertyChoosesTheLevelMusicAndDataFilesGiveObjectsEmitters) {
    factory->LoadLevel("Objects");

    // Crate asks for the level one music; Barrel's later request names no music and changes nothing.
    const SoundEmitter* music = factory->GetLevelSoundEmitter();
    EXPECT_TRUE(music->PlayOnStart);
    EXPECT_EQ(music->StartingSound, "Music/LevelOneMusic");
    // The level's music belongs to the factory's level and not to an object, unlike the crate's
    // own emitter below.
    EXPECT_EQ(music->GetOwner(), nullptr);

    IEntity* crate = factory->FindObjectByName("Crate");
    const auto* emitter = static_cast<SoundEmitter*>(crate->GetComponent(ComponentType::SoundEmitter));
    ASSERT_NE(emitter, nullptr);
    // The object's shortcut and its component slot have to name the same emitter, or code using
    // one would miss changes made through the other.
    EXPECT_EQ(crate->soundEmitter, emitter);
    EXPECT_EQ(emitter->StartingSound, "Merrisel SFX/Jump");
    EXPECT_TRUE(emitter->PlayOnStart);
}

TEST_F(LevelLoadingTest, ThePlayerPropertyBuildsAHiddenRunnerThatTheLevelCameraFollows) {
    factory->LoadLevel("Objects");

    // The unnamed object with "PlayerController" "1" and "Inactive".
    IEntity& runner = *LiveObjects()[3];
    auto* player = static_cast<PlayerController*>(runner.GetComponent(ComponentType::PlayerController));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetControllerNumber(), 1);
    EXPECT_FALSE(player->enabled);
    EXPECT_FALSE(runner.IsVisible());
    auto* box = static_cast<AABB*>(runner.GetComponent(ComponentType::AABB));
    ASSERT_NE(box, nullptr);
    // These are half sizes: the box is 0.4 wide and 3.6 high. The collider of the rigid body is
    // checked for the same half height further down.
    EXPECT_EQ(box->HalfWidth, 0.2f);
    EXPECT_EQ(box->HalfHeight, 1.8f);
    RigidBody* body = runner.rigidBody;
    ASSERT_EQ(runner.GetComponent(ComponentType::RigidBody), body);
    EXPECT_EQ(body->Mass, 5.0f);
    EXPECT_EQ(body->Restitution, 0.0f);
    EXPECT_EQ(body->GetCollider()->HalfHeight, 1.8f);
    EXPECT_NE(runner.GetComponent(ComponentType::TileMapCollision), nullptr);
    EXPECT_EQ(runner.GetComponent(ComponentType::SoundEmitter), runner.soundEmitter);
    EXPECT_NE(runner.soundEmitter, nullptr);

    auto* camera = static_cast<Camera*>(factory->FindObjectByName("camera")->GetComponent(ComponentType::Camera));
    // The camera holds the address of the runner's own Transform, so it sees each move without
    // being told. The place in the list is 0 although the controller number is 1, so the two must
    // not be mixed up.
    EXPECT_EQ(camera->GetPlayerPositions()[0], runner.GetTransform());
    EXPECT_EQ(camera->GetPlayerPositions()[1], nullptr);
}

// A message about the level file named, from the file's own folder on: it names the file first.
std::string AboutLevelFile(const std::string& file, const std::string& text) { return "Assets/Levels/" + file + ": " + text; }

// One factory goes through all the cases in a row. The object counts therefore also prove that
// nothing is carried over: "StrangeIds" leaves 4 objects, and the next level, which cannot be
// parsed, has to show 0.
TEST_F(LevelLoadingTest, MalformedLevelFilesAreReportedWithTheirFileAndNeverUsed) {
    const struct {
        const char* level;
        const char* file;
        // Has the same name as the fixture's capture. In the loop test.messages is what is
        // expected and messages.texts is what came.
        std::vector<std::string> messages;  // about the file
        // Live objects after the load. It is 0 where the load stops, while a flaw that is merely
        // reported leaves the rest of the level standing.
        size_t objects;
    } cases[] = {
        {"NoHeight", "no_height.json", {"LoadLevelData failed: No 'height' object.", LevelFailure}, 0},
        {"TextHeight", "text_height.json", {"LoadLevelData failed: 'height' object did not contain an int. Its value is \"2\".", LevelFailure}, 0},
        {"FractionHeight", "fraction_height.json", {"LoadLevelData failed: 'height' object did not contain an int. Its value is 2.5.", LevelFailure}, 0},
        {"HugeWidth", "huge_width.json", {"LoadLevelData failed: 'width' object did not contain an int. Its value is 3e10.", LevelFailure}, 0},
        {"ZeroWidth", "zero_width.json", {"LoadLevelData failed: 'width' object did not contain a positive int. Its value is 0.", LevelFailure}, 0},
        {"NoTileWidth", "no_tilewidth.json", {"LoadLevelData failed: No 'tilewidth' object.", LevelFailure}, 0},
        {"TextTileWidth", "text_tilewidth.json", {"LoadLevelData failed: 'tilewidth' object did not contain an int. Its value is \"64\".", LevelFailure}, 0},
        {"NoLayers", "no_layers.json", {"LoadLevelData failed: No 'layers' object.", LevelFailure}, 0},
        {"NoTargetLayer", "no_target_layer.json", {"LoadLevelData failed: TargetLayer did not contain a 'data' vector.", LevelFailure}, 0},
        {"TextData", "text_data.json", {"The target layer's 'data' object did not contain a vector or wasn't TYPE_VECTOR. Its value is \"0, 5, 0, 7, 0, 0\".", LevelFailure}, 0},
        {"HugeGrid", "huge_grid.json", {"LoadLevelData failed: 'width' x 'height' is more cells than a level can have.", LevelFailure}, 0},
        // A nameless layer is another tile layer.
        {"NamelessLayer", "nameless_layer.json", {"A layer didn't have a name? What?"}, 6},
        {"NoObjectLayer", "no_object_layer.json", {"Failed to get custom objects."}, 2},
        // Tile and sprite ids past the sprite table, or negative.
        {"StrangeIds", "strange_ids.json", {"Failed to get object properties."}, 4},
        {"DoubledComma", "doubled_comma.json", {"line 2, character 13: this is not JSON: a comma stands before ',', where a member should be."}, 0},
        {"TiledSaved",
         "tiled_saved.json",
         {"the level was saved by the Tiled editor and not imported: the object \"Camera\" keeps its custom properties as the "
          "editor's list of records, where the game reads an object of names. Bring the level in with scripts/import-tiled-level "
          "Assets/Levels/tiled_saved.json first; the level is not loaded."},
         0},
    };
    for (const auto& test : cases) {
        messages.texts.clear();
        factory->LoadLevel(test.level);
        std::vector<std::string> expected;
        for (const std::string& message : test.messages) {
            expected.push_back(AboutLevelFile(test.file, message));
        }
        // This level has a second message which names the file in the middle of its text and not
        // in front, so the helper for the prefix does not fit it.
        if (std::string(test.level) == "DoubledComma") {
            expected.push_back("The level file \"Assets/Levels/doubled_comma.json\" of level \"DoubledComma\" could not be read.");
        }
        EXPECT_EQ(messages.texts, expected) << test.level;
        EXPECT_EQ(LiveObjects().size(), test.objects) << test.level;
    }
    // Levels the factory cannot find name no file of their own.
    for (const auto& [level, message] : {std::pair{"Missing", "The level file \"Assets/Levels/missing.json\" of level \"Missing\" could not be read."},
                                         std::pair{"Nowhere", "Factory given incorrect level name: \"Nowhere\". The \"levels\" of the master list "
                                                                     "\"Assets/master.json\" do not name it."}}) {
        // "Missing" is known to the master list but its file cannot be read, while "Nowhere" is
        // not in the list at all. The second message names no asker, because the level is loaded
        // directly and not through a request.
        messages.texts.clear();
        factory->LoadLevel(level);
        EXPECT_EQ(messages.texts, std::vector<std::string>{message}) << level;
        EXPECT_TRUE(LiveObjects().empty()) << level;
    }
}

// The value counts and not the way it is written: 0.3e1 is 3 and 70e-1 is 7, so the grid comes out
// as for "Grid". A height of 2.5 has no whole value and is refused in the test of malformed files.
TEST_F(LevelLoadingTest, NumbersWithAWholeValueAreIntsWhereverTheLevelReadsOne) {
    // "Grid" with its sizes, tile ids and the object's "gid" written as 2.0, 0.3e1, 5.0, 70e-1.
    factory->LoadLevel("WholeReals");

    const LevelGrid& grid = factory->GetLevelGrid();
    EXPECT_EQ(grid.width, 3);
    EXPECT_EQ(grid.height, 2);
    EXPECT_EQ(grid.targetCopy, (std::vector<int32_t>{0, 5, 0, 7, 0, 0}));
    const IEntity* whole = factory->FindObjectByName("Whole");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(ShownSprite(*whole), "Tile1.png");
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
    EXPECT_TRUE(notes.Notes().empty()) << notes.output;
}

TEST_F(LevelLoadingTest, ValuesOfTheWrongTypeAreNamedWithTheFileTheKeyAndTheLayerOrObject) {
    factory->LoadLevel("WrongValues");

    // The ids that are no whole numbers are empty cells, which the layer "Decor" fills where it
    // can.
    const LevelGrid& grid = factory->GetLevelGrid();
    EXPECT_EQ(grid.targetCopy, (std::vector<int32_t>{0, 0, 0, 7, 0, 0}));
    // Cells 0, 1 and 4 are empty in the target and take the 1 of "Decor". Cell 2 stays empty,
    // because the item there is true, which is no tile id either. The 7 in cell 3 is valid and is
    // kept.
    EXPECT_EQ(grid.mergedCopy, (std::vector<int32_t>{1, 1, 0, 7, 1, 0}));
    // A wrong "x" or "rotation" costs the whole object. A wrong "Scale", "visible" or "gid", as in
    // "OddValues" below, is reported and the object is still made.
    EXPECT_EQ(factory->FindObjectByName("TextX"), nullptr);
    EXPECT_EQ(factory->FindObjectByName("ListRotation"), nullptr);
    const IEntity* odd = factory->FindObjectByName("OddValues");
    ASSERT_NE(odd, nullptr);
    EXPECT_TRUE(SameVec3(odd->GetTransform()->Scale, {0.0f, 0.0f, 0.0f})) << "the scale is multiplied by empty text";
    const std::string file = "Assets/Levels/wrong_values.json: ";
    // The items are counted from 0, and each layer gets one note with the number of bad ids and
    // the first of them, not a note for each id.
    EXPECT_EQ(notes.Notes(), (std::vector<std::string>{
                                 file + "layer \"TargetLayer\": 4 of the tile ids in its \"data\" are not whole numbers that an int "
                                        "holds, and their cells are empty; the first is item 0, \"0\".",
                                 file + "layer \"Decor\": 2 of the tile ids in its \"data\" are not whole numbers that an int holds, "
                                        "and their cells are empty; the first is item 2, true.",
                                 file + "object \"TextX\": its \"x\" is \"1024\", not a number; the object is not made.",
                                 file + "object \"ListRotation\": its \"rotation\" is a list, not a number; the object is not made.",
                                 file + "object \"OddValues\": its property \"Scale\" is 2, where the game reads text; it is taken "
                                        "as empty text.",
                             }));
    EXPECT_EQ(messages.texts, (std::vector<std::string>{
                                  file + "Failed to get object visibility. Object \"OddValues\", \"visible\": \"yes\".",
                                  file + "Failed to get object ID. Object \"OddValues\", \"gid\": 1.5.",
                              }));
}

TEST_F(LevelLoadingTest, ATargetLayerOfAnotherLengthIsCutToTheGridOrFilledWithEmptyCells) {
    // 3 x 2 cells; "ShortData" holds 0, 5, 0, 7 and "LongData" adds 0, 0, 9, 9.
    const struct {
        const char* level;
        const char* note;
    } cases[] = {
        {"ShortData", "Assets/Levels/short_data.json: TargetLayer holds 4 tile ids for 3 x 2 cells; the missing cells are empty."},
        {"LongData",
         "Assets/Levels/long_data.json: TargetLayer holds 8 tile ids for 3 x 2 cells; the ids past the last cell are not used."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.level);
        // Without this the second level's list would still hold the note of the first.
        notes.Clear();
        factory->LoadLevel(test.level);

        const LevelGrid& grid = factory->GetLevelGrid();
        EXPECT_EQ(grid.cellCount, 6);
        // Both files end up with the same six ids. The four of "ShortData" are followed by two
        // zeros for cells 4 and 5, and the two nines of "LongData" would be items 6 and 7, past
        // the last cell 5.
        EXPECT_EQ(grid.targetCopy, (std::vector<int32_t>{0, 5, 0, 7, 0, 0}));
        EXPECT_EQ(std::vector<int32_t>(grid.liveCells, grid.liveCells + grid.cellCount), grid.targetCopy);
        EXPECT_EQ(grid.cellObjects, (std::vector<int32_t>{-1, 0, -1, 1, -1, -1}));
        EXPECT_EQ(LiveObjects().size(), 2u);
        EXPECT_EQ(notes.Notes(), std::vector<std::string>{test.note});
    }
    // A length that does not fit is worth a note but no message, since the level can be played
    // either way.
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(LevelLoadingTest, ALevelThatCannotBeOpenedStillLeavesNothingBehind) {
    std::vector<std::string> log;
    factory->LoadLevel("Grid");
    factory->LoadLevel("Nowhere");
    // The failed load has already removed the tiles of "Grid" and reset the grid, to a width of -1
    // and no cells.
    EXPECT_EQ(factory->GetObjectCount(), 0);
    EXPECT_EQ(factory->GetLevelGrid().width, -1);
    EXPECT_EQ(factory->GetLevelGrid().liveCells, nullptr);

    // An object made while no level file is open, as a gameplay level's pause menu is.
    IEntity* menu = MakeObject(factory->GetObjectCount(), "Pause menu");
    // The component writes to a log that is local to this test, so it has to be destroyed before
    // the test's body ends. The load of "Grid" below sees to that, well before TearDown unloads
    // the level.
    menu->AddComponent(32, new RecordingComponent(32, menu, log, "menu"));
    factory->AddObject(menu);
    factory->LoadLevel("Grid");

    EXPECT_EQ(log, std::vector<std::string>{"menu destroyed"});
    // Just the two tiles are left: the object added by hand was removed before the new level was
    // built.
    EXPECT_EQ(LiveObjects().size(), 2u);
}

}  // namespace
