// Stand-in for the co-op packet families not built yet (the team save, the crocodile
// minigame and the final battle): nothing is sent.
#include "port/Network/Kelsto.h"

void Kelsto::SendPacket_UpdateTeamState() {}
void Kelsto::SendPacket_DraspGameState() {}
void Kelsto::SendPacket_DraspHoleState(int32_t, int32_t, int32_t, int32_t) {}
void Kelsto::SendPacket_DraspEatRequest(int32_t) {}
void Kelsto::SendPacket_DraspUpdate(const ActorRecord*) {}
void Kelsto::SendPacket_FightUpdate(const nlohmann::json&) {}
