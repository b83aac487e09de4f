#include <algorithm>
#include <cstring>
#include <deque>
#include <new>

#include "script/debugger/Debugger.hpp"
#include "script/debugger/DebuggerMessages.hpp"
#include "script/debugger/QueryValue.hpp"
#include "script/debugger/json/JsonValue.hpp"
#include "script/library/Exception.hpp"
#include "script/library/arrays/ArrayTextBound.hpp"
#include "script/types/AnyType.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/Field.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/types/Library.hpp"
#include "script/types/Property.hpp"
#include "script/types/Variable.hpp"
#include "script/vm/Any.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/CallFrame.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/PointerManager.hpp"
#include "support/HashMap.hpp"
#include "support/StringBuilder.hpp"

// Expression queries: a dotted path from a live variable through property getters, and the
// expansion of its value into its readable properties.

namespace Mivra {

namespace {

using Vorn::String;
using namespace DebuggerMessages;

// The state's connections, parked in an empty handler while the query runs its getters, so
// that neither the debugger's hooks nor anyone's exception handlers hear of them.
class ParkedConnections {
public:
    explicit ParkedConnections(ExecutableState& state) : state(state) { state.SwapConnections(parked); }
    ~ParkedConnections() { state.SwapConnections(parked); }

private:
    ExecutableState& state;
    EventHandler parked;
};

// The bytes just above the newest frame, restored when the query ends. A call that has just
// returned leaves its value there, and the next instruction moves it into the caller, so a query
// answered in between must not leave its own calls' values in its place.
class PendingReturnGuard {
public:
    explicit PendingReturnGuard(const ExecutableState& state) {
        start = (*state.Frames.Back())->StackTop;
        unsigned char* stackEnd = state.GetStackStart() + ExecutableState::StackSize;
        uint32_t size = std::min<uint32_t>(LargestReturnSize(state), static_cast<uint32_t>(stackEnd - start));
        saved.Assign(start, start + size);
    }
    ~PendingReturnGuard() { std::memcpy(start, saved.begin(), saved.Size()); }

private:
    static uint32_t LargestReturnSize(const ExecutableState& state) {
        uint32_t largest = 0;
        for (const LibraryRef& library : state.Libraries) {
            if (library.IsEmpty()) continue;
            for (const Function* function : library->OwnedFunctions)
                largest = std::max(largest, function->FunctionType->Return->GetCopyableSize());
        }
        return largest;
    }

    unsigned char* start;
    Vorn::Array<unsigned char> saved;
};

// The script time of one query: the getters it calls, and the destructors that releasing its
// values runs, share one bound of the state (a time-out of the language), which the lifting of
// the watched state's time-outs leaves alone meanwhile, which holds whatever time-out blocks that
// code opens and which the host's quit ends at once. The time the query takes is charged to no
// time-out of the script it stopped.
class QueryTimeLimit {
public:
    QueryTimeLimit(ExecutableState& state, Debugger::QuitTest quits) : state(state), lifted(state.TimeoutsLifted) {
        state.Timer.Restart();
        state.PushBound(int64_t{Debugger::QueryTimeoutSeconds} * 1000, quits);
        state.TimeoutsLifted = false;
    }
    QueryTimeLimit(const QueryTimeLimit&) = delete;
    QueryTimeLimit& operator=(const QueryTimeLimit&) = delete;
    // Every call of the query has ended, so its bound is the innermost time-out.
    ~QueryTimeLimit() {
        state.PopBound();
        state.Timer.Restart();
        state.TimeoutsLifted = lifted;
    }

private:
    ExecutableState& state;
    bool lifted;
};

// The script code of one query reads no console input, which would hold the game until a line
// comes: its reads get an empty line at once.
class ClosedConsoleInput {
public:
    explicit ClosedConsoleInput(ExecutableState& state) : state(state), closed(state.ConsoleInputClosed) {
        state.ConsoleInputClosed = true;
    }
    ClosedConsoleInput(const ClosedConsoleInput&) = delete;
    ClosedConsoleInput& operator=(const ClosedConsoleInput&) = delete;
    ~ClosedConsoleInput() { state.ConsoleInputClosed = closed; }

private:
    ExecutableState& state;
    bool closed;
};

// The handle through which the value reaches its object: the value itself when it is a handle,
// the handle an any holds; null for a value that is its own object, such as a struct.
const Handle* ObjectHandleOf(const Type* type, const void* value) {
    if (Type::IsHandleType(type)) return static_cast<const Handle*>(value);
    if (KindCast<AnyType>(type) == nullptr) return nullptr;
    const Any& any = *static_cast<const Any*>(value);
    return any.StoredType != nullptr ? ObjectHandleOf(any.StoredType, any.GetData()) : nullptr;
}

// One call of a getter on the value's object, typed as owner. Its this is a counted copy of the
// value's handle, so that this reads as null once a script deletes the object, or, for a value
// that is its own object, a pointer to the query's copy of it.
class GetterCall {
public:
    GetterCall(Function* getter, ExecutableState* state, BoundType* owner, const QueryValue& value)
        : call(getter, state) {
        call.GetFrame()->Flags |= CallFrame::ThisUnchecked;
        if (const Handle* object = ObjectHandleOf(value.GetType(), value.GetData())) {
            call.SetHandle(Call::ThisIndex, *object);
        } else {
            Handle* self = new (call.GetHandlePointer(Call::ThisIndex)) Handle();
            self->StoredType = owner;
            self->Manager = state->GetHandleManager(PointerManager::Id);
            self->Manager->ObjectToHandle(value.GetType()->GetValueMemory(value.GetData()), *self);
        }
        call.Invoke(report);
    }

    bool Raised() const { return report.HasPendingException(); }
    // The value returned, valid while the call lives.
    const void* Result() const { return call.GetFrameBase(); }
    // The messages of the exceptions raised, joined.
    String Messages() const {
        Vorn::Array<String> messages;
        for (const Handle& exception : report.Handles)
            if (const auto* object = static_cast<const Exception*>(exception.Dereference()))
                messages.PushBack(object->Message);
        return JoinStringHandles(messages);
    }

private:
    ExceptionReport report;
    Call call;
};

// The names of a dotted path: a run of dots separates two names; an empty path has none.
Vorn::Array<String> SplitPath(const String& expression) {
    Vorn::Array<String> names;
    if (expression.Size() == 0) return names;
    const char* end = expression.Data() + expression.Size();
    const char* start = expression.Data();
    for (const char* c = start; c != end;) {
        if (*c != '.') {
            ++c;
            continue;
        }
        names.PushBack(String(start, static_cast<uint32_t>(c - start)));
        while (c != end && *c == '.') ++c;
        start = c;
    }
    names.PushBack(String(start, static_cast<uint32_t>(end - start)));
    return names;
}

// The value of the first live variable of the name, searching the frames that have started
// from the newest; false when none has one.
bool ReadVariable(const ExecutableState& state, const String& name, QueryValue& value) {
    for (uint32_t i = state.Frames.Size(); i-- > 0;) {
        const CallFrame& frame = **state.Frames[i];
        if (frame.ProgramCounter == CallFrame::NotStarted || frame.CalledFunction == nullptr) continue;
        for (const Variable* variable : frame.CalledFunction->Variables) {
            if (variable->Name != name || !frame.IsLiveVariable(*variable)) continue;
            value.Assign(variable->ResultType, frame.StackBase + variable->StackOffset);
            return true;
        }
    }
    return false;
}

// Reads the value's member of the name into member; false when the value is null, or has no such
// member with a getter, or the getter raised.
bool ReadMember(ExecutableState* state, const String& name, const QueryValue& value, QueryValue& member) {
    if (value.GetType()->GetValueMemory(value.GetData()) == nullptr) return false;
    auto* owner = dynamic_cast<BoundType*>(value.GetType()->GetValueDynamicType(value.GetData()));
    if (owner == nullptr) return false;
    Property* property = owner->GetInstanceGetterSetter(name);
    if (property == nullptr) property = owner->GetInstanceField(name);
    if (property == nullptr || property->Get == nullptr) return false;
    GetterCall getter(property->Get, state, owner, value);
    if (getter.Raised()) return false;
    member.Assign(property->PropertyType, getter.Result());
    return true;
}

// The value's text, in which the arrays together list at most MaxElementsShown elements and
// MaxTextShown bytes of element text.
String ValueText(const Type* type, const void* value) {
    BoundedArrayTexts bound(Debugger::MaxElementsShown, Debugger::MaxTextShown);
    return type->ValueToString(value);
}

// The text, or its first MaxTextShown bytes, cut where a character begins, and how many bytes
// were left out.
String ShownText(const String& text) {
    if (text.Size() <= Debugger::MaxTextShown) return text;
    uint32_t kept = Debugger::MaxTextShown;
    while (kept > 0 && (static_cast<unsigned char>(text.Data()[kept]) & 0xC0) == 0x80) --kept;
    return String::Format("%.*s... and %u more bytes", static_cast<int>(kept), text.Data(), text.Size() - kept);
}

void WriteEntry(JsonBuilder& reply, const String& property, const String& text, bool expandable) {
    reply.BeginObject();
    reply.Key("Property");
    reply.StringValue(property);
    reply.Key("Value");
    reply.StringValue(ShownText(text));
    reply.Key("Expandable");
    reply.BoolValue(expandable);
    reply.End();
}

}  // namespace

String JoinStringHandles(const Vorn::Array<String>& texts) {
    Vorn::StringBuilder joined;
    for (uint32_t i = 0; i < texts.Size(); ++i) {
        if (i != 0) joined.Append(" / ", 3);
        joined.Append(texts[i]->Data(), texts[i]->Size());
    }
    return joined.ToString();
}

bool Debugger::IsExpandable(const Type* type) {
    const auto* bound = dynamic_cast<const BoundType*>(type);
    if (bound == nullptr) return false;
    for (const Property* property : bound->AllProperties)
        if (property->IsStatic == 0 && property->IsHidden == 0) return true;
    return false;
}

// A query that comes once the host quits is not answered: it would only hold the quit up.
void Debugger::OnQueryExpression(const DebuggerMessage& message) {
    String expression = message.Root->GetStringMember(String("Expression"), String());
    uint32_t queryId = 0;
    if (!ReadNumber(message, *message.Root, "QueryId", queryId)) return;
    ExecutableState* state = lastState;
    if (state == nullptr || HostQuits()) return;
    ParkedConnections parked(*state);
    PendingReturnGuard pendingReturn(*state);
    QueryTimeLimit timeLimit(*state, quitTest);
    ClosedConsoleInput closedInput(*state);

    JsonBuilder reply = Begin("QueryResult");
    reply.Key("QueryId");
    reply.RawValue(String::Format("%d", static_cast<int32_t>(queryId)).Data());
    reply.Key("Expression");
    reply.StringValue(expression);
    reply.Key("Values");
    reply.BeginArray();
    WriteQueryValues(reply, state, SplitPath(expression));
    reply.End();
    SendMessage(reply);
}

// Every value of the path is kept until the reply is written: a getter may give the object it was
// called on, or a part of it, without a reference of its own, which then lives only as long as
// the value before it in the path.
void Debugger::WriteQueryValues(JsonBuilder& reply, ExecutableState* state, const Vorn::Array<String>& names) {
    std::deque<QueryValue> path(1);
    if (names.Size() == 0 || !ReadVariable(*state, *names[0], path.back())) return;
    if (names.Size() == 1) WriteEntry(reply, *names[0], ValueText(path.back().GetType(), path.back().GetData()), false);
    for (uint32_t i = 1; i < names.Size(); ++i) {
        const QueryValue& previous = path.back();
        if (!ReadMember(state, *names[i], previous, path.emplace_back())) return;
    }
    WriteProperties(reply, state, path.back());
}

// Each readable property of the value's class, then of its base classes; a property is listed
// again under a name already listed only when its text differs, and never with empty text. A
// getter may delete the object: the properties after it are then not read.
void Debugger::WriteProperties(JsonBuilder& reply, ExecutableState* state, const QueryValue& value) {
    Vorn::HashMap<String, String> written;
    for (auto* type = dynamic_cast<BoundType*>(value.GetType()); type != nullptr; type = type->BaseType) {
        for (Property* property : type->AllProperties) {
            if (property->IsStatic != 0 || property->IsHidden != 0 || property->Get == nullptr) continue;
            if (type->GetValueMemory(value.GetData()) == nullptr) return;
            GetterCall getter(property->Get, state, type, value);
            String text = getter.Raised() ? getter.Messages() : ValueText(property->PropertyType, getter.Result());
            String& recorded = written[property->Name];
            if (text == recorded) continue;
            WriteEntry(reply, property->Name, text, IsExpandable(property->PropertyType));
            recorded = text;
        }
    }
}

}  // namespace Mivra
