/*
 * Keeps a String in the handle's own bytes and leaves the counting to its copy constructor and
 * destructor. ObjectToHandle constructs the String in place, AddReference makes an extra copy that
 * stays undestroyed, and each ReleaseReference runs one destructor, so these calls must balance.
 */
#include "script/vm/StringManager.hpp"

#include <new>

#include "script/types/Type.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/HandleManagerRegistry.hpp"

namespace Mivra {

namespace {

static_assert(sizeof(Vorn::String) <= sizeof(Handle::Data) && alignof(Vorn::String) <= alignof(Handle),
              "a String handle carries its String in the handle's data");

Vorn::String& HeldString(const Handle& handle) {
    // Data is declared as plain bytes, so launder is needed to reach the String constructed there.
    return *std::launder(reinterpret_cast<Vorn::String*>(const_cast<unsigned char*>(handle.Data)));
}

}  // namespace

const int32_t StringManager::Id = HandleManagerRegistry::GetInstance().NewId();

Vorn::String StringManager::GetName() const {
    static const Vorn::String name("String");
    return name;
}

void StringManager::Allocate(BoundType*, Handle&, int32_t) {}

void StringManager::ObjectToHandle(void* object, Handle& handle) {
    // The handle must not hold a String yet: placement new runs no destructor on the old bytes,
    // and their reference would stay counted.
    new (handle.Data) Vorn::String(*static_cast<const Vorn::String*>(object));
}

void* StringManager::HandleToObject(const Handle& handle) const { return &HeldString(handle); }

uint32_t StringManager::Hash(const Handle& handle) const {
    const Vorn::String& text = HeldString(handle);
    return ByteHash(text.Data(), text.Size());
}

void StringManager::AddReference(Handle& handle) {
    // A copy that is never destroyed leaves one more reference on the node; the matching
    // ReleaseReference gives it back.
    alignas(Vorn::String) unsigned char extra[sizeof(Vorn::String)];
    new (extra) Vorn::String(HeldString(handle));
}

int32_t StringManager::ReleaseReference(Handle& handle) {
    HeldString(handle).~String();
    return 2;
}

bool StringManager::IsEqual(const Handle& a, const Handle& b, const void*, const void*) const {
    return HeldString(a) == HeldString(b);
}

}  // namespace Mivra
