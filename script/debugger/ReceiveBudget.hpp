#pragma once

namespace Mivra {

// How much of its thread the owner of a WebSocket server lets a pump give to the packets the
// connections have received. Asked before each received packet is raised: while it allows, the
// packet is raised; once it does not, that packet and those after it wait, in order, for a later
// pump.
class ReceiveBudget {
public:
    virtual bool Allows() = 0;

protected:
    ~ReceiveBudget() = default;
};

}  // namespace Mivra
