// Stand-in for the activity authority, the crocodile minigame's holes and the boss
// state: nobody else holds a slot, so the local game runs every activity itself. A
// player's podium claims still end with the map it leaves.
#include "port/Network/Kelsto/KelstoActivities.h"

#include "port/Network/KelstoGame.h"

bool Authority_MayAct(int32_t) {
    return true;
}

bool Authority_IsClaimed(int32_t) {
    return false;
}

void Authority_Claim(int32_t) {}

void Authority_ReleaseSlot(int32_t) {}

void Authority_OnOwnMapLoad(int32_t) {
    PodiumSync_ReleaseOwn();
}

void Authority_OnClientMapLoad(uint32_t clientId, int32_t) {
    PodiumSync_DropClient(clientId);
}

int32_t DraspGame_NearestHole(float, float) {
    return -1;
}

bool FightSync_GetBossUpdate(nlohmann::json&) {
    return false;
}
