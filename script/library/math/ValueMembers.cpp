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
#include "script/types/NativeTypes.hpp"
#include "script/types/Property.hpp"
#include "script/vm/ExecutableState.hpp"

namespace Mivra {

using Vorn::String;
using NativeCallback = Function::NativeCallback;

namespace {

template <uint32_t Size>
void ZeroConstructor(Call& call, ExceptionReport&) {
    std::memset(ThisBytes(call), 0, Size);
}

void IdentityConstructor(Call& call, ExceptionReport&) {
    std::memcpy(ThisBytes(call), &IdentityQuaternion, sizeof(Quaternion));
}

template <typename Element, uint32_t Count>
void SplatConstructor(Call& call, ExceptionReport&) {
    auto scalar = ReadComponent<Element>(ArgumentBytes(call, 0), 0);
    unsigned char* value = ThisBytes(call);
    for (uint32_t i = 0; i < Count; ++i) WriteComponent(value, i, scalar);
}

// Each argument lies in a slot of its own, so the components are gathered argument by
// argument, each contributing all of its components.
template <uint32_t ElementSize, uint32_t Count>
void ComponentConstructor(Call& call, ExceptionReport&) {
    unsigned char* value = ThisBytes(call);
    uint32_t written = 0;
    const auto& parameters = call.GetFunction()->FunctionType->Parameters;
    for (uint32_t i = 0; i < parameters.Size(); ++i) {
        uint32_t size = std::min(parameters[i]->ParameterType->GetCopyableSize(), Count * ElementSize - written);
        std::memcpy(value + written, ArgumentBytes(call, static_cast<int32_t>(i)), size);
        written += size;
    }
}

template <int32_t Count>
void GetComponentCount(Call& call, ExceptionReport&) {
    call.Set(Call::ReturnIndex, Count);
}

// False, with the exception raised, when the index is not a component of a value of Count.
bool CheckComponentIndex(Call& call, ExceptionReport& report, int32_t index, uint32_t count) {
    if (static_cast<uint32_t>(index) < count) return true;
    call.GetState()->ThrowException(report, String::Format(ComponentIndexMessage, static_cast<int32_t>(count) - 1));
    return false;
}

template <typename Element, uint32_t Count>
void GetComponent(Call& call, ExceptionReport& report) {
    int32_t index = call.Get<int32_t>(0);
    if (!CheckComponentIndex(call, report, index, Count)) return;
    WriteComponent(ResultBytes(call), 0, ReadComponent<Element>(ThisBytes(call), static_cast<uint32_t>(index)));
}

template <typename Element, uint32_t Count>
void SetComponent(Call& call, ExceptionReport& report) {
    int32_t index = call.Get<int32_t>(0);
    if (!CheckComponentIndex(call, report, index, Count)) return;
    WriteComponent(ThisBytes(call), static_cast<uint32_t>(index), ReadComponent<Element>(ArgumentBytes(call, 1), 0));
}

// A type whose vector members are bound, with the natives that serve its size and element.
struct ValueOwner {
    BoundType* type;
    // The types that its constructors take and its swizzles yield.
    const Core::Family* family;
    ElementKind kind;
    uint32_t count;
    NativeCallback zero;
    // Null for Quaternion, which has no splat constructor.
    NativeCallback splat;
    NativeCallback components;
    NativeCallback componentCount;
    NativeCallback get;
    NativeCallback set;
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
            GetComponent<Element, Count>,
            SetComponent<Element, Count>};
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
                builder.AddBoundConstructor(owner.type, owner.components, parameters);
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

    for (const ValueOwner& owner : owners) builder.AddBoundDefaultConstructor(owner.type, owner.zero);
    for (const ValueOwner& owner : owners)
        if (owner.splat != nullptr)
            builder.AddBoundConstructor(owner.type, owner.splat, OneParameter((*owner.family)[0], scalarName));
    for (const ValueOwner& owner : owners)
        if (owner.count > 1) BindComponentConstructors(builder, owner);
    for (const ValueOwner& owner : owners) BindSwizzles(builder, owner.type, *owner.family, owner.kind, owner.count);

    Type* integer = core.IntegerType;
    for (const ValueOwner& owner : owners) {
        Property* count = builder.AddBoundGetterSetter(owner.type, String("Count"), integer, nullptr,
                                                       owner.componentCount, 0);
        count->IsHidden = 1;
    }
    for (const ValueOwner& owner : owners)
        builder.AddBoundFunction(owner.type, String("Get"), owner.get, OneParameter(integer), (*owner.family)[0], 0,
                                 NativeVirtualInfo{});
    for (const ValueOwner& owner : owners)
        builder.AddBoundFunction(owner.type, String("Set"), owner.set, TwoParameters(integer, (*owner.family)[0]),
                                 core.VoidType, 0, NativeVirtualInfo{});
}

}  // namespace Mivra
