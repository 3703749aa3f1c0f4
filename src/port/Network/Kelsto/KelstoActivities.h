#pragma once
// The activities one client of a team runs for all: four authority slots (0 the
// crocodile minigame on map 16, 1 the final battle on map 144, 2 the Flinsies minigame
// on map 39, 3 the move tutorial on map 1), each held by at most one client; when two
// claim at once the lower client id wins everywhere. The final battle's and the
// crocodile minigame's sync follow the holder of their slot. Game thread.
#include <array>
#include <cstdint>

// The slots are free, and none of the operations below does anything, while the client
// does not sync items and flags.
constexpr int32_t kAuthoritySlots = 4;

// False while another client holds the slot (only when syncing).
bool Authority_MayAct(int32_t slot);
// Someone holds the slot.
bool Authority_IsClaimed(int32_t slot);
// The holder of a held slot; false when free or not a slot.
bool Authority_GetHolder(int32_t slot, uint32_t* clientId);
// Claims a free slot for this client; tells the team while this client holds it.
void Authority_Claim(int32_t slot);
// Gives up the slot when this client holds it; tells the team.
void Authority_ReleaseSlot(int32_t slot);
// Forgets every holder and the podium claims; nothing is sent (the client is off).
void Authority_Reset(void);
// A client's published state: offline, it holds nothing; online, it keeps only the
// slots of the map it is on.
void Authority_OnClientState(uint32_t clientId, bool online, int32_t map);
// The local player entered map: its podiums and the slots of other maps are given up.
void Authority_OnOwnMapLoad(int32_t map);
// Another client entered map: what it held elsewhere is freed, and it learns of the
// slots of that map this client holds (and the fight's state, for the fight's map).
void Authority_OnClientMapLoad(uint32_t clientId, int32_t map);

// The crocodile minigame's hole nearest to (x, z) within 100 units; -1 when none.
int32_t DraspGame_NearestHole(float x, float z);
// The (x, z) of hole 0 to 24; false for any other number.
bool DraspGame_HolePosition(int32_t hole, float* x, float* z);
// The minigame's last sent and last received sequence numbers.
void DraspGame_GetSequences(uint32_t* sent, uint32_t* received);
// Slot 0 changed holder: the minigame's sequences restart, and a game that no longer
// runs the minigame sets it idle.
void DraspGame_OnAuthorityChanged(void);

// Slot 1 changed holder: the fight's sequences restart, and a follower that becomes
// the authority restarts the witch's phase from the last update it applied.
void FightSync_OnAuthorityChanged(void);
// Every frame: on the fight's map the first client to see the witch claims slot 1, and
// its holder streams her state.
void FightSync_OnFrame(void);
// Sends the fight's state to a client that just arrived, when this client leads it.
void FightSync_SendFightState(uint32_t clientId);
// The fight's snapshot in its wire order (pad, bar, st[0..3], jg[0..3], jb, jp[0..3]).
using FightSnapshot = std::array<uint8_t, 15>;
// The snapshot a follower still catches up with; false when none waits.
bool FightSync_GetPendingSnapshot(FightSnapshot* snapshot);
// The fight's last sent and last received sequence numbers.
void FightSync_GetSequences(uint32_t* sent, uint32_t* received);
// The guardians whose completion was handled (bit k for guardian k).
uint8_t FightSync_GetFightFlags(void);
