#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/ScratchFolder.hpp"

// A folder of image files made for one test, removed with the object.
class TestImageFiles {
public:
    // Writes a PNG of width x height pixels, given row by row as packed ARGB; returns its path.
    std::string WritePng(const std::string& name, int width, int height, const std::vector<uint32_t>& pixels) const;
    // Writes a file that no decoder reads; returns its path.
    std::string WriteGarbage(const std::string& name) const;

private:
    TestSupport::ScratchFolder folder{"images"};
};
