// The player module: creation and placement for a map, the per-frame update in its
// fixed order, the draw and the tear-down.
#include "core2/zv/playermodule.h"

#include "core1/carry.h"
#include "core1/init.h"
#include "core1/joy.h"
#include "core1/math_scalar.h"
#include "core1/moverequest.h"
#include "core1/sfxplayer.h"
#include "core2/ch/climbtarget.h"
#include "core2/ch/playerprobe.h"
#include "core2/ch/touchtable.h"
#include "core2/world/cubegrid.h"
#include "core2/state/flags_bitfield.h"
#include "core2/fx/small_effects.h"
#include "core2/state/gameloop.h"
#include "core2/util/heading.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/util/pitchctl.h"
#include "core2/fx/playerlight.h"
#include "core2/zv/playerpredicates.h"
#include "core2/util/rollctl.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/state/timerslot.h"
#include "core2/level/world_actors.h"
#include "core2/zv/facing.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/hazard.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerparts.h"
#include "core2/zv/playerstate.h"
#include "port/GameShims.h"

namespace {

// Entrance numbers select how player_map_start places the player: 99 restores the snapshot, 101
// leaves the player unplaced, other numbers below 128 look up a node prop, and numbers from 128
// read the position and angle from the map's entrance parameters.
constexpr int32_t kEntranceSnapshot = 99;
constexpr int32_t kEntranceUnplaced = 101;
constexpr int32_t kEntranceFixedFirst = 128;
constexpr int32_t kFallbackEntrances = 30;
// The doorway prop's actor id is the entrance number plus this base, so entrance 3 looks for prop
// 416.
constexpr int32_t kWarpNodeIdBase = 413;
constexpr int32_t kMapWithoutEntrances = 145;
constexpr int32_t kGlobalFlagNoPlacement = 14;
constexpr int32_t kWorldActive = 2;
// These two slots are carried from one map to the next: player_shutdown saves what is left in them
// and player_state_start starts them again with it.
constexpr int32_t kStoredTimerSlotA = 2;
constexpr int32_t kStoredTimerSlotB = 3;
constexpr int32_t kFlagSpawnIdleFly = 22;
constexpr int32_t kFlagSpawnIdleSwim = 24;
constexpr int32_t kFlagHazardWater = 19;
// The walk from the doorway prop to the entry point takes a second.
constexpr float kDoorwayWalkSeconds = 1.0f;

// The one-shot spawn override: 1 takes x and z between two reference node props, 2
// takes y between two others.
constexpr int32_t kOverrideXZ = 1;
constexpr int32_t kOverrideY = 2;
constexpr int32_t kOverrideXPropA = 342;
constexpr int32_t kOverrideXPropB = 343;
constexpr int32_t kOverrideYPropA = 340;
constexpr int32_t kOverrideYPropB = 341;

// entryKind is held as a float here and cast back to an integer when the snapshot is restored.
struct PlayerSnapshot {
    Vec3f position;
    float yaw;
    float entryKind;
};

// mode 0 means no override is armed. a and b are fractions between two props; mode 1 uses a for x
// and b for z, while mode 2 uses a for y and ignores b.
struct PlayerSpawnOverride {
    uint8_t mode;
    float a;
    float b;
};

// countdown counts map starts that place the player, not frames; 0 means nothing is armed.
struct PlayerPoseRestore {
    uint8_t countdown;
    Vec3f position;
    float pitch;
    float yaw;
    float roll;
};

// active spans player_init to player_shutdown and guards relocation. present spans map start to
// player_end. visible gates both the update and the draw, while hidden gates the update alone.
struct PlayerModule {
    bool active;
    bool present;
    bool visible;
    bool hidden;
    void (*postUpdate)(void);
    int32_t entryKind;
};

PlayerModule sModule;
PlayerSnapshot sSnapshot;
PlayerSpawnOverride sOverride;
PlayerPoseRestore sRestore;

// Leaves out untouched when no prop is found, so callers must test the result before reading it.
bool NodePropNear(int32_t actorId, const Vec3f* point, Vec3f* out) {
    const NodeProp* node = nodeprop_find_near_point(actorId, point);
    if (node == nullptr) {
        return false;
    }
    nodeprop_position_to_vec3f(node, out);
    return true;
}

// Setting the target and then snapping brings the current heading round at once, with no turn left
// to play out.
void FaceTo(float degrees) {
    heading_set_target(degrees);
    heading_snap_to_target();
}

// Moves the entry point between the override's two reference props.
void ApplySpawnOverride(Vec3f* entry) {
    if (sOverride.mode == kOverrideXZ) {
        Vec3f a;
        Vec3f b;
        // Both searches start from the unmodified entry point, and both must succeed; otherwise
        // the entry keeps its place.
        if (NodePropNear(kOverrideXPropA, entry, &a) && NodePropNear(kOverrideXPropB, entry, &b)) {
            // With a at 0.25 and the props at x 100 and 300, the entry's x becomes 150; z is
            // worked out the same way from b.
            entry->x = math_lerp(sOverride.a, a.x, b.x);
            entry->z = math_lerp(sOverride.b, a.z, b.z);
        }
    } else if (sOverride.mode == kOverrideY) {
        Vec3f a;
        Vec3f b;
        if (NodePropNear(kOverrideYPropA, entry, &a) && NodePropNear(kOverrideYPropB, entry, &b)) {
            entry->y = math_lerp(sOverride.a, a.y, b.y);
        }
    }
}

// Runs before player_state_start, so the flags are already up when the first state is chosen.
// ClearSpawnState takes them down again, at once for a plain entrance or at the end of the doorway
// walk.
void SetSpawnFlags(int32_t entrance) {
    const int32_t map = map_current_id();
    if (map == 39 && entrance == 13) {
        player_flag_set(kFlagSpawnIdleFly);
    }
    if ((map == 118 && entrance == 1 && warp_flags_35_37_39_set()) ||
        (map == 119 && entrance == 2 && warp_flags_37_39_set())) {
        player_flag_set(kFlagSpawnIdleSwim);
    }
}

void ClearSpawnState() {
    // This is the flag player_shutdown raises when the player left the last map in a trot state;
    // clearing it here ends the carry-over.
    player_saved_flag_set(0);
    player_flag_clear(kFlagSpawnIdleFly);
    player_flag_clear(kFlagSpawnIdleSwim);
}

int32_t EntranceAngle(int32_t entrance) {
    if (entrance >= kEntranceFixedFirst) {
        return map_entrance_param3_get(entrance);
    }
    // Starts at 0, so the player faces angle 0 if the lookup writes nothing.
    int32_t angle = 0;
    nodeprop_angle_by_id(map_entrance_nodeprop_id(entrance), &angle);
    return angle;
}

bool EntrancePoint(int32_t entrance, Vec3i* out) {
    // An id of 0 means the entrance has no node prop, and the position lookup is then skipped.
    const int32_t id = map_entrance_nodeprop_id(entrance);
    return id != 0 && nodeprop_position_int_by_id(id, out);
}

// Entrances below 128: entrance E's node prop, else the first of entrances 0 to 29
// that has one.
void PlaceAtNodeEntrance(int32_t entrance) {
    Vec3i point;
    if (EntrancePoint(entrance, &point)) {
        player_spawn_at(entrance, &point);
        return;
    }
    for (int32_t e = 0; e < kFallbackEntrances; e++) {
        if (EntrancePoint(e, &point)) {
            // Passes e rather than the requested entrance, so the facing angle, the doorway search
            // and the recorded entryKind all belong to the entrance actually used.
            player_spawn_at(e, &point);
            return;
        }
    }
    if (map_current_id() != kMapWithoutEntrances) {
        port_printfDebug("[spawn] map 0x%02X exit 0x%02X has no entry-point props - player left at the void "
                         "default position",
                         map_current_id(), entrance);
    }
}

// Goes round player_spawn_at: there is no doorway walk, and an armed spawn override stays armed
// for a later placement.
void RestoreFromSnapshot() {
    player_respawn_at(&sSnapshot.position);
    heading_set_current(sSnapshot.yaw);
    sModule.visible = true;
    sModule.entryKind = static_cast<int32_t>(sSnapshot.entryKind);
    player_state_start();
    player_saved_flag_set(0);
    player_flag_clear(kFlagSpawnIdleFly);
    // Done after the first state has been entered, so that both the heading and its target end at
    // the saved yaw whatever the state did to them.
    FaceTo(sSnapshot.yaw);
}

void RunPoseRestore() {
    // Testing for 0 first keeps the unsigned counter from wrapping. An armed count of 2 drops to 1
    // at the first placed map start and returns, then reaches 0 at the second and restores the
    // pose.
    if (sRestore.countdown == 0 || --sRestore.countdown != 0) {
        return;
    }
    // Replaces the position and angles the entrance has just given; the movement state entered
    // there is kept.
    player_respawn_at(&sRestore.position);
    pitchctl_set_target(sRestore.pitch);
    heading_set_target(sRestore.yaw);
    rollctl_set_target(sRestore.roll);
    pitchctl_snap_to_target();
    heading_snap_to_target();
    rollctl_snap_to_target();
}

} // namespace

void player_map_start(void) {
    sModule.present = true;
    sModule.hidden = false;
    player_init();
    const int32_t entrance = map_current_entrance();
    sModule.visible = false;
    // Must follow player_init, which clears the position. Until a placement succeeds the player
    // waits here, invisible, so it is neither updated nor drawn.
    const Vec3f voidPosition = { PLAYER_VOID_POSITION, PLAYER_VOID_POSITION, PLAYER_VOID_POSITION };
    player_pos_set(&voidPosition);
    // Leaving here also skips RunPoseRestore, so a map start without placement does not use up one
    // of its counts.
    if (flags_global_get(kGlobalFlagNoPlacement) || warp_pending_is_current_map() || entrance == kEntranceUnplaced) {
        return;
    }
    if (entrance == kEntranceSnapshot) {
        RestoreFromSnapshot();
    } else if (entrance < kEntranceFixedFirst) {
        PlaceAtNodeEntrance(entrance);
    } else {
        // For these entrances parameters 0 to 2 are the position, and EntranceAngle reads
        // parameter 3 for the facing.
        const Vec3i point = { map_entrance_param0_get(entrance), map_entrance_param1_get(entrance),
                              map_entrance_param2_get(entrance) };
        player_spawn_at(entrance, &point);
    }
    RunPoseRestore();
}

// The parts created here are released in player_shutdown, so a part added to one usually needs its
// counterpart in the other. No movement state is entered here; that waits for player_state_start.
void player_init(void) {
    sModule.active = true;
    sModule.postUpdate = nullptr;
    player_respawn_point_set();
    player_pos_clear();
    zone_presence_reset();
    map_player_effect_init();
    player_interrupt_reset();
    player_fall_reset();
    player_flags_reset();
    player_water_state_reset();
    player_buttons_reset();
    player_stick_reset();
    player_button_mask_reset();
    movestate_table_clear();
    movestate_reset();
    player_bounds_init();
    motioncurve_queue_reset();
    player_motion_reset();
    player_hurt_immunity_reset();
    pitchctl_reset();
    climb_target_reset();
    player_lock_reset();
    rollctl_reset();
    player_facing_reset();
    player_slide_reset();
    surface_grip_overrides_clear();
    player_appearance_reset();
    player_camera_init();
    player_appearance_channels_reset();
    player_sequence_clear();
    player_bubble_mode_reset();
    timer_slot_clear_all();
    player_trail_create();
    carry_reset();
    groundprobe_create();
    player_anim_init();
    player_model_init();
    player_marker_init();
    player_sound_slots_open();
    player_light_color_reset();
    transform_fx_create();
    player_hazard_init();
    player_flag_clear(kFlagHazardWater);
    // Filled last, when the parts above exist. The table was emptied earlier in this function, so
    // no state may be entered before this line.
    movestate_table_load();
}

void player_spawn_at(int32_t entrance, const Vec3i* point) {
    sModule.visible = true;
    Vec3f entry = { static_cast<float>(point->x), static_cast<float>(point->y), static_cast<float>(point->z) };
    // Kept in a local because the armed mode is cleared just below to make the override one-shot,
    // while the doorway still has to be lined up with it further down.
    const uint8_t overrideMode = sOverride.mode;
    ApplySpawnOverride(&entry);
    sOverride.mode = 0;
    SetSpawnFlags(entrance);
    sModule.entryKind = entrance;

    Vec3f doorway;
    // An entry from the hub rules out the walk, since player_state_start then enters the hub's own
    // request, which the walk would replace.
    const bool fromDoorway = cubegrid_prop_within_distance_3d(&doorway, entrance + kWarpNodeIdBase, &entry) &&
                             !player_entered_from_hub();
    // The first state is entered at the entry point even when a doorway was found; the player is
    // moved back to the doorway afterwards.
    player_respawn_at(&entry);
    player_state_start();
    if (!fromDoorway) {
        // Cleared after player_state_start, so the first state could still be chosen with the
        // spawn flags and saved flag in place.
        ClearSpawnState();
        FaceTo(static_cast<float>(EntranceAngle(entrance)));
        return;
    }
    // The player appears at the doorway prop, on the entry point's line of the override,
    // and walks to the entry point.
    if (overrideMode == kOverrideXZ) {
        // With mode 1 the doorway keeps just its own y; with mode 2 it keeps its own x and z.
        doorway.x = entry.x;
        doorway.z = entry.z;
    } else if (overrideMode == kOverrideY) {
        doorway.y = entry.y;
    }
    // A second full placement, so that the ground probe, zones, water state and camera match the
    // doorway instead of the entry point.
    player_respawn_at(&doorway);
    FaceTo(static_cast<float>(EntranceAngle(entrance)));
    // Replaces the state entered above. The spawn flags stay set during the walk, and
    // player_state_default_callback clears them when it ends.
    movestate_set(player_interrupt_move_to(&entry, kDoorwayWalkSeconds, player_state_default_callback, nullptr));
}

void player_state_default_callback(ActorMarker*) {
    // The idle state is picked before the spawn flags are cleared; swapping the two lines would
    // hide the flags from that choice.
    movestate_set(movestate_idle_for_transform());
    ClearSpawnState();
}

// The saved timers are 0 unless the player left the last map in the matching state, so normally
// both slots start with nothing to run.
void player_state_start(void) {
    timer_slot_start(kStoredTimerSlotA, player_saved_timer_a_get());
    timer_slot_start(kStoredTimerSlotB, player_saved_timer_b_get());
    movestate_set(player_entered_from_hub() ? player_interrupt_5() : movestate_idle_for_transform());
}

void player_frame_update(void) {
    if (sModule.visible && !sModule.hidden && gsworld_state_get() == kWorldActive) {
        player_update();
    }
}

void player_update(void) {
    // Hits are handled ahead of movestate_update, so an interrupt they cause takes effect in the
    // same frame.
    motioncurve_queue_run();
    player_lock_apply();
    timer_slot_update_all();
    player_appearance_step();
    // The controllers are read here, mid-frame; the next frame tick leaves them be.
    pad_update();
    pad_skip_next_update();
    player_buttons_update();
    player_stick_update();
    player_button_lockout_step();
    // The state runs after the buttons and stick have been read and before the motion is
    // integrated, so this frame's input shapes this frame's movement.
    movestate_update();
    player_motion_integrate();
    player_pos_offset_apply();
    player_fall_update();
    // Probes the ground at the position the motion has just produced. The water update further
    // down reads these results, so it must stay after this call.
    groundprobe_update();
    pitchctl_update();
    rollctl_update();
    player_facing_update();
    player_bubbles_update();
    player_anim_update();
    player_light_color_update();
    climb_target_update();
    player_sequence_update();
    player_trail_update();
    player_appearance_channels_update();
    player_model_pivot_update();
    player_pos_frame_end();
    player_marker_update();
    carry_frame_update();
    zone_presence_update();
    player_water_update();
    player_hazard_update();
    player_hurt_immunity_step();
    player_slide_height_update();
    player_camera_update();
    map_player_effect_update();
    if (void (*callback)(void) = sModule.postUpdate) {
        // Cleared before the call, so the callback can arm another one for the next update without
        // it being wiped.
        sModule.postUpdate = nullptr;
        callback();
    }
    player_bounds_check();
}

void player_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    // hidden is not tested here: a hidden player stops updating but is still drawn.
    if (sModule.visible) {
        player_trail_draw(gfx, mtx, vtx);
        player_draw_model(gfx, mtx, vtx);
    }
}

void player_end(void) {
    // present stays true throughout the tear-down and drops once the parts are gone.
    player_shutdown();
    sModule.present = false;
}

void player_shutdown(void) {
    // Read first, because the switch to the inert state below would lose it.
    const int32_t state = movestate_current();
    // A slot's remaining time is kept just for its own kind of state. Leaving in a longleg state
    // with 7.5 left saves 7.5 for the next map; leaving in another state saves 0.
    player_saved_timer_a_set(movestate_is_longleg(state) ? timer_slot_remaining(kStoredTimerSlotA) : 0.0f);
    const bool trot = movestate_is_trot(state);
    player_saved_timer_b_set(trot ? timer_slot_remaining(kStoredTimerSlotB) : 0.0f);
    player_saved_flag_set(trot ? 1 : 0);
    // The old state is left while the marker, model and animation still exist; they are freed
    // right after.
    movestate_set(MOVESTATE_INERT);
    player_marker_free();
    player_trail_free();
    player_model_free();
    player_anim_free();
    groundprobe_free();
    player_sound_slots_close();
    transform_fx_update();
    player_hazard_close();
    sModule.active = false;
}

void player_relocate(void) {
    // After player_shutdown the parts are freed, so there is nothing to relocate.
    if (!sModule.active) {
        return;
    }
    player_anim_relocate();
    player_trail_relocate();
    groundprobe_relocate();
    transform_fx_free();
}

void player_relocate_step(void) {
    player_relocate();
}

void player_post_update_set(void (*callback)(void)) {
    // There is a single slot: a second call before the update replaces the first callback, and
    // null cancels it. player_init clears it too.
    sModule.postUpdate = callback;
}

void player_hidden_set(bool hidden) {
    // Holds until changed or until the next map start, which resets it to false.
    sModule.hidden = hidden;
}

void player_visible_set(void) {
    sModule.visible = true;
}

void player_visible_clear(void) {
    sModule.visible = false;
}

bool player_present(void) {
    return sModule.present;
}

bool player_visible(void) {
    return sModule.visible;
}

bool player_hidden(void) {
    return sModule.hidden;
}

bool player_in_play(void) {
    // A hidden player still counts as in play.
    return sModule.present && sModule.visible;
}

void player_respawn_at(const Vec3f* point) {
    // Sets the previous position as well, so the jump does not look like movement. The probe is
    // then refreshed before the water update that reads it, and the camera is set up last.
    player_pos_and_prev_set(point);
    groundprobe_update();
    zone_presence_update();
    player_water_update();
    player_camera_init();
    player_camera_update();
}

void player_pose_snapshot(void) {
    player_pos_get_raw(&sSnapshot.position);
    sSnapshot.yaw = heading_current();
    sSnapshot.entryKind = static_cast<float>(sModule.entryKind);
}

void player_pose_snapshot_set(const Vec3f* point, float yaw, int32_t entryKind) {
    // Lets a caller choose where entrance 99 leads without the player having been there.
    sSnapshot = { *point, yaw, static_cast<float>(entryKind) };
}

int32_t player_snapshot_value_get(void) {
    // Reads the module's live value, which placement writes, not the copy inside the snapshot.
    return sModule.entryKind;
}

void player_spawn_override_set(int32_t mode, float a, float b) {
    // Stays armed until the next player_spawn_at uses it up; a later call replaces it. Modes other
    // than 1 and 2 move nothing.
    sOverride = { static_cast<uint8_t>(mode), a, b };
}

void player_spawn_hook(uint8_t count) {
    // A count of 0 disarms the restore, and 1 applies it at the next map start that places the
    // player.
    sRestore.countdown = count;
    player_pos_get_raw(&sRestore.position);
    sRestore.pitch = pitchctl_current();
    sRestore.yaw = heading_current();
    sRestore.roll = rollctl_current();
}
