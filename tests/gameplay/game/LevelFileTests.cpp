#include "common/CommandOutput.hpp"
#include "common/ScratchFolder.hpp"
#include "engine/data/DynamicElement.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/data/JSONLoader.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "engine/objects/PoolRegistry.hpp"
#include "engine/objects/Transform.hpp"
#include "platform/os/MessageBox.hpp"
#include "presentation/graphics/ParticleEmitter.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TestSupport::CommandOutput;
using TestSupport::ShellQuoted;

// Prints what the editor's export of a map holds: a line "tiles", the width, the height and the
// ids of the layer "TargetLayer"; then a line "object" per object of the layer "Objects" with its
// name, x, y, gid and "name=value" per custom property, all separated by tabs.
constexpr const char* SummaryScript =
    "import sys, xml.etree.ElementTree as tree\n"
    "root = tree.parse(sys.argv[1]).getroot()\n"
    "for layer in root.iter('layer'):\n"
    "    if layer.get('name') == 'TargetLayer':\n"
    "        print('tiles', layer.get('width'), layer.get('height'), ''.join(layer.find('data').text.split()))\n"
    "for group in root.iter('objectgroup'):\n"
    "    if group.get('name') == 'Objects':\n"
    "        for item in group.iter('object'):\n"
    "            fields = ['object', item.get('name'), item.get('x'), item.get('y'), item.get('gid')]\n"
    "            for property in item.iter('property'):\n"
    "                fields.append(property.get('name') + '=' + property.get('value', ''))\n"
    "            print('\\t'.join(fields))\n";

struct EditorObject {
    std::string name;
    float x = 0.0f;
    float y = 0.0f;
    int gid = 0;
    std::vector<std::pair<std::string, std::string>> properties;
};

struct EditorMap {
    int width = 0;
    int height = 0;
    std::vector<int32_t> tiles;
    std::vector<EditorObject> objects;
};

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) {
        parts.push_back(part);
    }
    return parts;
}

EditorMap ReadSummary(const std::string& summary) {
    EditorMap map;
    for (const std::string& line : Split(summary, '\n')) {
        if (line.rfind("tiles ", 0) == 0) {
            const std::vector<std::string> fields = Split(line, ' ');
            map.width = std::stoi(fields[1]);
            map.height = std::stoi(fields[2]);
            for (const std::string& id : Split(fields[3], ',')) {
                map.tiles.push_back(std::stoi(id));
            }
        } else if (line.rfind("object\t", 0) == 0) {
            const std::vector<std::string> fields = Split(line, '\t');
            EditorObject object{fields[1], std::stof(fields[2]), std::stof(fields[3]), std::stoi(fields[4]), {}};
            for (size_t index = 5; index < fields.size(); ++index) {
                const size_t equals = fields[index].find('=');
                object.properties.emplace_back(fields[index].substr(0, equals), fields[index].substr(equals + 1));
            }
            map.objects.push_back(object);
        }
    }
    return map;
}

// A member read as a float, or failing that as an int, as the level loader reads positions.
float Number(DynamicElement& element, const char* name) {
    DynamicElement* member = nullptr;
    float real = 0.0f;
    int32_t integer = 0;
    if (element.GetChild(name, member) && !member->GetFloat(real) && member->GetInt(integer)) {
        real = static_cast<float>(integer);
    }
    return real;
}

std::string Text(DynamicElement& element, const char* name) {
    DynamicElement* member = nullptr;
    std::string text;
    if (element.GetChild(name, member)) {
        member->GetString(text);
    }
    return text;
}

// The objects of the layer "Objects" as the game's reader sees the level file.
std::vector<DynamicElement*> GameObjects(DynamicElement& root) {
    std::vector<DynamicElement*> objects;
    DynamicElement* layers = nullptr;
    if (!root.GetChild("layers", layers)) {
        return objects;
    }
    for (DynamicElement* layer = nullptr; layers->GetChild(nullptr, layer);) {
        DynamicElement* list = nullptr;
        if (Text(*layer, "name") == "Objects" && layer->GetChild("objects", list)) {
            for (DynamicElement* object = nullptr; list->GetChild(nullptr, object);) {
                objects.push_back(object);
            }
        }
    }
    return objects;
}

// The game's factory over the repository's assets, without graphics.
class LevelFileTest : public testing::Test {
protected:
    void SetUp() override {
        CreatePool(ComponentType::Transform, sizeof(Transform));
        CreatePool(ComponentType::SpriteRenderer, sizeof(SpriteRenderer));
        CreatePool(ComponentType::ParticleEmitter, sizeof(ParticleEmitter));
        CreateEntityPool(sizeof(IEntity));
        Platform::SetMessageBoxSink([this](const char* text, const char*) { messages.emplace_back(text); });
        factory = std::make_unique<FactoryManager>(nullptr);
    }

    void TearDown() override {
        factory->UnloadLevel();
        factory.reset();
        delete FactoryAccess::Instance;
        FactoryAccess::Instance = nullptr;
        MessageDispatcher::Instance->Clear();
        Platform::SetMessageBoxSink(nullptr);
        DestroyPools();
    }

    std::vector<std::string> messages;
    std::unique_ptr<FactoryManager> factory;
};

// The tiles and objects that the game builds from the level file: the same as the editor's.
void ExpectGameSeesTheEditorsMap(FactoryManager& factory, const fs::path& levelFile, const EditorMap& editor) {
    JSONLoader tiles;
    ASSERT_TRUE(tiles.Open(levelFile.string().c_str()));
    ASSERT_TRUE(factory.LoadLevelData(tiles.GetRoot()));
    const LevelGrid& grid = factory.GetLevelGrid();
    EXPECT_EQ(grid.width, editor.width);
    EXPECT_EQ(grid.height, editor.height);
    EXPECT_EQ(grid.targetCopy, editor.tiles);
    factory.UnloadLevel();
    tiles.Close();

    // A second reading: an array's objects are walked once per reading.
    JSONLoader loader;
    ASSERT_TRUE(loader.Open(levelFile.string().c_str()));
    const std::vector<DynamicElement*> objects = GameObjects(*loader.GetRoot());
    ASSERT_EQ(objects.size(), editor.objects.size());
    for (size_t index = 0; index < objects.size(); ++index) {
        DynamicElement& object = *objects[index];
        const EditorObject& expected = editor.objects[index];
        EXPECT_EQ(Text(object, "name"), expected.name);
        EXPECT_EQ(Number(object, "x"), expected.x) << expected.name;
        EXPECT_EQ(Number(object, "y"), expected.y) << expected.name;
        EXPECT_EQ(static_cast<int>(Number(object, "gid")), expected.gid) << expected.name;
        DynamicElement* properties = nullptr;
        ASSERT_TRUE(object.GetChild("properties", properties)) << expected.name;
        for (const auto& [property, value] : expected.properties) {
            DynamicElement* member = nullptr;
            std::string text;
            EXPECT_TRUE(properties->GetChild(property.c_str(), member) && member->GetString(text) && text == value)
                << expected.name << " " << property;
        }
    }
    loader.Close();
}

// Runs the editor, headless, on the level file; false when it cannot open it.
bool Tiled(const std::string& format, const fs::path& level, const fs::path& exported) {
    return CommandOutput("QT_QPA_PLATFORM=offscreen tiled --export-map " + format + " " + ShellQuoted(level.string()) + " " +
                         ShellQuoted(exported.string()) + " >/dev/null 2>&1; echo $?") == "0\n";
}

// Every level opens in the Tiled editor, headless, which exports it to its own XML format; the
// editor then holds the tiles and objects that the game builds the level from. A level that the
// editor saves, brought back by scripts/import-tiled-level, gives the game the same again.
TEST_F(LevelFileTest, EveryLevelOpensInTheTileMapEditorWhichSeesTheTilesAndObjectsTheGameLoads) {
    TestSupport::ScratchFolder exports("tiled-export");
    int levels = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("Assets/Levels")) {
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        ++levels;
        const fs::path viewed = exports.Path() / (name + ".tmx");
        ASSERT_TRUE(Tiled("tmx", entry.path(), viewed)) << "the editor failed to open the level (is the package tiled installed?)";
        const EditorMap editor = ReadSummary(CommandOutput("/usr/bin/python3 -c " + ShellQuoted(SummaryScript) + " " + ShellQuoted(viewed.string())));
        ExpectGameSeesTheEditorsMap(*factory, entry.path(), editor);

        const fs::path saved = exports.Path() / (name + ".json");
        ASSERT_TRUE(Tiled("json", entry.path(), saved));
        ASSERT_EQ(CommandOutput("scripts/import-tiled-level " + ShellQuoted(saved.string()) + " 2>&1"), "");
        ExpectGameSeesTheEditorsMap(*factory, saved, editor);
    }
    EXPECT_GE(levels, 4);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
