/*
 * Declares the binders that add text members to a LibraryBuilder, one byte search, and the
 * description texts used by member tables. The texts are inline constexpr arrays, so each has
 * static storage and a single definition across the program, and a table entry can keep a plain
 * pointer to it. The RangeMembers table of StringRange takes many of its descriptions from here.
 */
#pragma once

#include "support/StringRange.hpp"

namespace Mivra {

class LibraryBuilder;

// Binds the members of String, from "SubString" to "IsNullOrWhitespace", and the static
// "Compare" of StringRange.
void BindStringFunctions(LibraryBuilder& builder);
// Binds the static "Parse" of Integer and of Real.
void BindParseFunctions(LibraryBuilder& builder);

// True when needle occurs in text; an empty needle never does.
bool ContainsBytes(Vorn::StringRange text, Vorn::StringRange needle);

// The descriptions that String and StringRange members of one name share.
namespace TextDescriptions {
inline constexpr char ContainsText[] = "Returns if the string contains the specified substring.";
// An empty substring counts as a match in StartsWithBytes and EndsWithBytes, whereas ContainsBytes
// reports false for one.
inline constexpr char StartsWithText[] = "Returns if the string starts with the specified substring.";
inline constexpr char EndsWithText[] = "Returns if the string ends with the specified substring.";
inline constexpr char TrimStartText[] = "Trims all leading whitespace.";
inline constexpr char TrimEndText[] = "Trims all trailing whitespace.";
inline constexpr char TrimText[] = "Trims all leading and trailing whitespace.";
// LowerCaseCopy changes ASCII letters only; other bytes, those of multi-byte UTF8 runes included,
// are carried over as they are.
inline constexpr char ToLowerText[] = "Returns a copy of the string that has been converted to lowercase.";
inline constexpr char ToUpperText[] = "Returns a copy of the string that has been converted to uppercase.";
// Matches are taken from left to right without overlap: replacing "aa" with "b" in "aaa" gives
// "ba".
inline constexpr char ReplaceText[] =
    "Returns a new string with all occurances of a substrings replaced with another substring.";
inline constexpr char FindRangeInclusiveText[] =
    "Finds the first StringRange that starts with 'startRange' and ends with 'endRange'. This substring includes "
    "'startRange' and 'endRange'.";
// For the text "a[b]c" with "[" and "]", the inclusive form gives "[b]" and this one gives "b".
inline constexpr char FindRangeExclusiveText[] =
    "Finds the first StringRange that starts with 'startRange' and ends with 'endRange'. This substring excludes "
    "'startRange' and 'endRange'.";
inline constexpr char FindFirstOfText[] =
    "Returns a StringRange that contains the first occurrence of given StringRange.";
inline constexpr char FindLastOfText[] = "Returns a StringRange that contains the last occurrence of given StringRange.";
inline constexpr char SubStringBytesText[] =
    "Constructs a substring based upon a number of bytes. WARNING: strings are UTF8 so indexing by bytes could "
    "produce unexpected results on non-ascii strings.";
inline constexpr char RuneIteratorFromByteIndexText[] =
    "Finds the iterator from a byte index. WARNING: Strings are UTF8 and constructing an iterator from bytes "
    "indices can make an iterator in the middle of a rune.";
inline constexpr char RuneIteratorFromRuneIndexText[] =
    "Finds the iterator from a rune index (the 'character' index). WARNING: this may be slow as finding an "
    "iterator from rune index requires a linear search.";
}  // namespace TextDescriptions

}  // namespace Mivra
