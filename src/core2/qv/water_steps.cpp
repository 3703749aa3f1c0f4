// The water steps of the pyramid: the water surface stands at one of four heights, the
// water step saved in progress bits 248-249. One sliding gate serves each of the steps
// 0 to 2; while the player holds the floor plate the current step's gate slides from
// side to side, and its third hit breaks it: the water rises one step at once, the step
// is written 3.5 s later, and the next gate comes out.
#include "core2/qv/desert.h"
#include "core2/qv/desert_internal.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core1/vec3.h"
#include "core1/zvmotor.h"
#include "core2/actor/actor_draw.h"
#include "core2/level/world_actors.h"
#include "core2/nc/camera_static.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"

#include <cmath>

using namespace desert;

namespace {

// Three kinds of actor work together here: the water surface, the sliding gates and the floor
// plate. The plate feeds a short hold counter that the gates read, and the saved water step
// decides which gate is out. A broken gate raises the surface directly and saves the next step
// after a delay; the next gate, hidden until then, sees the new step in its own update and comes
// out. Gate and surface keep their progress in local words, and sPlateHold is the one variable
// they share through the file.
constexpr int32_t kSurfaceId = 797;
constexpr int32_t kFirstGateId = 645;
constexpr int32_t kGateCount = 3;
constexpr int32_t kTopStep = 3;
// Shorter than kStepWriteDelay, so a rise begun by a broken gate is normally over before the new
// step is saved and the next gate starts to move.
constexpr float kRiseSeconds = 3.0f;
constexpr float kSlideReach = 300.0f;
constexpr float kHiddenDepth = -600.0f;
constexpr int32_t kGateAnim = 240;
constexpr int32_t kSlideSound = 1004;
constexpr int32_t kRumbleSound = 1014;
constexpr int32_t kTrackHit = 43;
constexpr int32_t kTrackDone = 45;
constexpr int32_t kHitsToBreak = 3;
constexpr float kStepWriteDelay = 3.5f;
// Frames the plate counts as held after the player last touched it.
constexpr int32_t kHoldFrames = 5;

// A gate starts hidden, coming out or removed, depending on the saved step. Waiting and the two
// sliding states alternate as the plate is held and let go; the third hit leads through breaking
// and retreating to removed.
enum GateState {
    kGateNew = 0,
    kGateHidden = 1,
    kGateComingOut = 2,
    kGateWaiting = 3,
    kGateSlidingBack = 4,
    kGateSliding = 5,
    kGateBreaking = 6,
    kGateRetreating = 7,
    kGateRemoved = 8,
};

// Surface local words: rise progress (0 to 1), target step.
constexpr int32_t kRise = 0;
constexpr int32_t kTarget = 1;

// Gate local words: hit flag, slide sound slot, step, slide position t, the surface's
// marker (two words), home (three), wait timer, hits counted.
constexpr int32_t kHit = 0;
constexpr int32_t kSlideSlot = 1;
constexpr int32_t kStep = 2;
// Its range depends on the state: 0 to 1 while coming out or retreating, -1 to 1 while sliding.
constexpr int32_t kT = 3;
constexpr int32_t kSurface = 4;
constexpr int32_t kHome = 6;
constexpr int32_t kWait = 9;
// Cleared only on the gate's first update, so hits add up across pauses: two hits, a rest with the
// plate released and one more hit break the gate.
constexpr int32_t kHits = 10;

// The steps the three gates serve, by actor id - 645.
constexpr uint8_t kGateSteps[kGateCount] = { 0, 1, 2 };

// Zero means not held. It outlives the plate actor, which is why the plate's first update clears
// it.
uint8_t sPlateHold = 0;

uint32_t Packed(uint32_t sound, uint32_t volume, uint32_t pitch) {
    return creature::Packed(sound, volume / 32, pitch);
}

void PlayPacked(uint32_t sound, uint32_t volume, uint32_t pitch) {
    sfx_play_packed(Packed(sound, volume, pitch));
}

int32_t GateStep(const ActorRecord* gate) {
    return LocalInt(gate, kStep);
}

// The gate at home moved by offset, turned by its yaw.
void PlaceFromHome(ActorRecord* gate, const Vec3f& offset) {
    Vec3f turned;
    // The offset is in the gate's own axes: x runs along the slide and z in and out of hiding. The
    // position is rebuilt from home each time, so frame steps leave no drift.
    vec3f_rotate_y_deg(&turned, &offset, gate->yaw);
    const Vec3f home = LocalVec(gate, kHome);
    gate->position = { home.x + turned.x, home.y + turned.y, home.z + turned.z };
}

// Slot 0 stands for no sound. The word is cleared after the release, so a second call does not
// release a slot that may by then belong to another sound.
void SlideSoundRelease(ActorRecord* gate) {
    const auto slot = static_cast<uint8_t>(LocalInt(gate, kSlideSlot));
    if (slot != 0) {
        sfx_slot_release(slot);
        LocalIntSet(gate, kSlideSlot, 0);
    }
}

void SlideSoundStart(ActorRecord* gate) {
    const uint8_t slot = sfx_slot_alloc_sound(kSlideSound, 3);
    if (slot != 0) {
        sfx_slot_set_pitch(slot, 0.8f);
        // Starts silent; Slide sets the real volume from the gate's place and distance on the
        // following frames. If no slot was free, 0 is stored and the gate slides without sound.
        sfx_slot_set_volume(slot, 0);
        sfx_slot_play(slot);
    }
    LocalIntSet(gate, kSlideSlot, slot);
}

bool Sliding(int32_t state) {
    return state == kGateSlidingBack || state == kGateSliding;
}

// The animation the gate holds at rest, once its state-3 animation ends.
void RestAnimation(const ActorRecord* gate) {
    SkelPlay(gate, kGateAnim, 0.5f, 3.0f);
    if (SkeletalAnimPlayer* player = Skeleton(gate)) {
        skel_anim_time_set(player, 0.99f);
    }
    SkelMode(gate, SKEL_ANIM_ONCE);
}

void GateAnimation(const ActorRecord* gate) {
    SkelPlay(gate, kGateAnim, 1.0f, 3.0f);
    if (SkeletalAnimPlayer* player = Skeleton(gate)) {
        skel_anim_time_set(player, 0.27f);
    }
    SkelMode(gate, 4);
}

// Gets the step by value and needs no actor, so the delayed call still works after the gate has
// been removed.
void WriteStep(uint64_t step) {
    flags_progress_write_bits(kWaterStepFlag, static_cast<uint32_t>(step), 2);
}

// The broken gate's scene: the water rises now, the step is saved 3.5 s later, and the
// camera shows the next gate (or the last jingle plays) until the end time.
void Broken(const ActorRecord* gate) {
    // For steps 0 and 1 the camera goes to setup 22 or 23 at 3.5 s, just as the step is saved. The
    // next gate then needs 2 s to come out, until about 5.5 s, which fits before the end at 6.5 s.
    // Step 2 has no gate after it, so a track plays instead and the end comes at 6.0 s.
    const int32_t step = GateStep(gate);
    rumble_start(0.8f, 0.7f, 3.0f);
    if (ActorMarker* surface = LocalMarker(gate, kSurface)) {
        overlay4_water_level_raise(surface, step + 1);
    }
    PlayPacked(kRumbleSound, 28000, 716);
    PlayPacked(kRumbleSound, 28992, 920);
    PlayPacked(kRumbleSound, 29984, 1023);
    camera_static_use_setup(8);
    float end = 6.5f;
    if (step > 1) {
        delay_music_play(kStepWriteDelay, kTrackDone, 32767);
        end = 6.0f;
    } else {
        delay_static_camera(kStepWriteDelay, 22 + step);
    }
    delay_call_1(kStepWriteDelay, WriteStep, static_cast<uint64_t>(step + 1));
    delay_camera_reset(end);
    // Undoes the control lock taken on entry to kGateBreaking; the two must stay paired.
    delay_player_control(end, PLAYER_CONTROL_POP_LOCK);
}

// A new slide sound for a sliding state; from waiting, the animation comes to rest and
// the gate clanks.
void SlideInto(ActorRecord* gate, int32_t previous) {
    if (Sliding(previous)) {
        // The old slot has to go before a new one is stored over it, or it could no longer be
        // released.
        SlideSoundRelease(gate);
    }
    SlideSoundStart(gate);
    if (previous == kGateWaiting) {
        RestAnimation(gate);
        sfx_play_packed_at(Packed(222, 32672, 1023), &gate->position, 500u | (1500u << 16));
    }
}

// Into a sliding state (from waiting, or turning at an end of the slide); the hit flag
// stays, so a hit on the turning frame counts on the next.
void StartSliding(ActorRecord* gate, int32_t state) {
    DeferDraw(gate);
    Collidable(gate, true);
    SlideInto(gate, actor_state_get(gate));
    StateBits(gate, state);
}

float SlideVolumeFactor(float t) {
    const float a = std::fabs(t);
    return a < 0.8f ? 1.0f : 1.0f - (a - 0.8f) / 0.2f;
}

// One frame of a sliding gate; false when it turned at an end (nothing more this frame).
bool Slide(ActorRecord* gate, float dt) {
    const int32_t state = actor_state_get(gate);
    // t changes by 1 a second, so a sweep from -1 to 1 takes 2 s and covers 600 units.
    float t = LocalFloat(gate, kT) + (state == kGateSliding ? dt : -dt);
    if (t > 1.0f) {
        LocalFloatSet(gate, kT, 1.0f);
        // Overshoot is cut off at the end value. StartSliding is used because set_state would
        // clear the hit flag.
        StartSliding(gate, kGateSlidingBack);
        return false;
    }
    if (t < -1.0f) {
        LocalFloatSet(gate, kT, -1.0f);
        StartSliding(gate, kGateSliding);
        return false;
    }
    LocalFloatSet(gate, kT, t);
    PlaceFromHome(gate, { t * kSlideReach, 0.0f, 0.0f });
    const auto slot = static_cast<uint8_t>(LocalInt(gate, kSlideSlot));
    if (slot != 0) {
        sfx_slot_set_volume_by_distance(slot, static_cast<int32_t>(24000.0f * SlideVolumeFactor(t)), &gate->position,
                                        200.0f, 1500.0f);
    }
    if (!overlay4_plate_is_held()) {
        // Back to waiting with no time left to wait: the slide resumes as soon as the
        // plate is held again. The slide sound goes with the slide.
        SlideSoundRelease(gate);
        // Stored directly, because set_state would load a 3 s wait and restart the waiting
        // animation. t is kept, and the resumed slide heads for +1 whichever way it was going.
        StateBits(gate, kGateWaiting);
    }
    return true;
}

// The breaking state has no timer of its own: the animation's clock both cues the sounds and
// starts the retreat.
void BreakingSounds(const ActorRecord* gate) {
    const SkeletalAnimPlayer* player = Skeleton(gate);
    if (player == nullptr) {
        return;
    }
    if (skel_anim_passed(player, 0.28f) || skel_anim_passed(player, 0.7f)) {
        PlayPacked(76, 28000, 1023);
    }
    if (skel_anim_passed(player, 0.52f)) {
        PlayPacked(76, 28000, 920);
    }
    // A test with >= also catches a long frame that jumps past 0.81. It fires once, since the gate
    // leaves kGateBreaking here.
    if (skel_anim_time_get(player) >= 0.81f) {
        PlayPacked(151, 28000, 1023);
        overlay4_water_gate_set_state(const_cast<ActorRecord*>(gate), kGateRetreating);
    }
}

void GateFirstUpdate(ActorRecord* gate) {
    const int32_t water = overlay4_water_step_get();
    marker_free_callback_set(gate->marker, overlay4_water_gate_free);
    LocalIntSet(gate, kHits, 0);
    LocalMarkerSet(gate, kSurface, nullptr);
    LocalFloatSet(gate, kT, 0.0f);
    const int32_t index = actor_id_of(gate) - kFirstGateId;
    // Id 646 gives index 1 and so step 1; an id outside 645 to 647 falls back to step 3.
    LocalIntSet(gate, kStep, index >= 0 && index < kGateCount ? kGateSteps[index] : kTopStep);
    LocalVecSet(gate, kHome, gate->position);
    const int32_t step = GateStep(gate);
    // A gate for a later step stays at its home position, not collidable, until the saved step
    // reaches its own.
    if (step > water) {
        LocalIntSet(gate, kHit, 0);
        LocalFloatSet(gate, kWait, 0.0f);
        DrawNow(gate);
        Collidable(gate, false);
        SlideSoundRelease(gate);
        StateBits(gate, kGateHidden);
    } else if (step == water) {
        overlay4_water_gate_set_state(gate, kGateComingOut);
    } else {
        overlay4_water_gate_set_state(gate, kGateRemoved);
    }
}

// Runs from the height one step below the target, whatever the surface showed before. With target
// 1 and progress 0.5 it is 1375 + 350 * 0.5 = 1550.
float SurfaceHeight(const ActorRecord* surface) {
    const int32_t step = LocalInt(surface, kTarget);
    const float progress = LocalFloat(surface, kRise);
    const float from = overlay4_water_height(step - 1);
    return from + (overlay4_water_height(step) - from) * progress;
}

} // namespace

// Two bits hold 0 to 3, so kTopStep is the highest step that can be saved.
int32_t overlay4_water_step_get(void) {
    return static_cast<int32_t>(flags_progress_read_bits(kWaterStepFlag, 2));
}

float overlay4_water_height(int32_t step) {
    // Gives 1375, 1725, 2075 and 2425 for steps 0 to 3. The cast comes before the division, which
    // in whole numbers would give 0 for steps 1 and 2.
    return static_cast<float>(step) / 3.0f * 1050.0f + 1375.0f;
}

void overlay4_water_level_update(ActorRecord* actor) {
    if (FirstUpdate(actor)) {
        DeferDraw(actor);
        const int32_t step = overlay4_water_step_get();
        LocalIntSet(actor, kTarget, step);
        LocalFloatSet(actor, kRise, 1.0f);
        actor->position = { 67.0f, overlay4_water_height(step), 400.0f };
        StateBits(actor, 1);
    }
    switch (actor_state_get(actor)) {
        case 1:
            // Catches a saved step that moved on without a raise. After a broken gate the target
            // is already at the new step when it is saved, so the rise does not run twice.
            if (LocalInt(actor, kTarget) < overlay4_water_step_get()) {
                overlay4_water_level_raise(actor->marker, overlay4_water_step_get());
            }
            break;
        case 2: {
            const float progress = std::fmin(LocalFloat(actor, kRise) + frametime_delta() / kRiseSeconds, 1.0f);
            LocalFloatSet(actor, kRise, progress);
            actor->position.y = SurfaceHeight(actor);
            if (progress >= 1.0f) {
                StateBits(actor, 1);
            }
            break;
        }
        default:
            break;
    }
}

void overlay4_water_level_raise(ActorMarker* surface, int32_t step) {
    ActorRecord* actor = surface != nullptr ? marker_get_actor(surface) : nullptr;
    if (actor == nullptr) {
        return;
    }
    LocalFloatSet(actor, kRise, 0.0f);
    LocalIntSet(actor, kTarget, step);
    const int32_t source = sfx_source_new(kSlideSound);
    sfx_source_set_pitch_range(source, 0.7f, 0.9f, 0.03f);
    // The three times add up to 3.0, the same as kRiseSeconds; change them together.
    sfx_source_set_envelope(source, 0.3f, 2.4f, 0.3f);
    sfx_source_set_volumes(source, 32000, 32000, 0);
    StateBits(actor, 2);
}

void overlay4_water_level_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    // Goes by the target rather than the saved step, so the drawing changes as soon as the first
    // rise begins.
    if (actor != nullptr && LocalInt(actor, kTarget) != 0) {
        actor_draw(marker, gfx, mtx, vtx);
    } else {
        marker_model_draw_if_loaded(marker, gfx, mtx, vtx);
    }
}

void overlay4_water_gate_update(ActorRecord* actor) {
    if (FirstUpdate(actor)) {
        GateFirstUpdate(actor);
        return;
    }
    if (LocalMarker(actor, kSurface) == nullptr) {
        // Tried on each update until the surface is found, so the gate does not depend on the
        // surface being there first.
        if (ActorRecord* surface = actor_find_by_id(kSurfaceId)) {
            LocalMarkerSet(actor, kSurface, surface->marker);
        }
    }
    const int32_t water = overlay4_water_step_get();
    const int32_t step = GateStep(actor);
    if (actor_state_get(actor) != kGateRemoved) {
        if (step < water) {
            overlay4_water_gate_set_state(actor, kGateRemoved);
            return;
        }
        // This is how the next gate appears: nobody calls it, it notices that the saved step has
        // reached its own.
        if (actor_state_get(actor) == kGateHidden && step == water) {
            overlay4_water_gate_set_state(actor, kGateComingOut);
        }
    }
    const float dt = frametime_delta();
    switch (actor_state_get(actor)) {
        case kGateComingOut: {
            // Half the frame time makes this last 2 s. The offset shrinks from -600 to 0; at t =
            // 0.5 the gate is 300 units from home.
            float t = LocalFloat(actor, kT) + dt * 0.5f;
            if (t >= 1.0f) {
                t = 1.0f;
            }
            LocalFloatSet(actor, kT, t);
            PlaceFromHome(actor, { 0.0f, 0.0f, (1.0f - t) * kHiddenDepth });
            if (t >= 1.0f) {
                overlay4_water_gate_set_state(actor, kGateWaiting);
            }
            break;
        }
        case kGateWaiting: {
            const float wait = LocalFloat(actor, kWait);
            if (wait > 0.0f) {
                LocalFloatSet(actor, kWait, std::fmax(wait - dt, 0.0f));
            } else if (overlay4_plate_is_held()) {
                // Drops a hit taken while the gate was waiting, so only hits on a sliding gate
                // count.
                LocalIntSet(actor, kHit, 0);
                LocalFloatSet(actor, kWait, 0.0f);
                StartSliding(actor, kGateSliding);
            }
            break;
        }
        case kGateSlidingBack:
        case kGateSliding:
            if (!Slide(actor, dt)) {
                return;
            }
            break;
        case kGateBreaking:
            BreakingSounds(actor);
            break;
        case kGateRetreating: {
            const float t = LocalFloat(actor, kT) + dt * 0.5f;
            LocalFloatSet(actor, kT, t);
            if (t > 1.0f) {
                overlay4_water_gate_set_state(actor, kGateRemoved);
                return;
            }
            PlaceFromHome(actor, { 0.0f, 0.0f, t * kHiddenDepth });
            break;
        }
        default:
            break;
    }
    // The state is read again because Slide may just have put the gate back to waiting. The hit
    // then goes uncounted and is cleared when the slide restarts.
    if (LocalInt(actor, kHit) != 0 && Sliding(actor_state_get(actor))) {
        LocalIntSet(actor, kHit, 0);
        const int32_t hits = LocalInt(actor, kHits) + 1;
        LocalIntSet(actor, kHits, hits);
        if (hits >= kHitsToBreak) {
            // Entering kGateBreaking plays the hit track itself, so it is started here only for
            // the first and second hit.
            overlay4_water_gate_set_state(actor, kGateBreaking);
        } else {
            music_track_play(kTrackHit, 28000);
        }
    }
}

// Clears the hit flag and the wait on every change, so a state that needs a wait sets it further
// down. Sound and animation are settled from the previous state before the new one is stored.
void overlay4_water_gate_set_state(ActorRecord* actor, int32_t state) {
    const int32_t previous = actor_state_get(actor);
    LocalIntSet(actor, kHit, 0);
    LocalFloatSet(actor, kWait, 0.0f);
    // Makes a gate collidable again when it comes out of hiding, where the first update had turned
    // that off.
    if (state != kGateHidden) {
        DeferDraw(actor);
        Collidable(actor, true);
    }
    if (Sliding(state)) {
        SlideInto(actor, previous);
    } else {
        if (Sliding(previous)) {
            SlideSoundRelease(actor);
        }
        if (previous == kGateWaiting && state != kGateWaiting) {
            RestAnimation(actor);
        }
    }
    switch (state) {
        case kGateComingOut:
            GateAnimation(actor);
            LocalFloatSet(actor, kT, 0.0f);
            LocalVecSet(actor, kHome, actor->position);
            if (previous == kGateHidden) {
                rumble_start_envelope(0.6f, 0.6f, 1.0f, 0.0f, 1.3f, 0.0f);
                delay_sfx_play(1.0f, kRumbleSound, 0.8f, 30000);
            }
            break;
        case kGateWaiting:
            LocalFloatSet(actor, kWait, 3.0f);
            GateAnimation(actor);
            break;
        case kGateBreaking:
            delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
            SkelPlay(actor, kGateAnim, 0.0f, 3.0f);
            music_track_play(kTrackHit, 28000);
            break;
        case kGateRetreating:
            LocalFloatSet(actor, kT, 0.0f);
            // Home becomes the place where the gate was broken, so it backs away from there and
            // does not jump to the middle of its slide.
            LocalVecSet(actor, kHome, actor->position);
            rumble_start(0.7f, 0.5f, 1.3f);
            PlayPacked(kRumbleSound, 29984, 818);
            break;
        case kGateRemoved:
            // Only a gate that has finished retreating sets off the scene; one removed from
            // another state goes quietly. Broken reads the gate's step and surface, so it runs
            // before actor_remove.
            if (previous == kGateRetreating) {
                Broken(actor);
            }
            StateBits(actor, state);
            actor_remove(actor->marker);
            return;
        default:
            break;
    }
    StateBits(actor, state);
}

void overlay4_water_gate_free(ActorRecord* actor) {
    LocalIntSet(actor, kHit, 0);
    LocalFloatSet(actor, kWait, 0.0f);
    DeferDraw(actor);
    Collidable(actor, true);
    // The sound and the animation are wound up by the old state, so kGateNew is stored last. The
    // next first update then picks the state afresh from the saved step.
    if (Sliding(actor_state_get(actor))) {
        SlideSoundRelease(actor);
    }
    if (actor_state_get(actor) == kGateWaiting) {
        RestAnimation(actor);
    }
    StateBits(actor, kGateNew);
}

void overlay4_water_gate_hit(ActorMarker* gate) {
    if (ActorRecord* actor = gate != nullptr ? marker_get_actor(gate) : nullptr) {
        // Only raises a flag, which the gate's update counts later, so several hits before that
        // update count as one.
        LocalIntSet(actor, kHit, 1);
    }
}

void egg_hit_kind187(ActorMarker* target) {
    overlay4_water_gate_hit(target);
}

void overlay4_plate_update(ActorRecord* actor) {
    if (FirstUpdate(actor)) {
        // Sets only the first of the three callbacks and passes the other two back as they were.
        marker_collision_callbacks_set(actor->marker, overlay4_plate_touched, actor->marker->collision1,
                                       actor->marker->collision2);
        sPlateHold = 0;
        // At step 3 all three gates are gone and the plate has nothing left to move.
        if (overlay4_water_step_get() == kTopStep) {
            actor_remove(actor->marker);
        }
        return;
    }
    if (sPlateHold > 0) {
        sPlateHold--;
    }
}

void overlay4_plate_touched(ActorMarker*, ActorMarker*, int32_t) {
    // Each touch refills the counter and each plate update takes one off. After a last touch it
    // runs 5, 4, 3, 2, 1, 0, so a gap of a few frames between touches does not stop the slide.
    sPlateHold = kHoldFrames;
}

bool overlay4_plate_is_held(void) {
    return sPlateHold != 0;
}
