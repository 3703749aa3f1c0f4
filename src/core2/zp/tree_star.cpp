// The tree star of map 83 (actor 832): arriving after the tree challenge, the player is
// held and watches the star sparkle and vanish, then goes back to map 39 at entrance
// 13. The sparkle marks bit 1 of puzzle 10 for the co-op room; a partner's bit lights
// the tree here too and sends the star away.
#include "core2/zp/race_internal.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/markers.h"
#include "core2/fx/particle.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/levelspecificflags.h"
#include "core2/state/delaycall.h"
#include "core2/state/gameloop.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Network/KelstoGame.h"

using namespace race;

namespace {

// The first frame settles the star's course: it is removed, it starts a timed scene for the
// arriving player, or it stays and waits. While it waits, later frames only look for the partner's
// bit. Both the scene and the partner's bit end in Sparkle, which marks the star through its
// counter. Local word 0 and that counter together keep the two paths from sparkling twice.
constexpr int32_t kHookTreeStar = 117;
constexpr int32_t kPiece = 47;
constexpr int32_t kCompleteFlag = 41;
constexpr int32_t kStarMap = 83;
constexpr int32_t kStarPuzzle = 10;
// This is a mask and not a bit index: puzzle bits of 5 contain it, bits of 4 do not.
constexpr int32_t kSparkledBit = 1;
constexpr int32_t kReturnMap = 39;
constexpr int32_t kReturnEntrance = 13;
// Local word 0: the star was arrived at after the challenge.
constexpr int32_t kArrived = 0;

bool SparkledByTeam() {
    return (PuzzleStep_GetBitsForMap(kStarMap, kStarPuzzle) & kSparkledBit) != 0;
}

void CompleteFlagSet() {
    // The flag is written only when it is still clear, so repeated calls change nothing.
    if (!flags_level_get(kCompleteFlag)) {
        flags_level_set(kCompleteFlag, 1);
    }
}

void Stars(const Vec3f& at) {
    ParticleEmitter* emitter = particle_emitter_new(10);
    if (emitter == nullptr) {
        return;
    }
    particle_emitter_set_sprite(emitter, 1235);
    particle_emitter_set_position(emitter, &at);
    // The stars are thrown up at 300 to 600 against a pull of 1000, so they climb between 45 and
    // 180 before they fall and bounce.
    particle_emitter_set_velocity_range(emitter, -300.0f, 350.0f, -300.0f, 300.0f, 600.0f, 300.0f);
    particle_emitter_set_acceleration_range(emitter, 0.0f, -1000.0f, 0.0f, 0.0f, -1000.0f, 0.0f);
    particle_emitter_set_spawn_offset_range(emitter, -100.0f, 0.0f, -100.0f, 100.0f, 200.0f, 100.0f);
    particle_emitter_set_spin_range(emitter, 100.0f, 100.0f, 100.0f, 250.0f, 250.0f, 250.0f);
    particle_emitter_set_scale_range(emitter, 0.2f, 0.4f);
    particle_emitter_set_end_scale_range(emitter, 0.0f, 0.0f);
    particle_emitter_set_interval_range(emitter, 0.0f, 0.02f);
    particle_emitter_set_lifetime_range(emitter, 2.2f, 2.2f);
    particle_emitter_set_fade(emitter, 0.0f, 0.3f);
    particle_emitter_set_bounce_damping(emitter, 0.6f);
    particle_emitter_set_draw_flags(emitter, 0);
    particle_emitter_set_bounce_pitch(emitter, 1.0f, 1.3f);
    particle_emitter_set_bounce_sound(emitter, 123, 8000);
    particle_emitter_spawn(emitter, 10);
}

void Glow(const Vec3f& at) {
    constexpr int32_t kColour[3] = { 220, 220, 230 };
    ParticleEmitter* emitter = particle_emitter_new(6);
    if (emitter == nullptr) {
        return;
    }
    particle_emitter_set_model(emitter, 1792);
    particle_emitter_set_color(emitter, kColour);
    particle_emitter_set_position(emitter, &at);
    particle_emitter_set_velocity_range(emitter, -200.0f, 0.0f, -200.0f, 200.0f, 200.0f, 200.0f);
    // The pull is slight, about 16 of fall over the longest life of 1.8, so the glow drifts while
    // it grows from 0.6 to 0.8 up to 1.0 to 1.4.
    particle_emitter_set_acceleration_range(emitter, 0.0f, -10.0f, 0.0f, 0.0f, -10.0f, 0.0f);
    particle_emitter_set_spawn_offset_range(emitter, -50.0f, 0.0f, -50.0f, 50.0f, 200.0f, 50.0f);
    particle_emitter_set_scale_range(emitter, 0.6f, 0.8f);
    particle_emitter_set_end_scale_range(emitter, 1.0f, 1.4f);
    particle_emitter_set_interval_range(emitter, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(emitter, 1.2f, 1.8f);
    particle_emitter_set_fade(emitter, 0.0f, 0.01f);
    particle_emitter_spawn(emitter, 6);
}

// Stars and Glow return quietly when they get no emitter; the sound, the counter and the puzzle
// bit still follow, so progress does not hang on the particles.
void Sparkle(ActorRecord* star) {
    Stars(star->position);
    Glow(star->position);
    sfx_play_id(182);
    music_track_play(45, 28000);
    // The update tests this mark. Without it a star sent off by a partner's bit would sparkle
    // again on every frame, as the bit stays set.
    CounterSet(star, 1);
    PuzzleStep_AddBits(kStarPuzzle, kSparkledBit);
}

void SparkleLater(uint64_t marker) {
    // The marker travels as an integer and its actor is looked up only now, because the star may
    // have gone during the wait; then nothing happens.
    if (ActorRecord* star = marker_get_actor(reinterpret_cast<ActorMarker*>(marker))) {
        Sparkle(star);
    }
}

void ReturnLater(uint64_t marker) {
    music_map_suspend_location();
    // The map change is requested before the star is looked up, so the player, whose control was
    // locked for the scene, goes back even if the star is gone.
    gameloop_map_change_request(kReturnMap, kReturnEntrance, 0);
    if (marker_get_actor(reinterpret_cast<ActorMarker*>(marker)) != nullptr) {
        actor_remove(reinterpret_cast<ActorMarker*>(marker));
    }
}

void FirstFrameOf(ActorRecord* star) {
    // The order matters: a collected piece or a bit already set removes the star before the level
    // flag is looked at, so the player is not held for a scene that is over.
    if (puzzlepiece_is_collected(kPiece)) {
        actor_remove(star->marker);
    } else if (SparkledByTeam()) {
        CompleteFlagSet();
        actor_remove(star->marker);
    } else if (flags_level_get(kCompleteFlag)) {
        star->local[kArrived] = 1;
        delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
        delay_static_camera(0.0f, 0);
        // The sparkle comes at 0.6 and the return at 2.5, which leaves 1.9 to watch it.
        delay_call_1(0.6f, SparkleLater, reinterpret_cast<uint64_t>(star->marker));
        delay_call_1(2.5f, ReturnLater, reinterpret_cast<uint64_t>(star->marker));
    }
}

} // namespace

void tree_star_update(ActorRecord* star) {
    // When the hook answers false, nothing of the star runs in that frame, its first-frame choice
    // included.
    if (!PortEnhancements_VanillaBehavior(kHookTreeStar, 1, star)) {
        return;
    }
    DrawDeferred(star, true);
    marker_collidable_clear(star);
    if (FirstFrame(star)) {
        FirstFrameOf(star);
        // The star may just have been removed, so the frame ends here.
        return;
    }
    // An arrived star is left to its delayed call; otherwise a partner's bit coming in during the
    // 0.6 wait would make it sparkle twice.
    if (star->local[kArrived] == 0 && Counter(star) != 1 && SparkledByTeam()) {
        CompleteFlagSet();
        Sparkle(star);
    }
}
