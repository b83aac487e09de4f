#pragma once

#include "script/vm/Handle.hpp"

#include <cstdint>
#include <string>

namespace Mivra {
class BoundType;
class Function;
}  // namespace Mivra

class DataNode;
class DynamicElement;
class IEntity;

// Script components made by class name on the game's script state, and the engine's calls of
// their script functions. Each call is a top-level call of its own: a script exception ends
// only that call. A component whose handle no longer resolves is not called.
namespace ScriptComponents {

// The script class of the name; null when the game scripts have none or there is no script state.
Mivra::BoundType* FindClass(const std::string& className);
// Whether the script class derives from MivraComponent.
bool IsComponentClass(Mivra::BoundType* type);

// A new default-constructed object of the script class, which derives from MivraComponent,
// holding its own handle. Reference counting never frees it: whoever lists it deletes it through
// its handle. A null handle when the object could not be made (its constructor raised, or the
// heap is full).
Mivra::Handle New(Mivra::BoundType* componentClass);
// The same for the named class; a null handle also when there is no such component class.
Mivra::Handle New(const std::string& className);

// "Serialize"(DynamicElement, DataNode), "Create"(IEntity), "Initialize"() and "Destroy"(), each
// found on the component's class or its bases; nothing when the class has no such function.
void CallSerialize(const Mivra::Handle& component, DynamicElement* properties, DataNode* node);
void CallCreate(const Mivra::Handle& component, IEntity* owner);
void CallInitialize(const Mivra::Handle& component);
void CallDestroy(const Mivra::Handle& component);

// The class's "Update"(Real), or null when it has none.
Mivra::Function* FindUpdate(const Mivra::Handle& component);
void CallUpdate(Mivra::Function* update, const Mivra::Handle& component, float dt);

// The calls that the game's own code makes into the script components it knows by class name:
// "name"(IEntity) and "name"(Integer), each found on the component's class or its bases;
// nothing when the class has no such function.
void CallWithEntity(const Mivra::Handle& component, const char* name, IEntity* argument);
void CallWithInteger(const Mivra::Handle& component, const char* name, int32_t argument);

// The class's "ChangePlayerBar"(Integer, Boolean), or null when it has none.
Mivra::Function* FindChangePlayerBar(const Mivra::Handle& component);
void CallChangePlayerBar(Mivra::Function* changePlayerBar, const Mivra::Handle& component, int32_t controller, bool value);

}  // namespace ScriptComponents
