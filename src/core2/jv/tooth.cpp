// Jorrum's two front teeth: each rides on its node of his model, keeps the player off
// while closed, and swings open after three projectile hits, setting its level flag;
// open, it lets the player into his inside. The hits are shared with the co-op team as
// three bits per tooth of a puzzle, and a partner's hits are replayed here.
#include "core2/jv/cavern.h"

#include "core1/music.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/world_actors.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/warp.h"
#include "core2/state/frametime.h"
#include "core2/world/cube.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "port/Network/KelstoGame.h"

#include <bit>

namespace {

// Closed turns to opening on the third hit, and opening turns to open once the turn timer reaches
// 1.0. A tooth whose level flag is already set goes from closed straight to open on its first
// update.
enum ToothState {
    kClosed = 1,
    kOpening = 2,
    kOpen = 3,
};

// Local words: side (1 for the first tooth's model, else 2), hits, turn timer.
constexpr int32_t kLocalSide = 0;
constexpr int32_t kLocalHits = 1;
constexpr int32_t kLocalTimer = 2;

constexpr uint32_t kInitialised = 0x400u;
constexpr int32_t kFirstToothModel = 777;
constexpr int32_t kHitsToOpen = 3;
constexpr int32_t kCoopPuzzle = 4;
constexpr int32_t kBehindPiece = 27;
constexpr int32_t kFirstOpenText = 3374;

// Valid only after the first update has stored the side; everything below that needs a flag, bits
// or a sign goes through it.
int32_t SideOf(const ActorRecord* tooth) {
    return static_cast<int32_t>(tooth->local[kLocalSide]);
}

int32_t LevelFlagOf(int32_t side) {
    return side == 1 ? 0 : 1;
}

// This side's three bits of the co-op puzzle.
int32_t SideBits(int32_t side, int32_t hits) {
    // Gives a run of set bits, one per hit, moved up by three for side 2. Two hits on side 2 give
    // 3 << 3 = 24; the full mask is 7 for side 1 and 56 for side 2.
    return ((1 << hits) - 1) << (3 * side - 3);
}

void AddHit(ActorRecord* tooth) {
    const int32_t hits = static_cast<int32_t>(tooth->local[kLocalHits]) + 1;
    tooth->local[kLocalHits] = static_cast<uint32_t>(hits);
    // The third hit changes the state, which plays its own track, so the hit track is heard for
    // the first two only.
    if (hits == kHitsToOpen) {
        overlay2_tooth_set_state(tooth, kOpening);
    } else {
        music_track_play(43, 28000);
    }
}

void ReplayTeamHits(ActorRecord* tooth) {
    const int32_t side = SideOf(tooth);
    const auto mine = static_cast<uint32_t>(PuzzleStep_GetBits(kCoopPuzzle) & SideBits(side, kHitsToOpen));
    // The bits are a run with one bit per hit, so counting them gives the hits the team has made
    // on this side.
    const int32_t count = std::popcount(mine);
    // Stops as soon as the third hit leaves the closed state. A tooth that has just loaded starts
    // at 0 and catches up here.
    while (actor_state_get(tooth) == kClosed && static_cast<int32_t>(tooth->local[kLocalHits]) < count) {
        AddHit(tooth);
    }
}

bool Place(ActorRecord* tooth) {
    Vec3f at;
    Vec3f beside;
    const bool found = SideOf(tooth) == 1 ? overlay2_jorrum_nodes_7_8(&at, &beside)
                                          : overlay2_jorrum_nodes_9_10(&at, &beside);
    if (found) {
        tooth->position = at;
    }
    return found;
}

void OpenPose(ActorRecord* tooth) {
    const float sign = SideOf(tooth) == 1 ? -1.0f : 1.0f;
    tooth->yaw = 30.0f * sign;
    tooth->pitch = 90.0f * sign;
    tooth->roll = 5.0f * sign;
}

} // namespace

void overlay2_tooth_set_state(ActorRecord* tooth, int32_t state) {
    const int32_t previous = actor_state_get(tooth);
    actor_state_set(tooth, state);
    // Each state change restarts the timer, so the opening turn is measured from its own start.
    creature::LocalFloatSet(tooth, kLocalTimer, 0.0f);
    if (state == kOpening) {
        music_track_play(45, 28000);
    } else if (state == kOpen) {
        // Only a turn just finished sets the flag; a tooth restored as open got here because the
        // flag was set already.
        if (previous == kOpening) {
            flags_level_set(LevelFlagOf(SideOf(tooth)), 1);
        }
        // The last step of the turn can pass 1.0, so the exact end angles are written here.
        OpenPose(tooth);
    }
}

void overlay2_tooth_update(ActorRecord* tooth) {
    if (!(tooth->optionWord & kInitialised)) {
        tooth->optionWord |= kInitialised;
        tooth->marker->prop->flags |= PROP_FLAG_MESH_COLLISION;
        tooth->pitch = tooth->yaw = tooth->roll = 0.0f;
        tooth->local[kLocalHits] = 0;
        tooth->local[kLocalSide] = marker_model_id_get(tooth->marker) == kFirstToothModel ? 1 : 2;
        overlay2_tooth_set_state(tooth, kClosed);
        if (flags_level_get(LevelFlagOf(SideOf(tooth)))) {
            overlay2_tooth_set_state(tooth, kOpen);
        }
    }
    const int32_t side = SideOf(tooth);
    if (actor_state_get(tooth) == kClosed) {
        ReplayTeamHits(tooth);
    }
    const float timer = creature::LocalFloat(tooth, kLocalTimer) + frametime_delta();
    creature::LocalFloatSet(tooth, kLocalTimer, timer);
    if (actor_state_get(tooth) == kOpening) {
        const float t = side == 1 ? -timer : timer;
        tooth->pitch = 90.0f * t;
        tooth->yaw = 30.0f * t;
        tooth->roll = 5.0f * t;
    }
    const bool placed = Place(tooth);
    // The state is read again because the replay above may have opened the tooth. The push needs
    // the position Place has just written, hence the check that the node was found.
    if (actor_state_get(tooth) == kClosed) {
        if (placed) {
            player_push_from(&tooth->position, 290.0f, -10.0f, 150.0f);
        }
        if (overlay2_state_get() == side) {
            // Clearing the shared state makes one projectile count once. A value meant for the
            // other side is left for that tooth.
            overlay2_set_state(0);
            const int32_t hits = static_cast<int32_t>(tooth->local[kLocalHits]) + 1;
            // The bits include this hit, and AddHit then raises the local count to match, so the
            // next replay does not count it twice.
            PuzzleStep_AddBits(kCoopPuzzle, SideBits(side, hits < kHitsToOpen ? hits : kHitsToOpen));
            AddHit(tooth);
        }
    }
    switch (actor_state_get(tooth)) {
        case kOpening:
            if (creature::LocalFloat(tooth, kLocalTimer) >= 1.0f) {
                if (!puzzlepiece_is_collected(kBehindPiece)) {
                    const int32_t otherOpen = flags_level_get(LevelFlagOf(side == 1 ? 2 : 1)) ? 1 : 0;
                    // Side 1 picks 3376, or 3377 if the other tooth is open; side 2 picks 3374 or
                    // 3375.
                    dialog_start(kFirstOpenText + otherOpen + (side == 1 ? 2 : 0), 4, nullptr, nullptr, nullptr,
                                 nullptr);
                }
                overlay2_tooth_set_state(tooth, kOpen);
            }
            break;
        case kOpen: {
            Vec3f player;
            player_pos_get(&player);
            const Vec3f door = { tooth->position.x, tooth->position.y + 100.0f, tooth->position.z };
            if (vec3f_distance(&player, &door) < 120.0f) {
                map_warp(34, side == 1 ? 7 : 6);
            }
            break;
        }
        default:
            break;
    }
}
