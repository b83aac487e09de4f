#include "script/types/CoreLibrary.hpp"

#include <cstdint>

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
void FillFamily(Vorn::Array<BoundType*>& family) {
    (family.PushBack(TypeId<Natives>()), ...);
}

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

void Core::SetupBinding(LibraryBuilder& builder) {
    // The value types come first, so that everything below finds them.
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

    FillFamily<bool, Boolean2, Boolean3, Boolean4>(BooleanFamilyList);
    FillFamily<int32_t, Integer2, Integer3, Integer4>(IntegerFamilyList);
    FillFamily<float, Real2, Real3, Real4>(RealFamilyList);

    AnyTypeInstance = new AnyType();
    builder.GetLibrary()->OwnedTypes.PushBack(AnyTypeInstance);

    TypeId<Vorn::String>()->HandleManagerId = StringManager::Id;
}

void Core::PostSetup(LibraryBuilder&) {
    EventData::CoreBoundType = TypeId<EventData>();
    EventHandler::CoreBoundType = TypeId<EventHandler>();
}

}  // namespace Mivra
