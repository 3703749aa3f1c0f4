#pragma once
/* Xandry Qoddle Bay (level 9, code unit 8): the world's actor kinds, its engine event
 * and the operations the rest of the game reaches. The world keeps the engine event's
 * stage and delay across its maps, cleared by the world reset (overlay8_reset_state),
 * and one byte that marks a crane run the co-op team started. Game thread. */
#include "core2/actor/actor_record.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct Gfx;
struct Mtx;
struct Vtx;

/* The egg tolls (actor 370): an egg that reached a toll's marker is always used up;
 * the co-op layer's stage of a toll (first argument unused) moves a toll that stands
 * lower without its scene. A stage the toll's table cannot hold is dropped. */
void overlay8_egg_toll_update(ActorRecord* actor);
void overlay8_egg_toll_take_egg(ActorMarker* marker);
void overlay8_set_egg_toll_stage(int32_t unused, int32_t tollId, int32_t stage);
/* The toll kind of a toll id: 19, 20 and 11 give 1, 2 and 3, any other 0. */
int32_t overlay8_egg_toll_kind(int32_t tollId);

/* The crane switch (actor 371): a press lifts the hook for a 16-second countdown.
 * overlay8_set_crane_stage plays a team mate's stage 2 (only while the switch waits)
 * or 4 (only while the hook is up) without the cutscene's camera and lock; any other
 * value is dropped. */
void overlay8_crane_switch_update(ActorRecord* actor);
void overlay8_crane_switch_press(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay8_set_crane_stage(int32_t stage);

/* The engine: two switches (actor 374) stop its two halves at the fans (actor 373) of
 * map 49; both stopped start a timed event. overlay8_event_restart_timer restarts the
 * running countdown; overlay8_event_stage reads the event's stage (0 idle, 1 delay, 2
 * countdown, 4 ended by leaving the level). */
void overlay8_engine_switch_update(ActorRecord* actor);
void overlay8_engine_switch_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay8_engine_switch_press(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay8_engine_fan_update(ActorRecord* actor);
void overlay8_event_restart_timer(void);
int32_t overlay8_event_stage(void);

/* The engine's machinery: propellers, spinners, gears with their button, turning
 * parts and the sound sources that follow a propeller. overlay8_propeller_speed is
 * the summed speed of the marker's propeller over 500. */
void overlay8_propeller_update(ActorRecord* actor);
float overlay8_propeller_speed(ActorMarker* marker);
void overlay8_spinner_update(ActorRecord* actor);
void overlay8_gear_update(ActorRecord* actor);
void overlay8_button_update(ActorRecord* actor);
void overlay8_button_press(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay8_turning_part_update(ActorRecord* actor);
void overlay8_machine_sound_update(ActorRecord* actor);

/* The splitting box of the boss room (actors 641 to 644, biggest first) and its
 * spawner (685): a beaten box splits into two of the next size; the eighth smallest
 * box beaten gives piece 86, or in the timed challenge (global flag 2) sets global
 * flag 5. When the challenge's countdown runs out every hopping box stops in state 8
 * and global flags 3 and 5 are cleared. Hop targets stay inside the room
 * (overlay8_box_boss_clamp). An egg (marker kind 1) counts one hit, any other
 * attacker five. */
void overlay8_box_boss_update(ActorRecord* actor);
void overlay8_box_boss_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay8_box_boss_set_state(ActorRecord* actor, int32_t state);
void overlay8_box_boss_state_cb(ActorMarker* marker, int32_t state);
void overlay8_box_boss_touch(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay8_box_boss_stomped(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay8_box_boss_attacked(ActorMarker* marker, ActorMarker* other, int32_t flag);
int32_t overlay8_box_boss_add_blocker(ActorRecord* actor);
void overlay8_box_boss_clamp(ActorRecord* actor, Vec3f* point);
void overlay8_box_boss_hit_puff(ActorRecord* actor);
void overlay8_box_boss_spawn_piece(int32_t x, int32_t y, int32_t z);
void overlay8_box_boss_music_back(void);
void overlay8_box_boss_intro_closed(ActorMarker* marker);
void overlay8_box_boss_spawner_update(ActorRecord* actor);

/* The combination lock (actor 453) and its buttons (447 to 449, digits 1 to 3): the
 * lock answers a digit with 1 (right, more to come), 2 (wrong: the code starts again),
 * 3 (solved) or 0 (not taking digits). A pressed button holds map flag 1 to 3, which
 * makes the horn (450 to 452) of that flag blow. A button's free callback waits for
 * the renderer before it frees its lit vertex copies. */
void overlay8_lock_update(ActorRecord* actor);
int32_t overlay8_lock_enter_digit(ActorRecord* lock, int32_t digit, ActorRecord* button);
void overlay8_lock_solved(void);
void overlay8_lock_spawn_piece(void);
void overlay8_lock_wrong(ActorMarker* buttonMarker);
void overlay8_lock_button_update(ActorRecord* actor);
void overlay8_lock_button_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay8_lock_button_set_state(ActorRecord* actor, int32_t state);
void overlay8_lock_button_stomp(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay8_lock_button_free(ActorRecord* actor);
void overlay8_horn_update(ActorRecord* actor);
void overlay8_horn_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay8_horn_set_state(ActorRecord* actor, int32_t state);

/* The bay critter (shared kind 848, filed by the level set-up): the shared critter
 * behaviour with this world's parameters and the first world's struck callback. */
void overlay8_critter_update(ActorRecord* actor);

/* The blast switch (actor 372) and its show: movers 414 and 415 are its button, 411
 * the object the blast drives down (0, -1000, then -2000 on y) and 416 the door that
 * drops (-500). Level flag 45 keeps that the blast happened; with it set every part
 * takes its final place at once. The show's steps run as delayed calls. */
void overlay8_blast_switch_update(ActorRecord* actor);
void overlay8_blast_switch_press(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay8_blast_switch_set_state(ActorRecord* actor, int32_t state);
void overlay8_blast_switch_state_cb(ActorMarker* marker, int32_t state);
void overlay8_blast_doors_move(float seconds);
void overlay8_blast_lower_reset(void);
void overlay8_blast_door_open(void);
void overlay8_blast_lower_moved(void);
void overlay8_blast_tint(int32_t mover, int32_t milliseconds);
void overlay8_blast_tint_back(int32_t mover, int32_t milliseconds);
void overlay8_blast_sequence_start(ActorMarker* marker);
void overlay8_blast_sequence(ActorMarker* marker);
void overlay8_blast_rumble(void);
void overlay8_blast_flash(void);
void overlay8_blast_smoke(void);
void overlay8_blast_debris(void);

/* The swimmer scene: the return switch (actor 455) sets level flag 48 and sends the
 * player to map 49, where the trigger (actor 459) uses the flag up in its scene that
 * gives piece 83 and sets the swimmer (actor 456, a second update only) off along its
 * path; map flag 4 is set while the swimmer moves. With piece 83 known none of the
 * three acts. */
void overlay8_return_switch_update(ActorRecord* actor);
void overlay8_return_switch_press(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay8_return_switch_set_state(ActorRecord* actor, int32_t state);
void overlay8_cutscene_trigger_update(ActorRecord* actor);
void overlay8_cutscene_trigger_set_state(ActorRecord* actor, int32_t state);
void overlay8_cutscene_piece_cue(ActorMarker* speaker, int32_t textId, int8_t answer);
void overlay8_cutscene_machine_sound(void);
void overlay8_cutscene_horn_chord(void);
void overlay8_swimmer_update(ActorRecord* actor);

/* The floating and ambient props: the bobbing float (actor 662) carries an actor of
 * ids 94 to 98 that it finds within 300 on its second frame; the raft (663) tilts
 * under the player; the snapping trap (454) follows and lunges at the player; the far
 * props (611, 612) show within 8000 x the port's draw-distance scale along x and not
 * across the quay from the camera; the bonus prop (399) shows once bonus piece 15 is
 * collected. */
void overlay8_bobbing_float_update(ActorRecord* actor);
void overlay8_raft_update(ActorRecord* actor);
void overlay8_snap_trap_update(ActorRecord* actor);
void overlay8_snap_trap_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay8_snap_trap_touch(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay8_idle_prop_update(ActorRecord* actor);
void overlay8_far_prop_update(ActorRecord* actor);
void overlay8_far_prop_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
bool overlay8_far_prop_visible(const ActorRecord* actor);
void overlay8_bonus_flag_prop_update(ActorRecord* actor);

/* The hopping mines (actors 676 and 781) and their counter (677): each mine counts
 * itself into the world's mines on its first frame and out when it explodes; the
 * counter, which clears the count on its own first frame, gives reward bundle 6 once
 * the count is back at 0. A hop plan answers false when it gives up (every third
 * target it cannot reach). */
void overlay8_hopper_update(ActorRecord* actor);
void overlay8_hopper_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay8_hopper_set_state(ActorRecord* actor, int32_t state);
bool overlay8_hopper_plan_hop(ActorRecord* actor, const Vec3f* goal, float factor);
void overlay8_hopper_debris(ActorRecord* actor, int32_t sprite);
void overlay8_hopper_touch(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay8_hopper_hit(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay8_hopper_counter_update(ActorRecord* actor);
void overlay8_hopper_counter_set_state(ActorRecord* actor, int32_t state);
void overlay8_hopper_reward(ActorMarker* marker);
void overlay8_hopper_count_up(void);
void overlay8_hopper_count_down(void);
int32_t overlay8_hopper_count(void);

#ifdef __cplusplus
}
#endif
