#include "script/library/math/ValueMembers.hpp"

#include <algorithm>
#include <cstring>

#include "script/library/math/FrameAccess.hpp"
#include "script/library/math/Quaternions.hpp"
#include "script/library/math/Swizzles.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/NativeFrame.hpp"
#include "script/types/NativeTypes.hpp"
#include "script/types/Property.hpp"
#include "script/vm/ExecutableState.hpp"

namespace Mivra {

using Vorn::String;
using NativeCallback = Function::NativeCallback;
using PlainThunk = Function::PlainThunk;

namespace {

// The members are plain thunks. Each declines when this refers to nothing, which the ordinary
// call raises; the constructors and Count do nothing else that could fail, so RunPlainThunk is
// their callback. Get and Set decline an index that is not a component as well, and their
// callbacks raise then.

template <uint32_t Size>
bool ZeroConstructor(const NativeFrame& slots) {
    unsigned char* value = ThisBytes(slots);
    if (value == nullptr) return false;
    std::memset(value, 0, Size);
    return true;
}

bool IdentityConstructor(const NativeFrame& slots) {
    unsigned char* value = ThisBytes(slots);
    if (value == nullptr) return false;
    std::memcpy(value, &IdentityQuaternion, sizeof(Quaternion));
    return true;
}

template <typename Element, uint32_t Count>
bool SplatConstructor(const NativeFrame& slots) {
    unsigned char* value = ThisBytes(slots);
    if (value == nullptr) return false;
    auto scalar = ReadComponent<Element>(ArgumentBytes(slots, 0), 0);
    for (uint32_t i = 0; i < Count; ++i) WriteComponent(value, i, scalar);
    return true;
}

// Each argument lies in a slot of its own, so the components are gathered argument by
// argument, each contributing all of its components.
template <uint32_t ElementSize, uint32_t Count>
bool ComponentConstructor(const NativeFrame& slots) {
    unsigned char* value = ThisBytes(slots);
    if (value == nullptr) return false;
    uint32_t written = 0;
    const auto& parameters = slots.Called().FunctionType->Parameters;
    for (uint32_t i = 0; i < parameters.Size(); ++i) {
        uint32_t size = std::min(parameters[i]->ParameterType->GetCopyableSize(), Count * ElementSize - written);
        std::memcpy(value + written, ArgumentBytes(slots, i), size);
        written += size;
    }
    return true;
}

template <int32_t Count>
bool GetComponentCount(const NativeFrame& slots) {
    if (slots.This() == nullptr) return false;
    WriteComponent(ResultBytes(slots), 0, Count);
    return true;
}

template <typename Element, uint32_t Count>
bool GetComponentPlain(const NativeFrame& slots) {
    const unsigned char* value = ThisBytes(slots);
    auto index = slots.Argument<uint32_t>(0);
    if (value == nullptr || index >= Count) return false;
    WriteComponent(ResultBytes(slots), 0, ReadComponent<Element>(value, index));
    return true;
}

template <typename Element, uint32_t Count>
bool SetComponentPlain(const NativeFrame& slots) {
    unsigned char* value = ThisBytes(slots);
    auto index = slots.Argument<uint32_t>(0);
    if (value == nullptr || index >= Count) return false;
    WriteComponent(value, index, ReadComponent<Element>(ArgumentBytes(slots, 1), 0));
    return true;
}

// The callback of Get and Set: the thunk, which an entered call declines only for an index that
// is not a component of a value of Count.
template <uint32_t Count, Function::PlainThunk Thunk>
void CheckedComponentAccess(Call& call, ExceptionReport& report) {
    if (!Thunk(NativeFrame(*call.GetFrame())))
        call.GetState()->ThrowException(report, String::Format(ComponentIndexMessage, static_cast<int32_t>(Count) - 1));
}

// A type whose vector members are bound, with the thunks that serve its size and element.
struct ValueOwner {
    BoundType* type;
    // The types that its constructors take and its swizzles yield.
    const Core::Family* family;
    ElementKind kind;
    uint32_t count;
    PlainThunk zero;
    // Null for Quaternion, which has no splat constructor.
    PlainThunk splat;
    PlainThunk components;
    PlainThunk componentCount;
    PlainThunk get;
    NativeCallback checkedGet;
    PlainThunk set;
    NativeCallback checkedSet;
};

template <typename Element, uint32_t Count>
ValueOwner MakeOwner(BoundType* type, const Core::Family& family, ElementKind kind) {
    return {type,
            &family,
            kind,
            Count,
            ZeroConstructor<Count * sizeof(Element)>,
            SplatConstructor<Element, Count>,
            ComponentConstructor<sizeof(Element), Count>,
            GetComponentCount<Count>,
            GetComponentPlain<Element, Count>,
            CheckedComponentAccess<Count, GetComponentPlain<Element, Count>>,
            SetComponentPlain<Element, Count>,
            CheckedComponentAccess<Count, SetComponentPlain<Element, Count>>};
}

// A Quaternion is a Real4 to every member except its default and splat constructors.
ValueOwner QuaternionOwner(const Core& core) {
    ValueOwner owner = MakeOwner<float, 4>(core.QuaternionType, core.RealFamily, ElementKind::Real);
    owner.zero = IdentityConstructor;
    owner.splat = nullptr;
    return owner;
}

// The vector constructors: for each parameter count k from the component count down to 1,
// every k-tuple of family types (an odometer over 0 ... k, the first digit fastest) whose
// component counts add up to the owner's.
void BindComponentConstructors(LibraryBuilder& builder, const ValueOwner& owner) {
    for (uint32_t k = owner.count; k >= 1; --k) {
        uint32_t digits[4] = {};
        for (;;) {
            uint32_t components = 0;
            for (uint32_t i = 0; i < k; ++i) components += digits[i] + 1;
            if (components == owner.count) {
                ParameterList parameters;
                for (uint32_t i = 0; i < k; ++i)
                    parameters.PushBack(DelegateParameter{String(), (*owner.family)[digits[i]]});
                builder.AddBoundConstructor(owner.type, RunPlainThunk, parameters)->Thunk = owner.components;
            }
            uint32_t position = 0;
            while (position < k && ++digits[position] > k) digits[position++] = 0;
            if (position == k) break;
        }
    }
}

}  // namespace

void BindValueMembers(LibraryBuilder& builder, Core& core) {
    const ValueOwner owners[] = {
        MakeOwner<uint8_t, 1>(core.BooleanType, core.BooleanFamily, ElementKind::Boolean),
        MakeOwner<uint8_t, 2>(core.Boolean2Type, core.BooleanFamily, ElementKind::Boolean),
        MakeOwner<uint8_t, 3>(core.Boolean3Type, core.BooleanFamily, ElementKind::Boolean),
        MakeOwner<uint8_t, 4>(core.Boolean4Type, core.BooleanFamily, ElementKind::Boolean),
        MakeOwner<int32_t, 1>(core.IntegerType, core.IntegerFamily, ElementKind::Integer),
        MakeOwner<int32_t, 2>(core.Integer2Type, core.IntegerFamily, ElementKind::Integer),
        MakeOwner<int32_t, 3>(core.Integer3Type, core.IntegerFamily, ElementKind::Integer),
        MakeOwner<int32_t, 4>(core.Integer4Type, core.IntegerFamily, ElementKind::Integer),
        MakeOwner<float, 1>(core.RealType, core.RealFamily, ElementKind::Real),
        MakeOwner<float, 2>(core.Real2Type, core.RealFamily, ElementKind::Real),
        MakeOwner<float, 3>(core.Real3Type, core.RealFamily, ElementKind::Real),
        MakeOwner<float, 4>(core.Real4Type, core.RealFamily, ElementKind::Real),
        QuaternionOwner(core),
    };
    const String scalarName("scalar");

    for (const ValueOwner& owner : owners) builder.AddBoundDefaultConstructor(owner.type, RunPlainThunk)->Thunk = owner.zero;
    for (const ValueOwner& owner : owners)
        if (owner.splat != nullptr)
            builder.AddBoundConstructor(owner.type, RunPlainThunk, OneParameter((*owner.family)[0], scalarName))->Thunk =
                owner.splat;
    for (const ValueOwner& owner : owners)
        if (owner.count > 1) BindComponentConstructors(builder, owner);
    SwizzleNames swizzleNames;
    for (const ValueOwner& owner : owners)
        BindSwizzles(builder, owner.type, *owner.family, owner.kind, owner.count, swizzleNames);

    Type* integer = core.IntegerType;
    for (const ValueOwner& owner : owners) {
        Property* count = builder.AddBoundGetterSetter(owner.type, String("Count"), integer, nullptr, RunPlainThunk, 0);
        count->Get->Thunk = owner.componentCount;
        count->IsHidden = 1;
    }
    for (const ValueOwner& owner : owners)
        builder.AddBoundFunction(owner.type, String("Get"), owner.checkedGet, OneParameter(integer), (*owner.family)[0],
                                 0, NativeVirtualInfo{})->Thunk = owner.get;
    for (const ValueOwner& owner : owners)
        builder.AddBoundFunction(owner.type, String("Set"), owner.checkedSet, TwoParameters(integer, (*owner.family)[0]),
                                 core.VoidType, 0, NativeVirtualInfo{})->Thunk = owner.set;
}

}  // namespace Mivra
