/*
 * Creates script components and calls their functions by name for the engine. FindProcedure picks
 * a function by its name and exact parameter types, and CallOn runs it with the component as the
 * script's own object. A function that a class lacks is simply not called, so script classes
 * define just the ones they need. For "Update" and "ChangePlayerBar" the lookup is separate from
 * the call, which lets a caller look once and call many times.
 */
#include "scripting/ScriptComponents.hpp"

#include "engine/data/DataNode.hpp"
#include "engine/data/DynamicElement.hpp"
#include "engine/objects/IEntity.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "scripting/EngineCall.hpp"
#include "scripting/MivraComponent.hpp"
#include "scripting/ScriptSystem.hpp"
#include "scripting/ThistleMivra.hpp"

#include <initializer_list>

namespace ScriptComponents {

namespace {

// Objects that reference counting never frees.
constexpr int32_t Uncounted = 1;

// Null when there is no script system; CallOn and FindClass test for that.
Mivra::ExecutableState* GameState() { return ScriptSystem::Instance != nullptr ? ScriptSystem::Instance->GetState() : nullptr; }

// The instance function of the object's class or of its bases with exactly these parameter
// types that returns nothing; null when there is none.
Mivra::Function* FindProcedure(const Mivra::Handle& object, const char* name, std::initializer_list<Mivra::Type*> parameters) {
    Mivra::BoundType* type = object.GetStoredType();
    // A handle without a stored type has no class to search, so the answer is the same as for a
    // missing function.
    if (type == nullptr) {
        return nullptr;
    }
    Vorn::Array<Mivra::Type*> parameterTypes;
    for (Mivra::Type* parameter : parameters) {
        parameterTypes.PushBack(parameter);
    }
    Mivra::Function* function = type->FindFunctionByParameters(Vorn::String(name), parameterTypes, Mivra::Core::GetVoidType(), 0);
    // The lookup is already given the void type, but its answer is tested again, so a function
    // that returns a value is not passed on.
    if (function == nullptr || !Mivra::IsSame(function->FunctionType->Return, Mivra::Core::GetVoidType())) {
        return nullptr;
    }
    return function;
}

// Calls function on the component with the arguments that writeArguments puts into the call.
template <typename WriteArguments>
void CallOn(Mivra::Function* function, const Mivra::Handle& component, WriteArguments writeArguments) {
    Mivra::ExecutableState* state = GameState();
    // Takes in the failures of every caller: a function that was not found, scripts that are not
    // running, and a component that was deleted after its function was looked up.
    if (function == nullptr || state == nullptr || component.IsNull()) {
        return;
    }
    EngineCall call(function, state);
    call.SetHandle(Mivra::Call::ThisIndex, component);
    writeArguments(call);
    // The object and the arguments must be in the call by now. Whether the function raised is not
    // reported to the caller.
    call.Invoke();
}

}  // namespace

Mivra::BoundType* FindClass(const std::string& className) {
    // A non-null state implies that Instance is set, so it can be used directly.
    return GameState() != nullptr ? ScriptSystem::Instance->FindScriptClass(className) : nullptr;
}

bool IsComponentClass(Mivra::BoundType* type) { return Mivra::IsA(type, Mivra::TypeId<MivraComponent>()); }

// Needs a running script state and a class that passes IsComponentClass. The overload by name
// makes sure of both, since FindClass gives null without a state; other callers must do so
// themselves.
Mivra::Handle New(Mivra::BoundType* componentClass) {
    Mivra::ExceptionReport report;
    Mivra::Handle component = GameState()->AllocateDefaultConstructedHeapObject(componentClass, report, Uncounted);
    // The cast relies on the native part lying at the start of the script object, which holds for
    // component classes. When no object was made, this is skipped.
    if (auto* native = static_cast<MivraComponent*>(component.Dereference())) {
        // Set after construction, so a script constructor still sees a null Self.
        native->Self = component;
    }
    return component;
}

Mivra::Handle New(const std::string& className) {
    Mivra::BoundType* type = FindClass(className);
    // An unknown name and a class that is not a component both give a null handle.
    return type != nullptr && IsComponentClass(type) ? New(type) : Mivra::Handle();
}

void CallSerialize(const Mivra::Handle& component, DynamicElement* properties, DataNode* node) {
    Mivra::Function* serialize = FindProcedure(component, "Serialize", {Mivra::TypeId<DynamicElement>(), Mivra::TypeId<DataNode>()});
    CallOn(serialize, component, [&](Mivra::Call& call) {
        // Positions follow the parameter list of the lookup above: the element first, then the
        // node.
        call.Set(0, properties);
        call.Set(1, node);
    });
}

// Since bases are searched too, a class without its own "Create" reaches the native one, which is
// bound to SetOwner.
void CallCreate(const Mivra::Handle& component, IEntity* owner) {
    Mivra::Function* create = FindProcedure(component, "Create", {Mivra::TypeId<IEntity>()});
    CallOn(create, component, [&](Mivra::Call& call) { call.Set(0, owner); });
}

void CallInitialize(const Mivra::Handle& component) {
    CallOn(FindProcedure(component, "Initialize", {}), component, [](Mivra::Call&) {});
}

void CallDestroy(const Mivra::Handle& component) {
    CallOn(FindProcedure(component, "Destroy", {}), component, [](Mivra::Call&) {});
}

// Asks for exactly one Real. An "Update" without parameters or with an Integer is not found, and
// the component is then not updated.
Mivra::Function* FindUpdate(const Mivra::Handle& component) {
    return FindProcedure(component, "Update", {Mivra::Core::GetInstance().RealType});
}

// The function must come from FindUpdate for a component of the same class, as it is run on this
// one without another check; null does nothing.
void CallUpdate(Mivra::Function* update, const Mivra::Handle& component, float dt) {
    CallOn(update, component, [dt](Mivra::Call& call) { call.Set(0, dt); });
}

void CallWithEntity(const Mivra::Handle& component, const char* name, IEntity* argument) {
    CallOn(FindProcedure(component, name, {Mivra::TypeId<IEntity>()}), component, [&](Mivra::Call& call) { call.Set(0, argument); });
}

// The parameter must be an Integer: a function of that name taking a Real is passed over.
void CallWithInteger(const Mivra::Handle& component, const char* name, int32_t argument) {
    CallOn(FindProcedure(component, name, {Mivra::Core::GetInstance().IntegerType}), component,
           [&](Mivra::Call& call) { call.Set(0, argument); });
}

Mivra::Function* FindChangePlayerBar(const Mivra::Handle& component) {
    return FindProcedure(component, "ChangePlayerBar", {Mivra::Core::GetInstance().IntegerType, Mivra::Core::GetInstance().BooleanType});
}

// As with CallUpdate, the function has to belong to the component's class. The controller goes in
// before the flag, in the order FindChangePlayerBar asked for.
void CallChangePlayerBar(Mivra::Function* changePlayerBar, const Mivra::Handle& component, int32_t controller, bool value) {
    CallOn(changePlayerBar, component, [&](Mivra::Call& call) {
        call.Set(0, controller);
        call.Set(1, value);
    });
}

}  // namespace ScriptComponents
