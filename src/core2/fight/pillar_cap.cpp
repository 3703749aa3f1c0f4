// The caps (929) on top of the pillars: closed until their pillar breaks, then opening
// over 2 s (corner) or 6 s (centre) while a statue or the charge machine climbs out,
// then fading away. The first statue of a save file is shown by a short camera scene.
#include "core2/fight/pillar_shared.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/util/rand.h"
#include "core2/zv/playerquery.h"

#include <initializer_list>

namespace {

using namespace fight;

// Runs a cap from its first update through its opening to its fade. The first update stores the
// opening time and scale that the later steps read, so it must come before finalbattle_open_cap.
// Opening a cap starts state 2 and queues the release, which spawns a statue or the machine at the
// cap and hands it the slot number, wait and scale. Meanwhile the cap's update plays the sounds by
// animation phase and moves to state 3 at the end.
constexpr int32_t kCap = 929;
constexpr int32_t kMachine = 940;
constexpr int32_t kStatueBefore = 932;
constexpr uint32_t kCentralCapOptions = 0x100u | 0x800u;
constexpr float kStatueRise = 2.26f;

// The cap's words in its local area.
struct Cap {
    float openTime;
};

Cap& CapOf(ActorRecord* actor) {
    return *reinterpret_cast<Cap*>(actor->local);
}

// Must run once per cap, since the scale is multiplied in place: a second run would make a corner
// cap 3.24 times its size instead of 1.8.
void CapFirstUpdate(ActorRecord* actor) {
    ShowInDrawList(actor);
    marker_collidable_clear(actor);
    if (SlotNumber(actor) == kCentralSlot) {
        actor->marker->drawOptions |= kCentralCapOptions;
        CapOf(actor).openTime = 6.0f;
        actor->scale *= 4.0f;
    } else {
        CapOf(actor).openTime = 2.0f;
        actor->scale *= 1.8f;
    }
}

void Creak(ActorRecord* actor, bool central) {
    const float pitch = central ? rand_range(0.4f, 0.6f) : rand_range(0.6f, 0.8f);
    sfx_play_at(128, pitch, 20000, &actor->position, 1000.0f, 5000.0f);
}

void Opening(ActorRecord* actor) {
    const bool central = SlotNumber(actor) == kCentralSlot;
    if (AnimPassed(actor, 0.001f)) {
        PackedAt(actor, 13, 24992, 1227.0f / 1023.0f, 1000.0f, 5000.0f);
        Creak(actor, central);
    }
    // Cues are phases, not seconds, so they stretch with the opening time: 0.26 falls at 0.52 s on
    // a corner cap and at 1.56 s on the central one.
    for (float cue : { 0.26f, 0.43f, 0.55f, 0.62f, 0.77f }) {
        if (AnimPassed(actor, cue)) {
            Creak(actor, central);
        }
    }
    if (central) {
        for (float cue : { 0.1f, 0.23f, 0.34f, 0.45f, 0.55f, 0.65f, 0.78f, 0.83f, 0.9f, 0.98f }) {
            if (AnimPassed(actor, cue)) {
                sfx_play_id_pitch_volume(3, rand_range(1.2f, 1.4f), 20000);
            }
        }
    }
    if (AnimPassed(actor, 0.999f)) {
        // Leaving state 2 also stops further calls of Opening, so the fade is started once.
        actor_state_play_at(actor, 3, 0.99999f, 1);
        actor_anim_mode_once(actor);
        actor_fade_out_start(actor);
    }
}

// The first statue's climb is shown from its own camera while the player waits.
void StatueScene(ActorRecord* cap, int32_t n) {
    // Opening plus climb: 2 + 2.26 = 4.26 s for a corner cap. Pillar 1 uses camera 50 at once and
    // 51 after that time, pillar 4 uses 56 and 57.
    const float t = kStatueRise + CapOf(cap).openTime;
    Vec3f boss;
    finalbattle_copy_boss_position(&boss);
    player_lock_push_at(2, &boss);
    finalbattle_set_pillar_sequence(1);
    delay_static_camera(0.0f, 2 * n + 48);
    delay_camera_reset(t);
    delay_static_camera(t, 2 * n + 49);
}

} // namespace

void finalbattle_cap_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        CapFirstUpdate(actor);
    }
    if (actor_state_get(actor) == 2) {
        Opening(actor);
    }
}

void finalbattle_open_cap(ActorMarker* marker) {
    ActorRecord* cap = marker_get_actor(marker);
    // A cap already opening is left alone, so a repeated call neither restarts it nor queues a
    // second release.
    if (cap == nullptr || actor_state_get(cap) == 2) {
        return;
    }
    actor_state_play_at(cap, 2, 0.0f, 1);
    actor_anim_mode_once(cap);
    if (cap->animator != nullptr) {
        // Set after the state has started, to override the table's 100000000 s for state 2.
        anim_controller_duration_set(cap->animator, CapOf(cap).openTime);
    }
    spawnqueue_add1(finalbattle_release_statue, reinterpret_cast<uintptr_t>(marker));
    const int32_t n = SlotNumber(cap);
    // This only tests the flag, so corner caps keep showing the scene until it is set elsewhere.
    // The central cap never does.
    if (!flags_progress_get(kStatueHitFlag) && n >= 1 && n < kCentralSlot) {
        StatueScene(cap, n);
    }
}

void finalbattle_release_statue(uintptr_t capMarker) {
    ActorRecord* cap = marker_get_actor(reinterpret_cast<ActorMarker*>(capMarker));
    if (cap == nullptr) {
        return;
    }
    const int32_t n = SlotNumber(cap);
    if (n < 1 || n > kCentralSlot) {
        return;
    }
    // Copied before the spawn, so nothing after it depends on the cap's record staying in place.
    const Vec3f at = cap->position;
    const float openTime = CapOf(cap).openTime;
    const float scale = cap->scale;
    // Slots 1 to 4 give actors 933 to 936, which relies on the statues' ids being consecutive;
    // slot 5 gives the machine, 940.
    ActorRecord* released = actor_spawn_at(n == kCentralSlot ? kMachine : kStatueBefore + n, &at,
                                           static_cast<int32_t>(cap->yaw));
    if (released == nullptr) {
        return;
    }
    SlotNumberSet(released, n);
    // The released actor waits as long as the cap takes to open.
    ReleasedTimer(released) = openTime;
    released->scale = scale;
}

// Corner and central caps share one actor id, so the answer is 2 or 6 according to which is found
// first.
float finalbattle_cap_open_time(void) {
    ActorRecord* cap = actor_find_by_id(kCap);
    return cap != nullptr ? CapOf(cap).openTime : 0.0f;
}

float finalbattle_statue_rise_time(void) {
    return kStatueRise;
}
