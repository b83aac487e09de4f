#include "common/CommandOutput.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using TestSupport::CommandOutput;
using TestSupport::ShellQuoted;

// The system's own interpreter, whose json module is a strict reader of standard JSON.
constexpr const char* Python = "/usr/bin/python3";

// Prints one line for each file it cannot read as standard JSON (a byte-order mark included).
constexpr const char* CheckScript =
    "import json, sys\n"
    "for path in sys.argv[1:]:\n"
    "    try:\n"
    "        with open(path, encoding='utf-8') as file:\n"
    "            json.load(file)\n"
    "    except Exception as error:\n"
    "        print(path + ': ' + str(error))\n";

// Editors and standard tools open the game's JSON files too (levels in the tile-map editor), so
// every one of them is standard JSON, although the game's own reader would take less.
TEST(AssetJsonFilesTest, EveryJsonFileOfTheAssetsIsStandardJson) {
    std::vector<std::string> files;
    for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator("Assets")) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path().string());
        }
    }
    ASSERT_GE(files.size(), 2u);

    std::string command = std::string(Python) + " -c " + ShellQuoted(CheckScript);
    for (const std::string& file : files) {
        command += " " + ShellQuoted(file);
    }
    EXPECT_EQ(CommandOutput(command + " 2>&1"), "");
}

}  // namespace
