/*
 * Keeps a reference's list node and its library pointer in step, so that both are set or both are
 * clear between calls.
 */
#include "script/types/LibraryRef.hpp"

#include "script/types/Library.hpp"

namespace Mivra {

LibraryRef::LibraryRef(Library* library) : library(library) {
    if (library != nullptr) link.InsertBefore(&library->References);
}

LibraryRef::LibraryRef(const LibraryRef& other) : LibraryRef(other.library) {}

LibraryRef& LibraryRef::operator=(const LibraryRef& other) {
    // Without this test, assigning the sole reference to itself would delete the library inside
    // Reset.
    if (library == other.library) return *this;
    Reset();
    library = other.library;
    if (library != nullptr) link.InsertBefore(&library->References);
    return *this;
}

void LibraryRef::Reset() {
    if (library == nullptr) return;
    Release();
    library = nullptr;
}

void LibraryRef::Release() {
    // Unlinking comes first, because a list still holding this node would not count as alone.
    link.Unlink();
    if (library->References.IsAlone()) delete library;
}

}  // namespace Mivra
