#pragma once

#include "script/compiler/CodeLocation.hpp"
#include "script/compiler/syntax/NodeLocation.hpp"

namespace Mivra {

// The full location that opcode events carry. A watched state sends two events for every
// instruction, and the instructions of a function share their entry and names: those are
// copied only when they change, and the positions of each place are written over them. The
// kept node location holds the shared record of the entry and names, so a later location
// with the same record has the same texts.
class EventLocationCache {
public:
    const CodeLocation& Of(const NodeLocation& location) {
        if (!filled || !location.SameSource(source)) {
            source = location;
            full = location;
            filled = true;
        } else {
            location.FillPositions(full);
        }
        return full;
    }

private:
    NodeLocation source;
    CodeLocation full;
    bool filled = false;
};

}  // namespace Mivra
