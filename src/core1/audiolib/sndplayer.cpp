/*
 * Runs each sound effect as a small state machine driven by timed events. sfx_player_start takes
 * states from a free list, links them at the front of the active list and queues their play
 * events. The synthesizer calls sfx_player_handler, which works off the due events and answers the
 * time to the next one. Handle and HandleOne apply an event, and the steps queue their own
 * follow-ups: play leads to decay, decay to release, release to the end that frees the state.
 * Nothing starts until sfx_player_init has succeeded.
 */
#include "core1/audiolib/sndplayer.h"

#include "Audio/AudioLock.h"
#include "Audio/AudioSoundFont.h"
#include "Audio/AudioVolume.h"
#include "core1/audio.h"
#include "core1/music.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kInterval = 33000;
constexpr int32_t kChainDelayUnit = 33333;
constexpr int32_t kRetryDelay = 33333;
constexpr int32_t kStealRamp = 1000;
constexpr int32_t kMinEndDelay = 32000;
constexpr int32_t kMinVolumeRamp = 1000;
constexpr int32_t kStartRetries = 2;
constexpr int32_t kLevelScale = 16129; // 127 x 127
constexpr uint8_t kPriority = 0x40;
constexpr uint8_t kLoopingPriority = 0x41;
constexpr int32_t kEventNodes = 256;
constexpr int32_t kVoiceLimit = 24;
// The longest delay a chain's start waits (a long chain's delays add up).
constexpr int64_t kLongestDelay = AUDIO_EVENT_WITH_LAST - 1;

// Envelope phases.
constexpr uint8_t kAttackPhase = 0;
constexpr uint8_t kReleasePhase = 2;
constexpr uint8_t kPastRelease = 3;

// The player and the lists of its states.
SoundPlayer sPlayer;
bool sReady = false;
SoundState* sActiveHead = nullptr;
SoundState* sActiveTail = nullptr;
SoundState* sFree = nullptr;
int16_t sVoicesHeld = 0;
// Set by the game thread, read by the audio thread's voice updates: atomic.
std::atomic<int32_t> sFxMixAdditive { 1 };
SoundBankFile* sSfxBankFile = nullptr;

const BankKeyMap& KeyMapOf(const SoundState* state) {
    return *state->sound->keyMap;
}

const BankEnvelope& EnvelopeOf(const SoundState* state) {
    return *state->sound->envelope;
}

// Sound number n of the bank's first instrument, when it can be played: it has an
// envelope, a key map and a wave table.
BankSound* PlayableSound(const SoundBank* bank, int32_t number) {
    if (bank == nullptr || bank->instrumentCount < 1 || bank->instruments == nullptr) {
        return nullptr;
    }
    const SoundInstrument* instrument = bank->instruments[0];
    // Numbers count from 1, so 0 and negative numbers are refused here before the array is indexed
    // with number - 1.
    if (instrument == nullptr || number < 1 || number > instrument->soundCount) {
        return nullptr;
    }
    BankSound* sound = instrument->sounds[number - 1];
    if (sound == nullptr || sound->envelope == nullptr || sound->keyMap == nullptr || sound->wavetable == nullptr) {
        return nullptr;
    }
    return sound;
}

// An envelope time scaled by the state's pitch, truncated (at least 0).
int32_t ScaledTime(const SoundState* state, int32_t usec) {
    // A higher pitch plays the wave faster, so its envelope shortens with it: 50000 us at pitch
    // 2.0 and multiplier 1.0 becomes 25000 us.
    const float scaled = static_cast<float>(usec) / state->pitch / state->pitchMultiplier;
    // Written as a negated test so that NaN also ends up as 0, as does the endless time -1.
    if (!(scaled > 0.0f)) {
        return 0;
    }
    // The cap keeps the cast inside int32_t when a very small pitch stretches the time.
    return scaled < 2.0e9f ? static_cast<int32_t>(scaled) : 2000000000;
}

int16_t Level(const SoundState* state, uint8_t envelopeVolume) {
    // Full volume 32767 with envelope and sound volumes of 127 gives 32767 - 1 = 32766. A volume
    // of 0 gives -1, which the next line raises to 0.
    const int32_t level = state->volume * envelopeVolume * state->sound->volume / kLevelScale - 1;
    return static_cast<int16_t>(std::max(level, 0));
}

// The level of volume at the envelope's present level, in single precision.
int16_t LevelAt(const SoundState* state, int16_t volume) {
    const float level = static_cast<float>(volume) * state->envelopeLevel * static_cast<float>(state->sound->volume) /
                            static_cast<float>(kLevelScale) -
                        1.0f;
    return static_cast<int16_t>(std::max(level, 0.0f));
}

uint8_t VoicePan(const SoundState* state) {
    // Both pans are centred on 64, so one 64 is taken off the sum: 64 and 64 stay at 64, while 100
    // and 100 make 136 and are held at 127.
    return static_cast<uint8_t>(std::clamp(state->sound->pan + state->pan - 64, 0, 127));
}

int32_t FxMix(const SoundState* state) {
    const int32_t base = KeyMapOf(state).keyMax & 15;
    // Bases 14 and 15 fix the mix at 112 and 120 whatever was requested. Below that the base is
    // added to the request: base 5 with a request of 100 makes 140, held at 127, or stays at 100
    // when adding is switched off.
    if (base >= 14) {
        return base * 8;
    }
    return std::min(state->fxmix + (sFxMixAdditive == 1 ? base * 8 : 0), 127);
}

// The pitch and repeat arms of the union begin with the same type and state as the common arm, so
// setting the state here serves all three and Handle can read it from common.
SoundPlayerEvent Event(int16_t type, SoundState* state) {
    SoundPlayerEvent event;
    std::memset(&event, 0, sizeof(event));
    event.type = type;
    event.common.state = state;
    return event;
}

void Post(const SoundPlayerEvent& event, int32_t delta) {
    audio_evtq_post(&sPlayer.queue, &event.payload, delta);
}

void PostFor(SoundState* state, int16_t type, int32_t value, int32_t delta) {
    SoundPlayerEvent event = Event(type, state);
    event.common.value = value;
    Post(event, delta);
}

void PostPitch(SoundState* state, float multiplier, int32_t delta) {
    SoundPlayerEvent event = Event(SFX_EVENT_PITCH, state);
    event.pitch.value = multiplier;
    Post(event, delta);
}

// The list's head and tail pointers stand in for a missing neighbour, so the first, last or only
// state needs no case of its own. Both links are cleared because FreeState then reuses next for
// the free list.
void Unlink(SoundState* state) {
    (state->previous != nullptr ? state->previous->next : sActiveHead) = state->next;
    (state->next != nullptr ? state->next->previous : sActiveTail) = state->previous;
    state->next = nullptr;
    state->previous = nullptr;
}

// Whether the handle's state has not ended since the handle was written.
bool Live(const SoundHandle& handle) {
    return handle.state != nullptr && handle.state->generation == handle.generation &&
           handle.state->state != SFX_STATE_FREE;
}

// The whole end under the lock (the audio thread holds it already inside a frame): the
// game thread sees the state, its generation and the handle change together.
void FreeState(SoundState* state) {
    const int32_t mask = AudioLock_Mask(1);
    if ((state->flags & SFX_FLAG_HAS_VOICE) != 0) {
        synth_voice_stop(&state->voice);
        synth_voice_free(&state->voice);
        // The flag and sVoicesHeld change together, here and in Play, so the count matches the
        // states that hold a voice.
        state->flags &= static_cast<uint8_t>(~SFX_FLAG_HAS_VOICE);
        sVoicesHeld--;
    }
    Unlink(state);
    state->next = sFree;
    sFree = state;
    state->state = SFX_STATE_FREE;
    // The caller's variable may already belong to a newer group, since Repeat restarts into the
    // same one. It is cleared only while it still names this state and generation, and the
    // comparison has to come before the generation moves on.
    if (state->handle != nullptr && state->handle->state == state &&
        state->handle->generation == state->generation) {
        state->handle->state = nullptr;
    }
    state->handle = nullptr;
    state->generation++;
    // Requests still queued for this state must go with it, or they would reach the next sound
    // that is given the same state.
    audio_evtq_flush_target(&sPlayer.queue, state, 0xFFFF);
    AudioLock_Mask(mask);
}

void Sweep(SoundState* state) {
    // Each sweep step queues a pitch event, and handling that event calls Sweep again, so the
    // ratio compounds every 33333 us. A detune of 100 cents raises the pitch by a semitone a step,
    // an octave in 12 steps. The chain stops once the state is no longer playing.
    PostPitch(state, audio_cents_to_ratio(KeyMapOf(state).detune) * state->pitchMultiplier, kRetryDelay);
}

// A play event that found no voice: wait and retry, steal the oldest plain sound's
// voice, or give up.
void NoVoice(SoundState* state) {
    // Looping and repeating sounds wait for as long as it takes. A plain one starts with 2
    // retries, so it waits twice, about 67 ms in all, and its third failure goes on to the cases
    // below.
    if ((state->flags & (SFX_FLAG_LOOPING | SFX_FLAG_REPEAT)) != 0 || state->retries > 0) {
        state->retries--;
        state->state = SFX_STATE_WAITING;
        PostFor(state, SFX_EVENT_PLAY, 0, kRetryDelay);
        return;
    }
    // Below the player's own limit it was the synthesizer that gave no voice, and the sound is
    // dropped without taking one from another.
    if (sVoicesHeld < sPlayer.maxVoices) {
        FreeState(state);
        return;
    }
    // New states are linked in at the head, so walking back from the tail meets the oldest first.
    for (SoundState* victim = sActiveTail; victim != nullptr; victim = victim->previous) {
        if ((victim->flags & SFX_FLAG_HAS_VOICE) != 0 && (victim->flags & (SFX_FLAG_LOOPING | SFX_FLAG_REPEAT)) == 0 &&
            victim->state != SFX_STATE_STOLEN) {
            // In this state play, decay and stop requests do nothing to the victim, which leaves
            // only an end event to free it.
            victim->state = SFX_STATE_STOLEN;
            PostFor(victim, SFX_EVENT_END, 0, kStealRamp);
            synth_voice_set_volume(&victim->voice, 0, kStealRamp);
            state->retries = kStartRetries;
            // One microsecond after the victim's end, so its voice has been given back before this
            // sound asks again. The victim fades out over the 1000 us before that.
            PostFor(state, SFX_EVENT_PLAY, 0, kStealRamp + 1);
            return;
        }
    }
    FreeState(state);
}

void Play(SoundState* state) {
    // Only a sound that has not begun may take a voice. A second play event for one already
    // sounding would otherwise allocate over its voice.
    if (state->state != SFX_STATE_STARTING && state->state != SFX_STATE_WAITING) {
        return;
    }
    bool got = false;
    // A group head that repeats may go past the limit, so sVoicesHeld can exceed maxVoices.
    if (sVoicesHeld < sPlayer.maxVoices || (state->flags & SFX_FLAG_REPEAT) != 0) {
        const SynthVoiceConfig config { state->priority, 0, 0 };
        got = synth_voice_alloc(&state->voice, &config) != 0;
    }
    if (!got) {
        NoVoice(state);
        return;
    }
    const BankEnvelope& envelope = EnvelopeOf(state);
    state->flags |= SFX_FLAG_HAS_VOICE;
    synth_voice_start(&state->voice, state->sound->wavetable);
    state->state = SFX_STATE_PLAYING;
    sVoicesHeld++;
    const int32_t attack = ScaledTime(state, envelope.attackTime);
    // Silences the voice at once, so that the next call ramps up from 0 over the attack time.
    synth_voice_set_volume(&state->voice, 0, 0);
    synth_voice_set_volume(&state->voice, Level(state, envelope.attackVolume), attack);
    synth_voice_set_pan(&state->voice, VoicePan(state));
    synth_voice_set_pitch(&state->voice, state->pitch * state->pitchMultiplier);
    synth_voice_set_fxmix(&state->voice, FxMix(state));
    PostFor(state, SFX_EVENT_DECAY, 0, attack);
}

void Decay(SoundState* state) {
    // A looping sound stays at its attack volume until it is stopped. It also leaves before the
    // sweep below, so its sweep begins only with a pitch request.
    if ((state->flags & SFX_FLAG_LOOPING) != 0 || state->state != SFX_STATE_PLAYING) {
        return;
    }
    const BankEnvelope& envelope = EnvelopeOf(state);
    const int32_t decay = ScaledTime(state, envelope.decayTime);
    synth_voice_set_volume(&state->voice, Level(state, envelope.decayVolume), decay);
    // Due when the decay ramp ends. It releases this sound and, further down the group, any
    // looping ones.
    PostFor(state, SFX_EVENT_RELEASE_AFTER_DECAY, 0, decay);
    if ((state->flags & SFX_FLAG_SWEEP) != 0) {
        Sweep(state);
    }
}

void Stop(SoundState* state) {
    // A sound that has not begun holds no voice to fade, so it is freed at once, and its queued
    // play event goes with it.
    if (state->state == SFX_STATE_STARTING || state->state == SFX_STATE_WAITING) {
        FreeState(state);
        return;
    }
    // Releasing and stolen sounds already have their end queued.
    if (state->state != SFX_STATE_PLAYING) {
        return;
    }
    audio_evtq_flush_target(&sPlayer.queue, state, SFX_EVENT_DECAY);
    // Moves the tracked envelope to the start of its release, so UpdateEnvelopes falls from the
    // decay volume towards 0 from here on.
    state->phase = kReleasePhase;
    state->envelopeTime = 0;
    const int32_t release = ScaledTime(state, EnvelopeOf(state).releaseTime);
    synth_voice_set_volume(&state->voice, 0, release);
    if (release == 0) {
        FreeState(state);
        return;
    }
    // The voice is silent after the release time but is kept for at least 32000 us: a release of
    // 5000 us still ends at 32000.
    PostFor(state, SFX_EVENT_END, 0, std::max(release, kMinEndDelay));
    state->state = SFX_STATE_RELEASING;
}

void Repeat(SoundState* state, const SoundPlayerEvent& event) {
    // sfx_player_stop clears this flag, so a repeat event queued before the stop finds it gone and
    // starts nothing.
    if ((state->flags & SFX_FLAG_REPEAT) == 0) {
        return;
    }
    // The restart writes its new head into the caller's same handle variable, so later requests
    // reach the new group while the old sounds play out. If nothing could start, that variable is
    // emptied.
    SoundState* restarted = sfx_player_start(event.repeat.bank, event.repeat.number, state->handle);
    if (restarted == nullptr) {
        return;
    }
    // These are due now, while the new plays wait at least 1 us, so the restarted sounds begin
    // with the old head's settings. Volume, pan and effect mix go through the group, the pitch
    // multiplier to the head alone.
    PostFor(restarted, SFX_EVENT_VOLUME, state->volume, 0);
    PostFor(restarted, SFX_EVENT_PAN, state->pan, 0);
    PostFor(restarted, SFX_EVENT_FXMIX, state->fxmix, 0);
    PostPitch(restarted, state->pitchMultiplier, 0);
}

// Handles event for state; answers the type to pass on to the rest of its group.
int16_t HandleOne(SoundState* state, int16_t type, const SoundPlayerEvent& event) {
    // Settings are stored in every state but sent to the synthesizer only while the sound plays.
    // Play applies the stored values when the voice starts.
    const bool playing = state->state == SFX_STATE_PLAYING;
    switch (type) {
        case SFX_EVENT_PLAY:
            Play(state);
            break;
        case SFX_EVENT_PAN:
            state->pan = static_cast<uint8_t>(event.common.value);
            if (playing) {
                synth_voice_set_pan(&state->voice, VoicePan(state));
            }
            break;
        case SFX_EVENT_VOLUME: {
            // Taken before the volume is replaced, because the ramp length depends on the distance
            // between the two levels.
            const int16_t old = LevelAt(state, state->volume);
            state->volume = static_cast<int16_t>(event.common.value);
            if (playing) {
                const int16_t level = LevelAt(state, state->volume);
                // A quarter microsecond per level step, at least 1000 us: a change of 20000 takes
                // 5000 us, while one of 2000 would take 500 and is held at 1000.
                synth_voice_set_volume(&state->voice, level, std::max(std::abs(level - old) / 4, kMinVolumeRamp));
            }
            break;
        }
        case SFX_EVENT_PITCH:
            state->pitchMultiplier = event.pitch.value;
            if (playing) {
                synth_voice_set_pitch(&state->voice, state->pitch * state->pitchMultiplier);
                if ((state->flags & SFX_FLAG_SWEEP) != 0) {
                    Sweep(state);
                }
            }
            break;
        case SFX_EVENT_DECAY:
            Decay(state);
            break;
        case SFX_EVENT_END:
            FreeState(state);
            break;
        case SFX_EVENT_FXMIX:
            state->fxmix = static_cast<uint8_t>(event.common.value);
            if (playing) {
                synth_voice_set_fxmix(&state->voice, FxMix(state));
            }
            break;
        case SFX_EVENT_REPEAT:
            Repeat(state, event);
            break;
        case SFX_EVENT_RELEASE_AFTER_DECAY:
            Stop(state);
            // The rest of the group gets a changed request. When one member finishes its decay,
            // the older members behind it are released only if they loop, and plain ones run to
            // their own end.
            return SFX_EVENT_RELEASE_IF_LOOPING;
        case SFX_EVENT_STOP:
            Stop(state);
            break;
        case SFX_EVENT_RELEASE_IF_LOOPING:
            if ((state->flags & SFX_FLAG_LOOPING) != 0) {
                Stop(state);
            }
            break;
        default:
            break;
    }
    return type;
}

// These types concern a single sound. The others, such as stop, volume and pan, travel on through
// the group.
bool StaysWithItsState(int16_t type) {
    return type == SFX_EVENT_PLAY || type == SFX_EVENT_PITCH || type == SFX_EVENT_DECAY || type == SFX_EVENT_END ||
           type == SFX_EVENT_REPEAT;
}

void Handle(const SoundPlayerEvent& event) {
    SoundState* state = event.common.state;
    int16_t type = event.type;
    while (state != nullptr && state->state != SFX_STATE_FREE) {
        // Read before the event is handled, because FreeState points next into the free list.
        SoundState* next = state->next;
        type = HandleOne(state, type, event);
        // A chain started as A, B, C stands in the list as C, B, A with C flagged as head. A
        // request for C therefore goes on to B and A, and the walk stops before the next flagged
        // state.
        if (StaysWithItsState(type) || next == nullptr || (next->flags & SFX_FLAG_GROUP_HEAD) != 0) {
            break;
        }
        state = next;
    }
}

void UpdateEnvelopes() {
    // The update queues its own successor, which keeps one timed event coming while no sound
    // plays.
    PostFor(nullptr, SFX_EVENT_UPDATE, 0, kInterval);
    for (SoundState* state = sActiveHead; state != nullptr; state = state->next) {
        const BankEnvelope& envelope = EnvelopeOf(state);
        // Phase n runs from levels[n] to levels[n + 1] over times[n]. The result is only tracked
        // here for LevelAt, as the synthesizer makes the audible ramps itself.
        const int32_t levels[] = { 0, envelope.attackVolume, envelope.decayVolume, 0 };
        const int32_t times[] = { envelope.attackTime, envelope.decayTime, envelope.releaseTime };
        while (state->phase < kPastRelease && times[state->phase] != -1 && state->envelopeTime >= times[state->phase]) {
            // Time left over counts towards the next phase: with an attack of 20000 us, a state at
            // 33000 us is 13000 us into its decay. A time of -1 never runs out.
            state->envelopeTime -= times[state->phase];
            state->phase++;
        }
        if (state->phase < kPastRelease) {
            const int32_t start = levels[state->phase];
            const int32_t time = times[state->phase];
            int64_t level = start;
            if (time != -1) {
                // A decay from 127 to 67 over 60000 us stands at 127 - 13 = 114 after 13000 us.
                // The loop above has stepped past zero times, so the division is sound, and 64
                // bits hold the product for long times.
                level += int64_t { levels[state->phase + 1] - start } * state->envelopeTime / time;
            }
            state->envelopeLevel = static_cast<float>(level);
        }
        // A sound held for hours keeps its time short of overflowing.
        state->envelopeTime = std::min(state->envelopeTime, INT32_MAX - kInterval) + kInterval;
    }
}

} // namespace

bool sfx_player_init(const SoundPlayerConfig* config) {
    std::memset(&sPlayer, 0, sizeof(sPlayer));
    // Stays false if the setup below fails, which makes sfx_player_start answer null.
    sReady = false;
    sActiveHead = nullptr;
    sActiveTail = nullptr;
    sFree = nullptr;
    sVoicesHeld = 0;
    sFxMixAdditive = 1;
    sPlayer.maxVoices = config->maxVoices;
    sPlayer.interval = kInterval;
    const int32_t stateCount = std::max(config->maxStates, 0);
    const int32_t eventCount = std::max(config->maxEvents, 0);
    AudioHeap* heap = config->heap;
    auto* states = heap != nullptr ? audio_heap_alloc(heap, stateCount, sizeof(SoundState)) : nullptr;
    auto* events = heap != nullptr ? audio_heap_alloc(heap, eventCount, sizeof(AudioEvent)) : nullptr;
    if (states == nullptr || events == nullptr || eventCount == 0) {
        SPDLOG_ERROR("[Audio] the audio heap has no room for the sound player; sound effects stay silent");
        return false;
    }
    sPlayer.states = static_cast<SoundState*>(states);
    sPlayer.stateCount = stateCount;
    // Counts down so that the free list hands out the states from index 0 upwards.
    for (int32_t i = stateCount - 1; i >= 0; i--) {
        sPlayer.states[i] = {};
        sPlayer.states[i].next = sFree;
        sFree = &sPlayer.states[i];
    }
    audio_evtq_init(&sPlayer.queue, static_cast<AudioEvent*>(events), eventCount);
    sPlayer.client.argument = &sPlayer;
    sPlayer.client.handler = sfx_player_handler;
    synth_sound_client_add(&sPlayer.client);
    PostFor(nullptr, SFX_EVENT_UPDATE, 0, kInterval);
    // The handler begins with nextEvent before it looks at the queue, so the first update has to
    // be taken out here.
    const int32_t first = audio_evtq_next(&sPlayer.queue, &sPlayer.nextEvent.payload);
    if (const Synthesizer* synth = synth_get()) {
        // Turns the wait into output samples, rounded: 33000 us at 22050 Hz is 727.65, so 728.
        const double samples = static_cast<double>(static_cast<float>(synth->outputRate) * static_cast<float>(first));
        sPlayer.client.dueTime += static_cast<uint32_t>(static_cast<float>(samples / 1000000.0 + 0.5));
    }
    sReady = true;
    return true;
}

int32_t sfx_player_handler(void* argument) {
    auto* player = static_cast<SoundPlayer*>(argument);
    int32_t delta = 0;
    // Works through the events that fall due at the same moment and leaves the first later one in
    // nextEvent for the next call.
    do {
        const SoundPlayerEvent event = player->nextEvent;
        if (event.type == SFX_EVENT_UPDATE) {
            UpdateEnvelopes();
        } else {
            Handle(event);
        }
        delta = audio_evtq_next(&player->queue, &player->nextEvent.payload);
        if (player->nextEvent.type == AUDIO_EVENT_NONE) {
            // Only a full queue loses the periodic update: update again after its interval.
            player->nextEvent = Event(SFX_EVENT_UPDATE, nullptr);
            delta = kInterval;
        }
    } while (delta == 0);
    player->elapsed += static_cast<uint32_t>(delta);
    return delta;
}

SoundState* sfx_player_start(SoundBank* bank, int32_t number, SoundHandle* handle) {
    SoundState* head = nullptr;
    int64_t accumulated = 0;
    int32_t repeatNumber = 0;
    int32_t repeatDelta = 0;
    bool repeat = false;
    // The whole chain under the lock: the audio thread sees its states only complete.
    const int32_t mask = AudioLock_Mask(1);
    // Ends at number 0, at a sound that cannot be played or when no state is free, and what was
    // started up to then still plays. A chain that leads back into itself is therefore bounded by
    // the number of states.
    while (sReady && number != 0 && sFree != nullptr) {
        BankSound* sound = PlayableSound(bank, number);
        if (sound == nullptr) {
            break;
        }
        SoundState* state = sFree;
        sFree = state->next;
        const BankKeyMap& keyMap = *sound->keyMap;
        const bool looping = sound->envelope->decayTime == -1;
        state->state = SFX_STATE_STARTING;
        state->retries = kStartRetries;
        state->sound = sound;
        state->pitchMultiplier = 1.0f;
        state->priority = looping ? kLoopingPriority : kPriority;
        // Bits 4 and 5 of keyMax sit where the repeat and sweep flags do, so they are copied over
        // without a shift.
        state->flags = static_cast<uint8_t>((keyMap.keyMax & 0xF0) | (looping ? SFX_FLAG_LOOPING : 0));
        state->handle = nullptr;
        state->phase = kAttackPhase;
        state->envelopeLevel = 0.0f;
        state->envelopeTime = 0;
        // A sweeping sound uses its detune as the size of a sweep step, so it is left out of the
        // base pitch.
        const int32_t detune = (state->flags & SFX_FLAG_SWEEP) != 0 ? 0 : keyMap.detune;
        // Key 60 is 6000 cents and gives ratio 1, and key 72 is 1200 cents above it and gives 2.
        state->pitch = audio_cents_to_ratio(keyMap.keyBase * 100 + detune - 6000);
        state->pan = 64;
        state->fxmix = 0;
        state->volume = static_cast<int16_t>(std::clamp(AudioVolume_GetSfx() * 32767.0f, 0.0f, 32767.0f));
        state->soundIndex = number - 1;
        state->previous = nullptr;
        state->next = sActiveHead;
        (sActiveHead != nullptr ? sActiveHead->previous : sActiveTail) = state;
        sActiveHead = state;
        sPlayer.lastStarted = state;

        const int32_t delay = keyMap.velocityMax * kChainDelayUnit;
        if ((state->flags & SFX_FLAG_REPEAT) != 0) {
            state->flags &= static_cast<uint8_t>(~SFX_FLAG_REPEAT);
            repeat = true;
            repeatNumber = number;
            repeatDelta = delay + 1;
            // The repeating member starts after the delays of those before it, and its own delay
            // sets the time to the repeat. With delay units of 2 and then 6, it plays at 66667 us
            // and the repeat falls due at 199999 us.
            PostFor(state, SFX_EVENT_PLAY, 0, static_cast<int32_t>(std::min<int64_t>(accumulated + 1, kLongestDelay)));
        } else {
            // The extra microsecond lets requests posted without delay straight after the start
            // take effect before the voice begins.
            PostFor(state, SFX_EVENT_PLAY, 0, delay + 1);
        }
        accumulated += delay;
        // Two bits of keyMin extend the number past 255: keyMin 0x40 with velocityMin 5 leads to
        // 256 + 5 = 261.
        number = ((keyMap.keyMin & 0xC0) << 2) + keyMap.velocityMin;
        head = state;
    }
    if (head != nullptr) {
        head->flags |= SFX_FLAG_GROUP_HEAD;
        head->handle = handle;
        if (repeat) {
            // The loop took the flag off the member that carried it. It belongs on the head, the
            // state the handle reaches, so that a stop can cancel the repeat.
            head->flags |= SFX_FLAG_REPEAT;
            SoundPlayerEvent event = Event(SFX_EVENT_REPEAT, head);
            event.repeat.number = repeatNumber;
            event.repeat.bank = bank;
            Post(event, repeatDelta);
        }
    }
    // Written even when nothing started, so the caller's variable does not keep an earlier sound.
    if (handle != nullptr) {
        *handle = { head, head != nullptr ? head->generation : 0 };
    }
    AudioLock_Mask(mask);
    return head;
}

void sfx_player_stop(SoundState* state) {
    if (state != nullptr) {
        const int32_t mask = AudioLock_Mask(1);
        // Cleared at once and not through the queue, so a repeat due before the stop event is
        // handled cannot restart the chain.
        state->flags &= static_cast<uint8_t>(~SFX_FLAG_REPEAT);
        PostFor(state, SFX_EVENT_STOP, 0, 0);
        AudioLock_Mask(mask);
    }
}

void sfx_player_post(SoundState* state, int16_t type, int32_t value) {
    if (state != nullptr) {
        PostFor(state, type, value, 0);
    }
}

uint8_t sfx_state_get(const SoundState* state) {
    if (state == nullptr) {
        return SFX_STATE_FREE;
    }
    const int32_t mask = AudioLock_Mask(1);
    const uint8_t value = state->state;
    AudioLock_Mask(mask);
    return value;
}

SoundHandle sfx_handle_get(const SoundHandle* handle) {
    const int32_t mask = AudioLock_Mask(1);
    const SoundHandle copy = *handle;
    AudioLock_Mask(mask);
    return copy;
}

bool sfx_handle_is_live(SoundHandle handle) {
    const int32_t mask = AudioLock_Mask(1);
    const bool live = Live(handle);
    AudioLock_Mask(mask);
    return live;
}

bool sfx_sound_loops_in_bank(const SoundBank* bank, int32_t number) {
    const BankSound* sound = PlayableSound(bank, number);
    return sound != nullptr && sound->envelope->decayTime == -1;
}

void sfx_player_set_fxmix_additive(int32_t additive) {
    // Takes effect when a sound's mix is next worked out. Voices already playing keep theirs until
    // then.
    sFxMixAdditive = additive;
}

void sfx_bank_init(void) {
    sSfxBankFile = port_alBnkfLoad("assets/sfx_bank");
    SoundBank* bank = sfx_bank_get();
    if (bank == nullptr) {
        return;
    }
    const SoundInstrument* first = bank->instrumentCount > 0 ? bank->instruments[0] : nullptr;
    const SoundPlayerConfig config { first != nullptr ? first->soundCount : 0, kEventNodes, kVoiceLimit,
                                     audio_heap_get() };
    sfx_player_init(&config);
}

SoundBank* sfx_bank_get(void) {
    return sSfxBankFile != nullptr && sSfxBankFile->bankCount > 0 ? sSfxBankFile->banks[0] : nullptr;
}

bool sfx_bank_sound_loops(int32_t id) {
    // Ids count from 0 and sound numbers from 1. An id of -1 becomes number 0, which counts as no
    // sound.
    return sfx_sound_loops_in_bank(sfx_bank_get(), id + 1);
}

bool sfx_music_bank_sound_loops(int32_t id) {
    return sfx_sound_loops_in_bank(music_instrument_bank_get(), id + 1);
}

SoundState* sfx_voice_alloc_sfx_bank(int32_t id, SoundHandle* handle) {
    return sfx_player_start(sfx_bank_get(), id + 1, handle);
}

SoundState* sfx_voice_alloc_music_bank(int32_t id, SoundHandle* handle) {
    return sfx_player_start(music_instrument_bank_get(), id + 1, handle);
}

namespace {

// Posts a request for the handle's group when the handle still reaches it; the check
// and the post hold the lock together, so the state cannot end and start another
// sound in between.
template <typename Request> void PostIfLive(SoundHandle handle, Request request) {
    // The lock is taken again inside by sfx_player_stop, which puts back the mask it found, so it
    // is still held when the request returns.
    const int32_t mask = AudioLock_Mask(1);
    if (Live(handle)) {
        request(handle.state);
    }
    AudioLock_Mask(mask);
}

} // namespace

void sfx_voice_set_pitch(SoundHandle handle, float pitch) {
    // Reaches the group's head only, since pitch events are not passed on to the other members.
    PostIfLive(handle, [pitch](SoundState* state) { PostPitch(state, pitch, 0); });
}

void sfx_voice_set_volume(SoundHandle handle, int32_t volume) {
    // Only the low 16 bits count, then the value is capped: 40000 becomes 32767, -1 reads as 65535
    // and also becomes 32767, and 65536 becomes 0.
    const int32_t limited = std::min<int32_t>(static_cast<uint16_t>(volume), 32767);
    const auto scaled = static_cast<int32_t>(AudioVolume_GetSfx() * static_cast<float>(limited));
    PostIfLive(handle, [scaled](SoundState* state) { sfx_player_post(state, SFX_EVENT_VOLUME, scaled); });
}

void sfx_voice_set_fxmix(SoundHandle handle, int32_t amount) {
    // HandleOne keeps the low byte of the amount, so 300 arrives as 44.
    PostIfLive(handle, [amount](SoundState* state) { sfx_player_post(state, SFX_EVENT_FXMIX, amount); });
}

void sfx_voice_set_pan(SoundHandle handle, int32_t pan) {
    PostIfLive(handle, [pan](SoundState* state) { sfx_player_post(state, SFX_EVENT_PAN, pan); });
}

void sfx_voice_stop(SoundHandle handle) {
    PostIfLive(handle, sfx_player_stop);
}
