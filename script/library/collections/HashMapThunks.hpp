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

    // The map, its template arguments and the key argument; no map when this is null.
    struct PlainCall {
        explicit PlainCall(const NativeFrame& slots)
            : Slots(slots),
              Types(TemplatePairOf(&slots.Called())),
              Map(static_cast<HashMapThunks::Map*>(slots.This())),
              Key(Slots.ArgumentAddress(0), Types.Key) {}

        typename ValueStorage::Stored Value() const {
            return ValueStorage::From(Slots.ArgumentAddress(1), Types.Value);
        }
        const PairType* Find() const { return Map->FindPair(Key.Get()); }
        PairType Entry() const { return PairType(Key.Get(), Value()); }
        // Stores the key and the value unless the key is present; whether it stored them.
        bool StoreIfAbsent() const { return Map->InsertWithPolicy(Entry(), Vorn::KeepExisting()) != nullptr; }
        bool Answer(bool answer) const {
            std::memcpy(Slots.ReturnSlot(), &answer, sizeof(answer));
            return true;
        }

        const NativeFrame& Slots;
        TemplatePair Types;
        HashMapThunks::Map* Map;
        typename KeyStorage::Probe Key;
    };

    static bool GetOrError(const NativeFrame& slots) {
        PlainCall plain(slots);
        const PairType* found = plain.Map != nullptr ? plain.Find() : nullptr;
        if (found == nullptr) return false;
        ValueStorage::Write(slots.ReturnSlot(), found->value, plain.Types.Value);
        return true;
    }

    static bool GetOrDefault(const NativeFrame& slots) {
        PlainCall plain(slots);
        if (plain.Map == nullptr) return false;
        const PairType* found = plain.Find();
        ValueStorage::Write(slots.ReturnSlot(), found != nullptr ? found->value : plain.Value(), plain.Types.Value);
        return true;
    }

    static bool Contains(const NativeFrame& slots) {
        PlainCall plain(slots);
        return plain.Map != nullptr && plain.Answer(plain.Find() != nullptr);
    }

    static bool SetOrOverwrite(const NativeFrame& slots) {
        PlainCall plain(slots);
        if (plain.Map == nullptr) return false;
        const uint32_t count = plain.Map->Count();
        plain.Map->InsertWithPolicy(plain.Entry(), Vorn::OverwriteExisting());
        return plain.Answer(plain.Map->Count() == count);
    }

    static bool SetOrIgnore(const NativeFrame& slots) {
        PlainCall plain(slots);
        return plain.Map != nullptr && plain.Answer(plain.StoreIfAbsent());
    }

    static bool Add(const NativeFrame& slots) {
        PlainCall plain(slots);
        return plain.Map != nullptr && plain.StoreIfAbsent();
    }

    // RemoveOrIgnore answers whether it removed; RemoveOrError declines when there was nothing.
    template <bool Answers>
    static bool Remove(const NativeFrame& slots) {
        PlainCall plain(slots);
        if (plain.Map == nullptr) return false;
        PairType* found = plain.Map->FindPair(plain.Key.Get());
        if (found != nullptr) plain.Map->Erase(found);
        return Answers ? plain.Answer(found != nullptr) : found != nullptr;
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
        return {Thunks::GetOrDefault, Thunks::GetOrError, Thunks::Contains,
                Thunks::SetOrOverwrite, Thunks::SetOrIgnore, Thunks::Add,
                Thunks::template Remove<false>, Thunks::template Remove<true>};
    } else {
        return {};
    }
}

}  // namespace Mivra
