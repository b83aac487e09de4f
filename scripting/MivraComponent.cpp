/*
 * Fills the fields of script-written components from data nodes and ends such components through
 * their own handle. Serialize goes through the class's properties, looks for a node of the same
 * name, compares the node's kind with the field's type and then calls the field's setter with the
 * value. ScriptTypeOfKind decides which kinds are accepted and WriteValue relies on that decision,
 * so the two must change together. Filling and deleting both work through Self, which has to be
 * set before either has an effect.
 */
#include "scripting/MivraComponent.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/data/DataNode.hpp"
#include "engine/data/DynamicElement.hpp"
#include "engine/messages/DebugNote.hpp"
#include "engine/objects/IEntity.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/Field.hpp"
#include "script/vm/ExecutableState.hpp"
#include "scripting/EngineCall.hpp"
#include "scripting/ScriptComponents.hpp"
#include "scripting/ScriptSystem.hpp"
#include "scripting/bindings/GameBinding.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Mivra::Call;
using Mivra::Type;

// The node's first count numbers as a script vector; numbers the node lacks read 0.
template <typename ScriptVector>
void WriteVector(Call& call, const DataNode& node) {
    // The vector is treated as packed floats, so its size gives the count. A Vec3 node holding
    // just 1 and 2 becomes 1, 2, 0, and numbers beyond the count are dropped.
    constexpr size_t count = sizeof(ScriptVector) / sizeof(float);
    float numbers[count] = {};
    const std::vector<float>& floats = node.GetFloats();
    std::copy_n(floats.begin(), std::min(count, floats.size()), numbers);
    ScriptVector value;
    std::memcpy(&value, numbers, sizeof value);
    call.Set(0, value);
}

// The script type that a node of the kind is written as; null for a kind that no field takes.
const Type* ScriptTypeOfKind(DataNode::Kind kind) {
    const Mivra::Core& core = Mivra::Core::GetInstance();
    // Serialize compares types exactly, with no conversion: an int node does not fit a Real field,
    // even though its number could be written as one.
    switch (kind) {
        case DataNode::Kind::UInt:
        case DataNode::Kind::Int:
            return core.IntegerType;
        case DataNode::Kind::Float:
            return core.RealType;
        case DataNode::Kind::Bool:
            return core.BooleanType;
        case DataNode::Kind::String:
            return Mivra::TypeId<Vorn::String>();
        case DataNode::Kind::Vec2:
            return Mivra::TypeId<Mivra::Real2>();
        case DataNode::Kind::Vec3:
            return Mivra::TypeId<Mivra::Real3>();
        case DataNode::Kind::Vec4:
            return Mivra::TypeId<Mivra::Real4>();
        default:
            return nullptr;
    }
}

// Writes the node's value as argument 0 of a field's setter; the node's kind is one that
// ScriptTypeOfKind answers.
void WriteValue(Call& call, const DataNode& node) {
    switch (node.GetKind()) {
        case DataNode::Kind::UInt:
        case DataNode::Kind::Int: {
            int32_t integer;
            node.GetNumber(integer);
            call.Set(0, integer);
            break;
        }
        case DataNode::Kind::Float: {
            float real;
            node.GetNumber(real);
            call.Set(0, real);
            break;
        }
        case DataNode::Kind::Bool: {
            bool boolean;
            node.GetBool(boolean);
            call.Set(0, boolean);
            break;
        }
        case DataNode::Kind::String: {
            std::string text;
            node.GetString(text);
            call.Set(0, Vorn::String(text.data(), static_cast<uint32_t>(text.size())));
            break;
        }
        case DataNode::Kind::Vec2:
            WriteVector<Mivra::Real2>(call, node);
            break;
        case DataNode::Kind::Vec3:
            WriteVector<Mivra::Real3>(call, node);
            break;
        // Stands for Vec4. A kind added to ScriptTypeOfKind without a case here would also land
        // here and be written as four floats.
        default:
            WriteVector<Mivra::Real4>(call, node);
            break;
    }
}

// The object node that holds node: the node's owner in the tree a reader built.
const DataNode* OwnerOf(const DataNode* node) {
    // A first child links back to its parent, a later child to the sibling before it. For the
    // third child C of P the walk goes C, B, A and stops at A, because P's first child is A; P is
    // the answer. A node at the top level gives null.
    while (node->GetBackLink() != nullptr && node->GetBackLink()->GetFirstChild() != node) {
        node = node->GetBackLink();
    }
    return node->GetBackLink();
}

// Where a value that does not fit its field stands: the file and line, the object whose entry
// holds it (named by the text of the entry's first node) and the component.
std::string PlaceOf(const DataNode& value) {
    std::string place = value.GetOrigin().empty() ? "A data file" : value.GetOrigin();
    // Expects the value inside a component node and that node inside an object entry. Levels that
    // are absent are left out of the text, so a report can be made for a tree of another shape
    // too.
    const DataNode* component = OwnerOf(&value);
    const DataNode* entry = component != nullptr ? OwnerOf(component) : nullptr;
    const DataNode* info = entry != nullptr ? entry->GetFirstChild() : nullptr;
    if (info != nullptr && info->GetFirstChild() != nullptr) {
        std::string object;
        info->GetFirstChild()->GetString(object);
        place += ": object \"" + object + "\"";
    }
    if (component != nullptr) {
        place += ", component \"" + component->GetName() + "\"";
    }
    return place;
}

}  // namespace

// Set in the constructor, so that components made by the engine and those made by a script's "new"
// both carry the mark.
MivraComponent::MivraComponent() : IComponent(ComponentType::MivraComponent, nullptr, "", true) { ownedByScript = true; }

// Gives the native bound type even for an object of a derived script class; the script class
// itself comes from Self.GetStoredType().
Mivra::BoundType* MivraComponent::GetDerivedType() const { return Mivra::TypeId<MivraComponent>(); }

void MivraComponent::Destroy() {
    // A copy: the deletion ends this part, Self included.
    Mivra::Handle self = Self;
    // The script function runs first, while the object is still whole. Once Delete has run, no
    // member may be touched.
    ScriptComponents::CallDestroy(self);
    self.Delete();
}

void MivraComponent::Serialize(DynamicElement*, DataNode* node) {
    Mivra::ExecutableState* state = ScriptSystem::Instance != nullptr ? ScriptSystem::Instance->GetState() : nullptr;
    // Read before the null check but not used until after it.
    Mivra::BoundType* type = Self.GetStoredType();
    if (state == nullptr || Self.IsNull()) {
        return;
    }
    const Mivra::BoundType* fieldType = Mivra::TypeId<Mivra::Field>();
    for (Mivra::Property* property : type->AllProperties) {
        // Properties that are not fields are passed over even when they have a setter. Static
        // fields are too: their value belongs to the class, not to this component.
        if (property->GetDerivedType() != fieldType || property->IsStatic || property->Set == nullptr) {
            continue;
        }
        // A field without a node keeps the value it has, so data files need to name just the
        // fields they change.
        const DataNode* child = DataNode::FindChild(node, std::string(property->Name.Data(), property->Name.Size()));
        if (child == nullptr) {
            continue;
        }
        const Type* valueType = ScriptTypeOfKind(child->GetKind());
        // A misfit costs one field: it is reported on standard output and as a debug note with its
        // place, and the loop goes on with the next property.
        if (valueType == nullptr || !Mivra::IsSame(valueType, property->PropertyType)) {
            std::printf("UNRECOGNIZED TYPE %s FOR VARIABLE %s\n", child->GetTypeName().c_str(), child->GetName().c_str());
            std::fflush(stdout);
            const Vorn::String fieldType = property->PropertyType->GetTypeName();
            WriteDebugNote(PlaceOf(*child) + ": the value \"" + child->GetTypeName() + " " + child->GetName() +
                           "\" does not fit the field " + child->GetName() + " : " + std::string(fieldType.Data(), fieldType.Size()) +
                           ", which keeps its value.");
            continue;
        }
        // Each field gets a call of its own. The result of Invoke is not looked at, so a setter
        // that raises does not keep the later fields from being set.
        EngineCall call(property->Set, state);
        call.SetHandle(Call::ThisIndex, Self);
        WriteValue(call, *child);
        call.Invoke();
    }
}

// "Create" and the setter of "Owner" both lead to SetOwner, so either one updates the engine's
// owner and the reference that scripts read.
void BindMivraComponent(Mivra::LibraryBuilder& builder, Mivra::BoundType* type) {
    Mivra::BindConstructor<MivraComponent>(builder, type);
    BindComponentDestructor(builder, type);
    Mivra::BindMethod<&MivraComponent::SetOwner>(builder, type, "Create");
    Mivra::BindMethod<&MivraComponent::Serialize>(builder, type, "Serialize");
    Mivra::BindMethod<&MivraComponent::Initialize>(builder, type, "Initialize");
    Mivra::BindGetterSetter<&MivraComponent::GetScriptOwner, &MivraComponent::SetOwner>(builder, type, "Owner");
}
