// The switches of map 39 (actor 278): a hit presses a switch once; its press counts
// down event a, and the co-op team shares the presses through puzzle step 12.
#include "core2/zp/race_internal.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/markers.h"
#include "core2/fx/particle.h"
#include "core2/fx/particle_presets.h"
#include "core2/model/modelrender.h"
#include "core2/zv/player.h"
#include "port/Network/KelstoGame.h"

using namespace race;

namespace {

// Carries each switch from kUp through kPressing to kDown, on a player's hit or on a puzzle step
// already marked by the team. Either way Press leaves kUp, and both paths act only in kUp, so one
// switch counts down event a once per visit. The update then marks the step for the team and, when
// the press animation is nearly over, settles the switch in kDown.
enum SwitchState : int32_t { kUp = 1, kPressing = 2, kDown = 3 };

constexpr int32_t kPuzzle = 12;
constexpr uint32_t kPitchSetUp = 0x400u;
constexpr int32_t kBurstCount = 12;
constexpr int32_t kBurstColour[3] = { 225, 225, 245 };
constexpr EmitterFullPreset kBurstMotion = { { -300, 350, -300 }, { 300, 800, 300 }, { 0, -800, 0 },
                                             { 0, -800, 0 },      { -50, -50, -50 }, { 50, 50, 50 } };
constexpr EmitterScalePreset kBurstSize = { { 0.4f, 0.6f }, { 1.8f, 3.6f }, { 0.0f, 0.01f }, { 0.5f, 1.4f },
                                            0.0f, 0.01f };

// Whole units serve as the switch's key in the puzzle step. Asking and marking both go through
// this cast, so they agree on the same key: -10.6 becomes -10 in both.
Vec3i PuzzlePlace(const ActorRecord* actor) {
    return { static_cast<int32_t>(actor->position.x), static_cast<int32_t>(actor->position.y),
             static_cast<int32_t>(actor->position.z) };
}

void Press(ActorRecord* actor) {
    actor_state_play_at(actor, kPressing, 0.01f, 1);
    actor->marker->slotWord &= ~MARKER_COLLIDABLE;
}

void Burst(ParticleEmitter* emitter, const Vec3f& at) {
    particle_emitter_set_color(emitter, kBurstColour);
    particle_emitter_set_model(emitter, 1792);
    particle_emitter_set_position(emitter, &at);
    particle_emitter_apply_full_preset(emitter, &kBurstMotion);
    particle_emitter_apply_scale_preset(emitter, &kBurstSize);
    particle_emitter_spawn(emitter, kBurstCount);
}

} // namespace

void collect_switch_hit(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor_state_get(actor) != kUp) {
        return;
    }
    ParticleEmitter* emitter = particle_emitter_new(kBurstCount);
    Vec3f player;
    player_pos_get(&player);
    Press(actor);
    music_track_play(43, 28000);
    sfx_play_packed(creature::Packed(144, 32000 / 32, 1023));
    overlay9_collect_event_a_count_down();
    // The burst is optional: without an emitter the press has still been counted.
    if (emitter != nullptr) {
        Burst(emitter, player);
    }
}

void collect_switch_update(ActorRecord* actor) {
    marker_collision_callbacks_set(actor->marker, nullptr, nullptr, collect_switch_hit);
    DrawDeferred(actor, true);
    actor->marker->slotWord |= MARKER_COLLIDABLE;
    if (!(actor->optionWord & kPitchSetUp)) {
        actor->optionWord |= kPitchSetUp;
        const uint32_t parameter = (actor->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK;
        // Applied once, guarded by kPitchSetUp, since it adds to the pitch. The signed cast lets a
        // parameter of 0 tilt by -1; 91 tilts by 90.
        actor->pitch += static_cast<float>(static_cast<int32_t>(parameter) - 1);
    }
    // A switch that starts out down has to count again, because event a's set-up puts the count
    // back to 3.
    if (FirstFrame(actor) && actor_state_get(actor) == kDown) {
        overlay9_collect_event_a_count_down();
    }
    const Vec3i at = PuzzlePlace(actor);
    if (actor_state_get(actor) == kUp && PuzzleStep_IsStepDone(kPuzzle, at.x, at.y, at.z)) {
        Press(actor);
        overlay9_collect_event_a_count_down();
    }
    // Runs on each update out of kUp, so it covers hits, team presses and switches that started
    // down.
    if (actor_state_get(actor) != kUp) {
        PuzzleStep_MarkStep(kPuzzle, at.x, at.y, at.z);
    }
    if (actor_state_get(actor) == kPressing && actor_anim_crossed(actor, 0.99f)) {
        actor_state_play_at(actor, kDown, 0.99f, 0);
    }
}

void collect_switch_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    // The pressed look waits for kDown; during kPressing the switch is still drawn as up.
    model_draw_selector_set(1, actor_state_get(actor) == kDown ? 1 : 0);
    model_draw_selector_set(2, model_draw_selector_get(1) == 0 ? 1 : 0);
    actor_draw(marker, gfx, mtx, vtx);
}
