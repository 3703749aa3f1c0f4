// What the co-op layer hands the fight from another game: attacks, the fight's events,
// a change of authority and the witch's selectors. Every value is checked here, where
// it arrives from the network, before it picks an actor, a slot or a phase.
#include "core2/fight/fight_internal.h"
#include "core2/fight/pillar_shared.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/markers.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/delaycall.h"
#include "core2/state/gameloop.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_ops.h"

namespace {

using namespace fight;

// Translates plain numbers and records from the co-op layer into calls on the fight's own
// functions, and reads the boss and pillars back for it. Attacks and numbered events act on actors
// looked up afresh for each call, so no actor pointer is kept here that could go stale. The boss's
// snapshot leaves through finalbattle_read_boss_sync and is put in place by
// finalbattle_apply_boss_sync, which restarts her animation only when the phase or state differs.
constexpr int32_t kCornerPillarKind = 634;
constexpr int32_t kStatueBefore = 932;
constexpr int32_t kLastPhase = 5;
constexpr int32_t kPauseMenuMode = 4;

constexpr int32_t kBrokenPillarState = 3;
constexpr int32_t kLastBossState = 63;

// The states a follower plays once; the others loop.
bool PlaysOnce(int32_t state) {
    return state == 9 || state == 33 || state == 34 || state == 43;
}

// The flying states in which the witch's phases leave her trail.
bool Trails(int32_t state) {
    switch (state) {
        case kFlyOut:
        case 3:
        case 4:
        case kDiveA:
        case kDiveB:
        case kSwoopA:
        case kPerchFlight:
        case kRoam:
        case kPhase4Start:
            return true;
        default:
            return false;
    }
}

ActorRecord* LiveBoss() {
    ActorRecord* boss = actor_find_by_id(kBossActor);
    return boss != nullptr && !actor_removal_pending(boss) ? boss : nullptr;
}

bool IsCorner(int32_t n) {
    return n >= 1 && n <= 4;
}

bool IsPillarHit(int32_t n, int32_t part) {
    // Number 5 is the central pillar and needs a part from 0 to 3. The corners, 1 to 4, have no
    // parts, so 2 with part 9 passes while 5 with part 4 does not.
    return IsCorner(n) || (n == 5 && part >= 0 && part <= 3);
}

ActorMarker* LiveCornerPillar(int32_t n) {
    for (int32_t i = 0; i < kArenaSlots - 1; i++) {
        ActorMarker* marker = TheArena().slots[i];
        ActorRecord* pillar = marker_get_actor(marker);
        // Pillars are matched by kind and by their own number, not by their place in the array, so
        // pillar n need not sit in slot n. The last arena slot is left out of the search.
        if (pillar != nullptr && marker_kind_get(marker) == kCornerPillarKind && SlotNumber(pillar) == n) {
            return marker;
        }
    }
    return nullptr;
}

void PillarHit(int32_t n, int32_t part) {
    if (n == 5) {
        // This goes past the pillar's collision callback, which would first offer the strike to
        // FightSync again instead of applying it.
        finalbattle_hit_central_pillar(part);
    } else if (ActorMarker* pillar = LiveCornerPillar(n)) {
        finalbattle_pillar_hit(pillar, nullptr, 0);
    }
}

// The scripted sequence the pillars' rise holds the player in ends a second later.
void EndSequenceLock() {
    // The flag is cleared as the release is queued, so a second call finds 0 and does not pop the
    // player's lock twice.
    if (TheArena().pillarSequence != 0) {
        TheArena().pillarSequence = 0;
        delay_camera_reset(1.0f);
        delay_player_control(1.0f, PLAYER_CONTROL_POP_LOCK);
    }
}

void StatueReachedBoss(int32_t n) {
    // Corners 1 to 4 give the actor ids 933 to 936. A statue that is already gone is passed over,
    // but the sequence lock still ends below, so the player is not left held.
    if (ActorRecord* statue = actor_find_by_id(kStatueBefore + n)) {
        finalbattle_burst_statue(statue->marker);
    }
    EndSequenceLock();
}

void BossHitFromFollower(int32_t phase) {
    ActorRecord* boss = actor_find_by_id(kBossActor);
    // The hit carries the phase it was made in. One from phase 2 that arrives when the boss is in
    // phase 3 is dropped, as is any hit that comes during the pause menu.
    if (boss != nullptr && BossOf(boss).phase == phase && gameloop_mode_get() != kPauseMenuMode) {
        finalbattle_boss_hit(boss->marker, nullptr, 0);
    }
}

} // namespace

void finalbattle_receive_attack(int32_t kind, int32_t flightThousandths, const FightLaunch* launch) {
    ActorRecord* boss = actor_find_by_id(kBossActor);
    if (boss == nullptr || kind < 0 || kind > 2) {
        return;
    }
    if (kind == 0) {
        // The flight time comes in thousandths of a second: 1500 becomes 1.5, while zero or a
        // negative value falls back to 1.3.
        const float flight = flightThousandths > 0 ? static_cast<float>(flightThousandths) / 1000.0f : 1.3f;
        finalbattle_launch_lob(boss->marker, &boss->position, flight, 0);
        return;
    }
    if (launch == nullptr) {
        return;
    }
    // The queued spawn functions are given only the boss's marker, so the start, velocity and
    // acceleration are put in the shared launch record before the spawn is queued.
    FightLaunch* record = finalbattle_launch_record();
    record->start = launch->start;
    record->velocity = launch->velocity;
    record->acceleration = launch->acceleration;
    spawnqueue_add1(kind == 1 ? finalbattle_spawn_big_lob : finalbattle_spawn_homing_shot,
                    reinterpret_cast<uintptr_t>(boss->marker));
}

void finalbattle_receive_event(int32_t event, int32_t n, int32_t part) {
    switch (event) {
        case 1:
            spawnqueue_add0(finalbattle_spawn_arena_item);
            break;
        case 2:
            finalbattle_clear_slot4();
            break;
        case 3:
            if (ActorRecord* boss = actor_find_by_id(kBossActor)) {
                finalbattle_queue_event_a(boss->marker);
            }
            break;
        case 4:
            finalbattle_queue_event_b(n);
            break;
        case 5:
            if (IsPillarHit(n, part)) {
                PillarHit(n, part);
            }
            break;
        case 6:
            if (IsCorner(n)) {
                StatueReachedBoss(n);
            }
            break;
        case 7:
            if (n >= 0 && n <= kLastPhase) {
                BossHitFromFollower(n);
            }
            break;
        case 8:
            // Event 8 is stricter than event 5 for the corners: while the pillar sequence runs, a
            // strike on corner 2 is dropped here but applied under 5. The central pillar is tested
            // by its part alone, whatever the sequence flag says.
            if (n == 5 ? IsPillarHit(n, part) : IsCorner(n) && TheArena().pillarSequence == 0) {
                PillarHit(n, part);
            }
            break;
        default:
            break;
    }
}

void finalbattle_follower_contact(uint8_t* doneGuardians) {
    ActorRecord* boss = LiveBoss();
    if (boss == nullptr || doneGuardians == nullptr || BossOf(boss).phase != 4) {
        return;
    }
    ActorMarker* statue = finalbattle_find_touching_statue(boss, marker_radius_get(boss->marker));
    ActorRecord* statueActor = marker_get_actor(statue);
    if (statueActor == nullptr) {
        return;
    }
    const int32_t n = SlotNumber(statueActor);
    if (IsCorner(n)) {
        // The caller keeps the mask between calls, with bit n for corner n, so corner 3 is the
        // value 8. The first contact sets the bit and bursts the statue; a later contact for the
        // same corner only removes it.
        const uint8_t bit = static_cast<uint8_t>(1u << n);
        if ((*doneGuardians & bit) != 0) {
            actor_remove(statue);
            return;
        }
        *doneGuardians |= bit;
    }
    finalbattle_burst_statue(statue);
    EndSequenceLock();
}

void finalbattle_follower_trail(void) {
    ActorRecord* boss = LiveBoss();
    if (boss != nullptr && Trails(actor_state_get(boss))) {
        finalbattle_emit_trail(boss);
    }
}

void finalbattle_authority_taken(void) {
    ActorRecord* boss = actor_find_by_id(kBossActor);
    // A boss whose first update has not run is left alone. Otherwise her current phase is set
    // again; phase 0 is not.
    if (boss == nullptr || (boss->optionWord & kFirstUpdateDone) == 0) {
        return;
    }
    const int32_t phase = BossOf(boss).phase;
    if (phase != 0) {
        finalbattle_set_state(boss->marker, phase);
    }
}

void finalbattle_set_selector5(ActorMarker* bossMarker, int32_t value) {
    if (ActorRecord* boss = marker_get_actor(bossMarker)) {
        BossOf(boss).selector5 = static_cast<uint8_t>(value);
    }
}

void finalbattle_set_selectors34(ActorMarker* bossMarker, int32_t value) {
    if (ActorRecord* boss = marker_get_actor(bossMarker)) {
        BossOf(boss).selector3 = BossOf(boss).selector4 = static_cast<uint8_t>(value);
    }
}

bool finalbattle_read_boss_sync(FightBossSync* out) {
    ActorRecord* boss = LiveBoss();
    if (boss == nullptr || out == nullptr) {
        return false;
    }
    const Boss& record = BossOf(boss);
    out->position = boss->position;
    out->yaw = boss->yaw;
    out->state = actor_state_get(boss);
    out->phase = record.phase;
    out->side = record.sideFlag;
    out->sequence = record.wimbitnatorLock;
    return true;
}

bool finalbattle_apply_boss_sync(const FightBossSync* sync) {
    ActorRecord* boss = LiveBoss();
    // The ranges are tested before anything is written, so a snapshot with phase 6 or state 0 is
    // refused whole and leaves the boss unchanged.
    if (boss == nullptr || sync == nullptr || sync->phase < 0 || sync->phase > kLastPhase || sync->state < 1 ||
        sync->state > kLastBossState) {
        return false;
    }
    Boss& record = BossOf(boss);
    boss->position = sync->position;
    boss->yaw = sync->yaw;
    // The target yaw is set along with the yaw, so she does not turn back towards an older target.
    boss->targetYaw = sync->yaw;
    record.sideFlag = static_cast<uint8_t>(sync->side);
    record.wimbitnatorLock = static_cast<uint8_t>(sync->sequence);
    // Position, yaw and the flags above are taken from every accepted snapshot, but an unchanged
    // phase and state end here. Going on would restart the animation each time.
    if (record.phase == sync->phase && actor_state_get(boss) == sync->state) {
        return true;
    }
    const uint8_t slot = SoundSlot(boss);
    // The boss's sound slot does not outlive a change of state unless the new phase is 1. Its
    // number is cleared too, so that the slot is not released twice.
    if (slot != 0 && sync->phase != 1) {
        sfx_slot_release(slot);
        SoundSlotSet(boss, 0);
    }
    record.phase = static_cast<uint8_t>(sync->phase);
    // The state is started directly and not through a phase's enter function. For phase 5 this
    // leaves out the dialogue, camera moves and player lock that finalbattle_phase5_enter would
    // add. The loop mode is chosen afterwards, for the animation just started.
    PlayState(boss, sync->state);
    if (PlaysOnce(sync->state)) {
        actor_anim_mode_once(boss);
    } else {
        actor_anim_mode_loop(boss);
    }
    return true;
}

uint8_t finalbattle_pillar_status(int32_t n) {
    // Any n outside 1 to 4 ends as 255, the same answer as for a missing pillar. That includes 5,
    // since finalbattle_get_central_pillar_counts reports the central one.
    ActorMarker* marker = IsCorner(n) ? LiveCornerPillar(n) : nullptr;
    ActorRecord* pillar = marker_get_actor(marker);
    if (pillar == nullptr) {
        return 255;
    }
    if (actor_state_get(pillar) == kBrokenPillarState) {
        return 3;
    }
    return static_cast<uint8_t>(PillarOf(pillar).hits);
}
