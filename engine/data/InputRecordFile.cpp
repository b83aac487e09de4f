/*
 * Forms a recording's file name by appending the suffix to a level name without folders: "cave"
 * gives "cavePlayback.json".
 */
#include "engine/data/InputRecordFile.hpp"

namespace InputRecordFile {

bool MakeFileName(const std::string& levelName, std::string& fileName) {
    if (levelName.find_first_of("/\\") != std::string::npos || levelName.find("..") != std::string::npos) {
        return false;
    }
    fileName = levelName + FileNameSuffix;
    return true;
}

}  // namespace InputRecordFile
