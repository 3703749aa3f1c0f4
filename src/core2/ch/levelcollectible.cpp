// The carried level items: collected into their counter from the ground, held by the
// player's carry states, thrown in a fixed arc to the target spot where they land; and
// the stand-ins of items that other players of a co-op room hold or throw.
#include "core2/ch/levelcollectible.h"

#include "core1/math_trig.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/kinddescriptor.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/delaycall.h"
#include "core2/fx/effects.h"
#include "core2/state/frametime.h"
#include "core2/gc/dialog.h"
#include "core2/gc/dialoghint.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/actor/markers.h"
#include "core2/hud/plinketscore.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/level/world_actors.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/playerquery.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/Retention/WormSync.h"
#include "port/Network/KelstoGame.h"

#include <initializer_list>

namespace {

constexpr const char* kSource = "levelcollectible";
constexpr int32_t kDialogLine = 425;

constexpr float kGravityStep = 5.0f;
constexpr float kArcRise = 28.0f;
// The low ten bits of animWord hold the arc steps left, so an arc can have at most 1023 steps. The
// other bits belong to someone else and must be preserved.
constexpr uint32_t kArcMask = 0x3FFu;
// Landing is only tested once fewer than this many steps remain, so an item thrown up to a higher
// spot doesn't land while it is still rising past its start.
constexpr int32_t kArcLandingSteps = 4;
constexpr uint32_t kSpawnedInHands = 0x200u;
constexpr uint32_t kThrowRequest = 0x400u;
constexpr uint16_t kPropCollisionActive = 0x1000u;
constexpr uint32_t kDistances = 1000u | (2000u << 16);
constexpr int32_t kPuzzlePiece = 46;

// Packs the id into bits 0 to 10, the volume into 10 to 20 from bit 11, and the pitch from bit 21.
// Nothing is masked, so the id must stay below 2048 and the volume below 1024 or they spill into
// the next field.
constexpr uint32_t Packed(uint32_t id, uint32_t volume, uint32_t pitch) {
    return id | (volume << 11) | (pitch << 21);
}

// A marker kind of this module: its actor id, sync kind (0 none) and the flags it sets.
struct LevelItem {
    int32_t markerKind;
    int32_t actorId;
    int32_t syncKind;
    int32_t landedFlag;
    int32_t collectedFlag;
    int32_t dialog;
};

// Kinds with sync kind 0 skip the sync checks. The last two carry no flags or dialog and are
// removed when a remote throw of them lands.
constexpr LevelItem kItems[] = {
    { 54, 0x29, 11, 0, 0, 0 },         { 55, 0x2A, 10, 0, 0, 0 },
    { 509, 0x1ED, 7, 17, 42, 3104 },   { 510, 0x1EF, 8, 18, 43, 3105 },
    { 511, 0x1F1, 9, 19, 44, 3106 },   { 437, 674, 0, 0, 0, 0 },
    { 444, 681, 0, 0, 0, 0 },
};

const LevelItem* ItemOf(int32_t markerKind) {
    for (const LevelItem& item : kItems) {
        if (item.markerKind == markerKind) {
            return &item;
        }
    }
    return nullptr;
}

// The three kinds in this range are all in kItems, which is why Land can use the result of ItemOf
// without a null test.
bool IsPieceItem(int32_t markerKind) {
    return markerKind >= 509 && markerKind <= 511;
}

// A slot is free when clientId is 0. A null marker in a used slot means its spawn is still queued,
// and inFlight means a throw arrived before that spawn ran.
struct RemoteItem {
    uint32_t clientId;
    ActorMarker* marker;
    int32_t kind;
    uint8_t inFlight;
    Vec3f from;
    Vec3f to;
    Vec3f offset;
    float yawOffset;
};

RemoteItem sRemote[LEVELCOLLECTIBLE_REMOTE_ITEMS];

// Passing 0 finds a free slot, or null when the table is full.
RemoteItem* RemoteByClient(uint32_t clientId) {
    for (RemoteItem& entry : sRemote) {
        if (entry.clientId == clientId) {
            return &entry;
        }
    }
    return nullptr;
}

// Skips free slots, so a match always belongs to a client.
RemoteItem* RemoteByMarker(const ActorMarker* marker) {
    for (RemoteItem& entry : sRemote) {
        if (entry.clientId != 0 && entry.marker == marker) {
            return &entry;
        }
    }
    return nullptr;
}

void RemoteClear(RemoteItem* entry) {
    if (entry->marker != nullptr) {
        actor_remove(entry->marker);
    }
    *entry = {};
}

int32_t Kind(const ActorRecord* actor) {
    return marker_kind_get(actor->marker);
}

int32_t SyncKind(const ActorRecord* actor) {
    const LevelItem* item = ItemOf(Kind(actor));
    return item != nullptr ? item->syncKind : 0;
}

int32_t ArcSteps(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->animWord & kArcMask);
}

// Masks the count on the way in, so storing -1 gives 1023 and the rest of animWord stays
// untouched.
void ArcStepsSet(ActorRecord* actor, int32_t steps) {
    actor->animWord = (actor->animWord & ~kArcMask) | (static_cast<uint32_t>(steps) & kArcMask);
}

void LandingSound(ActorRecord* actor) {
    const uint32_t sound = Kind(actor) == 54 ? Packed(179, 781, 1023) : Packed(33, 781, 777);
    sfx_play_packed_at(sound, &actor->position, kDistances);
}

// One step of the arc; true on the step that lands.
bool ArcStep(ActorRecord* actor, bool fixedInPlace) {
    if (!fixedInPlace) {
        // Gravity is applied before the move, in the same order as the prediction in
        // levelcollectible_arc_start; swapping the two would make the step count wrong.
        actor->velocity.y -= kGravityStep;
        actor->position.x += actor->velocity.x;
        actor->position.y += actor->velocity.y;
        actor->position.z += actor->velocity.z;
    }
    ArcStepsSet(actor, ArcSteps(actor) - 1);
    // Outside the landing window the item's own height stands in for the ground, so the test below
    // can't succeed. Reaching the exact height isn't a landing either; the item must drop below it
    // and is then snapped back up.
    const float landing = ArcSteps(actor) < kArcLandingSteps ? actor->fadeSpare : actor->position.y;
    if (landing <= actor->position.y) {
        return false;
    }
    actor->position.y = landing;
    return true;
}

void Land(ActorRecord* actor) {
    const int32_t kind = Kind(actor);
    if (actor_id_of(actor) == 0x2A) {
        music_track_play(43, 32000);
        if (flags_map_get(1)) {
            music_track_play(45, 32000);
        }
    }
    LandingSound(actor);
    // The state still tells a throw from a plain fall here, so it must be read before the item is
    // set to resting at the end. Only a throw sets the landing flags.
    if (actor_state_get(actor) == LEVEL_ITEM_THROWN) {
        if (kind == 54) {
            delay_map_flag_set(1.7f, 2);
            music_track_play(45, 0x7FFF);
        } else if (IsPieceItem(kind)) {
            music_track_play(43, 32000);
            flags_level_set(ItemOf(kind)->landedFlag, 1);
        }
    }
    // With the in-hands bit cleared, the finished check in levelcollectible_update applies to this
    // item from the next update on.
    actor->flagWord &= ~(kSpawnedInHands | kThrowRequest);
    actor_state_set(actor, LEVEL_ITEM_RESTING);
}

void FallStep(ActorRecord* actor) {
    // A linked item of kind 54 counts its steps down without moving.
    const bool linked = Kind(actor) == 54 && ((actor->linkWord >> ACTOR_LINK_SHIFT) & ACTOR_LINK_MASK) != 0;
    if (ArcStep(actor, linked)) {
        Land(actor);
    }
    actor->local[0] = 0;
}

// False when the item is gone.
bool CarriedStep(ActorRecord* actor) {
    // The item lives only as long as the player carries this very marker; anything else removes
    // it.
    if (player_carried_marker_get() != actor->marker) {
        actor_remove(actor->marker);
        return false;
    }
    if ((actor->flagWord & kThrowRequest) == 0) {
        return true;
    }
    Vec3f target;
    player_pos_alt_get(&target);
    CarryThrow_OnThrow(Kind(actor), &actor->position, &target);
    if (Kind(actor) == 55) {
        // The first throw of this kind sets map flag 0; once that is set, later throws set flag 1.
        flags_map_set(flags_map_get(0) ? 1 : 0, 1);
    }
    player_item_use(actor_id_of(actor));
    WormSync_OnReset(SyncKind(actor));
    actor_state_set(actor, LEVEL_ITEM_THROWN);
    const Vec3f from = actor->position;
    // The arc starts moving on the next update, since this one has already chosen its state
    // branch.
    levelcollectible_arc_start(actor, &from, &target);
    return true;
}

void Sparkle(ActorRecord* actor) {
    const bool seen = (actor->marker->kindWord & MARKER_SEEN) != 0;
    // Ten independent 3 percent chances, so about 0.3 sparkles per update on average.
    for (int32_t value = 5; value <= 14; value++) {
        if (rand_unit() < 0.03f) {
            fx_marker_sparkle_spawn(actor->marker, value, seen);
        }
    }
}

// The first update; false when the item is gone.
bool FirstUpdate(ActorRecord* actor) {
    actor->miscWord |= ACTOR_MISC_ONCE;
    if (IsPieceItem(Kind(actor)) && puzzlepiece_is_collected(kPuzzlePiece)) {
        actor_remove(actor->marker);
        return false;
    }
    // Items born in the hands skip the sync lookup and never become fresh, so they don't get the
    // collect callback from this module.
    if ((actor->flagWord & kSpawnedInHands) != 0) {
        actor_state_set(actor, LEVEL_ITEM_CARRIED);
        return true;
    }
    const int32_t sync = SyncKind(actor);
    if (sync != 0 && WormSync_GetSpawnData(sync, actor->marker, static_cast<int32_t>(actor->position.x),
                                           static_cast<int32_t>(actor->position.y),
                                           static_cast<int32_t>(actor->position.z))) {
        actor_remove(actor->marker);
        return false;
    }
    return true;
}

void KindStep(ActorRecord* actor) {
    switch (Kind(actor)) {
        case 54:
            if (flags_map_get(3) && map_current_id() == 2) {
                actor_remove(actor->marker);
            }
            break;
        case 55:
            Sparkle(actor);
            actor->yaw = math_angle_wrap_360(actor->yaw + 25.0f * frametime_delta());
            if (flags_map_get(31)) {
                actor_remove(actor->marker);
            }
            break;
        default: {
            const bool resting = actor_state_get(actor) == LEVEL_ITEM_RESTING;
            Prop* prop = actor->marker->prop;
            // The bit is on only while the item rests, so it is off while carried or in flight.
            prop->flags = resting ? prop->flags | kPropCollisionActive
                                  : prop->flags & static_cast<uint16_t>(~kPropCollisionActive);
            break;
        }
    }
}

// Returns the count negated, from 0 to -3. The collected flag is set before the dialog is queued,
// so the first piece already gives -1.
int32_t PieceItemsCollected(ActorMarker*, int32_t, int32_t) {
    int32_t count = 0;
    for (int32_t flag : { 44, 43, 42 }) {
        count += flags_level_get(flag) != 0 ? 1 : 0;
    }
    return -count;
}

void OpenItemDialog(uint64_t dialog) {
    dialog_start_ex(static_cast<int32_t>(dialog), 0, nullptr, nullptr, nullptr, nullptr, PieceItemsCollected);
}

// Runs later from the spawn queue, when the slot may have been cleared or given another kind. In
// that case it spawns nothing.
void RemoteSpawn(uintptr_t kind, uintptr_t clientId) {
    RemoteItem* entry = RemoteByClient(static_cast<uint32_t>(clientId));
    const LevelItem* item = ItemOf(static_cast<int32_t>(kind));
    if (entry == nullptr || entry->kind != static_cast<int32_t>(kind) || item == nullptr) {
        return;
    }
    Vec3f at;
    float yaw = 0.0f;
    // Without a known client position there is nowhere to put the item, so the slot is freed for
    // another use.
    if (!Kelsto_GetClientPosition(entry->clientId, &at, &yaw)) {
        *entry = {};
        return;
    }
    ActorRecord* actor = actor_spawn_at(item->actorId, &at, static_cast<int32_t>(yaw));
    if (actor == nullptr) {
        *entry = {};
        return;
    }
    actor->miscWord |= ACTOR_MISC_ONCE;
    actor->marker->prop->flags &= static_cast<uint16_t>(~kPropCollisionActive);
    if (entry->inFlight == 0) {
        entry->marker = actor->marker;
        actor_state_set(actor, LEVEL_ITEM_HELD_REMOTE);
        return;
    }
    levelcollectible_arc_start(actor, &entry->from, &entry->to);
    actor_state_set(actor, LEVEL_ITEM_THROWN_REMOTE);
    *entry = {};
}

void RemoteLand(ActorRecord* actor) {
    const int32_t id = actor_id_of(actor);
    if (id == 674 || id == 681) {
        music_track_play(43, 28000);
        actor_remove(actor->marker);
        return;
    }
    if (id == 0x2A) {
        music_track_play(43, 32000);
    }
    LandingSound(actor);
    actor_state_set(actor, LEVEL_ITEM_LANDED_REMOTE);
}

} // namespace

// Simulates the height first to find the step count, then spreads the horizontal distance evenly
// over it. Target coordinates are cut to whole numbers, so the item lands on the truncated point.
void levelcollectible_arc_start(ActorRecord* actor, const Vec3f* from, const Vec3f* target) {
    actor->position = *from;
    actor->fadeDuration = static_cast<float>(static_cast<int32_t>(target->x));
    actor->fadeElapsed = static_cast<float>(static_cast<int32_t>(target->z));
    actor->fadeSpare = static_cast<float>(static_cast<int32_t>(target->y));
    float y = from->y;
    // From height 0 to a target at 0 the heights run 23, 41, 54, 62, 65, 63, 56, 44, 27, 5, -22,
    // which makes 11 steps. The speed turns negative only on the sixth step, so the divisions
    // below never see zero.
    float vy = kArcRise;
    int32_t steps = 0;
    // The arc always comes down: at most the steps the counter can hold.
    while (!(y < actor->fadeSpare && vy < 0.0f) && steps < static_cast<int32_t>(kArcMask)) {
        vy -= kGravityStep;
        y += vy;
        steps++;
    }
    actor->velocity = { (actor->fadeDuration - from->x) / static_cast<float>(steps), kArcRise,
                        (actor->fadeElapsed - from->z) / static_cast<float>(steps) };
    ArcStepsSet(actor, steps);
}

// Returns true when the item was handled here and the caller must stop, which includes the case
// where it was just removed.
bool levelcollectible_remote_follow(ActorRecord* actor) {
    RemoteItem* entry = RemoteByMarker(actor->marker);
    const int32_t state = actor_state_get(actor);
    if (state == LEVEL_ITEM_THROWN_REMOTE) {
        if (ArcStep(actor, false)) {
            RemoteLand(actor);
        }
        return true;
    }
    if (entry == nullptr && state != LEVEL_ITEM_HELD_REMOTE) {
        return false;
    }
    Vec3f at;
    float yaw = 0.0f;
    if (entry != nullptr && Kelsto_GetClientPosition(entry->clientId, &at, &yaw)) {
        // The offset is added along the world axes and is not turned with the client's yaw.
        actor->position = { at.x + entry->offset.x, at.y + entry->offset.y, at.z + entry->offset.z };
        actor->yaw = math_angle_wrap_360(yaw + entry->yawOffset);
        return true;
    }
    if (entry != nullptr) {
        *entry = {};
    }
    actor_remove(actor->marker);
    return true;
}

void levelcollectible_reset(void) {
    for (RemoteItem& entry : sRemote) {
        entry = {};
    }
}

void levelcollectible_remote_hold(uint32_t clientId, int32_t kind, const Vec3f* offset, float yawOffset) {
    if (clientId == 0) {
        return;
    }
    // An unknown kind is treated as empty hands, so it puts down whatever the client was holding.
    if (ItemOf(kind) == nullptr) {
        kind = 0;
    }
    RemoteItem* entry = RemoteByClient(clientId);
    if (kind == 0) {
        // A slot with a throw pending is kept, because the queued spawn still needs its start and
        // target.
        if (entry != nullptr && entry->inFlight == 0) {
            RemoteClear(entry);
        }
        return;
    }
    // Repeated reports of the same item only refresh its offset and don't spawn it again.
    if (entry != nullptr && entry->kind == kind) {
        entry->offset = *offset;
        entry->yawOffset = yawOffset;
        return;
    }
    if (entry != nullptr) {
        RemoteClear(entry);
    }
    entry = RemoteByClient(0);
    if (entry == nullptr) {
        return;
    }
    *entry = { clientId, nullptr, kind, 0, {}, {}, *offset, yawOffset };
    spawnqueue_add2(RemoteSpawn, static_cast<uintptr_t>(kind), clientId);
}

void levelcollectible_remote_carry(uint32_t clientId, int32_t kind, const Vec3f* from, const Vec3f* to) {
    if (clientId == 0 || ItemOf(kind) == nullptr) {
        return;
    }
    RemoteItem* entry = RemoteByClient(clientId);
    if (entry != nullptr && entry->marker != nullptr) {
        if (ActorRecord* actor = marker_get_actor(entry->marker)) {
            levelcollectible_arc_start(actor, from, to);
            actor_state_set(actor, LEVEL_ITEM_THROWN_REMOTE);
        }
        entry->marker = nullptr;
        *entry = {};
        return;
    }
    // If a hold is already waiting for its spawn, that queued call serves the throw too; only a
    // client without a slot needs a new one.
    if (entry == nullptr) {
        entry = RemoteByClient(0);
        if (entry == nullptr) {
            return;
        }
        *entry = { clientId, nullptr, kind, 0, {}, {}, {}, 0.0f };
        spawnqueue_add2(RemoteSpawn, static_cast<uintptr_t>(kind), clientId);
    }
    entry->kind = kind;
    entry->inFlight = 1;
    entry->from = *from;
    entry->to = *to;
}

void levelcollectible_update(ActorRecord* actor) {
    // Removal is checked first, so an item on its way out runs no further state code.
    if (actor_removal_pending(actor) || levelcollectible_remote_follow(actor)) {
        return;
    }
    // Must come before the state switch, since it may move a fresh item into the carried state.
    if ((actor->miscWord & ACTOR_MISC_ONCE) == 0 && !FirstUpdate(actor)) {
        return;
    }
    const int32_t sync = SyncKind(actor);
    // The check is skipped for an item that began in the hands until its landing clears that bit.
    if ((actor->flagWord & kSpawnedInHands) == 0 && sync != 0 && WormSync_IsDone(sync, actor->marker)) {
        actor_remove(actor->marker);
        return;
    }
    switch (actor_state_get(actor)) {
        case LEVEL_ITEM_FALLING:
        case LEVEL_ITEM_THROWN:
            FallStep(actor);
            break;
        case LEVEL_ITEM_CARRIED:
            // The item is gone in this case, so KindStep must not touch it.
            if (!CarriedStep(actor)) {
                return;
            }
            break;
        case LEVEL_ITEM_FRESH:
            actor->local[0] = 1;
            marker_collision_callbacks_set(actor->marker, levelcollectible_collect, actor->marker->collision1,
                                           actor->marker->collision2);
            actor_state_set(actor, LEVEL_ITEM_RESTING);
            break;
        default:
            break;
    }
    KindStep(actor);
}

// Accepts only falling or resting items; carried, thrown and remote ones are ignored.
void levelcollectible_collect(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    const int32_t state = actor_state_get(actor);
    if (state != LEVEL_ITEM_FALLING && state != LEVEL_ITEM_RESTING) {
        return;
    }
    const int32_t kind = Kind(actor);
    int32_t dialog = 0;
    if (kind == 54) {
        // Leaves the item in the world, as nothing has been counted or removed yet.
        if (flags_map_get(1)) {
            return;
        }
        dialog_hint_progress_queued(8);
        sfx_play_id(179);
    } else if (kind == 55) {
        music_track_play(43, 0x7FFF);
        delay_call_1(
            0.5f, [](uint64_t hint) { dialog_hint_progress_queued(static_cast<int32_t>(hint)); }, 9);
    } else if (const LevelItem* item = ItemOf(kind); item != nullptr && IsPieceItem(kind)) {
        flags_level_set(item->collectedFlag, 1);
        music_track_play(43, 0x7FFF);
        dialog = item->dialog;
    }
    PresentDialogIdArgs present = {};
    // The event gets a pointer to the local value, so a listener can replace the dialog or set it
    // to 0 to suppress it. The pointer is valid only during the call, and kinds without a dialog
    // send 0.
    present.dialogId = &dialog;
    EventSystemCallEvent(PortEventIds::PresentDialogId, &present, kSource, kDialogLine, "levelcollectible:425");
    if (dialog != 0) {
        delay_call_1(0.5f, OpenItemDialog, static_cast<uint64_t>(dialog));
    }
    // Counter and sync are updated while the actor still exists, because both need its id or
    // marker; removal comes last.
    player_item_add(actor_id_of(actor));
    WormSync_OnWormEvent(SyncKind(actor), marker);
    actor_remove(marker);
}

namespace {

// One entry per state, all but the empty first using the same animation, so a state change keeps
// the look.
const ActorStateAnim kPieceItemAnims[] = {
    { 0, 0.0f }, { 394, 1.5f }, { 394, 1.5f }, { 394, 1.5f }, { 394, 1.5f }, { 394, 1.5f },
};

// Every kind built here starts fresh, and FirstUpdate switches it to carried when it was spawned
// in the hands.
constexpr ActorDescriptor LevelItemKind(int16_t markerKind, int16_t actorId, int16_t modelId, float carryFollow,
                                        const ActorStateAnim* anims) {
    return shared_kind_descriptor(markerKind, actorId, modelId, LEVEL_ITEM_FRESH, anims, levelcollectible_update,
                                  actor_draw, carryFollow);
}

} // namespace

const ActorDescriptor gSharedKind41 = LevelItemKind(54, 0x29, 0x2D2, 0.6f, nullptr);
const ActorDescriptor gSharedKind42 = LevelItemKind(55, 0x2A, 0x3C7, 0.6f, nullptr);
const ActorDescriptor gLevel9Kind493 = LevelItemKind(509, 0x1ED, 0x47F, 1.8f, kPieceItemAnims);
const ActorDescriptor gLevel9Kind495 = LevelItemKind(510, 0x1EF, 0x480, 1.4f, kPieceItemAnims);
const ActorDescriptor gLevel9Kind497 = LevelItemKind(511, 0x1F1, 0x481, 1.4f, kPieceItemAnims);
