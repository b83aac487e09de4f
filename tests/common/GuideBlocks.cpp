/*
 * Scans Markdown line by line, with one flag telling whether a block is open; body lines go to the
 * last block in the result.
 */
#include "GuideBlocks.hpp"

#include <sstream>

namespace TestSupport {

namespace {

constexpr const char* Fence = "```";

}  // namespace

std::vector<GuideBlock> GuideBlocks(const std::string& markdown) {
    std::vector<GuideBlock> blocks;
    bool inBlock = false;
    std::istringstream lines(markdown);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // Matches only at the very start of the line, so an indented fence counts as ordinary
        // text.
        if (line.rfind(Fence, 0) != 0) {
            if (inBlock) {
                blocks.back().text += line + "\n";
            }
            continue;
        }
        if (inBlock) {
            if (line == Fence) {
                inBlock = false;
            } else {
                // A fence with anything after its backquotes cannot close a block, so it stays in
                // the text.
                blocks.back().text += line + "\n";
            }
            continue;
        }
        GuideBlock block;
        block.line = number;
        std::istringstream words(line.substr(3));
        for (std::string word; words >> word;) {
            block.info.push_back(word);
        }
        blocks.push_back(block);
        inBlock = true;
    }
    return blocks;
}

}  // namespace TestSupport
