#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "Assembler.hpp"
#include "HeapObjects.hpp"
#include "NativeLibrary.hpp"
#include "script/library/Exception.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/ExecuteScriptFunction.hpp"
#include "script/vm/HeapManager.hpp"

namespace Mivra {

// Script functions written record by record into a library of their own and run on a fresh
// state. A test declares its functions, calls LayOut, writes their code, then calls Finish.
class ExecutorTest : public testing::Test {
protected:
    ~ExecutorTest() override {
        EXPECT_TRUE(state.IsIdle());
        EXPECT_EQ(heap.GetLiveCount(), objectsAtStart) << "every object of the test is gone";
    }

    // A static script function of Program; a null return type returns nothing.
    Function* Script(const char* name, const ParameterList& parameters = {}, Type* returnType = nullptr) {
        return natives.Static(program, name, ExecuteScriptFunction, parameters, returnType);
    }
    // A script class: a reference type whose objects are made without a constructor.
    BoundType* ScriptClass(const char* name, BoundType* base = nullptr, int32_t size = 16) {
        BoundType* type = natives.Class(name, base, size);
        type->IsNative = 0;
        return type;
    }
    // Lays out the frames of every function declared so far, before any code is written.
    void LayOut() { natives.builder.ComputeFunctionSizes(); }
    void Finish() { natives.Finish(); }

    // Calls the function with Integer arguments and gives its Integer result, or 0 when it raised.
    int32_t RunInteger(Function* function, std::initializer_list<int32_t> arguments, ExceptionReport& report) {
        Call call(function, &state);
        int32_t index = 0;
        for (int32_t argument : arguments) call.Set(index++, argument);
        call.Invoke(report);
        return report.HasPendingException() ? 0 : call.Get<int32_t>(Call::ReturnIndex);
    }

    // A new object of the script class.
    Handle NewScriptObject(BoundType* type) {
        ExceptionReport report;
        return state.AllocateHeapObject(type, report, 0);
    }

    static std::string FirstMessage(const ExceptionReport& report) {
        return report.HasPendingException() ? (*report.Objects[0])->Message.Data() : "";
    }

    NativeLibrary natives;
    BoundType* program = natives.Class("Program");
    BoundType* integer = TypeId<int32_t>();
    ExecutableState state;
    HeapManager& heap = static_cast<HeapManager&>(*state.HeapObjects);
    uint32_t objectsAtStart = heap.GetLiveCount();
};

// The copy of each argument type.
inline Assembler::Argument IntegerArgument(Operand value) { return {Instruction::CopyInteger, value}; }
inline Assembler::Argument HandleArgument(Operand value) { return {Instruction::CopyHandle, value}; }

}  // namespace Mivra
