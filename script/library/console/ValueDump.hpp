#pragma once

#include <cstdint>

#include "support/String.hpp"

namespace Mivra {

class Any;

// The text of the value and, below it, of its fields to the given depth: a line with the
// value's text, then for each instance field of its type that is neither static nor hidden, in
// the order the fields were added, a line of two spaces per level, the field's name, ": " and
// the dump of the field's value one level deeper. Getter-setter properties and the fields of
// base types are not shown. A negative depth sets no limit of its own; every walk stops below
// MaxValueDumpDepth levels and expands each object once, so a structure that refers to itself
// ends.
Vorn::String DumpValueText(const Any& value, int32_t maxDepth);

inline constexpr int32_t MaxValueDumpDepth = 64;

}  // namespace Mivra
