/*
 * Turns a table of member entries into registered properties and functions of one type. Each
 * entry's type getters are called here, at binding time, so the types they name must be ready by
 * then.
 */
#include "script/library/core/MemberTable.hpp"

#include <cstring>

#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/NativeTypes.hpp"
#include "script/types/Property.hpp"

namespace Mivra {

namespace {

Vorn::String DescriptionOf(const MemberEntry& entry) {
    return entry.Description != nullptr ? Vorn::String(entry.Description) : Vorn::String();
}

}  // namespace

void BindMembers(LibraryBuilder& builder, BoundType* owner, std::span<const MemberEntry> members) {
    for (const MemberEntry& entry : members) {
        Type* result = entry.Result != nullptr ? static_cast<Type*>(entry.Result()) : Core::GetVoidType();
        Vorn::String name(entry.Name);
        // A getter takes its type from Result and is bound without options; its Parameters and
        // ParameterNames are not read.
        if (entry.Form == MemberEntry::Kind::Getter) {
            Property* property = builder.AddBoundGetterSetter(owner, name, result, nullptr, entry.Native, 0);
            property->Description = DescriptionOf(entry);
            continue;
        }
        ParameterList parameters;
        // Null slots are skipped, so two types followed by three nulls give two parameters.
        for (MemberEntry::TypeGetter type : entry.Parameters)
            if (type != nullptr) parameters.PushBack(DelegateParameter{Vorn::String(), type()});
        // Names are applied once the list is filled, since they are given to parameters already in
        // it.
        if (entry.ParameterNames != nullptr)
            SetParameterNames(parameters, entry.ParameterNames, entry.ParameterNames + std::strlen(entry.ParameterNames));
        uint32_t options = entry.Form == MemberEntry::Kind::Static ? LibraryBuilder::StaticOption : 0;
        Function* function = builder.AddBoundFunction(owner, name, entry.Native, parameters, result, options, {});
        function->Description = DescriptionOf(entry);
    }
}

}  // namespace Mivra
