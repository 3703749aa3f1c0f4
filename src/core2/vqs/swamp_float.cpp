// The swamp's floating platform (actor 241): it bobs and wobbles on the water, tilts
// toward the player standing on it, dips when the player lands, holds a little lower
// while the player stands and springs back on leaving. On a path it fades out while it
// waits at a node (flickering) and fades back in when it moves on.
#include "core2/vqs/swamp.h"

#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/markers.h"
#include "core2/ch/playerprobe.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/world/cube.h"
#include "core2/zv/player.h"
#include "core2/zv/playerpredicates.h"

#include <bit>
#include <cmath>

namespace {

// Keeps a resting pose in the actor's local words and builds the visible pose from it on each
// update. The actor is put back at rest, the path and the fade states run on it, and the result is
// stored as the new rest. Bob, wobble, tilt and sink are then added on top. Collision leaves a
// touch bit that the next weight step uses up. Drawing goes by the alpha the fade states set.
enum FloatState {
    kShown = 1,
    kFadingOut = 2,
    kHidden = 3,
    kFadingIn = 4,
};

// Local words (floats).
enum Local {
    // SetUp clears from this word through kTouch in one loop, so a new word belongs inside that
    // span or needs its own reset, as kBobTime has.
    kTiltA,
    kTiltB,
    kTiltATarget,
    kTiltBTarget,
    kBob,
    kSink,
    kSinkTarget,
    kBaseX,
    kBaseY,
    kBaseZ,
    kBasePitch,
    kBaseYaw,
    kBaseRoll,
    kBobRate,
    kWobble,
    kYawWobble,
    // An integer count, not float bits, so Get and Set don't fit it; the same goes for kTouch.
    kFlicker,
    kTouch,
    kBobTime,
};

constexpr uint32_t kSetUp = 0x400u;
constexpr uint16_t kPropActive = 0x1000u;
constexpr uint32_t kTouchedBit = 0x4000u;
constexpr uint32_t kStandFlags = 256;
constexpr uint32_t kOnMark = 0x1u << 19;
constexpr uint32_t kOnMarks = 0xFu << 19;
constexpr int32_t kFlickerFrames = 15;
constexpr int32_t kPattern[] = { 0, 0, 0, 1, 1, 1 };
constexpr float kDegrees = 3.14159265f / 180.0f;

float Get(const ActorRecord* actor, int32_t word) {
    return std::bit_cast<float>(actor->local[word]);
}

void Set(ActorRecord* actor, int32_t word, float value) {
    actor->local[word] = std::bit_cast<uint32_t>(value);
}

// The draw asks for an alpha above 128: 171 passes and 85 fails, so the pattern blinks the
// platform on and off.
uint32_t PatternAlpha(int32_t entry) {
    return kPattern[entry] == 0 ? 171u : 85u;
}

void PropShown(ActorRecord* actor, bool shown) {
    if (Prop* prop = actor->marker->prop) {
        prop->flags = shown ? (prop->flags | kPropActive) : (prop->flags & ~kPropActive);
    }
}

void SetUp(ActorRecord* actor) {
    marker_collision_callbacks_set(actor->marker, overlay7_float_touched, actor->marker->collision1,
                                   actor->marker->collision2);
    for (int32_t word = kTiltA; word <= kTouch; word++) {
        actor->local[word] = 0;
    }
    // Degrees per second, drawn per platform, so neighbours fall out of step; 90 gives a 4 s
    // cycle.
    Set(actor, kBobRate, rand_range(80.0f, 100.0f));
    Set(actor, kBaseX, actor->position.x);
    Set(actor, kBaseY, actor->position.y);
    Set(actor, kBaseZ, actor->position.z);
    Set(actor, kBasePitch, actor->pitch);
    Set(actor, kBaseYaw, actor->yaw);
    Set(actor, kBaseRoll, actor->roll);
    actor->stateWord &= ~kOnMarks;
    Set(actor, kBobTime, 0.0f);
    actor->optionWord |= kSetUp;
}

// The fade through a path's waits.
// One frame of a flicker: shown at alpha until its frames are done, then state next.
void FlickerStep(ActorRecord* actor, int32_t next, uint32_t alpha) {
    PropShown(actor, true);
    Set(actor, kWobble, 1.0f);
    // Counts 0 to 14 set an alpha; the update that finds 15 changes the state and clears the
    // counter for the next fade.
    if (static_cast<int32_t>(actor->local[kFlicker]) == kFlickerFrames) {
        actor_state_set(actor, next);
        actor->local[kFlicker] = 0;
    } else {
        actor_alpha_set(actor, alpha);
        actor->local[kFlicker]++;
    }
}

void Fade(ActorRecord* actor) {
    const int32_t state = actor_state_get(actor);
    // The kind files this same update as its path handler, so the path has to be followed here,
    // before pathWait is tested.
    actor_path_follow_update(actor);
    const int32_t flicker = static_cast<int32_t>(actor->local[kFlicker]);
    switch (state) {
        case kShown:
            PropShown(actor, true);
            Set(actor, kWobble, 1.0f);
            actor_alpha_set(actor, 255);
            if (actor->pathWait != 0.0f) {
                actor_state_set(actor, kFadingOut);
            }
            break;
        case kFadingOut:
            // Gives 171 three times, then 85 three times, and repeats; the fade in reads the
            // pattern backwards and so begins with 85.
            FlickerStep(actor, kHidden, PatternAlpha(flicker % 6));
            break;
        case kHidden:
            PropShown(actor, false);
            Set(actor, kWobble, 0.0f);
            actor_alpha_set(actor, 0);
            if (actor->pathWait == 0.0f) {
                actor_state_set(actor, kFadingIn);
            }
            break;
        case kFadingIn:
            FlickerStep(actor, kShown, PatternAlpha(5 - flicker % 6));
            break;
        default:
            break;
    }
}

// The player's weight: tilt toward the player, dip on landing, hold while standing,
// rebound on leaving.
void Weight(ActorRecord* actor) {
    const bool wasOn = (actor->stateWord & kOnMark) != 0;
    // The touch bit ties the player to this platform; the other two tests would also hold on
    // another floor with the same flags.
    if (groundprobe_floor_flags() == kStandFlags && player_in_water_sinking() && (actor->local[kTouch] & kTouchedBit)) {
        Vec3f player;
        player_pos_get(&player);
        const float yaw = Get(actor, kBaseYaw) * kDegrees;
        const float dx = Get(actor, kBaseX) - player.x;
        const float dz = Get(actor, kBaseZ) - player.z;
        // Turns the offset between player and centre into the platform's own axes. With yaw 0 and
        // the player 80 units along +z, dz is -80 and the pitch target is 10; 80 along +x gives a
        // roll target of -10.
        Set(actor, kTiltATarget, -(std::sin(yaw) * dx + std::cos(yaw) * dz) * 0.125f);
        Set(actor, kTiltBTarget, (std::cos(yaw) * dx - std::sin(yaw) * dz) * 0.125f);
        // The landing target must lie beyond -20, or the easing would never cross that mark. From
        // 0, kSink runs -6.4, -11.5, -15.6, -18.9, -21.5, and then the target becomes -7.
        if (!wasOn) {
            Set(actor, kSinkTarget, -32.0f);
        } else if (Get(actor, kSink) < -20.0f) {
            Set(actor, kSinkTarget, -7.0f);
        }
        actor->stateWord = (actor->stateWord & ~kOnMarks) | kOnMark;
    } else {
        Set(actor, kTiltATarget, 0.0f);
        Set(actor, kTiltBTarget, 0.0f);
        // The landing in reverse: an overshoot toward 10, then 0 once kSink passes 5, six updates
        // after leaving from -7.
        if (wasOn) {
            Set(actor, kSinkTarget, 10.0f);
        } else if (Get(actor, kSink) > 5.0f) {
            Set(actor, kSinkTarget, 0.0f);
        }
        actor->stateWord &= ~kOnMarks;
    }
    // Contact has to set the bit again before the next update, or the player counts as gone.
    actor->local[kTouch] &= ~kTouchedBit;
}

} // namespace

void overlay7_float_touched(ActorMarker* marker, ActorMarker*, int32_t) {
    if (ActorRecord* actor = marker_get_actor(marker)) {
        actor->local[kTouch] |= kTouchedBit;
    }
}

void overlay7_float_update(ActorRecord* actor) {
    if (!(actor->optionWord & kSetUp)) {
        SetUp(actor);
    }
    const float dt = frametime_delta();
    // Takes last frame's bob, tilt and sink off before the path runs; otherwise they would be
    // saved into the rest pose below and pile up.
    actor->position = { Get(actor, kBaseX), Get(actor, kBaseY), Get(actor, kBaseZ) };
    actor->pitch = Get(actor, kBasePitch);
    actor->yaw = Get(actor, kBaseYaw);
    actor->roll = Get(actor, kBaseRoll);
    Fade(actor);
    Set(actor, kBaseX, actor->position.x);
    Set(actor, kBaseY, actor->position.y);
    Set(actor, kBaseZ, actor->position.z);
    Set(actor, kBasePitch, actor->pitch);
    Set(actor, kBaseYaw, actor->yaw);
    Set(actor, kBaseRoll, actor->roll);
    Set(actor, kBobTime, Get(actor, kBobTime) + dt);
    Weight(actor);
    const float a = Get(actor, kBobRate) * Get(actor, kBobTime) * kDegrees;
    // Height and yaw share the sine while pitch takes the cosine: at the top of the bob, 10 units
    // up, yaw is at its full 2 and the pitch wobble at 0.
    Set(actor, kBob, 10.0f * std::sin(a));
    Set(actor, kWobble, 4.5f * std::cos(a));
    Set(actor, kYawWobble, 2.0f * std::sin(a));
    actor->position.y = Get(actor, kBaseY) + Get(actor, kSink) + Get(actor, kBob);
    // Closes a fixed share of the gap per update, whatever dt is: half of it in about nine updates
    // for the tilts, about three for the sink.
    Set(actor, kTiltB, Get(actor, kTiltB) + (Get(actor, kTiltBTarget) - Get(actor, kTiltB)) * 0.075f);
    Set(actor, kTiltA, Get(actor, kTiltA) + (Get(actor, kTiltATarget) - Get(actor, kTiltA)) * 0.075f);
    Set(actor, kSink, Get(actor, kSink) + (Get(actor, kSinkTarget) - Get(actor, kSink)) * 0.2f);
    actor->yaw = Get(actor, kBaseYaw) + Get(actor, kYawWobble);
    actor->roll = Get(actor, kBaseRoll) + Get(actor, kTiltB);
    actor->pitch = Get(actor, kBasePitch) + Get(actor, kWobble) + Get(actor, kTiltA);
}

void overlay7_float_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    const uint32_t alpha = (actor->fadeWord >> ACTOR_ALPHA_SHIFT) & ACTOR_ALPHA_MASK;
    if (Get(actor, kWobble) != 0.0f && alpha > 128) {
        actor_draw(marker, gfx, mtx, vtx);
    }
}
