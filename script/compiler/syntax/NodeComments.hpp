#pragma once

#include <cstdint>

#include "support/Array.hpp"
#include "support/String.hpp"

namespace Mivra {

// The line comments attached to a node. Most nodes have none, so the list is made with the
// first comment and a node without comments pays one pointer.
class NodeComments {
public:
    NodeComments() = default;
    NodeComments(const NodeComments&) = delete;
    NodeComments& operator=(const NodeComments&) = delete;
    ~NodeComments() {
        if (lines != nullptr) FreeLines();
    }

    void PushBack(const Vorn::String& line) {
        if (lines == nullptr) lines = new Vorn::Array<Vorn::String>();
        lines->PushBack(line);
    }
    uint32_t Size() const { return lines != nullptr ? lines->Size() : 0; }
    // The comment at the index; no bounds check.
    const Vorn::String* operator[](uint32_t index) const { return (*lines)[index]; }

private:
    // Kept out of line, so that the destructor of a node without comments is one test.
    [[gnu::noinline]] void FreeLines() { delete lines; }

    Vorn::Array<Vorn::String>* lines = nullptr;
};

}  // namespace Mivra
