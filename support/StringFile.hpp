#pragma once

#include "support/String.hpp"

namespace Vorn {

// Reads the whole file at path into out, a CR directly before an LF dropped so that files saved
// with CR LF read like LF files. False, with out unchanged, when the file cannot be opened or a
// read fails.
bool ReadFileIntoString(const String& path, String& out);

}  // namespace Vorn
