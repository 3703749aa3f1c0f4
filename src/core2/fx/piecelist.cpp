// The collectible piece list: the table of the 100 plinkets, their spawns, the
// per-level walks and the piece jingle.
#include "core2/fx/piecelist.h"

#include "core1/music.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/plinket.h"
#include "core2/ch/spawnqueue.h"
#include "core2/world/cubegrid.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/fx/effects.h"
#include "core2/fx/projectile.h"
#include "core2/fx/projectile_kinds.h"
#include "core2/gc/section.h"
#include "core2/map/gsworld.h"
#include "core2/actor/markers.h"
#include "core2/hud/plinketscore.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Passed with each spawn event as its call site. The location strings given to RaiseSpawned repeat
// this path and the line constants below, so the values have to be changed together.
constexpr const char* kSource = "src/core2/fx/piecelist";
constexpr int32_t kSpawnLine = 257;
constexpr int32_t kQuietLine = 285;
constexpr int32_t kHookSpawn = 37;
constexpr int32_t kHookBundleMade = 43;

constexpr int32_t kFallbackPiece = 10;
// Both the number of table entries per level and the factor that turns sLevelCount into the id
// limit.
constexpr int32_t kLevelPieces = 10;
constexpr int32_t kBundleA = 16;
constexpr int32_t kPieceActor = 70;
constexpr float kSparkleTime = 3.0f;
constexpr float kPi = 3.14159265358979323846f;

constexpr int32_t kJingleTrack = 61;
constexpr int32_t kJingleVolume = 32767;
constexpr int32_t kJingleFadeStep = 4000;
constexpr int32_t kJingleFadeSlot = 5;
constexpr float kJingleLength = 3.5f;

constexpr int32_t kScatteredSparkleValue = 1;
constexpr int32_t kOwnerSparkleKind = 15;
constexpr int32_t kOwnerSparkleNode = 5;
constexpr uint32_t kBigDrawFlags = MARKER_FAR_DRAW | MARKER_OPTION_800;

struct DefaultPiece {
    int32_t id;
    int32_t bundle;
};
// These ids spawn the bundle named beside them and use the scattered sparkles. EntryOf does not
// check its argument, so each id has to lie within 1 to 100.
constexpr DefaultPiece kDefaultPieces[] = {
    { 1, 7 },   { 5, 4 },   { 8, 4 },   { 9, 7 },   { 10, 21 }, { 17, 4 },  { 20, 7 },  { 33, 12 },
    { 34, 7 },  { 35, 12 }, { 38, 9 },  { 40, 8 },  { 42, 9 },  { 44, 7 },  { 47, 18 }, { 52, 12 },
    { 53, 12 }, { 59, 12 }, { 60, 12 }, { 70, 7 },  { 74, 8 },  { 84, 8 },  { 99, 4 },
};
constexpr int32_t kKindBPiece = 23;
constexpr int32_t kParameterPiece = 50;
constexpr int32_t kParameterPieceValue = 30;

// A piece that appears at a node prop once a progress flag is set, while the given map is the
// current one.
struct NodePiece {
    int32_t map;
    int32_t piece;
    int32_t flag;
    int32_t node;
};
constexpr NodePiece kNodePieces[] = {
    { 111, 57, 25, 519 },
    { 109, 54, 26, 521 },
    { 118, 59, 28, 524 },
    { 121, 60, 70, 568 },
};
constexpr int32_t kGateMap = 105;
constexpr int32_t kGateFlag = 24;
constexpr int32_t kGatePiece = 52;
constexpr int32_t kGateNode = 517;
constexpr int32_t kSpecialFlag = 156;
constexpr NodePiece kSpecialPiece = { 106, 53, 157, 400 };

// Piece n sits at index n - 1. Queued spawns hold addresses into this table and IndexOf computes
// from them, so entries must not move.
PieceListEntry sTable[PIECE_LIST_COUNT];
// 0 until fx_pieces_set_level_range runs. Until then IsValid rejects every id and Clamp turns all
// of them into piece 10.
int32_t sLevelCount;
// Table indices, not ids, with the end exclusive: 20 and 30 cover pieces 21 to 30.
int32_t sRangeStart;
int32_t sRangeEnd;
int32_t sWalk;
// Set by the first update after entering a level, whether or not the special piece appeared.
bool sSpecialSpawnDone;
// The piece whose object is being spawned, 0 outside a spawn.
int32_t sMaking;

void Nothing(PieceData*) {}
void DrawNothing(PieceData*, Gfx**, Mtx**, Vtx**) {}

// The timer lives in the actor record, so it goes away with the actor. The reference lets the
// update functions count it down in place.
float& SparkleTimer(ActorRecord* actor) {
    return actor->kindFloat;
}

bool IsValid(int32_t n) {
    // The upper limit is exclusive: with sLevelCount at 10, ids 1 to 99 pass.
    return n > 0 && n < sLevelCount * kLevelPieces;
}

int32_t Clamp(int32_t n) {
    return IsValid(n) ? n : kFallbackPiece;
}

// Does no range check; callers pass an id that came from Clamp, IsValid or a constant, or check it
// against the table size first.
PieceListEntry& EntryOf(int32_t n) {
    return sTable[n - 1];
}

// Steps back from the embedded data to its entry, so data must be the member of a sTable entry and
// not a copy. The result counts from 0: the data of piece 57 gives 56, and callers add 1 for the
// id.
int32_t IndexOf(const PieceData* data) {
    const auto* entry = reinterpret_cast<const PieceListEntry*>(reinterpret_cast<const char*>(data) -
                                                                offsetof(PieceListEntry, data));
    return static_cast<int32_t>(entry - sTable);
}

void StartSparkles(PieceData* data, ActorRecord* actor) {
    // The timer is set before fx_piece_on_create because that runs the creator's callback, which
    // then finds it running and may change it.
    SparkleTimer(actor) = kSparkleTime;
    fx_piece_on_create(data, actor);
}

// Spawns data's piece object by spawn, the piece's number told meanwhile.
template <typename Spawn>
ActorRecord* Make(const PieceData* data, Spawn spawn) {
    // Code that runs inside spawn can ask fx_piece_making which piece it belongs to. The value is
    // cleared even when spawn returns null.
    sMaking = IndexOf(data) + 1;
    ActorRecord* actor = spawn();
    sMaking = 0;
    return actor;
}

// Run by the spawn queue with the address of a PieceData. Parameter and position are read at this
// point, so changes made after queueing still count.
void QueuedBundle(uintptr_t word) {
    auto* data = reinterpret_cast<PieceData*>(word);
    ActorRecord* actor = Make(data, [data] { return bundle_spawn_at(data->parameter, &data->position); });
    // When the port answers true, the actor is neither linked to its entry nor given a sparkle
    // timer here.
    if (actor == nullptr || PortEnhancements_VanillaBehavior(kHookBundleMade, false, actor)) {
        return;
    }
    StartSparkles(data, actor);
}

void QueuedBundleA(uintptr_t word) {
    auto* data = reinterpret_cast<PieceData*>(word);
    ActorRecord* actor = Make(data, [data] { return bundle_spawn_at(kBundleA, &data->position); });
    if (actor != nullptr) {
        StartSparkles(data, actor);
    }
}

void QueuedPieceActor(uintptr_t word) {
    auto* data = reinterpret_cast<PieceData*>(word);
    ActorRecord* actor = Make(data, [data] { return actor_spawn_at(kPieceActor, &data->position, 0); });
    if (actor != nullptr) {
        StartSparkles(data, actor);
    }
}

void SpawnKindA(PieceData* data) {
    // The marker is set only when the queued function runs, so until then the piece does not count
    // as spawned.
    spawnqueue_add1(QueuedBundleA, reinterpret_cast<uintptr_t>(data));
}

void SpawnKindB(PieceData* data) {
    spawnqueue_add1(QueuedPieceActor, reinterpret_cast<uintptr_t>(data));
}

// Replaces the callbacks and leaves data alone, so a piece can change kind without losing its
// marker, position or creation callback. The empty draw and free spare callers a null test.
void SetKind(PieceListEntry& entry, PieceFn spawn, PieceFn update) {
    entry.spawn = spawn;
    entry.update = update;
    entry.draw = DrawNothing;
    entry.free = Nothing;
}

// Called through delay_call 3.5 after PlayJingle. It names the same fade slot as the request made
// there, so the two belong together.
void JingleOver() {
    music_main_fade_request(-1, kJingleFadeStep, kJingleFadeSlot);
}

void PlayJingle() {
    music_main_fade_request(0, kJingleFadeStep, kJingleFadeSlot);
    music_track_play(kJingleTrack, kJingleVolume);
    delay_call(kJingleLength, JingleOver);
}

void RaiseSpawned(int32_t n, const Vec3f* position, int32_t line, const char* location) {
    // The arguments live on the stack, so a listener that needs them after the event has to copy
    // them.
    PlinketSpawnedArgs args = {};
    args.pieceId = n;
    args.position = *position;
    EventSystemCallEvent(PortEventIds::OnPlinketSpawned, &args, kSource, line, location);
}

// The spawn shared by the quiet forms: the id already checked.
void SpawnChecked(int32_t n, const Vec3f* position, bool raiseEvent) {
    PieceListEntry& entry = EntryOf(n);
    // The position goes in before spawn, because the queued function takes it from the entry and
    // not from the caller's pointer.
    entry.data.position = *position;
    entry.spawn(&entry.data);
    puzzlepiece_visit_set(n, 1);
    if (raiseEvent) {
        RaiseSpawned(n, position, kQuietLine, "src/core2/fx/piecelist:285");
    }
}

// Calls fn for every spawned entry of the range; a callback may move the walk.
template <typename Fn>
void WalkRange(Fn fn) {
    // The marker is tested just before each call, so an entry whose piece vanished during an
    // earlier callback is skipped.
    for (sWalk = sRangeStart; sWalk < sRangeEnd; sWalk++) {
        PieceListEntry& entry = sTable[sWalk];
        if (entry.data.marker != nullptr) {
            fn(entry);
        }
    }
}

bool NodeSpawnAllowed(int32_t map, int32_t n, int32_t flag, int32_t node, Vec3f* at) {
    // The node lookup comes last and fills at, so at holds a usable position only when the result
    // is true.
    return map_current_id() == map && flags_progress_get(flag) && !puzzlepiece_is_known(n) &&
           nodeprop_position_by_id(node, at);
}

} // namespace

PieceListEntry* fx_piece_entry(int32_t n) {
    // Checks against the table size and not the level count, so unlike IsValid it works before a
    // level range is set and accepts 100.
    return n >= 1 && n <= PIECE_LIST_COUNT ? &EntryOf(n) : nullptr;
}

void fx_piece_list_reset(void) {
    for (int32_t n = 1; n <= PIECE_LIST_COUNT; n++) {
        PieceListEntry& entry = EntryOf(n);
        entry = PieceListEntry {};
        // Every entry starts as kind A; the table of default pieces and then piece 23 override it,
        // so these steps must stay in this order. Markers are only forgotten here, and no actor is
        // freed.
        SetKind(entry, SpawnKindA, fx_piece_sparkle_update);
    }
    for (const DefaultPiece& piece : kDefaultPieces) {
        PieceListEntry& entry = EntryOf(piece.id);
        SetKind(entry, sprite_sparkle_queue, sprite_sparkle_update);
        entry.data.parameter = piece.bundle;
    }
    SetKind(EntryOf(kKindBPiece), SpawnKindB, fx_piece_sparkle_update);
    EntryOf(kParameterPiece).data.parameter = kParameterPieceValue;
    sLevelCount = 0;
    sRangeStart = 0;
    sRangeEnd = 0;
    sWalk = 0;
    sSpecialSpawnDone = false;
}

namespace {
// The table as the program starts.
const bool sTableReady = (fx_piece_list_reset(), true);
} // namespace

void fx_piece_spawn(int32_t n, const Vec3f* position) {
    const int32_t id = Clamp(n);
    // The port is asked before the test for an existing piece, so its hook also sees requests for
    // pieces already in the world, with the id already clamped.
    if (PortEnhancements_VanillaBehavior(kHookSpawn, false, id, position)) {
        return;
    }
    PieceListEntry& entry = EntryOf(id);
    if (entry.data.marker != nullptr) {
        return;
    }
    entry.data.position = *position;
    entry.spawn(&entry.data);
    puzzlepiece_visit_set(id, 1);
    RaiseSpawned(id, position, kSpawnLine, "src/core2/fx/piecelist:257");
    if (!puzzlepiece_is_collected(id) && id != 11 && id != 62) {
        PlayJingle();
    }
}

void fx_piece_spawn_with_callback(int32_t n, const Vec3f* position, PieceCreateFn onCreate, void* argument) {
    fx_piece_spawn(n, position);
    PieceData& data = EntryOf(Clamp(n)).data;
    // Stored after the spawn call, which is in time because fx_piece_on_create reads it only once
    // the queued spawn runs. It stays in the entry for later spawns until replaced or the table is
    // reset.
    data.onCreate = onCreate;
    data.createArgument = argument;
}

void fx_piece_spawn_quiet(int32_t n, const Vec3f* position) {
    SpawnChecked(Clamp(n), position, true);
}

void fx_piece_spawn_remote(int32_t n, const Vec3f* position, int32_t raiseEvent) {
    // A partner's message is outside input: a piece this game does not know is dropped
    // rather than turned into another piece.
    if (!IsValid(n) || position == nullptr) {
        return;
    }
    SpawnChecked(n, position, raiseEvent != 0);
}

void fx_piece_spawn_at_node(int32_t map, int32_t n, int32_t flag, int32_t nodeActorId) {
    Vec3f at;
    if (NodeSpawnAllowed(map, n, flag, nodeActorId, &at)) {
        fx_piece_spawn_quiet(n, &at);
    }
}

void fx_piece_set_kind_a(int32_t n) {
    // Takes effect on the next spawn; a piece already in the world stays but is updated by the new
    // kind's function.
    if (PieceListEntry* entry = fx_piece_entry(n)) {
        SetKind(*entry, SpawnKindA, fx_piece_sparkle_update);
    }
}

void fx_piece_set_kind_b(int32_t n) {
    if (PieceListEntry* entry = fx_piece_entry(n)) {
        SetKind(*entry, SpawnKindB, fx_piece_sparkle_update);
    }
}

int32_t fx_piece_making(void) {
    return sMaking;
}

bool fx_piece_is_spawned(int32_t n) {
    return IsValid(n) && n <= PIECE_LIST_COUNT && EntryOf(n).data.marker != nullptr;
}

void fx_pieces_set_level_range(int32_t map) {
    sLevelCount = kLevelPieces;
    // Levels repeat after ten: level 3 gives remainder 2 and indices 20 to 29, and level 11 shares
    // the range of level 1. Level 0 gives -1, which the max below raises to 0.
    const int32_t remainder = (map_level_of(map) - 1) % kLevelPieces;
    sRangeStart = std::max(remainder, 0) * kLevelPieces;
    sRangeEnd = sRangeStart + kLevelPieces;
    for (int32_t i = sRangeStart; i < sRangeEnd; i++) {
        // Markers are dropped without calling free, so actors that already exist are linked again
        // by fx_pieces_collect_existing, which has to come later.
        sTable[i].data.marker = nullptr;
    }
    sSpecialSpawnDone = false;
}

void fx_pieces_collect_existing(void) {
    ActorRecord** list = actor_list_kind70();
    // The list ends with a null entry and may itself be null.
    for (int32_t i = 0; list != nullptr && list[i] != nullptr; i++) {
        ActorRecord* actor = list[i];
        // An actor about to go away must not make its piece count as spawned.
        if (actor_removal_pending(actor)) {
            continue;
        }
        if (PieceListEntry* entry = fx_piece_entry(collectible_piece_index_get(actor))) {
            // Only the marker is linked: the creation callback is not run and the sparkle timer is
            // left as it is.
            entry->data.marker = actor->marker;
        }
    }
}

void fx_pieces_update(void) {
    WalkRange([](PieceListEntry& entry) { entry.update(&entry.data); });
    Vec3f at;
    // Tried on every update until the piece is known, so a flag raised in the middle of a level
    // still brings it out. These node pieces need not belong to the current range.
    if (NodeSpawnAllowed(kGateMap, kGatePiece, kGateFlag, kGateNode, &at)) {
        fx_piece_spawn_quiet(kGatePiece, &at);
    }
    for (const NodePiece& piece : kNodePieces) {
        fx_piece_spawn_at_node(piece.map, piece.piece, piece.flag, piece.node);
    }
    // Unlike the pieces above, this one gets a single try per level entry: if flag 156 is raised
    // later, the piece waits until the range is set again.
    if (!sSpecialSpawnDone && flags_progress_get(kSpecialFlag)) {
        fx_piece_spawn_at_node(kSpecialPiece.map, kSpecialPiece.piece, kSpecialPiece.flag, kSpecialPiece.node);
    }
    sSpecialSpawnDone = true;
}

void fx_pieces_draw(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    WalkRange([&](PieceListEntry& entry) { entry.draw(&entry.data, gfx, mtx, vtx); });
}

void fx_pieces_free_all(void) {
    WalkRange([](PieceListEntry& entry) {
        if (entry.free != nullptr) {
            entry.free(&entry.data);
        }
        // Cleared after free, so that callback can still use the marker.
        entry.data.marker = nullptr;
    });
}

void fx_piece_on_create(PieceData* data, ActorRecord* actor) {
    // Linked before the creation callback, which therefore already sees the piece as spawned.
    data->marker = actor->marker;
    if (data->onCreate != nullptr) {
        data->onCreate(actor, data->createArgument);
    }
    marker_free_callback_set(actor->marker, fx_piece_marker_freed);
    const int32_t n = IndexOf(data) + 1;
    // fx_piece_marker_freed finds the entry through this number, so without it the marker would
    // outlive its actor.
    collectible_piece_index_set(actor, n);
    if (n == 57 || n == 60 || n == 73) {
        actor->marker->drawOptions |= kBigDrawFlags;
    }
}

void fx_piece_marker_freed(ActorRecord* actor) {
    if (PieceListEntry* entry = fx_piece_entry(collectible_piece_index_get(actor))) {
        entry->free(&entry->data);
        // From here on the piece counts as absent and fx_piece_spawn will accept it again.
        entry->data.marker = nullptr;
    }
}

void fx_piece_sparkle_update(PieceData* data) {
    ActorRecord* actor = marker_get_actor(data->marker);
    if (actor == nullptr) {
        return;
    }
    float& timer = SparkleTimer(actor);
    if (timer <= 0.0f) {
        return;
    }
    // The chance is above 1 while the timer exceeds 1.5, so the first half of the run sparkles on
    // every update. Then it falls evenly: at 0.75 it is 2 x 0.25 = 0.5.
    if (rand_unit() < 2.0f * (timer / kSparkleTime)) {
        // The owner is set for the next projectile, so this has to come directly before the spawn.
        fx_projectile_set_next_owner(data->marker, kOwnerSparkleNode, fx_marker_node_point);
        fx_projectile_spawn(kOwnerSparkleKind, (data->marker->kindWord & MARKER_SEEN) != 0 ? 1 : 0);
    }
    timer -= frametime_delta();
}

void sprite_sparkle_queue(PieceData* data) {
    spawnqueue_add1(QueuedBundle, reinterpret_cast<uintptr_t>(data));
}

void sprite_sparkle_update(PieceData* data) {
    ActorRecord* actor = marker_get_actor(data->marker);
    if (actor == nullptr) {
        return;
    }
    float& timer = SparkleTimer(actor);
    if (timer <= 0.0f) {
        return;
    }
    // Rises from 0 to 1 at timer 1.5 and falls back to 0. At the full 3.0, rounding of pi can make
    // the sine slightly negative, and without the max the root would not be a number.
    const float s = std::sqrt(std::max(0.0f, std::sin(timer * kPi / kSparkleTime)));
    for (int32_t draw = 0; draw < 2; draw++) {
        // Each of the two draws succeeds with chance s / 1.5, at most two thirds, so the middle of
        // the run averages about 1.3 sparkles per update.
        if (s > 1.5f * rand_unit()) {
            fx_projectile_spawn_kind16(&actor->position, static_cast<float>(kScatteredSparkleValue));
        }
    }
    timer -= frametime_delta();
}
