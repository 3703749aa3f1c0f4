// What the co-op client hears of the local game: one listener per row of the hook
// table, (re)installed by Kelsto::RegisterHooks, and the rules of which flag and item
// changes the team shares. Listeners run on the game thread inside the game code that
// raised the event; each tests its condition and hands over to a sender, a puppet or
// an authority operation.
#include "port/Network/Kelsto.h"
#include "port/Network/KelstoGame.h"

#include "KelstoActivities.h"
#include "core1/init.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/shared_actors.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/state/piecebits.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/GameServices.h"

#include <unordered_set>

namespace {

// Authority slots.
constexpr int32_t kDraspSlot = 0;
constexpr int32_t kFlinsiesSlot = 2;
constexpr int32_t kTutorialSlot = 3;

constexpr int32_t kDraspMap = 16;
constexpr int32_t kTutorialMap = 1;
constexpr int32_t kDraspActor = 314;
// The count is in calls of SendDraspState, which runs once per frame while this client holds the
// minigame on its map, so it says how many such frames lie between two full game states.
constexpr int32_t kDraspFullStateFrames = 60;

// Both ends are inclusive: global flags 182 to 190 go out from SendFlagBit, while 181 and 191 stay
// local.
constexpr int32_t kFirstSharedGlobalFlag = 182;
constexpr int32_t kLastSharedGlobalFlag = 190;
// The widest flag array a flag event can name.
constexpr int32_t kMaxFlagEventBits = PROGRESS_FLAG_COUNT;

// The client whose hooks are installed.
Kelsto* sHookClient = nullptr;

// Null before the first RegisterHooks and again after UnregisterHooks, so a listener must test the
// result before using it.
Kelsto* Client() {
    return sHookClient;
}

bool Syncing() {
    // Asks the client itself whether it is syncing at this moment. The listeners that change what
    // the game does use this test, so without a client they leave the game's own answer alone.
    const Kelsto* client = Client();
    return client != nullptr && client->IsSyncingItemsAndFlags();
}

bool SyncSettingOn() {
    // Reads just the room's setting. The listeners that report team progress use it because their
    // rows are also installed while the client is enabled but not connected;
    // IsSyncingItemsAndFlags is not asked there.
    const Kelsto* client = Client();
    return client != nullptr && client->GetRoomState().syncItemsAndFlags != 0;
}

bool HeldByAnother(int32_t slot) {
    // True whenever this client may not act on the slot. It needs no client pointer, so the
    // minigame listeners can use it even when no client is set.
    return !Authority_MayAct(slot);
}

bool HeldLocally(int32_t slot) {
    // Permission to act is not enough: the slot must also be claimed. Without the first test, a
    // slot that nobody has claimed but that this client may act on would count as its own, and it
    // would send state for a game it does not run.
    return Authority_IsClaimed(slot) && Authority_MayAct(slot);
}

bool IsOutsideTheGame(int32_t map) {
    // OnMapLoaded stops before the team's sync steps on these three maps. Map 145 still publishes
    // the client state there, since that earlier test names just 30 and 31.
    return map == 30 || map == 31 || map == 145;
}

// The has-entered progress flag of the world whose first map this is; -1 otherwise.
int32_t WorldEntryFlag(int32_t map) {
    // The numbers follow no order, so a new world needs its own case: map 7 gives 178, map 39
    // gives 182 and map 3 gives -1. They index progress flags and have nothing to do with the
    // shared global flags, whose range overlaps them.
    switch (map) {
    case 2:
        return 176;
    case 13:
        return 177;
    case 7:
        return 178;
    case 18:
        return 179;
    case 49:
        return 180;
    case 64:
        return 181;
    case 39:
        return 182;
    case 27:
        return 183;
    case 11:
        return 184;
    default:
        return -1;
    }
}

// The start area's move tutorial is done for the team.
bool TutorialDone() {
    // Either sign is enough: every move learned, or the lowest bit of the start map's puzzle
    // steps. The other bits returned are masked off.
    return moves_all_learned() || (PuzzleStep_GetBitsForMap(kTutorialMap, 15) & 1) != 0;
}

// --- The listeners, in the order of the hook table. ---

void OnMapLoaded(void* event) {
    Kelsto* client = Client();
    const auto* args = static_cast<const MapLoadArgs*>(event);
    if (client == nullptr) {
        return;
    }
    if (args->map != 30 && args->map != 31) {
        // The state tells the map just entered.
        client->PublishLocalGame();
        client->SendPacket_UpdateClientState();
    }
    // The old map's puppets go before the new map's are added, so none is left standing from the
    // map just left.
    client->ClearWorldPuppets();
    client->AddPuppetsForMap(args->map);
    Authority_OnOwnMapLoad(args->map);
    const int32_t previousLevel = Kelsto_GetLevelOfMap(args->previousMap);
    // Level 0 counts as a change even when both maps give 0. Moving between two maps of one
    // non-zero level skips the call, so that level's state is kept.
    if (previousLevel == 0 || previousLevel != Kelsto_GetLevelOfMap(args->map)) {
        client->ClearUnoccupiedLevels(args->map);
    }
    client->SendPacket_MapLoad(args->map, args->exit);
    // From here on the steps concern shared progress. The map load itself was already sent above,
    // so other members learn of the move even when nothing is shared.
    if (!client->IsSyncingItemsAndFlags() || IsOutsideTheGame(args->map)) {
        return;
    }
    client->RemoveCollectedActors();
    client->SendPacket_RequestScopedState(args->map);
    const int32_t entered = WorldEntryFlag(args->map);
    // The flag is sent again on each entry to a world's first map while it is set. For map 13 that
    // is progress flag 177; for a map without an entry flag the -1 must be caught before the
    // lookup.
    if (entered >= 0 && flags_progress_get(entered)) {
        client->SendPacket_SetFlag(FLAG_KIND_PROGRESS, entered);
    }
}

void OnReset(void*) {
    if (Kelsto* client = Client()) {
        // Reports the first map with the current entrance, as no map load event is at hand here to
        // supply them.
        client->SendPacket_MapLoad(game_first_map_get(), map_current_entrance());
    }
}

void OnGameStart(void*) {
    Kelsto* client = Client();
    if (client == nullptr) {
        return;
    }
    // Clearing this lets OnGameFrame run the mismatch check once more for the newly started file.
    // All four marks are cleared before the request below, so nothing from the previous file is
    // still set when it goes out.
    client->isRandoChecked = false;
    client->reloadAfterTeamState = false;
    client->isTeamSaveMismatch.store(false);
    // Another file meets the team's save afresh.
    client->isTeamSaveJoined.store(false);
    client->SendPacket_RequestTeamState(true);
}

void OnPlayerDraw(void* event) {
    auto* args = static_cast<DrawCursorsArgs*>(event);
    if (Kelsto* client = Client()) {
        // The puppets are drawn through the same three cursors as the local player's draw, handed
        // on as they came with the event.
        client->DrawPuppets(args->gfx, args->mtx, args->vtx);
    }
}

void SendDraspState(Kelsto& client) {
    // Static, so the count carries over when the minigame stops or the map changes; a new game may
    // therefore send its first full state after fewer than 60 frames.
    static int32_t sFrames = 0;
    const Vec3f origin = {};
    float distance = 0.0f;
    // The search starts at the world origin, not at the player. The distance is required by the
    // call but not used afterwards.
    ActorRecord* drasp = actor_find_closest_by_id(&origin, kDraspActor, -1, &distance);
    // An actor already marked for removal is not sent, but the frame count below still advances.
    if (drasp != nullptr && !actor_removal_pending(drasp)) {
        client.SendPacket_DraspUpdate(drasp);
    }
    // The count is raised before the test, so calls 1 to 59 send at most the actor update and call
    // 60 also sends the full state and starts again from 0.
    if (++sFrames >= kDraspFullStateFrames) {
        sFrames = 0;
        client.SendPacket_DraspGameState();
    }
}

void OnGameFrame(void*) {
    Kelsto* client = Client();
    if (client == nullptr) {
        return;
    }
    client->SendPlayerUpdate(false, 0);
    client->ResendChangedColors();
    // Incoming packets are handled before the puppets are updated, so what they change on a puppet
    // shows in the same frame rather than one frame later.
    client->ProcessIncomingPacketQueue();
    client->UpdatePuppets();
    // Holding the slot is not enough, because the claim may outlast a visit to the map; the
    // current map is checked too.
    if (HeldLocally(kDraspSlot) && map_current_id() == kDraspMap) {
        SendDraspState(*client);
    }
    FightSync_OnFrame();
    const bool syncing = client->IsSyncingItemsAndFlags();
    if (syncing && Kelsto_IsInPlay()) {
        client->PlinketSpawn_Update();
        // The check waits for the first frame that is both syncing and in play, then the mark
        // keeps it from running again until OnGameStart clears it.
        if (!client->isRandoChecked) {
            client->CheckRandoMismatch();
            client->isRandoChecked = true;
        }
    }
}

void OnPlayerTransformChange(void* event) {
    if (Kelsto* client = Client()) {
        client->SendPlayerTransform(static_cast<const PlayerTransformChangeArgs*>(event)->transformation, 0);
    }
}

void OnDraspGameStateChange(void* event) {
    Kelsto* client = Client();
    if (client == nullptr || !client->IsSyncingItemsAndFlags() || map_current_id() != kDraspMap) {
        return;
    }
    // States 0 and 1 give the slot back, and the return keeps the code below from claiming it
    // again at once.
    if (static_cast<const DraspGameStateArgs*>(event)->state < 2) {
        Authority_ReleaseSlot(kDraspSlot);
        return;
    }
    Authority_Claim(kDraspSlot);
    // The claim may not succeed, so ownership is tested afterwards; a client that did not get the
    // slot sends nothing.
    if (HeldLocally(kDraspSlot)) {
        client->SendPacket_DraspGameState();
    }
}

void OnDraspHoleStateChange(void* event) {
    const auto* args = static_cast<const DraspHoleStateArgs*>(event);
    Kelsto* client = Client();
    if (client == nullptr || !HeldLocally(kDraspSlot) || args->position == nullptr) {
        return;
    }
    // Just states 2, 4 and 5 are passed on. A change to state 3, for instance, ends here without a
    // packet.
    if (args->state != 2 && args->state != 4 && args->state != 5) {
        return;
    }
    // The event carries a position, not a hole number, so the hole is looked up from x and z;
    // height plays no part. A negative result means no hole was found.
    const int32_t hole = DraspGame_NearestHole(args->position->x, args->position->z);
    if (hole >= 0) {
        client->SendPacket_DraspHoleState(hole, args->state, args->variant, 0);
    }
}

// The VanillaBehavior rows: each answers its own behaviour only.
template <int32_t Id> bool Asks(const VanillaBehaviorArgs* args) {
    // The null test belongs here because every answering listener writes through result once this
    // returns true. All of them hear the same event, so the id keeps each from answering another's
    // question.
    return args->behaviourId == Id && args->result != nullptr;
}

void AnswerWaitingActorFlag(void* event) { // 68
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    // The first extra value is the progress flag to read, so the answer follows the flag's present
    // state instead of what the game had worked out.
    if (Asks<68>(args) && Syncing()) {
        *args->result = flags_progress_get(PortEnhancements_ExtraInt(args, 0));
    }
}

void AnswerTimedChallengeEnd(void* event) { // 73
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (Asks<73>(args) && Syncing()) {
        *args->result = false;
    }
}

void AnswerSwitchPodium(void* event) { // 75
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (Asks<75>(args) && Syncing()) {
        *args->result = false;
    }
}

void AnswerPodiumRebuild(void* event) { // 76
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (Asks<76>(args) && Syncing()) {
        *args->result = true;
    }
}

void AnswerWorldDoor(void* event) { // 74
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    // Door 741 is answered outright: true when the second extra value is 27 and false for any
    // other. For a first value other than 741 the result is left as it was.
    if (Asks<74>(args) && Syncing() && PortEnhancements_ExtraInt(args, 0) == 741) {
        *args->result = PortEnhancements_ExtraInt(args, 1) == 27;
    }
}

void AnswerFlinsiesStart(void* event) { // 69
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (!Asks<69>(args)) {
        return;
    }
    // No sync test is made here; the slot alone decides. When another client does not hold it, the
    // claim is made and the game's own answer stands. Authority_Release gives the slot back.
    if (HeldByAnother(kFlinsiesSlot)) {
        *args->result = false;
    } else {
        Authority_Claim(kFlinsiesSlot);
    }
}

void AnswerOneTimeEvent(void* event) { // 72
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (!Asks<72>(args) || !Syncing()) {
        return;
    }
    // The first extra value picks the event, and a set scoped flag mostly means it has already
    // happened. Case 3 needs two flags: with flag 0 clear the answer is true, with 0 set and 1
    // clear it is still true, and with both set it is false. An unknown number leaves the result
    // unchanged.
    switch (PortEnhancements_ExtraInt(args, 0)) {
    case 0:
        *args->result = !ScopedFlags_IsSet(3);
        break;
    case 1:
        *args->result = !ScopedFlags_IsSet(5);
        break;
    case 2:
        *args->result = !ScopedFlags_IsSet(6);
        break;
    case 3:
        *args->result = ScopedFlags_IsSet(0) ? !ScopedFlags_IsSet(1) : true;
        break;
    case 4:
        *args->result = !ScopedFlags_IsSet(0);
        break;
    default:
        break;
    }
}

// 63, 64, 66 and 67: the crocodile minigame's own logic waits while another runs it.
template <int32_t Id> void AnswerDraspLogic(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    // The row is installed even without a connection and no sync test is made, so the slot's
    // permission is the sole thing that stops the local logic.
    if (Asks<Id>(args) && HeldByAnother(kDraspSlot)) {
        *args->result = false;
    }
}

void AnswerDraspTake(void* event) { // 65
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    // When this client may act, the event is left alone and the game takes the piece itself.
    // Otherwise the take becomes a request to the holder, and the local result is refused even if
    // no hole or position could be found.
    if (!Asks<65>(args) || !HeldByAnother(kDraspSlot)) {
        return;
    }
    const auto* position = static_cast<const Vec3f*>(PortEnhancements_ExtraPointer(args, 0));
    Kelsto* client = Client();
    if (position != nullptr && client != nullptr) {
        const int32_t hole = DraspGame_NearestHole(position->x, position->z);
        if (hole >= 0) {
            client->SendPacket_DraspEatRequest(hole);
        }
    }
    *args->result = false;
}

void OnPlayerAnimChange(void* event) {
    const auto* args = static_cast<const PlayerAnimChangeArgs*>(event);
    if (Kelsto* client = Client()) {
        client->SendPlayerAnim(args->animationId, args->duration, args->mode, args->restartPhase, args->endPhase,
                               args->blend);
    }
}

void OnPlayerAnimSubRangeChange(void* event) {
    const auto* args = static_cast<const PlayerAnimSubRangeArgs*>(event);
    if (Kelsto* client = Client()) {
        client->SendPlayerSubrange(args->duration, args->endPhase);
    }
}

// Puppets hold no world actor, so a destroyed actor is never one of theirs.
void OnActorDestroy(void*) {}

// Sends the flag's value as read now, not one carried by the event. Level and map flags go out as
// scoped flags with their value; global and progress flags go out as separate set and unset
// packets.
void SendFlagBit(Kelsto& client, int32_t kind, int32_t i) {
    switch (kind) {
    case FLAG_KIND_LEVEL:
        if (!ScopedFlags_IsExcluded(kind, static_cast<uint32_t>(i))) {
            client.SendPacket_ScopedFlag(kind, i, flags_level_get(i) != 0);
        }
        break;
    case FLAG_KIND_MAP:
        if (!ScopedFlags_IsExcluded(kind, static_cast<uint32_t>(i))) {
            client.SendPacket_ScopedFlag(kind, i, flags_map_get(i));
        }
        break;
    case FLAG_KIND_GLOBAL:
        // Global flags outside the shared range are dropped without a packet.
        if (i >= kFirstSharedGlobalFlag && i <= kLastSharedGlobalFlag) {
            flags_global_get(i) ? client.SendPacket_SetFlag(kind, i) : client.SendPacket_UnsetFlag(kind, i);
        }
        break;
    default:
        // Any kind other than level, map and global is read as a progress flag, though the packet
        // keeps the kind it was given.
        flags_progress_get(i) ? client.SendPacket_SetFlag(kind, i) : client.SendPacket_UnsetFlag(kind, i);
        break;
    }
}

void OnGameFlagSet(void* event) {
    const auto* args = static_cast<const FlagChangedEvent*>(event);
    Kelsto* client = Client();
    // An empty range is turned away here; changes made while not in play, such as those outside a
    // running game, are not sent to the team.
    if (client == nullptr || !Kelsto_IsInPlay() || !SyncSettingOn() || args->count <= 0) {
        return;
    }
    // One event may cover a run of flags: index 10 with count 3 sends flags 10, 11 and 12. The cap
    // limits how many packets one event can cause.
    const int32_t count = args->count < kMaxFlagEventBits ? args->count : kMaxFlagEventBits;
    for (int32_t i = args->index; i < args->index + count; i++) {
        SendFlagBit(*client, args->flagKind, i);
    }
}

void OnItemCountChanged(void* event) {
    const auto* args = static_cast<const ItemCountChangedEvent*>(event);
    Kelsto* client = Client();
    if (client == nullptr || !Kelsto_IsInPlay() || !SyncSettingOn()) {
        return;
    }
    // Items 28 and 38 are shared whenever syncing is set for the room. Items 13, 15 and 16 also
    // need shareConsumables, and a change in any other item is not sent.
    const bool always = args->item == 28 || args->item == 38;
    const bool consumable = args->item == 13 || args->item == 15 || args->item == 16;
    if (always || (consumable && client->GetRoomState().shareConsumables != 0)) {
        client->SendPacket_ItemCount(args->item, args->value);
    }
}

void OnAbilityLearned(void* event) {
    const auto* args = static_cast<const AbilityLearnedArgs*>(event);
    Kelsto* client = Client();
    if (client != nullptr && Kelsto_IsInPlay() && SyncSettingOn()) {
        client->SendPacket_SetAbility(args->ability, args->learned);
    }
}

void OnCollectibleCollected(void* event) {
    const auto* args = static_cast<const CollectibleCollectedArgs*>(event);
    Kelsto* client = Client();
    if (client != nullptr && Kelsto_IsInPlay() && SyncSettingOn()) {
        client->SendPacket_CollectItem(args->kind, args->id);
    }
}

void OnRandoCheckObtained(void* event) {
    const auto* args = static_cast<const RandoCheckObtainedArgs*>(event);
    Kelsto* client = Client();
    if (client != nullptr && Kelsto_IsInPlay() && SyncSettingOn()) {
        client->SendPacket_SetCheckStatus(args->checkId, args->map);
    }
}

void OnRandoInfFlag(void* event) {
    const auto* args = static_cast<const RandoInfFlagArgs*>(event);
    Kelsto* client = Client();
    // Just the setting of flag 2 is shared, sent as flag kind 4. A zero value, which clears it,
    // sends nothing.
    if (client != nullptr && Kelsto_IsInPlay() && SyncSettingOn() && args->value != 0 && args->flag == 2) {
        client->SendPacket_SetFlag(4, 2);
    }
}

void OnPlinketSpawned(void* event) {
    const auto* args = static_cast<const PlinketSpawnedArgs*>(event);
    Kelsto* client = Client();
    if (client != nullptr && Kelsto_IsInPlay() && SyncSettingOn()) {
        client->SendPacket_PlinketSpawn(args->pieceId, args->position.x, args->position.y, args->position.z);
    }
}

void OnIsPlinketScoreSpawned(void* event) {
    auto* args = static_cast<PieceQueryEvent*>(event);
    const Kelsto* client = Client();
    // The event is marked handled just for a piece the team has already spawned. In every other
    // case it stays untouched, so the game's own lookup decides.
    if (client != nullptr && client->IsSyncingItemsAndFlags() && Kelsto_IsInPlay() &&
        client->IsPlinketSpawnedForTeam(args->piece)) {
        args->handled = true;
        args->result = 1;
    }
}

void OnHoneycombDropSpawn(void* event) {
    const auto* args = static_cast<const HoneycombDropSpawnArgs*>(event);
    if (Kelsto* client = Client()) {
        client->SendPacket_HoneycombSpawn(args->honeycombId, args->bundle, args->position.x, args->position.y,
                                          args->position.z);
    }
}

void AnswerTutorialStart(void* event) { // 70
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (!Asks<70>(args) || !Syncing()) {
        return;
    }
    // The tutorial is refused once it is done for the team or while another client holds its slot.
    // Otherwise this client claims the slot and the game's own answer stands.
    if (TutorialDone() || HeldByAnother(kTutorialSlot)) {
        *args->result = false;
    } else {
        Authority_Claim(kTutorialSlot);
    }
}

void AnswerTutorialTeacher(void* event) { // 71
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    // Answers false until the tutorial is done; after that the game's own answer stands.
    if (Asks<71>(args) && Syncing() && !TutorialDone()) {
        *args->result = false;
    }
}

void OnTimedPlinketExpired(void* event) {
    Kelsto* client = Client();
    if (client != nullptr && client->IsSyncingItemsAndFlags()) {
        client->RemoveSpawnedPlinket(static_cast<const TimedPlinketExpiredArgs*>(event)->itemId);
    }
}

void OnSaveFileSave(void*) {
    if (Kelsto* client = Client()) {
        client->SendPacket_UpdateTeamState();
    }
}

// --- The hook table. ---

// When a row's listener is installed: always, while enabled (a file's start, and the
// team's progress, which waits for the next join while the client reconnects), or while
// connected.
enum class HookWhen { Always, Enabled, Connected };

struct HookRow {
    // A pointer, not a copy, so the table can be built before the event ids are assigned;
    // RegisterHooks and UnregisterHooks read the id when they run.
    const EventID* event;
    int32_t priority;
    HookWhen when;
    EventCallback listener;
    // Holds LISTENER_ID_NONE while the row is not installed. It is needed to unregister the
    // listener, and the hook count rests on it.
    ListenerID id;
};

// Several rows may name the same event, as those for VanillaBehavior do, because each keeps its
// own listener id. A new listener needs a row here and the condition that fits its own tests.
HookRow sHooks[] = {
    { &PortEventIds::OnMapLoaded, 2, HookWhen::Always, OnMapLoaded, LISTENER_ID_NONE },
    { &PortEventIds::OnReset, 2, HookWhen::Always, OnReset, LISTENER_ID_NONE },
    { &PortEventIds::OnGameStart, 1, HookWhen::Enabled, OnGameStart, LISTENER_ID_NONE },
    { &PortEventIds::OnPlayerDraw, 2, HookWhen::Always, OnPlayerDraw, LISTENER_ID_NONE },
    { &PortEventIds::GameFrameUpdate, 2, HookWhen::Connected, OnGameFrame, LISTENER_ID_NONE },
    { &PortEventIds::OnPlayerTransformChange, 1, HookWhen::Connected, OnPlayerTransformChange, LISTENER_ID_NONE },
    { &PortEventIds::OnDraspGameStateChange, 1, HookWhen::Always, OnDraspGameStateChange, LISTENER_ID_NONE },
    { &PortEventIds::OnDraspHoleStateChange, 1, HookWhen::Always, OnDraspHoleStateChange, LISTENER_ID_NONE },
    { &PortEventIds::VanillaBehavior, 1, HookWhen::Connected, AnswerWaitingActorFlag, LISTENER_ID_NONE },
    { &PortEventIds::VanillaBehavior, 1, HookWhen::Connected, AnswerTimedChallengeEnd, LISTENER_ID_NONE },
    { &PortEventIds::VanillaBehavior, 1, HookWhen::Connected, AnswerSwitchPodium, LISTENER_ID_NONE },
    { &PortEventIds::VanillaBehavior, 1, HookWhen::Connected, AnswerPodiumRebuild, LISTENER_ID_NONE },
    { &PortEventIds::VanillaBehavior, 1, HookWhen::Connected, AnswerWorldDoor, LISTENER_ID_NONE },
    { &PortEventIds::VanillaBehavior, 1, HookWhen::Connected, AnswerFlinsiesStart, LISTENER_ID_NONE },
    { &PortEventIds::VanillaBehavior, 1, HookWhen::Connected, AnswerOneTimeEvent, LISTENER_ID_NONE },
    { &PortEventIds::VanillaBehavior, 1, HookWhen::Always, AnswerDraspLogic<63>, LISTENER_ID_NONE },
    { &PortEventIds::VanillaBehavior, 1, HookWhen::Always, AnswerDraspLogic<64>, LISTENER_ID_NONE },
    { &PortEventIds::VanillaBehavior, 1, HookWhen::Always, AnswerDraspLogic<66>, LISTENER_ID_NONE },
    { &PortEventIds::VanillaBehavior, 1, HookWhen::Always, AnswerDraspLogic<67>, LISTENER_ID_NONE },
    { &PortEventIds::VanillaBehavior, 1, HookWhen::Always, AnswerDraspTake, LISTENER_ID_NONE },
    { &PortEventIds::OnPlayerAnimChange, 2, HookWhen::Always, OnPlayerAnimChange, LISTENER_ID_NONE },
    { &PortEventIds::OnPlayerAnimSubRangeChange, 2, HookWhen::Always, OnPlayerAnimSubRangeChange, LISTENER_ID_NONE },
    { &PortEventIds::OnActorDestroy, 2, HookWhen::Always, OnActorDestroy, LISTENER_ID_NONE },
    { &PortEventIds::OnGameFlagSet, 1, HookWhen::Enabled, OnGameFlagSet, LISTENER_ID_NONE },
    { &PortEventIds::OnItemCountChanged, 1, HookWhen::Enabled, OnItemCountChanged, LISTENER_ID_NONE },
    { &PortEventIds::OnAbilityLearned, 1, HookWhen::Enabled, OnAbilityLearned, LISTENER_ID_NONE },
    { &PortEventIds::OnCollectibleCollected, 1, HookWhen::Enabled, OnCollectibleCollected, LISTENER_ID_NONE },
    { &PortEventIds::OnRandoCheckObtained, 1, HookWhen::Enabled, OnRandoCheckObtained, LISTENER_ID_NONE },
    { &PortEventIds::SetRandoInfFlag, 1, HookWhen::Enabled, OnRandoInfFlag, LISTENER_ID_NONE },
    { &PortEventIds::OnPlinketSpawned, 1, HookWhen::Enabled, OnPlinketSpawned, LISTENER_ID_NONE },
    { &PortEventIds::OnIsPlinketScoreSpawned, 0, HookWhen::Connected, OnIsPlinketScoreSpawned, LISTENER_ID_NONE },
    { &PortEventIds::OnHoneycombDropSpawn, 1, HookWhen::Connected, OnHoneycombDropSpawn, LISTENER_ID_NONE },
    { &PortEventIds::VanillaBehavior, 1, HookWhen::Connected, AnswerTutorialStart, LISTENER_ID_NONE },
    { &PortEventIds::VanillaBehavior, 1, HookWhen::Connected, AnswerTutorialTeacher, LISTENER_ID_NONE },
    { &PortEventIds::OnTimedPlinketExpired, 1, HookWhen::Connected, OnTimedPlinketExpired, LISTENER_ID_NONE },
    { &PortEventIds::OnSaveFileSave, 1, HookWhen::Connected, OnSaveFileSave, LISTENER_ID_NONE },
};

// The client's view of the local game is copied for the other threads every frame,
// connected or not: the handshake that opens a connection reads it.
ListenerID sPublisher = LISTENER_ID_NONE;

void PublishGame(void*) {
    if (Kelsto* client = Client()) {
        client->PublishLocalGame();
    }
}

void Reinstall(EventID event, ListenerID& id, EventCallback listener, int32_t priority, bool wanted) {
    // The old listener is removed first in every case, so calling this repeatedly cannot install
    // it twice. An event without an id, or a row no longer wanted, ends with the id at
    // LISTENER_ID_NONE.
    if (id != LISTENER_ID_NONE) {
        EventSystemUnregisterListener(event, id);
        id = LISTENER_ID_NONE;
    }
    if (wanted && event != EVENT_ID_NONE) {
        id = EventSystemRegisterListener(event, listener, priority, __FILE__, __LINE__);
    }
}

} // namespace

void Kelsto::RegisterHooks() {
    // Set before the listeners are installed so they find their client. The table is shared by all
    // clients, so a second client calling this takes over every row.
    sHookClient = this;
    const bool connected = IsConnected();
    const bool enabled = IsEnabled();
    for (HookRow& row : sHooks) {
        // Evaluated just at this call, so it must run again when the client is enabled, disabled,
        // connected or disconnected. Enabled but offline installs the Always and Enabled rows; a
        // connection installs them all.
        const bool wanted = row.when == HookWhen::Always || (row.when == HookWhen::Enabled && enabled) || connected;
        Reinstall(*row.event, row.id, row.listener, row.priority, wanted);
    }
    Reinstall(PortEventIds::GameFrameUpdate, sPublisher, PublishGame, 0, true);
}

void Kelsto::UnregisterHooks() {
    // Another client may have taken over the hooks since; this one must then leave them in place.
    if (sHookClient != this) {
        return;
    }
    // Cleared before the rows are removed, so from this point Client() gives null.
    sHookClient = nullptr;
    for (HookRow& row : sHooks) {
        Reinstall(*row.event, row.id, row.listener, row.priority, false);
    }
    Reinstall(PortEventIds::GameFrameUpdate, sPublisher, PublishGame, 0, false);
}

size_t Kelsto_RegisteredHookCount() {
    size_t count = 0;
    for (const HookRow& row : sHooks) {
        // Counts table rows only; the publisher has its own id outside the table and is not
        // included.
        count += row.id != LISTENER_ID_NONE ? 1 : 0;
    }
    return count;
}

void Authority_Release(void) {
    // Concerns slot 2 alone. The crocodile minigame's slot is given back by OnDraspGameStateChange
    // instead.
    Authority_ReleaseSlot(kFlinsiesSlot);
}

bool ScopedFlags_IsExcluded(int32_t kind, uint32_t index) {
    // Built once, at the first call. Each key joins kind and index as index + kind * 65536, so
    // flag 41 of kind 2 becomes 131113 and cannot be mistaken for flag 41 of kind 3. This holds
    // while indices stay below 65536.
    static const std::unordered_set<uint32_t> kExcluded = [] {
        std::unordered_set<uint32_t> keys;
        for (const uint32_t flag : { 5, 6, 28, 29, 30, 31, 32, 33, 34, 35, 36, 41, 48, 63 }) {
            keys.insert(flag + 2u * 65536u);
        }
        keys.insert(2u + 3u * 65536u);
        return keys;
    }();
    if (kExcluded.count(index + static_cast<uint32_t>(kind) * 65536u) != 0) {
        return true;
    }
    // The remaining rules depend on the map at the time of the call, so the same index may be
    // shared on one map and held back on another.
    const int32_t map = GameServices_Get()->currentMap();
    // On map 1 no map flag is shared. On map 7 indices 0 to 3 are held back and 4 is shared, and a
    // map not listed holds back nothing here.
    if (kind == FLAG_KIND_MAP) {
        switch (map) {
        case 1:
            return true;
        case 2:
            return index == 0 || index == 3 || index == 9;
        case 13:
            return index == 3 || index == 12;
        case 7:
            return index <= 3;
        case 39:
            return index == 2 || index == 3 || index == 13;
        default:
            return false;
        }
    }
    if (kind == FLAG_KIND_LEVEL) {
        const int32_t level = Kelsto_GetLevelOfMap(map);
        // Level flags are judged by level, so the rule covers all maps of it: index 14 in level 3,
        // and 17 to 19 in level 5.
        return (level == 3 && index == 14) || (level == 5 && (index == 17 || index == 18 || index == 19));
    }
    return false;
}
