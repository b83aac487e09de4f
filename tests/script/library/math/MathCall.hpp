#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "../CoreCall.hpp"
#include "script/library/Exception.hpp"
#include "script/library/values/VectorTypes.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/Library.hpp"

namespace Mivra {

// Calls the value-type members and the Math functions of the Core library the way a script
// calls them, with arguments given as typed bytes, and reads what they answer as the text a
// script would print, as numbers, or as the message of the exception they raised.

// One argument: its script type and its bytes.
struct Argument {
    Type* type;
    std::vector<unsigned char> bytes;
};

template <typename T>
Argument Arg(const T& value) {
    std::vector<unsigned char> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return {TypeId<T>(), bytes};
}

// A Core type by its script name, such as "Real3x4".
inline BoundType* CoreType(const char* name) {
    BoundType* type = Core::GetInstance().GetLibrary()->TypesByName.FindValue(Vorn::String(name), nullptr);
    EXPECT_NE(type, nullptr) << name;
    return type;
}

// A value of the named Core type whose first elements are the numbers given, in order, and
// the others zero.
template <typename Element>
Argument ValueOf(const char* typeName, std::initializer_list<Element> elements) {
    BoundType* type = CoreType(typeName);
    std::vector<unsigned char> bytes(type->GetCopyableSize());
    EXPECT_LE(elements.size() * sizeof(Element), bytes.size()) << typeName;
    for (size_t i = 0; i < elements.size() && (i + 1) * sizeof(Element) <= bytes.size(); ++i)
        std::memcpy(bytes.data() + i * sizeof(Element), elements.begin() + i, sizeof(Element));
    return {type, bytes};
}

// What a call gave: its result's bytes and text, or the message of the exception it raised.
struct Outcome {
    bool raised = false;
    std::string message;
    std::vector<unsigned char> result;
    std::string text;

    // The text of the result, or "Exception: " and the message.
    std::string Shown() const { return raised ? "Exception: " + message : text; }

    template <typename T>
    T As() const {
        T value{};
        EXPECT_EQ(result.size(), sizeof(T));
        std::memcpy(&value, result.data(), std::min(result.size(), sizeof(T)));
        return value;
    }

    // The result's components as Reals.
    std::vector<float> Reals() const {
        std::vector<float> reals(result.size() / sizeof(float));
        std::memcpy(reals.data(), result.data(), reals.size() * sizeof(float));
        return reals;
    }
};

inline std::vector<Type*> TypesOf(const std::vector<Argument>& arguments) {
    std::vector<Type*> types;
    for (const Argument& argument : arguments) types.push_back(argument.type);
    return types;
}

// The candidate whose parameters are of the argument types; null when none is.
inline Function* FindMatching(const Vorn::Array<Function*>* candidates, const std::vector<Argument>& arguments) {
    if (candidates == nullptr) return nullptr;
    std::vector<Type*> wanted = TypesOf(arguments);
    for (Function* function : *candidates) {
        const auto& parameters = function->FunctionType->Parameters;
        bool same = parameters.Size() == wanted.size();
        for (uint32_t i = 0; same && i < parameters.Size(); ++i) same = parameters[i]->ParameterType == wanted[i];
        if (same) return function;
    }
    return nullptr;
}

// The overload of the type's static or instance function that takes the arguments.
inline Function* FindOverloadFor(const BoundType* type, const char* name, const std::vector<Argument>& arguments) {
    Vorn::String functionName(name);
    if (Function* function = FindMatching(type->GetOverloadedStaticFunctions(functionName), arguments)) return function;
    return FindMatching(type->GetOverloadedInstanceFunctions(functionName), arguments);
}

class MathCallTest : public testing::Test {
protected:
    // Invokes the function with this (null for a static one) and the arguments.
    Outcome Run(Function* function, const Handle* self, const std::vector<Argument>& arguments) {
        Outcome outcome;
        if (function == nullptr) {
            ADD_FAILURE() << "no such overload";
            return outcome;
        }
        ExceptionReport report;
        Call call(function, &state);
        if (self != nullptr) call.SetHandle(Call::ThisIndex, *self);
        for (size_t i = 0; i < arguments.size(); ++i) {
            const Argument& argument = arguments[i];
            void* slot = call.GetArgumentPointer(static_cast<int32_t>(i), 0, nullptr, 0, 1);
            std::memcpy(slot, argument.bytes.data(), argument.bytes.size());
        }
        call.Invoke(report);
        if (report.HasPendingException()) {
            outcome.raised = true;
            outcome.message = (*report.Objects.Back())->Message.Data();
            return outcome;
        }
        Type* returnType = function->FunctionType->Return;
        const auto* result =
            static_cast<const unsigned char*>(call.GetArgumentPointer(Call::ReturnIndex, 0, nullptr, 0, 0));
        outcome.result.assign(result, result + returnType->GetCopyableSize());
        if (returnType != core.VoidType) outcome.text = returnType->ValueToString(result).Data();
        return outcome;
    }

    // Calls the static function of Math that takes the arguments.
    Outcome Math(const char* name, const std::vector<Argument>& arguments) {
        Function* function = FindOverloadFor(core.MathType, name, arguments);
        EXPECT_NE(function, nullptr) << "Math." << name;
        return Run(function, nullptr, arguments);
    }

    // A value of the argument's type that instance members can work on.
    Handle NewValue(const Argument& value) {
        ExceptionReport report;
        Handle handle = state.AllocateHeapObject(static_cast<BoundType*>(value.type), report, 0);
        std::memcpy(handle.Dereference(), value.bytes.data(), value.bytes.size());
        return handle;
    }

    // A new value of the type made by its constructor that takes the arguments; its memory is
    // filled with 0xAB first, so every byte the constructor leaves shows. Null when the type has
    // no such constructor.
    Handle Construct(BoundType* type, const std::vector<Argument>& arguments) {
        Function* constructor = FindMatching(&type->Constructors, arguments);
        if (constructor == nullptr) return Handle();
        Handle value = NewValue({type, std::vector<unsigned char>(type->GetCopyableSize(), 0xAB)});
        Outcome outcome = Run(constructor, &value, arguments);
        EXPECT_FALSE(outcome.raised) << outcome.message;
        return value;
    }

    // The text of the value a handle refers to.
    static std::string TextOf(const Handle& value) {
        return value.GetStoredType()->ValueToString(value.Dereference()).Data();
    }

    // Calls the member of the value that takes the arguments.
    Outcome Member(const Handle& value, const char* name, const std::vector<Argument>& arguments) {
        Function* function = FindOverloadFor(value.GetStoredType(), name, arguments);
        EXPECT_NE(function, nullptr) << name;
        return Run(function, &value, arguments);
    }

    Core& core = Core::GetInstance();
    ExecutableState state;
};

}  // namespace Mivra
