#include "script/vm/ExecuteScriptFunction.hpp"

#include <type_traits>

#include "script/types/Function.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/CallFrame.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/OpcodeEvent.hpp"
#include "script/vm/instructions/InstructionHandlers.hpp"

// GCC and Clang end every handler with a jump through a table of label addresses, so that each
// instruction has an indirect branch of its own that the processor learns to predict; other
// compilers, or a build that defines MIVRA_SWITCH_DISPATCH, dispatch through one switch, which
// tests the debug-events flag after every instruction.
#if defined(__GNUC__) && !defined(MIVRA_SWITCH_DISPATCH)
#define MIVRA_THREADED_DISPATCH 1
#else
#define MIVRA_THREADED_DISPATCH 0
#endif

namespace Mivra {
namespace Executor {
namespace {

const Vorn::String& PreStepName() {
    static const Vorn::String name("OpcodePreStep");
    return name;
}

const Vorn::String& PostStepName() {
    static const Vorn::String name("OpcodePostStep");
    return name;
}

// Runs the handler that the opcode is bound to on its record.
template <Instruction opcode, typename Record>
[[gnu::always_inline]] inline Next Run(Activation& activation, const unsigned char* record, int32_t pc) {
    constexpr auto bound = HandlerOf<opcode>;
    using Bound = std::remove_cv_t<decltype(bound)>;
    const auto& fields = *reinterpret_cast<const Record*>(record);
    if constexpr (IsSelfContained<Bound>) {
        return Bound::Handler(activation, fields, pc);
    } else {
        activation.Frame->ProgramCounter = pc;
        if constexpr (std::is_null_pointer_v<Bound>)
            return RaiseInvalidInstruction(activation);
        else
            return bound(activation, fields, pc);
    }
}

// Runs the activation's function from its first instruction, and every script function that it
// calls, until the function leaves. The loop works on a local program counter; the frame's
// counter is brought up to date where something can read it: before a handler that is not
// self-contained, and before the debug events. An instruction costs the fetch, the test of its
// opcode against the state's direct-dispatch limit and the jump to its handler. That limit is 0
// while debug events are on, which sends every instruction through the path that sends them:
// after an instruction that continues, the post-step event of the instruction done, then the
// pre-step event of the next.
//
// FunctionCall of a script function makes the callee the executing frame and answers
// EnteredCallee: the loop starts the callee as it started the first function. When a function
// that was entered so ends, by Return or by an exception, ReturnToCaller makes its caller the
// executing frame again and the loop goes on there, or leaves it too while an exception is
// pending. The run ends when the function that its Call invoked ends.
void RunInstructions(Activation& activation) {
    ExecutableState* state = activation.State;
    const unsigned char* code;
    const unsigned char* record;
    int32_t pc;

#if MIVRA_THREADED_DISPATCH
    static const void* const dispatchTable[] = {
#define MIVRA_LABEL_ADDRESS(Name, Record) &&Name##Label,
#define MIVRA_FAMILY_LABEL_ADDRESS(Operation, Type, Record) &&Operation##Type##Label,
        MIVRA_INSTRUCTIONS(MIVRA_LABEL_ADDRESS, MIVRA_FAMILY_LABEL_ADDRESS)
#undef MIVRA_LABEL_ADDRESS
#undef MIVRA_FAMILY_LABEL_ADDRESS
    };

// The opcode of the record at pc; the loop keeps no copy of it, so that the record and the
// program counter stay in registers.
#define MIVRA_OPCODE() Load<int32_t>(record = code + pc)

// Only FunctionCall answers EnteredCallee, so only its label tests for it.
#define MIVRA_LABEL(Label, Opcode, Record)                                                           \
    Label:                                                                                           \
    if (static_cast<uint32_t>(pc) >= MaxCodeSize) __builtin_unreachable();                           \
    pc = Run<Instruction::Opcode, Record>(activation, record, pc);                                   \
    if constexpr (Instruction::Opcode == Instruction::FunctionCall)                                  \
        if (pc == EnteredCallee) goto enter;                                                         \
    if (pc < 0) goto leave;                                                                          \
    if (static_cast<uint32_t>(MIVRA_OPCODE()) >= state->GetDirectDispatchLimit()) goto slowDispatch; \
    goto* dispatchTable[Load<int32_t>(record)];
#define MIVRA_HANDLER_LABEL(Name, Record) MIVRA_LABEL(Name##Label, Name, Record)
#define MIVRA_FAMILY_HANDLER_LABEL(Operation, Type, Record) \
    MIVRA_LABEL(Operation##Type##Label, Operation##Type, Record)

enter:
    code = activation.Code;
    record = code;
    pc = 0;
    activation.Frame->ProgramCounter = pc;
    if (state->GetDebugEvents()) SendOpcodeEvent(*activation.Frame, PreStepName(), pc);
    goto checkedDispatch;
leave:
    if (activation.Frame == activation.Entry) return;
    pc = ReturnToCaller(activation);
    if (pc < 0) goto leave;
    code = activation.Code;
    if (static_cast<uint32_t>(MIVRA_OPCODE()) < state->GetDirectDispatchLimit())
        goto* dispatchTable[Load<int32_t>(record)];
slowDispatch:
    activation.Frame->ProgramCounter = pc;
    if (state->GetDebugEvents()) {
        SendOpcodeEvent(*activation.Frame, PostStepName(), pc);
        if (state->GetDebugEvents()) SendOpcodeEvent(*activation.Frame, PreStepName(), pc);
    }
checkedDispatch:
    if (static_cast<uint32_t>(Load<int32_t>(record)) >= static_cast<uint32_t>(InstructionCount)) goto invalid;
    goto* dispatchTable[Load<int32_t>(record)];
    MIVRA_INSTRUCTIONS(MIVRA_HANDLER_LABEL, MIVRA_FAMILY_HANDLER_LABEL)
invalid:
    activation.Frame->ProgramCounter = pc;
    RaiseInvalidInstruction(activation);
    goto leave;

#undef MIVRA_OPCODE
#undef MIVRA_LABEL
#undef MIVRA_HANDLER_LABEL
#undef MIVRA_FAMILY_HANDLER_LABEL
#else
#define MIVRA_CASE(Opcode, Record)                                     \
    case static_cast<int32_t>(Instruction::Opcode):                    \
        pc = Run<Instruction::Opcode, Record>(activation, record, pc); \
        break;
#define MIVRA_HANDLER_CASE(Name, Record) MIVRA_CASE(Name, Record)
#define MIVRA_FAMILY_HANDLER_CASE(Operation, Type, Record) MIVRA_CASE(Operation##Type, Record)

    // Starts the executing function at its first instruction.
    auto enter = [&] {
        code = activation.Code;
        pc = 0;
        activation.Frame->ProgramCounter = pc;
        if (state->GetDebugEvents()) SendOpcodeEvent(*activation.Frame, PreStepName(), pc);
    };
    enter();
    for (;;) {
        record = code + pc;
        switch (Load<int32_t>(record)) {
            MIVRA_INSTRUCTIONS(MIVRA_HANDLER_CASE, MIVRA_FAMILY_HANDLER_CASE)
        default:
            activation.Frame->ProgramCounter = pc;
            pc = RaiseInvalidInstruction(activation);
            break;
        }
        if (pc == EnteredCallee) {
            enter();
            continue;
        }
        while (pc < 0) {
            if (activation.Frame == activation.Entry) return;
            pc = ReturnToCaller(activation);
            code = activation.Code;
        }
        if (state->GetDebugEvents()) [[unlikely]] {
            activation.Frame->ProgramCounter = pc;
            SendOpcodeEvent(*activation.Frame, PostStepName(), pc);
            if (state->GetDebugEvents()) SendOpcodeEvent(*activation.Frame, PreStepName(), pc);
        }
    }

#undef MIVRA_CASE
#undef MIVRA_HANDLER_CASE
#undef MIVRA_FAMILY_HANDLER_CASE
#endif
}

}  // namespace
}  // namespace Executor

void ExecuteScriptFunction(Call& call, ExceptionReport& report) {
    CallFrame* frame = call.GetFrame();
    frame->Flags |= CallFrame::ReturnUnchecked;
    ExecutableState* state = frame->State;
    Executor::Activation activation{};
    activation.Enter(frame);
    activation.State = state;
    activation.Report = &report;
    activation.Entry = frame;
    uint32_t openBuilders = state->StringBuilders.Size();
    Executor::RunInstructions(activation);
    // Builders that an exception left open go with the function that opened them.
    while (state->StringBuilders.Size() > openBuilders) state->StringBuilders.PopBack();
}

}  // namespace Mivra
