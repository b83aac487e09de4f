// Script arrays against the same work in C++ (std::sort, std::vector) and in Lua 5.4, in one run:
// sorting 200 000 Integers with a script comparer, and appending 10 000 000 Integers one call
// at a time from a script loop.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "LuaBaseline.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/LanguageSetup.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/Module.hpp"
#include "script/types/NativeTypes.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/ExecuteScriptFunction.hpp"
#include "tests/script/library/arrays/ArrayPrograms.hpp"
#include "tests/script/vm/Assembler.hpp"

namespace Mivra {
namespace {

// The counts are shared by the C++, script and Lua variants, so their items per second can be
// compared directly.
constexpr int32_t SortCount = 200000;
constexpr int32_t PushCount = 10000000;

std::vector<int32_t> SortInput() {
    // The fixed seed makes each call return the same values, so std::sort and the script sort get
    // identical input.
    std::mt19937 random(1);
    std::vector<int32_t> values(SortCount);
    // The generator gives 32 bits. Dropping one leaves 0 to 2147483647, which fits a non-negative
    // int32_t; 0xFFFFFFFF becomes 2147483647.
    for (int32_t& value : values) value = static_cast<int32_t>(random() >> 1);
    return values;
}

// Array[Integer], a comparer Less(left, right) : Boolean and a loop Fill(array, n) that adds
// 0 to n - 1, written as the code generator writes them.
class ArrayBenchLibrary {
public:
    // The order matters: the array type has to exist before Fill can name it as a parameter and
    // before its methods can be looked up, and WriteFill needs both Fill and Add. The library is
    // created last, when the bodies are written.
    ArrayBenchLibrary() {
        BoundType* integer = TypeId<int32_t>();
        BoundType* boolean = TypeId<bool>();
        Vorn::Array<Type*> arguments;
        arguments.PushBack(integer);
        Integers = builder.InstantiateTemplate(Vorn::String("Array"), arguments, module).Type;
        BoundType* owner = builder.CreateBoundType(Vorn::String("Bench"), BoundType::ReferenceType, 1, 0);
        Less = builder.AddBoundFunction(owner, Vorn::String("Less"), ExecuteScriptFunction,
                                        TwoParameters(integer, Vorn::String("left"), integer, Vorn::String("right")),
                                        boolean, LibraryBuilder::StaticOption, {});
        Fill = builder.AddBoundFunction(owner, Vorn::String("Fill"), ExecuteScriptFunction,
                                        TwoParameters(Integers, Vorn::String("array"), integer, Vorn::String("count")),
                                        Core::GetVoidType(), LibraryBuilder::StaticOption, {});
        Add = Overload("Add", 0);
        Sort = Overload("Sort", 0);
        Copy = Overload("Copy", 0);
        builder.ComputeFunctionSizes();
        WriteLess(Less);
        WriteFill();
        library = builder.CreateLibrary();
    }

    // The array comes from the same state that Run executes functions with.
    Handle NewArray() {
        ExceptionReport report;
        return state.AllocateDefaultConstructedHeapObject(Integers, report, 0);
    }

    // Runs the function with the arguments: handles, delegates or Integers.
    template <typename... Arguments>
    Handle Run(Function* function, const Handle* self, const Arguments&... arguments) {
        // Each run gets its own report and call. Static functions are run with a null self, as in
        // Run(Fill, nullptr, array, count), and methods with the array as self, as in Run(Add,
        // &source, value).
        ExceptionReport report;
        Call call(function, &state);
        if (self != nullptr) call.SetHandle(Call::ThisIndex, *self);
        // The fold over the comma operator runs left to right, so Run(Fill, nullptr, array, count)
        // writes the array at index 0 and the count at 1. Overloading on the argument's type picks
        // the matching Write.
        int32_t index = 0;
        (Write(call, index++, arguments), ...);
        call.Invoke(report);
        // The return slot is read as a handle only if the function's return type is one. An empty
        // handle therefore stands for an exception as well as for a void function such as Fill.
        if (report.HasPendingException() || !Type::IsHandleType(function->FunctionType->Return)) return Handle();
        // The handle is copied out before the call is destroyed on leaving the function.
        return *call.GetHandlePointer(Call::ReturnIndex);
    }

    BoundType* Integers;
    Function* Less;
    Function* Fill;
    Function* Add;
    Function* Sort;
    Function* Copy;

private:
    Function* Overload(const char* name, uint32_t which) {
        // The counter goes down only on a name match, because && stops at the first false operand.
        // With which = 1 the first match lowers it to 0 and the second is returned.
        for (Function* function : Integers->AllFunctions)
            if (function->Name == Vorn::String(name) && which-- == 0) return function;
        // Reached when fewer than which + 1 functions have the name.
        return nullptr;
    }

    static void Write(Call& call, int32_t index, const Handle& handle) { call.SetHandle(index, handle); }
    static void Write(Call& call, int32_t index, const Delegate& delegate) {
        // Placement new constructs a copy of the delegate directly in the argument's storage.
        new (call.GetArgumentPointer(index, sizeof(Delegate), nullptr, 0, 1)) Delegate(delegate);
    }
    static void Write(Call& call, int32_t index, int32_t value) { call.Set(index, value); }

    // for (i = 0; i < count; ++i) { array.Add(i); }
    void WriteFill() {
        Assembler code(Fill);
        // The loop counter takes four bytes and the result of the comparison one.
        int32_t i = code.Slot(4), below = code.Slot(1);
        Assembler::Label loop, done;
        // This stands before the loop label, so the counter is set to 0 only once.
        code.Copy(Instruction::CopyInteger, code.Constant(0), Assembler::Local(i), CopyTarget::InitializeLocal);
        code.Bind(loop);
        // The test comes first, so a count of 0 or less adds nothing.
        code.Binary(Instruction::TestLessThanInteger, Assembler::Local(i), code.Parameter(1), below);
        code.IfFalse(Assembler::Local(below), done);
        // The scope encloses just the delegate and its call, and is opened and closed once per
        // element. The counter is stepped outside it.
        code.Bare(Instruction::BeginScope);
        int32_t add = code.InstanceDelegate(Add, code.Parameter(0));
        code.CallDelegate(add, Add, {{Instruction::CopyInteger, Assembler::Local(i)}});
        code.Bare(Instruction::EndScope);
        code.OnOperand(Instruction::IncrementInteger, Assembler::Local(i));
        code.GoTo(loop);
        code.Bind(done);
        code.Bare(Instruction::Return);
    }

    // The module holds the Core library, so the language is set up first.
    bool languageSetUp = (SetupLanguage(), true);
    // Members are destroyed in reverse order, so the state goes first, then the library, the
    // builder and this module.
    Module module;
    LibraryBuilder builder{Vorn::String("ArrayBench")};
    LibraryRef library;
    ExecutableState state;
};

// Built on the first call and shared afterwards. The benchmarks call it before their loops, so the
// setup is not timed.
ArrayBenchLibrary& Library() {
    static ArrayBenchLibrary library;
    return library;
}

// Baseline: std::sort with a plain comparison.
void BM_SortStdSort(benchmark::State& run) {
    const std::vector<int32_t> input = SortInput();
    for (auto _ : run) {
        // Sorting works in place, so each iteration needs a fresh unsorted copy, made while the
        // clock is stopped.
        run.PauseTiming();
        std::vector<int32_t> values = input;
        run.ResumeTiming();
        std::sort(values.begin(), values.end(), [](int32_t a, int32_t b) { return a < b; });
        benchmark::DoNotOptimize(values.data());
    }
    // The iteration count is 64 bits wide, so the product is computed in 64 bits.
    run.SetItemsProcessed(run.iterations() * SortCount);
}
BENCHMARK(BM_SortStdSort)->Unit(benchmark::kMillisecond);

// Array[Integer].Sort with the script function left < right as its comparer.
void BM_SortScriptArrayWithScriptComparer(benchmark::State& run) {
    ArrayBenchLibrary& library = Library();
    Handle source = library.NewArray();
    for (int32_t value : SortInput()) library.Run(library.Add, &source, value);
    Delegate less;
    // Less is static, so the delegate is given a function and no object.
    less.CalledFunction = library.Less;
    for (auto _ : run) {
        run.PauseTiming();
        // Sort reorders this copy, and source keeps its order for the next iteration.
        Handle array = library.Run(library.Copy, &source);
        run.ResumeTiming();
        library.Run(library.Sort, &array, less);
        run.PauseTiming();
        // Dropping the handle here, with the clock stopped, keeps the array's release out of the
        // result; at the end of the scope it would be timed.
        array = Handle();
        run.ResumeTiming();
    }
    run.SetItemsProcessed(run.iterations() * SortCount);
}
BENCHMARK(BM_SortScriptArrayWithScriptComparer)->Unit(benchmark::kMillisecond);

// Lua 5.4: table.sort with a Lua comparer.
void BM_SortLuaTableWithLuaComparer(benchmark::State& run) {
    // The script reads os.clock only around table.sort and prints the difference, so filling the
    // table does not count. Its values come from Lua's own generator, in the range 0 to
    // 1073741824.
    RunLuaMeasuredPart(run, "local n = " + std::to_string(SortCount) +
                    "\nmath.randomseed(1)\nlocal t = {}\nfor i = 1, n do t[i] = math.random(0, 1 << 30) end\n"
                    "local start = os.clock()\ntable.sort(t, function(a, b) return a < b end)\n"
                    "io.write(string.format('%.9f', os.clock() - start))\n");
    run.SetItemsProcessed(run.iterations() * SortCount);
}
// Manual time replaces the benchmark's own clock, which would include starting the interpreter.
BENCHMARK(BM_SortLuaTableWithLuaComparer)->Unit(benchmark::kMillisecond)->UseManualTime();

// Baseline: std::vector::push_back.
void BM_PushStdVector(benchmark::State& run) {
    // Nothing is reserved, so the cost of growing the vector is part of the measurement.
    for (auto _ : run) {
        std::vector<int32_t> values;
        for (int32_t i = 0; i < PushCount; ++i) values.push_back(i);
        benchmark::DoNotOptimize(values.data());
    }
    run.SetItemsProcessed(run.iterations() * PushCount);
}
BENCHMARK(BM_PushStdVector)->Unit(benchmark::kMillisecond);

// A script loop calling Array[Integer].Add once per element.
void BM_PushScriptArrayFromScriptLoop(benchmark::State& run) {
    ArrayBenchLibrary& library = Library();
    for (auto _ : run) {
        Handle array = library.NewArray();
        // The whole loop runs inside one call from C++, so the cost of entering the executor is
        // spread over all elements.
        library.Run(library.Fill, nullptr, array, PushCount);
        run.PauseTiming();
        array = Handle();
        run.ResumeTiming();
    }
    run.SetItemsProcessed(run.iterations() * PushCount);
}
BENCHMARK(BM_PushScriptArrayFromScriptLoop)->Unit(benchmark::kMillisecond);

// Lua 5.4: the loop appending with t[#t + 1] = i, and with table.insert(t, i), a call per element
// as in the script loop.
void BM_PushLuaTable(benchmark::State& run, const char* append) {
    // The append text becomes the loop body and has to use the names t and i. The clock starts
    // before the table is made, so its creation counts.
    RunLuaMeasuredPart(run, "local n = " + std::to_string(PushCount) + "\nlocal start = os.clock()\nlocal t = {}\n" +
                    "for i = 1, n do " + append + " end\n" +
                    "io.write(string.format('%.9f', os.clock() - start))\n");
    run.SetItemsProcessed(run.iterations() * PushCount);
}
// The captured text is passed as append, and the second macro argument becomes part of the
// benchmark's name.
BENCHMARK_CAPTURE(BM_PushLuaTable, length, "t[#t + 1] = i")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_PushLuaTable, table_insert, "table.insert(t, i)")->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace Mivra
