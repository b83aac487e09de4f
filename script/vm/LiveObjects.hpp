#pragma once

#include <cstdint>

namespace Mivra {

// The native objects that can die while scripts still hold pointer handles to them (game
// objects, components, sprites, data nodes). Each one is listed from its construction to its
// destruction under a serial number that is never given out again, so that a pointer handle,
// which keeps the serial its object had when the handle was made, reads as null once that
// object is gone, also when a new object was built in its memory since. Objects that are not
// listed (types, event records, the engine's systems) are not checked. Main thread only.
class LiveObjects {
public:
    // Lists the object under a new serial.
    static void Add(const void* object);
    static void Remove(const void* object);
    // The serial of the listed object at the address; 0 when none is listed there.
    static uint64_t SerialOf(const void* object);
};

// A native object held by a native owner that does not keep it alive: it gives the object only
// while the object it was taken from still lives. An object that is not listed in LiveObjects
// is given as long as it is held.
template <typename T>
class LiveReference {
public:
    LiveReference() = default;
    LiveReference(T* object) : object(object), serial(LiveObjects::SerialOf(object)) {}

    T* Get() const { return serial == 0 || LiveObjects::SerialOf(object) == serial ? object : nullptr; }

private:
    T* object = nullptr;
    uint64_t serial = 0;
};

}  // namespace Mivra
