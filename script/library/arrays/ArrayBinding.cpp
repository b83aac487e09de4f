/*
 * Builds Array[T] and ArrayRange[T] from member tables that name parameter and result types by
 * role instead of by type. BindArrayStorage creates both types first, because members of one
 * mention the other and the shared user data points at both. It then collects them with T and the
 * two comparer delegates in InstanceTypes, through which BindMembers resolves the roles while it
 * adds the functions.
 */
#include "script/library/arrays/ArrayBinding.hpp"

#include "script/library/core/UserData.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/NativeTypes.hpp"
#include "script/types/Property.hpp"

namespace Mivra {

using Vorn::String;

namespace {

// The types of one instance, by the roles the member tables name.
struct InstanceTypes {
    Type* Element;
    BoundType* Array;
    BoundType* Range;
    DelegateType* BooleanComparer;
    DelegateType* IntegerComparer;

    Type* Of(ArrayValue value) const {
        Core& core = Core::GetInstance();
        switch (value) {
        case ArrayValue::Integer:
            return core.IntegerType;
        case ArrayValue::Boolean:
            return core.BooleanType;
        case ArrayValue::Element:
            return Element;
        case ArrayValue::Array:
            return Array;
        case ArrayValue::Range:
            return Range;
        case ArrayValue::BooleanComparer:
            return BooleanComparer;
        case ArrayValue::IntegerComparer:
            return IntegerComparer;
        case ArrayValue::None:
        case ArrayValue::Void:
            break;
        }
        return core.VoidType;
    }
};

void BindMembers(LibraryBuilder& builder, BoundType* owner, std::span<const ArrayMember> members,
                 const InstanceTypes& types, const ArrayUserData& userData, bool destroysOnlyItsBuffer) {
    for (const ArrayMember& member : members) {
        ParameterList parameters;
        // The first None ends the list. A row written {Integer} leaves its second slot zero, which
        // is None, so one parameter is bound; {} binds none.
        for (uint32_t i = 0; i < 2 && member.Parameters[i] != ArrayValue::None; ++i) {
            const char* name = member.ParameterNames[i];
            parameters.PushBack(DelegateParameter{name != nullptr ? String(name) : String(), types.Of(member.Parameters[i])});
        }
        Function* function = nullptr;
        switch (member.MemberKind) {
        case ArrayMember::Kind::Constructor:
            function = builder.AddBoundConstructor(owner, member.Native, parameters);
            break;
        case ArrayMember::Kind::Method:
            function = builder.AddBoundFunction(owner, String(member.Name), member.Native, parameters,
                                                types.Of(member.Result), 0, NativeVirtualInfo{});
            break;
        case ArrayMember::Kind::Getter:
            // The builder returns the property here, not a function; its Get is what the user data
            // and the thunk below are attached to.
            function = builder.AddBoundGetterSetter(owner, String(member.Name), types.Of(member.Result), nullptr,
                                                    member.Native, 0)->Get;
            break;
        }
        // Natives read this back from the function being called (ArrayUserDataOf), so a row whose
        // native needs T or one of the two types must set TakesUserData.
        if (member.TakesUserData) AttachUserData(function->MakeComplexUserData(), userData);
        function->Thunk = member.Thunk;
        // Both conditions count: with plain elements Get has a thunk and may borrow this, while
        // Pop has none and stays false.
        function->ThunkBorrowsThis = member.Thunk != nullptr && destroysOnlyItsBuffer;
    }
}

}  // namespace

BoundType* BindArrayStorage(LibraryBuilder& builder, const String& instanceName, Type* elementType,
                            const ArrayStorageBinding& binding) {
    Core& core = Core::GetInstance();
    String elementName = elementType->GetTypeName();
    // A T named Integer gives ArrayRange[Integer].
    String rangeName = String::Concatenate(Vorn::StringRange("ArrayRange["), elementName.All(), Vorn::StringRange("]"));
    BoundType* range =
        builder.CreateBoundType(rangeName, BoundType::ReferenceType, static_cast<int32_t>(sizeof(ArrayRangeRecord)), 0);
    BoundType* array = builder.CreateBoundType(instanceName, BoundType::ReferenceType, binding.RecordSize, 0);
    array->ToStringHook = binding.ToString;
    const ArrayUserData userData{elementType, range, array};
    AttachUserData(array->ComplexUserData, userData);
    builder.AddBoundConstructor(array, binding.Constructor, ParameterList());
    builder.AddBoundDestructor(array, binding.Destructor);

    const ParameterList comparerParameters =
        TwoParameters(elementType, String("left"), elementType, String("right"));
    // The two delegates share their parameters and differ only in the result, which is what tells
    // the two Sort overloads apart.
    const InstanceTypes types{elementType, array, range, builder.GetDelegateType(comparerParameters, core.BooleanType),
                              builder.GetDelegateType(comparerParameters, core.IntegerType)};
    BindMembers(builder, array, binding.ArrayMembers, types, userData, binding.DestroysOnlyItsBuffer);

    builder.AddBoundConstructor(range, ArrayRangeConstructorThunk, ParameterList());
    builder.AddBoundDestructor(range, ArrayRangeDestructorThunk);
    // No row of the range table carries a thunk, so ThunkBorrowsThis ends up false for these
    // functions whatever the storage says.
    BindMembers(builder, range, binding.RangeMembers, types, userData, binding.DestroysOnlyItsBuffer);
    return array;
}

}  // namespace Mivra
