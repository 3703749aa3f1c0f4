// The tile-matching game of map 19: sixteen floor tiles (movers 400 to 415 of the map
// model) hide eight pictures, each twice. Stamping on a tile turns it face up; a
// matching pair stays up, a mismatch shows for a second and turns back. Eight pairs
// before the countdown ends win piece 64; in the hub's board game the result goes to
// global flags 3 and 5 instead.
#include "core2/qv/desert.h"
#include "core2/qv/desert_internal.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/fx/piecelist.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/world_actors.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/model/modelrender.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/world/envobj.h"
#include "core2/zv/player.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zv/playerquery.h"

#include <algorithm>
#include <iterator>

using desert::TileUnder;

namespace {

// The game is armed at map start and runs from the first stamp, or from the board game's start
// flag. In kOff the update returns at once.
enum Stage { kOff = 0, kArmed = 1, kRunning = 2, kLost = 3, kWon = 4 };

constexpr int32_t kTilesMap = 19;
constexpr int32_t kPiece = 64;
constexpr int32_t kCritter = 847;
constexpr int32_t kFirstTile = 400;
constexpr int32_t kTileEnd = 416;
constexpr int32_t kPairs = 8;
// The countdown's value goes into item 0, but the game never reads it back: it takes item 6
// falling to 0 while running as the end of the time.
constexpr int32_t kCountdownItem = 0;
constexpr int32_t kRunningItem = 6;
constexpr int32_t kCountdown = 5999;
constexpr int32_t kBoardCountdown = 4499;
constexpr int32_t kBoardGameFlag = 2;
constexpr int32_t kBoardStartedFlag = 3;
constexpr int32_t kBoardWonFlag = 5;
constexpr int32_t kOutInterrupt = 15;
constexpr int32_t kOffTileInterrupt = 20;
constexpr int32_t kStampAttack = 1;
// Motion states given to a tile's tween as its last argument; Turned compares against kUp to see
// that a tile has finished turning.
constexpr int32_t kUp = 1;
constexpr int32_t kDown = 2;
constexpr float kShowTime = 1.0f;
// Compared with the time left, not the time passed: the track starts about 0.4 seconds into the
// one-second show.
constexpr float kMismatchTrackAt = 0.6f;
constexpr uint32_t kPitchOne = 1023;

// The object is null until the tile is first stamped on, so only stamped rows may go to Turned or
// TurnBack.
struct TileRow {
    int16_t id;
    int16_t picture;
    EnvMover* object;
};

// The layout is fixed, and each picture from 0 to 7 must appear exactly twice or eight pairs
// cannot be made. Picture 1, for example, is under tiles 400 and 411.
constexpr TileRow kTileTable[] = {
    { 400, 1, nullptr }, { 401, 5, nullptr }, { 402, 3, nullptr }, { 403, 4, nullptr },
    { 404, 3, nullptr }, { 405, 7, nullptr }, { 406, 0, nullptr }, { 407, 4, nullptr },
    { 408, 0, nullptr }, { 409, 2, nullptr }, { 410, 6, nullptr }, { 411, 1, nullptr },
    { 412, 6, nullptr }, { 413, 5, nullptr }, { 414, 2, nullptr }, { 415, 7, nullptr },
};
constexpr int32_t kTileCount = sizeof(kTileTable) / sizeof(kTileTable[0]);

// The two tile pointers point into the tiles array and hold the unresolved choice, the newest in
// last. The show time is above zero only while a mismatch is on display.
struct Game {
    int32_t stage = kOff;
    int32_t pairs = 0;
    float show = 0.0f;
    TileRow tiles[kTileCount] = {};
    TileRow* last = nullptr;
    TileRow* previous = nullptr;
    ActorMarker* critter = nullptr;
};
Game sGame;

TileRow* Row(int32_t id) {
    for (TileRow& row : sGame.tiles) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

bool BoardGame() {
    return flags_global_get(kBoardGameFlag);
}

void StartCountdown() {
    overlay4_tiles_set_stage(kRunning);
}

// Tells that two tiles are chosen, not that they have finished turning; the update asks Turned for
// that.
bool BothUp() {
    return sGame.last != nullptr && sGame.previous != nullptr;
}

bool Turned(const TileRow* row) {
    return envobj_motion_state_get(row->object) == kUp;
}

// The tile under a player whose stamp reaches the floor (its slam with the ground probe
// finding the floor under him while he still moves down) turns face up; the first stamp
// starts the clock. A tile already up, or the one still turning up, is left as it is.
void Stamp() {
    if (player_attack_kind(nullptr) != kStampAttack || !player_in_water_sinking()) {
        return;
    }
    Vec3f at;
    player_pos_get(&at);
    const int32_t id = TileUnder(at);
    EnvMover* object = id != 0 ? envobj_find_mover(id) : nullptr;
    TileRow* row = object != nullptr ? Row(id) : nullptr;
    if (row == nullptr) {
        return;
    }
    if (sGame.stage == kArmed) {
        StartCountdown();
    }
    // The second test covers a tile still turning, which is not yet in state kUp. Without it, two
    // stamps on one tile would fill both pointers with the same row and count as a pair.
    if (envobj_motion_state_get(object) == kUp || row == sGame.last) {
        return;
    }
    envobj_motion_callback_set(object, overlay4_tiles_flip_sound);
    envobj_tween2_start(object, 0.0f, 180.0f, 0.7f, kUp);
    row->object = object;
    // The older choice moves down before it is overwritten: stamping 400 and then 411 leaves 400
    // in previous and 411 in last.
    sGame.previous = sGame.last;
    sGame.last = row;
    if (sGame.critter != nullptr) {
        overlay4_critter_tile_flipped(sGame.critter, id);
    }
}

bool PlayerOn(const TileRow* row) {
    Vec3f at;
    player_pos_get(&at);
    return TileUnder(at) == row->id;
}

// Needs both pointers set. The player is checked against the two tiles before the pointers are
// cleared.
void TurnBack() {
    for (TileRow* row : { sGame.last, sGame.previous }) {
        // Drops the callback set by Stamp, so the flip sounds are not played on the way back.
        envobj_motion_callback_set(row->object, nullptr);
        envobj_tween2_start(row->object, 180.0f, 0.0f, 0.5f, kDown);
    }
    if (PlayerOn(sGame.last) || PlayerOn(sGame.previous)) {
        player_interrupt(kOffTileInterrupt);
    }
    sGame.last = nullptr;
    sGame.previous = nullptr;
}

// Called each frame while two turned tiles are unresolved. A match is settled at once; a mismatch
// sets the show time, and later calls only count it down until TurnBack frees both pointers.
void Resolve(float dt) {
    if (sGame.show > 0.0f) {
        // True only on the frame that crosses the mark: with 0.62 left and a step of 0.03 the
        // track plays, and the next frame starts at 0.59 and skips it.
        if (sGame.show > kMismatchTrackAt && sGame.show - dt <= kMismatchTrackAt) {
            music_track_play(44, 32767);
        }
        sGame.show -= dt;
        if (sGame.show <= 0.0f) {
            sGame.show = 0.0f;
            TurnBack();
        }
        return;
    }
    if (sGame.last->picture != sGame.previous->picture) {
        sGame.show = kShowTime;
        return;
    }
    sGame.pairs++;
    if (sGame.pairs == kPairs) {
        overlay4_tiles_set_stage(kWon);
    } else {
        music_track_play(43, 32767);
    }
    // Matched tiles keep motion state kUp, so Stamp ignores them from now on.
    sGame.last = nullptr;
    sGame.previous = nullptr;
}

ActorMarker* FirstCritter() {
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        if (actor != nullptr && actor_id_of(actor) == kCritter && !actor_removal_pending(actor)) {
            return actor->marker;
        }
    }
    return nullptr;
}

} // namespace

// Gives 0 when the map has no such mesh, which Stamp takes as no tile.
int32_t desert::TileUnder(const Vec3f& point) {
    auto* effects = static_cast<ModelMeshInstance*>(mapmodel_effects_get(0));
    return effects != nullptr ? model_mesh_find_at_point_range(effects, &point, kFirstTile, kTileEnd) : 0;
}

// Leaves the game off on other maps, and on map 19 once the piece is known, unless the board game
// is on.
void overlay4_map19_init(void) {
    sGame.stage = kOff;
    if (map_current_id() != kTilesMap || (puzzlepiece_is_known(kPiece) && !BoardGame())) {
        return;
    }
    sGame.pairs = 0;
    sGame.stage = kArmed;
    sGame.show = 0.0f;
    // A fresh copy also clears the object pointers left from an earlier visit.
    std::copy(std::begin(kTileTable), std::end(kTileTable), std::begin(sGame.tiles));
    sGame.last = nullptr;
    sGame.previous = nullptr;
    sGame.critter = FirstCritter();
}

void overlay4_map19_update(void) {
    if (sGame.stage == kOff) {
        return;
    }
    // A serial of 0 marks a marker no longer in use; it is dropped before Stamp can pass it on.
    if (sGame.critter != nullptr && sGame.critter->serial == 0) {
        sGame.critter = nullptr;
    }
    if (!BothUp()) {
        Stamp();
    }
    if (BothUp() && Turned(sGame.last) && Turned(sGame.previous)) {
        Resolve(frametime_delta());
    }
    if (sGame.stage == kArmed && BoardGame() && flags_global_get(kBoardStartedFlag)) {
        StartCountdown();
    }
    // Time does not run out while two tiles are being judged, so an eighth pair stamped in time
    // still wins.
    if (sGame.stage == kRunning && !BothUp() && gamestate_item_get(kRunningItem) == 0) {
        overlay4_tiles_set_stage(kLost);
    }
}

// Clears the running item directly, so leaving the map has none of the effects of losing.
void overlay4_map19_end(void) {
    if (sGame.stage == kRunning) {
        gamestate_item_set(kRunningItem, 0);
    }
    sGame.stage = kOff;
}

// Compares the new stage with the old one, which is why the field is written last.
void overlay4_tiles_set_stage(int32_t stage) {
    if (stage == kRunning) {
        gamestate_item_set(kRunningItem, 1);
        gamestate_item_set(kCountdownItem, BoardGame() ? kBoardCountdown : kCountdown);
    } else if (sGame.stage == kRunning) {
        gamestate_item_set(kRunningItem, 0);
    }
    if (stage == kLost) {
        if (BoardGame()) {
            flags_global_set(kBoardStartedFlag, 0);
            flags_global_set(kBoardWonFlag, 0);
        } else {
            player_interrupt(kOutInterrupt);
        }
    } else if (stage == kWon) {
        if (BoardGame()) {
            flags_global_set(kBoardStartedFlag, 0);
            flags_global_set(kBoardWonFlag, 1);
        } else {
            music_track_play(45, 32767);
            if (sGame.critter != nullptr) {
                overlay4_critter_drop_comb(sGame.critter);
            }
            // Times count from the win: control locks at 0.5, the camera changes at 1.5, the piece
            // appears at 1.7, and camera and control return at 4.0.
            delay_player_control(0.5f, PLAYER_CONTROL_LOCK_2);
            delay_static_camera(1.5f, 2);
            delay_call(1.7f, overlay4_tiles_award);
            delay_camera_reset(4.0f);
            delay_player_control(4.0f, PLAYER_CONTROL_POP_LOCK);
        }
    }
    sGame.stage = stage;
}

int32_t overlay4_tiles_stage(void) {
    return sGame.stage;
}

int32_t overlay4_tiles_pairs(void) {
    return sGame.pairs;
}

// Reads the constant table, so it works while the game is off; an unknown tile gives -1.
int32_t overlay4_tiles_picture(int32_t tileId) {
    for (const TileRow& row : kTileTable) {
        if (row.id == tileId) {
            return row.picture;
        }
    }
    return -1;
}

void overlay4_tiles_award(void) {
    const Vec3f at = { 0.0f, 100.0f, 0.0f };
    fx_piece_spawn(kPiece, &at);
}

// State 0 gets the turning sound and other states the landing sound.
void overlay4_tiles_flip_sound(struct EnvMover* tile, int32_t motionState) {
    if (motionState == 0) {
        sfx_play_packed(creature::Packed(1014, 29984 / 32, kPitchOne));
    } else {
        overlay4_tiles_land_sound(tile, motionState);
    }
}

void overlay4_tiles_land_sound(struct EnvMover*, int32_t) {
    sfx_play_packed(creature::Packed(127, 32704 / 32, 818));
    sfx_play_id_volume(127, 32760);
}
