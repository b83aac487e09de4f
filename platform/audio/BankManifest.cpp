#include "platform/audio/BankManifest.hpp"

#include "platform/os/LineReader.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Platform {
namespace {

constexpr std::string_view EventPrefix = "event:/";
constexpr std::string_view LoopWord = "loop";
constexpr std::string_view ConditionMark = " @ ";

bool IsBlank(char character) { return character == ' ' || character == '\t' || character == '\r'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Reads "<parameter> <threshold>": the threshold is the last word.
bool ReadCondition(std::string_view text, ManifestVariant& variant) {
    const size_t blank = text.find_last_of(" \t");
    if (blank == std::string_view::npos) {
        return false;
    }
    const std::string_view number = text.substr(blank + 1);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), variant.threshold);
    variant.parameter = std::string(Trim(text.substr(0, blank)));
    variant.conditional = true;
    return error == std::errc() && end == number.data() + number.size() && std::isfinite(variant.threshold) &&
           !variant.parameter.empty();
}

// Reads "<file> [loop]".
void ReadSound(std::string_view text, ManifestVariant& variant) {
    const size_t blank = text.find_last_of(" \t");
    if (blank != std::string_view::npos && text.substr(blank + 1) == LoopWord) {
        variant.looping = true;
        text = Trim(text.substr(0, blank));
    }
    variant.file = std::string(text);
}

// The problem with one line, or empty when the line is sound; path and variant are read.
std::string ReadLine(std::string_view line, std::string& path, ManifestVariant& variant) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return "no '=' between the event and its sound file";
    }
    std::string_view event = Trim(line.substr(0, equals));
    const size_t mark = event.find(ConditionMark);
    if (mark != std::string_view::npos) {
        if (!ReadCondition(Trim(event.substr(mark + ConditionMark.size())), variant)) {
            return "a condition is \"@ <parameter> <threshold>\"";
        }
        event = Trim(event.substr(0, mark));
    }
    if (!event.starts_with(EventPrefix) || event.size() == EventPrefix.size()) {
        return "an event path starts with \"event:/\"";
    }
    path = std::string(event);
    ReadSound(Trim(line.substr(equals + 1)), variant);
    return variant.file.empty() ? "no sound file" : "";
}

// The problem with adding the variant to the event's earlier lines, or empty.
std::string CheckAgainst(const ManifestEvent& event, const ManifestVariant& variant) {
    for (const ManifestVariant& earlier : event.variants) {
        if (!variant.conditional && !earlier.conditional) {
            return "a second base line for " + event.path;
        }
        if (variant.conditional && earlier.conditional) {
            if (earlier.parameter != variant.parameter) {
                return event.path + " has variants on two parameters";
            }
            if (earlier.threshold == variant.threshold) {
                return "a second variant at the same threshold for " + event.path;
            }
        }
    }
    return "";
}

}  // namespace

bool ParseBankManifest(std::string_view text, std::vector<ManifestEvent>& events, std::string& problem) {
    events.clear();
    problem.clear();
    text.remove_prefix(ByteOrderMarkLength(text));
    size_t lineNumber = 0;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::string path;
        ManifestVariant variant;
        std::string lineProblem = ReadLine(line, path, variant);
        auto event = std::find_if(events.begin(), events.end(), [&path](const ManifestEvent& known) { return known.path == path; });
        if (lineProblem.empty() && event != events.end()) {
            lineProblem = CheckAgainst(*event, variant);
        }
        if (!lineProblem.empty()) {
            problem = "line " + std::to_string(lineNumber) + ": " + lineProblem;
            events.clear();
            return false;
        }
        if (event == events.end()) {
            events.push_back({path, {}});
            event = events.end() - 1;
        }
        event->variants.push_back(std::move(variant));
    }
    return true;
}

}  // namespace Platform
