#pragma once

namespace Mivra {

class BoundType;
class LibraryBuilder;

// The holder of the script type Events, whose two static members let scripts take part in the
// system's named events: Send raises an event object on a sender, and Connect attaches a script
// function to a sender's event name so that later sends, from scripts or from native code,
// call it. Both ends of a connection must be objects whose types give an event handler.
class Events {};

// Adds Send and Connect.
void BindEvents(LibraryBuilder& builder, BoundType* type);

}  // namespace Mivra
