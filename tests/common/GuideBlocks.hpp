#pragma once

#include <string>
#include <vector>

namespace TestSupport {

// One fenced block of a Markdown guide: the words of its info string ("```mivra game" gives
// "mivra" and "game"), its text with every line's line feed, and the line of its opening fence.
struct GuideBlock {
    std::vector<std::string> info;
    std::string text;
    int line = 0;

    // Whether the info string is exactly these words.
    bool Is(const std::vector<std::string>& words) const { return info == words; }
};

// The fenced blocks of the Markdown text, in order. A block opens with a line of three backquotes
// and its info string and closes at the next line of three backquotes alone; a block that is
// never closed ends with the text.
std::vector<GuideBlock> GuideBlocks(const std::string& markdown);

}  // namespace TestSupport
