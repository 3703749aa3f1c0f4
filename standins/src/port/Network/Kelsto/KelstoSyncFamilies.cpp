// Stand-in for the co-op team save: nothing is sent.
#include "port/Network/Kelsto.h"

void Kelsto::SendPacket_UpdateTeamState() {}
