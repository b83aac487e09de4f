#pragma once

// Every family of handlers, for the executor's dispatch table. A new family's header is added
// here; an opcode that no family binds raises the invalid-instruction exception.
#include "script/vm/instructions/CallInstructions.hpp"
#include "script/vm/instructions/ControlInstructions.hpp"
#include "script/vm/instructions/ConversionInstructions.hpp"
#include "script/vm/instructions/CopyInstructions.hpp"
#include "script/vm/instructions/DoubleInstructions.hpp"
#include "script/vm/instructions/EqualityInstructions.hpp"
#include "script/vm/instructions/IntegerInstructions.hpp"
#include "script/vm/instructions/IntegerVectorInstructions.hpp"
#include "script/vm/instructions/ObjectInstructions.hpp"
#include "script/vm/instructions/RealInstructions.hpp"
#include "script/vm/instructions/RealVectorInstructions.hpp"
#include "script/vm/instructions/ObjectConversionInstructions.hpp"
#include "script/vm/instructions/StringBuilderInstructions.hpp"
#include "script/vm/instructions/ThunkCalls.hpp"
