#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/data/DynamicElement.hpp"

// Which texts the reader takes besides standard JSON.
enum class JSONGrammar {
    // Standard JSON, laid out in any way, and lines whose first character other than blanks and
    // tabs is '#', which are comments.
    Standard,
    // What the game's input recorder writes, too: members without commas between them, objects
    // without a name among the members of an object, and a file cut short, which ends where it
    // was cut.
    Recording,
};

// Where a text stops being JSON, counted from 1, and what is wrong there; or that the reading was
// abandoned, with no place.
struct JSONTextError {
    int32_t line = 0;
    int32_t column = 0;
    std::string description;
    bool abandoned = false;
};

// Reads the one value of text into root. An object becomes an object element, an array whose
// first item is an object an object whose unnamed children are the array's objects (its other
// items are left out), any other array an int array (a whole number that an int holds as
// itself, any other item 0 and one of the array's refused items), a string and a member name
// their text with every escape decoded into UTF-8 (a surrogate pair as one character), a
// number written as an integer that an int holds an int and any other number a float that
// keeps its text, and true and false a bool; a member whose value is null is left out. Every
// element but the root comes from newElement. False, with error set and the tree as far as it
// was read, when the text breaks the grammar, an escape among them that is not JSON's or half
// of a surrogate pair alone. abandon, when given, is asked every ItemsPerAbandonCheck values and
// members whether to give the reading up, as a quit does with a level that takes long to read:
// false then too, with error.abandoned.
inline constexpr uint32_t ItemsPerAbandonCheck = 1u << 16;
bool ReadJSONText(std::string_view text, JSONGrammar grammar, DynamicElement& root,
                  const std::function<DynamicElement*()>& newElement, JSONTextError& error, bool (*abandon)() = nullptr);
