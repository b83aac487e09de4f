#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// One way an event sounds: a sound file, played once or looping. A variant with a parameter
// is chosen while the event's parameter is at least its threshold.
struct ManifestVariant {
    bool conditional = false;  // false for the event's base line, which has no parameter
    std::string parameter;
    float threshold = 0.0f;
    std::string file;  // relative to the bank's folder
    bool looping = false;
};

// An event of a bank and every way it sounds, in the order of their lines.
struct ManifestEvent {
    std::string path;  // "event:/" and the rest
    std::vector<ManifestVariant> variants;
};

// The text manifest that stands for a sound bank. Each line that is not blank and does not
// start with '#' describes one way an event sounds:
//
//     event:/<path> = <file> [loop]
//     event:/<path> @ <parameter> <threshold> = <file> [loop]
//
// The first form is the event's base sound; the second is used while the named parameter is
// at least the threshold. An event has at most one base line, and all its variants name the
// same parameter with different thresholds. Lines may end in CR LF; blanks around the parts
// are ignored, and so is a UTF-8 byte-order mark at the start. Events are listed in the order they first appear. False, with a note naming
// the line and what is wrong with it, when a line breaks these rules.
bool ParseBankManifest(std::string_view text, std::vector<ManifestEvent>& events, std::string& problem);

}  // namespace Platform
