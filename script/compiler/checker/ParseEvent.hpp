#pragma once

#include "script/compiler/CodeLocation.hpp"
#include "support/EventData.hpp"

namespace Mivra {

class BoundType;
class LibraryBuilder;

// "TypeParsed": one script class, struct, enum or flags type that the type checker made, sent
// through the project's event handler before any member function exists. It lives only while
// it is being sent.
class ParseEvent : public EventData {
public:
    LibraryBuilder* Builder = nullptr;
    BoundType* Type = nullptr;
    // Where the type is declared.
    CodeLocation Location;
};

}  // namespace Mivra
