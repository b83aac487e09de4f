#include "scripting/MivraComponent.hpp"

#include "engine/ComponentType.hpp"
#include "engine/DataNode.hpp"
#include "engine/DynamicElement.hpp"
#include "engine/IEntity.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/Field.hpp"
#include "script/vm/ExecutableState.hpp"
#include "scripting/EngineCall.hpp"
#include "scripting/ScriptSystem.hpp"
#include "scripting/bindings/GameBinding.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using Mivra::Call;
using Mivra::Type;

bool IsType(const Type* type, const Type* expected) { return Mivra::IsSame(type, expected); }

// The node's first count numbers as a script vector; numbers the node lacks read 0.
template <typename ScriptVector>
void WriteVector(Call& call, const DataNode& node) {
    constexpr size_t count = sizeof(ScriptVector) / sizeof(float);
    float numbers[count] = {};
    const std::vector<float>& floats = node.GetFloats();
    std::copy_n(floats.begin(), std::min(count, floats.size()), numbers);
    ScriptVector value;
    std::memcpy(&value, numbers, sizeof value);
    call.Set(0, value);
}

// Writes the node's value as argument 0 of the field's setter; false, with nothing written,
// when the node's kind is not one a field takes or does not match the field's type.
bool WriteValue(Call& call, const Type* fieldType, const DataNode& node) {
    const Mivra::Core& core = Mivra::Core::GetInstance();
    switch (node.GetKind()) {
        case DataNode::Kind::UInt:
        case DataNode::Kind::Int:
            if (!IsType(fieldType, core.IntegerType)) return false;
            int32_t integer;
            node.GetNumber(integer);
            call.Set(0, integer);
            return true;
        case DataNode::Kind::Float:
            if (!IsType(fieldType, core.RealType)) return false;
            float real;
            node.GetNumber(real);
            call.Set(0, real);
            return true;
        case DataNode::Kind::Bool:
            if (!IsType(fieldType, core.BooleanType)) return false;
            bool boolean;
            node.GetBool(boolean);
            call.Set(0, boolean);
            return true;
        case DataNode::Kind::String: {
            if (!IsType(fieldType, Mivra::TypeId<Vorn::String>())) return false;
            std::string text;
            node.GetString(text);
            call.Set(0, Vorn::String(text.data(), static_cast<uint32_t>(text.size())));
            return true;
        }
        case DataNode::Kind::Vec2:
            if (!IsType(fieldType, Mivra::TypeId<Mivra::Real2>())) return false;
            WriteVector<Mivra::Real2>(call, node);
            return true;
        case DataNode::Kind::Vec3:
            if (!IsType(fieldType, Mivra::TypeId<Mivra::Real3>())) return false;
            WriteVector<Mivra::Real3>(call, node);
            return true;
        case DataNode::Kind::Vec4:
            if (!IsType(fieldType, Mivra::TypeId<Mivra::Real4>())) return false;
            WriteVector<Mivra::Real4>(call, node);
            return true;
        default:
            return false;
    }
}

}  // namespace

MivraComponent::MivraComponent() : IComponent(ComponentType::MivraComponent, nullptr, "", true) { ownedByScript = true; }

Mivra::BoundType* MivraComponent::GetDerivedType() const { return Mivra::TypeId<MivraComponent>(); }

void MivraComponent::Serialize(DynamicElement*, DataNode* node) {
    Mivra::ExecutableState* state = ScriptSystem::Instance != nullptr ? ScriptSystem::Instance->GetState() : nullptr;
    Mivra::BoundType* type = Self.GetStoredType();
    if (state == nullptr || Self.IsNull()) {
        return;
    }
    const Mivra::BoundType* fieldType = Mivra::TypeId<Mivra::Field>();
    for (Mivra::Property* property : type->AllProperties) {
        if (property->GetDerivedType() != fieldType || property->IsStatic || property->Set == nullptr) {
            continue;
        }
        const DataNode* child = DataNode::FindChild(node, std::string(property->Name.Data(), property->Name.Size()));
        if (child == nullptr) {
            continue;
        }
        Call call(property->Set, state);
        if (!WriteValue(call, property->PropertyType, *child)) {
            std::printf("UNRECOGNIZED TYPE %s FOR VARIABLE %s\n", child->GetTypeName().c_str(), child->GetName().c_str());
            std::fflush(stdout);
            continue;
        }
        call.SetHandle(Call::ThisIndex, Self);
        InvokeFromEngine(call);
    }
}

void BindMivraComponent(Mivra::LibraryBuilder& builder, Mivra::BoundType* type) {
    Mivra::BindConstructor<MivraComponent>(builder, type);
    BindComponentDestructor(builder, type);
    Mivra::BindMethod<&MivraComponent::SetOwner>(builder, type, "Create");
    Mivra::BindMethod<&MivraComponent::Serialize>(builder, type, "Serialize");
    Mivra::BindMethod<&MivraComponent::Initialize>(builder, type, "Initialize");
    Mivra::BindGetterSetter<&MivraComponent::GetScriptOwner, &MivraComponent::SetOwner>(builder, type, "Owner");
}
