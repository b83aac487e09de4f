/*
 * Watches reference counts and deletion to pin down how LibraryRef shares ownership of a Library.
 * Deletion is observed from outside through a bool that a type owned by the library sets in its
 * destructor, so the flag turns true when the library goes and takes its types along. The last
 * test applies the same counting to the references that Module objects take on the core library.
 */
#include <gtest/gtest.h>

#include "script/types/AnyType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/Library.hpp"
#include "script/types/LibraryRef.hpp"
#include "script/types/Module.hpp"
#include "support/Array.hpp"

namespace Mivra {
namespace {

// A type that reports its deletion, which comes with its library's.
class WatchedType : public AnyType {
public:
    explicit WatchedType(bool& deleted) : deleted(deleted) {}
    ~WatchedType() override { deleted = true; }

private:
    bool& deleted;
};

// The flag is held by reference until the library is deleted, so the caller must declare it before
// the LibraryRef that takes this pointer.
Library* WatchedLibrary(bool& deleted) {
    auto* library = new Library();
    library->OwnedTypes.PushBack(new WatchedType(deleted));
    return library;
}

TEST(LibraryRefTest, TheLastReleaseDeletesTheLibraryWhicheverOrderTheReferencesGo) {
    for (bool releaseFirstTakenFirst : {true, false}) {
        bool deleted = false;
        LibraryRef first(WatchedLibrary(deleted));
        LibraryRef second = first;
        EXPECT_EQ(first->CountReferences(), 2u);
        (releaseFirstTakenFirst ? first : second).Reset();
        EXPECT_FALSE(deleted);
        EXPECT_EQ((releaseFirstTakenFirst ? second : first)->CountReferences(), 1u);
        (releaseFirstTakenFirst ? second : first).Reset();
        EXPECT_TRUE(deleted);
        EXPECT_TRUE(first.IsEmpty() && second.IsEmpty());
    }
}

TEST(LibraryRefTest, AssigningTheSameLibraryChangesNothingAndAnotherMovesTheReference) {
    bool firstDeleted = false;
    bool secondDeleted = false;
    LibraryRef reference(WatchedLibrary(firstDeleted));
    LibraryRef sameLibrary = reference;
    LibraryRef& alias = reference;
    // Going through an alias makes this a true self-assignment. Releasing the old library before
    // taking the new one could delete it here if this were the last reference.
    reference = alias;
    reference = sameLibrary;
    EXPECT_EQ(reference->CountReferences(), 2u);

    LibraryRef other(WatchedLibrary(secondDeleted));
    reference = other;
    // The first library was still held by sameLibrary, so this assignment drops its last
    // reference. The second library is now held by other, reference and sameLibrary, hence 3.
    sameLibrary = other;
    EXPECT_TRUE(firstDeleted);
    EXPECT_EQ(other->CountReferences(), 3u);

    LibraryRef empty;
    reference = empty;
    sameLibrary.Reset();
    // The second Reset acts on an empty reference and must not release again: the count goes from
    // 3 to 2 by the empty assignment, to 1 by the first Reset, and stays there.
    sameLibrary.Reset();
    EXPECT_EQ(other->CountReferences(), 1u);
    EXPECT_FALSE(secondDeleted);
}

TEST(LibraryRefTest, GrowingAnArrayOfReferencesKeepsEveryCount) {
    bool deleted = false;
    LibraryRef held(WatchedLibrary(deleted));
    Vorn::Array<LibraryRef> references;
    for (uint32_t i = 1; i <= 20; ++i) {
        references.PushBack(held);
        EXPECT_EQ(held->CountReferences(), i + 1);
    }
    // Indexing yields a pointer to the slot, which Erase takes as its start along with a count. Of
    // 20 array references plus held, 21 - 5 = 16 remain.
    references.Erase(references[0], 5);
    EXPECT_EQ(held->CountReferences(), 16u);
    references.Clear();
    EXPECT_EQ(held->CountReferences(), 1u);
    EXPECT_FALSE(deleted);
}

TEST(ModuleTest, ANewModuleHoldsOneReferenceToTheCoreLibrary) {
    LibraryRef core = Core::GetInstance().GetLibrary();
    // The core library is shared with other holders, core itself among them, so the test compares
    // with a starting count instead of a fixed number.
    uint32_t before = core->CountReferences();
    Module first;
    Module second;
    ASSERT_EQ(first.Size(), 1u);
    EXPECT_EQ(first[0]->Get(), core.Get());
    EXPECT_EQ(second[0]->Get(), core.Get());
    EXPECT_EQ(core->CountReferences(), before + 2);
    EXPECT_EQ(core->Name, Vorn::String("Core"));
}

}  // namespace
}  // namespace Mivra
