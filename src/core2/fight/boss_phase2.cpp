// The second phase: the boss flies to one of four perches, turns to the player and
// throws volleys of four small lobs with pauses between them. The first two hits of a
// cycle only make her flinch; the third counts and sends her to the next perch. The
// fourth counted hit ends the phase: she speaks, an object fades in at the arena's
// centre, and she fires a homing shot before the third phase.
#include "core2/fight/fight_internal.h"

#include "core1/init.h"
#include "core1/music.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/frametime.h"
#include "port/Network/KelstoGame.h"

#include <algorithm>

namespace {

using namespace fight;

// Indexed by Tier: 1000 with no counted hits, 1300 from the third on.
constexpr float kFlightSpeed[4] = { 1000.0f, 1100.0f, 1200.0f, 1300.0f };
constexpr float kThrowPause[4] = { 1.4f, 1.1f, 0.8f, 0.5f };
constexpr int32_t kThrowsPerVolley = 4;
constexpr int32_t kArenaItem = 927;
constexpr uint32_t kFadeStepMask = 0x3FFu;
constexpr uint32_t kFadeInStep = 6;

// Sets phase and animation but none of the extra work in finalbattle_phase2_enter. A caller that
// uses it for a state with a case there must do that work itself.
void PlainEntry(ActorRecord* actor, int32_t state) {
    BossOf(actor).phase = 2;
    PlayLooped(actor, state);
}

// The cap keeps a count of 4 inside the four-entry tables.
int32_t Tier(ActorRecord* actor) {
    return std::min<int32_t>(BossOf(actor).hitCount, 3);
}

void FlyToPerch(ActorRecord* actor, float dt) {
    Boss& boss = BossOf(actor);
    finalbattle_emit_trail(actor);
    actor_target_pitch_set(actor, 0);
    actor_pitch_approach(actor, 30.0f * dt);
    const float top = kFlightSpeed[Tier(actor)];
    const float distance = vec3f_distance(&actor->position, &boss.goal);
    // Speed falls linearly from top at 1000 units or more to 100 at 70 units. With no hits and 535
    // units to go, t is 465 / 930 = 0.5 and speed is 100 + 0.5 * 900 = 550.
    const float t = std::clamp((distance - 70.0f) / (1000.0f - 70.0f), 0.0f, 1.0f);
    const float speed = 100.0f + t * (top - 100.0f);
    if (finalbattle_move_toward(actor, &boss.goal, speed, 2.0f * top, 160.0f, 500.0f, 70.0f)) {
        boss.toggle = 1;
        PlainEntry(actor, 15);
    }
}

void CountedHitEnds(ActorRecord* actor) {
    // Below four hits the next flight is set up from the current hitCount, so the count must be
    // raised before the hit animation ends.
    if (BossOf(actor).hitCount < 4) {
        finalbattle_phase2_enter(actor, kPerchFlight);
        const Vec3f forward = { 0.0f, 0.0f, 2000.0f };
        vec3f_rotate_y_deg(&actor->velocity, &forward, actor->yaw);
        return;
    }
    DialogRandom(4373, 5, 0x20);
    // Only this request carries the marker and the callback; closing its dialog is what queues the
    // arena item.
    DialogRandom(4378, 3, 4, actor->marker, finalbattle_phase2_end_dialog_closed);
    PlainEntry(actor, 17);
    // PlainEntry skips the music that finalbattle_phase2_enter starts for state 17, so it is
    // started here.
    music_track_play(146, 30000);
}

} // namespace

// Runs one state per call. Arrival leads to 15, then 16 and 18 alternate. No case here enters
// kFlinch or kHitP2, so hits must switch to them from outside this switch.
void finalbattle_phase2_update(ActorMarker* marker) {
    ActorRecord* actor = marker_get_actor(marker);
    Boss& boss = BossOf(actor);
    const float dt = frametime_delta();
    switch (actor_state_get(actor)) {
        case kPerchFlight:
            FlyToPerch(actor, dt);
            break;
        case 15:
            if (finalbattle_face_player(actor, 9.0f)) {
                PlainEntry(actor, 16);
            }
            break;
        case 16:
            finalbattle_face_player(actor, 3.0f);
            finalbattle_lob_on_cue(actor, 1.3f);
            if (AnimPassed(actor, kAnimEnd)) {
                PlainEntry(actor, 18);
                boss.volleyCount++;
                boss.timer = kThrowPause[Tier(actor)];
                // volleyCount counts single throws here: the fourth resets it and stretches the
                // pause, for example from 1.4 to 4.2. The timer is written first because this step
                // multiplies it.
                if (boss.volleyCount >= kThrowsPerVolley) {
                    boss.volleyCount = 0;
                    boss.timer *= 3.0f;
                }
            }
            break;
        case 17:
            finalbattle_face_player(actor, 3.0f);
            finalbattle_shoot_on_cue(actor, 1200.0f, 2400.0f);
            if (AnimPassed(actor, kAnimEnd)) {
                finalbattle_set_state(marker, 3);
            }
            break;
        case 18: {
            const bool facing = finalbattle_face_player(actor, 3.0f);
            // She keeps turning during the pause. The next throw needs both an expired timer and a
            // player in front of her, so it can come later than the pause alone suggests.
            if (boss.timer > 0.0f) {
                boss.timer -= dt;
            } else if (facing) {
                PlainEntry(actor, 16);
            }
            break;
        }
        case kFlinch:
            if (AnimPassed(actor, kAnimEnd)) {
                // With hitCount unchanged this picks the same perch again, so a flinch does not
                // advance her route.
                finalbattle_phase2_enter(actor, kPerchFlight);
            }
            break;
        case kHitP2:
            if (AnimPassed(actor, kAnimEnd)) {
                CountedHitEnds(actor);
            }
            break;
        default:
            break;
    }
}

void finalbattle_phase2_enter(ActorRecord* actor, int32_t state) {
    Boss& boss = BossOf(actor);
    PlainEntry(actor, state);
    switch (state) {
        case kPerchFlight:
            // Zero to three counted hits give points 8 to 11. The clamp on the next line limits
            // only the array read, not the stored index.
            boss.targetIndex = static_cast<uint8_t>(boss.hitCount + 8);
            boss.goal = TheArena().points[std::min<int32_t>(boss.targetIndex, kArenaPoints - 1)];
            break;
        case 17:
            music_track_play(146, 30000);
            break;
        case kFlinch:
            PackedAt(actor, game_frame_count() % 2 == 0 ? 307 : 306, kVolume, 1.0f, 7000.0f, kFar);
            break;
        case kHitP2:
            PackedAt(actor, 305, kVolume, 1.0f, kNear, kFar);
            boss.toggle = 0;
            break;
        default:
            break;
    }
}

void finalbattle_phase2_end_dialog_closed(ActorMarker*, int32_t, int8_t) {
    // The spawn goes through the queue instead of happening inside the dialog callback.
    spawnqueue_add0(finalbattle_spawn_arena_item);
}

void finalbattle_spawn_arena_item(void) {
    const Vec3f centre = {};
    ActorRecord* item = actor_spawn_at(kArenaItem, &centre, 0);
    // A failed spawn leaves the arena slot as it was and sends no event.
    if (item == nullptr) {
        return;
    }
    // Replaces only the low ten bits of animWord and keeps the rest. With alpha 0 below, the item
    // starts invisible.
    item->animWord = (item->animWord & ~kFadeStepMask) | kFadeInStep;
    actor_alpha_set(item, 0);
    TheArena().slots[kArenaItemSlot] = item->marker;
    FightSync_SendEvent1();
}

void finalbattle_clear_slot4(void) {
    // A reference to the arena's own entry, so the nullptr below is stored there. A second call
    // then returns early and sends no second event.
    ActorMarker*& slot = TheArena().slots[kArenaItemSlot];
    if (slot == nullptr) {
        return;
    }
    actor_remove(slot);
    slot = nullptr;
    FightSync_SendEvent2();
}
