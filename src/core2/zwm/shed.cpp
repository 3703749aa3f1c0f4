// The shed's spelling challenge (map 36): the player rides the rolling box over a floor
// of lettered tiles and must spell the word, letter by letter, within 75 seconds. Tiles
// with the next letter turn green; X tiles flash red and throw the player off. The
// spelled word makes the box speak, fade away and free piece 98.
#include "core2/zwm/mansion.h"
#include "core2/zwm/shed_internal.h"
#include "core2/zwm/shed_tiles.h"

#include "core1/music.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/levelspecificflags.h"
#include "core2/level/world_actors.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"

#include <cstring>

namespace {

// Runs the spelling game as a stage machine over a single shared record, sShed.
// overlay3_map36_init resets that record, the box then registers itself through BindBox, and
// overlay3_map36_update animates the tiles and advances the stage. Binding has to come after the
// reset, which clears the box pointers, because the game starts only with a bound box that the
// player rides. While it runs, Running finds the tile under the box and Step judges its letter.
// Success passes to the box through WordSpelled, and the stage becomes kDone once the box is gone.
enum Stage {
    kInactive = 0,
    kWaiting = 1,
    kIntroduction = 2,
    kRunning = 3,
    kFailed = 4,
    kSpelled = 5,
    kDone = 6,
};

constexpr int32_t kShedMap = 36;
constexpr int32_t kPiece = 98;
constexpr int32_t kCountdownItem = 0;
// Set to 1 while the clock runs. Finding it at 0 during kRunning is how the challenge learns that
// time is up.
constexpr int32_t kRunningItem = 6;
constexpr int32_t kCountdownFrames = 4499;
constexpr int32_t kStartedFlag = 3;
constexpr int32_t kStoppedFlag = 4;
constexpr int32_t kIntroShownFlag = 47;
constexpr int32_t kStopInterrupt = 15;
constexpr float kLaunchUp = 300.0f;
constexpr float kLaunchAway = -1500.0f;

// The word to spell.
constexpr const char kWord[] = "TOLVARRIPSY";
// Leaves out the terminating zero, so the length is 11 and progress runs from 0 to 11.
constexpr int32_t kWordLength = sizeof(kWord) - 1;

// The floor: one tile for each letter of the word, the rest X tiles.
constexpr ShedTile kTileLayout[] = {
    { 1, 'X', 2, 0 },  { 2, 'X', 2, 0 },  { 3, 'T', 2, 0 },  { 4, 'X', 2, 0 },  { 5, 'X', 2, 0 },  { 6, 'I', 2, 0 },
    { 7, 'X', 2, 0 },  { 8, 'O', 2, 0 },  { 9, 'X', 2, 0 },  { 10, 'X', 2, 0 }, { 11, 'X', 2, 0 }, { 12, 'L', 2, 0 },
    { 13, 'X', 2, 0 }, { 14, 'P', 2, 0 }, { 15, 'X', 2, 0 }, { 16, 'X', 2, 0 }, { 17, 'V', 2, 0 }, { 18, 'X', 2, 0 },
    { 19, 'S', 2, 0 }, { 20, 'X', 2, 0 }, { 21, 'A', 2, 0 }, { 22, 'X', 2, 0 }, { 23, 'X', 2, 0 }, { 24, 'X', 2, 0 },
    { 25, 'R', 2, 0 }, { 26, 'X', 2, 0 }, { 27, 'Y', 2, 0 }, { 28, 'X', 2, 0 }, { 29, 'R', 2, 0 }, { 30, 'X', 2, 0 },
    { 31, 'X', 2, 0 },
};
constexpr int32_t kTileCount = sizeof(kTileLayout) / sizeof(kTileLayout[0]);

struct Challenge {
    int32_t stage = kInactive;
    shed::Box* box = nullptr;
    PropObject* boxObject = nullptr;
    ModelMeshInstance* effects = nullptr;
    // The tile the box was last judged on, as an index into tiles, or -1 for none. It keeps a box
    // resting on one tile from triggering it on every update.
    int32_t lastTile = -1;
    int32_t progress = 0;
    ShedTile tiles[kTileCount] = {};
};
Challenge sShed;

bool BoxBound() {
    return sShed.box != nullptr && sShed.boxObject != nullptr;
}

bool PlayerOnBox() {
    return BoxBound() && shed::Ridden(sShed.box);
}

void EndOfIntroduction(uint64_t) {
    overlay3_shed_set_stage(kRunning);
}

// Turns a mesh id into an index into tiles. Ids start at 1, which leaves 0 free to mean that no
// mesh was found.
int32_t TileAt(int32_t meshId) {
    for (int32_t n = 0; n < kTileCount; n++) {
        if (sShed.tiles[n].meshId == meshId) {
            return n;
        }
    }
    return -1;
}

void Launch() {
    Vec3f player;
    player_pos_get(&player);
    // The push comes from the box's centre but at the player's own height, so its direction is
    // level and the upward part comes from kLaunchUp alone.
    const Vec3f from = { sShed.boxObject->position.x, player.y, sShed.boxObject->position.z };
    player_interrupt_launch_speed(&from, kLaunchAway, kLaunchUp);
}

// The box over tile n while the challenge runs.
void Step(int32_t n) {
    ShedTile& tile = sShed.tiles[n];
    // Only idle tiles respond. The word has two R's in a row (positions 5 and 6) and the floor has
    // two R tiles, 25 and 29: either can serve first, but the other is needed next, as the first
    // is no longer idle.
    if (tile.state != SHED_TILE_IDLE || n == sShed.lastTile) {
        return;
    }
    sShed.lastTile = n;
    if (tile.letter == SHED_TILE_X) {
        tile.state = SHED_TILE_FLASHING;
        tile.timer = 0.0f;
        music_track_play(44, 32000);
        Launch();
        return;
    }
    // A letter that is not next has no penalty, but it is remembered as the last tile, so the box
    // must leave it and return before it can count.
    if (sShed.progress >= kWordLength || kWord[sShed.progress] != tile.letter) {
        return;
    }
    sShed.progress++;
    tile.state = SHED_TILE_TURNING_GREEN;
    tile.timer = 0.0f;
    if (sShed.progress < kWordLength) {
        music_track_play(43, 28000);
        return;
    }
    // The clock is stopped and the stage stored here directly, the same clean-up
    // overlay3_shed_set_stage does when it leaves kRunning.
    gamestate_item_set(kRunningItem, 0);
    flags_map_set(kStoppedFlag, 1);
    sShed.stage = kSpelled;
    shed::WordSpelled(sShed.box);
    music_track_play(45, 32000);
}

void Running() {
    // Comes before the box test so that time can run out while the player is off the box.
    if (gamestate_item_get(kRunningItem) == 0) {
        overlay3_shed_set_stage(kFailed);
        return;
    }
    // lastTile is kept here, so getting back on the box over the same tile does not trigger it a
    // second time.
    if (!PlayerOnBox()) {
        return;
    }
    const int32_t mesh = sShed.effects != nullptr ? model_mesh_find_at_point(sShed.effects, &sShed.boxObject->position)
                                                  : 0;
    const int32_t n = mesh != 0 ? TileAt(mesh) : -1;
    if (n < 0) {
        // Between tiles the memory is dropped, so rolling back onto the previous tile counts as a
        // new visit.
        sShed.lastTile = -1;
        return;
    }
    Step(n);
}

} // namespace

void shed::BindBox(Box* box, PropObject* object) {
    sShed.box = box;
    sShed.boxObject = object;
}

int32_t overlay3_shed_stage(void) {
    return sShed.stage;
}

int32_t overlay3_shed_progress(void) {
    return sShed.progress;
}

// The pointer leads into the live tile table, so the caller sees later state changes; an unknown
// mesh id gives null.
const ShedTile* overlay3_shed_tile(int32_t meshId) {
    const int32_t n = TileAt(meshId);
    return n >= 0 ? &sShed.tiles[n] : nullptr;
}

void overlay3_map36_init(void) {
    // Set before the map test, so on any other map the update returns at once and never touches
    // stale pointers.
    sShed.stage = kInactive;
    if (map_current_id() != kShedMap) {
        return;
    }
    sShed.box = nullptr;
    sShed.boxObject = nullptr;
    sShed.lastTile = -1;
    sShed.effects = static_cast<ModelMeshInstance*>(mapmodel_effects_get(0));
    std::memcpy(sShed.tiles, kTileLayout, sizeof(sShed.tiles));
    for (ShedTile& tile : sShed.tiles) {
        tile.state = SHED_TILE_IDLE;
        tile.timer = 0.0f;
    }
    sShed.progress = 0;
    // With the piece already collected the challenge stays closed, since kDone has no case in the
    // update.
    sShed.stage = puzzlepiece_is_collected(kPiece) ? kDone : kWaiting;
}

void overlay3_map36_update(void) {
    if (sShed.stage == kInactive) {
        return;
    }
    const float dt = frametime_delta();
    for (ShedTile& tile : sShed.tiles) {
        // Timers run in every active stage, not only during play, so a flash or glow begun by the
        // last tile can still finish.
        tile.timer += dt;
        if (sShed.effects == nullptr) {
            continue;
        }
        if (tile.state == SHED_TILE_FLASHING) {
            model_mesh_vertex_foreach(sShed.effects, tile.meshId, overlay3_shed_tile_flash_step, &tile);
        } else if (tile.state == SHED_TILE_TURNING_GREEN) {
            model_mesh_vertex_foreach(sShed.effects, tile.meshId, overlay3_shed_tile_glow_step, &tile);
        }
    }
    switch (sShed.stage) {
        case kWaiting:
            if (PlayerOnBox()) {
                // The introduction is shown once, as recorded by a level flag. Later attempts
                // start the clock at once, with the same steps overlay3_shed_set_stage takes for
                // kRunning.
                if (flags_level_get(kIntroShownFlag)) {
                    flags_map_set(kStartedFlag, 1);
                    gamestate_item_set(kCountdownItem, kCountdownFrames);
                    gamestate_item_set(kRunningItem, 1);
                    sShed.stage = kRunning;
                } else {
                    flags_level_set(kIntroShownFlag, 1);
                    overlay3_shed_set_stage(kIntroduction);
                }
            }
            break;
        case kRunning:
            Running();
            break;
        case kSpelled:
            if (BoxBound() && shed::IsGone(sShed.box)) {
                sShed.stage = kDone;
            }
            break;
        default:
            break;
    }
}

// Leaving kRunning by any route through here stops the clock first. The new stage is stored last,
// so the cases can still tell where they came from.
void overlay3_shed_set_stage(int32_t stage) {
    const int32_t old = sShed.stage;
    if (old == kRunning) {
        gamestate_item_set(kRunningItem, 0);
        flags_map_set(kStoppedFlag, 1);
    }
    switch (stage) {
        case kIntroduction:
            // Control and camera are taken at 0.3 seconds and given back at 3.0, when
            // EndOfIntroduction also starts the clock, so the introduction costs the player no
            // time.
            delay_player_control(0.3f, PLAYER_CONTROL_LOCK_2);
            delay_static_camera(0.3f, 1);
            delay_map_flag_set(0.3f, kStartedFlag);
            delay_player_control(3.0f, PLAYER_CONTROL_POP_LOCK);
            delay_camera_reset(3.0f);
            delay_call_1(3.0f, EndOfIntroduction, 0);
            break;
        case kRunning:
            // After an introduction the started flag has already been set by the delayed call, so
            // it is set here only when coming straight from kWaiting.
            if (old == kWaiting) {
                flags_map_set(kStartedFlag, 1);
            }
            gamestate_item_set(kCountdownItem, kCountdownFrames);
            gamestate_item_set(kRunningItem, 1);
            break;
        case kFailed:
            player_interrupt(kStopInterrupt);
            break;
        default:
            break;
    }
    sShed.stage = stage;
}

void overlay3_timer_end(void) {
    if (sShed.stage == kRunning) {
        gamestate_item_set(kRunningItem, 0);
        flags_map_set(kStoppedFlag, 1);
    }
    // An inactive stage stops the whole update, tile animation included, until the map is
    // initialised again.
    sShed.stage = kInactive;
}
