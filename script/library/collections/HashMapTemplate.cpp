#include "script/library/collections/CollectionTemplates.hpp"
#include "script/library/collections/HashMapThunks.hpp"
#include "script/library/collections/ScriptHashMap.hpp"
#include "script/library/collections/TemplatePair.hpp"
#include "script/library/core/Binding.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"

namespace Mivra {

using Vorn::String;

namespace {

void* ArgumentAt(Call& call, int32_t index) { return call.GetArgumentPointer(index, 0, nullptr, 0, 0); }

// Copies the value, through its type, into the return slot.
void ReturnValue(Call& call, const void* value, Type* type) {
    call.DisableReturnChecks();
    type->CopyConstructValue(call.GetArgumentPointer(Call::ReturnIndex, type->GetCopyableSize(), type, 0, 1), value);
}

// The members of HashMap[K, V] for the storages of K and V.
template <typename KeyStorage, typename ValueStorage>
struct HashMapNatives {
    using Map = ScriptHashMap<KeyStorage, ValueStorage>;
    using PairType = typename Map::PairType;

    // What every member with a key starts with: the map, its template arguments and the key
    // argument in the form the map looks it up.
    struct KeyedCall {
        explicit KeyedCall(Call& call)
            : Types(TemplatePairOf(call.GetFunction())),
              Map(*call.Get<HashMapNatives::Map*>(Call::ThisIndex)),
              Key(ArgumentAt(call, 0), Types.Key) {}

        PairType* Find() { return Map.FindPair(Key.Get()); }
        // The value argument in the form the map stores it.
        typename ValueStorage::Stored ValueArgument(Call& call) const {
            return ValueStorage::From(ArgumentAt(call, 1), Types.Value);
        }
        String KeyText() const { return Types.Key->ValueToString(KeyStorage::ValueOf(Key.Get())); }
        // The pair that the map stores for the key and the value.
        PairType Entry(const typename ValueStorage::Stored& value) const { return PairType(Key.Get(), value); }

        TemplatePair Types;
        HashMapNatives::Map& Map;
        typename KeyStorage::Probe Key;
    };

    static void ReturnStored(Call& call, const PairType& pair, Type* valueType) {
        ReturnValue(call, ValueStorage::ValueOf(pair.value), valueType);
    }

    static void RaiseKeyNotFound(Call& call, ExceptionReport& report, const KeyedCall& keyed) {
        call.GetState()->ThrowException(
            report, String::Format("The key '%s' was not found within the map", keyed.KeyText().Data()));
    }

    static void GetOrDefault(Call& call, ExceptionReport&) {
        KeyedCall keyed(call);
        if (PairType* found = keyed.Find())
            ReturnStored(call, *found, keyed.Types.Value);
        else
            ReturnValue(call, ArgumentAt(call, 1), keyed.Types.Value);
    }

    static void GetOrError(Call& call, ExceptionReport& report) {
        KeyedCall keyed(call);
        if (PairType* found = keyed.Find())
            ReturnStored(call, *found, keyed.Types.Value);
        else
            RaiseKeyNotFound(call, report, keyed);
    }

    static void Contains(Call& call, ExceptionReport&) {
        KeyedCall keyed(call);
        call.Set(Call::ReturnIndex, keyed.Find() != nullptr);
    }

    // Stores the value under the key, which is inserted when absent; true when it was present.
    // A value that the entry held goes only once the map is whole again: releasing it can run a
    // destructor that uses the map.
    static bool Store(KeyedCall& keyed, const typename ValueStorage::Stored& value) {
        const uint32_t count = keyed.Map.Count();
        PairType* entry = keyed.Map.InsertWithPolicy(keyed.Entry(value), Vorn::FindExisting());
        if (keyed.Map.Count() != count) return false;
        [[maybe_unused]] typename ValueStorage::Stored replaced = entry->value;
        entry->value = value;
        return true;
    }

    // Removes the stored pair; its key and value go only once the map is whole again, as in Store.
    static void Erase(Map& map, PairType* pair) {
        [[maybe_unused]] PairType removed = *pair;
        map.Erase(pair);
    }

    static void SetOrOverwrite(Call& call, ExceptionReport&) {
        KeyedCall keyed(call);
        call.Set(Call::ReturnIndex, Store(keyed, keyed.ValueArgument(call)));
    }

    static void SetOrIgnore(Call& call, ExceptionReport&) {
        KeyedCall keyed(call);
        call.Set(Call::ReturnIndex,
                 keyed.Map.InsertWithPolicy(keyed.Entry(keyed.ValueArgument(call)), Vorn::KeepExisting()) != nullptr);
    }

    // SetOrError and Add.
    static void SetOrError(Call& call, ExceptionReport& report) {
        KeyedCall keyed(call);
        if (keyed.Map.InsertWithPolicy(keyed.Entry(keyed.ValueArgument(call)), Vorn::KeepExisting()) != nullptr)
            return;
        String valueText = keyed.Types.Value->ValueToString(ValueStorage::ValueOf(keyed.Find()->value));
        call.GetState()->ThrowException(
            report, String::Format("The key '%s' already existed within the map with a value of '%s'",
                                   keyed.KeyText().Data(), valueText.Data()));
    }

    static void RemoveOrError(Call& call, ExceptionReport& report) {
        KeyedCall keyed(call);
        if (PairType* found = keyed.Find())
            Erase(keyed.Map, found);
        else
            RaiseKeyNotFound(call, report, keyed);
    }

    static void RemoveOrIgnore(Call& call, ExceptionReport&) {
        KeyedCall keyed(call);
        PairType* found = keyed.Find();
        if (found != nullptr) Erase(keyed.Map, found);
        call.Set(Call::ReturnIndex, found != nullptr);
    }

    // Takes every entry out of the map, leaving it empty with a table as large as it had, and then
    // ends them: a value's destructor may use the map meanwhile.
    static void TakeEntriesAndEnd(Map& map) {
        Map taken;
        taken.Swap(map);
        if (taken.Capacity() != 0) map.Rehash(taken.Capacity());
    }

    static void Clear(Call& call, ExceptionReport&) { TakeEntriesAndEnd(*call.Get<Map*>(Call::ThisIndex)); }

    // Ends every entry, and then those that destructors add meanwhile, and frees the table.
    static void Destruct(Call& call, ExceptionReport&) {
        auto* map = call.Get<Map*>(Call::ThisIndex);
        if (map == nullptr) return;
        while (map->Count() != 0) TakeEntriesAndEnd(*map);
        map->Deallocate();
    }

    static void Count(Call& call, ExceptionReport&) {
        call.Set(Call::ReturnIndex, static_cast<int32_t>(call.Get<Map*>(Call::ThisIndex)->Count()));
    }

    // A map of plain keys and values is made with their sizes.
    static void Construct(Call& call, ExceptionReport&) {
        void* object = call.Get<Map*>(Call::ThisIndex);
        if constexpr (KeyStorage::IsPlain && ValueStorage::IsPlain) {
            const TemplatePair types = TemplatePairOf(call.GetFunction());
            new (object) Map(KeyStorage::SizeOf(types.Key), ValueStorage::SizeOf(types.Value));
        } else {
            new (object) Map();
        }
    }

    static void Bind(LibraryBuilder& builder, BoundType* type, Type* key, Type* value) {
        builder.AddBoundConstructor(type, Construct, ParameterList());
        builder.AddBoundDestructor(type, Destruct);

        ParameterList noParameters;
        ParameterList keyOnly = OneParameter(key, String("key"));
        ParameterList keyAndValue = TwoParameters(key, String("key"), value, String("value"));
        ParameterList keyAndDefault = TwoParameters(key, String("key"), value, String("defaultValue"));
        Type* boolean = TypeId<bool>();
        Type* nothing = Core::GetVoidType();
        struct Member {
            const char* name;
            Function::NativeCallback native;
            const ParameterList& parameters;
            Type* result;
            Function::PlainThunk thunk;
        };
        // Keys of plain bytes and Strings end without running script code; other keys may not.
        const bool keysEndPlainly = KeyStorage::IsPlain || IsSame(key, TypeId<String>());
        const HashMapMemberThunks thunks = keysEndPlainly ? ThunksOf<KeyStorage, ValueStorage>() : HashMapMemberThunks{};
        const Member members[] = {
            {"GetOrDefault", GetOrDefault, keyAndDefault, value, thunks.GetOrDefault},
            {"GetOrError", GetOrError, keyOnly, value, thunks.GetOrError},
            {"Contains", Contains, keyOnly, boolean, thunks.Contains},
            {"SetOrOverwrite", SetOrOverwrite, keyAndValue, boolean, thunks.SetOrOverwrite},
            {"SetOrIgnore", SetOrIgnore, keyAndValue, boolean, thunks.SetOrIgnore},
            {"SetOrError", SetOrError, keyAndValue, nothing, thunks.Add},
            {"Add", SetOrError, keyAndValue, nothing, thunks.Add},
            {"RemoveOrError", RemoveOrError, keyOnly, nothing, thunks.RemoveOrError},
            {"RemoveOrIgnore", RemoveOrIgnore, keyOnly, boolean, thunks.RemoveOrIgnore},
            {"Clear", Clear, noParameters, nothing, nullptr},
        };
        for (const Member& member : members) {
            Function* function = builder.AddBoundFunction(type, String(member.name), member.native, member.parameters,
                                                          member.result, 0, {});
            function->Thunk = member.thunk;
            // Destroying a map of plain bytes frees its table and nothing else.
            function->ThunkBorrowsThis = member.thunk != nullptr && KeyStorage::IsPlain;
        }
        builder.AddBoundGetterSetter(type, String("Count"), TypeId<int32_t>(), nullptr, Count, 0);
    }
};

// The plain storage of a value type of at most N bytes for the largest N that is needed; 0 for a
// type that needs an Any.
uint32_t PlainCapacityFor(Type* type) {
    const BoundType* bound = KindCast<BoundType>(type);
    if (bound == nullptr || bound->CopyMode != BoundType::ValueType) return 0;
    for (uint32_t capacity : {4u, 8u, 16u})
        if (static_cast<uint32_t>(bound->Size) <= capacity) return capacity;
    return 0;
}

// Binds the members for the key storage and the storage that the value type needs.
template <typename KeyStorage>
void BindForValue(LibraryBuilder& builder, BoundType* type, Type* key, Type* value) {
    switch (PlainCapacityFor(value)) {
        case 4: return HashMapNatives<KeyStorage, PlainMapStorage<4>>::Bind(builder, type, key, value);
        case 8: return HashMapNatives<KeyStorage, PlainMapStorage<8>>::Bind(builder, type, key, value);
        case 16: return HashMapNatives<KeyStorage, PlainMapStorage<16>>::Bind(builder, type, key, value);
        default: return HashMapNatives<KeyStorage, ValueMapStorage>::Bind(builder, type, key, value);
    }
}

void BindForKeyAndValue(LibraryBuilder& builder, BoundType* type, Type* key, Type* value) {
    switch (PlainCapacityFor(key)) {
        case 4: return BindForValue<PlainMapStorage<4>>(builder, type, key, value);
        case 8: return BindForValue<PlainMapStorage<8>>(builder, type, key, value);
        case 16: return BindForValue<PlainMapStorage<16>>(builder, type, key, value);
        default: return BindForValue<KeyMapStorage>(builder, type, key, value);
    }
}

}  // namespace

BoundType* InstantiateHashMap(LibraryBuilder& builder, const String&, const String& instanceName,
                              const Vorn::Array<Type*>& arguments, uintptr_t) {
    Type* key = *arguments[0];
    Type* value = *arguments[1];
    BoundType* type = CreatePairInstanceType(builder, instanceName, ScriptHashMapSize, arguments);
    BindForKeyAndValue(builder, type, key, value);
    return type;
}

}  // namespace Mivra
