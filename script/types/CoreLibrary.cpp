#include "script/types/CoreLibrary.hpp"

#include <cstdint>
#include <cstring>

#include "script/library/RuneIterator.hpp"
#include "script/library/StringRange.hpp"
#include "script/library/core/CoreTemplates.hpp"
#include "script/library/math/GeometryBinding.hpp"
#include "script/library/math/MathFunctions.hpp"
#include "script/library/math/MatrixTypes.hpp"
#include "script/library/math/QuaternionText.hpp"
#include "script/library/math/ValueMembers.hpp"
#include "script/library/math/VectorConstants.hpp"
#include "script/library/text/FormatC.hpp"
#include "script/library/text/StringFunctions.hpp"
#include "script/library/values/ValueText.hpp"
#include "script/library/values/VectorTypes.hpp"
#include "script/types/AnyType.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/CoreTypes.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/vm/StringManager.hpp"
#include "support/EventData.hpp"
#include "support/EventHandler.hpp"

namespace Mivra {

namespace {

template <typename... Natives>
void FillFamily(Core::Family& family, Vorn::Array<BoundType*>& list) {
    family = {TypeId<Natives>()...};
    for (BoundType* type : family) list.PushBack(type);
}

// Writes the value 1 of an element type (1, 1.0f or true).
template <typename T>
void WriteUnit(void* place) {
    const T unit = static_cast<T>(1);
    std::memcpy(place, &unit, sizeof(T));
}

uint32_t Index(ElementKind kind) { return static_cast<uint32_t>(kind); }

}  // namespace

Core::Core() : StaticLibrary(Vorn::String("Core")) {
    for (SetupFunction function : GetCoreSetupFunctions()) AddSetupFunction(function);
}

Core& Core::GetInstance() {
    static Core instance;
    return instance;
}

BoundType* Core::GetVoidType() { return GetInstance().VoidType; }

BoundType* Core::GetNullType() { return GetInstance().NullType; }

AnyType* Core::GetAnyType() { return GetInstance().AnyTypeInstance; }

Core::~Core() {
    delete DefaultDelegateType;
    EventData::CoreBoundType = nullptr;
    EventHandler::CoreBoundType = nullptr;
}

// Each step relies on the types of the steps before it. The String functions, formatted text
// and parsing follow the String types.
void Core::SetupBinding(LibraryBuilder& builder) {
    FetchValueTypes();
    CreateSpecialTypes(builder);
    FillFamilyTables();
    CreateAnyType(builder);
    RegisterCoreTemplates(builder);
    BindStringTypes(builder);
    BindValueTypes(builder);
    BindMath(builder);
}

// While the library is built, each getter makes its type on first use, so the value types
// exist with their sizes before anything refers to them.
void Core::FetchValueTypes() {
    DoubleIntegerType = TypeId<int64_t>();
    DoubleRealType = TypeId<double>();
    BooleanType = TypeId<bool>();
    Boolean2Type = TypeId<Boolean2>();
    Boolean3Type = TypeId<Boolean3>();
    Boolean4Type = TypeId<Boolean4>();
    IntegerType = TypeId<int32_t>();
    Integer2Type = TypeId<Integer2>();
    Integer3Type = TypeId<Integer3>();
    Integer4Type = TypeId<Integer4>();
    RealType = TypeId<float>();
    Real2Type = TypeId<Real2>();
    Real3Type = TypeId<Real3>();
    Real4Type = TypeId<Real4>();
    QuaternionType = TypeId<Quaternion>();
}

void Core::CreateSpecialTypes(LibraryBuilder& builder) {
    AnyHandleType = builder.CreateBoundType(Vorn::String("AnyHandle"), BoundType::ReferenceType, 0, 0);
    NullType = builder.CreateBoundType(Vorn::String("Null"), BoundType::ReferenceType, 0, 0);
    VoidType = builder.CreateBoundType(Vorn::String("Void"), BoundType::ValueType, 0, 0);
    ErrorType = builder.CreateBoundType(Vorn::String("[ErrorType]"), BoundType::ValueType, 0, 0);
    OverloadedMethodsType =
        builder.CreateBoundType(Vorn::String("[MultipleMethodsOfTheSameName]"), BoundType::ValueType, 0, 0);
    DefaultDelegateType = new DelegateType();
    DefaultDelegateType->Return = VoidType;
    GetCoreTypes().Void = VoidType;
    GetCoreTypes().ErrorType = ErrorType;
}

void Core::FillFamilyTables() {
    FillFamily<bool, Boolean2, Boolean3, Boolean4>(BooleanFamily, BooleanFamilyList);
    FillFamily<int32_t, Integer2, Integer3, Integer4>(IntegerFamily, IntegerFamilyList);
    FillFamily<float, Real2, Real3, Real4>(RealFamily, RealFamilyList);

    ElementTypes[Index(ElementKind::Real)] = RealType;
    ElementTypes[Index(ElementKind::Integer)] = IntegerType;
    ElementTypes[Index(ElementKind::Boolean)] = BooleanType;
    UnitWriters[Index(ElementKind::Real)] = WriteUnit<float>;
    UnitWriters[Index(ElementKind::Integer)] = WriteUnit<int32_t>;
    UnitWriters[Index(ElementKind::Boolean)] = WriteUnit<uint8_t>;
    FamilyTables[Index(ElementKind::Real)] = &RealFamily;
    FamilyTables[Index(ElementKind::Integer)] = &IntegerFamily;
    FamilyTables[Index(ElementKind::Boolean)] = &BooleanFamily;
    MatrixElementTypes = ElementTypes;
}

// The any type is listed among the library's types but has no name in it: scripts reach it
// through the keyword.
void Core::CreateAnyType(LibraryBuilder& builder) {
    AnyTypeInstance = new AnyType();
    builder.GetLibrary()->OwnedTypes.PushBack(AnyTypeInstance);
}

// The String functions return ranges and rune iterators, so those types are made first.
void Core::BindStringTypes(LibraryBuilder& builder) {
    BoundType* rangeType = TypeId<StringRange>();
    BoundType* stringType = TypeId<Vorn::String>();
    TypeId<RuneIterator>();
    stringType->HandleManagerId = StringManager::Id;
    BindStringFunctions(builder);
    BindFormatC(builder);
    StringType = stringType;
    StringRangeType = rangeType;
    BindParseFunctions(builder);
    AttachStringTextHook();
}

// The texts of the value types, the Math type, the vector members and the static constants of
// the families.
void Core::BindValueTypes(LibraryBuilder& builder) {
    AttachValueTextHooks();
    AttachQuaternionTextHook();
    MathType = builder.CreateBoundType(Vorn::String("Math"), BoundType::ReferenceType, 0, 0);
    BindValueMembers(builder, *this);
    BindVectorConstants(builder, *this);
}

// The geometry and quaternion functions, the matrix types with their functions, and last the
// component-wise functions of the families.
void Core::BindMath(LibraryBuilder& builder) {
    BindGeometry(builder, *this);
    BindMatrixTypes(builder, *this);
    BindMathFunctions(builder, *this);
}

void Core::PostSetup(LibraryBuilder&) {
    EventData::CoreBoundType = TypeId<EventData>();
    EventHandler::CoreBoundType = TypeId<EventHandler>();
}

}  // namespace Mivra
