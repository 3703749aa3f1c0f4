/*
 * Plays a sequence by working through a queue of timed events on the synthesizer's callback.
 * seqplayer_init builds the voices, queue and channels and registers seqplayer_handler, which
 * handles the event that has come due and then fetches the next. Reading one sequence event posts
 * the request for the one after it, so a single chain of NEXT events drives the song while the
 * state is playing. A note takes a voice from the free stack into the active list, passes through
 * attack, decay and release by queued events, and gives the voice back at its note end. Volume,
 * pan and pitch are worked out afresh from voice, channel and player state whenever one of them
 * changes.
 */
#include "core1/audiolib/seqplayer.h"

#include "Audio/AudioLock.h"
#include "Audio/AudioVolume.h"
#include "core1/music.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Microseconds per tick until a tempo event arrives, and again when a tempo change comes with no
// sequence set.
constexpr int32_t kDefaultUsecPerTick = 488;
constexpr int32_t kQueuePeriod = 16000;
// Added to a release so that the voice is freed only after its fade has run out.
constexpr int32_t kNoteEndMargin = 32000;
// Serves as the fade length on a stop request and as the limit that decides which voices may keep
// the note end they already have.
constexpr int32_t kStopRelease = 50000;
// Ramp time for a volume change that comes after the envelope phase's end time has passed.
constexpr int32_t kMinTimeLeft = 1000;
// Note-offs one tempo change moves at once (a player's queue holds 85 events).
constexpr size_t kMaxRetimedNoteOffs = 256;

// Status bytes hold the kind in the high four bits and the channel in the low four: 0x93 is a
// note-on for channel 3.
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kKeyPressure = 0xA0;
constexpr uint8_t kController = 0xB0;
constexpr uint8_t kProgram = 0xC0;
constexpr uint8_t kChannelPressure = 0xD0;
constexpr uint8_t kPitchBend = 0xE0;
constexpr uint8_t kSystem = 0xF0;

constexpr uint8_t kControllerVolume = 7;
constexpr uint8_t kControllerPan = 10;
constexpr uint8_t kControllerPriority = 16;
constexpr uint8_t kControllerSustain = 64;
constexpr uint8_t kControllerFxMix = 91;
// Controllers 106 to 119 change no channel state; they are handed to the music code as markers.
constexpr uint8_t kFirstMarker = 106;
constexpr uint8_t kLastMarker = 119;
constexpr uint8_t kSustainOn = 64;

// Envelope phases and note phases of a voice.
constexpr uint8_t kAttack = 0;
constexpr uint8_t kDecay = 1;
constexpr uint8_t kRelease = 3;
constexpr uint8_t kSounding = 0;
// The key is down while the sustain pedal is down.
constexpr uint8_t kHeld = 2;
constexpr uint8_t kReleased = 3;
// The note-off has come but the pedal still holds the note; the release waits until the pedal goes
// up.
constexpr uint8_t kOffWhileHeld = 4;

// Bits of oscillatorFlags. A set bit means that a step event for that oscillator is in the queue.
constexpr uint8_t kTremoloRunning = 1;
constexpr uint8_t kVibratoRunning = 2;

// The cast relies on the list node being at the very start of AudioEvent.
AudioEvent* EventOf(AudioListNode* node) {
    return reinterpret_cast<AudioEvent*>(node);
}

// Gives a view into the queue's own node, not a copy, so the reference must not be used once the
// node is removed and reused.
SeqPlayerEvent& PayloadOf(AudioEvent* event) {
    return reinterpret_cast<SeqPlayerEvent&>(event->payload);
}

// Clears the whole union first, so that the payload bytes a request type does not use are zero
// when the event is posted.
SeqPlayerEvent Request(int16_t type) {
    SeqPlayerEvent event;
    std::memset(&event, 0, sizeof(event));
    event.type = type;
    return event;
}

// The player's clock counts microseconds in 32 bits and wraps after about 36 minutes.
int32_t WrapAdd(int32_t a, int32_t b) {
    // Adds as unsigned because signed overflow is undefined in C++, while the clock is expected to
    // wrap.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The difference stays right across a wrap as long as the two times lie less than 2^31
// microseconds apart.
int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// A float from an oscillator as an 8-bit level.
uint8_t Level8(float value) {
    // The cap comes before the cast, since converting a float that does not fit is undefined:
    // 300.0 gives 255, 127.9 gives 127, and a negative value or NaN gives 0.
    return value > 0.0f ? static_cast<uint8_t>(std::min(value, 255.0f)) : 0;
}

// A delay in microseconds as a queue delta: 0 to just below the "with the last" mark.
int32_t Delay(int64_t usec) {
    // Takes 64 bits so that a product of ticks and microseconds is clamped before it is narrowed.
    return static_cast<int32_t>(std::clamp<int64_t>(usec, 0, AUDIO_EVENT_WITH_LAST - 1));
}

void Post(SeqPlayer* player, const SeqPlayerEvent& event, int32_t delta) {
    audio_evtq_post(&player->queue, &event.payload, delta);
}

// Removes each queued event for which remove(payload, time from now) is true; the
// events after it keep their due times. Stops early when remove sets *done.
template <typename Remove> void RemoveEvents(SeqPlayer* player, Remove remove) {
    // The lock is held for the whole walk, so no other thread can post into the list between two
    // nodes.
    const int32_t mask = AudioLock_Mask(1);
    int64_t time = 0;
    bool done = false;
    for (AudioListNode* node = player->queue.eventList.next; node != nullptr && !done;) {
        // Read before the node can be removed, because removal takes it out of this list.
        AudioListNode* next = node->next;
        AudioEvent* event = EventOf(node);
        // Deltas count from the event before. With deltas 100, 50 and 30 the dues are 100, 150 and
        // 180.
        const int64_t due = time + event->delta;
        if (remove(PayloadOf(event), due, done)) {
            audio_evtq_remove(&player->queue, event);
        } else {
            // Only a kept event moves the base time. If the second of the three is removed, the
            // third's delta grows to 80 and 100 + 80 still gives 180.
            time = due;
        }
        node = next;
    }
    AudioLock_Mask(mask);
}

// Reads the payload as a voice event, so type must be note end or decay; oscillator steps go
// through seqplayer_drop_osc_events and note-offs carry no voice.
void RemoveVoiceEvents(SeqPlayer* player, const SeqVoiceState* voice, int16_t type) {
    RemoveEvents(player, [voice, type](const SeqPlayerEvent& event, int64_t, bool&) {
        return event.type == type && event.voice.voice == voice;
    });
}

// Needs a voice whose sound has an envelope. NoteOn ensures this by refusing a sound without one.
const BankEnvelope& EnvelopeOf(const SeqVoiceState* voice) {
    return *voice->sound->envelope;
}

} // namespace

// Leaves the channel without an instrument, so its notes find no sound until seqplayer_set_program
// runs. Pan 64 is the centre and a pitch bend of 1 leaves the pitch alone.
void seqplayer_channels_reset(SeqPlayer* player, int32_t channel) {
    SeqChannelState& state = player->channels[channel];
    state = {};
    state.bendRange = 200;
    state.pan = 64;
    state.priority = 5;
    state.volume = 127;
    state.secondVolume = 127;
    state.pitchBend = 1.0f;
}

// Replaces the channel's pan, volume, priority and bend range with the instrument's, so earlier
// controller values for these are lost. Second volume, effect mix, sustain and the current bend
// stay. The instrument must not be null.
void seqplayer_set_program(SeqPlayer* player, int32_t channel, SoundInstrument* instrument) {
    SeqChannelState& state = player->channels[channel];
    state.instrument = instrument;
    state.pan = instrument->pan;
    state.volume = instrument->volume;
    state.priority = instrument->priority;
    state.bendRange = instrument->bendRange;
}

// Without a bank or its instrument table the channels keep their state. Otherwise each one is
// reset, even if it then gets no instrument.
void seqplayer_bank_channels(SeqPlayer* player, SoundBank* bank) {
    if (bank == nullptr || bank->instruments == nullptr) {
        return;
    }
    SoundInstrument* first = nullptr;
    // Slots can be empty, so the first filled one is used.
    for (int32_t i = 0; i < bank->instrumentCount && first == nullptr; i++) {
        first = bank->instruments[i];
    }
    for (int32_t channel = 0; channel < player->channelCount; channel++) {
        seqplayer_channels_reset(player, channel);
        if (first != nullptr) {
            seqplayer_set_program(player, channel, first);
        }
    }
    // Runs after the loop so that percussion replaces the instrument channel 9 was just given.
    if (bank->percussion != nullptr && player->channelCount > 9) {
        seqplayer_channels_reset(player, 9);
        seqplayer_set_program(player, 9, bank->percussion);
    }
}

// The search works only if the instrument's sounds are sorted by key range and, within a key
// range, by velocity range.
BankSound* seqplayer_find_sound(SeqPlayer* player, int32_t channel, uint8_t key, uint8_t velocity) {
    const SoundInstrument* instrument = player->channels[channel].instrument;
    if (instrument == nullptr || instrument->sounds == nullptr) {
        return nullptr;
    }
    // Bounds count from 1, hence the middle - 1 below. With key ranges 0-40, 41-80 and 81-127, key
    // 90 tries sound 2, moves left to 3 and finds sound 3.
    int32_t left = 1;
    int32_t right = instrument->soundCount;
    while (left <= right) {
        const int32_t middle = (left + right) / 2;
        BankSound* sound = instrument->sounds[middle - 1];
        // An empty slot gives no range to steer by, so the search ends with no sound.
        if (sound == nullptr || sound->keyMap == nullptr) {
            return nullptr;
        }
        const BankKeyMap& map = *sound->keyMap;
        if (map.keyMin <= key && key <= map.keyMax && map.velocityMin <= velocity && velocity <= map.velocityMax) {
            return sound;
        }
        // Velocity decides only when the key is not above the range. For keys 40-60 and velocities
        // 64-127, key 50 at velocity 30 searches lower, but key 70 at velocity 30 searches higher.
        if (key < map.keyMin || (velocity < map.velocityMin && key <= map.keyMax)) {
            right = middle - 1;
        } else {
            left = middle + 1;
        }
    }
    return nullptr;
}

// New voices join at the tail, so this finds the oldest match. When a key is struck twice, the
// first note-off ends the older note and the second one the newer.
SeqVoiceState* seqplayer_find_voice(SeqPlayer* player, uint8_t key, uint8_t channel) {
    for (SeqVoiceState* voice = player->activeHead; voice != nullptr; voice = voice->next) {
        if (voice->key == key && voice->channel == channel && voice->notePhase != kReleased &&
            voice->notePhase != kOffWhileHeld) {
            return voice;
        }
    }
    return nullptr;
}

// Takes the top of the free stack and appends it to the active list. With no free voice it answers
// null and takes none from a sounding note. The caller still has to set the sound and envelope
// fields.
SeqVoiceState* seqplayer_map_voice(SeqPlayer* player, uint8_t key, uint8_t velocity, uint8_t channel) {
    SeqVoiceState* voice = player->freeVoices;
    if (voice == nullptr) {
        return nullptr;
    }
    player->freeVoices = voice->next;
    // The free stack and the active list share this link; the new tail must end the list.
    voice->next = nullptr;
    if (player->activeTail != nullptr) {
        player->activeTail->next = voice;
    } else {
        player->activeHead = voice;
    }
    player->activeTail = voice;
    voice->channel = channel;
    voice->key = key;
    voice->velocity = velocity;
    voice->voice.clientPrivate = voice;
    return voice;
}

// Moves a voice from the active list to the free stack. A voice that is not active is left alone,
// so a second call cannot push it twice and make the stack circular.
void seqplayer_unmap_voice(SeqPlayer* player, SeqVoiceState* voice) {
    SeqVoiceState* previous = nullptr;
    SeqVoiceState* at = player->activeHead;
    while (at != nullptr && at != voice) {
        previous = at;
        at = at->next;
    }
    if (at == nullptr) {
        return; // already on the free stack
    }
    (previous != nullptr ? previous->next : player->activeHead) = voice->next;
    if (player->activeTail == voice) {
        player->activeTail = previous;
    }
    // The link may be overwritten only now, after the active list has taken the old value.
    voice->next = player->freeVoices;
    player->freeVoices = voice;
}

// Gives the length of a volume ramp that should finish with the current envelope phase.
int32_t seqplayer_voice_time_left(SeqPlayer* player, const SeqVoiceState* voice) {
    const int32_t left = WrapSub(voice->envelopeEndTime, player->currentTime);
    return left < 0 ? kMinTimeLeft : left;
}

// The two pans add as offsets from the centre: 64 and 64 give 64, while 100 and 100 give 136, held
// at 127.
uint8_t seqplayer_voice_pan(SeqPlayer* player, const SeqVoiceState* voice) {
    const int32_t pan = voice->sound->pan + player->channels[voice->channel].pan - 64;
    return static_cast<uint8_t>(std::clamp(pan, 0, 127));
}

// Multiplies seven levels in two halves and shifts each before they meet, to stay within 32 bits.
// With the byte levels at 127 and the player at 32767, the halves become 31755 and 32257, and the
// product shifted by 15 is 31259. The music volume then scales that.
int16_t seqplayer_voice_volume(SeqPlayer* player, const SeqVoiceState* voice) {
    const SeqChannelState& channel = player->channels[voice->channel];
    const int32_t a = channel.secondVolume * voice->tremolo * voice->velocity * voice->envelopeGain;
    const int32_t b = voice->sound->volume * channel.volume * player->volume;
    const auto product = static_cast<uint32_t>((a >> 13) * (b >> 14)) >> 15;
    return static_cast<int16_t>(AudioVolume_GetMusic() * static_cast<float>(product));
}

// Starts the fade and queues the event that frees the voice. The voice stays in the active list
// until that event is handled.
void seqplayer_release_voice(SeqPlayer* player, SeqVoiceState* voice, int32_t usec) {
    // In the attack phase the decay event is still queued; left there, it would raise the volume
    // again in the middle of the fade.
    if (voice->envelopePhase == kAttack) {
        RemoveVoiceEvents(player, voice, SEQP_EVENT_DECAY);
    }
    voice->velocity = 0;
    voice->envelopePhase = kRelease;
    // Channel pressure can write a new velocity to a releasing voice. A gain of 0 keeps the
    // computed volume at 0 even then.
    voice->envelopeGain = 0;
    voice->envelopeEndTime = WrapAdd(player->currentTime, usec);
    synth_voice_set_priority(&voice->voice, 0);
    synth_voice_set_volume(&voice->voice, 0, usec);
    // One note end per voice: a voice released again ends at the later release.
    RemoveVoiceEvents(player, voice, SEQP_EVENT_NOTE_END);
    SeqPlayerEvent end = Request(SEQP_EVENT_NOTE_END);
    end.voice.voice = voice;
    // A release of 50,000 microseconds puts the note end at 82,000. The sum is made in 64 bits so
    // that a long release cannot overflow.
    Post(player, end, Delay(int64_t { usec } + kNoteEndMargin));
}

void seqplayer_drop_osc_events(SeqPlayer* player, SeqVoiceState* voice) {
    RemoveEvents(player, [player, voice](const SeqPlayerEvent& event, int64_t, bool& done) {
        const bool tremolo = event.type == SEQP_EVENT_TREMOLO;
        if ((!tremolo && event.type != SEQP_EVENT_VIBRATO) || event.oscillator.voice != voice) {
            return false;
        }
        // The oscillator's pointer lives in the queued payload, so it is stopped before the event
        // is removed.
        if (player->oscillatorStop != nullptr) {
            player->oscillatorStop(event.oscillator.oscillator);
        }
        voice->oscillatorFlags &= static_cast<uint8_t>(~(tremolo ? kTremoloRunning : kVibratoRunning));
        // Each running oscillator has one queued step, so the walk can end once both bits are
        // clear.
        done = voice->oscillatorFlags == 0;
        return true;
    });
}

// Starts from true so that a voice without a note end counts as cancelled and the caller goes on
// to release it.
bool seqplayer_cancel_note_end(SeqPlayer* player, SeqVoiceState* voice, int32_t limit) {
    bool cancelled = true;
    RemoveEvents(player, [voice, limit, &cancelled](const SeqPlayerEvent& event, int64_t due, bool& done) {
        if (event.type != SEQP_EVENT_NOTE_END || event.voice.voice != voice) {
            return false;
        }
        // A voice has at most one note end, so the first match settles the answer.
        done = true;
        // With a limit of 50,000, a note end due in 40,000 stays and gives false; one due in
        // 82,000 is removed and gives true.
        cancelled = due > limit;
        return cancelled;
    });
    return cancelled;
}

namespace {

// Queued oscillator steps must go before the voice returns to the free stack, or they would later
// change whichever note takes it next. The caller deals with its note end and decay events.
void FreeVoice(SeqPlayer* player, SeqVoiceState* voice) {
    synth_voice_stop(&voice->voice);
    synth_voice_free(&voice->voice);
    if (voice->oscillatorFlags != 0) {
        seqplayer_drop_osc_events(player, voice);
    }
    seqplayer_unmap_voice(player, voice);
}

void ReleaseOverItsTime(SeqPlayer* player, SeqVoiceState* voice) {
    seqplayer_release_voice(player, voice, EnvelopeOf(voice).releaseTime);
}

// Moves to the newly computed volume within what is left of the envelope phase, so a controller
// change does not stretch the phase.
void SetVolumeOverTimeLeft(SeqPlayer* player, SeqVoiceState* voice) {
    synth_voice_set_volume(&voice->voice, seqplayer_voice_volume(player, voice),
                           seqplayer_voice_time_left(player, voice));
}

// Multiplies three ratios: the channel's bend, the note's distance from its sound's base key, and
// the vibrato.
void SetPitch(SeqPlayer* player, SeqVoiceState* voice) {
    synth_voice_set_pitch(&voice->voice, player->channels[voice->channel].pitchBend * voice->pitch * voice->vibrato);
}

template <typename Apply> void ForChannelVoices(SeqPlayer* player, uint8_t channel, Apply apply) {
    for (SeqVoiceState* voice = player->activeHead; voice != nullptr;) {
        // Read first, so that apply may take the voice out of the list.
        SeqVoiceState* next = voice->next;
        if (voice->channel == channel) {
            apply(voice);
        }
        voice = next;
    }
}

// Keeps the sequence going: 48 ticks at 488 microseconds are due in 23,424. When the player is not
// playing nothing is posted, which ends the chain.
void PostNext(SeqPlayer* player) {
    uint32_t ticks = 0;
    if (player->state == SEQP_PLAYING && player->sequence != nullptr && cseq_next_delta(player->sequence, &ticks)) {
        Post(player, Request(SEQP_EVENT_NEXT), Delay(int64_t { ticks } * player->usecPerTick));
    }
}

// The stop falls due with the last event in the queue, so note ends already posted can run first.
void PostStopAtTheEnd(SeqPlayer* player) {
    Post(player, Request(SEQP_EVENT_STOP), AUDIO_EVENT_WITH_LAST);
}

// Sets the new tick length and moves queued note-offs to match, because their delays were worked
// out at the old tempo. Other queued events keep their times.
void ChangeTempo(SeqPlayer* player, const SeqEvent& event) {
    // Three bytes, highest first: 0x07, 0xA1, 0x20 make 500,000 microseconds per quarter note. At
    // 480 ticks to the quarter that is 1041 per tick after truncation.
    const int32_t tempo = event.tempo[0] << 16 | event.tempo[1] << 8 | event.tempo[2];
    const int32_t previous = player->usecPerTick;
    if (player->sequence != nullptr) {
        const float usec = static_cast<float>(tempo) * player->sequence->quarterNotesPerTick;
        // At least a microsecond a tick, so that a loop always takes time.
        player->usecPerTick = std::max(static_cast<int32_t>(std::min(usec, 2.0e9f)), 1);
    } else {
        player->usecPerTick = kDefaultUsecPerTick;
    }
    // The queue's nodes are taken out and put back: no allocation on the audio thread.
    std::array<std::pair<SeqPlayerEvent, int64_t>, kMaxRetimedNoteOffs> noteOffs;
    size_t count = 0;
    // Held from the first removal to the last post, so nobody sees the queue without its
    // note-offs.
    const int32_t mask = AudioLock_Mask(1);
    RemoveEvents(player, [&](const SeqPlayerEvent& queued, int64_t due, bool& done) {
        if (queued.type != SEQP_EVENT_NOTE_OFF) {
            return false;
        }
        noteOffs[count++] = { queued, due };
        // Stops at a full array; note-offs beyond it keep their old due times.
        done = count == noteOffs.size();
        return true;
    });
    for (size_t i = 0; i < count; i++) {
        // Turns the time left into whole ticks and back: 10,000 microseconds at 488 are 20 ticks,
        // which at 1041 become 20,820. The divisor is at least 1, as usecPerTick is never set
        // lower.
        Post(player, noteOffs[i].first, Delay(noteOffs[i].second / previous * player->usecPerTick));
    }
    AudioLock_Mask(mask);
}

// Starts a note, or drops it silently when no sound matches or no voice is free. The sound is
// checked first so that a refused note takes no voice.
void NoteOn(SeqPlayer* player, uint8_t channel, uint8_t key, uint8_t velocity, uint32_t duration) {
    BankSound* sound = seqplayer_find_sound(player, channel, key, velocity);
    // A sound without its envelope or wave table cannot play.
    if (sound == nullptr || sound->envelope == nullptr || sound->wavetable == nullptr) {
        return;
    }
    SeqVoiceState* voice = seqplayer_map_voice(player, key, velocity, channel);
    if (voice == nullptr) {
        return;
    }
    const SeqChannelState& state = player->channels[channel];
    const SynthVoiceConfig config { state.priority, 0, 0 };
    synth_voice_alloc(&voice->voice, &config);
    const BankEnvelope& envelope = *sound->envelope;
    // Must be set before the volume and pan are computed below, since both read it.
    voice->sound = sound;
    voice->envelopePhase = kAttack;
    // A note struck with the pedal down starts as held, so its note-off waits for the pedal.
    voice->notePhase = state.sustain >= kSustainOn ? kHeld : kSounding;
    // A key 12 above the base with no detune gives 1200 cents, a ratio of 2.
    voice->pitch = audio_cents_to_ratio((key - sound->keyMap->keyBase) * 100 + sound->keyMap->detune);
    voice->envelopeGain = envelope.attackVolume;
    voice->envelopeEndTime = WrapAdd(player->currentTime, envelope.attackTime);
    voice->oscillatorFlags = 0;
    const SoundInstrument* instrument = state.instrument;
    // Without oscillators these leave the tremolo at its normal level and the pitch unchanged.
    float tremolo = 127.0f;
    float vibrato = 1.0f;
    if (instrument->tremoloType != 0 && player->oscillatorStart != nullptr) {
        SeqPlayerEvent step = Request(SEQP_EVENT_TREMOLO);
        step.oscillator.voice = voice;
        const int32_t delay =
            player->oscillatorStart(&step.oscillator.oscillator, &tremolo, instrument->tremoloType,
                                    instrument->tremoloRate, instrument->tremoloDepth, instrument->tremoloDelay);
        // A delay of 0 means there is nothing to step: the start value stays and no flag is set.
        if (delay != 0) {
            Post(player, step, Delay(delay));
            voice->oscillatorFlags |= kTremoloRunning;
        }
    }
    voice->tremolo = Level8(tremolo);
    if (instrument->vibratoType != 0 && player->oscillatorStart != nullptr) {
        SeqPlayerEvent step = Request(SEQP_EVENT_VIBRATO);
        step.oscillator.voice = voice;
        step.oscillator.channel = channel;
        const int32_t delay =
            player->oscillatorStart(&step.oscillator.oscillator, &vibrato, instrument->vibratoType,
                                    instrument->vibratoRate, instrument->vibratoDepth, instrument->vibratoDelay);
        if (delay != 0) {
            Post(player, step, Delay(delay));
            voice->oscillatorFlags |= kVibratoRunning;
        }
    }
    voice->vibrato = vibrato;
    // Comes after the oscillators have started, because their first values enter the starting
    // pitch and volume.
    synth_voice_start_params(&voice->voice, sound->wavetable, state.pitchBend * voice->pitch * voice->vibrato,
                             seqplayer_voice_volume(player, voice), seqplayer_voice_pan(player, voice), state.fxmix,
                             envelope.attackTime);
    // The decay time and gain travel in the event, which falls due when the attack ends.
    SeqPlayerEvent decay = Request(SEQP_EVENT_DECAY);
    decay.voice.voice = voice;
    decay.voice.decayTime = envelope.decayTime;
    decay.voice.decayGain = envelope.decayVolume;
    Post(player, decay, Delay(envelope.attackTime));
    // A note with no duration sounds until a note-off arrives from elsewhere.
    if (duration != 0) {
        SeqPlayerEvent noteOff = Request(SEQP_EVENT_NOTE_OFF);
        // Built like a MIDI note-off, so it takes the same path through Midi and finds its voice
        // by key and channel. A duration of 96 ticks at 488 is due after 46,848 microseconds.
        noteOff.midi.status = static_cast<uint8_t>(kNoteOff | channel);
        noteOff.midi.data1 = key;
        Post(player, noteOff, Delay(int64_t { duration } * player->usecPerTick));
    }
}

// Under the pedal the note-off is only remembered. Voices already released are not found, so a
// surplus note-off does nothing.
void NoteOff(SeqPlayer* player, uint8_t channel, uint8_t key) {
    SeqVoiceState* voice = seqplayer_find_voice(player, key, channel);
    if (voice == nullptr) {
        return;
    }
    if (voice->notePhase == kHeld) {
        voice->notePhase = kOffWhileHeld;
    } else {
        voice->notePhase = kReleased;
        ReleaseOverItsTime(player, voice);
    }
}

// Pedal down turns sounding notes into held ones. Pedal up returns held notes to sounding and
// releases those whose note-off came meanwhile; a released note stays released.
void Sustain(SeqPlayer* player, uint8_t channel, uint8_t value) {
    player->channels[channel].sustain = value;
    ForChannelVoices(player, channel, [&](SeqVoiceState* voice) {
        if (voice->notePhase == kReleased) {
            return;
        }
        if (value < kSustainOn) {
            if (voice->notePhase == kHeld) {
                voice->notePhase = kSounding;
            } else if (voice->notePhase == kOffWhileHeld) {
                voice->notePhase = kReleased;
                ReleaseOverItsTime(player, voice);
            }
        } else if (voice->notePhase == kSounding) {
            voice->notePhase = kHeld;
        }
    });
}

void Controller(SeqPlayer* player, uint8_t channel, uint8_t controller, uint8_t value) {
    SeqChannelState& state = player->channels[channel];
    // Skips releasing voices so that their fade runs on undisturbed.
    const auto volumeOfSounding = [&](SeqVoiceState* voice) {
        if (voice->envelopePhase != kRelease) {
            SetVolumeOverTimeLeft(player, voice);
        }
    };
    switch (controller) {
        case kControllerVolume:
            state.volume = value;
            ForChannelVoices(player, channel, volumeOfSounding);
            break;
        case kControllerPan:
            state.pan = value;
            // Pan also applies to releasing voices, as they can still be heard.
            ForChannelVoices(player, channel, [&](SeqVoiceState* voice) {
                synth_voice_set_pan(&voice->voice, seqplayer_voice_pan(player, voice));
            });
            break;
        case kControllerPriority:
            // Takes effect for notes started later; voices already allocated keep their priority.
            state.priority = value;
            break;
        case kControllerSustain:
            Sustain(player, channel, value);
            break;
        case kControllerFxMix:
            state.fxmix = value;
            ForChannelVoices(player, channel,
                             [&](SeqVoiceState* voice) { synth_voice_set_fxmix(&voice->voice, state.fxmix); });
            break;
        case SEQP_CONTROLLER_CHANNEL_VOLUME:
            // A level separate from controller 7: the two multiply, so setting one does not lose
            // the other, and a program change leaves this one alone.
            state.secondVolume = value;
            ForChannelVoices(player, channel, volumeOfSounding);
            break;
        default:
            if (controller >= kFirstMarker && controller <= kLastMarker) {
                music_player_on_marker(player->sequence, controller, channel);
            }
            break;
    }
}

// Entry point for events from the sequence, queued requests and timed note-offs alike.
void Midi(SeqPlayer* player, uint8_t status, uint8_t data1, uint8_t data2, uint32_t duration) {
    const uint8_t kind = status & 0xF0;
    const uint8_t channel = status & 15;
    // These two name their channel in data2 and not in the status byte, so they are handled before
    // the channel check below.
    if (kind == kController && (data1 == SEQP_CONTROLLER_CHANNEL_OFF || data1 == SEQP_CONTROLLER_CHANNEL_ON)) {
        if (data2 >= player->channelCount || data2 >= 16) {
            return;
        }
        if (data1 == SEQP_CONTROLLER_CHANNEL_ON) {
            player->channelMask |= static_cast<uint16_t>(1u << data2);
            return;
        }
        player->channelMask &= static_cast<uint16_t>(~(1u << data2));
        // Clearing the bit only blocks new notes, so the voices already active are released here.
        ForChannelVoices(player, data2, [&](SeqVoiceState* voice) { ReleaseOverItsTime(player, voice); });
        return;
    }
    // A note-on with velocity 0 counts as a note-off, as MIDI defines it.
    const bool noteOn = kind == kNoteOn && data2 != 0;
    // The mask stops note-ons alone. Note-offs, controllers and programs still reach a channel
    // that is off, so its state is current when it comes back on.
    if (status >= kSystem || channel >= player->channelCount || (noteOn && (player->channelMask >> channel & 1) == 0)) {
        return;
    }
    switch (kind) {
        case kNoteOff:
        case kNoteOn:
            if (!noteOn) {
                NoteOff(player, channel, data1);
            } else if (player->state == SEQP_PLAYING) {
                NoteOn(player, channel, data1, data2, duration);
            }
            break;
        case kKeyPressure:
            if (SeqVoiceState* voice = seqplayer_find_voice(player, data1, channel)) {
                // Pressure replaces the velocity, which is one factor of the volume.
                voice->velocity = data2;
                SetVolumeOverTimeLeft(player, voice);
            }
            break;
        case kController:
            Controller(player, channel, data1, data2);
            break;
        case kProgram:
            // An empty instrument slot leaves the channel's instrument as it was.
            if (player->bank != nullptr && data1 < player->bank->instrumentCount &&
                player->bank->instruments[data1] != nullptr) {
                seqplayer_set_program(player, channel, player->bank->instruments[data1]);
            }
            break;
        case kChannelPressure:
            ForChannelVoices(player, channel, [&](SeqVoiceState* voice) {
                voice->velocity = data1;
                SetVolumeOverTimeLeft(player, voice);
            });
            break;
        case kPitchBend: {
            SeqChannelState& state = player->channels[channel];
            // The two bytes form a 14-bit value with its centre at 8192 (data2 64, data1 0). With
            // a range of 200 cents, 0 gives -200 and the highest value, 16383, gives 199.
            const int32_t bend = state.bendRange * (data2 * 128 + data1 - 8192);
            state.pitchBend = audio_cents_to_ratio(bend / 8192);
            ForChannelVoices(player, channel, [&](SeqVoiceState* voice) { SetPitch(player, voice); });
            break;
        }
        default:
            break;
    }
}

void MidiEvent(SeqPlayer* player, const SeqEvent& event) {
    Midi(player, event.status, event.data1, event.data2, event.duration);
}

// Reads one event and, unless the sequence has ended, posts the request for the next. Each path
// must post at most once, or two chains would read the sequence at double pace.
void ReadSequence(SeqPlayer* player) {
    if (player->sequence == nullptr) {
        return;
    }
    SeqEvent event {};
    cseq_next_event(player->sequence, &event);
    switch (event.kind) {
        case CSEQ_MIDI:
            MidiEvent(player, event);
            PostNext(player);
            break;
        case CSEQ_TEMPO:
            // Runs before PostNext so that the wait for the next event is already counted at the
            // new tempo.
            ChangeTempo(player, event);
            PostNext(player);
            break;
        case CSEQ_END:
            // Leaving the playing state ends the chain, while queued note-offs and note ends still
            // run before the stop.
            player->state = SEQP_STOPPING;
            PostStopAtTheEnd(player);
            break;
        // Other kinds need no action, but the chain must go on.
        default:
            PostNext(player);
            break;
    }
}

void StopAll(SeqPlayer* player) {
    // FreeVoice unlinks the head each time round, so the loop ends with an empty list.
    while (SeqVoiceState* voice = player->activeHead) {
        // Events left behind would point to a voice that is already free or in use by a later
        // note.
        RemoveVoiceEvents(player, voice, SEQP_EVENT_NOTE_END);
        RemoveVoiceEvents(player, voice, SEQP_EVENT_DECAY);
        FreeVoice(player, voice);
    }
    player->state = SEQP_STOPPED;
}

void RequestStop(SeqPlayer* player) {
    // Ends the sequence reading and drops note-offs and MIDI requests still waiting; the voices
    // are released below instead.
    audio_evtq_flush_type(&player->queue, SEQP_EVENT_NEXT);
    audio_evtq_flush_type(&player->queue, SEQP_EVENT_NOTE_OFF);
    audio_evtq_flush_type(&player->queue, SEQP_EVENT_MIDI);
    for (SeqVoiceState* voice = player->activeHead; voice != nullptr;) {
        SeqVoiceState* next = voice->next;
        // A voice that ends within the limit finishes its own fade; the others get a new one of
        // that length.
        if (seqplayer_cancel_note_end(player, voice, kStopRelease)) {
            seqplayer_release_voice(player, voice, kStopRelease);
        }
        voice = next;
    }
    player->state = SEQP_STOPPING;
    // Posted after the releases, so that it falls behind the note ends they added.
    PostStopAtTheEnd(player);
}

void Handle(SeqPlayer* player, SeqPlayerEvent& event) {
    switch (event.type) {
        case SEQP_EVENT_NEXT:
            ReadSequence(player);
            break;
        case SEQP_EVENT_MIDI:
        case SEQP_EVENT_NOTE_OFF:
            MidiEvent(player, event.midi);
            break;
        case SEQP_EVENT_NOTE_END:
            FreeVoice(player, event.voice.voice);
            break;
        case SEQP_EVENT_DECAY: {
            SeqVoiceState* voice = event.voice.voice;
            // The attack is over: the volume now moves to the decay gain over the decay time.
            voice->envelopePhase = kDecay;
            voice->envelopeEndTime = WrapAdd(player->currentTime, event.voice.decayTime);
            voice->envelopeGain = event.voice.decayGain;
            synth_voice_set_volume(&voice->voice, seqplayer_voice_volume(player, voice), event.voice.decayTime);
            break;
        }
        case SEQP_EVENT_META:
            ChangeTempo(player, event.midi);
            break;
        case SEQP_EVENT_TICK:
            // The tick does no work of its own. Posting itself again keeps an event in the queue
            // while nothing plays.
            Post(player, Request(SEQP_EVENT_TICK), player->queuePeriod);
            break;
        case SEQP_EVENT_VOLUME:
            player->volume = event.volume.volume;
            for (SeqVoiceState* voice = player->activeHead; voice != nullptr; voice = voice->next) {
                SetVolumeOverTimeLeft(player, voice);
            }
            break;
        case SEQP_EVENT_PRIORITY:
            // The channel comes from the request, so it is checked before it is used as an index.
            if (event.priority.channel < player->channelCount) {
                player->channels[event.priority.channel].priority = event.priority.priority;
            }
            break;
        case SEQP_EVENT_SEQUENCE:
            player->sequence = static_cast<CompactSeq*>(event.target.object);
            // A new sequence starts with all channels on and set up from the current bank,
            // whatever the last one left.
            player->channelMask = 0xFFFF;
            seqplayer_bank_channels(player, player->bank);
            break;
        case SEQP_EVENT_BANK:
            player->bank = static_cast<SoundBank*>(event.target.object);
            seqplayer_bank_channels(player, player->bank);
            break;
        case SEQP_EVENT_PLAY:
            // Ignoring a second play request avoids a second chain of NEXT events.
            if (player->state != SEQP_PLAYING) {
                player->state = SEQP_PLAYING;
                music_channel_fades_update();
                PostNext(player);
            }
            break;
        case SEQP_EVENT_STOP:
            // If play was requested while the player was stopping, the state is playing again and
            // this older stop has no effect.
            if (player->state == SEQP_STOPPING) {
                StopAll(player);
            }
            break;
        case SEQP_EVENT_STOP_REQUEST:
            if (player->state == SEQP_PLAYING) {
                RequestStop(player);
            }
            break;
        case SEQP_EVENT_TREMOLO:
        case SEQP_EVENT_VIBRATO: {
            // With no step function the event is not posted again.
            if (player->oscillatorStep == nullptr) {
                break;
            }
            SeqVoiceState* voice = event.oscillator.voice;
            float value = 0.0f;
            const int32_t delay = player->oscillatorStep(event.oscillator.oscillator, &value);
            if (event.type == SEQP_EVENT_TREMOLO) {
                voice->tremolo = Level8(value);
                SetVolumeOverTimeLeft(player, voice);
            } else {
                voice->vibrato = value;
                SetPitch(player, voice);
            }
            // Posts the same payload, oscillator pointer included, so the oscillator runs until
            // seqplayer_drop_osc_events removes its step.
            Post(player, event, Delay(delay));
            break;
        }
        default:
            break;
    }
}

// Answers null without a heap, so seqplayer_init treats that like a heap with no room.
template <typename T> T* Take(AudioHeap* heap, int32_t count) {
    return heap != nullptr ? static_cast<T*>(audio_heap_alloc(heap, count, sizeof(T))) : nullptr;
}

} // namespace

bool seqplayer_init(SeqPlayer* player, const SeqPlayerConfig* config) {
    std::memset(player, 0, sizeof(*player));
    player->synth = synth_get();
    player->usecPerTick = kDefaultUsecPerTick;
    player->state = SEQP_STOPPED;
    player->channelMask = 0xFFFF;
    player->volume = 0x7FFF;
    // Sixteen is what the channel mask and the low four bits of a status byte can address.
    player->channelCount = std::clamp(config->maxChannels, 0, 16);
    player->debugFlags = config->debugFlags;
    // The handler handles this event on its first call, which starts the periodic tick.
    player->event.type = SEQP_EVENT_TICK;
    player->queuePeriod = kQueuePeriod;
    player->oscillatorStart = config->oscillatorStart;
    player->oscillatorStep = config->oscillatorStep;
    player->oscillatorStop = config->oscillatorStop;
    player->channels = Take<SeqChannelState>(config->heap, player->channelCount);
    auto* voices = Take<SeqVoiceState>(config->heap, std::max(config->maxVoices, 0));
    auto* events = Take<AudioEvent>(config->heap, std::max(config->maxEvents, 0));
    if (player->channels == nullptr || voices == nullptr || events == nullptr) {
        SPDLOG_ERROR("[Audio] the audio heap has no room for a sequence player");
        // With no channels, the channel loops and range checks leave the missing array untouched.
        player->channels = nullptr;
        player->channelCount = 0;
        return false;
    }
    for (int32_t channel = 0; channel < player->channelCount; channel++) {
        seqplayer_channels_reset(player, channel);
    }
    // Pushed from last to first, so the first voice is on top of the free stack.
    for (int32_t i = config->maxVoices - 1; i >= 0; i--) {
        voices[i] = {};
        voices[i].next = player->freeVoices;
        player->freeVoices = &voices[i];
    }
    audio_evtq_init(&player->queue, events, config->maxEvents);
    player->client.argument = player;
    player->client.handler = seqplayer_handler;
    // Comes last, because the handler may be called once the player is registered and needs the
    // queue and voices ready.
    synth_client_add(&player->client);
    return true;
}

// On entry player->event holds the event fetched by the previous call, which is due now. The loop
// goes on through everything due at the same moment and leaves the next later event in its place.
int32_t seqplayer_handler(void* argument) {
    auto* player = static_cast<SeqPlayer*>(argument);
    int32_t delta = 0;
    do {
        Handle(player, player->event);
        // Fetched after handling, so that events just posted are considered too.
        delta = audio_evtq_next(&player->queue, &player->event.payload);
        if (player->event.type == AUDIO_EVENT_NONE) {
            // Only a full queue loses the periodic tick: tick again after its period.
            player->event = Request(SEQP_EVENT_TICK);
            delta = player->queuePeriod;
        }
    } while (delta == 0);
    // Moves the clock to the due time of the event now held. When the next call handles it,
    // currentTime is the present, and envelope end times are counted from there.
    player->currentTime = WrapAdd(player->currentTime, delta);
    return delta;
}
