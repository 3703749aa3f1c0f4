// The sound slots: what the game wants of each sound effect, kept in line with its
// voice of the sound player once per frame. Game thread only, but for the handles'
// sounds, which the sound player writes and clears on the audio thread.
#include "core1/audio.h"
#include "core1/audiolib/sndplayer.h"
#include "core1/init.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core1/sfxslot_internal.h"
#include "core1/viewport.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodule.h"
#include "port/Audio/AudioLock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>

namespace {

// flags.
constexpr uint8_t kRestartRequested = 0x01;
constexpr uint8_t kPositional = 0x02;
constexpr uint8_t kPitchChanged = 0x04;
constexpr uint8_t kVolumeChanged = 0x08;
constexpr uint8_t kReverbChanged = 0x10;
// Set on a looping slot whose voice was stopped for being too quiet or for the pause menu, while
// the slot itself still counts as playing.
constexpr uint8_t kParked = 0x20;
constexpr uint8_t kWaterAbove = 0x40;
// Contains the kWaterAbove bit as well, so code that tells the two apart must test 0x80 first.
constexpr uint8_t kWaterUnder = 0xC0;
constexpr uint8_t kWaterBits = 0xC0;
constexpr uint8_t kValuesChanged = kPitchChanged | kVolumeChanged | kReverbChanged;

// What the game last asked of the slot, not whether it can be heard: Playing remains after a sound
// has run out and while a loop is parked. Sounding tells whether there is a live voice. Released
// means the slot is to be freed as soon as its voice has ended.
enum class Voice : uint8_t { Idle = 0, Playing = 1, Stopped = 2, Released = 3 };
enum class PitchMode : uint8_t { None = 0, Ramp = 1, Wander = 2 };

// Shared by all the slots, so at most this many can hold a voice at one time.
constexpr int32_t kVoiceHandles = 10;
constexpr int32_t kQuietVolume = 100;
constexpr int32_t kLastSfxBankId = 1000;
// Ids from here on count from 0 in the music bank, so id 1004 is its sound 3. Ids up to 1000 index
// the effect bank directly.
constexpr int32_t kMusicBankBase = 1001;
constexpr int32_t kCentrePan = 64;

struct SfxSlot {
    Vec3f position {};
    // Distances are kept squared so that they compare without a square root. The defaults stand
    // for 250 and 1200 units.
    float nearSq = 62500.0f;
    float farSq = 1440000.0f;
    // Lies below kQuietVolume, so a positional loop beyond its far distance counts as too quiet
    // and gets parked.
    int16_t minVolume = 10;
    uint8_t smoothPan = 0;
    float previousPan = 64.0f;
    // A ramp: rate per second and limit; a wander: upper limit, lower limit and step.
    float pitchValues[3] {};
    int16_t sound = -1;
    int16_t volume = SFX_VOLUME_DEFAULT;
    uint8_t reverb = 0;
    SfxSlotEndFn endCallback = nullptr;
    float pitch = 1.0f;
    float waterFactorAbove = 0.2f;
    float waterFactorUnder = 0.1f;
    uint8_t handle = 0;
    // The change bits start set, so the first Push sends pitch, volume and reverb even if no
    // setter was called.
    uint8_t flags = kRestartRequested | kValuesChanged | kWaterUnder;
    // Stays set after a release until the voice has really ended, which keeps sfx_slot_alloc from
    // handing the slot out too early.
    bool used = false;
    uint8_t mode = SFX_MODE_MANUAL;
    Voice voice = Voice::Idle;
    PitchMode pitchMode = PitchMode::None;
};

// Handle h is entry h - 1. The sound player writes `voice` when it starts the sound and
// clears its state when the sound has ended, on the audio thread: `voice` is read only
// through sfx_handle_get (under the audio lock). `reserved` is the game thread's alone.
struct VoiceHandle {
    SoundHandle voice;
    bool reserved;
};

// Entry 0 is never handed out: slot 0 stands for no slot.
std::array<SfxSlot, SFX_SLOT_COUNT + 1> sSlots {};
std::array<VoiceHandle, kVoiceHandles> sHandles {};
float sGlobalReverb = 0.0f;
float sGlobalReverbScale = 1.0f;

// Null for slot 0 and for numbers beyond the table.
SfxSlot* SlotOf(uint8_t slot) {
    return slot != 0 && slot <= SFX_SLOT_COUNT ? &sSlots[slot] : nullptr;
}

// The slot's sound as the player last wrote it; no state once it has ended.
SoundHandle VoiceOf(const SfxSlot& s) {
    return s.handle != 0 ? sfx_handle_get(&sHandles[s.handle - 1].voice) : SoundHandle {};
}

bool Sounding(const SfxSlot& s) {
    return VoiceOf(s).state != nullptr;
}

int16_t Volume16(int32_t volume) {
    return static_cast<int16_t>(std::clamp(volume, 0, 32767));
}

// The squared-distance fade between near and far, down to the slot's minimum.
int32_t DistanceVolume(const SfxSlot& s, int32_t volume) {
    // The fade is linear in the squared distance. With the default distances and volume 10010, a
    // squared distance of 751250 (about 867 units) is halfway: 0.5 * (10010 - 10) + 10 = 5010. If
    // near is not below far, the middle case cannot be reached, so its divisor is never 0.
    Vec3f listener;
    sfx_listener_get(&listener);
    const float d = vec3f_distance_sq(&listener, &s.position);
    if (d < s.nearSq) {
        return volume;
    }
    if (d < s.farSq) {
        return static_cast<int32_t>((s.farSq - d) / (s.farSq - s.nearSq) * static_cast<float>(volume - s.minVolume) +
                                    static_cast<float>(s.minVolume));
    }
    return s.minVolume;
}

int32_t WaterScaled(const SfxSlot& s, int32_t volume) {
    const bool present = player_present();
    // Tested first because kWaterUnder sets both water bits. With the default factors a volume of
    // 20000 becomes 2000 for an under-water sound while the player's water mode is 2, and 4000 for
    // an above-water sound while it is not. Without a player nothing is scaled.
    if ((s.flags & 0x80) != 0) {
        if (present && player_water_mode() == 2) {
            return static_cast<int32_t>(static_cast<float>(volume) * s.waterFactorUnder);
        }
    } else if ((s.flags & kWaterAbove) != 0) {
        if (present && player_water_mode() != 2) {
            return static_cast<int32_t>(static_cast<float>(volume) * s.waterFactorAbove);
        }
    }
    return volume;
}

// 64 in the middle, toward 1 on the right and 127 on the left of the camera's view.
int32_t Pan(SfxSlot& s) {
    Vec3f camera;
    Vec3f look;
    viewport_position_get(&camera);
    viewport_look_dir_get(&look);
    Vec3f d { s.position.x - camera.x, 0.0f, s.position.z - camera.z };
    // Closer than about 3.2 units horizontally the direction means little and could not be
    // normalized at zero length, so the sound is centred. The remembered pan is left as it was.
    if (d.x * d.x + d.z * d.z < 10.0f) {
        return kCentrePan;
    }
    vec3f_normalize(&d);
    // Flattened before it is normalized, so looking up or down does not weaken the panning.
    look.y = 0.0f;
    vec3f_normalize(&look);
    // The sine of the horizontal angle between the view and the sound. A sound straight ahead or
    // straight behind gives 0 and so 64, while 1 gives pan 1 and -1 gives pan 127.
    const float sine = look.z * d.x - look.x * d.z;
    double pan = std::trunc(64.0f - sine * 63.0f);
    if (s.smoothPan != 0) {
        // Moves 7 percent of the way per call: from 64 toward 127 the first step is 64 + 63 * 0.07
        // = 68.41. The fraction is kept in previousPan, since with whole numbers the small last
        // steps would be lost.
        pan = s.previousPan + (pan - s.previousPan) * 0.07;
    }
    s.previousPan = static_cast<float>(pan);
    return static_cast<int32_t>(pan);
}

// Sends the changed values to the voice; answers 1 when the sound is too quiet to be
// heard, plus 1 while the pause menu is up.
int32_t Push(SfxSlot& s) {
    if (s.voice != Voice::Playing) {
        return 0;
    }
    bool quiet = false;
    const SoundHandle state = VoiceOf(s);
    // A parked slot may have no handle left. The volume is still worked out for it, because the
    // answer tells SlotUpdate when to start the voice again.
    const bool handled = s.handle != 0;
    if ((s.flags & kPitchChanged) != 0 && handled) {
        sfx_voice_set_pitch(state, s.pitch);
    }
    if ((s.flags & kReverbChanged) != 0) {
        // With a reverb of 30, a global amount of 0.5 and scale 1 this is 30 + 63.5 = 93.5, sent
        // as 93.
        const float amount =
            std::min(127.0f, (static_cast<float>(s.reverb) + sGlobalReverb * 127.0f) * sGlobalReverbScale);
        if (handled) {
            sfx_voice_set_fxmix(state, static_cast<int32_t>(std::max(0.0f, amount)));
        }
    }
    // Sent on every call, changed or not, because the player and the camera move. Quietness is
    // judged before the water scaling, so water alone does not park a positional loop.
    if ((s.flags & kPositional) != 0) {
        int32_t volume = DistanceVolume(s, s.volume);
        quiet = volume < kQuietVolume;
        volume = WaterScaled(s, volume);
        if (handled) {
            sfx_voice_set_volume(state, volume);
        }
        const int32_t pan = Pan(s);
        if (handled) {
            sfx_voice_set_pan(state, pan);
        }
    } else if ((s.flags & kVolumeChanged) != 0) {
        const int32_t volume = WaterScaled(s, s.volume);
        quiet = volume < kQuietVolume;
        if (handled) {
            sfx_voice_set_volume(state, volume);
        }
    }
    s.flags &= static_cast<uint8_t>(~kValuesChanged);
    return (quiet ? 1 : 0) + (gameloop_mode_get() == GAME_MODE_PAUSE ? 1 : 0);
}

// Gives up the reservation without stopping a sound. A voice still running on the handle keeps it
// out of use through its state.
void ReleaseHandle(SfxSlot& s) {
    if (s.handle != 0) {
        sHandles[s.handle - 1].reserved = false;
        s.handle = 0;
    }
}

// Takes the first free voice handle and starts the slot's sound on it; nothing when every
// handle is taken. The sound player takes its audio lock for the start.
void VoiceStart(SfxSlot& s) {
    // Both tests are needed: a handle whose slot has let it go may still carry a sound that is
    // ending. The slot's own old handle is still reserved at this point, so a restart goes to a
    // different one.
    const auto free = std::find_if(sHandles.begin(), sHandles.end(), [](const VoiceHandle& h) {
        return !h.reserved && sfx_handle_get(&h.voice).state == nullptr;
    });
    if (free == sHandles.end()) {
        return;
    }
    free->reserved = true;
    ReleaseHandle(s);
    s.voice = Voice::Playing;
    // The new voice knows none of the slot's values, so they are all marked for the Push that
    // follows.
    s.flags |= kValuesChanged;
    s.handle = static_cast<uint8_t>(free - sHandles.begin() + 1);
    if (s.sound <= kLastSfxBankId) {
        sfx_voice_alloc_sfx_bank(s.sound, &free->voice);
    } else {
        sfx_voice_alloc_music_bank(s.sound - kMusicBankBase, &free->voice);
    }
}

// The handle is kept, because it is needed to see when the voice has really ended. SlotUpdate
// gives it back then.
void VoiceStop(SfxSlot& s) {
    if (s.voice == Voice::Playing) {
        s.flags &= static_cast<uint8_t>(~kParked);
        s.voice = Voice::Stopped;
        sfx_voice_stop(VoiceOf(s));
    }
}

void StepPitch(SfxSlot& s) {
    const float dt = frametime_delta();
    if (s.pitchMode == PitchMode::Ramp) {
        const float rate = s.pitchValues[0];
        const float limit = s.pitchValues[1];
        s.pitch += dt * rate;
        // The sign of the rate decides which side the limit is on. At pitch 1.0, rate 0.5 and
        // limit 1.2, a frame of 0.1 seconds gives 1.05, and the pitch then stays at 1.2 once
        // reached.
        s.pitch = rate > 0.0f ? std::min(s.pitch, limit) : std::max(s.pitch, limit);
        s.flags |= kPitchChanged;
    } else if (s.pitchMode == PitchMode::Wander) {
        const float step = s.pitchValues[2];
        s.pitch += dt * rand2_range(-step, step);
        // std::clamp is undefined when its upper bound is below its lower one, so the upper bound
        // is raised to at least the lower.
        s.pitch = std::clamp(s.pitch, s.pitchValues[1], std::max(s.pitchValues[1], s.pitchValues[0]));
        s.flags |= kPitchChanged;
    }
}

void SlotUpdate(uint8_t slot) {
    SfxSlot& s = sSlots[slot];
    // The pitch stands still while a loop is parked and has no live voice.
    if (s.voice == Voice::Playing && Sounding(s)) {
        StepPitch(s);
    }
    if (s.mode == SFX_MODE_ONCE) {
        // Idle means the sound never started. Playing without a handle means that its voice ended
        // and an earlier update took the handle back, so the slot is released one update after
        // that.
        if (s.voice == Voice::Idle || (s.voice == Voice::Playing && s.handle == 0)) {
            sfx_slot_release(slot);
        }
    } else if (s.mode == SFX_MODE_HELD) {
        // A held sound lasts only while sfx_slot_play is called again between updates: that call
        // sets the flag and the update uses it up. An update that finds it clear stops the sound.
        if (s.voice == Voice::Playing && (s.flags & kRestartRequested) == 0) {
            sfx_slot_stop(slot);
        } else {
            s.flags &= static_cast<uint8_t>(~kRestartRequested);
        }
    }
    // Also zero for a slot that is not playing, so the parking below deals with playing loops
    // alone.
    const int32_t quiet = Push(s);
    if (s.voice == Voice::Playing && sfx_sound_loops(s.sound)) {
        if ((s.flags & kParked) != 0 && quiet == 0) {
            VoiceStart(s);
            s.flags &= static_cast<uint8_t>(~kParked);
            // Pushed at once, so the resumed voice does not wait for the next frame to get its
            // pitch, volume and pan.
            Push(s);
        } else if ((s.flags & kParked) == 0 && quiet != 0) {
            // Parked: the voice stops while the slot stays playing, to resume when heard.
            sfx_voice_stop(VoiceOf(s));
            s.flags |= kParked;
        }
    }
    // This also frees the handle of a parked loop for other slots.
    if (s.handle != 0 && !Sounding(s)) {
        ReleaseHandle(s);
    }
}

void MarkAllFree() {
    for (SfxSlot& s : sSlots) {
        s.used = false;
    }
}

} // namespace

void sfx_slots_reset(void) {
    // The audio thread writes the handles, so they are cleared with the lock held. The mask
    // returned is put back afterwards.
    const int32_t mask = AudioLock_Mask(1);
    sHandles.fill({});
    AudioLock_Mask(mask);
    MarkAllFree();
    sfx_keyslot_init();
    sGlobalReverb = 0.0f;
    sGlobalReverbScale = 1.0f;
}

uint8_t sfx_slot_alloc(void) {
    for (uint8_t slot = 1; slot <= SFX_SLOT_COUNT; slot++) {
        if (!sSlots[slot].used) {
            // Every setting of the previous owner is wiped, so a caller sets just what differs
            // from the defaults.
            sSlots[slot] = SfxSlot {};
            sSlots[slot].used = true;
            return slot;
        }
    }
    return 0;
}

uint8_t sfx_slot_alloc_sound(int32_t sound, int32_t mode) {
    // This is 0 when no slot is free. The setters ignore it and the caller gets 0 back.
    const uint8_t slot = sfx_slot_alloc();
    sfx_slot_set_sound(slot, sound);
    sfx_slot_set_mode(slot, mode);
    return slot;
}

void sfx_slot_play(uint8_t slot) {
    SfxSlot* s = SlotOf(slot);
    if (s == nullptr) {
        return;
    }
    const int32_t volume = (s->flags & kPositional) != 0 ? DistanceVolume(*s, s->volume) : s->volume;
    // A short sound too quiet to hear is not started, as it would be over before it mattered. A
    // loop is started anyway, since it may become audible later and the update can park it.
    if (volume <= kQuietVolume && !sfx_sound_loops(s->sound)) {
        return;
    }
    if (s->mode == SFX_MODE_HELD) {
        s->flags |= kRestartRequested;
        // A held sound that is still running is only renewed. One that has run out or is parked
        // without a voice goes on to a new start.
        if (sfx_slot_is_playing(slot)) {
            return;
        }
    } else if (s->voice == Voice::Playing) {
        // Goes through sfx_slot_stop, so replaying a slot that counts as playing also calls its
        // end callback.
        sfx_slot_stop(slot);
    }
    VoiceStart(*s);
    Push(*s);
}

void sfx_slot_stop(uint8_t slot) {
    SfxSlot* s = SlotOf(slot);
    if (s == nullptr || s->voice != Voice::Playing) {
        return;
    }
    // The voice is marked stopped before the callback runs, so a callback that stops the same slot
    // returns at the check above instead of recursing. A one-shot that ran out still reads
    // Playing, so its release by the update comes through here and calls the callback too.
    VoiceStop(*s);
    if (s->endCallback != nullptr) {
        s->endCallback(slot);
    }
}

// Only asks for the slot back: sfx_slots_update frees it when the voice has ended. The caller must
// forget the number, as the slot may then go to another sound.
void sfx_slot_release(uint8_t slot) {
    SfxSlot* s = SlotOf(slot);
    if (s != nullptr) {
        sfx_slot_stop(slot);
        s->voice = Voice::Released;
    }
}

void sfx_slots_update(void) {
    for (uint8_t slot = 1; slot <= SFX_SLOT_COUNT; slot++) {
        SfxSlot& s = sSlots[slot];
        if (!s.used) {
            continue;
        }
        SlotUpdate(slot);
        if (s.voice == Voice::Released && !Sounding(s)) {
            ReleaseHandle(s);
            s.used = false;
        }
    }
}

void sfx_update(void) {
    sfx_slots_update();
}

void sfx_slots_stop_all_wait(void) {
    for (uint8_t slot = 1; slot <= SFX_SLOT_COUNT; slot++) {
        if (sSlots[slot].used) {
            sfx_slot_release(slot);
        }
    }
    const auto anyUsed = [] {
        return std::any_of(sSlots.begin() + 1, sSlots.end(), [](const SfxSlot& s) { return s.used; });
    };
    while (anyUsed()) {
        // The voices end on the audio thread: without it (or at a game reset) nothing
        // more will end, so the slots are let go as they stand.
        if (game_reset_in_progress_get() != 0 || !audio_thread_responsive()) {
            // Slots keep stale handle numbers here, which does no harm to later owners because
            // sfx_slot_alloc resets the whole slot. A handle whose voice still has a state stays
            // unavailable in VoiceStart.
            MarkAllFree();
            for (VoiceHandle& handle : sHandles) {
                handle.reserved = false;
            }
            return;
        }
        sfx_slots_update();
        // The update reads the handles under the audio lock: the audio thread gets its
        // turn at the lock between two updates.
        std::this_thread::yield();
    }
}

// Read when a voice is started, so a sound already running is not changed.
void sfx_slot_set_sound(uint8_t slot, int32_t sound) {
    if (SfxSlot* s = SlotOf(slot)) {
        s->sound = static_cast<int16_t>(sound);
    }
}

void sfx_slot_set_volume(uint8_t slot, int32_t volume) {
    if (SfxSlot* s = SlotOf(slot)) {
        // Limited to 0 to 32767: 40000 is stored as 32767 and -5 as 0.
        s->volume = Volume16(volume);
        s->flags |= kVolumeChanged;
    }
}

void sfx_slot_set_pitch(uint8_t slot, float pitch) {
    if (SfxSlot* s = SlotOf(slot)) {
        s->pitch = pitch;
        s->flags |= kPitchChanged;
    }
}

void sfx_slot_set_reverb(uint8_t slot, int32_t amount) {
    if (SfxSlot* s = SlotOf(slot)) {
        s->reverb = static_cast<uint8_t>(amount);
        s->flags |= kReverbChanged;
    }
}

void sfx_slot_set_mode(uint8_t slot, int32_t mode) {
    if (SfxSlot* s = SlotOf(slot)) {
        s->mode = static_cast<uint8_t>(mode & 7);
    }
}

void sfx_slot_set_water_mode(uint8_t slot, int32_t mode) {
    SfxSlot* s = SlotOf(slot);
    if (s == nullptr) {
        return;
    }
    // Both water bits are taken out first, since going from under to above must clear 0x80. An
    // unknown mode leaves the flags unchanged.
    const uint8_t others = s->flags & static_cast<uint8_t>(~kWaterBits);
    if (mode == SFX_WATER_NONE) {
        s->flags = others;
    } else if (mode == SFX_WATER_ABOVE) {
        s->flags = others | kWaterAbove;
    } else if (mode == SFX_WATER_UNDER) {
        s->flags = others | kWaterUnder;
    }
}

void sfx_slot_set_water_factor(uint8_t slot, int32_t which, float factor) {
    if (SfxSlot* s = SlotOf(slot)) {
        if (which == SFX_WATER_ABOVE) {
            s->waterFactorAbove = factor;
        } else if (which == SFX_WATER_UNDER) {
            s->waterFactorUnder = factor;
        }
    }
}

void sfx_slot_set_smooth_pan(uint8_t slot, int32_t on) {
    if (SfxSlot* s = SlotOf(slot)) {
        s->smoothPan = static_cast<uint8_t>(on);
    }
}

// Setting the distances or the position turns this on by itself, so switching it off has to come
// after those calls.
void sfx_slot_set_positional(uint8_t slot, int32_t on) {
    if (SfxSlot* s = SlotOf(slot)) {
        s->flags = on != 0 ? (s->flags | kPositional) : (s->flags & static_cast<uint8_t>(~kPositional));
    }
}

void sfx_slot_set_distances(uint8_t slot, float nearDistance, float farDistance) {
    if (SfxSlot* s = SlotOf(slot)) {
        s->nearSq = nearDistance * nearDistance;
        s->farSq = farDistance * farDistance;
        s->flags |= kPositional;
    }
}

void sfx_slot_set_position(uint8_t slot, const Vec3f* position) {
    if (SfxSlot* s = SlotOf(slot)) {
        s->position = *position;
        s->flags |= kPositional;
    }
}

void sfx_slot_set_end_callback(uint8_t slot, SfxSlotEndFn callback) {
    if (SfxSlot* s = SlotOf(slot)) {
        s->endCallback = callback;
    }
}

// The update moves the pitch by rate per second until it meets limit. A later sfx_slot_set_pitch
// does not end the ramp, which goes on from the new pitch.
void sfx_slot_set_pitch_ramp(uint8_t slot, float pitch, float limit, float rate) {
    if (SfxSlot* s = SlotOf(slot)) {
        s->pitchMode = PitchMode::Ramp;
        s->pitchValues[0] = rate;
        s->pitchValues[1] = limit;
        s->pitch = pitch;
        s->flags |= kPitchChanged;
    }
}

void sfx_slot_set_pitch_wander(uint8_t slot, float lower, float upper, float step) {
    if (SfxSlot* s = SlotOf(slot)) {
        s->pitchMode = PitchMode::Wander;
        s->pitchValues[0] = upper;
        s->pitchValues[1] = lower;
        s->pitchValues[2] = step;
        // Starts in the middle of the range: 0.8 to 1.2 begins at 1.0. The update then adds a
        // random amount of up to step per second either way and keeps the pitch within the range.
        s->pitch = (lower + upper) * 0.5f;
        s->flags |= kPitchChanged;
    }
}

// Moves once per call, without regard to frame time. From outside the range it takes a whole step
// back toward it, so 0.5 with lower limit 1.0 and step 0.1 becomes 0.6. Inside, the step is random
// and held within the limits.
void sfx_slot_pitch_step_toward(uint8_t slot, float lower, float upper, float step) {
    const float p = sfx_slot_get_pitch(slot);
    float next;
    if (lower > p) {
        next = p + step;
    } else if (p > upper) {
        next = p - step;
    } else {
        const float q = p + rand2_range(-step, step);
        next = lower > q ? lower : std::min(upper, q);
    }
    sfx_slot_set_pitch(slot, next);
}

int32_t sfx_slot_set_volume_by_distance(uint8_t slot, int32_t volume, const Vec3f* position, float nearDistance,
                                        float farDistance) {
    Vec3f listener;
    sfx_listener_get(&listener);
    const float d = vec3f_distance(&listener, position);
    float factor = 1.0f;
    // Unlike the positional fade this one is linear in the distance and set once, so the caller
    // repeats it as things move. Volume 20000 with distances 500 and 1500 gives 10000 at 1000
    // units. Testing the far distance first keeps equal distances from dividing by 0.
    if (d >= farDistance) {
        factor = 0.0f;
    } else if (d >= nearDistance) {
        factor = 1.0f - (d - nearDistance) / (farDistance - nearDistance);
    }
    const int32_t scaled = static_cast<int32_t>(static_cast<float>(volume) * factor);
    sfx_slot_set_volume(slot, scaled);
    return scaled;
}

float sfx_slot_get_pitch(uint8_t slot) {
    const SfxSlot* s = SlotOf(slot);
    return s != nullptr ? s->pitch : 1.0f;
}

int32_t sfx_slot_get_volume(uint8_t slot) {
    const SfxSlot* s = SlotOf(slot);
    return s != nullptr ? s->volume : 0;
}

bool sfx_slot_is_playing(uint8_t slot) {
    const SfxSlot* s = SlotOf(slot);
    // Both tests count: a stopped voice may still be fading from its handle, and a slot marked
    // Playing may have run out or be parked.
    return s != nullptr && s->voice == Voice::Playing && Sounding(*s);
}

bool sfx_sound_loops(int32_t id) {
    return id > kLastSfxBankId ? sfx_music_bank_sound_loops(id - kMusicBankBase) : sfx_bank_sound_loops(id);
}

void sfx_set_global_reverb(float amount, float scale) {
    sGlobalReverb = amount;
    sGlobalReverbScale = scale;
}

void sfx_listener_get(Vec3f* out) {
    if (player_present()) {
        player_pos_get(out);
    } else {
        *out = {};
    }
}

bool sfx_sound_exists(int32_t id) {
    const bool music = id > kLastSfxBankId;
    const SoundBank* bank = music ? music_instrument_bank_get() : sfx_bank_get();
    const int32_t index = music ? id - kMusicBankBase : id;
    // A bank that is absent or empty knows no sounds. The lookup below uses the bank's first
    // instrument and also refuses negative indexes and empty entries.
    if (bank == nullptr || bank->instrumentCount < 1 || bank->instruments == nullptr) {
        return false;
    }
    const SoundInstrument* instrument = bank->instruments[0];
    return instrument != nullptr && index >= 0 && index < instrument->soundCount &&
           instrument->sounds[index] != nullptr;
}
