// The running-shoes and wading-boots pads: drawn and usable while available, dim until
// their move is known, gone from the moment the player takes the item until a short
// cool-down after the item ran out. The shoes' pad circles its home point.
#include "core2/ch/trainerpads.h"

#include "core1/math_trig.h"
#include "core1/sfxplayer.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/gc/dialog.h"
#include "core2/level/levelspecificflags.h"
#include "core2/ch/shared_actors.h"
#include "core2/state/timerslot.h"
#include "core2/zv/movestate.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <cmath>

namespace {

enum State {
    kAvailable = 0,
    kInUse = 1,
    kWaiting = 2,
    kCoolingDown = 3,
};

// One sound of the pad's animation: it plays in the update in which the animation crosses the
// phase.
struct PadSound {
    float phase;
    uint32_t request;
};

// Everything in which the two pads differ; the functions below run the same states for both. Only
// the first soundCount entries of sounds are read.
struct PadKind {
    bool circles;
    int32_t ability;
    int32_t timerSlot;
    int32_t flag;
    int32_t text;
    float coolDown;
    PadSound sounds[2];
    int32_t soundCount;
};

// Packs the id into bits 0 to 10, the volume into bits 11 to 20 and the pitch from bit 21 up.
// Nothing is masked, so an id above 2047 or a volume above 1023 would spill into the next field.
constexpr uint32_t Packed(uint32_t id, uint32_t volume, uint32_t pitch) {
    return id | (volume << 11) | (pitch << 21);
}

constexpr PadKind kShoes = { true, 17, 3, 15, 3492, 1.0f, { { 0.38f, Packed(8, 218, 1636) }, { 0.88f, Packed(8, 218, 1636) } }, 2 };
constexpr PadKind kBoots = { false, 14, 2, 16, 3493, 1.5f, { { 0.25f, Packed(1010, 718, 1432) }, {} }, 1 };

constexpr uint32_t kFirstUpdate = 0x400u;
constexpr uint32_t kAvailableShift = 19;
constexpr uint32_t kAvailableMask = 0xFu;
constexpr int32_t kLessonFlag = 26;
constexpr uint32_t kLessonNode = 1;
constexpr int32_t kFlagIntro = 1;
constexpr int32_t kFlagParade = 31;
constexpr int32_t kHookShoesNear = 25;
constexpr float kShoesNear = 2000.0f;
constexpr float kHintRadius = 250.0f;
constexpr float kCircleRadius = 40.0f;
constexpr float kCircleStep = 2.3f;
constexpr uint32_t kAlphaKnown = 255;
constexpr uint32_t kAlphaUnknown = 135;
// Two distances in one word: 600 in the low half, 1500 in the high half.
constexpr uint32_t kSoundDistances = 600u | (1500u << 16);

// Availability is a four-bit field of its own in the state word, apart from the state number;
// drawing and use go by this field, the update by the state.
bool Available(const ActorRecord* pad) {
    return ((pad->stateWord >> kAvailableShift) & kAvailableMask) != 0;
}

void AvailableSet(ActorRecord* pad, bool on) {
    pad->stateWord = (pad->stateWord & ~(kAvailableMask << kAvailableShift)) | ((on ? 1u : 0u) << kAvailableShift);
}

// The timer: the shoes keep it in the third velocity component, the boots in the second.
float& Timer(ActorRecord* pad, const PadKind& kind) {
    // The shoes cannot use the second component because Circle keeps its angle there. The result
    // is a reference, so callers count down the stored value itself.
    return kind.circles ? pad->velocity.z : pad->velocity.y;
}

// Hides the pad at once and starts the first delay, 1 second for the shoes and 1.5 for the boots,
// before the item's timer is looked at.
void Reset(ActorRecord* pad, const PadKind& kind) {
    actor_state_set(pad, kInUse);
    AvailableSet(pad, false);
    Timer(pad, kind) = kind.coolDown;
}

bool LessonRunning() {
    return flags_level_get(kLessonFlag) != 0;
}

void FirstUpdate(ActorRecord* pad, const PadKind& kind) {
    pad->optionWord |= kFirstUpdate;
    // The home point is kept in the three fade fields, because Circle overwrites the position on
    // each run and needs a fixed centre.
    if (kind.circles) {
        pad->fadeDuration = pad->position.x;
        pad->fadeElapsed = pad->position.y;
        pad->fadeSpare = pad->position.z;
        pad->velocity.y = 0.0f;
    }
    // The starting yaw is a parameter that pad_get_param returns later, so it must be saved before
    // Circle turns the pad.
    pad->velocity.x = pad->yaw;
    // With either flag set the pad still enters state kAvailable, but with its field clear:
    // Offered runs, yet the pad is neither drawn nor usable.
    AvailableSet(pad, !flags_global_get(kFlagParade) && !flags_global_get(kFlagIntro));
    actor_state_set(pad, kAvailable);
}

// States 1-3: the short delay, the wait for the player's item to run out, the cool-down.
void Unavailable(ActorRecord* pad, const PadKind& kind) {
    float& timer = Timer(pad, kind);
    switch (actor_state_get(pad)) {
        case kInUse:
            // While this delay runs the timer slot is not read, so a slot that still stands at
            // zero just after the reset cannot end the wait early.
            timer -= frametime_delta();
            if (timer <= 0.0f) {
                actor_state_set(pad, kWaiting);
            }
            break;
        case kWaiting:
            if (timer_slot_remaining(kind.timerSlot) == 0.0f) {
                timer = kind.coolDown;
                actor_state_set(pad, kCoolingDown);
            }
            break;
        default:
            timer -= frametime_delta();
            if (timer <= 0.0f) {
                // The field and the state change together: the pad can be drawn and used from here
                // on, and Offered runs from the next update.
                AvailableSet(pad, true);
                actor_state_set(pad, kAvailable);
            }
            break;
    }
}

void Circle(ActorRecord* pad) {
    // The angle is in degrees. At 0 the pad stands 40 units from home along z, at 90 it stands 40
    // units along x; the height stays that of the home point.
    const float radians = pad->velocity.y * static_cast<float>(M_PI) / 180.0f;
    pad->position = { pad->fadeDuration + std::sin(radians) * kCircleRadius, pad->fadeElapsed,
                      pad->fadeSpare + std::cos(radians) * kCircleRadius };
    // The step is per update and not scaled by the frame time: 2.3 degrees a time makes a full
    // circle in about 157 updates.
    pad->velocity.y += kCircleStep;
    pad->yaw = math_angle_wrap_360(pad->velocity.y + 90.0f);
}

void Offered(ActorRecord* pad, const PadKind& kind) {
    const bool lesson = LessonRunning();
    // Only the shoes outside the lesson ask the hook, whose default answer is whether the player
    // is within 2000 units. A false answer skips the whole update: hint, alpha, sounds and
    // circling.
    if (kind.circles && !lesson &&
        !PortEnhancements_VanillaBehavior(kHookShoesNear, actor_player_within(pad, kShoesNear), pad)) {
        return;
    }
    // The flag is set only when the dialog really started, so a refused line is tried again on the
    // next update.
    if (actor_player_within_active(pad, kHintRadius) && !flags_global_get(kind.flag) &&
        player_transform_get() == 1 && dialog_start(kind.text, 0, nullptr, nullptr, nullptr, nullptr)) {
        flags_global_set(kind.flag, 1);
    }
    // Set anew on each run, so the pad brightens as soon as the move is learnt.
    actor_alpha_set(pad, ability_test_bit(kind.ability) ? kAlphaKnown : kAlphaUnknown);
    for (int32_t i = 0; i < kind.soundCount; i++) {
        if (!actor_anim_crossed(pad, kind.sounds[i].phase)) {
            continue;
        }
        if (lesson) {
            sfx_play_packed(kind.sounds[i].request);
        } else {
            sfx_play_packed_at(kind.sounds[i].request, &pad->position, kSoundDistances);
        }
    }
    if (kind.circles) {
        Circle(pad);
    }
}

void PadUpdate(ActorRecord* pad, const PadKind& kind) {
    // While the lesson runs, only the pad whose radius field holds 1 is updated. The others stand
    // still, with their timers and even their first update put off.
    const uint32_t node = (pad->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK;
    if (LessonRunning() && node != kLessonNode) {
        return;
    }
    if ((pad->optionWord & kFirstUpdate) == 0) {
        FirstUpdate(pad, kind);
    }
    // A player who already has the move needs no hint; setting the flag before Offered runs keeps
    // the line from starting in this same update.
    if (!flags_global_get(kind.flag) && ability_test_bit(kind.ability)) {
        flags_global_set(kind.flag, 1);
    }
    if (actor_state_get(pad) != kAvailable) {
        Unavailable(pad, kind);
        return;
    }
    Offered(pad, kind);
}

} // namespace

void trainers_pad_update(ActorRecord* pad) {
    PadUpdate(pad, kShoes);
}

void boots_pad_update(ActorRecord* pad) {
    PadUpdate(pad, kBoots);
}

void pad_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    if (Available(marker_get_actor(marker))) {
        actor_draw(marker, gfx, mtx, vtx);
    }
}

bool pad_usable_ability17(ActorRecord* pad) {
    // Being available is not enough: before the move is known the pad is drawn dim but cannot be
    // used.
    return Available(pad) && ability_test_bit(kShoes.ability);
}

bool pad_usable_ability14(ActorRecord* pad) {
    return Available(pad) && ability_test_bit(kBoots.ability);
}

float pad_get_param(ActorRecord* pad) {
    return pad->velocity.x;
}

void pad_reset_a(ActorRecord* pad) {
    Reset(pad, kShoes);
}

void pad_reset_b(ActorRecord* pad) {
    Reset(pad, kBoots);
}

namespace {

// One row for each state from 0 to 3, all alike, so the states share one animation and speed.
const ActorStateAnim kShoesAnims[] = { { 214, 1.5f }, { 214, 1.5f }, { 214, 1.5f }, { 214, 1.5f } };
const ActorStateAnim kBootsAnims[] = { { 103, 0.7f }, { 103, 0.7f }, { 103, 0.7f }, { 103, 0.7f } };

} // namespace

const ActorDescriptor gSharedKind44 = { 0x38, 0x2C, 0x367, kAvailable, kShoesAnims, trainers_pad_update,
                                        actor_path_step, pad_draw, 0, 0, 0.0f, 0 };
const ActorDescriptor gSharedKind101 = { 0x11, 0x65, 0x366, kAvailable, kBootsAnims, boots_pad_update,
                                         actor_path_step, pad_draw, 0, 0, 0.0f, 0 };
