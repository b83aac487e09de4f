#pragma once

#include "support/String.hpp"

namespace Mivra {

// One unit of script source.
struct CodeEntry {
    // The whole source text.
    Vorn::String Code;
    // Where the text came from: the file name for a file entry; copied into every location of it.
    Vorn::String Origin;
    // The caller's word, copied into every location of the entry.
    void* UserData = nullptr;
};

}  // namespace Mivra
