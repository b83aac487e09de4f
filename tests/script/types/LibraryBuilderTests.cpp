/*
 * Builds small libraries with LibraryBuilder and checks what ends up in them: shared signatures,
 * stack frames, field layouts, generated accessors, extension members and templates. The fixture
 * starts a fresh builder with one class and one value type, and each test adds members to these
 * and reads them back through the types or the library. CreateLibrary completes the work and hands
 * the library over, so tests that look at an unfinished library use GetLibrary before that call. A
 * derived fixture goes on to run generated field accessors on a real object in memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "script/LiveObjectCheck.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Field.hpp"
#include "script/types/IndirectionType.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/NativeTypes.hpp"
#include "script/types/Property.hpp"
#include "script/types/Variable.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/PointerManager.hpp"
#include "script/vm/StringManager.hpp"
#include "script/vm/ValueLayout.hpp"

namespace Mivra {
namespace {

using Vorn::String;

// Does nothing, because most tests only store the function. A second one exists so that a getter
// and a setter can be told apart by address.
void Native(Call&, ExceptionReport&) {}

void OtherNative(Call&, ExceptionReport&) {}

// The default description, for functions that take no part in native virtual calls.
const NativeVirtualInfo NotVirtual{};

// Values that hold pointers start at a multiple of the pointer alignment, all others at a
// multiple of 4 bytes.
int32_t PointerAligned(int32_t offset) {
    // Rounds up with integer division. With an alignment of 8, an offset of 20 gives 27 / 8 * 8 =
    // 24, and 24 stays 24.
    int32_t alignment = alignof(Handle);
    return (offset + alignment - 1) / alignment * alignment;
}

// A builder for a library of the test, with the Core library's types at hand.
class LibraryBuilderTest : public testing::Test {
protected:
    // Has to stay the first member: sprite and vector below are made by it, and members are
    // initialised in the order of their declaration.
    LibraryBuilder builder{String("Test")};
    BoundType* boolean = TypeId<bool>();
    BoundType* integer = TypeId<int32_t>();
    BoundType* real = TypeId<float>();
    BoundType* real3 = TypeId<Real3>();
    BoundType* doubleReal = TypeId<double>();
    BoundType* string = TypeId<String>();
    BoundType* voidType = Core::GetVoidType();
    // Belongs to the builder's library, unlike the types above, which the Core library owns. The
    // size is fixed at 24 bytes, so fields can be bound at given offsets.
    BoundType* sprite = builder.CreateBoundType(String("Sprite"), BoundType::ReferenceType, 24, 0);
    BoundType* vector = builder.CreateBoundType(String("Vector"), BoundType::ValueType, 8, 0);
};

TEST_F(LibraryBuilderTest, OneSignatureGivesOneDelegateTypeAndParameterNamesArePartOfIt) {
    DelegateType* ab = builder.GetDelegateType(TwoParameters(real, String("a"), real, String("b")), voidType);
    // The short form of TwoParameters gives both names the one type, so it describes the same
    // signature as the long form above and has to find the same object.
    EXPECT_EQ(builder.GetDelegateType(TwoParameters(real, String("a"), String("b")), voidType), ab);
    // The types are equal here and only the second name differs, which is enough for another
    // delegate type.
    EXPECT_NE(builder.GetDelegateType(TwoParameters(real, String("a"), String("c")), voidType), ab);
    EXPECT_NE(builder.GetDelegateType(TwoParameters(real, String("a"), String("b")), real), ab);
    EXPECT_EQ(ab->SourceLibrary, builder.GetLibrary());
}

TEST_F(LibraryBuilderTest, InstanceFunctionsOfValueTypesGetARefThisAndOfClassesTheClass) {
    Function* onVector = builder.AddBoundFunction(vector, String("Length"), Native, {}, real, 0, NotVirtual);
    Function* onSprite = builder.AddBoundFunction(sprite, String("Hide"), Native, {}, voidType, 0, NotVirtual);
    Function* onStatic = builder.AddBoundFunction(sprite, String("Count"), Native, {}, integer,
                                                  LibraryBuilder::StaticOption, NotVirtual);

    // A value type has no handle of its own to pass, so its this is a reference type that wraps
    // Vector. The class below passes itself directly.
    auto* refVector = dynamic_cast<IndirectionType*>(onVector->This->ResultType);
    ASSERT_NE(refVector, nullptr);
    EXPECT_EQ(refVector->ReferencedType, vector);
    // Asking again finds the reference type made for this, so one value type has one such type.
    EXPECT_EQ(builder.GetIndirectionType(vector), refVector);
    EXPECT_EQ(builder.GetIndirectionType(sprite), nullptr);
    EXPECT_EQ(onSprite->This->ResultType, sprite);
    EXPECT_EQ(onSprite->This->Name, String("this"));
    EXPECT_EQ(onStatic->This, nullptr);
    EXPECT_EQ(sprite->GetOverloadedStaticFunctions(String("Count"))->Size(), 1u);
}

// The expected frame is the return value at 0, then the parameters in order, then the this handle.
// For (Boolean, Real) without a return value, the Boolean takes 1 byte rounded up to 4, the Real
// starts at 4 and this at 8. For (DoubleReal) : Real3, the return value fills 12 bytes, the
// parameter ends at 20, and this moves up to the next multiple of the pointer alignment.
TEST_F(LibraryBuilderTest, FramesHoldTheReturnValueTheParametersAndThisEachRoundedToFourBytes) {
    struct Case {
        const char* what;
        ParameterList parameters;
        Type* returnType;
        std::vector<int32_t> parameterOffsets;
        int32_t thisOffset;
    };
    const Case cases[] = {
        {"(Boolean, Real)", TwoParameters(boolean, real), voidType, {0, 4}, 8},
        {"(DoubleReal) : Real3", OneParameter(doubleReal), real3, {12}, PointerAligned(20)},
        {"(String, Boolean) : Boolean", TwoParameters(string, boolean), boolean,
         {PointerAligned(4), PointerAligned(4) + int32_t{HandleSize}},
         PointerAligned(PointerAligned(4) + int32_t{HandleSize} + 4)},
    };
    std::vector<Function*> functions;
    for (const Case& c : cases)
        functions.push_back(builder.AddBoundFunction(sprite, String(c.what), Native, c.parameters, c.returnType, 0,
                                                     NotVirtual));
    Function* asStatic = builder.AddBoundFunction(sprite, String("Static"), Native, cases[0].parameters, voidType,
                                                  LibraryBuilder::StaticOption, NotVirtual);
    // The frame offsets are read after this call. The builder gives its library up here, so the
    // local reference has to last while the functions are in use.
    LibraryRef library = builder.CreateLibrary();

    for (size_t i = 0; i < functions.size(); ++i) {
        const Case& c = cases[i];
        DelegateType* signature = functions[i]->FunctionType;
        for (size_t p = 0; p < c.parameterOffsets.size(); ++p)
            EXPECT_EQ(signature->Parameters[static_cast<uint32_t>(p)]->StackOffset, c.parameterOffsets[p]) << c.what;
        EXPECT_EQ(signature->ThisStackOffset, c.thisOffset) << c.what;
        // The total of the signature stops where this begins. The handle for this is counted only
        // in the function's RequiredStackSize.
        EXPECT_EQ(signature->TotalStackSize, c.thisOffset) << c.what;
        EXPECT_EQ(functions[i]->This->StackOffset, c.thisOffset) << c.what;
        EXPECT_EQ(functions[i]->RequiredStackSize, static_cast<uint32_t>(c.thisOffset) + HandleSize) << c.what;
    }
    // A static function has no this, so the same two parameters need just their two slots of 4
    // bytes.
    EXPECT_EQ(asStatic->RequiredStackSize, 8u);
}

TEST_F(LibraryBuilderTest, ANativeClassBoundThroughTheBuilderHasItsMembersOffsetsAndLayout) {
    Field* speed = builder.AddBoundField(sprite, String("Speed"), real, 4, 0);
    Field* frames = builder.AddBoundField(sprite, String("Frames"), integer, 8, 0);
    // The setter comes before the getter in the arguments: Native becomes Set and OtherNative
    // becomes Get, as the checks below confirm.
    Property* visible = builder.AddBoundGetterSetter(sprite, String("Visible"), boolean, Native, OtherNative, 0);
    Function* move = builder.AddBoundFunction(sprite, String("Move"), Native, TwoParameters(real, String("x"), String("y")),
                                              voidType, 0, NotVirtual);
    Function* constructor = builder.AddBoundConstructor(sprite, Native, OneParameter(integer, String("frames")));
    Function* destructor = builder.AddBoundDestructor(sprite, Native);
    // A field whose getter is bound already keeps it; only its setter is made.
    Field* name = builder.CreateField(sprite, String("Name"), string, 12, 0);
    name->Get = builder.CreateRawFunction(sprite, String("ReadName"), Native, {}, string, 0, NotVirtual);
    sprite->AddField(name);

    LibraryRef reference = builder.CreateLibrary();
    Library* library = reference.Get();
    // The finished library now belongs to the returned reference, and the builder has none left.
    EXPECT_EQ(builder.GetLibrary(), nullptr);
    EXPECT_EQ(library->Name, String("Test"));
    EXPECT_EQ(library->TypesByName.FindValue(String("Sprite"), nullptr), sprite);
    EXPECT_EQ(sprite->SourceLibrary, library);
    for (Function* function : library->OwnedFunctions) EXPECT_EQ(function->SourceLibrary, library);

    EXPECT_EQ(sprite->GetInstanceField(String("Speed")), speed);
    EXPECT_EQ(speed->Offset, 4);
    EXPECT_EQ(frames->Offset, 8);
    for (Field* field : {speed, frames}) {
        for (Function* accessor : {field->Get, field->Set}) {
            ASSERT_NE(accessor, nullptr);
            EXPECT_EQ(accessor->IsHidden, 1);
            // A generated accessor finds its field through this address, so the field has to live
            // as long as the accessor. The getter bound by hand further down keeps a UserData of
            // 0.
            EXPECT_EQ(accessor->UserData, reinterpret_cast<uintptr_t>(field));
            // Accessors are filed among the type's functions as well, so a lookup by the bracketed
            // name finds them, although they are marked hidden.
            EXPECT_EQ(*sprite->GetOverloadedInstanceFunctions(accessor->Name)->Back(), accessor);
        }
    }
    EXPECT_EQ(speed->Get->Name, String("[GetSpeed]"));
    EXPECT_EQ(speed->Set->ToString(), String("[SetSpeed](value : Real)"));
    EXPECT_EQ(name->Get->Name, String("ReadName"));
    EXPECT_EQ(name->Get->UserData, 0u);
    EXPECT_EQ(name->Set->Name, String("[SetName]"));

    EXPECT_EQ(sprite->GetInstanceGetterSetter(String("Visible")), visible);
    EXPECT_EQ(visible->Get->Name, String("[GetVisible]"));
    EXPECT_EQ(visible->Get->BoundFunction, OtherNative);
    EXPECT_EQ(visible->Set->BoundFunction, Native);
    EXPECT_EQ(visible->Set->IsHidden, 1);

    EXPECT_EQ(move->ToString(), String("Move(x : Real, y : Real)"));
    // The two Real parameters take 4 bytes each, and the this handle follows them at 8.
    EXPECT_EQ(move->RequiredStackSize, 8 + HandleSize);
    EXPECT_EQ(*sprite->GetConstructors()->Back(), constructor);
    EXPECT_EQ(constructor->Name, String("[Constructor]"));
    // A constructor reserves no space for a return value, so its first parameter starts the frame.
    EXPECT_EQ(constructor->FunctionType->Parameters[0]->StackOffset, 0);
    EXPECT_EQ(sprite->GetDestructor(), destructor);
    EXPECT_EQ(destructor->Name, String("[Destructor]"));
}

TEST_F(LibraryBuilderTest, AScriptClassIsLaidOutAfterItsBaseWithEmbeddedStructsFirst) {
    // A size of 10 is deliberately no multiple of 4, so that the rounding before the first derived
    // field shows.
    BoundType* base = builder.CreateBoundType(String("Base"), BoundType::ReferenceType, 10, 0);
    // A size of -1 asks for the size to be worked out from the fields, which is why their offsets
    // are given as 0 below.
    BoundType* pair = builder.CreateBoundType(String("Pair"), BoundType::ValueType, -1, 0);
    builder.AddBoundField(pair, String("First"), real, 0, 0);
    builder.AddBoundField(pair, String("Second"), real, 0, 0);
    BoundType* derived = builder.CreateBoundType(String("Derived"), BoundType::ReferenceType, -1, 0);
    derived->BaseType = base;
    DelegateType* callback = builder.GetDelegateType({}, voidType);
    // The size is the room a field takes in the layout, so the Boolean counts as 4 bytes and not
    // as 1.
    struct Member {
        const char* name;
        Type* type;
        int32_t size;
        bool holdsPointers;
    };
    const Member members[] = {{"Speed", real, 4, false},
                              {"Label", string, int32_t{HandleSize}, true},
                              {"Span", pair, 8, false},
                              {"Done", callback, int32_t{DelegateSize}, true},
                              {"Flag", boolean, 4, false}};
    for (const Member& member : members) builder.AddBoundField(derived, String(member.name), member.type, 0, 0);

    ComputeTypeLayout(derived);

    // Only Derived was passed in, yet Pair has its size as well: an embedded value type has to be
    // laid out before the class around it. The base has a given size and keeps it.
    EXPECT_EQ(pair->Size, 8);
    EXPECT_EQ(base->Size, 10);
    // In memory the fields follow each other from the end of the base, rounded up to 12.
    std::vector<std::pair<int32_t, const Member*>> placed;
    for (const Member& member : members)
        placed.push_back({derived->GetInstanceField(String(member.name))->Offset, &member});
    // Memory order need not be declaration order, so the fields are sorted by offset before the
    // gaps between them are checked.
    std::sort(placed.begin(), placed.end());
    int32_t next = 12;
    for (const auto& [offset, member] : placed) {
        // Only fields that hold pointers may leave a gap before them. Every other field starts
        // exactly where the previous one ended.
        EXPECT_EQ(offset, member->holdsPointers ? PointerAligned(next) : next) << member->name;
        next = offset + member->size;
    }
    // The size ends with the last field, with no padding added behind it.
    EXPECT_EQ(derived->Size, next);
    // Fields that hold a handle and fields that hold a delegate are listed separately, by offset.
    // Label and Done are the only ones of their kinds, and Span adds nothing because its two
    // members are plain Reals.
    ASSERT_EQ(derived->HandleFieldOffsets.Size(), 1u);
    EXPECT_EQ(*derived->HandleFieldOffsets[0], derived->GetInstanceField(String("Label"))->Offset);
    ASSERT_EQ(derived->DelegateFieldOffsets.Size(), 1u);
    EXPECT_EQ(*derived->DelegateFieldOffsets[0], derived->GetInstanceField(String("Done"))->Offset);
}

TEST_F(LibraryBuilderTest, FieldsAddedAfterTheAccessorsWereGeneratedGetTheirsWithTheSameSignatures) {
    Field* speed = builder.AddBoundField(sprite, String("Speed"), real, 4, 0);
    // Runs a first pass by hand, so that the later fields have to be picked up by the pass within
    // CreateLibrary.
    builder.GenerateFieldAccessors();
    Function* speedGetter = speed->Get;
    Field* height = builder.AddBoundField(sprite, String("Height"), real, 8, 0);
    Field* frames = builder.AddBoundField(sprite, String("Frames"), integer, 12, 0);
    // A field without an owner gets no accessors, since there is no type to add them to.
    Field* ownerless = builder.CreateField(nullptr, String("Lost"), real, 0, 0);
    uint32_t madeBefore = builder.GetLibrary()->OwnedFunctions.Size();
    LibraryRef reference = builder.CreateLibrary();

    EXPECT_EQ(speed->Get, speedGetter) << "a field keeps the accessors it has";
    // Height and Frames get a getter and a setter each, which makes 4. Speed already has its pair
    // and the field without an owner is left out.
    EXPECT_EQ(reference->OwnedFunctions.Size(), madeBefore + 4);
    EXPECT_EQ(ownerless->Get, nullptr);
    EXPECT_EQ(ownerless->Set, nullptr);
    for (Field* field : {height, frames}) {
        EXPECT_EQ(field->Get->Name, BuildGetterName(field->Name.All()));
        EXPECT_EQ(field->Get->FunctionType->Return, field->PropertyType);
        EXPECT_EQ(field->Get->FunctionType->Parameters.Size(), 0u);
        EXPECT_EQ(field->Set->Name, BuildSetterName(field->Name.All()));
        EXPECT_EQ(field->Set->FunctionType->Parameters[0]->ParameterType, field->PropertyType);
    }
    // One signature gives one delegate type, in whichever pass its accessor was made.
    EXPECT_EQ(height->Get->FunctionType, speed->Get->FunctionType);
    EXPECT_EQ(height->Set->FunctionType, speed->Set->FunctionType);
    // Reading an Integer returns another type than reading a Real, so this getter cannot share the
    // signature.
    EXPECT_NE(frames->Get->FunctionType, speed->Get->FunctionType);
    EXPECT_EQ(height->Set->RequiredStackSize, speed->Set->RequiredStackSize);
}

TEST_F(LibraryBuilderTest, AccessorsMadeLaterOrNotAtAllAreLeftOut) {
    // The marker and a null function look the same in the result: neither makes a function, and
    // both accessors stay null.
    Property* later = builder.CreateGetterSetter(sprite, String("Later"), real, AccessorMadeLater, AccessorMadeLater, 0);
    Property* none = builder.CreateGetterSetter(sprite, String("None"), real, nullptr, nullptr, 0);
    for (Property* property : {later, none}) {
        EXPECT_EQ(property->Get, nullptr);
        EXPECT_EQ(property->Set, nullptr);
    }
    EXPECT_EQ(builder.GetLibrary()->OwnedFunctions.Size(), 0u);
}

TEST_F(LibraryBuilderTest, FunctionsWithANullOwnerOrAnInconsistentNativeVirtualDescriptionAreRefused) {
    // Only its address is used, as a routine that is present.
    int thunk = 0;
    struct Case {
        const char* what;
        BoundType* owner;
        // A slot, a routine and a guid belong together. A description with just some of them is
        // refused, and -1 and the value with all bits set stand for a missing slot and a missing
        // guid.
        NativeVirtualInfo info;
        bool made;
    };
    const Case cases[] = {
        {"no owner", nullptr, {}, false},
        {"a routine without a slot", sprite, {-1, &thunk, 7}, false},
        {"a slot without a routine", sprite, {3, nullptr, 7}, false},
        {"a slot without a guid", sprite, {3, &thunk, ~uint64_t{0}}, false},
        {"a native virtual function", sprite, {3, &thunk, 7}, true},
    };
    for (const Case& c : cases) {
        uint32_t madeBefore = builder.GetLibrary()->OwnedFunctions.Size();
        Function* function = builder.AddBoundFunction(c.owner, String("Draw"), Native, {}, voidType, 0, c.info);
        EXPECT_EQ(function != nullptr, c.made) << c.what;
        // A refused function must leave no trace in the library, so the count grows by one for the
        // last case only.
        EXPECT_EQ(builder.GetLibrary()->OwnedFunctions.Size(), madeBefore + (c.made ? 1 : 0)) << c.what;
        if (function != nullptr) {
            EXPECT_EQ(function->IsVirtual, 1) << c.what;
        }
    }
    // All cases use the name Draw, so a refused one that was still added to the type would show up
    // here as an extra overload.
    EXPECT_EQ(sprite->GetOverloadedInstanceFunctions(String("Draw"))->Size(), 1u);
}

TEST_F(LibraryBuilderTest, ExtensionPropertiesAreFiledInTheLibraryByTheExtendedTypesIdentity) {
    Property* first = builder.AddExtensionGetterSetter(vector, String("Area"), real, Native, Native, 0);
    // The same name on the same type, this time an Integer with a getter but no setter.
    Property* second = builder.AddExtensionGetterSetter(vector, String("Area"), integer, nullptr, Native, 0);
    Library* library = builder.GetLibrary();

    const auto& properties = library->InstanceExtensionProperties.FindPair(vector->Hash())->value;
    // The second property does not replace the first in the table, yet its getter is added as a
    // further overload below. There is one setter because only the first property has one.
    EXPECT_EQ(properties.FindValue(String("Area"), nullptr), first);
    const auto& functions = library->InstanceExtensionFunctions.FindPair(vector->Hash())->value;
    const Vorn::Array<Function*>& getters = functions.FindPair(String("[GetArea]"))->value;
    ASSERT_EQ(getters.Size(), 2u);
    EXPECT_EQ(*getters[1], second->Get);
    EXPECT_EQ(functions.FindPair(String("[SetArea]"))->value.Size(), 1u);
    EXPECT_EQ(library->StaticExtensionProperties.Count(), 0u);
    // The extended type itself stays as it was, so extension members can be found only through the
    // library.
    EXPECT_EQ(vector->GetInstanceGetterSetter(String("Area")), nullptr);
    EXPECT_EQ(vector->GetOverloadedInstanceFunctions(String("[GetArea]")), nullptr);
}

TEST_F(LibraryBuilderTest, TheFirstTemplateOfANameKeepsIt) {
    // Never needs to make a type, because the test looks only at the registration.
    auto makeNothing = [](LibraryBuilder&, const String&, const String&, const Vorn::Array<Type*>&,
                          uintptr_t) -> BoundType* { return nullptr; };
    Vorn::Array<String> one;
    one.PushBack(String("Type"));
    Vorn::Array<String> two = one;
    two.PushBack(String("Value"));
    builder.AddTemplateInstantiator(String("Box"), makeNothing, one, 5);
    // Both the parameter list and the user data differ from the first registration, so a partial
    // overwrite would show as well.
    builder.AddTemplateInstantiator(String("Box"), makeNothing, two, 6);
    const TemplateInstantiator& box = builder.GetLibrary()->TemplateInstantiators.FindPair(String("Box"))->value;
    EXPECT_EQ(box.UserData, 5u);
    EXPECT_EQ(box.TemplateParameters.Size(), 1u);
    EXPECT_EQ(box.Name, String("Box"));
}

// The lists of a type stay with the library's other objects; a table that grows past its
// first size moves the lists of overloads, which keep every function.
TEST_F(LibraryBuilderTest, ATypesMemberListsLieOnTheLibraryHeapAndSurviveTheTableGrowing) {
    // Valid as long as the library lives, which here is the whole test because CreateLibrary is
    // not called.
    Vorn::Memory::Heap* libraryHeap = &builder.GetLibrary()->ObjectHeap;
    std::vector<std::pair<Function*, Function*>> overloads;
    // Forty names with two overloads each give the 80 functions expected below, enough names to
    // make the table grow.
    for (int i = 0; i < 40; ++i) {
        const String name = String::Format("Move%d", i);
        Function* plain = builder.AddBoundFunction(sprite, name, Native, {}, voidType, 0, NotVirtual);
        Function* byAmount =
            builder.AddBoundFunction(sprite, name, Native, OneParameter(real, String("by")), voidType, 0, NotVirtual);
        overloads.emplace_back(plain, byAmount);
    }
    EXPECT_EQ(sprite->AllFunctions.GetHeap(), libraryHeap);
    EXPECT_EQ(sprite->Attributes.GetHeap(), libraryHeap);
    EXPECT_EQ(sprite->AllFunctions.Size(), 80u);
    for (int i = 0; i < 40; ++i) {
        const Vorn::Array<Function*>* found = sprite->GetOverloadedInstanceFunctions(String::Format("Move%d", i));
        ASSERT_NE(found, nullptr);
        ASSERT_EQ(found->Size(), 2u);
        // The order of registration is kept within a name: first the overload without parameters,
        // then the one that takes a Real.
        EXPECT_EQ(*(*found)[0], overloads[i].first);
        EXPECT_EQ(*(*found)[1], overloads[i].second);
        EXPECT_EQ(overloads[i].first->Attributes.GetHeap(), libraryHeap);
    }
}

TEST(LibraryBuilderLifetimeTest, ABuilderDestroyedBeforeItsLibraryWasCreatedTakesEverythingWithIt) {
    // Declared before the builder and therefore destroyed after it, when the builder has already
    // released its library.
    LiveObjectCheck check;
    LibraryBuilder builder{String("Abandoned")};
    BoundType* owner = builder.CreateBoundType(String("Thing"), BoundType::ValueType, 4, 0);
    builder.AddBoundField(owner, String("Size"), TypeId<float>(), 0, 0);
    builder.AddBoundGetterSetter(owner, String("Name"), TypeId<String>(), Native, Native, 0);
    builder.AddBoundFunction(owner, String("Grow"), Native, OneParameter(TypeId<float>(), String("by")),
                             Core::GetVoidType(), 0, NotVirtual);
    builder.AddExtensionGetterSetter(owner, String("Age"), TypeId<int32_t>(), Native, Native, 0);
    // Adds generated accessors to the abandoned objects too, since without CreateLibrary they
    // would not have been made.
    builder.GenerateFieldAccessors();
}

// The generated accessors are natives called like any other: this handle, return slot, argument.
class FieldAccessorTest : public LibraryBuilderTest {
protected:
    // The native memory that the bound class describes. The fields are bound with offsetof, so the
    // struct may be rearranged without changing the tests.
    struct Object {
        int32_t padding;
        int32_t frames;
        // Raw bytes instead of a Handle member, so SetUp has to construct the handle and TearDown
        // has to destroy it.
        alignas(Handle) unsigned char label[HandleSize];
    };

    void SetUp() override {
        frames = builder.AddBoundField(sprite, String("Frames"), integer, offsetof(Object, frames), 0);
        label = builder.AddBoundField(sprite, String("Label"), string, offsetof(Object, label), 0);
        library = builder.CreateLibrary();
        new (object.label) Handle();
    }

    // Runs before the members of the fixture are destroyed, so the string manager is still there
    // when the handle lets go of its text.
    void TearDown() override { reinterpret_cast<Handle*>(object.label)->~Handle(); }

    // A call of the accessor whose this handle refers to the object.
    std::unique_ptr<Call> CallOf(Function* accessor) {
        auto call = std::make_unique<Call>(accessor, &state);
        Handle self;
        self.StoredType = sprite;
        // The object lives in the fixture and not on a script heap, so the this handle uses the
        // pointer manager.
        self.Manager = &pointers;
        pointers.ObjectToHandle(&object, self);
        call->SetHandle(Call::ThisIndex, self);
        return call;
    }

    Handle StringHandle(const String& text) {
        Handle handle;
        handle.StoredType = string;
        handle.Manager = &strings;
        // The cast is needed because ObjectToHandle takes a pointer to a String that is not const.
        strings.ObjectToHandle(const_cast<String*>(&text), handle);
        return handle;
    }

    PointerManager pointers;
    StringManager strings;
    ExecutableState state;
    Field* frames = nullptr;
    Field* label = nullptr;
    LibraryRef library;
    Object object{};
};

TEST_F(FieldAccessorTest, TheGetterCopiesTheFieldIntoTheReturnSlot) {
    object.frames = 42;
    std::unique_ptr<Call> call = CallOf(frames->Get);
    ExceptionReport report;
    call->Invoke(report);
    EXPECT_FALSE(report.HasPendingException());
    EXPECT_EQ(call->Get<int32_t>(Call::ReturnIndex), 42);
}

TEST_F(FieldAccessorTest, TheSetterReleasesTheOldValueAndKeepsACopyOfTheArgument) {
    String oldText("old");
    String newText("new");
    *reinterpret_cast<Handle*>(object.label) = StringHandle(oldText);
    // One reference is the local variable and the other is the handle in the object.
    EXPECT_EQ(oldText.ReferenceCount(), 2);
    {
        // The call keeps its own copy of the argument, so it has to be gone before the reference
        // counts are read below.
        std::unique_ptr<Call> call = CallOf(label->Set);
        call->Set(0, newText);
        ExceptionReport report;
        call->Invoke(report);
        EXPECT_FALSE(report.HasPendingException());
    }
    // Back to the local variable alone, so the setter has released the handle it overwrote.
    EXPECT_EQ(oldText.ReferenceCount(), 1);
    // The local variable and the field each hold one reference, and the one from the call's
    // argument has ended with the call.
    EXPECT_EQ(newText.ReferenceCount(), 2);
    EXPECT_EQ(*static_cast<String*>(reinterpret_cast<Handle*>(object.label)->Dereference()), newText);
}

}  // namespace
}  // namespace Mivra
