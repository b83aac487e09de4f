/*
 * Tears down what a library owns and counts the references to it by walking their list.
 */
#include "script/types/Library.hpp"

#include "script/types/Function.hpp"
#include "script/types/Property.hpp"
#include "script/types/Type.hpp"
#include "script/types/Variable.hpp"

namespace Mivra {

namespace {

constexpr char ObjectHeapName[] = "Library";

}  // namespace

Library::Library() : ObjectHeap(ObjectHeapName, ObjectHeapName + sizeof ObjectHeapName - 1, nullptr, &Objects) {}

Library::~Library() {
    for (Type* type : OwnedTypes) delete type;
    // These lie in the arena, so only their destructors run: delete would hand arena memory to the
    // heap.
    for (Function* function : OwnedFunctions) {
        for (Variable* variable : function->Variables) variable->~Variable();
        function->~Function();
    }
    for (Property* property : OwnedProperties) property->~Property();
}

uint32_t Library::CountReferences() const {
    // Nothing caches the count, so each call walks the whole list.
    uint32_t count = 0;
    for (const Vorn::LinkBase* link = References.next; link != &References; link = link->next) ++count;
    return count;
}

}  // namespace Mivra
