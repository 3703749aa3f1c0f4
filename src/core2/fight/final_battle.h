#pragma once
/* The final battle on the battlements (code unit 14, map 144): its actor kinds, the
 * witch boss with her phases, her movement and attack steps, and her projectiles (the
 * small lob 905, the big lob 938 and the homing shot 906). The boss's life cycle runs
 * in her update; spawns from updates, collisions and delayed calls go through the spawn
 * queue with the boss's marker. The co-op layer reads the boss record and the launch
 * record and calls the entries marked so. Game thread. */
#include "core1/vec3.h"
#include "core2/actor/actor.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ActorRecord ActorRecord;
struct Gfx;
struct Mtx;
struct Vtx;

/* What the next lob or homing shot starts with: its start point, a lob's start
 * velocity and constant acceleration (a shot's maximum speed in velocity.y and its
 * acceleration in velocity.z), and the flight time of the last small lob. */
typedef struct FightLaunch {
    Vec3f start;
    Vec3f velocity;
    Vec3f acceleration;
    float flightTime;
} FightLaunch;

/* The launch record (written by the attack steps and by the co-op layer). */
FightLaunch* finalbattle_launch_record(void);

/* The boss: update, draw, the collision filter that gives her marker its kind by phase
 * (always allows the collision), the touch (callback 0) and hit (callback 1) reactions.
 * A hit with a null other marker is one the co-op authority decided and is applied
 * without being forwarded. */
void finalbattle_boss_update(ActorRecord* actor);
void finalbattle_boss_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
bool finalbattle_collision_filter(ActorMarker* marker, ActorMarker* other);
void finalbattle_boss_touch(ActorMarker* marker, ActorMarker* other, int32_t flag);
void finalbattle_boss_hit(ActorMarker* marker, ActorMarker* other, int32_t flag);
/* Starts phase 0 to 5 afresh (counters cleared); other values are ignored (co-op). */
void finalbattle_set_state(ActorMarker* marker, int32_t phase);
/* The opening dialog (a delayed call with the boss's marker) and its close callback,
 * which hands control back and starts phase 1. */
void finalbattle_intro_dialog(uint64_t marker);
void finalbattle_intro_dialog_closed(ActorMarker* speaker, int32_t textId, int8_t answer);
/* Spawn-queue callback: the shadow under the boss. */
void finalbattle_spawn_shadow(uintptr_t bossMarker);
/* The boss's position as her last update copied it. */
void finalbattle_copy_boss_position(Vec3f* out);

/* Movement and attacks. One steering step towards goal (true once closer than
 * arriveDistance); a boost distance of 0 never boosts. */
bool finalbattle_move_toward(ActorRecord* actor, const Vec3f* goal, float maxSpeed, float acceleration, float turnRate,
                             float boostDistance, float arriveDistance);
/* Turns towards the player by at most step degrees; true when facing within step. */
bool finalbattle_face_player(ActorRecord* actor, float step);
/* A small lob when the animation passes half-way this frame; true when thrown. */
bool finalbattle_lob_on_cue(ActorRecord* actor, float flightTime);
/* Aims a lob from start with the flight time and queues its spawn: a small one at the
 * player's predicted position, a big one (big != 0) at the arena's side point. */
void finalbattle_launch_lob(ActorMarker* marker, const Vec3f* start, float flightTime, int32_t big);
/* The player's position extrapolated time seconds from the last frame's motion. */
void finalbattle_lead_player(Vec3f* out, float time);
/* A homing shot when the animation passes half-way this frame. */
bool finalbattle_shoot_on_cue(ActorRecord* actor, float maxSpeed, float acceleration);
/* Spawn-queue callbacks creating a projectile from the launch record. */
void finalbattle_spawn_homing_shot(uintptr_t bossMarker);
void finalbattle_spawn_small_lob(uintptr_t bossMarker);
void finalbattle_spawn_big_lob(uintptr_t bossMarker);
void finalbattle_set_shot_motion(ActorMarker* marker, const Vec3f* start, float maxSpeed, float acceleration);
void finalbattle_set_lob_motion(ActorMarker* marker, const Vec3f* start, const Vec3f* velocity,
                                const Vec3f* acceleration);
/* The boss's flight trail for her state, and a burst of two sparks. */
void finalbattle_emit_trail(ActorRecord* actor);
void finalbattle_spark_burst(ActorRecord* actor, float startMin, float startMax, float endMin, float endMax);

/* Phase 1: flight and swoops (states 2 to 13). */
void finalbattle_phase1_update(ActorMarker* marker);
void finalbattle_phase1_enter(ActorRecord* actor, int32_t state);
void finalbattle_swoop_plan(ActorRecord* actor);
void finalbattle_swoop_step(ActorRecord* actor, float pitchStep);
void finalbattle_nearest_start_point(ActorRecord* actor, Vec3f* goal);
void finalbattle_swoop_effects(ActorRecord* actor);
void finalbattle_phase1_end_dialog_closed(ActorMarker* speaker, int32_t textId, int8_t answer);
/* Spawn-queue callback: bundle 20 dropped at the boss, fanned towards the centre. */
void finalbattle_drop_bundle(uintptr_t bossMarker);

/* Phase 2: perches and lob volleys (states 14 to 20). */
void finalbattle_phase2_update(ActorMarker* marker);
void finalbattle_phase2_enter(ActorRecord* actor, int32_t state);
void finalbattle_phase2_end_dialog_closed(ActorMarker* speaker, int32_t textId, int8_t answer);
/* Spawn-queue callback: actor 927 fading in at the arena centre (co-op too). */
void finalbattle_spawn_arena_item(void);
/* Removes the arena-centre actor when there is one (co-op too). */
void finalbattle_clear_slot4(void);

/* Phase 3: roaming, pauses and the shield (states 21 to 27). */
void finalbattle_phase3_update(ActorMarker* marker);
void finalbattle_phase3_enter(ActorRecord* actor, int32_t state);
void finalbattle_schedule_bundle_drop(uint64_t bossMarker);
void finalbattle_spawn_shield(uintptr_t bossMarker);
/* Queues the shield's spawn with the boss's marker (co-op too). */
void finalbattle_queue_event_a(ActorMarker* bossMarker);
void finalbattle_spark_at(const Vec3f* point, int32_t model);
void finalbattle_phase3_end_dialog_closed(ActorMarker* speaker, int32_t textId, int8_t answer);

/* Projectiles. */
void finalbattle_lob_update(ActorRecord* actor);
void finalbattle_lob_touch(ActorMarker* marker, ActorMarker* other, int32_t flag);
void finalbattle_lob_explode(ActorMarker* marker);
void finalbattle_big_lob_freed(ActorRecord* actor);
void finalbattle_homing_shot_update(ActorRecord* actor);
void finalbattle_homing_shot_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void finalbattle_homing_shot_explode(ActorMarker* marker, ActorMarker* other, int32_t flag);
void finalbattle_reset_dialog_gates(void);
/* While on, the static camera follows the big lob. */
void finalbattle_lob_camera_set(int32_t on);
/* The last explosion point of a lob. */
void finalbattle_explosion_point(Vec3f* out);

/* Phase 4: hovering volleys, the pillars' rise and the statues' knocks (states 28 to
 * 34). While the pillar-sequence flag is set the witch neither throws nor turns to
 * throw. */
void finalbattle_phase4_update(ActorMarker* marker);
void finalbattle_phase4_enter(ActorRecord* actor, int32_t state);
void finalbattle_set_pillar_sequence(int32_t value);
/* Delayed call closing the pillars' camera scene: marks it seen for the save file. */
void finalbattle_pillar_scene_end(void);

/* Phase 5: volleys and homing shots at the centre, the central pillar's scene, the
 * charge machine's run and the witch's defeat (states 35 to 43). */
void finalbattle_phase5_update(ActorMarker* marker);
void finalbattle_phase5_enter(ActorRecord* actor, int32_t state);
void finalbattle_enter_state36(uint64_t bossMarker);
/* Starts the charge machine's sequence once the central pillar is broken: the defeat
 * is saved (unless behaviour 11 says no) and co-op sync ends. */
void finalbattle_release_wimbitnator(void);
void finalbattle_wimbitnator_complete(uint64_t bossMarker);
void finalbattle_boss_stagger(uint64_t bossMarker);
/* Requests the ending map 135. */
void finalbattle_goto_ending(void);
void finalbattle_show_statues(void);
bool finalbattle_statues_shown(void);
/* The machine's point as its last update reported it. */
void finalbattle_copy_wimbitnator_point(Vec3f* out);

/* The pillars: corner pillars 1 to 4 (actor 930) and the central pillar 5 (937), each
 * with its cap (929). A pillar's, cap's, statue's and machine's slot number rides in
 * bits 23 and up of its option word. A hit with a null other marker is one the co-op
 * authority decided. */
void finalbattle_spawn_pillar(uintptr_t n);
/* Queues pillar n (1 to 5; other values are ignored). */
void finalbattle_queue_event_b(int32_t n);
void finalbattle_pillar_update(ActorRecord* actor);
void finalbattle_pillar_hit(ActorMarker* marker, ActorMarker* other, int32_t flag);
void finalbattle_spawn_pillar_cap(uintptr_t pillarMarker);
void finalbattle_central_pillar_update(ActorRecord* actor);
void finalbattle_central_pillar_hit(ActorMarker* marker, ActorMarker* other, int32_t flag);
/* One hit on part 0 to 3 of the central pillar (other parts are ignored). */
void finalbattle_hit_central_pillar_part(ActorRecord* actor, int32_t part);
void finalbattle_hit_central_pillar(int32_t part);
/* The four part counters; 5, 5, 5, 5 and false without a live central pillar. */
bool finalbattle_get_central_pillar_counts(uint8_t out[4]);
void finalbattle_spawn_central_cap(uintptr_t pillarMarker);
/* Delayed calls of the central pillar's rise. */
void finalbattle_central_pillar_dust(uint64_t pillarMarker);
void finalbattle_central_pillar_music_reset(uint64_t pillarMarker);
void finalbattle_cap_update(ActorRecord* actor);
void finalbattle_open_cap(ActorMarker* cap);
void finalbattle_release_statue(uintptr_t capMarker);
/* The opening time of the first live cap (0 without one); a statue's climb time. */
float finalbattle_cap_open_time(void);
float finalbattle_statue_rise_time(void);

/* The statues (933 to 936) and the charge machine (940). */
void finalbattle_statue_update(ActorRecord* actor);
void finalbattle_statue_path_update(ActorRecord* actor);
void finalbattle_statue_sparkles(ActorRecord* actor);
void finalbattle_wimbitnator_update(ActorRecord* actor);
void finalbattle_wimbitnator_launch(ActorRecord* actor);
bool finalbattle_wimbitnator_is_charging(ActorMarker* marker);
/* The machine's reaction to its n-th knock (1 to 9) and its end at the tenth. */
void finalbattle_wimbitnator_recoil(ActorMarker* marker, int32_t n, int32_t side);
void finalbattle_wimbitnator_explode(ActorMarker* marker);
float finalbattle_wimbitnator_pause_time(void);

/* What the co-op layer hands the fight from another game. Every value is checked where
 * it arrives: attack kinds 0 to 2; event 4 with n 1 to 5; events 5 and 8 with n 1 to 5
 * and a central part 0 to 3; event 6 with n 1 to 4; event 7 with a phase 0 to 5;
 * anything else is dropped. */
void finalbattle_receive_attack(int32_t kind, int32_t flightThousandths, const FightLaunch* launch);
void finalbattle_receive_event(int32_t event, int32_t n, int32_t part);
/* A follower's phase 4, in place of the witch's own contact: the statue or machine
 * touching a live witch in phase 4 bursts and ends the scripted sequence lock, and a
 * statue of guardian 1 to 4 sets its bit k in doneGuardians; one whose bit is set
 * already (the leader reported it) is only removed. Nothing in any other phase. */
void finalbattle_follower_contact(uint8_t* doneGuardians);
/* A follower's witch trails sparks in the states where her own phases do (2 to 4, 6 to
 * 8, 14, 21 and 28), from the state the leader gave her; nothing else of hers changes. */
void finalbattle_follower_trail(void);
/* This game took the fight's authority after following: the witch's phase starts
 * afresh. */
void finalbattle_authority_taken(void);
/* The witch as the fight's co-op authority shares her each frame: position, facing,
 * animation state, phase, side byte (her mirrored sequences) and sequence byte (set
 * while a scripted sequence of hers runs). Read: false without a live witch. Apply (a
 * follower's): position, facing and the two bytes are taken; a different phase or
 * state restarts that state (once for 9, 33, 34 and 43, looped otherwise). A phase
 * outside 0 to 5 or a state outside 1 to 63 changes nothing; false without a witch. */
typedef struct FightBossSync {
    Vec3f position;
    float yaw;
    int32_t state;
    int32_t phase;
    int32_t side;
    int32_t sequence;
} FightBossSync;
bool finalbattle_read_boss_sync(FightBossSync* out);
bool finalbattle_apply_boss_sync(const FightBossSync* sync);
/* Corner pillar n (1 to 4) for a late follower: 255 when absent, 3 when broken, else
 * its hit count (low byte). */
uint8_t finalbattle_pillar_status(int32_t n);
void finalbattle_set_selector5(ActorMarker* bossMarker, int32_t value);
void finalbattle_set_selectors34(ActorMarker* bossMarker, int32_t value);

void finalbattle_explosion(ActorRecord* actor, int32_t particleModel, int32_t spriteModel, float scale);
void finalbattle_shield_update(ActorRecord* actor);
void finalbattle_shadow_update(ActorRecord* actor);
void finalbattle_shadow_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* The first statue (kinds 635 to 638) or charge machine (645) among the collidable
 * actor markers within radius of the actor's marker; null when none. */
ActorMarker* finalbattle_find_touching_statue(ActorRecord* actor, float radius);
/* Explodes a statue in its colours and removes it (co-op too). */
void finalbattle_burst_statue(ActorMarker* statue);
/* A burst of count sprite particles at point. */
void finalbattle_spawn_particles(const Vec3f* point, int32_t sprite, int32_t count);
/* The shield: its collision callback 1 (a strike flashes it), its placement 210 above
 * the witch, and the end of its following her. */
void finalbattle_shield_hit(ActorMarker* marker, ActorMarker* other, int32_t flag);
void finalbattle_shield_place(ActorMarker* shieldMarker, const Vec3f* bossPosition);
void finalbattle_shield_release(void);

#ifdef __cplusplus
}
#endif
