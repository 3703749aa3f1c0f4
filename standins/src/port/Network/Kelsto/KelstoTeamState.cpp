// Stand-in for the team save: no team state is asked for or cleared.
#include "port/Network/Kelsto.h"

bool Kelsto::SendPacket_RequestTeamState(bool) {
    return false;
}

void Kelsto::ClearTeamState(const std::string&) {}
