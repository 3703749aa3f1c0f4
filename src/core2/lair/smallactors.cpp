// The hub's small actors: minions of three strengths on the shared critter behaviour,
// the refill pickups that fill eggs, red or gold feathers once a visit, a one-shot
// sound trigger, and the breakable cobwebs, brick walls, grates, ice ball, statue eye
// and box, whose break the shared break handler keeps in a progress flag.
#include "core2/lair/lair.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/breakables.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/critter.h"
#include "core2/fx/particle.h"
#include "core2/fx/projectile.h"
#include "core2/lair/lair_internal.h"
#include "core2/model/modelrender.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"

#include <cstdint>

namespace {

// Update, callback and draw routines for actors that carry their own progress: a state number, the
// collidable bit or a counter. On its first update a minion or pickup installs callbacks, and what
// these change is read back by the later updates and draws. Breakables ask BreakableGone first and
// stop when it returns true, since the actor is then removed or waiting for removal; otherwise
// they play out the state a hit has put them in.
constexpr int32_t kDying = 5;
constexpr float kNear = 1250.0f;
constexpr float kFar = 2500.0f;
constexpr uint32_t kMinionDying = 0x80u;

int32_t Strength(const ActorRecord* actor) {
    switch (actor_id_of(actor)) {
        case 871:
            return 2;
        case 959:
            return 1;
        default:
            return 0;
    }
}

// Installed as collision2 by hub_minion_configure. It only starts the dying state;
// hub_minion_update times that state's sounds against the animation.
void MinionOnDeath(ActorMarker* marker, ActorMarker* other, int32_t flag) {
    (void)other;
    (void)flag;
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    const float s = static_cast<float>(Strength(actor));
    actor_state_play_at(actor, kDying, 0.0f, 1);
    actor_anim_mode_once(actor);
    sfx_play_at(194, 0.8f + 0.1f * s, 32000, &actor->position, kNear, kFar);
    // The position is packed into the queue entry now, so the spawn lands where the minion died
    // even if the actor has since moved or gone.
    spawnqueue_add4(spawn_actor_at_float, 76, spawnqueue_float_word(actor->position.x),
                    spawnqueue_float_word(actor->position.y), spawnqueue_float_word(actor->position.z));
    marker_collidable_clear(actor);
    critter_params(actor)->options |= kMinionDying;
}

struct Refill {
    int16_t actorId;
    int16_t item;
    int16_t sparkleModel;
    int16_t track;
};

constexpr Refill kRefills[] = {
    { 472, 13, 1814, 119 },
    { 473, 15, 1813, 117 },
    { 474, 16, 1811, 118 },
};

const Refill* RefillOf(int32_t actorId) {
    for (const Refill& refill : kRefills) {
        if (refill.actorId == actorId) {
            return &refill;
        }
    }
    return nullptr;
}

// For pickups this bit doubles as the unspent mark, read by touch, update and draw alike.
bool Collidable(const ActorRecord* actor) {
    return (actor->marker->slotWord & MARKER_COLLIDABLE) != 0;
}

void RefillTouch(ActorMarker* marker, ActorMarker* other, int32_t flag) {
    (void)other;
    (void)flag;
    ActorRecord* actor = marker_get_actor(marker);
    const Refill* refill = actor != nullptr ? RefillOf(actor_id_of(actor)) : nullptr;
    // A spent pickup stops here, so a second touch neither fills the item again nor restarts the
    // track.
    if (refill == nullptr || !Collidable(actor)) {
        return;
    }
    gamestate_item_fill(refill->item);
    if (ParticleEmitter* e = particle_emitter_new(6)) {
        particle_emitter_set_model(e, refill->sparkleModel);
        particle_emitter_set_position(e, &actor->position);
        particle_emitter_set_velocity_range(e, -150.0f, 200.0f, -150.0f, 150.0f, 400.0f, 150.0f);
        particle_emitter_set_scale_range(e, 0.3f, 0.5f);
        particle_emitter_set_end_scale_range(e, 0.0f, 0.1f);
        particle_emitter_set_lifetime_range(e, 0.6f, 0.9f);
        particle_emitter_spawn(e, 6);
    }
    music_track_play_default(refill->track);
    // Spent for this visit.
    marker_collidable_clear(actor);
}

int32_t RefillNode(ActorMarker* owner, int32_t node, Vec3f* out) {
    return marker_node_position(owner, node, out) ? 1 : 0;
}

// The breakables' flags: removed at load when their flag is set.
int32_t BreakableFlag(const ActorRecord* actor) {
    // Ids 560 and 525 have two flags each: 560 with spawn number 1 maps to 203, with another
    // number to 204.
    const bool first = lair::SpawnNumber(actor) == 1;
    switch (actor_id_of(actor)) {
        case 560:
            return first ? 203 : 204;
        case 561:
            return 202;
        case 525:
            return first ? 200 : 201;
        case 544:
            return 194;
        case 548:
            return 195;
        case 551:
            return 196;
        case 549:
            return 197;
        case 542:
            return 205;
        case 543:
            return 206;
        default:
            return 0;
    }
}

// Set-up once and removal while its flag is set, on the first update and on the first
// placement (a restored breakable runs it again).
bool BreakableGone(ActorRecord* actor) {
    // Both answers are taken before the set-up call, so they describe the actor as it came in.
    const bool firstUpdate = lair::FirstUpdate(actor);
    const bool firstPlacement = (actor->miscWord & ACTOR_MISC_ONCE) == 0;
    actor_setup_collectible(actor);
    if (actor_removal_pending(actor)) {
        return true;
    }
    const int32_t flag = BreakableFlag(actor);
    // The flag is read on these occasions only. Setting it during play does not remove the actor
    // at once, which leaves the breaking animation time to run.
    if ((firstUpdate || firstPlacement) && flag != 0 && flags_progress_get(flag)) {
        actor_remove(actor->marker);
        return true;
    }
    return false;
}

// When the struck state's animation passes endPhase, the next state starts at 0.98 and the fade
// begins; struck 12 leads to 13. Leaving the struck state also keeps the fade from starting twice.
void Cobweb(ActorRecord* actor, int32_t struck, float endPhase) {
    if (BreakableGone(actor)) {
        return;
    }
    if (actor_state_get(actor) == struck && actor_anim_crossed(actor, endPhase)) {
        actor_state_play_at(actor, struck + 1, 0.98f, 1);
        actor_fade_out_start(actor);
    }
}

} // namespace

// Stronger means slower: from strength 0 to 2 the walking speeds fall from 5 and 8 to 3 and 4, the
// chase speed from 16 to 10. At strength 4 the second walking speed, 8 - 2 * 4, would be 0. The
// options word is written whole, so a call on a dying minion would wipe its dying bit.
void hub_minion_configure(ActorRecord* actor) {
    const int32_t s = Strength(actor);
    const float f = static_cast<float>(s);
    CritterParams* p = critter_params(actor);
    p->options = 9u | (static_cast<uint32_t>(s) << 4);
    p->hop = { 251, 30000, 0.8f + 0.1f * f };
    p->walkSpeed[0] = 5.0f - f;
    p->walkSpeed[1] = 8.0f - 2.0f * f;
    p->runSpeed[0] = static_cast<uint8_t>(6 - s);
    p->runSpeed[1] = static_cast<uint8_t>(12 - 2 * s);
    p->chaseSpeed = static_cast<uint8_t>(16 - 3 * s);
    p->waitTurnRate = static_cast<uint8_t>(8 - s);
    p->collision1 = critter_on_touch;
    p->collision2 = MinionOnDeath;
    p->touchPitch = 1.1f + 0.2f * f;
}

void hub_minion_update(ActorRecord* actor) {
    if (lair::FirstUpdate(actor)) {
        hub_minion_configure(actor);
    }
    critter_update(actor);
    if (actor_state_get(actor) != kDying) {
        return;
    }
    if (actor_anim_crossed(actor, 0.18f)) {
        sfx_play_at(2, 1.0f, 875 * 32, &actor->position, kNear, kFar);
    }
    if (actor_anim_crossed(actor, 0.7f)) {
        sfx_play_at(31, 1.0f, 875 * 32, &actor->position, kNear, kFar);
    }
}

void hub_refill_update(ActorRecord* actor) {
    if (lair::FirstUpdate(actor)) {
        // Replaces the middle callback alone; the other two are handed back as they were.
        marker_collision_callbacks_set(actor->marker, actor->marker->collision0, RefillTouch,
                                       actor->marker->collision2);
        actor_defer_draw_uncollidable(actor);
        marker_collidable_set(actor);
    }
    if (!lair::OnScreen(actor) || !Collidable(actor)) {
        return;
    }
    // Each node draws on its own, so one update can send out none or up to four. The owner must be
    // named before the spawn that uses it.
    for (int32_t node = 5; node <= 8; node++) {
        if (rand_chance(0.0f, 1.0f / 60.0f)) {
            fx_projectile_set_next_owner(actor->marker, node, RefillNode);
            fx_projectile_spawn(8, 1);
        }
    }
}

void hub_refill_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const bool fresh = Collidable(marker_get_actor(marker));
    // The selectors are opposites, 1 and 0 while fresh, 0 and 1 once spent, and must be set before
    // actor_draw.
    model_draw_selector_set(3, fresh ? 1 : 0);
    model_draw_selector_set(4, fresh ? 0 : 1);
    actor_draw(marker, gfx, mtx, vtx);
}

void hub_sound_trigger_update(ActorRecord* actor) {
    // The counter is the latch: once it is 1, the trigger returns before it looks at the player.
    if (lair::Counter(actor) != 0 || !player_in_play() || !actor_player_within(actor, 200.0f)) {
        return;
    }
    lair::CounterSet(actor, 1);
    sfx_play_id_pitch_volume(97, 0.8f, 1000 * 32);
    delay_sfx_play(0.5f, 49, 1.0f, 32000);
}

void hub_cobweb_update(ActorRecord* actor) {
    Cobweb(actor, 12, 0.95f);
}

void hub_cobweb2_update(ActorRecord* actor) {
    Cobweb(actor, 15, 0.9f);
}

void hub_brick_wall_update(ActorRecord* actor) {
    if (BreakableGone(actor) || actor_state_get(actor) != 9) {
        return;
    }
    // Fixed steps per update, not scaled by frame time: ten updates lower the wall by 10 and turn
    // it by 20 degrees.
    actor->position.y -= 1.0f;
    actor->pitch += 2.0f;
    if (actor_anim_crossed(actor, 0.95f)) {
        actor_fade_out_start(actor);
        actor_state_play_at(actor, 10, 0.98f, 1);
        // Whatever the steps added up to, the wall fades at exactly 270 degrees.
        actor->pitch = 270.0f;
    }
}

void hub_breakable_update(ActorRecord* actor) {
    if (BreakableGone(actor)) {
        return;
    }
    if (actor_id_of(actor) == 551) {
        actor->fadeWord = (actor->fadeWord | 0x800000u) & ~0x400000u;
    }
}
