#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "../CoreCall.hpp"
#include "script/LiveObjectCheck.hpp"
#include "script/library/Exception.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/types/Module.hpp"
#include "script/types/Property.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/CallFrame.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/HeapManager.hpp"
#include "script/vm/HeapObjects.hpp"
#include "script/vm/NativeLibrary.hpp"

namespace Mivra {

// The native object of the test class Thing: a number, which its text shows.
struct ThingObject {
    int32_t Number;
};

// The value types of the test library: a small struct, held inside an Any element, and one
// larger than an Any holds inline.
struct Point {
    int32_t X, Y;
};
struct Matrix {
    float M[16];
};

// What the test comparers and Thing's destructor do besides their plain work; SetUp resets it.
struct ArrayTestHooks {
    // Every comparison a native comparer was asked, as (left, right).
    static inline std::vector<std::pair<int32_t, int32_t>> Comparisons;
    // Runs inside every native comparer call before it answers; may raise or change things.
    static inline std::function<void(Call&, ExceptionReport&)> OnCompare;
    // The answers of the native comparers, from (left, right).
    static inline std::function<bool(int32_t, int32_t)> BooleanAnswer;
    static inline std::function<int32_t(int32_t, int32_t)> IntegerAnswer;
    // The objects whose handles the Thing comparer was given.
    static inline std::vector<void*> ComparedObjects;
    // The numbers of the Things destroyed, in order, and what runs in their destructor.
    static inline std::vector<int32_t> DestroyedThings;
    static inline std::function<void(int32_t)> OnThingDestroyed;

    static void Reset() {
        Comparisons.clear();
        OnCompare = nullptr;
        BooleanAnswer = [](int32_t left, int32_t right) { return left < right; };
        IntegerAnswer = [](int32_t left, int32_t right) { return left - right; };
        ComparedObjects.clear();
        DestroyedThings.clear();
        OnThingDestroyed = nullptr;
    }
};

// The library the array tests share, built once per test suite: the test types, the array
// types of every element kind, and comparers, native and script.
struct ArrayLibrary {
    ArrayLibrary();

    // Array[T], which the library made.
    BoundType* ArrayOf(Type* element) const;

    NativeLibrary natives;
    Module module;
    Core& core = Core::GetInstance();
    // A class whose objects show their number.
    BoundType* thing = nullptr;
    BoundType* point = nullptr;
    BoundType* matrix = nullptr;
    // An enum.
    BoundType* color = nullptr;
    // delegate (value : Integer) : Integer, as an element type.
    DelegateType* transform = nullptr;
    // ref Real3.
    Type* realReference = nullptr;
    // Every element type instantiated, in order, with its array type.
    std::vector<std::pair<Type*, BoundType*>> arrays;
    // Natives: (left : Integer, right : Integer) : Boolean and : Integer; (left : Thing, right : Thing)
    // : Boolean; (left : Point, right : Point) : Boolean by X.
    Function* integerLess = nullptr;
    Function* integerOrder = nullptr;
    Function* thingLess = nullptr;
    Function* pointLess = nullptr;
    // Script functions: left < right; left - right; left / right, which raises when right is 0.
    Function* scriptLess = nullptr;
    Function* scriptOrder = nullptr;
    Function* scriptDivide = nullptr;
    // A static function of delegate type transform, for delegate elements.
    Function* identity = nullptr;
};

class ArrayTest : public testing::Test {
protected:
    static void SetUpTestSuite() { library = new ArrayLibrary(); }
    static void TearDownTestSuite() {
        delete library;
        library = nullptr;
    }
    void SetUp() override { ArrayTestHooks::Reset(); }
    ~ArrayTest() override {
        ArrayTestHooks::Reset();
        EXPECT_TRUE(state.IsIdle());
    }

    static BoundType* ArrayOf(Type* element) { return library->ArrayOf(element); }
    static Core& core() { return library->core; }

    // A new empty array, as a script's "new Array[T]()" makes it.
    Handle New(BoundType* arrayType);
    // A new array made by the constructor with the given arguments: (size) or (size, defaultValue).
    template <typename... Arguments>
    Handle Construct(BoundType* arrayType, const Arguments&... arguments) {
        ExceptionReport report;
        Handle array = state.AllocateHeapObject(arrayType, report, 0);
        Function* constructor = *arrayType->Constructors[sizeof...(Arguments)];
        Run(array, constructor, arguments...);
        return array;
    }
    // An Integer array holding the values.
    Handle Integers(std::initializer_list<int32_t> values);
    Handle NewThing(int32_t number);

    // The overload of the member with the number of parameters; which picks among overloads of
    // that count in binding order.
    static Function* Member(const Handle& self, const char* name, uint32_t parameterCount, uint32_t which = 0);
    static Function* Getter(const Handle& self, const char* name);

    // Calls the function with self as this; its first exception's message is kept for Error().
    // The result, when the call raised, is a default value.
    template <typename Result = void, typename... Arguments>
    Result Run(const Handle& self, Function* function, const Arguments&... arguments) {
        ExceptionReport report;
        Call call(function, &state);
        call.SetHandle(Call::ThisIndex, self);
        int32_t index = 0;
        (WriteArgument(call, index++, arguments), ...);
        call.Invoke(report);
        error = report.HasPendingException() ? (*report.Objects[0])->Message.Data() : "";
        if constexpr (!std::is_void_v<Result>) {
            if (report.HasPendingException()) return Result{};
            if constexpr (std::is_same_v<Result, Handle>)
                return *call.GetHandlePointer(Call::ReturnIndex);
            else if constexpr (std::is_same_v<Result, Delegate>)
                return *static_cast<Delegate*>(call.GetArgumentPointer(Call::ReturnIndex, 0, nullptr, 0, 0));
            else
                return call.Get<Result>(Call::ReturnIndex);
        }
    }
    // The method of that name that takes as many parameters as arguments are given (the first
    // such overload).
    template <typename Result = void, typename... Arguments>
    Result Method(const Handle& self, const char* name, const Arguments&... arguments) {
        return Run<Result>(self, Member(self, name, sizeof...(Arguments)), arguments...);
    }
    template <typename Result>
    Result Get(const Handle& self, const char* name) {
        return Run<Result>(self, Getter(self, name));
    }
    int32_t Count(const Handle& array) { return Get<int32_t>(array, "Count"); }
    int32_t Capacity(const Handle& array) { return Get<int32_t>(array, "Capacity"); }

    // The text of a value of the array or range, as the language writes it.
    static std::string Text(const Handle& value);
    // The message of the last Run's first exception; empty when it raised none.
    const std::string& Error() const { return error; }

    static bool PoolCallRecords(ExecutableState& state, uint32_t depth);

    // A static delegate of the function.
    static Delegate DelegateOf(Function* function) {
        Delegate delegate;
        delegate.CalledFunction = function;
        return delegate;
    }

    static inline ArrayLibrary* library = nullptr;
    ExecutableState state;
    HeapManager& heap = static_cast<HeapManager&>(*state.HeapObjects);
    // The state keeps the frame and scope records of finished calls, and the lists that hold them
    // grow on the heap "Global" with the depth of calls; calls as deep as the tests make fill them
    // before the check starts counting.
    bool recordsPooled = PoolCallRecords(state, 16);
    LiveObjectCheck check{heap};
    std::string error;
};

}  // namespace Mivra
