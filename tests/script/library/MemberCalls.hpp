#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "script/library/RuneIterator.hpp"
#include "script/library/StringRange.hpp"
#include "script/library/StringSplitRange.hpp"
#include "script/library/text/Rune.hpp"
#include "script/types/AnyType.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/vm/Any.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/HeapManager.hpp"
#include "script/library/Exception.hpp"
#include "script/vm/ValueLayout.hpp"
#include "support/String.hpp"

namespace Mivra::MemberTesting {

// Calls bound members in-process the way compiled scripts call them, and describes every
// outcome as one line of text, so that tables of cases compare exact results:
//   Integer 42            "42"          Boolean              "true" / "false"
//   Real 1.5              "1.5" (%g)
//   Rune of 97            "rune 97"     String 'ab'          "'ab'" (other bytes as \xNN)
//   StringRange 'bc'      "'bc' at 1"   (the offset of its begin in its String; "at static" on
//                                        StaticEmptyText)
//   RuneIterator          "iterator at 1 of 3" (position and limit in its String)
//   a raised exception    "error: " and the message
// A text given where a StringRange is declared becomes a range over a new String of the text,
// as the executor's conversion makes it.

struct Null {};
// An argument as a script writes it: an Integer, a text, null, an object or an any value.
using Argument = std::variant<int32_t, std::string, Null, Handle, Any>;

// One member call and the description of what it gives.
struct CallCase {
    const char* member;
    std::vector<Argument> arguments;
    std::string expected;
};

inline std::string Quoted(const char* bytes, size_t size) {
    std::string out = "'";
    for (size_t i = 0; i < size; ++i) {
        auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            out += static_cast<char>(byte);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof(escaped), "\\x%02X", byte);
            out += escaped;
        }
    }
    return out + "'";
}

inline std::string Quoted(const Vorn::String& text) { return Quoted(text.Data(), text.Size()); }

inline Vorn::String MakeString(const std::string& text) {
    return Vorn::String(text.data(), static_cast<uint32_t>(text.size()));
}

class MemberCalls {
public:
    MemberCalls() : liveAtStart(LiveObjects()) {}
    // Every object the calls made or returned, and every result, is gone by the end.
    ~MemberCalls() {
        Returned = Handle();
        report.reset();
        EXPECT_EQ(LiveObjects(), liveAtStart) << "script objects outlived the test";
    }

    // A StringRange object over [begin, end) of source.
    Handle Range(const Vorn::String& source, uint32_t begin, uint32_t end) {
        ExceptionReport allocation;
        Handle handle = state.AllocateHeapObject(TypeId<StringRange>(), allocation, 0);
        new (handle.Dereference()) StringRange{source.Data() + begin, source.Data() + end, source};
        return handle;
    }
    Handle Range(const std::string& text) {
        Vorn::String source = MakeString(text);
        return Range(source, 0, source.Size());
    }

    // Calls the instance member of the String text.
    std::string OnString(const std::string& text, const char* name, std::vector<Argument> arguments = {}) {
        return Run(TypeId<Vorn::String>(), name, Argument(text), arguments);
    }
    // Calls the instance member of the object.
    std::string On(const Handle& object, const char* name, std::vector<Argument> arguments = {}) {
        return Run(object.StoredType, name, Argument(object), arguments);
    }
    // Calls the static member of the type.
    std::string Static(BoundType* type, const char* name, std::vector<Argument> arguments = {}) {
        return Run(type, name, std::nullopt, arguments);
    }

    // Calls the members on the object in order and compares each outcome.
    void CheckCalls(const Handle& object, const std::vector<CallCase>& cases) {
        for (const CallCase& c : cases) EXPECT_EQ(On(object, c.member, c.arguments), c.expected) << c.member;
    }

    // The message of the first exception of the last call; empty when none was raised.
    std::string LastError() const {
        if (!report->HasPendingException()) return "";
        Exception* raised = *report->Objects[0];
        return raised != nullptr ? std::string(raised->Message.Data(), raised->Message.Size()) : "(no object)";
    }

    ExecutableState state;
    std::unique_ptr<ExceptionReport> report = std::make_unique<ExceptionReport>();
    // The object the last call returned; null when it returned none.
    Handle Returned;

private:
    uint32_t LiveObjects() const { return static_cast<const HeapManager*>(state.HeapObjects)->GetLiveCount(); }

    uint32_t liveAtStart;

    // How well the argument fits a parameter: 2 exactly, 1 by conversion, 0 not at all.
    static int Fit(Type* parameter, const Argument& argument) {
        if (std::holds_alternative<int32_t>(argument)) return parameter == TypeId<int32_t>() ? 2 : 0;
        if (std::holds_alternative<std::string>(argument))
            return parameter == TypeId<Vorn::String>() ? 2 : parameter == TypeId<StringRange>() ? 1 : 0;
        if (std::holds_alternative<Null>(argument)) return Type::IsHandleType(parameter) ? 1 : 0;
        if (const auto* object = std::get_if<Handle>(&argument)) return parameter == object->StoredType ? 2 : 0;
        return Type::IsAnyType(parameter) ? 2 : 0;
    }

    static Function* Resolve(BoundType* type, const char* name, const std::vector<Argument>& arguments) {
        Function* best = nullptr;
        int bestScore = 0;
        for (Function* function : type->AllFunctions) {
            const auto& parameters = function->FunctionType->Parameters;
            if (function->Name != Vorn::String(name) || parameters.Size() != arguments.size()) continue;
            int score = 1;
            for (uint32_t i = 0; i < parameters.Size() && score > 0; ++i) {
                int fit = Fit(parameters[i]->ParameterType, arguments[i]);
                score = fit == 0 ? 0 : score + fit;
            }
            if (score > bestScore) {
                best = function;
                bestScore = score;
            }
        }
        return best;
    }

    void Write(Call& call, int32_t index, Type* parameter, const Argument& argument) {
        if (const auto* number = std::get_if<int32_t>(&argument)) {
            call.Set(index, *number);
        } else if (const auto* text = std::get_if<std::string>(&argument)) {
            if (parameter == TypeId<StringRange>())
                call.SetHandle(index, Range(*text));
            else
                call.Set(index, MakeString(*text));
        } else if (std::holds_alternative<Null>(argument)) {
            call.SetHandle(index, Handle());
        } else if (const auto* object = std::get_if<Handle>(&argument)) {
            call.SetHandle(index, *object);
        } else {
            new (call.GetArgumentPointer(index, AnySize, nullptr, 0, 1)) Any(std::get<Any>(argument));
        }
    }

    std::string Run(BoundType* type, const char* name, const std::optional<Argument>& self,
                    const std::vector<Argument>& arguments) {
        Function* function = Resolve(type, name, arguments);
        if (function == nullptr) {
            ADD_FAILURE() << "no member " << name << " for these arguments";
            return "";
        }
        report = std::make_unique<ExceptionReport>();
        Returned = Handle();
        Call call(function, &state);
        if (self.has_value()) Write(call, Call::ThisIndex, type, *self);
        for (uint32_t i = 0; i < arguments.size(); ++i)
            Write(call, static_cast<int32_t>(i), function->FunctionType->Parameters[i]->ParameterType, arguments[i]);
        call.Invoke(*report);
        if (report->HasPendingException()) {
            EXPECT_EQ(call.GetFrame()->Flags & CallFrame::ReturnWritten, 0u) << name << " raised after writing its result";
            return "error: " + LastError();
        }
        return Describe(call, function->FunctionType->Return);
    }

    std::string Describe(Call& call, Type* result) {
        if (result == Core::GetVoidType()) return "";
        if (result == TypeId<int32_t>()) return std::to_string(call.Get<int32_t>(Call::ReturnIndex));
        if (result == TypeId<bool>()) return call.Get<bool>(Call::ReturnIndex) ? "true" : "false";
        if (result == TypeId<float>()) {
            char text[32];
            std::snprintf(text, sizeof(text), "%g", static_cast<double>(call.Get<float>(Call::ReturnIndex)));
            return text;
        }
        if (result == TypeId<Rune>()) return "rune " + std::to_string(call.Get<Rune>(Call::ReturnIndex).Value);
        if (result == TypeId<Vorn::String>()) return Quoted(call.Get<Vorn::String>(Call::ReturnIndex));
        Returned = *call.GetHandlePointer(Call::ReturnIndex);
        if (result == TypeId<StringRange>()) {
            const auto& range = *static_cast<const StringRange*>(Returned.Dereference());
            std::string where = range.RangeBegin == StaticEmptyText
                                    ? "static"
                                    : std::to_string(range.RangeBegin - range.Source.Data());
            return Quoted(range.RangeBegin, static_cast<size_t>(range.RangeEnd - range.RangeBegin)) + " at " + where;
        }
        if (result == TypeId<RuneIterator>()) {
            const auto& iterator = *static_cast<const RuneIterator*>(Returned.Dereference());
            return "iterator at " + std::to_string(iterator.Position - iterator.Source.Data()) + " of " +
                   std::to_string(iterator.Limit - iterator.Source.Data());
        }
        return "object";
    }
};

}  // namespace Mivra::MemberTesting
