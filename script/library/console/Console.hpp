#pragma once

#include "support/String.hpp"

namespace Mivra {

class BoundType;
class EventHandler;
class LibraryBuilder;

// The holder of the script type Console, whose members are all static. The console does no
// input or output itself: writes are sent as "ConsoleWrite" events and reads as "ConsoleRead"
// events on the console event handler, and whatever the host connects there prints, forwards
// or answers them. With nothing connected, writes go nowhere and reads give empty text.
class Console {};

// The process-wide handler on which the console sends its events.
EventHandler& ConsoleEventHandler();

// Sends the text as one "ConsoleWrite" event.
void RaiseConsoleWrite(const Vorn::String& text);
// Sends a "ConsoleRead" event and gives the text a receiver stored in it; an empty text, with no
// event sent, while the state running on the thread has its console input closed.
Vorn::String RaiseConsoleRead();

// Adds the Write, WriteLine, DumpValue and Read members of Console.
void BindConsole(LibraryBuilder& builder, BoundType* type);

}  // namespace Mivra
