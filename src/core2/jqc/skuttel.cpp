// Skuttel, the beach boss: he snaps at a player in front of him, waits as many frames
// as his health between bouts, and falls after three hits, each shared with the team
// through the bits of puzzle 7. His arena plays its own music.
#include "core1/music.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_hits.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/fx/particle.h"
#include "core2/gc/dialog.h"
#include "core2/jqc/beach.h"
#include "core2/jqc/beach_internal.h"
#include "core2/level/world_actors.h"
#include "core2/map/mapmodel.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_script.h"
#include "core2/nc/camera_static.h"
#include "core2/zv/player.h"
#include "port/Network/KelstoGame.h"

#include <cmath>

using namespace beach;

namespace {

// Runs the boss as a state machine driven by skuttel_update, with skuttel_attack as the common way
// into an attack. Watching leads to the intro talk, or straight to an attack once he has talked.
// Two attack loops lead to waiting, and from there he attacks again or goes back to watching when
// the player is no longer in front. A hit passes through hurt into another attack, and the third
// leads to falling and then defeated. Health, stored as 120, 80 or 40, selects both the attack
// duration and the length of the wait. Hits by team mates come in through CatchUp, before the
// state is handled.
enum State {
    kWatching = 1,
    kWaiting = 2,
    kAttacking = 3,
    kHurt = 4,
    kTalking = 5,
    kFalling = 6,
    kDefeated = 7,
};

constexpr int32_t kSkuttelId = 279;
// The low three bits stand for the three hits, and each hit writes all bits up to its own: 1, then
// 3, then 7.
constexpr int32_t kPuzzle = 7;
constexpr int32_t kArenaTrack = 18;
// A map flag rather than a local bit, so the touch dialog is remembered outside the actor.
constexpr int32_t kMetFlag = 7;

// Local words: health (0), wait counter (1), attacks (2), arena flag (3), bits (4),
// spawn yaw (5).
constexpr int32_t kHealth = 0;
// A plain integer, unlike health, attacks, arena flag and spawn yaw, which are stored as floats
// through LocalFloatSet. Reading one kind as the other gives a meaningless number.
constexpr int32_t kWait = 1;
constexpr int32_t kAttacks = 2;
constexpr int32_t kArena = 3;
constexpr int32_t kBits = 4;
constexpr int32_t kSpawnYaw = 5;
// Set when the intro dialog starts. Later sightings then lead straight to an attack, and the touch
// and contact dialogs become possible.
constexpr uint32_t kTalked = 0x2u;
constexpr uint32_t kWarned = 0x4u;
// Marks that Watch has filled in the health. CatchUp must not run before that, as it works out the
// local hits from it.
constexpr uint32_t kStateSetUp = 0x8u;

// Takes the values 120, 80 and 40, which the code compares exactly, so a new value needs a branch
// wherever health is tested. The third hit leaves it at 40; from then on the state, not the
// health, tells that he has fallen.
float Health(const ActorRecord* actor) {
    return creature::LocalFloat(actor, kHealth);
}

void HealthSet(ActorRecord* actor, float health) {
    creature::LocalFloatSet(actor, kHealth, health);
}

bool Bit(const ActorRecord* actor, uint32_t bit) {
    return (actor->local[kBits] & bit) != 0;
}

// Repeats start in the same call, so they sound on top of one another rather than in sequence.
void PlayAtHim(const ActorRecord* actor, int32_t sound, float pitch, int32_t volume, int32_t times = 1) {
    for (int32_t n = 0; n < times; n++) {
        PlayAt(actor, sound, pitch, volume, 1500.0f, 3000.0f);
    }
}

void ArenaMusicStop(ActorRecord* actor) {
    music_track_fade_to(kArenaTrack, 0, 300);
    music_track_release(kArenaTrack);
    actor_music_channel_set(actor, -1, 300);
}

// The count sets how many copies of the fall sound overlap: three for a hit landed here, one when
// a team mate's hit brought him down.
void Fall(ActorRecord* actor, int32_t times) {
    actor_state_play_at(actor, kFalling, 0.01f, 1);
    actor_anim_mode_once(actor);
    PlayAtHim(actor, 120, 716.0f / 1023.0f, 20000, times);
    ArenaMusicStop(actor);
}

// The count serves both as the size requested for the emitter and as the number spawned, so the
// two agree. Without an emitter the debris is left out.
void Debris(const Vec3f& at, int32_t count) {
    ParticleEmitter* debris = particle_emitter_new(count);
    if (debris == nullptr) {
        return;
    }
    const int32_t grey[3] = { 180, 180, 180 };
    particle_emitter_set_model(debris, 1792);
    particle_emitter_set_color(debris, grey);
    particle_emitter_set_frame_range(debris, 0, 7);
    particle_emitter_set_position(debris, &at);
    particle_emitter_set_spawn_offset_range(debris, -10.0f, -5.0f, -10.0f, 10.0f, 10.0f, 10.0f);
    particle_emitter_set_velocity_range(debris, -40.0f, 10.0f, -40.0f, 40.0f, 40.0f, 40.0f);
    particle_emitter_set_scale_range(debris, 0.1f, 0.5f);
    particle_emitter_set_end_scale_range(debris, 1.4f, 2.8f);
    particle_emitter_set_interval_range(debris, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(debris, 0.5f, 1.4f);
    particle_emitter_set_fade(debris, 0.0f, 0.01f);
    particle_emitter_spawn(debris, count);
}

void DebrisAtNode(ActorRecord* actor, int32_t node) {
    Vec3f at = actor->position;
    marker_node_position(actor->marker, node, &at);
    Debris(at, 2);
}

// Measures from the yaw he spawned with, not his current one, so the watched sector stays fixed.
// The player must be within 1300 units, at x -5680 or above, and less than 35 degrees to either
// side.
bool PlayerInFront(const ActorRecord* actor) {
    if (!actor_player_within_active(actor, 1300.0f)) {
        return false;
    }
    Vec3f player;
    player_pos_get(&player);
    if (player.x < -5680.0f) {
        return false;
    }
    // The remainder keeps its sign, so both wraps are needed to reach the range -180 to 180. With
    // a spawn yaw of 350 and the player at 10, the difference of 340 becomes -20, which counts as
    // in front.
    float difference = std::fmod(creature::LocalFloat(actor, kSpawnYaw) - actor_yaw_to_player_xz(actor), 360.0f);
    if (difference > 180.0f) {
        difference -= 360.0f;
    } else if (difference < -180.0f) {
        difference += 360.0f;
    }
    return difference > -35.0f && difference < 35.0f;
}

void Hurt(ActorRecord* actor) {
    actor_state_play_at(actor, kHurt, 0.01f, 1);
    actor_anim_mode_once(actor);
    PlayAtHim(actor, 121, 511.0f / 1023.0f, 16992, 3);
}

// Undoes what Watch set up for the talk, the static camera and the changed track level. Both are
// restored even if the actor has gone; only the attack needs him.
void IntroClosed(ActorMarker* marker, int32_t, int8_t) {
    if (ActorRecord* actor = marker_get_actor(marker)) {
        skuttel_attack(actor);
    }
    camera_set_mode_dynamic();
    music_track_fade_to(kArenaTrack, -1, 300);
}

// Reacts to markers of kind 1, and only after the intro. The map flag is set once the dialog
// really starts, so a refused one can come up at a later touch.
void OnTouch(ActorMarker* marker, ActorMarker* other, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr || other == nullptr || marker_kind_get(other) != 1) {
        return;
    }
    if (!MapFlag(kMetFlag) && Bit(actor, kTalked) && dialog_start(2575, 0, nullptr, nullptr, nullptr, nullptr)) {
        MapFlagSet(kMetFlag);
    }
}

void OnContact(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor != nullptr && Bit(actor, kTalked) && !Bit(actor, kWarned) &&
        dialog_start(2577, 0, nullptr, nullptr, nullptr, nullptr)) {
        actor->local[kBits] |= kWarned;
    }
}

// Used for its side effect: it sets the marker's kind from the low four bits of the draw options
// and then lets the collision through.
bool Filter(ActorMarker* marker, ActorMarker*) {
    creature::MarkerKindSet(marker, (marker->drawOptions & 0xFu) == 1 ? 364 : 165);
    return true;
}

// The hits the team landed (puzzle 7) beyond the local ones, applied without the hurt.
void CatchUp(ActorRecord* actor) {
    // These states are left out because health still reads 40 after the third hit: with three team
    // bits against two local hits, he would fall again on every update. During a hurt, catching up
    // simply waits.
    const int32_t state = actor_state_get(actor);
    if (state == kHurt || state == kFalling || state == kDefeated) {
        return;
    }
    const float health = Health(actor);
    // Turns health back into hits landed. At health 120 with team bits 3, local is 0 and team is
    // 2, so health drops straight to 40. A hit landed here raises both numbers, which leaves
    // nothing to catch up.
    const int32_t local = health == 80.0f ? 1 : health == 40.0f ? 2 : 0;
    const int32_t bits = PuzzleStep_GetBits(kPuzzle);
    const int32_t team = (bits & 1) + ((bits >> 1) & 1) + ((bits >> 2) & 1);
    if (team <= local) {
        return;
    }
    if (team < 3) {
        HealthSet(actor, team == 1 ? 80.0f : 40.0f);
    } else {
        // Health is brought to the value a local third hit would leave. The camera script belongs
        // to the local hit and is not started here.
        HealthSet(actor, 40.0f);
        Fall(actor, 1);
    }
}

// Acts on the change between outside and inside, not on every update. The location lock is
// adjusted by 0 on entry and 1 on exit, so the two calls belong together. Once he is defeated the
// music is left alone, but the flag still follows the player.
void ArenaMusic(ActorRecord* actor, bool inside) {
    const bool wasInside = creature::LocalFloat(actor, kArena) != 0.0f;
    if (actor_state_get(actor) != kDefeated) {
        if (!wasInside && inside) {
            music_track_fade_to(kArenaTrack, -1, 5000);
            actor_music_channel_set(actor, 0, 4000);
            music_location_lock_adjust(0);
        } else if (wasInside && !inside) {
            ArenaMusicStop(actor);
            music_location_lock_adjust(1);
        }
    }
    creature::LocalFloatSet(actor, kArena, inside ? 1.0f : 0.0f);
}

void Watch(ActorRecord* actor) {
    // One-time setup, after which the same call goes on to look for the player.
    if ((actor->local[kBits] & kStateSetUp) == 0) {
        actor->local[kBits] |= kStateSetUp;
        if (actor->animator != nullptr) {
            anim_controller_blend_time_set(actor->animator, 0.35f);
        }
        actor_state_play_at(actor, kWatching, 0.01f, 1);
        HealthSet(actor, 120.0f);
        actor->marker->prop->flags |= kPropCollisionActive;
        marker_collision_callbacks_set(actor->marker, OnContact, OnTouch, skuttel_on_attack);
        marker_collision_filter_set(actor->marker, Filter);
    }
    if (PlayerInFront(actor)) {
        const int32_t movement = player_movement_class();
        // Movement classes 1 and 10 skip the intro without setting the talked bit, so the talk can
        // still come at a later sighting.
        if (Bit(actor, kTalked) || movement == 1 || movement == 10) {
            skuttel_attack(actor);
            return;
        }
        actor_state_play_at(actor, kTalking, 0.01f, 1);
        if (dialog_start(2574, 15, &actor->position.x, actor->marker, IntroClosed, nullptr)) {
            actor->local[kBits] |= kTalked;
        }
        music_track_fade_to(kArenaTrack, 5000, 300);
        camera_static_use_setup(11);
        return;
    }
    if (actor_anim_crossed(actor, 0.2f) || actor_anim_crossed(actor, 0.6f) || actor_anim_crossed(actor, 0.7f)) {
        PlayAtHim(actor, 61, 767.0f / 1023.0f, 12000);
    }
}

} // namespace

void skuttel_update(ActorRecord* actor) {
    Vec3f player;
    player_pos_get(&player);
    const bool inside = mapmodel_point_hit(&player, 1);
    if ((actor->local[kBits] & kInitialised) == 0) {
        actor->local[kBits] |= kInitialised;
        // Starts from the player's real place, so one who is already inside does not count as
        // entering on this update.
        creature::LocalFloatSet(actor, kArena, inside ? 1.0f : 0.0f);
        if (actor->animator != nullptr) {
            anim_controller_mode_set(actor->animator, ANIM_MODE_STOPPED);
        }
        creature::LocalFloatSet(actor, kSpawnYaw, actor->yaw);
    }
    // Music and team hits come before the switch, so a fall started by CatchUp is handled as
    // falling in this same update.
    ArenaMusic(actor, inside);
    if ((actor->local[kBits] & kStateSetUp) != 0) {
        CatchUp(actor);
    }
    switch (actor_state_get(actor)) {
        case kWatching:
            Watch(actor);
            break;
        case kTalking:
            if (actor_anim_crossed(actor, 0.2f) || actor_anim_crossed(actor, 0.6f) || actor_anim_crossed(actor, 0.7f)) {
                PlayAtHim(actor, 61, 767.0f / 1023.0f, 12000);
            }
            break;
        case kWaiting:
            if (!PlayerInFront(actor)) {
                actor_state_play_loop(actor, kWatching);
            } else if (static_cast<float>(actor->local[kWait]) >= Health(actor)) {
                skuttel_attack(actor);
            } else {
                actor->local[kWait] = (actor->local[kWait] + 1) & 0x3FFu;
            }
            break;
        case kAttacking: {
            const bool seen = (actor->marker->kindWord & MARKER_SEEN) != 0;
            // Debris depends on the marker being seen, while the sounds further down play either
            // way.
            if (seen && actor_anim_crossed(actor, 0.5f)) {
                DebrisAtNode(actor, 6);
            } else if (seen && actor_anim_crossed(actor, 0.95f)) {
                DebrisAtNode(actor, 5);
            }
            if (actor_anim_crossed(actor, 0.99f)) {
                // Each pass of 0.99 ends one loop of the attack. The second one ends the bout, and
                // the wait counter is cleared so that the pause runs in full.
                const float attacks = creature::LocalFloat(actor, kAttacks) + 1.0f;
                creature::LocalFloatSet(actor, kAttacks, attacks);
                if (attacks >= 2.0f) {
                    actor_state_play_loop(actor, kWaiting);
                    actor->local[kWait] = 0;
                }
            } else if (actor_anim_crossed(actor, 0.5f) || actor_anim_crossed(actor, 0.95f)) {
                PlayAtHim(actor, 61, 1.0f, 12000, 3);
            }
            break;
        }
        case kHurt:
            if (actor_anim_crossed(actor, 0.99f)) {
                // After a hit he strikes back at once, without the usual wait.
                skuttel_attack(actor);
            }
            break;
        case kFalling:
            marker_collidable_clear(actor);
            if (actor_anim_crossed(actor, 0.6f)) {
                PlayAtHim(actor, 124, 920.0f / 1023.0f, 20000);
            }
            if (actor_anim_crossed(actor, 0.99f)) {
                actor_state_play_at(actor, kDefeated, 0.01f, 1);
            }
            break;
        case kDefeated:
            marker_collidable_clear(actor);
            break;
        default:
            break;
    }
}

void skuttel_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    // Selector 3 is 0 for the defeated model and 1 otherwise, including when the marker has no
    // actor.
    model_draw_selector_set(3, actor != nullptr && actor_state_get(actor) == kDefeated ? 0 : 1);
    actor_draw(marker, gfx, mtx, vtx);
}

// Clears the loop count so that each bout gets its two attacks. The duration falls with health,
// 1.2, then 1.05, then 0.9, so he snaps faster as he weakens.
void skuttel_attack(ActorRecord* actor) {
    actor_state_play_loop(actor, kAttacking);
    creature::LocalFloatSet(actor, kAttacks, 0.0f);
    const float health = Health(actor);
    if (health == 40.0f) {
        creature::DurationSet(actor, 0.9f);
    } else if (health == 80.0f) {
        creature::DurationSet(actor, 1.05f);
    } else if (health == 120.0f) {
        creature::DurationSet(actor, 1.2f);
    }
}

// Each hit shares its bits and then moves health down one step; the third starts the fall instead.
// Since the bits are cumulative, a hit also fills in the ones before it.
void skuttel_on_attack(ActorMarker* marker, ActorMarker* other, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    actor_hit_effect_at_node(actor, other, 7);
    const float health = Health(actor);
    if (health == 120.0f) {
        PuzzleStep_AddBits(kPuzzle, 1);
        Hurt(actor);
        HealthSet(actor, 80.0f);
        dialog_start(2576, DIALOG_QUEUE, nullptr, nullptr, nullptr, nullptr);
    } else if (health == 80.0f) {
        PuzzleStep_AddBits(kPuzzle, 3);
        Hurt(actor);
        HealthSet(actor, 40.0f);
    } else if (health == 40.0f) {
        PuzzleStep_AddBits(kPuzzle, 7);
        Fall(actor, 3);
        camera_script_start(28);
    }
}

// The distance is needed for the search call but plays no part in the answer. If no such actor is
// found, the result is false.
bool skuttel_is_defeated(const Vec3f* point) {
    float distance = 0.0f;
    const ActorRecord* skuttel = actor_find_closest_by_id(point, kSkuttelId, -1, &distance);
    return skuttel != nullptr && actor_state_get(skuttel) == kDefeated;
}

bool overlay_check_actor279_state7(const Vec3f* point) {
    return skuttel_is_defeated(point);
}
