#include "script/library/collections/CollectionTemplates.hpp"
#include "script/library/collections/ScriptHashMap.hpp"
#include "script/library/collections/TemplatePair.hpp"
#include "script/library/core/Binding.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"

namespace Mivra {

using Vorn::String;

namespace {

void* ArgumentAt(Call& call, int32_t index) { return call.GetArgumentPointer(index, 0, nullptr, 0, 0); }

// What every member with a key starts with: the map, its template arguments and a copy of the
// key argument stored as a value of K.
struct KeyedCall {
    explicit KeyedCall(Call& call)
        : Types(TemplatePairOf(call.GetFunction())),
          Map(*call.Get<ScriptHashMap*>(Call::ThisIndex)),
          Key(Any(ArgumentAt(call, 0), Types.Key)) {}

    ScriptHashMap::PairType* Find() { return Map.FindPair(Key); }
    // The value argument stored as a value of V.
    Any ValueArgument(Call& call) const { return Any(ArgumentAt(call, 1), Types.Value); }

    TemplatePair Types;
    ScriptHashMap& Map;
    StoredKey Key;
};

// Copies the value, through the type it holds, into the return slot.
void ReturnValue(Call& call, const void* value, Type* type) {
    call.DisableReturnChecks();
    type->CopyConstructValue(call.GetArgumentPointer(Call::ReturnIndex, type->GetCopyableSize(), type, 0, 1), value);
}

void RaiseKeyNotFound(Call& call, ExceptionReport& report, const StoredKey& key) {
    call.GetState()->ThrowException(report,
                                    String::Format("The key '%s' was not found within the map", key.Value.ToString().Data()));
}

void GetOrDefault(Call& call, ExceptionReport&) {
    KeyedCall keyed(call);
    if (ScriptHashMap::PairType* found = keyed.Find())
        ReturnValue(call, found->value.GetData(), found->value.GetStoredType());
    else
        ReturnValue(call, ArgumentAt(call, 1), keyed.Types.Value);
}

void GetOrError(Call& call, ExceptionReport& report) {
    KeyedCall keyed(call);
    if (ScriptHashMap::PairType* found = keyed.Find())
        ReturnValue(call, found->value.GetData(), found->value.GetStoredType());
    else
        RaiseKeyNotFound(call, report, keyed.Key);
}

void Contains(Call& call, ExceptionReport&) {
    KeyedCall keyed(call);
    call.Set(Call::ReturnIndex, keyed.Find() != nullptr);
}

// Inserts the key when it is absent; the value then replaces what the entry held. The value it held
// goes only once the map is whole again: releasing it can run a destructor that uses the map.
void Store(KeyedCall& keyed, const Any& value) {
    Any& entry = keyed.Map[keyed.Key];
    Any replaced = entry;
    entry = value;
}

// Removes the stored pair; its key and value go only once the map is whole again, as in Store.
void Erase(ScriptHashMap& map, ScriptHashMap::PairType* pair) {
    ScriptHashMap::PairType removed = *pair;
    map.Erase(pair);
}

void SetOrOverwrite(Call& call, ExceptionReport&) {
    KeyedCall keyed(call);
    Any value = keyed.ValueArgument(call);
    bool present = keyed.Find() != nullptr;
    Store(keyed, value);
    call.Set(Call::ReturnIndex, present);
}

void SetOrIgnore(Call& call, ExceptionReport&) {
    KeyedCall keyed(call);
    Any value = keyed.ValueArgument(call);
    bool absent = keyed.Find() == nullptr;
    if (absent) Store(keyed, value);
    call.Set(Call::ReturnIndex, absent);
}

// SetOrError and Add.
void SetOrError(Call& call, ExceptionReport& report) {
    KeyedCall keyed(call);
    Any value = keyed.ValueArgument(call);
    if (ScriptHashMap::PairType* present = keyed.Find()) {
        call.GetState()->ThrowException(
            report, String::Format("The key '%s' already existed within the map with a value of '%s'",
                                   keyed.Key.Value.ToString().Data(), present->value.ToString().Data()));
        return;
    }
    Store(keyed, value);
}

void RemoveOrError(Call& call, ExceptionReport& report) {
    KeyedCall keyed(call);
    if (ScriptHashMap::PairType* found = keyed.Find())
        Erase(keyed.Map, found);
    else
        RaiseKeyNotFound(call, report, keyed.Key);
}

void RemoveOrIgnore(Call& call, ExceptionReport&) {
    KeyedCall keyed(call);
    ScriptHashMap::PairType* found = keyed.Find();
    if (found != nullptr) Erase(keyed.Map, found);
    call.Set(Call::ReturnIndex, found != nullptr);
}

// Takes every entry out of the map, leaving it empty with a table as large as it had, and then
// ends them: a value's destructor may use the map meanwhile.
void TakeEntriesAndEnd(ScriptHashMap& map) {
    ScriptHashMap taken;
    taken.Swap(map);
    if (taken.Capacity() != 0) map.Rehash(taken.Capacity());
}

void Clear(Call& call, ExceptionReport&) { TakeEntriesAndEnd(*call.Get<ScriptHashMap*>(Call::ThisIndex)); }

// Ends every entry, and then those that destructors add meanwhile, and frees the table.
void Destruct(Call& call, ExceptionReport&) {
    auto* map = call.Get<ScriptHashMap*>(Call::ThisIndex);
    if (map == nullptr) return;
    while (map->Count() != 0) TakeEntriesAndEnd(*map);
    map->Deallocate();
}

void Count(Call& call, ExceptionReport&) {
    call.Set(Call::ReturnIndex, static_cast<int32_t>(call.Get<ScriptHashMap*>(Call::ThisIndex)->Count()));
}

}  // namespace

BoundType* InstantiateHashMap(LibraryBuilder& builder, const String&, const String& instanceName,
                              const Vorn::Array<Type*>& arguments, uintptr_t) {
    Type* key = *arguments[0];
    Type* value = *arguments[1];
    BoundType* type = CreatePairInstanceType(builder, instanceName, sizeof(ScriptHashMap), arguments);
    BindConstructor<ScriptHashMap>(builder, type);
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
    };
    const Member members[] = {
        {"GetOrDefault", GetOrDefault, keyAndDefault, value},
        {"GetOrError", GetOrError, keyOnly, value},
        {"Contains", Contains, keyOnly, boolean},
        {"SetOrOverwrite", SetOrOverwrite, keyAndValue, boolean},
        {"SetOrIgnore", SetOrIgnore, keyAndValue, boolean},
        {"SetOrError", SetOrError, keyAndValue, nothing},
        {"Add", SetOrError, keyAndValue, nothing},
        {"RemoveOrError", RemoveOrError, keyOnly, nothing},
        {"RemoveOrIgnore", RemoveOrIgnore, keyOnly, boolean},
        {"Clear", Clear, noParameters, nothing},
    };
    for (const Member& member : members)
        builder.AddBoundFunction(type, String(member.name), member.native, member.parameters, member.result, 0, {});
    builder.AddBoundGetterSetter(type, String("Count"), TypeId<int32_t>(), nullptr, Count, 0);
    return type;
}

}  // namespace Mivra
