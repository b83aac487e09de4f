#pragma once

#include <cstring>

#include "script/library/collections/ScriptHashMap.hpp"
#include "script/library/collections/TemplatePair.hpp"
#include "script/types/Function.hpp"
#include "script/types/NativeFrame.hpp"

namespace Mivra {

// The plain thunks of the members of HashMap[K, V] whose values lie in plain bytes and whose
// keys lie in plain bytes or are Strings: nothing they do runs script code. Each declines, with
// the map unchanged but for a larger table, when this is null or the member raises, and the
// member's native then does the call.
template <typename KeyStorage, typename ValueStorage>
struct HashMapThunks {
    using Map = ScriptHashMap<KeyStorage, ValueStorage>;
    using PairType = typename Map::PairType;

    // The map, the size of its values and the key argument, read once this is found not null. A
    // map of plain keys keeps the sizes of its keys and values (PlainScriptHashMap); a map of
    // String keys looks its template arguments up.
    struct PlainCall {
        PlainCall(const NativeFrame& slots, HashMapThunks::Map& map)
            : Slots(slots), Map(map), ValueSize(ValueSizeOf(slots, map)), Key(KeyOf(slots, map)) {}

        static uint32_t ValueSizeOf(const NativeFrame& slots, const HashMapThunks::Map& map) {
            if constexpr (KeyStorage::IsPlain)
                return map.ValueSize();
            else
                return ValueStorage::SizeOf(TemplatePairOf(&slots.Called()).Value);
        }
        static typename KeyStorage::Probe KeyOf(const NativeFrame& slots, const HashMapThunks::Map& map) {
            if constexpr (KeyStorage::IsPlain)
                return {slots.ArgumentAddress(0), map.KeySize()};
            else
                return {slots.ArgumentAddress(0), TemplatePairOf(&slots.Called()).Key};
        }

        typename ValueStorage::Stored Value() const { return ValueStorage::From(Slots.ArgumentAddress(1), ValueSize); }
        const PairType* Find() const { return Map.FindPair(Key.Get()); }
        PairType Entry() const { return PairType(Key.Get(), Value()); }
        // Stores the key and the value unless the key is present; whether it stored them.
        bool StoreIfAbsent() const { return Map.InsertWithPolicy(Entry(), Vorn::KeepExisting()) != nullptr; }
        void Return(const typename ValueStorage::Stored& value) const {
            ValueStorage::Write(Slots.ReturnSlot(), value, ValueSize);
        }
        bool Answer(bool answer) const {
            std::memcpy(Slots.ReturnSlot(), &answer, sizeof(answer));
            return true;
        }

        const NativeFrame& Slots;
        HashMapThunks::Map& Map;
        uint32_t ValueSize;
        typename KeyStorage::Probe Key;
    };

    // The thunk of the member: the member on the map that this refers to, declining when this is
    // null.
    template <bool (*Member)(const PlainCall&)>
    static bool OnMap(const NativeFrame& slots) {
        auto* map = static_cast<Map*>(slots.This());
        return map != nullptr && Member(PlainCall(slots, *map));
    }

    static bool GetOrError(const PlainCall& plain) {
        const PairType* found = plain.Find();
        if (found == nullptr) return false;
        plain.Return(found->value);
        return true;
    }

    static bool GetOrDefault(const PlainCall& plain) {
        const PairType* found = plain.Find();
        plain.Return(found != nullptr ? found->value : plain.Value());
        return true;
    }

    static bool Contains(const PlainCall& plain) { return plain.Answer(plain.Find() != nullptr); }

    static bool SetOrOverwrite(const PlainCall& plain) {
        const uint32_t count = plain.Map.Count();
        plain.Map.InsertWithPolicy(plain.Entry(), Vorn::OverwriteExisting());
        return plain.Answer(plain.Map.Count() == count);
    }

    static bool SetOrIgnore(const PlainCall& plain) { return plain.Answer(plain.StoreIfAbsent()); }

    static bool Add(const PlainCall& plain) { return plain.StoreIfAbsent(); }

    // RemoveOrIgnore answers whether it removed; RemoveOrError declines when there was nothing. A
    // map of plain keys finds and unlinks the entry in one walk.
    template <bool Answers>
    static bool Remove(const PlainCall& plain) {
        bool found;
        if constexpr (KeyStorage::IsPlain) {
            found = plain.Map.EraseKey(plain.Key.Get());
        } else {
            PairType* pair = plain.Map.FindPair(plain.Key.Get());
            found = pair != nullptr;
            if (found) plain.Map.Erase(pair);
        }
        return Answers ? plain.Answer(found) : found;
    }
};

// The thunks of the members, in the order of their fields; none for a map whose values are Anys.
struct HashMapMemberThunks {
    Function::PlainThunk GetOrDefault, GetOrError, Contains, SetOrOverwrite, SetOrIgnore, Add, RemoveOrError,
        RemoveOrIgnore;
};

// Of a map whose keys are plain bytes or Anys of String: the caller has ruled out Anys of any
// other key type, whose ends may run script code.
template <typename KeyStorage, typename ValueStorage>
constexpr HashMapMemberThunks ThunksOf() {
    if constexpr (ValueStorage::IsPlain) {
        using Thunks = HashMapThunks<KeyStorage, ValueStorage>;
        return {Thunks::template OnMap<Thunks::GetOrDefault>,
                Thunks::template OnMap<Thunks::GetOrError>,
                Thunks::template OnMap<Thunks::Contains>,
                Thunks::template OnMap<Thunks::SetOrOverwrite>,
                Thunks::template OnMap<Thunks::SetOrIgnore>,
                Thunks::template OnMap<Thunks::Add>,
                Thunks::template OnMap<Thunks::template Remove<false>>,
                Thunks::template OnMap<Thunks::template Remove<true>>};
    } else {
        return {};
    }
}

}  // namespace Mivra
