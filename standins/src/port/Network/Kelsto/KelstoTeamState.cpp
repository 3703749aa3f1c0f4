// Stand-in for the team save and teleporting: no team state is asked for or cleared,
// and nobody may be teleported to.
#include "port/Network/Kelsto.h"

bool Kelsto::SendPacket_RequestTeamState(bool) {
    return false;
}

void Kelsto::ClearTeamState(const std::string&) {}

bool Kelsto::CanTeleportTo(uint32_t) const {
    return false;
}

void Kelsto::SendPacket_RequestTeleport(uint32_t) {}
