// The snake in the charmer's basket (actor 284): it stirs when a hit is counted, rises
// 33 frames after the charmer starts his tune, stays up 295 frames for the player to
// climb, then sinks, and the count starts again from 0.
#include "core2/qv/desert.h"
#include "core2/qv/desert_internal.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_draw.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/climbtarget.h"
#include "core2/level/world_actors.h"
#include "core2/state/flags_bitfield.h"
#include "core2/zv/player.h"

using namespace desert;

namespace {

// Runs one actor as a state machine whose timers and last seen counter value sit in the actor's
// own record. The update function hands the busier states to helpers, and the draw function
// measures the player against the snake and offers the climb. Hits and the go-ahead come from the
// charmer's module through its counter and done signal, and the snake answers with the basket
// raise signal. As it begins to sink it sets the counter back to 0, which also frees the charmer
// from his wait, so that step closes the round for both actors.
enum SnakeState { kDown = 1, kStirring = 2, kAboutToRise = 3, kRising = 4, kUp = 5, kSinking = 6 };

constexpr int32_t kStirEveryFrames = 15;
constexpr int32_t kRiseDelay = 33;
constexpr int32_t kUpFrames = 295;
constexpr int32_t kAlwaysStirFlag = 193;
constexpr int32_t kStoppedMode = 3;
constexpr int32_t kLoopingSlotMode = 3;
constexpr uint32_t kPitchOne = 1023;
constexpr float kClimbReach = 45.0f;
constexpr float kClimbValue = 20.0f;
constexpr uint8_t kClimbKind = 2;
constexpr int32_t kTopNode = 5;

// Local words: the counter value last reacted to, the sound slot's pitch, a frame count
// and the frames risen.
constexpr int32_t kLastSeen = 0;
// Holds a float, while the other three words hold integers, so it must go through LocalFloat and
// LocalFloatSet.
constexpr int32_t kPitch = 1;
constexpr int32_t kFrames = 2;
constexpr int32_t kRisen = 3;

void SlotTake(ActorRecord* snake, int32_t sound, float pitch) {
    // SoundSlotTake makes the same test, but without it here the pitch word would be overwritten
    // while an earlier sound still holds the slot.
    if (SoundSlot(snake) != 0) {
        return;
    }
    SoundSlotTake(snake, sound, kLoopingSlotMode, pitch);
    LocalFloatSet(snake, kPitch, pitch);
    SoundSlotPlay(snake);
}

// Holds a still pose near the end of the state's animation. The states entered this way are left
// by counting updates, not by an animation phase.
void Stopped(ActorRecord* snake, int32_t state) {
    actor_state_play_at(snake, state, 0.99f, 0);
    if (snake->animator != nullptr) {
        anim_controller_mode_set(snake->animator, kStoppedMode);
    }
}

void Play(ActorRecord* snake, int32_t state, bool once) {
    PlayFrom(snake, state, 0.01f, once);
}

void Sound(const ActorRecord* snake, uint32_t sound, uint32_t pitch) {
    creature::PlayPackedAt(snake, sound, 32000 / 32, pitch, 1250, 2500);
}

void Stirring(ActorRecord* snake) {
    // Comes before the animation tests, so that once the target count is reached the snake no
    // longer returns to rest. It stays in this state, with its slot sound released, until the
    // charmer's signal is set, however long his dialog takes.
    if (overlay4_counter_get() >= overlay4_counter_target()) {
        overlay4_basket_snake_sound_release(snake);
        if (overlay4_charmer_done_signal()) {
            Stopped(snake, kAboutToRise);
            // The counter will be 0 again when the snake next lies down. A remembered 5 would then
            // differ from it and start a stir without a hit.
            LocalIntSet(snake, kLastSeen, 0);
        }
        return;
    }
    if (actor_anim_crossed(snake, 0.99f)) {
        overlay4_basket_snake_rest(snake);
        overlay4_basket_snake_sound_release(snake);
    }
    if (actor_anim_crossed(snake, 0.2f)) {
        // The slot sound lasts from phase 0.2 to 0.7, where it is released and a single sound
        // follows.
        SlotTake(snake, 1015, 1.0f);
    }
    if (actor_anim_crossed(snake, 0.7f)) {
        overlay4_basket_snake_sound_release(snake);
        Sound(snake, 1016, kPitchOne);
    }
}

void Up(ActorRecord* snake) {
    LocalIntSet(snake, kRisen, LocalInt(snake, kRisen) + 1);
    if (LocalInt(snake, kRisen) < kUpFrames) {
        return;
    }
    Play(snake, kSinking, false);
    overlay4_basket_raise_signal_clear();
    // Hits counted since the target was reached are dropped here, so the next round needs the full
    // number again.
    overlay4_counter_set(0);
    // If this stayed true, the next round would skip the wait for the tune.
    overlay4_charmer_done_signal_set(false);
    music_main_fade(-1, 400);
    music_track_stop(39);
    SlotTake(snake, 44, 1.9f);
}

void Sinking(ActorRecord* snake) {
    // The sinking animation was started as a loop, so this crossing has to end the state before
    // the animation wraps.
    if (actor_anim_crossed(snake, 0.89f)) {
        overlay4_basket_snake_rest(snake);
        overlay4_basket_snake_sound_release(snake);
        return;
    }
    if (actor_anim_crossed(snake, 0.42f)) {
        sfx_play_id_volume(124, 32000);
    }
    if (SoundSlot(snake) != 0 && sfx_slot_is_playing(SoundSlot(snake))) {
        // Lowers the pitch by 0.1 an update from its start at 1.9, so 1.8, 1.7 and so on, and
        // holds it at 1.0.
        const float pitch = LocalFloat(snake, kPitch) - 0.1f;
        LocalFloatSet(snake, kPitch, pitch < 1.0f ? 1.0f : pitch);
        sfx_slot_set_pitch(SoundSlot(snake), LocalFloat(snake, kPitch));
    }
}

} // namespace

void overlay4_basket_snake_rest(ActorRecord* snake) {
    Stopped(snake, kDown);
}

// Also serves as the marker's free callback. With no slot held it does nothing, so repeated calls
// do no harm.
void overlay4_basket_snake_sound_release(ActorRecord* snake) {
    SoundSlotRelease(snake);
}

void overlay4_basket_snake_update(ActorRecord* snake) {
    if (FirstUpdate(snake)) {
        DeferDraw(snake);
        Collidable(snake, false);
        Stopped(snake, kDown);
        // The signal and the counter are statics of the charmer's module and would otherwise carry
        // over values from before this snake was set up.
        overlay4_charmer_done_signal_set(false);
        overlay4_counter_set(0);
        LocalIntSet(snake, kLastSeen, 0);
        marker_free_callback_set(snake->marker, overlay4_basket_snake_sound_release);
    }
    switch (actor_state_get(snake)) {
        case kDown:
            // Tests for a difference, not for single hits: if 1 was last seen and the counter is
            // now 3, one stir follows and 3 is remembered. The global flag keeps the snake
            // stirring without hits.
            if (overlay4_counter_get() != LocalInt(snake, kLastSeen) || flags_global_get(kAlwaysStirFlag)) {
                LocalIntSet(snake, kFrames, LocalInt(snake, kFrames) + 1);
                if (LocalInt(snake, kFrames) >= kStirEveryFrames) {
                    Play(snake, kStirring, true);
                    LocalIntSet(snake, kLastSeen, overlay4_counter_get());
                    LocalIntSet(snake, kFrames, 0);
                }
            }
            break;
        case kStirring:
            Stirring(snake);
            break;
        case kAboutToRise:
            CounterSet(snake, Counter(snake) + 1);
            if (Counter(snake) >= kRiseDelay) {
                Play(snake, kRising, true);
                overlay4_basket_raise_signal_set();
                // Cleared so that the next rise waits the full delay again.
                CounterSet(snake, 0);
            }
            break;
        case kRising:
            if (actor_anim_crossed(snake, 0.99f)) {
                Play(snake, kUp, false);
                LocalIntSet(snake, kRisen, 0);
            } else if (actor_anim_crossed(snake, 0.04f)) {
                Sound(snake, 124, kPitchOne);
                Sound(snake, 44, kPitchOne);
            } else if (actor_anim_crossed(snake, 0.33f)) {
                // The repeated sound climbs in pitch: 1227 is about 1.2 times kPitchOne, and 1432
                // below is about 1.4 times.
                Sound(snake, 44, 1227);
            } else if (actor_anim_crossed(snake, 0.66f)) {
                Sound(snake, 44, 1432);
            }
            break;
        case kUp:
            Up(snake);
            break;
        case kSinking:
            Sinking(snake);
            break;
        default:
            break;
    }
}

// Drawn as any actor; seen on screen, the snake offers itself to be climbed from 100
// above its base to its head (its base height while it is down or stirring).
void overlay4_basket_snake_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    actor_draw(marker, gfx, mtx, vtx);
    ActorRecord* snake = marker_get_actor(marker);
    if (snake == nullptr || (marker->kindWord & MARKER_SEEN) == 0) {
        return;
    }
    const Vec3f lower = { snake->position.x, snake->position.y + 100.0f, snake->position.z };
    Vec3f upper = snake->position;
    marker_node_position(marker, kTopNode, &upper);
    const int32_t state = actor_state_get(snake);
    if (state == kDown || state == kStirring) {
        // With the top lowered to the base, the height test below cannot pass, so no climb is
        // offered in these two states.
        upper.y = snake->position.y;
    }
    SpawnNumberSet(snake, 20);
    Vec3f player;
    player_pos_get(&player);
    const float dx = player.x - snake->position.x;
    const float dz = player.z - snake->position.z;
    // Compares squared distances to avoid a root: 27 along x and 36 along z give 729 + 1296 =
    // 2025, exactly 45 squared, which is still within reach.
    if (player.y > snake->position.y && player.y <= upper.y && dx * dx + dz * dz <= kClimbReach * kClimbReach) {
        climb_target_offer(&lower, &upper, kClimbValue, kClimbKind);
    }
}
