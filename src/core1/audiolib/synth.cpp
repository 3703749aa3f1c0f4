/*
 * Keeps the installed synthesizer and schedules its clients, physical voices and timed updates.
 * synth_frame_build first runs the due clients. The voice operations called meanwhile take an
 * update from a fixed pool, stamp it from updateTimeBase and append it to a physical voice, and
 * the blocks are rendered after that. Physical voices move between the free, allocated and
 * released lists, and the released one is emptied into the free one at the end of a rendered
 * frame. Everything hangs on sSynth, so synth_install has to come first; without it the timed
 * operations post nothing.
 */
#include "core1/audiolib/synth.h"

#include "Audio/AudioLock.h"
#include "core1/audiolib/pvoice.h"
#include "core1/audiolib/synthfx.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr int32_t kBlock = SYNTH_BLOCK_SAMPLES;
// Client runs one frame may take: a client that keeps asking to run again at once
// (a sequence whose events take no time) cannot hold the audio thread.
constexpr int32_t kMaxClientRunsPerFrame = 4096;

// Points at the record given to synth_install. It is neither copied nor freed here, so the caller
// keeps it alive until synth_uninstall.
Synthesizer* sSynth = nullptr;

bool Refuse(const char* what) {
    SPDLOG_ERROR("[Audio] the audio heap has no room for the synthesizer's {}; audio stays silent", what);
    return false;
}

// Stops at the first allocation that fails and gives nothing back to the heap; synth_install then
// drops the pointer. The memset comes first because the list heads, the client slots and the
// update pool all start out as null.
bool Init(Synthesizer* synth, const SynthConfig* config) {
    std::memset(synth, 0, sizeof(*synth));
    synth->outputRate = config->outputRate;
    synth->fetchFactory = config->fetchFactory;
    synth->heap = config->heap;
    synth->blockSamples = kBlock;
    synth->voiceCount = std::max(config->physicalVoices, 0);
    AudioHeap* heap = config->heap;
    SynthAuxBus& bus = synth->auxBus;
    bus.sources = static_cast<PhysVoice**>(audio_heap_alloc(heap, synth->voiceCount, sizeof(PhysVoice*)));
    bus.sourceCapacity = synth->voiceCount;
    if (bus.sources == nullptr) {
        return Refuse("buses");
    }
    if (config->effectType != SYNTH_FX_NONE) {
        if (!synth_fx_create(&bus, config, heap)) {
            return Refuse("reverb");
        }
        synth->busPull = synth_reverb_pull;
    } else {
        synth->busPull = synth_voices_pull;
    }
    for (int32_t i = 0; i < synth->voiceCount; i++) {
        auto* voice = static_cast<PhysVoice*>(audio_heap_alloc(heap, 1, sizeof(PhysVoice)));
        if (voice == nullptr || !pvoice_init(voice, synth->fetchFactory, heap)) {
            return Refuse("voices");
        }
        audio_list_link(&voice->node, &synth->freeVoices);
        // The bus keeps each physical voice for good, whichever list it is on later. Allocating
        // and freeing therefore never touch sources, and free voices are still passed to
        // pvoice_render in every block.
        bus.sources[bus.sourceCount++] = voice;
    }
    const int32_t updateCount = std::max(config->updateEvents, 0);
    auto* updates = static_cast<VoiceUpdate*>(audio_heap_alloc(heap, updateCount, sizeof(VoiceUpdate)));
    // With no updates configured, a null array is no failure: the pool is just empty and each
    // timed operation is dropped.
    if (updates == nullptr && updateCount != 0) {
        return Refuse("voice updates");
    }
    for (int32_t i = 0; i < updateCount; i++) {
        synth_update_free(&updates[i]);
    }
    return true;
}

// The clients list only tells synth_frame_build that somebody is registered; NextClient looks at
// the slots alone. A second sound player is therefore listed without ever running while the first
// holds the slot.
void AddClient(SynthClient* client, bool soundPlayer) {
    const int32_t mask = AudioLock_Mask(1);
    if (sSynth != nullptr) {
        client->dueTime = sSynth->currentSample;
        client->next = sSynth->clients;
        sSynth->clients = client;
        if (soundPlayer) {
            if (sSynth->soundSlot == nullptr) {
                sSynth->soundSlot = client;
            }
        } else {
            SynthClient** slot = std::find(std::begin(sSynth->seqSlots), std::end(sSynth->seqSlots), nullptr);
            if (slot != std::end(sSynth->seqSlots)) {
                *slot = client;
            }
        }
    }
    AudioLock_Mask(mask);
}

// The client due first: the sound player, then the sequence players in slot order.
SynthClient* NextClient() {
    int32_t best = INT_MAX;
    SynthClient* winner = nullptr;
    auto consider = [&](SynthClient* client) {
        if (client == nullptr) {
            return;
        }
        // The signed difference keeps the order right when the sample counter wraps: a due time of
        // 16 seen from 0xFFFFFFF0 is 32 samples ahead, not far in the past. A tie stays with the
        // client considered first.
        const auto ahead = static_cast<int32_t>(client->dueTime - sSynth->currentSample);
        if (ahead < best) {
            best = ahead;
            winner = client;
        }
    };
    consider(sSynth->soundSlot);
    for (SynthClient* client : sSynth->seqSlots) {
        consider(client);
    }
    return winner;
}

// Picks the earliest client anew after each run, so clients interleave in order of due time until
// the next one falls outside the frame. The result, the due time of that next client, becomes the
// time base for operations posted before the next frame.
uint32_t RunClients(int32_t frameSamples) {
    SynthClient* client = NextClient();
    uint32_t timeBase = client != nullptr ? client->dueTime : sSynth->currentSample;
    int32_t runs = 0;
    while (client != nullptr && static_cast<int32_t>(timeBase - sSynth->currentSample) < frameSamples) {
        if (++runs > kMaxClientRunsPerFrame) {
            SPDLOG_ERROR("[Audio] synthesizer clients asked to run {} times in one frame; the rest waits",
                         kMaxClientRunsPerFrame);
            break;
        }
        sSynth->updateTimeBase = timeBase & ~15u;
        const int32_t usec = client->handler(client->argument);
        const double product = static_cast<float>(sSynth->outputRate) * static_cast<float>(usec);
        // The due time advances from its old value, not from currentSample, so a client's beat
        // doesn't drift with the frame edges. It also keeps the exact sample: 20000 microseconds
        // at a rate of 22050 add 441, and only updateTimeBase is rounded down to 16.
        client->dueTime += static_cast<uint32_t>(static_cast<int64_t>(static_cast<float>(product / 1000000.0 + 0.5)));
        client = NextClient();
        timeBase = client != nullptr ? client->dueTime : timeBase;
    }
    return timeBase & ~15u;
}

// Null when the pool is empty, which every caller has to check. The record is zeroed because it
// still holds the link and the data of its last use.
VoiceUpdate* TakeUpdate() {
    VoiceUpdate* update = sSynth->freeUpdates;
    if (update != nullptr) {
        sSynth->freeUpdates = update->next;
        std::memset(update, 0, sizeof(*update));
    }
    return update;
}

void Post(PhysVoice* voice, VoiceUpdate* update, int16_t kind, uint32_t time) {
    update->kind = kind;
    update->time = time;
    pvoice_control(voice, PVOICE_APPEND_UPDATE, update);
}

// An update for the voice's physical voice, due at the time base after its steal
// delay; null when the voice has none or no update is free.
VoiceUpdate* NewUpdate(SynthVoice* voice, int16_t kind) {
    if (sSynth == nullptr || voice->pvoice == nullptr) {
        return nullptr;
    }
    VoiceUpdate* update = TakeUpdate();
    if (update != nullptr) {
        update->kind = kind;
        // Puts the new owner's updates behind the fade and stop of the sound it displaced. With a
        // time base of 1600 the fade starts at 1600, the stop falls at 2112, and the new owner's
        // first update is due at 2112 as well, appended after the stop.
        update->time = sSynth->updateTimeBase + static_cast<uint32_t>(voice->pvoice->stealDelay);
    }
    return update;
}

void Send(SynthVoice* voice, VoiceUpdate* update) {
    pvoice_control(voice->pvoice, PVOICE_APPEND_UPDATE, update);
}

void Bind(SynthVoice* voice, PhysVoice* pvoice) {
    pvoice->owner = voice;
    voice->pvoice = pvoice;
}

// Lowers the threshold as it walks, so the lowest priority wins and, among equals, the one met
// last. For a request of 4 against 5, 3, 3, 4 it passes over the 5, takes the first 3, then the
// second, and leaves the 4. Voices still in a steal delay or without an owner are passed over. The
// cast needs node to be the first member of PhysVoice.
PhysVoice* Steal(int16_t priority) {
    PhysVoice* candidate = nullptr;
    int16_t threshold = priority;
    for (AudioListNode* node = sSynth->allocatedVoices.next; node != nullptr; node = node->next) {
        auto* pvoice = reinterpret_cast<PhysVoice*>(node);
        if (pvoice->stealDelay == 0 && pvoice->owner != nullptr && pvoice->owner->priority <= threshold) {
            candidate = pvoice;
            threshold = pvoice->owner->priority;
        }
    }
    return candidate;
}

} // namespace

bool synth_install(Synthesizer* synth, const SynthConfig* config) {
    if (sSynth != nullptr) {
        return true;
    }
    // Set before Init runs, because Init fills the update pool through synth_update_free, which
    // works on sSynth.
    sSynth = synth;
    if (!Init(synth, config)) {
        sSynth = nullptr;
        return false;
    }
    return true;
}

Synthesizer* synth_get(void) {
    return sSynth;
}

void synth_uninstall(void) {
    sSynth = nullptr;
}

void synth_client_add(SynthClient* client) {
    AddClient(client, false);
}

void synth_sound_client_add(SynthClient* client) {
    AddClient(client, true);
}

SynthCommandCursor synth_frame_build(SynthCommandCursor cursor, int32_t* commandCount, int16_t* output,
                                     int32_t frameSamples) {
    *commandCount = 0;
    // Without clients the sample clock stands still and output isn't written, so the caller can't
    // take its contents for silence.
    if (sSynth == nullptr || sSynth->clients == nullptr) {
        return cursor;
    }
    const SynthCommandCursor start = cursor;
    sSynth->updateTimeBase = RunClients(frameSamples);
    int16_t partialBlock[2 * kBlock];
    int16_t* out = output;
    for (int32_t remaining = frameSamples; remaining > 0;) {
        // A frame of 400 samples renders as 184, 184 and 32; for the last one 128 bytes are copied
        // out of partialBlock.
        const int32_t n = std::min(kBlock, remaining);
        // A short last block renders aside, so that nothing lands past the frame.
        sSynth->output = n == kBlock ? out : partialBlock;
        cursor = synth_main_pull(sSynth->currentSample, cursor);
        if (n != kBlock) {
            std::memcpy(out, partialBlock, static_cast<size_t>(n) * 2 * sizeof(int16_t));
        }
        sSynth->currentSample += static_cast<uint32_t>(n);
        out += 2 * n;
        remaining -= n;
    }
    *commandCount = static_cast<int32_t>((cursor - start) / SYNTH_COMMAND_BYTES);
    while (AudioListNode* node = sSynth->releasedVoices.next) {
        audio_list_unlink(node);
        audio_list_link(node, &sSynth->freeVoices);
    }
    return cursor;
}

// At a rate of 22050, 20000 microseconds are 441 samples, rounded down to 432. Times shorter than
// 16 samples become 0, as does everything while no synthesizer is installed.
int32_t synth_usec_to_samples(int32_t usec) {
    const int32_t rate = sSynth != nullptr ? sSynth->outputRate : 0;
    const float product = static_cast<float>(rate) * static_cast<float>(usec);
    const auto samples = static_cast<int32_t>(static_cast<float>(static_cast<double>(product) / 1000000.0 + 0.5));
    return samples & ~15;
}

void synth_voice_set_pitch(SynthVoice* voice, float ratio) {
    if (VoiceUpdate* update = NewUpdate(voice, VOICE_UPDATE_PITCH)) {
        update->data.pitch = ratio;
        Send(voice, update);
    }
}

void synth_voice_set_volume(SynthVoice* voice, int16_t volume, int32_t usec) {
    if (VoiceUpdate* update = NewUpdate(voice, VOICE_UPDATE_VOLUME)) {
        update->data.volume.volume = volume;
        update->data.volume.ramp = synth_usec_to_samples(usec);
        Send(voice, update);
    }
}

void synth_voice_set_pan(SynthVoice* voice, uint8_t pan) {
    if (VoiceUpdate* update = NewUpdate(voice, VOICE_UPDATE_PAN)) {
        update->data.pan = pan;
        Send(voice, update);
    }
}

void synth_voice_set_fxmix(SynthVoice* voice, int32_t amount) {
    if (VoiceUpdate* update = NewUpdate(voice, VOICE_UPDATE_FXMIX)) {
        update->data.fxmix = amount;
        Send(voice, update);
    }
}

void synth_voice_start(SynthVoice* voice, const BankWaveTable* wavetable) {
    if (VoiceUpdate* update = NewUpdate(voice, VOICE_UPDATE_START)) {
        update->unityPitch = voice->unityPitch;
        update->data.wavetable = wavetable;
        Send(voice, update);
    }
}

// Starts with all parameters in a single update, so a nearly empty pool can't let the start
// through and lose its volume or pan. Only the wave table's pointer is stored, so the table has to
// outlive the update.
void synth_voice_start_params(SynthVoice* voice, const BankWaveTable* wavetable, float pitch, int16_t volume,
                              uint8_t pan, uint8_t fxmix, int32_t usec) {
    if (VoiceUpdate* update = NewUpdate(voice, VOICE_UPDATE_START_PARAMS)) {
        update->unityPitch = voice->unityPitch;
        update->data.start.wavetable = wavetable;
        update->data.start.pitch = pitch;
        update->data.start.volume = volume;
        update->data.start.pan = pan;
        update->data.start.fxmix = fxmix;
        update->data.start.ramp = synth_usec_to_samples(usec);
        Send(voice, update);
    }
}

void synth_voice_stop(SynthVoice* voice) {
    if (VoiceUpdate* update = NewUpdate(voice, VOICE_UPDATE_STOP)) {
        Send(voice, update);
    }
}

void synth_voice_set_priority(SynthVoice* voice, int16_t priority) {
    voice->priority = priority;
}

int32_t synth_voice_alloc(SynthVoice* voice, const SynthVoiceConfig* config) {
    voice->priority = config->priority;
    voice->fxBus = config->fxBus;
    voice->unityPitch = config->unityPitch;
    voice->pvoice = nullptr;
    if (sSynth == nullptr) {
        return 0;
    }
    AudioListNode* node =
        sSynth->releasedVoices.next != nullptr ? sSynth->releasedVoices.next : sSynth->freeVoices.next;
    if (node != nullptr) {
        audio_list_unlink(node);
        audio_list_link(node, &sSynth->allocatedVoices);
        auto* pvoice = reinterpret_cast<PhysVoice*>(node);
        pvoice->stealDelay = 0;
        Bind(voice, pvoice);
        return 1;
    }
    PhysVoice* stolen = Steal(config->priority);
    if (stolen == nullptr) {
        return 0;
    }
    stolen->stealDelay = SYNTH_STEAL_DELAY;
    // From here on the previous owner's operations find no physical voice and do nothing, so they
    // can't disturb the new sound.
    stolen->owner->pvoice = nullptr;
    Bind(voice, stolen);
    // If the pool has run dry, the fade or the stop is left out, but the voice still changes hands
    // and the result is still 1.
    if (VoiceUpdate* fade = TakeUpdate()) {
        fade->data.volume.volume = 0;
        fade->data.volume.ramp = SYNTH_STEAL_RAMP;
        Post(stolen, fade, VOICE_UPDATE_VOLUME, sSynth->updateTimeBase);
    }
    if (VoiceUpdate* stop = TakeUpdate()) {
        Post(stolen, stop, VOICE_UPDATE_STOP, sSynth->updateTimeBase + SYNTH_STEAL_DELAY);
    }
    return 1;
}

void synth_voice_free(SynthVoice* voice) {
    PhysVoice* pvoice = voice->pvoice;
    if (pvoice == nullptr) {
        return;
    }
    // During a steal delay the fade and stop may still be queued, so the release is queued behind
    // them as an update of its own. With no delay, or no free update, the voice goes to the
    // released list at once.
    VoiceUpdate* update = pvoice->stealDelay != 0 ? TakeUpdate() : nullptr;
    if (update != nullptr) {
        update->data.voice = pvoice;
        Post(pvoice, update, VOICE_UPDATE_FREE, sSynth->updateTimeBase + static_cast<uint32_t>(pvoice->stealDelay));
    } else {
        pvoice->stealDelay = 0;
        synth_pvoice_release(pvoice);
    }
    voice->pvoice = nullptr;
}

void synth_update_free(VoiceUpdate* update) {
    update->next = sSynth->freeUpdates;
    sSynth->freeUpdates = update;
}

void synth_pvoice_release(PhysVoice* pvoice) {
    audio_list_unlink(&pvoice->node);
    audio_list_link(&pvoice->node, &sSynth->releasedVoices);
}
