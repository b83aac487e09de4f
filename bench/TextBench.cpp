/*
 * Measures building a long comma-separated text and splitting it again, in three ways: plain
 * std::string, a Lua process, and the script library's bound functions called as a script would
 * call them. Each way makes the same PieceCount pieces. The bound version finds its functions once
 * in TextMembers and then sends nearly every step through CallMember, with one ExecutableState and
 * one ExceptionReport shared by the whole run.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "LuaBaseline.hpp"
#include "script/library/StringRange.hpp"
#include "script/library/StringSplitRange.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/types/LanguageSetup.hpp"
#include "script/types/NativeTypes.hpp"
#include "script/vm/Any.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/ValueLayout.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {
namespace {

// A text of PieceCount pieces "0,1,2,...," is built and split again at the commas.
constexpr int32_t PieceCount = 1000000;

// Baseline: the same work on std::string in plain C++.
void BM_BuildAndSplitWithStdString(benchmark::State& run) {
    for (auto _ : run) {
        std::string text;
        // The numbers 0 to 999999 have 5,888,890 digits together, so with a comma after each the
        // text has 6,888,890 characters and bytes ends at 5,888,890.
        for (int32_t i = 0; i < PieceCount; ++i) {
            text += std::to_string(i);
            text += ',';
        }
        std::string_view rest = text;
        int64_t pieces = 0;
        int64_t bytes = 0;
        while (!rest.empty()) {
            size_t comma = rest.find(',');
            std::string_view piece = rest.substr(0, comma);
            bytes += static_cast<int64_t>(piece.size());
            ++pieces;
            // Drops the piece and its comma: "0,1," leaves "1," and then nothing, which ends the
            // loop without an empty last piece. A rest without a comma would be taken whole, since
            // substr accepts npos as a length.
            rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
        }
        benchmark::DoNotOptimize(pieces);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_BuildAndSplitWithStdString)->Unit(benchmark::kMillisecond);

// Baseline: the same work in Lua 5.4, the pieces joined by table.concat and split by gmatch.
void BM_BuildAndSplitLua(benchmark::State& run) {
    // Lua's for loop includes its upper bound, hence PieceCount - 1. The pattern takes a piece
    // only when a comma follows it, which holds for the last piece too, and the assert makes the
    // process fail if the count is off.
    RunLuaProcess(run, "local parts = {} for i = 0, " + std::to_string(PieceCount - 1) +
                           " do parts[#parts + 1] = i parts[#parts + 1] = ',' end "
                           "local text = table.concat(parts) local pieces, bytes = 0, 0 "
                           "for piece in text:gmatch('([^,]*),') do pieces = pieces + 1 bytes = bytes + #piece end "
                           "assert(pieces == " + std::to_string(PieceCount) + ")");
}
// The work happens in another process, whose CPU time does not count as this one's, so wall-clock
// time is used.
BENCHMARK(BM_BuildAndSplitLua)->Unit(benchmark::kMillisecond)->UseRealTime();

// Picks a function by name and number of parameters, since overloads share a name. The types of
// the parameters are not compared: among overloads with equal counts the first in AllFunctions
// wins. Null means that none matched.
Function* Member(BoundType* type, const char* name, uint32_t parameters) {
    for (Function* function : type->AllFunctions)
        if (function->Name == Vorn::String(name) && function->FunctionType->Parameters.Size() == parameters)
            return function;
    return nullptr;
}

// The script members the work goes through, each called through a Call on a state as a compiled
// script calls it.
struct TextMembers {
    Function* write = Member(TypeId<Vorn::StringBuilder>(), "Write", 1);
    Function* toString = Member(TypeId<Vorn::StringBuilder>(), "ToString", 0);
    // Property getters are listed under bracketed names, so the property All is looked up as
    // "[GetAll]".
    Function* all = Member(TypeId<Vorn::String>(), "[GetAll]", 0);
    Function* split = Member(TypeId<StringRange>(), "Split", 1);
    Function* isNotEmpty = Member(TypeId<StringSplitRange>(), "[GetIsNotEmpty]", 0);
    Function* current = Member(TypeId<StringSplitRange>(), "[GetCurrent]", 0);
    Function* moveNext = Member(TypeId<StringSplitRange>(), "MoveNext", 0);
};

// Calls the function on self with at most one argument and gives the result slot to read.
template <typename Read>
auto CallMember(ExecutableState& state, ExceptionReport& report, Function* function, const Handle& self,
                const Any* argument, Read read) {
    Call call(function, &state);
    call.SetHandle(Call::ThisIndex, self);
    // The argument slot is raw memory, so the Any is copy-constructed in place rather than
    // assigned.
    if (argument != nullptr) new (call.GetArgumentPointer(0, AnySize, nullptr, 0, 1)) Any(*argument);
    call.Invoke(report);
    // The result is read while the call still exists. What read returns must not point into the
    // call's slots, which is why handleResult copies the handle out.
    return read(call);
}

// The same work through the bound natives: StringBuilder.Write of an Integer and of a String per
// piece, ToString, String.All, StringRange.Split, then IsNotEmpty, Current and MoveNext per piece.
void BM_BuildAndSplitThroughBoundNatives(benchmark::State& run) {
    // Has to come first: TextMembers searches the function lists of the bound types as it is
    // constructed.
    SetupLanguage();
    TextMembers members;
    ExecutableState state;
    ExceptionReport report;
    auto handleResult = [](Call& call) { return Handle(*call.GetHandlePointer(Call::ReturnIndex)); };
    auto nothing = [](Call&) { return 0; };
    Vorn::String comma(",");
    Handle commaHandle;
    ToHandle(&comma, &commaHandle, &state);
    // The comma is wrapped once, outside the timed loop; the numbers are wrapped anew for each
    // piece.
    Any commaText(&commaHandle, TypeId<Vorn::String>());

    for (auto _ : run) {
        Handle builder = state.AllocateDefaultConstructedHeapObject(TypeId<Vorn::StringBuilder>(), report, 0);
        // Two calls per piece here and three per piece in the split below, plus a few single ones,
        // make about five million calls in one iteration.
        for (int32_t i = 0; i < PieceCount; ++i) {
            Any number(&i, TypeId<int32_t>());
            CallMember(state, report, members.write, builder, &number, nothing);
            CallMember(state, report, members.write, builder, &commaText, nothing);
        }
        Handle text = CallMember(state, report, members.toString, builder, nullptr, handleResult);
        Handle whole = CallMember(state, report, members.all, text, nullptr, handleResult);
        // Split takes its separator as a range, not as a String, so the comma goes through All as
        // well.
        Handle separator = CallMember(state, report, members.all, commaHandle, nullptr, handleResult);
        int64_t pieces = 0;
        int64_t bytes = 0;
        {
            // Made by hand because the argument is a handle, while CallMember can only pass an
            // Any.
            Call call(members.split, &state);
            call.SetHandle(Call::ThisIndex, whole);
            call.SetHandle(0, separator);
            call.Invoke(report);
            Handle split = *call.GetHandlePointer(Call::ReturnIndex);
            auto isNotEmpty = [](Call& c) { return c.Get<bool>(Call::ReturnIndex); };
            auto pieceSize = [](Call& c) {
                const auto& piece = *c.Get<StringRange*>(Call::ReturnIndex);
                return static_cast<int64_t>(piece.RangeEnd - piece.RangeBegin);
            };
            // IsNotEmpty is asked once more than there are pieces, and that last answer ends the
            // loop. Current has to be read before MoveNext goes on to the next piece.
            while (CallMember(state, report, members.isNotEmpty, split, nullptr, isNotEmpty)) {
                bytes += CallMember(state, report, members.current, split, nullptr, pieceSize);
                ++pieces;
                CallMember(state, report, members.moveNext, split, nullptr, nothing);
            }
        }
        // One report collects the exceptions of all the calls, so a single check after the work is
        // enough and the loops stay free of tests.
        if (report.HasPendingException() || pieces != PieceCount) run.SkipWithError("the split went wrong");
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_BuildAndSplitThroughBoundNatives)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Mivra
