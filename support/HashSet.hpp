#pragma once

#include "support/HashMap.hpp"

namespace Vorn {

// The value of a set's entries: nothing, and it takes no room in a slot.
struct NoValue {};

// The hash map's table storing keys only; each slot is {key, next}.
template <typename Key, typename Traits = KeyTraits<Key>>
using HashSet = HashMap<Key, NoValue, Traits>;

static_assert(sizeof(Pair<uint64_t, NoValue>) == sizeof(uint64_t), "a set's slot holds no value");

}  // namespace Vorn
