#pragma once
// The activities one client of a team runs for all: four authority slots (0 the
// crocodile minigame, 1 the final battle, 2 the Flinsies minigame, 3 the move
// tutorial), each held by at most one client, the crocodile minigame's holes and the
// final battle's boss state. Game thread.
#include "core1/vec3.h"

#include <nlohmann/json.hpp>

#include <cstdint>

struct ActorRecord;

// False while another client holds the slot (only when syncing).
bool Authority_MayAct(int32_t slot);
// Someone holds the slot.
bool Authority_IsClaimed(int32_t slot);
// Claims the slot for this client unless another holds it; tells the team.
void Authority_Claim(int32_t slot);
// Gives up the slot when this client holds it; tells the team.
void Authority_ReleaseSlot(int32_t slot);
// The local player entered map: its podiums and the slots of other maps are given up.
void Authority_OnOwnMapLoad(int32_t map);
// Another client entered map: what it held on the map it left is freed.
void Authority_OnClientMapLoad(uint32_t clientId, int32_t map);

// The crocodile minigame's hole nearest to (x, z); -1 when there is none.
int32_t DraspGame_NearestHole(float x, float z);

// The final battle's boss state to share; false while the boss is not set up.
bool FightSync_GetBossUpdate(nlohmann::json& state);
