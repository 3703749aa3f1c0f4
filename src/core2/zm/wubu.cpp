// The totem Wubu: a controller without a model builds a stack of four spinning
// segments. An egg at the totem's trigger prop while the lowest segment faces the
// player knocks that segment out; the ones above drop a place and the stack spins
// faster. The fourth knock gives puzzle piece 4 at the totem's foot. In co-op the
// knocked count is the team's puzzle-step bits of puzzle 6.
#include "core2/zm/mountain.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core1/vec3.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/piecelist.h"
#include "core2/fx/projectile.h"
#include "core2/fx/projectile_kinds.h"
#include "core2/gc/dialog.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera_shake.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/world/cube.h"
#include "core2/zv/player.h"
#include "port/Network/KelstoGame.h"

#include <cmath>
#include <cstddef>

namespace {

// Runs the stack in two halves: the controller decides, the segments animate themselves. A hit on
// the trigger, or a team count ahead of the controller's own, puts the controller in kKnocking and
// calls KnockNext, which gives the remaining segments a state and a countdown. wubu_segment_update
// plays these out while the controller polls AllIn, returning to kReady once nothing moves. The
// halves also share sSpeedCounter, written by the controller, and the map flag kHalfTurnFlag,
// raised by a segment and cleared by the controller. Segments are built through the spawn queue,
// so the slots are filled later than the request.
constexpr int32_t kSegments = 4;
constexpr int32_t kControllerId = 17;
constexpr int32_t kSegmentId = 89;
constexpr int32_t kHitPuffId = 88;
constexpr int32_t kPuzzle = 6;
constexpr int32_t kPiece = 4;
constexpr int32_t kHalfTurnFlag = 9;
constexpr int32_t kDialogHint = 2884;

constexpr uint32_t kInitialised = 0x400u;
constexpr uint32_t kTalked = 0x80u;
constexpr uint16_t kPropActive = 0x1000u;

enum ControllerState {
    kKnocking = 1,
    kReady = 3,
};

enum SegmentState {
    kSpinning = 1,
    kGone = 2,
    kWaiting = 3,
    kDropping = 4,
    kKnockedOut = 5,
};

struct Controller {
    int32_t spare;
    // Segments knocked so far, counted from the bottom, so it is also the slot of the lowest one
    // left: at 2, slots 0 and 1 are out and slot 2 is next.
    int32_t solved;
    ActorMarker* segments[kSegments];
    float tickPitch;
};

struct Segment {
    int32_t state;
    // Updates left in kWaiting or kKnockedOut; the other states do not use it.
    int32_t countdown;
    // The controller's position; y is the drop target while waiting and dropping.
    Vec3f home;
    float scale;
    int32_t active;
};

static_assert(offsetof(ActorRecord, local) % alignof(Controller) == 0, "the controller's block is aligned");
static_assert(sizeof(Controller) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the controller's block fits");
static_assert(sizeof(Segment) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the segment's block fits");

// The number of segments not gone, which sets the spin of all of them.
int32_t sSpeedCounter = 0;

// The block lies inside the record itself, so the reference holds only while the record stays
// where it is.
Controller& ControllerOf(ActorRecord* actor) {
    return *reinterpret_cast<Controller*>(actor->local);
}

Segment& SegmentOf(ActorRecord* actor) {
    return *reinterpret_cast<Segment*>(actor->local);
}

// The segment in slot i; null before the stack is built.
ActorRecord* SegmentAt(Controller& c, int32_t i) {
    return c.segments[i] != nullptr ? marker_get_actor(c.segments[i]) : nullptr;
}

// Counts the low four bits, one per segment: 0b0111 gives 3.
int32_t KnockedByTheTeam() {
    return __builtin_popcount(static_cast<uint32_t>(PuzzleStep_GetBits(kPuzzle)) & 0xFu);
}

void Tick(ActorRecord* controller) {
    sfx_play_at(1014, ControllerOf(controller).tickPitch, 20000, &controller->position, 300.0f, 2000.0f);
}

// With still set, spinning segments pass as well as gone ones, so true means nothing is waiting,
// dropping or flying off. Without it, true means the whole stack is gone. An empty slot counts as
// gone in both cases.
bool AllIn(Controller& c, bool still) {
    for (int32_t i = 0; i < kSegments; i++) {
        ActorRecord* segment = SegmentAt(c, i);
        const int32_t state = segment != nullptr ? SegmentOf(segment).state : kGone;
        if (state != kGone && (!still || state != kSpinning)) {
            return false;
        }
    }
    return true;
}

// Runs while the controller is not in kKnocking, so the spin rate changes after the stack has
// settled and not in the middle of a drop.
void CountUnsolved(Controller& c) {
    int32_t left = 0;
    for (int32_t i = 0; i < kSegments; i++) {
        ActorRecord* segment = SegmentAt(c, i);
        left += segment != nullptr && SegmentOf(segment).state != kGone ? 1 : 0;
    }
    sSpeedCounter = left;
}

void SpawnPiece(uintptr_t x, uintptr_t y, uintptr_t z) {
    const Vec3f at = { static_cast<float>(static_cast<int32_t>(x)), static_cast<float>(static_cast<int32_t>(y)) + 20.0f,
                       static_cast<float>(static_cast<int32_t>(z)) };
    fx_piece_spawn(kPiece, &at);
}

void Reward(uint64_t x, uint64_t y, uint64_t z, uint64_t yaw) {
    (void)yaw;
    spawnqueue_add3(SpawnPiece, static_cast<uintptr_t>(x), static_cast<uintptr_t>(y), static_cast<uintptr_t>(z));
    camera_shake_start(0, 10.0f, 0.8f);
}

// Packs a coordinate for a delayed call, dropping the fraction. The step through 32 bits keeps the
// sign recoverable: -12.7 becomes -12, travels as 0xFFFFFFF4, and SpawnPiece's cast to int32_t
// reads -12 again.
uint64_t Word(float value) {
    return static_cast<uint64_t>(static_cast<uint32_t>(static_cast<int32_t>(value)));
}

// Knocks the lowest segment still in the stack out; those above it wait and drop.
void KnockNext(Controller& c) {
    int32_t knocked = 0;
    while (knocked < kSegments && (SegmentAt(c, knocked) == nullptr || SegmentOf(SegmentAt(c, knocked)).state == kGone)) {
        knocked++;
    }
    if (knocked == kSegments) {
        return;
    }
    ActorRecord* out = SegmentAt(c, knocked);
    Segment& s = SegmentOf(out);
    s.state = kKnockedOut;
    s.countdown = 12;
    sfx_play_id_volume(1014, 22000);
    if (knocked == kSegments - 1) {
        // The block is lifted by a call of its own, due with the reward, so that a map
        // change that drops the reward still lifts it.
        pausemenu_block_adjust(0);
        // The top segment's home.y is the foot of the totem by now: built at 750 above it, it has
        // dropped 250 three times, and each drop rewrote home.y.
        delay_call_4(1.25f, Reward, Word(s.home.x), Word(s.home.y), Word(s.home.z), Word(out->yaw));
        delay_pausemenu_unblock(1.25f);
        music_track_play(45, 28000);
    } else {
        music_track_play(43, 32767);
    }
    for (int32_t i = knocked + 1; i < kSegments; i++) {
        if (ActorRecord* above = SegmentAt(c, i)) {
            Segment& a = SegmentOf(above);
            a.state = kWaiting;
            // Staggers the fall from the bottom up: after the first knock the three above wait 3,
            // 8 and 13 updates.
            a.countdown = 3 + 5 * (i - knocked - 1);
            a.active = i == knocked + 1 ? 1 : 0;
        }
    }
}

void BuildSegments(ActorMarker* controllerMarker, int32_t solved) {
    float height = marker_get_actor(controllerMarker)->position.y;
    for (int32_t i = 0; i < kSegments; i++) {
        const ActorRecord* before = marker_get_actor(controllerMarker);
        const Vec3f home = before->position;
        ActorRecord* segment = actor_spawn_at(kSegmentId, &home, static_cast<int32_t>(before->yaw));
        // The spawn may have moved the controller's record: it is looked up again.
        Controller& c = ControllerOf(marker_get_actor(controllerMarker));
        // Cleared before the spawn is checked, so a failed spawn leaves an empty slot, which
        // KnockNext skips.
        c.segments[i] = nullptr;
        if (segment == nullptr) {
            continue;
        }
        marker_collidable_clear(segment);
        c.segments[i] = segment->marker;
        segment->position = { home.x, height, home.z };
        // Slots already knocked out take up no height: with solved = 2, slot 2 stands at the foot
        // and slot 3 stands 250 above it.
        if (i >= solved) {
            height += 250.0f;
        }
        Segment& s = SegmentOf(segment);
        s.scale = 1.0f;
        s.state = i < solved ? kGone : kSpinning;
        s.home = home;
        s.active = i == solved ? 1 : 0;
    }
}

void BuildQueued(uintptr_t controllerMarker, uintptr_t solved) {
    BuildSegments(reinterpret_cast<ActorMarker*>(controllerMarker), static_cast<int32_t>(solved));
}

// The controller goes last, because the loop reads and clears slots that lie in its own local
// block.
void RemoveAll(ActorRecord* controller) {
    Controller& c = ControllerOf(controller);
    ActorMarker* own = controller->marker;
    for (ActorMarker*& segment : c.segments) {
        if (segment != nullptr) {
            actor_remove(segment);
            segment = nullptr;
        }
    }
    actor_remove(own);
}

// Brings an angle into -180 up to but not including 180. For 330, 510 modulo 360 is 150, giving
// -30; the added turn covers fmod's negative results.
float WrapSigned(float degrees) {
    float d = std::fmod(degrees + 180.0f, 360.0f);
    if (d < 0.0f) {
        d += 360.0f;
    }
    return d - 180.0f;
}

} // namespace

void wubu_update(ActorRecord* actor) {
    Controller& c = ControllerOf(actor);
    if (!(actor->optionWord & kInitialised)) {
        actor->flagWord &= ~kTalked;
        c.tickPitch = 0.5f;
        actor->optionWord |= kInitialised;
        return;
    }
    if (!actor_once_flag_take(actor)) {
        if (Kelsto_IsSyncingItemsAndFlags()) {
            c.solved = KnockedByTheTeam();
            if (c.solved > 3) {
                actor_remove(actor->marker);
                return;
            }
        }
        // The build must have run before the next update that finds the controller in kKnocking:
        // with its slots still empty, AllIn would report a finished stack and the controller would
        // be removed.
        spawnqueue_add2(BuildQueued, reinterpret_cast<uintptr_t>(actor->marker), static_cast<uintptr_t>(c.solved));
        Tick(actor);
        return;
    }
    // The hint needs the player between 80 and 250 units away. kTalked is set only when the dialog
    // really starts, so a refused start is tried again on the next update.
    if (actor_player_within(actor, 250.0f) && !actor_player_within(actor, 80.0f) && player_movement_class() == 0 &&
        !(actor->flagWord & kTalked) && dialog_start(kDialogHint, 0, nullptr, nullptr, nullptr, nullptr)) {
        actor->flagWord |= kTalked;
    }
    if (actor_state_get(actor) == kKnocking) {
        if (AllIn(c, true)) {
            // Everything is at rest; if nothing is left spinning either, the fourth segment has
            // finished flying off and the actors can go.
            if (AllIn(c, false)) {
                RemoveAll(actor);
                return;
            }
            c.tickPitch *= 1.05f;
            actor_state_set(actor, kReady);
        }
    } else {
        CountUnsolved(c);
    }
    // Catches up with team-mates' knocks one at a time: if the team is two ahead, the second waits
    // until the stack has settled from the first.
    if (actor_state_get(actor) == kReady && c.solved < KnockedByTheTeam()) {
        actor_state_set(actor, kKnocking);
        c.solved++;
        KnockNext(c);
    }
    if (flags_map_get(kHalfTurnFlag)) {
        Tick(actor);
        flags_map_clear_bit(kHalfTurnFlag);
    }
}

void wubu_draw(ActorMarker*, Gfx**, Mtx**, Vtx**) {}

void wubu_trigger_hit(NodeProp* trigger, ActorMarker* marker) {
    const Vec3f at = { static_cast<float>(trigger->x), static_cast<float>(trigger->y),
                       static_cast<float>(trigger->z) };
    float distance = 0.0f;
    ActorRecord* controller = actor_find_closest_by_id(&at, kControllerId, -1, &distance);
    // Requiring kReady keeps a second egg from knocking a segment while the stack is still moving.
    if (controller == nullptr || distance >= 500.0f || actor_state_get(controller) != kReady) {
        return;
    }
    Controller& c = ControllerOf(controller);
    if (c.solved >= kSegments) {
        return;
    }
    ActorRecord* segment = SegmentAt(c, c.solved);
    // Facing means within 90 degrees to either side. A segment at yaw 350 with the player at 20
    // differs by 330, wrapped to -30, and counts as a hit.
    if (segment == nullptr ||
        std::fabs(WrapSigned(segment->yaw - static_cast<float>(actor_yaw_to_player_xz(segment)))) >= 90.0f) {
        return;
    }
    c.solved++;
    actor_state_set(controller, kKnocking);
    // Sets all bits up to the new count, so solved = 3 gives 0b111. The team's count then equals
    // solved, and the update does not take this knock for a team-mate's.
    PuzzleStep_AddBits(kPuzzle, (1 << c.solved) - 1);
    KnockNext(c);
    // Only a projectile's marker is freed: another marker's user value names no slot.
    if (marker != nullptr && !(marker->modelFlags & MARKER_IS_ACTOR) && fx_projectile_is_live(marker->userValue)) {
        fx_projectile_free_by_marker(marker);
    }
    spawnqueue_add4(spawn_actor_at_float, kHitPuffId, spawnqueue_float_word(at.x), spawnqueue_float_word(at.y),
                    spawnqueue_float_word(at.z));
}

void wubu_segment_update(ActorRecord* actor) {
    Segment& s = SegmentOf(actor);
    if (Prop* prop = actor->marker->prop) {
        prop->flags = (s.state == kGone || s.state == kKnockedOut) ? (prop->flags & ~kPropActive)
                                                                     : (prop->flags | kPropActive);
    }
    switch (s.state) {
        case kSpinning: {
            const float before = actor->yaw;
            // Four segments left give 11 - 8 = 3, or 90 degrees per second; three give 150, two
            // 210 and the last one 270. Scaling by the frame time keeps this independent of the
            // frame rate.
            actor->yaw += static_cast<float>(11 - 2 * sSpeedCounter) * frametime_delta() * 60.0f * 0.5f;
            const bool wrapped = actor->yaw > 360.0f;
            if (wrapped) {
                actor->yaw -= 360.0f;
            }
            // Reports a half turn at 180 and at the wrap past 360, from the lowest segment alone,
            // so the stack ticks twice per turn however many segments it has.
            if (s.active && (wrapped || (before < 180.0f && actor->yaw >= 180.0f))) {
                flags_map_set(kHalfTurnFlag, 1);
            }
            break;
        }
        case kWaiting:
            if (--s.countdown <= 0) {
                s.state = kDropping;
                // One place down from where it stands now; at 25 units per update the drop takes
                // 10 updates. The yaw rests meanwhile, so segments can come out of step with each
                // other.
                s.home.y = actor->position.y - 250.0f;
            }
            break;
        case kDropping:
            actor->position.y -= 25.0f;
            if (actor->position.y <= s.home.y) {
                actor->position.y = s.home.y;
                s.state = kSpinning;
                sfx_play_id_volume(3, 22000);
                camera_shake_start(0, 10.0f, 0.8f);
                if (s.active) {
                    fx_puff_ring(&actor->position, 24.0f);
                }
            }
            break;
        case kKnockedOut: {
            // Over the 12 updates of its countdown the segment shrinks to about 0.14 of its size
            // and slides 1200 units sideways to its facing.
            s.scale *= 0.85f;
            const Vec3f push = { 100.0f, 0.0f, 0.0f };
            Vec3f step;
            vec3f_rotate_y_deg(&step, &push, actor->yaw + 90.0f);
            actor->position.x += step.x;
            actor->position.y += step.y;
            actor->position.z += step.z;
            if (--s.countdown <= 0) {
                s.state = kGone;
            }
            break;
        }
        default:
            break;
    }
}

void wubu_segment_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    (void)vtx;
    ActorRecord* actor = marker_get_actor(marker);
    const Segment& s = SegmentOf(actor);
    // A gone segment keeps its actor until RemoveAll, so it has to be skipped here.
    if (s.state == kGone) {
        return;
    }
    Vec3f rotation;
    marker_rotation_get(marker, &rotation);
    model_draw_mode_set(1);
    model_draw(gfx, mtx, &actor->position, &rotation, s.scale, nullptr, marker_model_get(marker));
}
