// The player's sound slots, breath bubbles, buzz, loop sound and music modes.
#include "core2/zv/playersound.h"

#include "core1/math_scalar.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/ch/playerprobe.h"
#include "core2/state/frametime.h"
#include "core2/fx/particle.h"
#include "core2/fx/pooled_effects.h"
#include "core2/map/gsworld.h"
#include "core2/zv/playerpredicates.h"
#include "core2/util/rand.h"
#include "core2/state/timerslot.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodel.h"
#include "core2/zv/playerparts.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Plays the player's sounds through sound slots that are opened once, reused for each sound and
// closed again, with slot number 0 standing for none. Bubbles and the buzz run on timers that
// their update functions advance by the frame delta, so they progress only while those are called.
// Music works as a mode: a change first undoes what the old mode did to the main music and its
// track, then sets up the new one. All state is file-wide, so there is one set for one player.
constexpr int32_t kPlayNoWater = 0;
constexpr int32_t kModeLoop = 2;
constexpr int32_t kModeOnce = 3;
constexpr int32_t kStepSounds[] = { 50, 52, 53, 55, 56, 57, 58, 59 };
constexpr int32_t kVoiceSounds[] = { 84, 85, 86 };
constexpr int32_t kSoundBreath = 24;
constexpr int32_t kSoundBreathOut = 25;
constexpr int32_t kSoundBubble = 1005;
constexpr int32_t kSoundBuzz = 1018;
constexpr int32_t kSoundLoop = 33;
constexpr int32_t kFormWalrus = 4;
constexpr int32_t kTrotTimerSlot = 3;

// Music tracks.
constexpr int32_t kTrackModeDefault = 87;
constexpr int32_t kTrackMode2 = 88;
constexpr int32_t kTrackMode3 = 149;
constexpr int32_t kTrackMode4OnMap39 = 138;
constexpr int32_t kMainFadeSlot = 7;
constexpr int32_t kFadeStep = 4000;

// Any slot number may be 0 after a failed open, and playing then does nothing. The two indexes
// walk through the step and voice lists and carry on across a close and reopen.
struct PlayerSlots {
    uint8_t step;
    uint8_t breath;
    uint8_t voice;
    uint8_t effort;
    uint8_t tick;
    float breathPitch;
    uint8_t stepIndex;
    uint8_t voiceIndex;
};

// left counts the bubbles still due and interval the time to the next; burst is the time until a
// new batch is drawn, and cooldown the wait before another bubble may sound.
struct Bubbles {
    uint8_t mode;
    uint8_t left;
    float interval;
    float burst;
    float cooldown;
    bool alternate;
};

struct Buzz {
    uint8_t slot;
    float time;
    float targetPitch;
    int32_t targetVolume;
    float pitch;
    int32_t volume;
};

struct Music {
    uint8_t mode;
    // Remembers which track mode 4 started, so leaving stops that one even if the map has changed
    // since.
    int32_t track;
};

PlayerSlots sSlots = { 0, 0, 0, 0, 0, 1.0f, 0, 0 };
Bubbles sBubbles = { 1, 0, 0.0f, 2.0f, 0.0f, false };
Buzz sBuzz;
uint8_t sLoopSlot;
Music sMusic = { 0, kTrackModeDefault };

uint8_t OpenSlot(int32_t mode) {
    const uint8_t slot = sfx_slot_alloc();
    if (slot != 0) {
        if (mode != 0) {
            sfx_slot_set_mode(slot, mode);
        }
        sfx_slot_set_water_mode(slot, kPlayNoWater);
    }
    return slot;
}

// Clearing the number makes a second close do nothing and lets the play functions skip the slot.
void CloseSlot(uint8_t* slot) {
    if (*slot != 0) {
        sfx_slot_release(*slot);
    }
    *slot = 0;
}

void PlayOn(uint8_t slot, int32_t sound, float pitch, int32_t volume) {
    if (slot == 0) {
        return;
    }
    sfx_slot_set_sound(slot, sound);
    sfx_slot_set_pitch(slot, pitch);
    sfx_slot_set_volume(slot, volume);
    sfx_slot_play(slot);
}

// Runs when the breath slot ends and reuses the pitch player_breath_play last chose, so both
// halves of a breath match.
void BreathEnded(uint8_t) {
    sfx_play_id_pitch_volume(kSoundBreathOut, sSlots.breathPitch, 22000);
}

// A packed sound word: id, volume / 32, pitch * 1023.
uint32_t Packed(int32_t sound, int32_t volume, float pitch) {
    // The id has bits 0 to 10, the volume 11 to 20 and the pitch 21 to 31, so ids must stay below
    // 2048 and volumes below 32768. Volume 32000 packs as 1000 and pitch 0.70 as 716.
    return static_cast<uint32_t>(sound) | (static_cast<uint32_t>(volume / 32) << 11) |
           (static_cast<uint32_t>(pitch * 1023.0f) << 21);
}

bool PlayerUnderWater() {
    return player_water_mode() == 2 || (player_transform_get() == kFormWalrus && player_is_underwater());
}

void SpawnBubble() {
    Vec3f source;
    if (sBubbles.alternate && player_transform_get() == 1) {
        player_model_node_point_get(7, &source);
    } else {
        player_model_form_node_get(&source);
    }
    ParticleEmitter* emitter = fx_bubbles_new(&source, 0.0f, groundprobe_water_height());
    if (emitter != nullptr) {
        particle_emitter_set_velocity_range(emitter, -15.0f, 0.0f, -15.0f, 15.0f, 50.0f, 15.0f);
        particle_emitter_spawn(emitter, 1);
    }
    // The exact comparison works because player_bubbles_update clamps the cooldown at 0. A bubble
    // 0.07 s after a sounding one finds about 0.02 left and stays silent.
    if (sBubbles.cooldown == 0.0f) {
        sBubbles.cooldown = 0.09f;
        PlayOn(sSlots.effort, kSoundBubble, rand_range(0.5f, 0.7f), 6000);
    }
}

void NewBurst() {
    sBubbles.interval = 0.0f;
    // A zero burst time makes the next update draw again, so mode 3 gives one bubble per update
    // for as long as time advances.
    if (sBubbles.mode == 3) {
        sBubbles.burst = 0.0f;
        sBubbles.left = 1;
        return;
    }
    // Half the draws give one bubble, a fifth a small batch and the rest a large one. Larger
    // batches get longer waits: 16 bubbles at 0.1 s take about 1.6 s, within the 2.3 s minimum.
    const float r = rand_unit();
    if (r < 0.5f) {
        sBubbles.burst = rand_range(0.6f, 0.7f);
        sBubbles.left = 1;
    } else if (r < 0.7f) {
        sBubbles.burst = rand_range(0.7f, 1.0f);
        sBubbles.left = static_cast<uint8_t>(rand_int_range(1, 5));
    } else {
        sBubbles.burst = rand_range(2.3f, 2.6f);
        sBubbles.left = static_cast<uint8_t>(rand_int_range(6, 16));
    }
}

// Where the next tick point at or below 5 s falls between the two readings: the
// points lie 0.25 apart near 5 s and 0.1 apart near 0 s, alternating two sounds.
void TickBetween(float previous, float current) {
    float point = 5.0f;
    bool odd = false;
    // The walk restarts at 5 s on each call, so no tick position is stored. From 4.8 to 4.7 it
    // passes 5.0, stops at 4.75 with odd set and plays 42. Two readings above 5 s match no point
    // and stay silent.
    while (!(previous >= point && current < point)) {
        point -= math_remap_clamped(point, 0.0f, 5.0f, 0.1f, 0.25f);
        odd = !odd;
        if (point <= 0.0f) {
            return;
        }
    }
    PlayOn(sSlots.tick, odd ? 42 : 81, 1.0f, 32767);
}

void LeaveMusicMode(int32_t old) {
    if (old == 2 || old == 3) {
        music_main_fade_request(-1, kFadeStep, kMainFadeSlot);
        const int32_t track = old == 2 ? kTrackMode2 : kTrackMode3;
        music_track_fade_to(track, 0, kFadeStep);
        music_track_release(track);
    } else if (old == 4) {
        // Mirrors the entry into mode 4, which fades the main music only for the default track; on
        // map 39 there is no fade to undo.
        if (sMusic.track == kTrackModeDefault) {
            music_main_fade_request(-1, kFadeStep, kMainFadeSlot);
        }
        music_track_fade_to(sMusic.track, 0, kFadeStep);
        music_track_release(sMusic.track);
    }
}

void PlayModeTrack(int32_t track) {
    music_track_play_default(track);
    music_track_set_persistent(track, 1);
}

void EnterMusicMode(int32_t mode) {
    switch (mode) {
        case 2:
            music_main_fade_request(0, kFadeStep, kMainFadeSlot);
            PlayModeTrack(kTrackMode2);
            break;
        case 3:
            music_map_suspend_location();
            music_main_fade_request(0, kFadeStep, kMainFadeSlot);
            PlayModeTrack(kTrackMode3);
            break;
        case 4:
            sMusic.track = map_current_id() == 39 ? kTrackMode4OnMap39 : kTrackModeDefault;
            if (sMusic.track == kTrackModeDefault) {
                music_main_fade_request(0, kFadeStep, kMainFadeSlot);
            }
            PlayModeTrack(sMusic.track);
            break;
        case 5:
            music_map_suspend_location();
            break;
        default:
            break;
    }
}

bool MusicModeKept() {
    return sMusic.mode == 3 || sMusic.mode == 5;
}

} // namespace

// Overwrites the slot numbers, so close the old slots before opening again. The breath slot gets
// its sound, volume and end callback here because player_breath_play sets only the pitch.
void player_sound_slots_open(void) {
    sSlots.step = OpenSlot(kModeOnce);
    sSlots.breath = OpenSlot(kModeLoop);
    if (sSlots.breath != 0) {
        sfx_slot_set_sound(sSlots.breath, kSoundBreath);
        sfx_slot_set_volume(sSlots.breath, 28000);
        sfx_slot_set_end_callback(sSlots.breath, BreathEnded);
    }
    sSlots.voice = OpenSlot(0);
    sSlots.effort = OpenSlot(0);
    sSlots.tick = OpenSlot(kModeOnce);
    sSlots.breathPitch = 1.0f;
}

void player_sound_slots_close(void) {
    CloseSlot(&sSlots.step);
    CloseSlot(&sSlots.breath);
    CloseSlot(&sSlots.voice);
    CloseSlot(&sSlots.effort);
    CloseSlot(&sSlots.tick);
}

void player_voice_play(void) {
    PlayOn(sSlots.voice, kVoiceSounds[sSlots.voiceIndex], rand_range(0.93f, 1.09f), 25000);
    sSlots.voiceIndex = static_cast<uint8_t>((sSlots.voiceIndex + 1) % std::size(kVoiceSounds));
}

void player_step_sound_play(float pitch) {
    if (sSlots.step == 0) {
        return;
    }
    sfx_slot_set_sound(sSlots.step, kStepSounds[sSlots.stepIndex]);
    sfx_slot_set_pitch(sSlots.step, pitch);
    sfx_slot_play(sSlots.step);
    sSlots.stepIndex = static_cast<uint8_t>((sSlots.stepIndex + 1) % std::size(kStepSounds));
}

void player_breath_play(void) {
    // Each breath moves the last pitch by at most 0.05, so it drifts rather than jumps.
    sSlots.breathPitch = std::clamp(sSlots.breathPitch + rand_range(-0.05f, 0.05f), 0.9f, 1.5f);
    if (sSlots.breath != 0) {
        sfx_slot_set_pitch(sSlots.breath, sSlots.breathPitch);
        sfx_slot_play(sSlots.breath);
    }
}

float player_breath_pitch_get(void) {
    return sSlots.breathPitch;
}

void player_sound_slot_a_play(int32_t sound, float pitch, int32_t volume) {
    PlayOn(sSlots.voice, sound, pitch, volume);
}

void player_sound_param_set(int32_t sound, float pitch, int32_t volume) {
    PlayOn(sSlots.effort, sound, pitch, volume);
}

void player_sfx68_play(void) {
    sfx_play_id_pitch_volume_no_water(68, 1.117f, 22000);
}

void player_voice_stop(void) {
    if (sSlots.voice != 0) {
        sfx_slot_stop(sSlots.voice);
    }
}

void player_effort_stop(void) {
    if (sSlots.effort != 0) {
        sfx_slot_stop(sSlots.effort);
    }
}

void player_step_stop(void) {
    if (sSlots.step != 0) {
        sfx_slot_stop(sSlots.step);
    }
}

void player_thud_a_play(void) {
    sfx_play_packed(player_contact_is(4) ? Packed(278, 32000, 0.70f) : Packed(31, 17984, 0.80f));
}

void player_thud_b_play(void) {
    sfx_play_packed(player_contact_is(4) ? Packed(278, 26976, 0.70f) : Packed(31, 13984, 1.0f));
}

void player_countdown_tick(float previous, float current) {
    // The arguments are time remaining, and only an exact 0 stops the slot. Below 1 s, sound 28
    // plays once at the crossing: 1.02 to 0.98 plays it, 0.98 to 0.95 does not.
    if (current == 0.0f) {
        if (sSlots.tick != 0) {
            sfx_slot_stop(sSlots.tick);
        }
        return;
    }
    if (current < 1.0f) {
        if (previous >= 1.0f) {
            PlayOn(sSlots.tick, 28, 1.0f, 32767);
        }
        return;
    }
    TickBetween(previous, current);
}

void player_bubble_mode_reset(void) {
    sBubbles.mode = 1;
    sBubbles.left = 0;
    sBubbles.burst = 2.0f;
}

void player_bubble_mode_set(int32_t mode) {
    // Mode 4 holds bubbles back; clearing the timers on the way out lets the next underwater
    // update draw a burst at once.
    if (sBubbles.mode == 4) {
        sBubbles.burst = 0.0f;
        sBubbles.left = 0;
    }
    sBubbles.mode = static_cast<uint8_t>(mode);
}

void player_bubbles_update(void) {
    const float dt = frametime_delta();
    sBubbles.cooldown = std::max(sBubbles.cooldown - dt, 0.0f);
    // The sound cooldown has already run by here, but the burst timers stand still out of the
    // water.
    if (!PlayerUnderWater() || sBubbles.mode == 4) {
        return;
    }
    if (sBubbles.left != 0) {
        sBubbles.interval -= dt;
        if (sBubbles.interval < 0.0f) {
            sBubbles.interval = rand_range(0.066f, 0.1f);
            sBubbles.left--;
            SpawnBubble();
        }
    }
    sBubbles.burst -= dt;
    if (sBubbles.burst > 0.0f) {
        return;
    }
    NewBurst();
    if (sBubbles.mode == 2) {
        sBubbles.alternate = true;
        return;
    }
    if (sBubbles.mode == 1 || sBubbles.mode == 3) {
        sBubbles.alternate = rand_unit() < 0.5f;
    }
}

void buzz_open(void) {
    sBuzz = {};
    sBuzz.slot = OpenSlot(kModeLoop);
    sBuzz.targetPitch = sBuzz.pitch = 1.0f;
    sBuzz.targetVolume = sBuzz.volume = 13000;
    if (sBuzz.slot != 0) {
        sfx_slot_set_sound(sBuzz.slot, kSoundBuzz);
    }
}

void buzz_close(void) {
    CloseSlot(&sBuzz.slot);
}

void buzz_pitch_set(float pitch) {
    sBuzz.targetPitch = pitch;
}

void buzz_update(void) {
    const float dt = frametime_delta();
    sBuzz.time += dt;
    // Pitch moves at most 0.3 per second towards its target, so going from 1.0 to 1.3 takes a
    // second.
    const float pitchStep = 0.3f * dt;
    sBuzz.pitch += std::clamp(sBuzz.targetPitch - sBuzz.pitch, -pitchStep, pitchStep);
    const int32_t volumeStep = static_cast<int32_t>(100.0f * dt);
    sBuzz.volume += std::clamp(sBuzz.targetVolume - sBuzz.volume, -volumeStep, volumeStep);
    const float cycle = sBuzz.time / 0.7f;
    const float r = 2.0f * (cycle - std::floor(cycle));
    // A triangle wave from -0.5 to 0.5 with a period of 0.7 s: at 0.35 s r is 1 and the wobble
    // 0.5, which raises the pitch by 0.02.
    const float wobble = (r >= 1.0f ? 2.0f - r : r) - 0.5f;
    if (sBuzz.slot != 0) {
        sfx_slot_set_pitch(sBuzz.slot, sBuzz.pitch + 0.04f * wobble);
        sfx_slot_set_volume(sBuzz.slot, sBuzz.volume);
        sfx_slot_play(sBuzz.slot);
    }
}

void player_loop_sound_open(void) {
    sLoopSlot = sfx_slot_alloc();
    if (sLoopSlot != 0) {
        sfx_slot_set_sound(sLoopSlot, kSoundLoop);
        sfx_slot_set_mode(sLoopSlot, kModeOnce);
        sfx_slot_set_volume(sLoopSlot, 12000);
    }
}

void player_loop_sound_close(void) {
    CloseSlot(&sLoopSlot);
}

void player_loop_sound_play(void) {
    if (sLoopSlot != 0) {
        sfx_slot_play(sLoopSlot);
    }
}

void player_sound_source_play(void) {
    player_loop_sound_play();
}

void player_music_mode_apply(int32_t mode) {
    // Leaving must come first, since entering mode 4 overwrites the track that leaving has to fade
    // and release.
    LeaveMusicMode(sMusic.mode);
    sMusic.mode = static_cast<uint8_t>(mode);
    EnterMusicMode(mode);
}

int32_t player_music_mode_get(void) {
    return sMusic.mode;
}

void player_music_reset(void) {
    if (MusicModeKept()) {
        return;
    }
    // With the old mode set to 0, LeaveMusicMode finds nothing to undo, so no fade or release is
    // requested here. Modes 3 and 5 never get this far.
    sMusic.mode = 0;
    player_music_mode_apply(1);
    sMusic.track = kTrackModeDefault;
}

void player_music_restore(void) {
    // Stops all music unless mode 3 or 5 is on; it starts nothing itself.
    if (!MusicModeKept()) {
        music_stop_all();
    }
}

void player_music_timer_check(void) {
    if (sMusic.mode == 4 && timer_slot_stopped(kTrotTimerSlot)) {
        player_music_mode_apply(1);
    }
}

void player_music_location_clear(void) {
    music_location_state_clear();
}

void player_music_location_reset(void) {
    music_location_state_reset();
}

void player_music_transition(int32_t kind, int32_t value) {
    music_location_set_mode(kind, value);
    music_map_on_transition(kind, value);
}

void player_music_location_update(void) {
    music_location_update();
}
