#pragma once

#include <cstdint>

#include "script/debugger/json/JsonBuilder.hpp"

namespace Mivra {

class CodeLocation;

// The pieces every debugger message is written with.
namespace DebuggerMessages {

// A message: its object opened and its "MessageType" written.
JsonBuilder Begin(const char* messageType);
// A member whose value is a line number or a code hash, written with "%u".
void WriteNumber(JsonBuilder& message, const char* key, uint32_t number);
// "CodeData": {"CodeHash": hash}.
void WriteCodeData(JsonBuilder& message, uint32_t codeHash);
// The code hash of the code entry the location lies in.
uint32_t CodeHashOf(const CodeLocation& location);

}  // namespace DebuggerMessages

}  // namespace Mivra
