#include "GameRunSupport.hpp"

#include "common/CommandOutput.hpp"
#include "platform/os/Random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace {

using GameRun::Frame;

constexpr int LayoutFrames = 600;

// Python programs that write the level file given as their argument back in another layout, as
// JSON tools do.
constexpr const char* OnOneLine = "import json, sys; level = json.load(open(sys.argv[1])); "
                                  "json.dump(level, open(sys.argv[1], 'w'), separators=(',', ':'))";
constexpr const char* Reindented = "import json, sys; level = json.load(open(sys.argv[1])); "
                                   "json.dump(level, open(sys.argv[1], 'w'), indent=4)";
// Writes every letter of every string and member name as a \u escape, and every int as a number
// with a fraction-free exponent ("240e-1" for 24): the same JSON. The campfire is renamed
// "Lagerfeuer→", escaped in the level and in UTF-8 in its data file, as Python's json.dump
// leaves a name that a text editor wrote in the other file.
constexpr const char* Escaped = R"(import json, sys
path = sys.argv[1]
level = json.load(open(path))
for layer in level['layers']:
    for placed in layer.get('objects', []):
        if placed['name'] == 'Campfire':
            placed['name'] = 'Lagerfeuer\u2192'
def text(string):
    return '"' + ''.join('\\u%04x' % ord(c) if c.isalpha() and c.isascii() else json.dumps(c)[1:-1] for c in string) + '"'
def write(value):
    if isinstance(value, dict):
        return '{' + ','.join(text(name) + ':' + write(member) for name, member in value.items()) + '}'
    if isinstance(value, list):
        return '[' + ','.join(write(item) for item in value) + ']'
    if isinstance(value, str):
        return text(value)
    if isinstance(value, int) and not isinstance(value, bool):
        return '%de-1' % (value * 10)
    return json.dumps(value)
open(path, 'w').write(write(level))
data = path.replace('Levels/Level_1.json', 'DataFiles/Level_1.data')
lines = open(data, encoding='utf-8').read().replace('string name = "Campfire"', 'string name = "Lagerfeuer\u2192"')
open(data, 'w', encoding='utf-8').write(lines)
)";

// The names of the objects that have a particle emitter among their components.
std::vector<std::string> EmitterOwners(Engine& engine) {
    std::vector<std::string> names;
    for (IEntity* object : engine.factory->GetObjects()) {
        if (object != nullptr && object->GetComponent(ComponentType::ParticleEmitter) != nullptr) {
            names.push_back(object->Name);
        }
    }
    return names;
}

struct LayoutRun {
    std::vector<Frame> frames;
    // At the end of the first frame.
    std::vector<std::string> emitterOwners;
    std::string levelFile;
    std::vector<std::string> messages;
    std::string err;
};

// Plays the first frames of "Level_1" with its recorded pad input, after rewriting the level
// file with the Python program when one is given.
LayoutRun PlayLevel1(const char* rewrite, int frames = LayoutFrames) {
    namespace fs = std::filesystem;
    TestSupport::ScratchFolder folder("level-layout");
    fs::copy(fs::absolute("Assets"), folder.Path() / "Assets", fs::copy_options::recursive);
    fs::copy(fs::absolute("tests/gameplay/game/fixtures/Level_1Playback.json"), folder.Path() / "Level_1Playback.json");
    TestSupport::SwitchOnPlayback(folder);
    const fs::path level = folder.Path() / "Assets/Levels/Level_1.json";
    if (rewrite != nullptr) {
        TestSupport::CommandOutput("python3 -c " + TestSupport::ShellQuoted(rewrite) + " " + TestSupport::ShellQuoted(level.string()));
    }
    TestSupport::WorkingDirectory inFolder(folder.Path());
    Platform::srand(1);
    LayoutRun run;
    run.levelFile = TestSupport::ReadFile(level);
    std::vector<std::string> started;
    GameRun::LevelTracker levels{started};
    TestSupport::GameOutput output = TestSupport::PlayHeadlessGame(MenuState, "Level_1", [&](Engine& engine, int frame) {
        levels.FrameEnded();
        run.frames.push_back(GameRun::Observe(engine, frame, levels));
        if (frame == 1) {
            run.emitterOwners = EmitterOwners(engine);
        }
        if (frame == frames) {
            Platform::PostQuitEvent();
        }
    });
    run.messages = std::move(output.messages);
    run.err = std::move(output.err);
    return run;
}

bool SameVector(const Vec3& left, const Vec3& right) { return left.x == right.x && left.y == right.y && left.z == right.z; }

TEST(LevelLayoutTest, Level1OnOneLineReindentedOrEscapedPlaysAsBefore) {
    const LayoutRun before = PlayLevel1(nullptr);
    ASSERT_TRUE(before.messages.empty()) << before.messages.front();
    ASSERT_EQ(before.frames.size(), static_cast<size_t>(LayoutFrames));
    ASSERT_GT(before.frames.back().runner.x, before.frames.front().runner.x + 10.0f) << "the recorded run goes on";
    ASSERT_NE(std::find(before.emitterOwners.begin(), before.emitterOwners.end(), "Campfire"), before.emitterOwners.end());
    for (const char* rewrite : {OnOneLine, Reindented, Escaped}) {
        SCOPED_TRACE(rewrite);
        const LayoutRun run = PlayLevel1(rewrite);
        ASSERT_NE(run.levelFile, TestSupport::ReadFile("Assets/Levels/Level_1.json")) << "the level was rewritten";
        EXPECT_TRUE(run.messages.empty()) << run.messages.front();
        EXPECT_EQ(run.err, before.err);
        std::vector<std::string> owners = before.emitterOwners;
        if (rewrite == Escaped) {
            std::replace(owners.begin(), owners.end(), std::string("Campfire"), std::string("Lagerfeuer\u2192"));
        }
        EXPECT_EQ(run.emitterOwners, owners) << "an object finds its data file's entry by its decoded name";
        ASSERT_EQ(run.frames.size(), before.frames.size());
        for (size_t i = 0; i < run.frames.size(); ++i) {
            const Frame& frame = run.frames[i];
            const Frame& expected = before.frames[i];
            ASSERT_TRUE(SameVector(frame.runner, expected.runner) && SameVector(frame.head, expected.head) && SameVector(frame.view, expected.view) &&
                        frame.runnerHasControl == expected.runnerHasControl && frame.level == expected.level &&
                        frame.wallX == expected.wallX)
                << "frame " << frame.number;
        }
    }
}

struct MistakeCase {
    // A Python program that changes the level file as its argument, as a modder does.
    const char* rewrite;
    // What standard error then says, after the file.
    const char* said;
};

// Values of the wrong type and numbers that are no int where the level reads one are named on
// standard error with the file, the key, the value and the layer or object.
TEST(LevelLayoutTest, ValuesThatLevel1CannotUseAreNamedOnStandardError) {
    const MistakeCase cases[] = {
        {"import json, sys; p = sys.argv[1]; d = json.load(open(p))\n"
         "t = [l for l in d['layers'] if l['type'] == 'tilelayer'][0]; t['data'] = [str(v) for v in t['data']]\n"
         "json.dump(d, open(p, 'w'), indent='\\t')",
         "layer \"TargetLayer\": 4592 of the tile ids in its \"data\" are not whole numbers that an int holds, and their cells are "
         "empty; the first is item 0, \"1\"."},
        {"import json, sys; p = sys.argv[1]; d = json.load(open(p))\n"
         "o = [o for l in d['layers'] for o in l.get('objects', []) if o['name'] == 'Camera'][0]; o['x'] = str(o['x'])\n"
         "json.dump(d, open(p, 'w'), indent='\\t')",
         "object \"Camera\": its \"x\" is \"2048.0\", not a number; the object is not made."},
        {"import sys; p = sys.argv[1]; t = open(p).read(); open(p, 'w').write(t.replace('\"height\": 28,', '\"height\": 28.5,', 1))",
         "LoadLevelData failed: 'height' object did not contain an int. Its value is 28.5."},
        {"import sys; p = sys.argv[1]; t = open(p).read(); open(p, 'w').write(t.replace('\"height\": 28,', '\"height\": 2.8e10,', 1))",
         "LoadLevelData failed: 'height' object did not contain an int. Its value is 2.8e10."},
    };
    // Mistakes in the files that the level uses, each named once with its own file.
    const MistakeCase others[] = {
        {"import os, sys; os.remove(sys.argv[1].replace('Levels/Level_1.json', 'Textures/Spikes.png'))",
         "Assets/Textures/Spikes.png: this picture cannot be read (the file is missing or is not a picture); it is drawn as a white "
         "square."},
        {"import sys; p = sys.argv[1].replace('Levels/Level_1.json', 'DataFiles/Level_1.data'); t = open(p).read()\n"
         "open(p, 'w').write(t.replace('float scale = 0.3,', 'float scale = 0.3,\\nfloat glow = bright,', 1))",
         "Assets/DataFiles/Level_1.data, line 13: the value line \"float glow = bright,\" has no value that its type \"float\" can "
         "read"},
        {"import sys; p = sys.argv[1]; t = open(p).read(); open(p, 'w').write(t.replace('\"name\": \"Campfire\"', '\"name\": \"Lagerfeuer\"'))\n"
         "d = p.replace('Levels/Level_1.json', 'DataFiles/Level_1.data'); t = open(d).read()\n"
         "open(d, 'w').write(t.replace('Campfire \\n', 'Lagerfeuer \\n', 1))",
         "Level object \"Lagerfeuer\": the entry \"Lagerfeuer\" of \"Level_1.data\" has the name \"Campfire\" in its Info, and an object "
         "takes the entry whose Info has its name; no components come from it."},
        {"import sys; open(sys.argv[1].replace('Levels/Level_1.json', 'Sound Banks/Master Bank.bank'), 'a').write('event:/Mod/Beep2 Beep.wav\\n')",
         "Sound bank \"Assets/Sound Banks/Master Bank.bank\": line 15: no '=' between the event and its sound file"},
        {"import sys; open(sys.argv[1].replace('Levels/Level_1.json', 'Sound Banks/Master Bank.bank'), 'a').write('event:/Mod/Beep2 Beep.wav\\n')",
         "Assets/Sound Banks/Master Bank.bank: ERROR: Could not create Sound System. Error in SoundManager"},
    };
    for (const bool inTheLevelFile : {true, false}) {
        for (const MistakeCase& c : inTheLevelFile ? std::span<const MistakeCase>(cases) : std::span<const MistakeCase>(others)) {
            SCOPED_TRACE(c.rewrite);
            // Enough frames for the runner to make a sound and for the level's emitters to start.
            const LayoutRun run = PlayLevel1(c.rewrite, 60);
            // Message boxes, which also go to standard error, are caught apart here.
            std::string said = run.err;
            for (const std::string& message : run.messages) {
                said += "Error: " + message + "\n";
            }
            const std::string expected = (inTheLevelFile ? "Assets/Levels/Level_1.json: " : "") + std::string(c.said);
            const size_t first = said.find(expected);
            EXPECT_NE(first, std::string::npos) << said;
            EXPECT_EQ(said.find(expected, first + 1), std::string::npos) << "said once: " << said;
            EXPECT_EQ(said.find("Level_1.json: ERROR"), std::string::npos) << said;
        }
    }
}

}  // namespace
