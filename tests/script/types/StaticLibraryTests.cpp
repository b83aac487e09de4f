/*
 * Tests how static libraries are built in dependency order and how native types come into being on
 * demand inside them. Two test libraries register themselves during static initialization and are
 * built by the language set-up, with one asking for a type of the other before that other has had
 * its turn. The remaining tests use a private registry and libraries that log their names, so the
 * build order can be read from the log. A library gives out references once it is built, and
 * registering one after the build has no effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/Library.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/StaticLibrary.hpp"
#include "script/types/StaticLibraryRegistry.hpp"
#include "script/types/TypeId.hpp"

namespace Mivra {

// Native types of two libraries of the test, built by the language set-up like the game's.
struct Gear;
struct Wheel;
struct Sprocket;
struct Turbine;

namespace {

using Vorn::String;

// The derived class passes itself as T, so each one gets its own single instance, made at the
// first call. Core is added as a dependency in the shared constructor, so it is built before any
// of these libraries.
template <typename T>
class TestLibrary : public StaticLibrary {
public:
    static T& GetInstance() {
        static T instance;
        return instance;
    }

protected:
    explicit TestLibrary(const char* name) : StaticLibrary(String(name)) {
        Dependencies.PushBack(&Core::GetInstance());
    }
};

// Owns Gear, Wheel and Sprocket, a kind of Wheel; only Sprocket's setup function is registered.
class TestParts : public TestLibrary<TestParts> {
public:
    TestParts() : TestLibrary("TestParts") { AddSetupFunction(SetupType<Sprocket>); }
};

// Owns Turbine, whose members ask for a Gear while this library is being built. It is made first,
// so it is built before TestParts.
class TestMachines : public TestLibrary<TestMachines> {
public:
    TestMachines() : TestLibrary("TestMachines") { AddSetupFunction(SetupType<Turbine>); }
};

// Plain functions, because the native type records below store a function to call for their
// library and not the library itself.
StaticLibrary& Parts() { return TestParts::GetInstance(); }
StaticLibrary& Machines() { return TestMachines::GetInstance(); }

BoundType* gearSeenByEngine = nullptr;

// Runs while Turbine is being bound, when TestParts has not yet been built. TypeId must then make
// Gear in TestParts and not in the library whose builder is passed here.
void BindEngine(LibraryBuilder&, BoundType*) { gearSeenByEngine = TypeId<Gear>(); }

// The initializer exists for its side effects before main. The comma operator evaluates left to
// right, which fixes that TestMachines is made before TestParts, and the test on build order
// relies on this.
const bool testLibrariesMade = (TestMachines::GetInstance(), TestParts::GetInstance(), true);

}  // namespace

template <>
NativeType& NativeTypeOf<Gear>() {
    static NativeType type{"Gear", 8, BoundType::ReferenceType, nullptr, Parts, nullptr};
    return type;
}

template <>
NativeType& NativeTypeOf<Wheel>() {
    static NativeType type{"Wheel", 16, BoundType::ReferenceType, nullptr, Parts, nullptr};
    return type;
}

template <>
NativeType& NativeTypeOf<Sprocket>() {
    // Asking for Wheel's record here constructs it first, so the base pointer refers to a record
    // that exists, whatever order the types are requested in.
    static NativeType type{"Sprocket", 24, BoundType::ReferenceType, &NativeTypeOf<Wheel>(), Parts, nullptr};
    return type;
}

template <>
NativeType& NativeTypeOf<Turbine>() {
    static NativeType type{"Turbine", 4, BoundType::ValueType, nullptr, Machines, BindEngine};
    return type;
}

namespace {

TEST(NativeTypeTest, ATypeIsMadeOnceInItsOwnLibraryWhoeverAsksAndAfterItsBase) {
    ASSERT_TRUE(testLibrariesMade);
    LibraryRef parts = Parts().GetLibrary();
    LibraryRef machines = Machines().GetLibrary();
    ASSERT_FALSE(parts.IsEmpty());

    BoundType* gear = TypeId<Gear>();
    EXPECT_EQ(gearSeenByEngine, gear);
    EXPECT_EQ(TypeId<Gear>(), gear);
    EXPECT_EQ(gear->SourceLibrary, parts.Get());
    // Turbine's binding asked for Gear while TestMachines was under construction, yet the name
    // must not be filed there.
    EXPECT_EQ(machines->TypesByName.FindValue(String("Gear"), nullptr), nullptr);
    EXPECT_EQ(TypeId<Turbine>()->SourceLibrary, machines.Get());

    std::vector<std::string> partNames;
    for (Type* type : parts->OwnedTypes) partNames.push_back(type->GetTypeName().Data());
    // Gear comes first because Turbine's binding asked for it before TestParts was set up. Setting
    // up Sprocket then makes its base Wheel before Sprocket itself, although neither Gear nor
    // Wheel has a registered setup function.
    EXPECT_EQ(partNames, (std::vector<std::string>{"Gear", "Wheel", "Sprocket"}));
    EXPECT_EQ(TypeId<Sprocket>()->BaseType, TypeId<Wheel>());
}

// A library of a test registry that logs when it is built.
class LoggingLibrary : public StaticLibrary {
public:
    LoggingLibrary(const char* name, std::vector<std::string>& log) : StaticLibrary(String(name)), log(log) {}

    // Replaces the binding step with a log entry, so a name appears once for every time the
    // library is really built.
    void SetupBinding(LibraryBuilder&) override { log.push_back(Name.Data()); }

private:
    std::vector<std::string>& log;
};

class StaticLibraryTest : public testing::Test {
protected:
    std::vector<std::string> Build(std::initializer_list<LoggingLibrary*> libraries) {
        for (LoggingLibrary* library : libraries) registry.Register(library);
        registry.BuildAll();
        return log;
    }

    StaticLibraryRegistry registry;
    // Must stay above the three libraries, which keep a reference to it from their construction
    // on.
    std::vector<std::string> log;
    LoggingLibrary a{"A", log};
    LoggingLibrary b{"B", log};
    LoggingLibrary c{"C", log};
};

TEST_F(StaticLibraryTest, DependenciesAreBuiltFirstWhateverTheRegistrationOrder) {
    a.Dependencies.PushBack(&b);
    c.Dependencies.PushBack(&a);
    // Registration starts with C, which needs A, which needs B, so B is finished first. A is
    // registered twice and still logged once.
    EXPECT_EQ(Build({&c, &a, &b, &a}), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(registry.GetBuildState(), StaticLibrary::Built);
    // The list is emptied by the build, and the builders are released too, so a finished library
    // can no longer be extended through its builder.
    EXPECT_EQ(registry.Libraries.Size(), 0u);
    for (LoggingLibrary* library : {&a, &b, &c}) {
        EXPECT_EQ(library->BuildState, StaticLibrary::Built);
        EXPECT_EQ(library->GetBuilder(), nullptr);
    }
}

TEST_F(StaticLibraryTest, ACycleBuildsBothTheOneReachedSecondFirst) {
    a.Dependencies.PushBack(&b);
    b.Dependencies.PushBack(&a);
    c.Dependencies.PushBack(&a);
    // A is reached first and goes to B. B depends on A, which is already under way, so it is not
    // entered again and B completes, then A, then C. In a cycle one library is therefore built
    // before something it depends on.
    EXPECT_EQ(Build({&a, &b, &c}), (std::vector<std::string>{"B", "A", "C"}));
}

TEST_F(StaticLibraryTest, OnlyTheFirstBuildAndRegistrationsBeforeItCount) {
    Build({&a});
    registry.Register(&b);
    // The registry has already been built, so this second call does nothing, and B stays unbuilt
    // even though it was registered before the call.
    registry.BuildAll();
    EXPECT_EQ(log, (std::vector<std::string>{"A"}));
    EXPECT_EQ(b.BuildState, StaticLibrary::NotBuilt);
}

TEST_F(StaticLibraryTest, EachGetLibraryAfterTheBuildAddsOneReference) {
    EXPECT_TRUE(a.GetLibrary().IsEmpty());
    Build({&a});
    LibraryRef first = a.GetLibrary();
    LibraryRef second = a.GetLibrary();
    EXPECT_EQ(first.Get(), second.Get());
    // Two references are the ones taken above, and the third is kept by the static library itself.
    EXPECT_EQ(first->CountReferences(), 3u);
    EXPECT_EQ(first->Name, String("A"));
}

TEST_F(StaticLibraryTest, ALibraryMadeAfterTheLanguageSetUpIsNeverBuilt) {
    // The fixture constructs its libraries while the test runs, long after the language registry
    // finished. Making one then neither registers nor builds it, and it keeps its builder, unlike
    // a built library.
    ASSERT_EQ(GetStaticLibraryRegistry().GetBuildState(), StaticLibrary::Built);
    EXPECT_EQ(GetStaticLibraryRegistry().Registered.FindPair(&a), nullptr);
    EXPECT_EQ(a.BuildState, StaticLibrary::NotBuilt);
    EXPECT_TRUE(a.BuiltLibrary.IsEmpty());
    EXPECT_NE(a.GetBuilder(), nullptr);
}

}  // namespace
}  // namespace Mivra
