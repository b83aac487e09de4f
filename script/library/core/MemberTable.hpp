#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "script/types/Function.hpp"

namespace Mivra {

class BoundType;
class LibraryBuilder;

// A table of direct natives to bind on one type, one entry per member, so that a binder reads
// as the list of its members. Types are named by their getters (TypeId<T>), since the entries
// are written before the types exist.
struct MemberEntry {
    enum class Kind : uint8_t { Instance, Static, Getter };
    using TypeGetter = BoundType* (*)();
    static constexpr uint32_t MaxParameters = 5;

    const char* Name;
    Function::NativeCallback Native;
    Kind Form;
    // The result type, or of a getter the property type; null for Void.
    TypeGetter Result;
    // Leading entries are the parameter types; the rest stay null.
    std::array<TypeGetter, MaxParameters> Parameters{};
    // The parameter names as one text ("startRange, endRange"); null leaves them unnamed.
    const char* ParameterNames = nullptr;
    // Null for a member without description.
    const char* Description = nullptr;
};

// Binds every entry on owner, in order: functions with AddBoundFunction, getters as properties
// without setter, each with its description.
void BindMembers(LibraryBuilder& builder, BoundType* owner, std::span<const MemberEntry> members);

}  // namespace Mivra
