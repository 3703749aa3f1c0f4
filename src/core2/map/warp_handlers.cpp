// The warp handler table: what touching a warp trigger of each warp id does. Most
// handlers only warp from their trigger to a fixed map and entrance; the others are
// listed below the fixed table.
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/world/cube.h"
#include "core2/world/cubegrid.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/fx/mapfx.h"
#include "core2/state/gamestate.h"
#include "core2/map/demo.h"
#include "core2/map/mapspecificflags.h"
#include "core2/map/warp.h"
#include "core2/hud/plinketscore.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/level/world_actors.h"
#include "core2/zv/player.h"

#include <algorithm>

namespace {

// One warp that needs nothing but its destination. Map and entrance are a byte each, so they fill
// the two halves of a warp code without overlapping.
struct FixedWarp {
    uint16_t id;
    uint8_t map;
    uint8_t entrance;
};

// Warp id, map, entrance.
constexpr FixedWarp kFixedWarps[] = {
    { 5, 26, 2 }, { 6, 18, 2 }, { 9, 71, 1 }, { 10, 13, 6 }, { 11, 7, 10 }, { 12, 7, 4 }, { 13, 11, 5 },
    { 14, 13, 2 }, { 15, 18, 8 }, { 16, 27, 20 }, { 17, 49, 16 }, { 18, 101, 1 }, { 19, 102, 1 },
    { 20, 103, 1 }, { 21, 104, 1 }, { 22, 14, 1 }, { 23, 2, 1 }, { 24, 12, 2 }, { 25, 2, 2 }, { 26, 12, 1 },
    { 27, 2, 3 }, { 28, 30, 0 }, { 34, 107, 5 }, { 35, 113, 2 }, { 36, 112, 2 }, { 37, 112, 1 },
    { 38, 107, 4 }, { 39, 107, 3 }, { 40, 109, 1 }, { 41, 98, 1 }, { 42, 99, 1 }, { 43, 100, 1 },
    { 44, 70, 6 }, { 45, 69, 6 }, { 46, 70, 5 }, { 47, 11, 3 }, { 48, 11, 4 }, { 49, 11, 1 }, { 50, 11, 2 },
    { 56, 119, 3 }, { 57, 119, 4 }, { 58, 107, 2 }, { 59, 108, 1 }, { 60, 106, 2 }, { 61, 107, 1 },
    { 62, 113, 1 }, { 63, 106, 1 }, { 64, 72, 1 }, { 65, 65, 1 }, { 66, 83, 1 }, { 67, 39, 7 }, { 68, 39, 8 },
    { 69, 39, 9 }, { 80, 105, 3 }, { 81, 105, 2 }, { 83, 110, 3 }, { 84, 110, 2 }, { 85, 111, 1 },
    { 86, 105, 1 }, { 87, 110, 1 }, { 88, 67, 8 }, { 89, 68, 8 }, { 90, 69, 8 }, { 91, 70, 8 }, { 95, 21, 6 },
    { 97, 18, 3 }, { 98, 18, 4 }, { 99, 18, 5 }, { 100, 18, 6 }, { 101, 17, 1 }, { 104, 13, 3 },
    { 105, 13, 4 }, { 106, 13, 5 }, { 107, 10, 1 }, { 108, 7, 15 }, { 109, 7, 14 }, { 110, 5, 5 },
    { 111, 5, 6 }, { 113, 7, 8 }, { 114, 7, 3 }, { 115, 39, 1 }, { 117, 7, 6 }, { 118, 7, 7 }, { 119, 147, 5 },
    { 120, 142, 5 }, { 121, 38, 1 }, { 122, 38, 2 }, { 123, 37, 1 }, { 124, 36, 1 }, { 126, 43, 1 },
    { 129, 29, 1 }, { 130, 42, 1 }, { 131, 40, 1 }, { 132, 41, 1 }, { 133, 46, 1 }, { 134, 45, 1 },
    { 135, 44, 1 }, { 136, 27, 1 }, { 137, 27, 2 }, { 138, 27, 3 }, { 139, 27, 4 }, { 140, 27, 5 },
    { 141, 27, 6 }, { 142, 27, 7 }, { 143, 27, 8 }, { 144, 27, 9 }, { 145, 27, 10 }, { 146, 27, 11 },
    { 147, 27, 12 }, { 148, 27, 13 }, { 149, 27, 14 }, { 150, 27, 15 }, { 151, 27, 16 }, { 152, 27, 17 },
    { 153, 27, 18 }, { 154, 48, 1 }, { 155, 34, 3 }, { 156, 34, 1 }, { 157, 34, 2 }, { 158, 35, 1 },
    { 159, 2, 5 }, { 160, 63, 1 }, { 161, 57, 1 }, { 162, 52, 4 }, { 163, 60, 1 }, { 164, 61, 1 },
    { 165, 59, 1 }, { 166, 52, 1 }, { 167, 53, 2 }, { 168, 54, 1 }, { 169, 55, 1 }, { 170, 62, 1 },
    { 171, 56, 1 }, { 172, 49, 1 }, { 173, 49, 2 }, { 174, 49, 3 }, { 175, 49, 4 }, { 176, 49, 5 },
    { 177, 49, 6 }, { 178, 49, 7 }, { 179, 49, 8 }, { 180, 49, 9 }, { 181, 49, 10 }, { 182, 49, 11 },
    { 183, 49, 12 }, { 187, 50, 6 }, { 188, 82, 0 }, { 189, 81, 0 }, { 190, 81, 1 }, { 191, 66, 0 },
    { 192, 50, 1 }, { 193, 50, 2 }, { 194, 50, 3 }, { 195, 50, 4 }, { 196, 50, 5 }, { 197, 50, 7 },
    { 198, 50, 8 }, { 199, 50, 9 }, { 200, 50, 10 }, { 201, 50, 11 }, { 202, 50, 12 }, { 203, 50, 13 },
    { 204, 50, 14 }, { 205, 50, 15 }, { 206, 50, 16 }, { 207, 50, 17 }, { 208, 50, 18 }, { 209, 50, 19 },
    { 210, 50, 20 }, { 211, 50, 21 }, { 212, 50, 22 }, { 213, 50, 23 }, { 214, 64, 1 }, { 215, 64, 2 },
    { 216, 64, 3 }, { 217, 64, 4 }, { 218, 70, 1 }, { 219, 67, 1 }, { 220, 68, 1 }, { 221, 69, 1 },
    { 222, 18, 7 }, { 223, 67, 9 }, { 224, 68, 9 }, { 225, 69, 9 }, { 226, 70, 9 }, { 227, 74, 1 },
    { 228, 75, 1 }, { 229, 76, 1 }, { 230, 77, 1 }, { 231, 94, 1 }, { 232, 95, 1 }, { 233, 96, 1 },
    { 235, 67, 7 }, { 236, 68, 7 }, { 237, 69, 7 }, { 238, 70, 7 }, { 239, 111, 3 }, { 240, 111, 4 },
    { 241, 116, 1 }, { 249, 7, 128 }, { 250, 119, 2 }, { 251, 114, 2 }, { 252, 39, 6 }, { 253, 127, 1 },
    { 256, 113, 3 }, { 257, 114, 1 }, { 258, 117, 1 }, { 259, 116, 2 }, { 260, 111, 5 }, { 261, 118, 1 },
    { 262, 118, 2 }, { 263, 118, 3 }, { 264, 118, 4 }, { 265, 119, 1 }, { 266, 121, 1 }, { 267, 121, 2 },
    { 270, 90, 2 }, { 271, 92, 2 }, { 272, 67, 6 }, { 273, 68, 6 }, { 274, 69, 5 }, { 275, 120, 1 },
    { 276, 120, 2 }, { 278, 121, 3 }, { 279, 128, 1 }, { 280, 140, 1 }, { 283, 1, 19 }, { 284, 49, 19 },
    { 285, 139, 4 }, { 290, 64, 7 }, { 291, 94, 2 }, { 292, 95, 2 }, { 293, 96, 2 }, { 294, 97, 2 },
    { 295, 67, 4 }, { 296, 68, 4 }, { 297, 69, 4 }, { 298, 70, 4 }, { 299, 146, 5 }, { 300, 18, 10 },
};

// A handler gets the trigger node that was touched and the marker of the actor that touched it.
// The handlers in kSpecialWarps leave the marker unused, and those that warp without an exit walk
// ignore the trigger too.
typedef void (*WarpHandler)(NodeProp* trigger, ActorMarker* marker);

// Game state item that the handlers of warps 92, 96 and 268 set to 0 as the player leaves.
constexpr int32_t kItemChallengeTimer = 6;
constexpr int32_t kTransformationA = 3;
constexpr int32_t kTransformationB = 5;
constexpr int32_t kTransformationC = 6;

// The trigger node serves as the position record, so the warp can leave through a warp node near
// the trigger. Handlers that call map_warp instead skip that search, and the world stops updating
// at once.
void warp_from(NodeProp* trigger, int32_t map, int32_t entrance) {
    map_warp_from_object_parts(trigger, map, entrance);
}

// In any other form the touch does nothing. As warp_trigger calls a handler on the first frame of
// a contact, changing form while standing in the trigger is not enough: the contact must end and
// begin again.
void warp_in_transformation(NodeProp* trigger, int32_t transformation, int32_t map, int32_t entrance) {
    if (player_transform_get_fwd() == transformation) {
        warp_from(trigger, map, entrance);
    }
}

void WarpNextDemo(NodeProp*, ActorMarker*) {
    demo_start_next();
}

void WarpIntroCutscene(NodeProp*, ActorMarker*) {
    map_warp(32, 0);
}

// The actor check is made around the trigger's own position, not the player's. When it fails
// nothing is remembered, and the next new contact asks again.
void WarpWhenActor232Ready(NodeProp* trigger, ActorMarker*) {
    Vec3f at;
    nodeprop_position_to_vec3f(trigger, &at);
    if (overlay7_check_actor232_state3(&at)) {
        warp_from(trigger, 17, 1);
    }
}

// Same pattern as the handler of warp 70, with another actor check and destination.
void WarpWhenActor279Ready(NodeProp* trigger, ActorMarker*) {
    Vec3f at;
    nodeprop_position_to_vec3f(trigger, &at);
    if (overlay_check_actor279_state7(&at)) {
        warp_from(trigger, 6, 1);
    }
}

// The item is set to 0 before the warp is asked for, whether or not the warp is then taken.
void WarpEndingChallenge19(NodeProp* trigger, ActorMarker*) {
    gamestate_item_set(kItemChallengeTimer, 0);
    warp_from(trigger, 19, 1);
}

void WarpWhenTwoBitsSet(NodeProp* trigger, ActorMarker*) {
    // Progress flags 248 and 249 must both be set: the two bits then read as 3, while one alone
    // reads as 1 or 2.
    if (flags_progress_read_bits(248, 2) == 3) {
        warp_from(trigger, 20, 1);
    }
}

// The sound in key slot 0 is stopped and global flag 172 set before the warp, so both happen even
// when warps are blocked.
void WarpStoppingSlot0(NodeProp* trigger, ActorMarker*) {
    sfx_keyslot_stop(0);
    flags_global_set(172, 1);
    warp_from(trigger, 21, 2);
}

void WarpEndingChallenge22(NodeProp* trigger, ActorMarker*) {
    gamestate_item_set(kItemChallengeTimer, 0);
    sfx_keyslot_stop(1);
    warp_from(trigger, 22, 7);
}

void WarpTransformedB3(NodeProp* trigger, ActorMarker*) {
    warp_in_transformation(trigger, kTransformationB, 16, 3);
}

void WarpTransformedB4(NodeProp* trigger, ActorMarker*) {
    warp_in_transformation(trigger, kTransformationB, 16, 4);
}

// The actor may already be gone, in which case only the warp remains to be done.
void WarpRemovingActor318(NodeProp*, ActorMarker*) {
    if (ActorRecord* actor = actor_find_by_id(318)) {
        actor_remove(actor_marker_get(actor));
    }
    map_warp(7, 12);
}

// Map 149 needs both progress flag 252 and a total of exactly 100; with 99, or with the flag
// clear, the trigger leads to map 144.
void WarpByPuzzleTotal(NodeProp* trigger, ActorMarker*) {
    if (flags_progress_get(252) && puzzlepiece_total() == 100) {
        warp_from(trigger, 149, 1);
    } else {
        warp_from(trigger, 144, 1);
    }
}

// Second half of WarpAfterJingle, run by the delayed call. It pops the player lock pushed there,
// so the two must stay paired or the player's lock count is left unbalanced.
void ReleaseLockAndWarp28(void) {
    player_lock_push_or_pop(0);
    map_warp(28, 1);
}

void WarpAfterJingle(NodeProp*, ActorMarker*) {
    // Map flag 2 marks the sequence as started. Without this test, a new contact during the 1.8
    // second wait would push the lock again and queue a second warp.
    if (flags_map_get(2)) {
        return;
    }
    flags_global_set(173, 1);
    sfx_keyslot_stop(0);
    flags_map_set(2, 1);
    music_track_play(59, 28000);
    player_lock_push_or_pop(1);
    delay_call(1.8f, ReleaseLockAndWarp28);
    challenge_timer_stop();
}

// Takes no arguments because delay_call runs it. Keep is 1, so the world goes on updating during
// the fade.
void WarpKeepingWorld47(void) {
    map_warp_ex(47, 1, 1);
}

// Starts the player's interrupt toward the trigger's position and delays the warp by 0.8 seconds,
// so the movement has time to show. The form is tested only at the touch, not again when the
// delayed call runs.
void WarpTransformedDive(NodeProp* trigger, ActorMarker*) {
    if (player_transform_get_fwd() != kTransformationA) {
        return;
    }
    Vec3f at;
    nodeprop_position_to_vec3f(trigger, &at);
    player_interrupt_with_point(47, &at);
    delay_call(0.8f, WarpKeepingWorld47);
}

void WarpTransformedA47(NodeProp* t, ActorMarker*) {
    warp_in_transformation(t, kTransformationA, 47, 2);
}
void WarpTransformedA122(NodeProp* t, ActorMarker*) {
    warp_in_transformation(t, kTransformationA, 122, 1);
}
void WarpTransformedA117(NodeProp* t, ActorMarker*) {
    warp_in_transformation(t, kTransformationA, 117, 3);
}
void WarpTransformedA37(NodeProp* t, ActorMarker*) {
    warp_in_transformation(t, kTransformationA, 37, 4);
}
void WarpTransformedA27(NodeProp* t, ActorMarker*) {
    warp_in_transformation(t, kTransformationA, 27, 19);
}
void WarpTransformedA44(NodeProp* t, ActorMarker*) {
    warp_in_transformation(t, kTransformationA, 44, 4);
}
void WarpTransformedC91(NodeProp* t, ActorMarker*) {
    warp_in_transformation(t, kTransformationC, 91, 1);
}

// Calls map_warp_ex itself because warp_in_transformation cannot pass keep. No exit walk is set
// up, but the world still updates during the fade.
void WarpTransformedKeepingWorld141(NodeProp*, ActorMarker*) {
    if (player_transform_get_fwd() == kTransformationA) {
        map_warp_ex(141, 4, 1);
    }
}

void Warp58(NodeProp*, ActorMarker*) {
    map_warp(58, 1);
}

// The player's height, capped at the upper node, as a fraction between the lower
// node (actor id 340) and the upper one (341) near the trigger, handed to the next
// spawn so the player arrives at the same height.
void WarpMatchingHeight(NodeProp* trigger, int32_t map, int32_t entrance) {
    const Vec3s at = { trigger->x, trigger->y, trigger->z };
    const NodeProp* lower = nodeprop_find_near_vec3s(340, &at);
    const NodeProp* upper = nodeprop_find_near_vec3s(341, &at);
    // Both nodes must exist and differ in height, since the difference is the divisor below.
    // Otherwise the warp goes ahead without a spawn override.
    if (lower != nullptr && upper != nullptr && upper->y != lower->y) {
        const float height = std::min(player_pos_y(), static_cast<float>(upper->y));
        // With the nodes at 100 and 500, a player at 300 gives 0.5 and one at 600 is capped to 1.
        // There is no lower cap: a player at 50 gives -0.125.
        const float fraction = (height - lower->y) / static_cast<float>(upper->y - lower->y);
        player_spawn_override_set(2, fraction, 0.0f);
    }
    warp_from(trigger, map, entrance);
}

void WarpHeight53(NodeProp* t, ActorMarker*) {
    WarpMatchingHeight(t, 53, 1);
}
void WarpHeight49(NodeProp* t, ActorMarker*) {
    WarpMatchingHeight(t, 49, 13);
}

void WarpEndingChallenge111(NodeProp* trigger, ActorMarker*) {
    gamestate_item_set(kItemChallengeTimer, 0);
    warp_from(trigger, 111, 2);
}

void WarpWithSound(NodeProp* trigger, ActorMarker*) {
    sfx_play_id(124);
    warp_from(trigger, 113, 4);
}

// This handler and the next two pass a kind, not a destination, because a configuration may move
// these warps; map_warp_resolved finds the code.
void WarpHomeExit(NodeProp*, ActorMarker*) {
    map_warp_resolved(1);
}
void WarpLair(NodeProp*, ActorMarker*) {
    map_warp_resolved(2);
}
void WarpLairEntry(NodeProp*, ActorMarker*) {
    map_warp_resolved(3);
}

// Pairs a warp id with the code to run for it.
struct SpecialWarp {
    uint16_t id;
    WarpHandler handler;
};

// Searched by id from the start, so the order of the rows does not matter. An id must not also be
// in kFixedWarps: that table is searched first and the handler here would never run.
constexpr SpecialWarp kSpecialWarps[] = {
    { 29, WarpNextDemo },
    { 30, WarpIntroCutscene },
    { 70, WarpWhenActor232Ready },
    { 71, WarpWhenActor279Ready },
    { 92, WarpEndingChallenge19 },
    { 93, WarpWhenTwoBitsSet },
    { 94, WarpStoppingSlot0 },
    { 96, WarpEndingChallenge22 },
    { 102, WarpTransformedB3 },
    { 103, WarpTransformedB4 },
    { 112, WarpRemovingActor318 },
    { 116, WarpByPuzzleTotal },
    { 125, WarpAfterJingle },
    { 127, WarpTransformedDive },
    { 128, WarpTransformedA47 },
    { 254, WarpTransformedA122 },
    { 255, WarpTransformedA117 },
    { 286, WarpTransformedA37 },
    { 287, WarpTransformedA27 },
    { 288, WarpTransformedA44 },
    { 269, WarpTransformedC91 },
    { 289, WarpTransformedKeepingWorld141 },
    { 184, Warp58 },
    { 185, WarpHeight53 },
    { 186, WarpHeight49 },
    { 268, WarpEndingChallenge111 },
    { 277, WarpWithSound },
    { 281, WarpHomeExit },
    { 282, WarpLair },
    { 301, WarpLairEntry },
};

// Events of other modules that sit on warp triggers without being warps.
bool world_event(int32_t id, NodeProp* trigger, ActorMarker* marker) {
    // Ids grouped in one case share a function, which receives the id to tell them apart. An id
    // found nowhere, such as 1 or 82, ends at the default and the touch has no effect.
    switch (id) {
        case 0:
        case 2:
        case 3:
        case 4:
            warpevent_world_b(id, trigger, marker);
            return true;
        case 7:
        case 8:
        case 73:
        case 74:
            warpevent_world_a(id, trigger, marker);
            return true;
        case 54:
        case 55:
            warpevent_final_battle(id, trigger, marker);
            return true;
        case 72:
            fx_warp_trigger_effect(trigger, marker);
            return true;
        case 76:
            cutscene_actor_d_spawn();
            return true;
        case 77:
            cutscene_actor_d_remove();
            return true;
        case 78:
            cutscene_actor_a_spawn();
            return true;
        case 79:
            cutscene_actor_a_remove();
            return true;
        default:
            return false;
    }
}

} // namespace

// Id 5 has the row 26, 2 and answers 26 x 256 + 2 = 6658. Codes built from the table are never
// negative, which leaves -1 free to mean that the id has no fixed warp.
int32_t warp_handler_fixed_code(int32_t id) {
    for (const FixedWarp& warp : kFixedWarps) {
        if (warp.id == id) {
            return WARP_CODE(warp.map, warp.entrance);
        }
    }
    return -1;
}

// Tries the fixed table, then the special handlers, then the events of other modules, and stops at
// the first match. warp_trigger comes here when GameConfig_GetWarpDestination answers a negative
// code; a configured destination bypasses the handler along with its side effects, such as stopped
// sounds or flags set.
void warp_handler_call(int32_t id, NodeProp* trigger, ActorMarker* marker) {
    // Ids outside 0 to 310 are dropped before any table is searched.
    if (id < 0 || id >= WARP_HANDLER_COUNT) {
        return;
    }
    const int32_t code = warp_handler_fixed_code(id);
    if (code >= 0) {
        map_warp_from_object(trigger, code);
        return;
    }
    for (const SpecialWarp& warp : kSpecialWarps) {
        if (warp.id == id) {
            warp.handler(trigger, marker);
            return;
        }
    }
    // The answer is not needed, as nothing is tried after this.
    world_event(id, trigger, marker);
}
