/*
 * Builds parameter lists for native bindings and carries strings and native objects across the
 * script boundary in handles. The list builders differ only in which types and names they repeat,
 * and end in one shared routine that copies the parameters in order. A list can also get its names
 * afterwards, from a text of names. The handle functions are independent of the lists: one reads a
 * String out of an argument, the others write a handle into a slot.
 */
#include "script/types/NativeTypes.hpp"

#include <initializer_list>
#include <new>

#include "script/compiler/KeywordTables.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/HandleManager.hpp"

namespace Mivra {

using Vorn::String;

namespace {

ParameterList MakeParameters(std::initializer_list<DelegateParameter> parameters) {
    ParameterList list;
    list.SetCapacity(static_cast<uint32_t>(parameters.size()));
    for (const DelegateParameter& parameter : parameters) list.PushBack(parameter);
    return list;
}

// Only ASCII counts, whatever the locale, so a byte of any other character ends a run just as a
// comma does.
bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether the text spells a keyword or a reserved word, which a script cannot name a parameter.
bool IsWord(const String& text) {
    // Both tables are searched in full, string by string, for a word that is in neither.
    for (const Vorn::Array<String>* words : {&Keywords::Get(), &ReservedWords::Get()})
        for (const String& word : *words)
            if (word == text) return true;
    return false;
}

}  // namespace

ParameterList OneParameter(Type* type) { return MakeParameters({{String(), type}}); }

ParameterList OneParameter(Type* type, const String& name) { return MakeParameters({{name, type}}); }

ParameterList TwoParameters(Type* type1, Type* type2) { return MakeParameters({{String(), type1}, {String(), type2}}); }

ParameterList TwoParameters(Type* type) { return TwoParameters(type, type); }

ParameterList TwoParameters(Type* type1, const String& name1, Type* type2, const String& name2) {
    return MakeParameters({{name1, type1}, {name2, type2}});
}

ParameterList TwoParameters(Type* type, const String& name1, const String& name2) {
    return MakeParameters({{name1, type}, {name2, type}});
}

ParameterList ThreeParameters(Type* type1, const String& name1, Type* type2, const String& name2, Type* type3,
                              const String& name3) {
    return MakeParameters({{name1, type1}, {name2, type2}, {name3, type3}});
}

ParameterList ThreeParameters(Type* type, const String& name1, const String& name2, const String& name3) {
    return MakeParameters({{name1, type}, {name2, type}, {name3, type}});
}

ParameterList FourParameters(Type* type, const String& name1, const String& name2, const String& name3,
                             const String& name4) {
    return MakeParameters({{name1, type}, {name2, type}, {name3, type}, {name4, type}});
}

ParameterList FiveParameters(Type* type, const String& name1, const String& name2, const String& name3,
                             const String& name4, const String& name5) {
    return MakeParameters({{name1, type}, {name2, type}, {name3, type}, {name4, type}, {name5, type}});
}

void SetParameterNames(ParameterList& parameters, const char* first, const char* last) {
    uint32_t index = 0;
    const char* at = first;
    // Parameters left over when the text runs out keep the names they had.
    while (at != last && index != parameters.Size()) {
        if (!IsNameCharacter(*at)) {
            ++at;
            continue;
        }
        const char* end = at;
        while (end != last && IsNameCharacter(*end)) ++end;
        // The first character decides for the whole run: in "Vector3 a, 2x, b1" only a and b1 are
        // names, for parameters 0 and 1.
        if (*at >= 'a' && *at <= 'z') {
            const String word(at, static_cast<uint32_t>(end - at));
            // The index advances only when a name is stored, so a skipped word does not use up a
            // parameter.
            if (!IsWord(word)) parameters[index++]->Name = word;
        }
        // Going past the whole run, even a rejected one, keeps "Vector3" from being entered again
        // at its second letter and giving the name "ector3".
        at = end;
    }
}

String GetStringArgument(Call& call, int32_t index) {
    auto* handle = static_cast<Handle*>(call.GetArgumentPointer(index, sizeof(Handle), TypeId<String>(), 0, 0));
    // Null also when the handle's object is gone, which therefore reads as the empty String too.
    const auto* value = static_cast<const String*>(handle->Dereference());
    return value != nullptr ? *value : String();
}

void ToHandle(const String* value, void* slot, ExecutableState* state) {
    ToHandle(const_cast<String*>(value), TypeId<String>(), slot, state);
}

void ToHandle(void* object, BoundType* type, void* slot, ExecutableState* state) {
    // Constructing in place gives the fields below a live Handle to be assigned to. Nothing
    // destroys what the slot held before, so a live handle there would be overwritten without
    // being released.
    auto* handle = new (slot) Handle();
    // The manager is looked up in the given state by the type's id, so the type must not be null
    // and the state must be the one that will use the handle.
    handle->Manager = state->GetHandleManager(type->HandleManagerId);
    handle->StoredType = type;
    // Manager and type are set by now, since the manager is handed this same handle to complete.
    handle->Manager->ObjectToHandle(object, *handle);
}

}  // namespace Mivra
