#pragma once

#include "support/Memory.hpp"

namespace Mivra {

class Library;

// A counted reference to a Library. The reference is itself a node of the library's list of
// references, so that list's length is the library's reference count; the library is deleted
// when its last reference is released. Because its neighbours point at it, a reference is
// never moved as raw bytes: containers copy it (linking a new node) and destroy the old one.
class LibraryRef {
public:
    // An empty reference.
    LibraryRef() = default;
    // Links a new reference at the end of the library's list; null gives an empty reference.
    explicit LibraryRef(Library* library);
    LibraryRef(const LibraryRef& other);
    // Does nothing when both refer to the same library; otherwise releases the old library and
    // refers to the other's.
    LibraryRef& operator=(const LibraryRef& other);
    ~LibraryRef() { Reset(); }

    // Releases the library, when there is one, and leaves the reference empty.
    void Reset();

    Library* Get() const { return library; }
    Library* operator->() const { return library; }
    bool IsEmpty() const { return library == nullptr; }

private:
    // Unlinks the node and deletes the library when no other reference is left.
    void Release();

    Vorn::LinkBase link;
    Library* library = nullptr;
};

}  // namespace Mivra
