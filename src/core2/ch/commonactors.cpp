// The actor kinds every map may place: the six hidden secret eggs and the seventh
// secret item, the trigger pad, the counter gate, the quiz room's portal trigger, two
// plain breakable objects and nine objects whose visibility follows a flag.
#include "core2/ch/commonactors.h"

#include "core1/init.h"
#include "core1/sfxplayer.h"
#include "core1/stopnjubb.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/breakables.h"
#include "core2/ch/playerprobe.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/gc/pendingwarp.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/modelrender.h"
#include "core2/zv/playerpredicates.h"
#include "core2/level/world_actors.h"
#include "core2/level/worldutil.h"
#include "core2/zv/player.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <cmath>

namespace {

// Runs small map objects as per-update functions that keep their progress in the bits of the actor
// record, plus draw functions that turn model parts on or off from the same bits. The descriptors
// at the end tie an update and a draw to a kind, with the starting state and, for some, the shared
// animation table. The placement number packed in optionWord picks the variant: which egg is
// shown, what a gate asks for, which symbol a pad bears. Updates write the record and draws read
// it, so a bit changed in one has to keep its meaning in the other.
constexpr uint32_t kSetUp = 0x400u;
constexpr uint32_t kGateOpen = 0x80000000u;
constexpr uint32_t kPadStateMask = 0x3FFu;
constexpr uint16_t kPropFlagPad = 0x1000;
constexpr uint32_t kDrawOption31 = 0x80000000u;
// As a duration this is so long that the phase effectively stands still, which holds a pose.
constexpr float kHeld = 100000000.0f;

// Behaviour id of "VanillaBehavior" asked here: keep a secret egg whatever the map.
constexpr int32_t kHookKeepEgg = 45;

constexpr int32_t kNearFlag = 31;
constexpr int32_t kGateCounter = 28;
constexpr int32_t kGateMap = 122;
// Bits 27 to 30; one of them set in the floor flags is enough.
constexpr uint32_t kGateFloorFlags = 0x78000000u;
constexpr int32_t kGateSound = 144;
constexpr int32_t kClassTransforming = 13;

constexpr float kPortalRange = 150.0f;
constexpr int32_t kQuizMap = 142;
constexpr int32_t kQuizReturnMap = 128;

// Indexed by actor state. The gate uses the last four rows: 18 and 20 hold animation 535 still, 19
// and 21 play it over 0.3. Inserting a row earlier would shift them away from the state numbers in
// counter_gate_update.
constexpr ActorStateAnim kSharedAnims[] = {
    { 0, 0.0f },     { 0, 0.0f },     { 212, 0.15f },  { 213, 0.5f },   { 0, 0.0f },     { 0, 0.0f },
    { 212, 0.15f },  { 213, 0.5f },   { 213, kHeld },  { 483, 0.73f },  { 483, kHeld },  { 496, 1.0f },
    { 497, 0.7f },   { 497, kHeld },  { 498, 1.0f },   { 499, 0.4f },   { 499, kHeld },  { 0, 0.0f },
    { 535, kHeld },  { 535, 0.3f },   { 535, kHeld },  { 535, 0.3f },
};

int32_t placement_of(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->optionWord >> ACTOR_OPTION_RADIUS_SHIFT);
}

// True exactly once per actor, because the call itself sets the bit. Call it at one place per
// update, or the second caller finds the set-up already taken.
bool first_update(ActorRecord* actor) {
    if ((actor->optionWord & kSetUp) != 0) {
        return false;
    }
    actor->optionWord |= kSetUp;
    return true;
}

float wrap_degrees(float yaw) {
    // fmod keeps the sign of its input, so a negative yaw needs the extra turn: -1.4 stays -1.4
    // and becomes 358.6.
    yaw = std::fmod(yaw, 360.0f);
    return yaw < 0.0f ? yaw + 360.0f : yaw;
}

// The maps that hide a secret egg: its item and whether it must have been revealed.
struct EggRule {
    int16_t map;
    int16_t item;
    bool needsReveal;
};

constexpr EggRule kEggRules[] = {
    { 29, 6, true }, { 44, 3, true }, { 63, 2, true }, { 97, 1, true }, { 143, 5, false }, { 146, 4, false },
};

// A map without a row gives false, which removes the egg. On map 29 the egg stays only while item
// 6 is not held and has been revealed; on map 143 it is enough that item 5 is not held.
bool egg_stays(int32_t map) {
    for (const EggRule& rule : kEggRules) {
        if (rule.map == map) {
            const bool held = secretitem_has(rule.item, 0);
            return !held && (!rule.needsReveal || secretitem_has(rule.item, 1));
        }
    }
    return false;
}

// Height is ignored, so a player far above or below still counts as close.
float horizontal_distance(const Vec3f& a, const Vec3f& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

Vec3f player_position() {
    Vec3f p;
    player_pos_get(&p);
    return p;
}

// Three ways to open, tried in order: the map, the counter, then a flag tied to the placement.
// With placement 10 and a counter of 7 the count falls short, so flag 147 decides; with placement
// 12 no row matches and the gate stays shut. Placement 0 is met by whatever the counter holds.
bool gate_open(const ActorRecord* actor) {
    if (map_current_id() == kGateMap) {
        return true;
    }
    const uint32_t p = static_cast<uint32_t>(placement_of(actor));
    if (static_cast<uint32_t>(gamestate_item_get(kGateCounter)) >= p) {
        return true;
    }
    struct GateFlag {
        int32_t placement;
        int32_t flag;
    };
    static constexpr GateFlag kGateFlags[] = { { 5, 144 }, { 10, 147 }, { 15, 146 }, { 20, 145 }, { 25, 148 } };
    for (const GateFlag& row : kGateFlags) {
        if (row.placement == placement_of(actor)) {
            return flags_progress_get(row.flag);
        }
    }
    return false;
}

// Without an animator the phase reads 0, so a gate in state 19 never reaches 0.66, while one in
// state 21 drops to 18 at once.
float anim_phase(const ActorRecord* actor) {
    return actor->animator != nullptr ? anim_controller_phase_get(actor->animator) : 0.0f;
}

// Used for the gate's two moving states; the held states are entered without the once mode.
void play_once(ActorRecord* actor, int32_t state, float phase, int32_t direction) {
    actor_state_play_at(actor, state, phase, direction);
    actor_anim_mode_once(actor);
}

// One update per flag-bound object: its global flag and trigger progress flag.
template <int32_t GlobalFlag, int32_t TriggerFlag> void flag_bound_update(ActorRecord* actor) {
    actor_visibility_from_flags(actor, FLAG_WORD_GLOBAL + GlobalFlag, TriggerFlag);
}

// The object of global flag 187 hides on map 39 while the level's staged event runs.
void flag_bound_187_update(ActorRecord* actor) {
    // Returning here leaves the flag check undone while the event runs; the draw bit is set again
    // on the first update after it.
    if (map_current_id() == 39 && level_event_is_running()) {
        actor->marker->drawOptions &= ~kDrawOption31;
        return;
    }
    actor->marker->drawOptions |= kDrawOption31;
    actor_visibility_from_flags(actor, FLAG_WORD_GLOBAL + 187, 71);
}

// Fills the descriptor fields that vary and leaves the last four at zero.
constexpr ActorDescriptor Kind(int16_t markerKind, int16_t actorId, int16_t model, int16_t state,
                               const ActorStateAnim* anims, ActorUpdateFn update, ActorUpdateFn always,
                               MarkerDrawFn draw) {
    return { markerKind, actorId, model, state, anims, update, always, draw, 0, 0, 0.0f, 0 };
}

} // namespace

void secret_egg_update(ActorRecord* actor) {
    bool turn = true;
    if (first_update(actor)) {
        actor_setup_collectible(actor);
        // A true answer skips the map check altogether, and the egg then turns in its first update
        // too.
        if (!PortEnhancements_VanillaBehavior(kHookKeepEgg, 0, 1, actor)) {
            if (!egg_stays(map_current_id())) {
                actor_remove(actor->marker);
                return;
            }
            turn = false;
        }
    }
    if (turn) {
        // Odd placements turn one way and even ones the other, 1.4 degrees an update.
        const float step = (placement_of(actor) & 1) != 0 ? -1.4f : 1.4f;
        actor->yaw = wrap_degrees(actor->yaw + step);
    }
}

void secret_egg_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    // Selectors are set without naming an actor, so all six are cleared before the one for this
    // egg is switched on.
    for (int32_t selector = 1; selector <= 6; selector++) {
        model_draw_selector_set(selector, 0);
    }
    if (actor != nullptr) {
        model_draw_selector_set(placement_of(actor), 1);
    }
    actor_draw_mode1(marker, gfx, mtx, vtx);
}

void secret_item7_update(ActorRecord* actor) {
    if (first_update(actor)) {
        actor_setup_collectible(actor);
        if (secretitem_has(7, 0)) {
            actor_remove(actor->marker);
        }
        return;
    }
    actor->yaw += 2.0f;
    // One subtraction is enough while yaw starts below 360: 358 plus 2 reaches 360 and becomes 0.
    if (actor->yaw >= 360.0f) {
        actor->yaw -= 360.0f;
    }
}

void trigger_pad_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        if (actor->marker->prop != nullptr) {
            actor->marker->prop->flags |= kPropFlagPad;
        }
        actor->kindWordA &= ~kPadStateMask;
    }
    const Vec3f p = player_position();
    const float dx = p.x - actor->position.x;
    const float dz = p.z - actor->position.z;
    // The pad is a cylinder of radius 55 (55 squared is 3025), from 5 below to 30 above the actor.
    // The edge is outside: offsets of 33 and 44 give exactly 3025 and do not count.
    const bool onPad =
        p.y >= actor->position.y - 5.0f && p.y <= actor->position.y + 30.0f && dx * dx + dz * dz < 3025.0f;
    const uint32_t state = actor->kindWordA & kPadStateMask;
    uint32_t next = state;
    // A player who is already on the pad at set-up has to step off before it can fire. The
    // interrupt is the last condition, so it is requested only when armed and stood upon. State 2
    // has no way out here, so the pad fires once.
    if (state == 0 && !onPad) {
        next = 1;
    } else if (state == 1 && onPad && player_in_water_sinking() && player_interrupt(55) == 2) {
        next = 2;
    }
    actor->kindWordA = (actor->kindWordA & ~kPadStateMask) | next;
}

void trigger_pad_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    const int32_t p = actor != nullptr ? placement_of(actor) : 0;
    // Placements outside 1 to 9, or a missing actor, leave all nine selectors at 0.
    for (int32_t selector = 1; selector <= 9; selector++) {
        model_draw_selector_set(selector, selector == p ? 1 : 0);
    }
    actor_draw_mode1(marker, gfx, mtx, vtx);
}

void counter_gate_update(ActorRecord* actor) {
    actor_setup_collectible(actor);
    const bool open = gate_open(actor);
    // Stored for counter_gate_draw, which does not work out the condition again.
    actor->kindWordA = open ? (actor->kindWordA | kGateOpen) : (actor->kindWordA & ~kGateOpen);
    const bool near = (player_in_water_sinking() && (groundprobe_floor_flags() & kGateFloorFlags) != 0) ||
                      player_movement_class() == kClassTransforming;
    // The map flag is raised only for the length of this update: written, read back, and cleared
    // at the end, so one gate's result does not carry over to the next.
    flags_map_set(kNearFlag, near ? 1 : 0);
    const bool nearFlag = flags_map_get(kNearFlag);
    const float phase = anim_phase(actor);
    // The cycle is 18 shut, 19 opening, 20 held open at phase 0.66, 21 closing. States 19 and 21
    // look only at the phase, so a player who leaves or returns midway waits for the movement to
    // finish.
    switch (actor_state_get(actor)) {
        case 18:
            if (open && nearFlag) {
                play_once(actor, 19, 0.0f, 1);
                sfx_play_id(kGateSound);
            }
            break;
        case 19:
            if (phase >= 0.66f) {
                actor_state_play_at(actor, 20, 0.66f, 0);
            }
            break;
        case 20:
            if (!open || !nearFlag) {
                // Starts from the held phase with direction 0 and runs back down; below 0.03 it
                // counts as shut.
                play_once(actor, 21, 0.66f, 0);
            }
            break;
        case 21:
            if (phase < 0.03f) {
                actor_state_play_at(actor, 18, 0.0f, 1);
            }
            break;
        default:
            break;
    }
    flags_map_set(kNearFlag, 0);
}

void counter_gate_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    const bool open = actor != nullptr && (actor->kindWordA & kGateOpen) != 0;
    // Bit 2 of the frame count flips every four frames, so an open gate blinks: frames 0 to 3 give
    // 2, frames 4 to 7 give 1. A shut gate stays at 2.
    model_draw_selector_set(1, open && (game_frame_count() & 4) != 0 ? 1 : 2);
    actor_draw(marker, gfx, mtx, vtx);
}

void quiz_portal_update(ActorRecord* actor) {
    const float distance = horizontal_distance(actor->position, player_position());
    // State 0 waits until the player is beyond the range, so someone who arrives next to the
    // portal is not sent straight back. At exactly 150 neither state acts.
    if (actor_state_get(actor) == 0) {
        if (distance > kPortalRange) {
            actor_state_play(actor, 1);
            portal_guard_clear();
        }
        return;
    }
    const int32_t movement = player_movement_class();
    if (distance < kPortalRange && player_in_water_sinking() && (movement == 0 || movement == 8)) {
        if (map_current_id() == kQuizMap) {
            // Global flag 0 is cleared only on the way out of the quiz room, before the warp is
            // requested.
            flags_global_set(0, 0);
            portal_warp(kQuizReturnMap);
        } else {
            portal_warp(kQuizMap);
        }
    }
}

const ActorDescriptor gSharedKind729 = Kind(622, 729, 948, 1, nullptr, actor_setup_collectible_default,
                                            actor_path_follow_update, actor_draw_mode1);
const ActorDescriptor gSharedKind730 = Kind(623, 730, 949, 1, nullptr, actor_setup_collectible_default,
                                            actor_path_follow_update, actor_draw_mode1);
const ActorDescriptor gSharedKind605 =
    Kind(360, 605, 1292, 1, nullptr, secret_item7_update, actor_path_follow_update, actor_draw_mode1);
// Starts in state 18, the shut pose; another starting state would miss the cases in the update.
const ActorDescriptor gSharedKind573 =
    Kind(563, 573, 1245, 18, kSharedAnims, counter_gate_update, actor_path_follow_update, counter_gate_draw);
// Starts in state 0 so that the portal is not yet armed.
const ActorDescriptor gSharedKind578 =
    Kind(362, 578, 0, 0, nullptr, quiz_portal_update, nullptr, marker_model_draw_if_loaded);
const ActorDescriptor gSharedKind606 = Kind(361, 606, 1293, 1, nullptr, secret_egg_update, nullptr, secret_egg_draw);
const ActorDescriptor gSharedKind740 =
    Kind(613, 740, 1370, 1, nullptr, trigger_pad_update, nullptr, trigger_pad_draw);
// The flag-bound kinds share model 1244 and state 1; the ids and the flag pair tell them apart.
const ActorDescriptor gSharedKind516 = Kind(259, 516, 1244, 1, kSharedAnims, flag_bound_update<182, 24>,
                                            actor_path_follow_update, actor_draw);
const ActorDescriptor gSharedKind518 = Kind(260, 518, 1244, 1, kSharedAnims, flag_bound_update<183, 25>,
                                            actor_path_follow_update, actor_draw);
const ActorDescriptor gSharedKind520 = Kind(261, 520, 1244, 1, kSharedAnims, flag_bound_update<184, 26>,
                                            actor_path_follow_update, actor_draw);
const ActorDescriptor gSharedKind523 = Kind(262, 523, 1244, 1, kSharedAnims, flag_bound_update<185, 28>,
                                            actor_path_follow_update, actor_draw);
const ActorDescriptor gSharedKind567 = Kind(554, 567, 1244, 1, kSharedAnims, flag_bound_update<186, 70>,
                                            actor_path_follow_update, actor_draw);
// Has its own update for the exception on map 39.
const ActorDescriptor gSharedKind569 =
    Kind(555, 569, 1244, 1, kSharedAnims, flag_bound_187_update, actor_path_follow_update, actor_draw);
const ActorDescriptor gSharedKind603 = Kind(358, 603, 1244, 1, kSharedAnims, flag_bound_update<188, 154>,
                                            actor_path_follow_update, actor_draw);
const ActorDescriptor gSharedKind599 = Kind(354, 599, 1244, 1, kSharedAnims, flag_bound_update<189, 159>,
                                            actor_path_follow_update, actor_draw);
const ActorDescriptor gSharedKind598 = Kind(353, 598, 1244, 1, kSharedAnims, flag_bound_update<190, 160>,
                                            actor_path_follow_update, actor_draw);
