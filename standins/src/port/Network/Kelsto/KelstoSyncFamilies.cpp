// Stand-in for the co-op packet families not built yet: nothing is sent or remembered,
// and no piece counts as spawned by the team.
#include "port/Network/Kelsto.h"

void Kelsto::ClearUnoccupiedLevels(int32_t) {}
void Kelsto::SendPacket_CollectItem(int32_t, int32_t) {}
void Kelsto::SendPacket_SetCheckStatus(int32_t, int32_t) {}
void Kelsto::SendPacket_PlinketSpawn(int32_t, float, float, float) {}
void Kelsto::SendPacket_HoneycombSpawn(int32_t, int32_t, float, float, float) {}
void Kelsto::SendPacket_UpdateTeamState() {}
void Kelsto::SendPacket_DraspGameState() {}
void Kelsto::SendPacket_DraspHoleState(int32_t, int32_t, int32_t, int32_t) {}
void Kelsto::SendPacket_DraspEatRequest(int32_t) {}
void Kelsto::SendPacket_DraspUpdate(const ActorRecord*) {}
void Kelsto::SendPacket_FightUpdate(const nlohmann::json&) {}

bool Kelsto::IsPlinketSpawnedForTeam(int32_t) const {
    return false;
}

void Kelsto::RemoveSpawnedPlinket(int32_t) {}
void Kelsto::PlinketSpawn_Update() {}
void Kelsto::RemoveCollectedActors() {}
