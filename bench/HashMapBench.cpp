/*
 * Times insertion, lookup and removal in Vorn::HashMap against std::unordered_map, with integer
 * and string keys. Thin wrappers give both containers the same three operations, and each
 * benchmark template takes a wrapper, makes the keys for its KeyType and runs over them in the
 * same order. The keys are built before the timed loop, so their cost stays out of the figures.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "support/HashMap.hpp"
#include "support/String.hpp"

namespace {

// Distinct keys in a scattered order: multiplying by an odd constant is a bijection on 32 bits.
std::vector<uint32_t> IntegerKeys(int64_t count) {
    std::vector<uint32_t> keys;
    // The product wraps modulo 2^32, which is well defined for unsigned numbers: the keys begin 0,
    // 2654435761, 1013904226.
    for (uint32_t i = 0; i < static_cast<uint32_t>(count); ++i) keys.push_back(i * 2654435761u);
    return keys;
}

std::vector<Vorn::String> StringKeys(int64_t count) {
    std::vector<Vorn::String> keys;
    // Gives Member0, Member7919, Member15838 and so on, distinct because each number is.
    for (int64_t i = 0; i < count; ++i) keys.emplace_back(("Member" + std::to_string(i * 7919)).c_str());
    return keys;
}

// The first argument only selects the overload by its type; its value is ignored. A new key type
// needs an overload here.
std::vector<uint32_t> KeysOf(uint32_t, int64_t count) { return IntegerKeys(count); }
std::vector<Vorn::String> KeysOf(Vorn::String, int64_t count) { return StringKeys(count); }

// The two containers behind one interface, so each benchmark is written once.
template <typename Key>
struct VornMap {
    using KeyType = Key;
    Vorn::HashMap<Key, uint32_t> map;

    void Insert(const Key& key, uint32_t value) { map.Insert(key, value); }
    // Gives a pointer to the value inside the map, or null when the key is missing, as StdMap
    // does.
    const uint32_t* Find(const Key& key) {
        auto* pair = map.FindPair(key);
        return pair != nullptr ? &pair->value : nullptr;
    }
    // Looks the key up first, since the map erases by pair. BM_Erase calls this only for keys it
    // has just inserted.
    void Erase(const Key& key) { map.Erase(map.FindPair(key)); }
};

// String keys use their stored hash in both containers.
struct StoredHash {
    size_t operator()(const Vorn::String& key) const { return key.Hash(); }
};

template <typename Key>
struct StdMap {
    using KeyType = Key;
    using Hash = std::conditional_t<std::is_same_v<Key, Vorn::String>, StoredHash, std::hash<Key>>;
    std::unordered_map<Key, uint32_t, Hash> map;

    void Insert(const Key& key, uint32_t value) { map.insert_or_assign(key, value); }
    const uint32_t* Find(const Key& key) {
        auto found = map.find(key);
        return found != map.end() ? &found->second : nullptr;
    }
    void Erase(const Key& key) { map.erase(key); }
};

// Each iteration starts from an empty map, so growing the table and destroying it are part of the
// time.
template <typename Map>
void BM_Insert(benchmark::State& state) {
    auto keys = KeysOf(typename Map::KeyType(), state.range(0));
    for (auto _ : state) {
        Map map;
        for (const auto& key : keys) map.Insert(key, 1);
        // Keeps the compiler from dropping the insertions as unused. It reads keys[0], so the
        // count must be at least 1.
        benchmark::DoNotOptimize(map.Find(keys[0]));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Every lookup is a hit; the cost of a missing key is not measured.
template <typename Map>
void BM_Find(benchmark::State& state) {
    auto keys = KeysOf(typename Map::KeyType(), state.range(0));
    Map map;
    for (const auto& key : keys) map.Insert(key, 1);
    for (auto _ : state)
        for (const auto& key : keys) benchmark::DoNotOptimize(map.Find(key));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <typename Map>
void BM_Erase(benchmark::State& state) {
    auto keys = KeysOf(typename Map::KeyType(), state.range(0));
    // One map serves all iterations: each refills it with the timer stopped and then empties it,
    // so table storage that the container keeps is reused.
    Map map;
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& key : keys) map.Insert(key, 1);
        state.ResumeTiming();
        for (const auto& key : keys) map.Erase(key);
        // This key has just been erased, so the lookup gives null; it is there to keep the result
        // of the loop observable.
        benchmark::DoNotOptimize(map.Find(keys[0]));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The argument must not contain a bare comma, which the preprocessor would take as the start of a
// second argument. The last line brings its own semicolon, so the uses below have none.
#define HASH_MAP_BENCHMARKS(Map)                               \
    BENCHMARK_TEMPLATE(BM_Insert, Map)->Arg(1000)->Arg(100000); \
    BENCHMARK_TEMPLATE(BM_Find, Map)->Arg(1000)->Arg(100000);   \
    BENCHMARK_TEMPLATE(BM_Erase, Map)->Arg(1000)->Arg(100000);

HASH_MAP_BENCHMARKS(VornMap<uint32_t>)
HASH_MAP_BENCHMARKS(StdMap<uint32_t>)
HASH_MAP_BENCHMARKS(VornMap<Vorn::String>)
HASH_MAP_BENCHMARKS(StdMap<Vorn::String>)

}  // namespace
