// Breakable objects: pots, crates, boards, grates and hub blocks that break when the
// player attacks them, with the sounds and effects of their marker kind, the progress
// flag of those that stay broken, and the co-op reports and remote breaks.
#include "core2/ch/breakables.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/fx/bursts.h"
#include "core2/fx/pooled_effects.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/gsworld.h"
#include "core2/actor/markers.h"
#include "core2/util/rand.h"
#include "port/Network/KelstoGame.h"

#include <initializer_list>

namespace {

constexpr uint16_t kPropFlagBreakable = 0x1000;
constexpr int32_t kTouchTrack = 43;
constexpr int32_t kBurstColour[4] = { 255, 255, 255, 255 };
constexpr uint32_t kOnceBits = 0x780000u;
constexpr uint32_t kOnceFirst = 0x080000u;
constexpr uint32_t kDoneBit = 0x80000000u;

// Ties a progress flag to the object whose break sets it, so that object_break_for_flag can find
// the object from the flag.
struct FlagObject {
    int16_t flag;
    int16_t kind;
    int8_t placement; // -1 any, 1 placement 1, 0 any other placement
};

// Mirrors the progress flags set in break_by_kind, and the two must be kept in step. Kinds 265 and
// 548 each have two rows because their flag depends on the placement.
constexpr FlagObject kFlagObjects[] = {
    { 165, 381, -1 }, { 194, 282, -1 }, { 195, 286, -1 }, { 196, 289, -1 }, { 197, 287, -1 }, { 200, 265, 1 },
    { 201, 265, 0 },  { 202, 549, -1 }, { 203, 548, 1 },  { 204, 548, 0 },  { 205, 280, -1 }, { 206, 281, -1 },
};

// Nothing is masked off after the shift, so all bits above it count as part of the placement
// number.
int32_t placement_of(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->optionWord >> ACTOR_OPTION_RADIUS_SHIFT);
}

// A marker without an actor counts as removed, as does one whose actor is only waiting for its
// removal.
bool marker_removed(const ActorMarker* marker) {
    const ActorRecord* actor = marker_get_actor(const_cast<ActorMarker*>(marker));
    return actor == nullptr || (actor->idWord & ACTOR_REMOVAL_PENDING) != 0;
}

void report(const ActorRecord* actor, int32_t kind) {
    BreakObject_OnObjectBroken(kind, actor->position.x, actor->position.y, actor->position.z);
}

void debris(const ActorRecord* actor, int32_t index, int32_t count, float raise, float scale, float speed) {
    fx_actor_debris_burst(actor, index, count, raise, scale, speed);
}

void debris_timed(const ActorRecord* actor, int32_t index, int32_t count, float raise, float scale, float speed,
                  float lifetime) {
    fx_actor_debris_burst_b(actor, index, count, raise, scale, speed, lifetime);
}

// The crates and pots: rings, two sounds, debris by kind, a report; removed.
void break_crate(ActorRecord* actor, int32_t kind) {
    // Of the kinds handled here, only this one sets its level flag inside the function; 157 and
    // 231 have theirs set by break_by_kind before the call.
    if (kind == 611) {
        flags_level_set(56, 1);
    }
    actor_ring_burst(actor, 5, -40.0f, 200.0f, 0.85f, 220, 60, 100);
    sfx_play_id(13);
    sfx_play_id(17);
    // Kinds differ in debris model, number, height, scale and speed. The taller ones get two
    // bursts, at 50 and 180 above the origin.
    switch (kind) {
        case 157:
        case 231:
        case 264:
            debris(actor, 7, 6, 50.0f, 0.4f, 1.1f);
            debris(actor, 7, 6, 180.0f, 0.4f, 1.1f);
            break;
        case 154:
        case 156:
        case 611:
            debris(actor, 7, 10, 130.0f, 0.3f, 0.8f);
            break;
        case 158:
            debris(actor, 13, 9, 130.0f, 0.34f, 1.0f);
            break;
        case 161:
            debris(actor, 7, 9, 130.0f, 0.3f, 0.6f);
            break;
        case 234:
            debris(actor, 3, 9, 130.0f, 0.21f, 0.8f);
            break;
        default:
            break;
    }
    report(actor, kind);
}

// Answers whether the object is removed after its break.
bool break_by_kind(ActorRecord* actor, int32_t kind) {
    // A true result lets object_break remove the actor; a false one leaves it in place to play its
    // broken state or to go on existing. A new kind that stays broken also needs a row in
    // kFlagObjects if it is to be broken by flag.
    switch (kind) {
        case 157:
        case 231:
            flags_level_set(46, 1);
            break_crate(actor, kind);
            return true;
        case 154:
        case 156:
        case 158:
        case 161:
        case 234:
        case 264:
        case 611:
            break_crate(actor, kind);
            return true;
        case 159:
        case 160:
        case 255:
            sfx_play_id(130);
            // These kinds stay in the world in another state, so the answer is false although the
            // break is reported.
            actor_state_play(actor, 4);
            report(actor, kind);
            return false;
        case 263:
            sfx_play_id(130);
            debris(actor, 14, 15, 70.0f, 0.8f, 0.7f);
            report(actor, kind);
            return true;
        case 265:
            sfx_play_id(276);
            sfx_play_id_volume(17, 28000);
            actor_state_play_loop(actor, 9);
            // Two objects share this kind; placement 1 owns flag 200 and any other placement 201,
            // matching the rows of the table.
            flags_progress_set(placement_of(actor) == 1 ? 200 : 201, 1);
            return false;
        case 280:
            sfx_play_id(130);
            debris(actor, 14, 13, 80.0f, 1.2f, 0.9f);
            debris(actor, 14, 13, 180.0f, 1.2f, 0.9f);
            flags_progress_set(205, 1);
            return true;
        case 281:
            sfx_play_id(130);
            // Three bursts stacked 90 units apart cover the full height of the object.
            for (float raise : { 80.0f, 170.0f, 260.0f }) {
                debris(actor, 14, 9, raise, 1.2f, 0.9f);
            }
            flags_progress_set(206, 1);
            return true;
        case 282:
            sfx_play_id(130);
            debris(actor, 14, 13, 50.0f, 0.8f, 0.9f);
            debris(actor, 14, 13, 170.0f, 0.8f, 0.9f);
            flags_progress_set(194, 1);
            return true;
        case 286:
            sfx_play_id(182);
            debris(actor, 4, 50, 80.0f, 1.0f, 1.4f);
            debris(actor, 4, 50, 160.0f, 1.0f, 1.4f);
            debris(actor, 4, 30, 240.0f, 0.8f, 1.1f);
            flags_progress_set(195, 1);
            return true;
        case 287:
            sfx_play_id(217);
            debris_timed(actor, 7, 9, 120.0f, 0.43f, 1.3f, 3.0f);
            debris_timed(actor, 3, 6, 120.0f, 0.43f, 1.3f, 3.0f);
            flags_progress_set(197, 1);
            return true;
        case 289:
            sfx_play_id(182);
            debris_timed(actor, 1, 50, 20.0f, 1.2f, 1.4f, 2.2f);
            debris_timed(actor, 1, 60, 100.0f, 1.6f, 1.8f, 2.2f);
            debris_timed(actor, 1, 50, 180.0f, 1.2f, 1.4f, 2.2f);
            flags_progress_set(196, 1);
            return true;
        case 291:
        case 498:
        case 499:
        case 565:
        case 566:
        case 567:
        case 568:
        case 569:
            sfx_play_id(314);
            debris(actor, 4, 45, 130.0f, 1.0f, 1.0f);
            // This kind gets a second burst 130 units above the first.
            if (kind == 499) {
                debris(actor, 4, 45, 260.0f, 1.0f, 1.0f);
            }
            report(actor, kind);
            return true;
        case 355:
            // The sounds play on the first hit only. Any value in the four-bit field counts as
            // done, and setting its lowest bit is enough to make the field nonzero.
            if ((actor->stateWord & kOnceBits) == 0) {
                actor->stateWord |= kOnceFirst;
                delay_sfx_play(0.5f, 1017, 1.0f, 32000);
                sfx_play_packed(0x665F4114);
            }
            return false;
        case 356:
        case 357:
            // An exact comparison: the hit counts only while the actor stands at precisely the
            // height kept in kindFloat, and does nothing when it is anywhere else.
            if (actor->kindFloat == actor->position.y) {
                sfx_play_id_volume(155, 25000);
                actor->kindWordB |= kDoneBit;
            }
            return false;
        case 381:
            sfx_play_packed(0x599FF882);
            sfx_play_packed(0x4CBFF882);
            actor_ring_burst(actor, 20, -30.0f, 400.0f, 3.0f, 350, 80, 150);
            // The object is not removed. The bit marks this actor as done, while the progress flag
            // records the break beyond it.
            actor->kindWordB |= kDoneBit;
            flags_progress_set(165, 1);
            return false;
        case 548:
            music_track_play_default(kTouchTrack);
            // The size picks the pitch: below a scale of 0.45 the sound plays at 1.0, otherwise at
            // a deeper 0.8.
            sfx_play_id_pitch_volume(297, actor->scale < 0.45f ? 1.0f : 0.8f, 32760);
            actor_state_play_loop(actor, 12);
            actor_ring_burst(actor, 8, -60.0f, 200.0f, 2.0f, 250, 60, 100);
            flags_progress_set(placement_of(actor) == 1 ? 203 : 204, 1);
            return false;
        case 549:
            music_track_play_default(kTouchTrack);
            sfx_play_id(297);
            actor_state_play_loop(actor, 15);
            actor_ring_burst(actor, 14, -60.0f, 200.0f, 2.0f, 250, 60, 100);
            flags_progress_set(202, 1);
            return false;
        case 557:
        case 558:
            sfx_play_id(130);
            sfx_play_id(182);
            debris(actor, 4, 35, 30.0f, 0.7f, 0.6f);
            report(actor, kind);
            return true;
        // Kinds not listed still break: two sounds and removal, with no debris, flag or report.
        default:
            sfx_play_id(13);
            sfx_play_id(17);
            return true;
    }
}

// Breaks asked for by a co-op partner reach only live objects set up as breakable.
bool breakable(const ActorRecord* actor) {
    // Having object_break as third callback is the mark of an object that went through
    // actor_setup_collectible, so other actors of the same kind are passed over.
    return actor != nullptr && !marker_removed(actor->marker) && actor->marker->collision2 == object_break;
}

bool placement_matches(const ActorRecord* actor, int8_t mode) {
    if (mode < 0) {
        return true;
    }
    // Mode 1 needs placement 1 and mode 0 anything else: placement 3 with mode 0 compares false
    // with false and matches.
    return (placement_of(actor) == 1) == (mode == 1);
}

} // namespace

// Makes an actor breakable. It may be called on each update, as the once flag lets only the first
// call through.
void actor_setup_collectible(ActorRecord* actor) {
    if (actor_once_flag_take(actor)) {
        return;
    }
    ActorMarker* marker = actor->marker;
    marker_collision_callbacks_set(marker, nullptr, object_touched, object_break);
    if (marker->prop != nullptr) {
        marker->prop->flags |= kPropFlagBreakable;
    }
    // An object already recorded as broken is removed as soon as it is set up, without effects.
    // The lookup uses map, kind and position, and report passes on the kind and position at the
    // break.
    if (BreakObject_IsBroken(map_current_id(), marker_kind_get(marker), actor->position.x, actor->position.y,
                             actor->position.z)) {
        actor_remove(marker);
    }
}

void actor_setup_collectible_default(ActorRecord* actor) {
    actor_setup_collectible(actor);
}

void object_touched(ActorMarker* marker, ActorMarker* other, int32_t flag) {
    const int32_t kind = marker_kind_get(marker);
    if (kind == 548 || kind == 549) {
        music_track_play_default(kTouchTrack);
    }
}

// Serves both as collision callback and as the way in for breaks asked for by flag or by position.
// The last two parameters are not read, so those callers pass null and 0.
void object_break(ActorMarker* marker, ActorMarker* other, int32_t flag) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    if (break_by_kind(actor, marker_kind_get(marker))) {
        actor_remove(marker);
    }
}

// Spawns count bursts, each at its own random height between the two raises and with its own
// growth. The aim's y is between 4 and 10, so all of them head upward. A count of 0 or less spawns
// nothing.
void actor_ring_burst(ActorRecord* actor, int32_t count, float raiseLow, float raiseHigh, float lifetime,
                      int32_t size, int32_t growthLow, int32_t growthHigh) {
    for (int32_t i = 0; i < count; i++) {
        Vec3f at = actor->position;
        at.y += rand_range(raiseLow, raiseHigh);
        const Vec3f aim = { rand_range(-8.0f, 8.0f), rand_range(4.0f, 10.0f), rand_range(-8.0f, 8.0f) };
        fx_burst_spawn(&at, &aim, kBurstColour, true, lifetime, 50.0f, size, rand_int_range(growthLow, growthHigh),
                       0);
    }
}

// Removes objects of the current map that are recorded as broken. It calls actor_remove directly,
// so no sounds, debris or flags come with it; a call for another map does nothing.
void object_break_remote(int32_t map) {
    if (map != map_current_id()) {
        return;
    }
    // Going from the last slot down means no entry is skipped even if a removal moves later ones
    // forward.
    for (int32_t slot = actor_array_count() - 1; slot >= 0; slot--) {
        ActorRecord* actor = actor_array_at(slot);
        if (actor == nullptr || marker_removed(actor->marker)) {
            continue;
        }
        const int32_t kind = marker_kind_get(actor->marker);
        // These two kinds are left in place whatever the record says.
        if (kind == 52 || kind == 102) {
            continue;
        }
        if (BreakObject_IsBroken(map, kind, actor->position.x, actor->position.y, actor->position.z)) {
            actor_remove(actor->marker);
        }
    }
}

// Breaks the object belonging to a progress flag, with its full effects. Flags outside the table
// are ignored, and so is a flag whose object is not on the current map.
void object_break_for_flag(int32_t progressFlag) {
    for (const FlagObject& row : kFlagObjects) {
        if (row.flag != progressFlag) {
            continue;
        }
        for (int32_t slot = 0; slot < actor_array_count(); slot++) {
            ActorRecord* actor = actor_array_at(slot);
            if (breakable(actor) && marker_kind_get(actor->marker) == row.kind && placement_matches(actor, row.placement)) {
                // Only the first match is broken. Going through object_break runs the same
                // effects, and sets the same flag, as a hit by the player.
                object_break(actor->marker, nullptr, 0);
                return;
            }
        }
        return;
    }
}

// Finds the object by kind and whole-number position, since no actor reference is passed in.
void object_break_at(int32_t markerKind, int32_t x, int32_t y, int32_t z) {
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        if (breakable(actor) && marker_kind_get(actor->marker) == markerKind &&
            static_cast<int32_t>(actor->position.x) == x && static_cast<int32_t>(actor->position.y) == y &&
            static_cast<int32_t>(actor->position.z) == z) {
            object_break(actor->marker, nullptr, 0);
            return;
        }
    }
}
