/*
 * Opens files whose paths may use backslashes or the wrong letter case. NormalisePath turns the
 * separators first and returns at once if that path exists; otherwise ResolveIgnoringCase walks it
 * from the left, listing a folder only where a name as written is missing. Nothing is cached, so
 * each call looks at the disk afresh.
 */
#include "platform/os/Path.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace Platform {
namespace {

std::string ReplaceBackslashes(std::string_view path) {
    std::string result;
    result.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '\\') {
            result += path[i];
        } else if (i == 0 || path[i - 1] != '\\') {
            // Only the first backslash of a run gets here; forward slashes are copied as they are,
            // even doubled.
            result += '/';
        }
    }
    return result;
}

bool Exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The entry of folder whose name equals name ignoring case; the first in byte order when
// several do, so the choice does not depend on the order the folder lists them in. Empty
// when there is none.
std::string FindIgnoringCase(const std::string& folder, std::string_view name) {
    std::string found;
    std::error_code error;
    // A folder that cannot be opened ends the loop at once and so counts as having no match.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::string entryName = entry->path().filename().string();
        if (EqualIgnoringCase(entryName, name) && (found.empty() || entryName < found)) {
            found = std::move(entryName);
        }
    }
    return found;
}

// The path must not be empty, as front() is read. With data/maps on disk, "Data/Maps/new.txt"
// becomes "data/", then "data/maps/", and new.txt, matching nothing, is added as written.
std::string ResolveIgnoringCase(const std::string& path) {
    std::string resolved;
    size_t start = 0;
    if (path.front() == '/') {
        resolved = "/";
        start = 1;
    }
    for (;;) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view component = std::string_view(path).substr(start, end - start);
        std::string match(component);
        // An empty component, from a doubled or trailing '/', is passed through without a lookup.
        if (!component.empty() && !Exists(resolved + match)) {
            match = FindIgnoringCase(resolved.empty() ? "." : resolved, component);
            if (match.empty()) {
                return resolved + path.substr(start);
            }
        }
        resolved += match;
        if (end == path.size()) {
            return resolved;
        }
        resolved += '/';
        start = end + 1;
    }
}

}  // namespace

std::string NormalisePath(std::string_view path) {
    std::string slashed = ReplaceBackslashes(path);
    if (slashed.empty() || Exists(slashed)) {
        return slashed;
    }
    return ResolveIgnoringCase(slashed);
}

std::FILE* OpenFile(std::string_view path, const char* mode) { return std::fopen(NormalisePath(path).c_str(), mode); }

}  // namespace Platform
