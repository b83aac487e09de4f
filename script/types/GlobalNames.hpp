#pragma once

#include "support/String.hpp"

namespace Mivra {

// The process-wide constant texts that name events, special functions, attributes and
// defaults, as X(Accessor, "text"). Every user of one of them holds the same String node
// instead of building the text again.
#define MIVRA_GLOBAL_NAME_LIST(X) \
    /* Events of compilation, the console and the executable state. */ \
    X(CompilationError, "CompilationError") \
    X(ConsoleWrite, "ConsoleWrite") \
    X(ConsoleRead, "ConsoleRead") \
    X(TypeParsed, "TypeParsed") \
    X(EnterFunction, "EnterFunction") \
    X(ExitFunction, "ExitFunction") \
    X(OpcodePreStep, "OpcodePreStep") \
    X(OpcodePostStep, "OpcodePostStep") \
    X(UnhandledException, "UnhandledException") \
    X(FatalError, "FatalError") \
    /* Events of the debugger and its WebSocket server. */ \
    X(DebuggerPause, "DebuggerPause") \
    X(DebuggerPauseUpdate, "DebuggerPauseUpdate") \
    X(DebuggerResume, "DebuggerResume") \
    X(WebSocketAcceptedConnection, "WebSocketAcceptedConnection") \
    X(WebSocketDisconnected, "WebSocketDisconnected") \
    X(WebSocketError, "WebSocketError") \
    X(WebSocketReceivedData, "WebSocketReceivedData") \
    /* Special functions and variables; a pre-constructor's name is followed by its class's name. */ \
    X(Constructor, "[Constructor]") \
    X(Destructor, "[Destructor]") \
    X(PreConstructor, "[PreConstructor]") \
    X(This, "this") \
    X(Value, "value") \
    X(ExpressionProgram, "[ExpressionProgram]") \
    X(ExpressionMain, "[ExpressionMain]") \
    X(Add, "Add") \
    /* Attributes and the property-delegate template. */ \
    X(Static, "Static") \
    X(Virtual, "Virtual") \
    X(Override, "Override") \
    X(Hidden, "Hidden") \
    X(Property, "Property") \
    /* Defaults and separators. */ \
    X(UnknownOrigin, "<Unknown>") \
    X(ExecutableState, "ExecutableState") \
    X(ValueSeparator, ", ") \
    X(LineEnd, "\n")

namespace GlobalNames {

#define MIVRA_DECLARE_GLOBAL_NAME(accessor, text) const Vorn::String& accessor();
MIVRA_GLOBAL_NAME_LIST(MIVRA_DECLARE_GLOBAL_NAME)
#undef MIVRA_DECLARE_GLOBAL_NAME

}  // namespace GlobalNames

}  // namespace Mivra
