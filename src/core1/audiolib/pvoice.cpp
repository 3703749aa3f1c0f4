/*
 * Turns a voice's queue of timed updates and its compressed wave table into mixed audio, one block
 * at a time. Control runs from the block renderer through the update handler. Samples are pulled
 * backwards through nested stages: the envelope stage asks the resampler for a block, which asks
 * the decoder for as many source samples as the pitch needs. Positions, leftovers and ramp
 * progress live in the voice between blocks, and the "first" flags tell the executor when to begin
 * a stage from fresh state. A voice must be initialised before use, and given a wave table before
 * it is active.
 */
#include "core1/audiolib/pvoice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Index i for one side and 127 - i for the other give a cosine and sine pair, so the summed power
// stays nearly constant across the range. The last entry is 0, which mutes one side completely at
// either extreme.
const int16_t gPanTable[128] = {
    32767, 32764, 32757, 32744, 32727, 32704, 32677, 32644, 32607, 32564, 32517, 32464, 32407, 32344, 32277, 32205,
    32127, 32045, 31958, 31866, 31770, 31668, 31561, 31450, 31334, 31213, 31087, 30957, 30822, 30682, 30537, 30388,
    30234, 30075, 29912, 29744, 29572, 29395, 29214, 29028, 28838, 28643, 28444, 28241, 28033, 27821, 27605, 27385,
    27160, 26931, 26698, 26461, 26220, 25975, 25726, 25473, 25216, 24956, 24691, 24423, 24151, 23875, 23596, 23313,
    23026, 22736, 22442, 22145, 21845, 21541, 21234, 20924, 20610, 20294, 19974, 19651, 19325, 18997, 18665, 18331,
    17993, 17653, 17310, 16965, 16617, 16266, 15913, 15558, 15200, 14840, 14477, 14113, 13746, 13377, 13006, 12633,
    12258, 11881, 11503, 11122, 10740, 10357, 9971,  9584,  9196,  8806,  8415,  8023,  7630,  7235,  6839,  6442,
    6044,  5646,  5246,  4845,  4444,  4042,  3640,  3237,  2833,  2429,  2025,  1620,  1216,  810,   405,   0,
};

namespace {

constexpr int32_t kBlock = SYNTH_BLOCK_SAMPLES;
constexpr int32_t kFrameBytes = 9;
constexpr int32_t kFrameSamples = 16;
// Keeps the pitch below 2: times 32768 and truncated it is 65534, which still fits the unsigned
// 16-bit ratio handed to the resampler.
constexpr float kMaxPitch = 1.99996f;

// Nothing is written at the cursor. It only advances by the size of the commands that the executor
// calls stand for, so each call needs a matching step here.
SynthCommandCursor Issue(SynthCommandCursor cursor, int32_t commands = 1) {
    return cursor + static_cast<SynthCommandCursor>(commands) * SYNTH_COMMAND_BYTES;
}

// Update times and ramp lengths snap to the nearest block.
uint32_t RoundToBlock(uint32_t samples) {
    // Adding half a block before the division rounds to nearest. With 184-sample blocks, 91
    // becomes 0, 92 becomes 184 and 276 becomes 368.
    return (samples + kBlock / 2) / kBlock * kBlock;
}

// The clamp keeps out-of-range pans and mixes inside the table, including the mirrored index 127 -
// pan when pan is negative.
int16_t PanGain(int32_t index) {
    return gPanTable[std::clamp(index, 0, 127)];
}

// The left side passes pan and the right side 127 - pan. At pan 64 the gains are 23026 and 23313,
// so the centre is very slightly to the right.
int16_t SideVolume(int32_t pan, int16_t volume) {
    return static_cast<int16_t>((PanGain(pan) * volume) >> 15);
}

// Keeps the low 16 bits, so a value outside the signed range wraps instead of saturating.
int16_t Truncate16(int64_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(value)));
}

// Nine compressed bytes hold 16 samples, so 90 bytes give 160. It depends on frameBytes, which
// must be set first.
uint32_t SampleCount(const PhysVoice* voice) {
    return voice->frameBytes / kFrameBytes * kFrameSamples;
}

// Reads `bytes` compressed bytes at the voice's position into the load area and
// decodes `samples` samples (after 16 history samples) to output.
SynthCommandCursor DecodeChunk(PhysVoice* voice, int32_t samples, int32_t bytes, uint32_t output, uint8_t flags,
                               SynthCommandCursor cursor) {
    // Does not move compressedPosition; the callers advance it, because a loop pass has to fetch
    // from the same place again.
    uint32_t input = 0;
    if (bytes > 0) {
        const uint8_t* fetched =
            voice->fetch != nullptr ? voice->fetch(voice->compressedPosition, bytes, voice->fetchState) : nullptr;
        if (fetched != nullptr) {
            // The load starts at an 8-byte boundary at or below the fetched pointer, and the
            // decoder is told how far in the data begins. For 27 bytes at misalignment 5 the
            // length is (32 & ~7) + 8 = 40, which covers the 32 bytes needed.
            const auto misalignment = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(fetched) & 7);
            audio_exec_load_buffer(fetched - misalignment, AUDIO_EXEC_LOAD,
                                   ((static_cast<uint32_t>(bytes) + misalignment) & ~7u) + 8);
            input = misalignment;
        } else {
            // With no fetch function or no data returned, the decoder runs on zeros rather than on
            // bytes left by an earlier load.
            audio_exec_clear(AUDIO_EXEC_LOAD, static_cast<uint32_t>(bytes) + 16);
        }
        cursor = Issue(cursor);
    }
    // The loop state must be set before the decode that uses it as its 16 history samples.
    if ((flags & AUDIO_EXEC_LOOP) != 0) {
        audio_exec_set_loop(voice->loopState);
        cursor = Issue(cursor);
    }
    audio_exec_adpcm(flags, voice->decoderState, static_cast<uint32_t>(std::max(samples, 0)) * 2, input, output);
    voice->firstDecode = 0;
    return Issue(cursor);
}

// Must be evaluated before the decode, which clears firstDecode.
uint8_t DecodeFlags(const PhysVoice* voice) {
    return voice->firstDecode != 0 ? AUDIO_EXEC_INIT : 0;
}

// The part of a pull that crosses the loop end: plays to it, then round the loop as
// often as the samples asked for need.
SynthCommandCursor PullLooped(PhysVoice* voice, int32_t n, int32_t run, uint32_t* output, SynthCommandCursor cursor) {
    // partial counts the samples already used from the last decoded frame. That frame comes back
    // as the history, so its remaining 16 - partial samples need no new decoding.
    const int32_t avail = voice->partial != 0 ? kFrameSamples - voice->partial : 0;
    int32_t need = std::max(run - avail, 0);
    int32_t frames = (need + 15) >> 4;
    int32_t bytes = frames * kFrameBytes;
    cursor = DecodeChunk(voice, need, bytes, *output, DecodeFlags(voice), cursor);
    *output += voice->partial != 0 ? static_cast<uint32_t>(voice->partial) * 2 : 32;
    // This must follow the output adjustment, which needs the old partial. The saved loop state
    // supplies the frame containing loopStart, so fetching resumes one frame later: for loopStart
    // 100, partial is 4 and the position is base + 63.
    voice->partial = static_cast<int32_t>(voice->loopStart & 15);
    voice->compressedPosition =
        reinterpret_cast<uintptr_t>(voice->wavetable->base) + ((voice->loopStart >> 4) + 1) * kFrameBytes;
    voice->samplePosition = voice->loopStart;
    uint32_t position = *output;
    const auto loopLength = static_cast<int32_t>(voice->loopEnd - voice->loopStart);
    while (n > run) {
        // Each pass decodes to a 32-byte aligned place above the samples already produced, then
        // moves its run down to join them without a gap.
        const uint32_t place = (position + 48 + static_cast<uint32_t>(frames) * 32) & ~31u;
        position += static_cast<uint32_t>(run) * 2;
        n -= run;
        // A count of -1 loops for ever and is never decremented; 0 means no passes are left.
        if (voice->loopCount != -1 && voice->loopCount != 0) {
            voice->loopCount--;
        }
        run = std::min(loopLength, n);
        // The state frame provides 16 - partial samples of every pass. For a loop of 100 to 300,
        // position 250 and n = 184, the first run is 50, leaving 134; then need is 4 - 16 + 134 =
        // 122, which takes 8 frames.
        need = std::max(voice->partial - kFrameSamples + run, 0);
        frames = (need + 15) >> 4;
        bytes = frames * kFrameBytes;
        cursor = DecodeChunk(voice, need, bytes, place, DecodeFlags(voice) | AUDIO_EXEC_LOOP, cursor);
        audio_exec_move(place + static_cast<uint32_t>(voice->partial) * 2, position, static_cast<uint32_t>(run) * 2);
        cursor = Issue(cursor);
    }
    // Here n is just the last run, counted from loopStart. In the same example partial becomes (4
    // + 134) & 15 = 10, samplePosition 234 and compressedPosition base + 63 + 72 = base + 135, the
    // frame after the one holding sample 234.
    voice->partial = (voice->partial + n) & 15;
    voice->samplePosition += static_cast<uint32_t>(n);
    voice->compressedPosition += static_cast<uintptr_t>(bytes);
    return cursor;
}

// A pull that stays before the loop end (or has no loop): past the sample's end only
// cleared samples come out.
SynthCommandCursor PullStraight(PhysVoice* voice, int32_t n, uint32_t* output, SynthCommandCursor cursor) {
    const int32_t avail = voice->partial != 0 ? kFrameSamples - voice->partial : 0;
    const int32_t need = std::max(n - avail, 0);
    const int32_t frames = (need + 15) >> 4;
    const int32_t bytes = frames * kFrameBytes;
    const int64_t read =
        static_cast<int64_t>(voice->compressedPosition - reinterpret_cast<uintptr_t>(voice->wavetable->base));
    // Counts the requested bytes that lie past the last whole frame. With 90 bytes of frames read
    // from the start and n = 184, 12 frames ask for 108 bytes, so overflow is 18 and over is 32
    // samples.
    const auto overflow = static_cast<int32_t>(std::clamp<int64_t>(read + bytes - voice->frameBytes, 0, bytes));
    const int32_t over = std::min(overflow / kFrameBytes * kFrameSamples, avail + frames * kFrameSamples);
    bool decoded = false;
    // Decodes only when some wanted samples lie before the end. In the example 160 samples are
    // decoded; the next pull has over = 192, which covers n, so nothing is fetched.
    if ((over & ~15) < n) {
        cursor =
            DecodeChunk(voice, frames * kFrameSamples - over, bytes - overflow, *output, DecodeFlags(voice), cursor);
        *output += voice->partial != 0 ? static_cast<uint32_t>(voice->partial) * 2 : 32;
        voice->samplePosition += static_cast<uint32_t>(n);
        voice->partial = (voice->partial + n) & 15;
        decoded = true;
    } else {
        voice->partial = 0;
    }
    // Advances even when nothing was decoded, so later pulls still see themselves as past the end.
    voice->compressedPosition += static_cast<uintptr_t>(bytes);
    if (over != 0) {
        // Past the end there is no real leftover frame for the next pull to reuse.
        voice->partial = 0;
        // Clearing begins right after the last decoded sample, or at the untouched output when the
        // whole pull is past the end. In the example that is 320 bytes in, for 64 bytes.
        const uint32_t start =
            decoded ? *output + static_cast<uint32_t>(avail + frames * kFrameSamples - over) * 2 : *output;
        audio_exec_clear(start, static_cast<uint32_t>(over) * 2);
        cursor = Issue(cursor);
    }
    return cursor;
}

// n decoded samples from the voice's position, starting at *output when the pull
// returns (the decoder writes history samples before them).
SynthCommandCursor AdpcmPull(PhysVoice* voice, int32_t n, uint32_t* output, SynthCommandCursor cursor) {
    // A very low pitch can ask for no samples in a block. The output offset and the voice's
    // position then stay as they are.
    if (n <= 0) {
        return cursor;
    }
    const BankAdpcmBook* book = voice->wavetable->book;
    audio_exec_load_book(static_cast<uint32_t>(voice->bookBytes), book != nullptr ? book->entries : nullptr);
    cursor = Issue(cursor);
    // Once loopCount reaches 0 the voice plays straight on through the loop end into the rest of
    // the sample. A table without a usable loop also has count 0, so its loopEnd of 0 is harmless.
    const bool looped = voice->samplePosition + static_cast<uint32_t>(n) > voice->loopEnd && voice->loopCount != 0;
    if (looped) {
        return PullLooped(voice, n, static_cast<int32_t>(voice->loopEnd - voice->samplePosition), output, cursor);
    }
    return PullStraight(voice, n, output, cursor);
}

// Both paths leave one block in the load area, which can be overwritten because its compressed
// bytes have been decoded by then.
SynthCommandCursor ResamplePull(PhysVoice* voice, SynthCommandCursor cursor) {
    uint32_t output = AUDIO_EXEC_DECODE;
    if (voice->unityPitch != 0) {
        cursor = AdpcmPull(voice, kBlock, &output, cursor);
        audio_exec_move(output, AUDIO_EXEC_LOAD, kBlock * 2);
        return Issue(cursor);
    }
    float ratio = voice->pitch;
    // Written as a negated comparison so that a NaN pitch also becomes 0.
    if (!(ratio >= 0.0f)) {
        ratio = 0.0f;
    } else if (ratio > kMaxPitch) {
        ratio = kMaxPitch;
    }
    // Rounds the ratio down to the 1/32768 steps the resampler receives, so the number of samples
    // pulled here matches what it consumes.
    ratio = static_cast<float>(static_cast<int32_t>(ratio * 32768.0f)) / 32768.0f;
    voice->pitch = ratio;
    const float count = ratio * static_cast<float>(kBlock) + voice->phaseRemainder;
    const auto n = static_cast<int32_t>(count);
    // The fraction is carried so that no drift builds up. At pitch 1.1 a block needs about 202.396
    // samples, and from a remainder of 0 successive blocks pull 202, 202 and 203.
    voice->phaseRemainder = count - static_cast<float>(n);
    cursor = AdpcmPull(voice, n, &output, cursor);
    audio_exec_resample(voice->firstResample != 0 ? AUDIO_EXEC_INIT : 0,
                        static_cast<uint16_t>(static_cast<int32_t>(ratio * 32768.0f)), voice->resamplerState, output,
                        AUDIO_EXEC_LOAD >> 8);
    voice->firstResample = 0;
    return Issue(cursor);
}

// Renders the block into the buses when the voice plays and n is not 0.
SynthCommandCursor EnvPull(PhysVoice* voice, int32_t n, SynthCommandCursor cursor) {
    // n only says whether this part of the block still has to be rendered; any other value renders
    // a full block. Because update times snap to blocks, the work is not split.
    if (voice->active == 0 || n == 0) {
        return cursor;
    }
    cursor = ResamplePull(voice, cursor);
    // Set after a start or a change of volume, pan or mix. Targets and rates are then worked out
    // afresh from the current volumes; otherwise the mixer continues from its saved state.
    if (voice->firstEnvelope != 0) {
        voice->firstEnvelope = 0;
        voice->leftTarget = SideVolume(voice->pan, voice->volume);
        pvoice_ramp_rate(voice->currentLeft, voice->leftTarget, voice->rampLength, &voice->leftRateInteger,
                         &voice->leftRateFraction);
        voice->rightTarget = SideVolume(127 - voice->pan, voice->volume);
        pvoice_ramp_rate(voice->currentRight, voice->rightTarget, voice->rampLength, &voice->rightRateInteger,
                         &voice->rightRateFraction);
        audio_exec_set_volume(AUDIO_EXEC_VOL_LEFT, voice->leftTarget, voice->leftRateInteger,
                              static_cast<int16_t>(voice->leftRateFraction));
        audio_exec_set_volume(AUDIO_EXEC_VOL_START_GAINS, voice->currentLeft, voice->dryGain, voice->wetGain);
        audio_exec_set_volume(AUDIO_EXEC_VOL_RIGHT, voice->rightTarget, voice->rightRateInteger,
                              static_cast<int16_t>(voice->rightRateFraction));
        audio_exec_envmixer(AUDIO_EXEC_INIT, voice->envState, voice->currentRight);
        // Three volume settings and the mix make four commands.
        cursor = Issue(cursor, 4);
    } else {
        audio_exec_envmixer(0, voice->envState, 0);
        cursor = Issue(cursor);
    }
    voice->samplesIntoRamp += kBlock;
    return cursor;
}

// Advances the current volumes along the ramp so far, or to the targets once it is over.
void UpdateEnvelope(PhysVoice* voice) {
    if (voice->samplesIntoRamp < voice->rampLength) {
        // Rates are per 8 samples, so progress is counted in steps of 8. Going from 1 to 231 over
        // 368 samples the rate is 5; after one block k is 23 and the volume is 1 + 115 = 116.
        const int64_t k = voice->samplesIntoRamp >> 3;
        if (k != 0) {
            voice->currentLeft =
                Truncate16(voice->currentLeft + ((k * voice->leftRateFraction) >> 16) + k * voice->leftRateInteger);
            voice->currentRight =
                Truncate16(voice->currentRight + ((k * voice->rightRateFraction) >> 16) + k * voice->rightRateInteger);
        }
    } else {
        voice->samplesIntoRamp = voice->rampLength;
        voice->leftTarget = SideVolume(voice->pan, voice->volume);
        voice->rightTarget = SideVolume(127 - voice->pan, voice->volume);
        voice->currentLeft = voice->leftTarget;
        voice->currentRight = voice->rightTarget;
    }
    // A current volume of 0 is lifted to 1, in line with the ramp calculation, which also starts
    // no lower than 1.
    if (voice->currentLeft == 0) {
        voice->currentLeft = 1;
    }
    if (voice->currentRight == 0) {
        voice->currentRight = 1;
    }
}

// Dry and wet use mirrored table entries: amount 0 is fully dry, 127 fully wet.
void SetEffectMix(PhysVoice* voice, int32_t amount) {
    const int32_t clamped = std::clamp(amount, 0, 127);
    voice->dryGain = PanGain(clamped);
    voice->wetGain = PanGain(127 - clamped);
}

// Negative lengths count as 0. A request under half a block also rounds to 0 and takes effect at
// once.
int32_t RampLength(int32_t samples) {
    return static_cast<int32_t>(RoundToBlock(static_cast<uint32_t>(std::max(samples, 0))));
}

// Resets every stage to its first-use state and rewinds the decoder, but keeps the wave table
// bound. Updates still queued are left in place.
void Stop(PhysVoice* voice) {
    voice->active = 0;
    voice->phaseRemainder = 0.0f;
    voice->unityPitch = 0;
    voice->firstEnvelope = 1;
    voice->firstResample = 1;
    voice->volume = 1;
    pvoice_set_wavetable(voice, false, voice->wavetable);
}

// The two start kinds keep their wave table in different members of the payload, so the kind must
// be checked before reading it.
const BankWaveTable* WaveTableOf(const VoiceUpdate* update) {
    return update->kind == VOICE_UPDATE_START ? update->data.wavetable : update->data.start.wavetable;
}

// Relies on a voice that has played having gone through Stop: binding does not reset partial or
// firstDecode, and unityPitch is only ever set here.
void Start(PhysVoice* voice, const VoiceUpdate* update) {
    if (update->unityPitch != 0) {
        voice->unityPitch = 1;
    }
    pvoice_set_wavetable(voice, true, WaveTableOf(update));
    voice->active = 1;
    // The plain start keeps the voice's present volume, pan, mix, pitch and ramp; just the
    // parameter form replaces them.
    if (update->kind == VOICE_UPDATE_START) {
        return;
    }
    const auto& start = update->data.start;
    voice->samplesIntoRamp = 0;
    voice->firstEnvelope = 1;
    voice->rampLength = RampLength(start.ramp);
    voice->volume = start.volume;
    voice->pan = std::min<int16_t>(start.pan, 127);
    SetEffectMix(voice, start.fxmix);
    // With a ramp the sound fades in from 1; without one it begins at its target volumes.
    if (voice->rampLength != 0) {
        voice->currentLeft = 1;
        voice->currentRight = 1;
    } else {
        voice->currentLeft = SideVolume(voice->pan, voice->volume);
        voice->currentRight = SideVolume(127 - voice->pan, voice->volume);
    }
    voice->pitch = start.pitch;
}

// Changes to a sounding voice first render the n samples before them with the old settings. A
// start renders nothing first, so one that lies a whole block ahead is heard from the next block.
SynthCommandCursor Apply(PhysVoice* voice, VoiceUpdate* update, int32_t n, SynthCommandCursor cursor) {
    switch (update->kind) {
        case VOICE_UPDATE_FREE:
            update->data.voice->stealDelay = 0;
            synth_pvoice_release(update->data.voice);
            break;
        case VOICE_UPDATE_PITCH:
            cursor = EnvPull(voice, n, cursor);
            voice->pitch = update->data.pitch;
            break;
        case VOICE_UPDATE_VOLUME:
        case VOICE_UPDATE_PAN:
        case VOICE_UPDATE_FXMIX:
            cursor = EnvPull(voice, n, cursor);
            // Must run before the new volume or pan is stored, since a finished ramp takes its
            // current volumes from the old ones.
            UpdateEnvelope(voice);
            if (update->kind == VOICE_UPDATE_PAN) {
                voice->pan = std::min<int16_t>(update->data.pan, 127);
            } else if (update->kind == VOICE_UPDATE_VOLUME) {
                // A volume change restarts the ramp; pan and mix changes leave its progress alone.
                voice->samplesIntoRamp = 0;
                voice->volume = update->data.volume.volume;
                voice->rampLength = RampLength(update->data.volume.ramp);
            } else {
                SetEffectMix(voice, update->data.fxmix);
            }
            voice->firstEnvelope = 1;
            break;
        case VOICE_UPDATE_START_PARAMS:
        case VOICE_UPDATE_START:
            // A sound without a wave table never starts.
            if (WaveTableOf(update) != nullptr) {
                Start(voice, update);
            }
            break;
        case VOICE_UPDATE_STOP:
            cursor = EnvPull(voice, n, cursor);
            Stop(voice);
            break;
        default:
            break;
    }
    return cursor;
}

} // namespace

// On failure the blocks already taken are not given back to the heap, and the voice must not be
// rendered.
bool pvoice_init(PhysVoice* voice, SynthFetchFactory factory, AudioHeap* heap) {
    std::memset(voice, 0, sizeof(*voice));
    voice->decoderState = static_cast<AdpcmState*>(audio_heap_alloc(heap, 1, sizeof(AdpcmState)));
    voice->loopState = static_cast<AdpcmState*>(audio_heap_alloc(heap, 1, sizeof(AdpcmState)));
    voice->resamplerState = static_cast<ResamplerState*>(audio_heap_alloc(heap, 1, sizeof(ResamplerState)));
    voice->envState = static_cast<EnvMixerState*>(audio_heap_alloc(heap, 1, sizeof(EnvMixerState)));
    if (voice->decoderState == nullptr || voice->loopState == nullptr || voice->resamplerState == nullptr ||
        voice->envState == nullptr) {
        return false;
    }
    *voice->decoderState = {};
    *voice->loopState = {};
    *voice->resamplerState = {};
    *voice->envState = {};
    if (factory != nullptr) {
        voice->fetch = factory(&voice->fetchState);
    }
    voice->firstDecode = 1;
    voice->firstResample = 1;
    voice->firstEnvelope = 1;
    voice->pitch = 1.0f;
    voice->volume = 1;
    voice->currentLeft = 1;
    voice->currentRight = 1;
    voice->leftTarget = 1;
    voice->rightTarget = 1;
    return true;
}

SynthCommandCursor pvoice_render(PhysVoice* voice, uint32_t blockStart, SynthCommandCursor cursor) {
    int32_t remaining = kBlock;
    uint32_t start = blockStart;
    while (voice->updateHead != nullptr) {
        VoiceUpdate* update = voice->updateHead;
        // For a block starting at 368, an update at 400 snaps to 368 and is applied before
        // rendering. One at 500 snaps to 552, 184 ahead: the block is rendered first and then the
        // update applied.
        const uint32_t time = RoundToBlock(update->time);
        // The signed difference makes a late update negative; it is then applied at once with n =
        // 0.
        const auto ahead = static_cast<int32_t>(time - start);
        if (ahead > remaining) {
            break;
        }
        const int32_t n = std::max(ahead, 0);
        cursor = Apply(voice, update, n, cursor);
        voice->updateHead = update->next;
        // Without this the next append would link onto an update that has been freed.
        if (voice->updateHead == nullptr) {
            voice->updateTail = nullptr;
        }
        synth_update_free(update);
        remaining -= n;
        start = time;
    }
    // Renders the block unless an update has already caused it to be, in which case remaining is
    // 0.
    cursor = EnvPull(voice, remaining, cursor);
    // Stops progress at the ramp's length, so it does not keep growing while a voice holds a
    // steady volume.
    voice->samplesIntoRamp = std::min(voice->samplesIntoRamp, voice->rampLength);
    return cursor;
}

void pvoice_control(PhysVoice* voice, int32_t kind, VoiceUpdate* update) {
    switch (kind) {
        // The queue takes over the update, which is freed after it has been applied. Updates must
        // be appended in time order, because rendering stops at the first one not yet due.
        case PVOICE_APPEND_UPDATE:
            update->next = nullptr;
            if (voice->updateTail != nullptr) {
                voice->updateTail->next = update;
            } else {
                voice->updateHead = update;
            }
            voice->updateTail = update;
            break;
        case PVOICE_STOP:
            Stop(voice);
            break;
        case PVOICE_ACTIVATE:
            voice->active = 1;
            break;
        default:
            break;
    }
}

void pvoice_set_wavetable(PhysVoice* voice, bool bind, const BankWaveTable* wavetable) {
    if (!bind) {
        voice->firstDecode = 1;
        voice->partial = 0;
        voice->samplePosition = 0;
        voice->compressedPosition = wavetable != nullptr ? reinterpret_cast<uintptr_t>(wavetable->base) : 0;
        // Refills the loop count for another playing. loopEnd is 0 when the loop was refused at
        // binding, and such a loop stays off.
        if (wavetable != nullptr && wavetable->loop != nullptr && voice->loopEnd != 0) {
            voice->loopCount = wavetable->loop->count;
        }
        return;
    }
    voice->wavetable = wavetable;
    voice->samplePosition = 0;
    voice->compressedPosition = reinterpret_cast<uintptr_t>(wavetable->base);
    voice->loopStart = 0;
    voice->loopEnd = 0;
    voice->loopCount = 0;
    *voice->loopState = {};
    const bool adpcm = wavetable->type == WAVE_TABLE_ADPCM;
    // A table of another type gets no frames, so its loop is refused and its pulls yield only
    // cleared samples.
    voice->frameBytes = adpcm ? wavetable->length / kFrameBytes * kFrameBytes : 0;
    voice->bookBytes = 0;
    const BankAdpcmBook* book = wavetable->book;
    if (adpcm && book != nullptr && book->entries != nullptr) {
        // The size in bytes is order * predictors * 16, so order 2 with 4 predictors needs 128. It
        // is limited to the entries the book really has, at 2 bytes each, and cannot be negative.
        const int64_t wanted = static_cast<int64_t>(book->order) * book->predictors * 16;
        voice->bookBytes = static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, int64_t { book->entryCount } * 2));
    }
    const BankAdpcmLoop* loop = wavetable->loop;
    // Needs frameBytes from above. The loop must be non-empty and end within the decoded samples;
    // otherwise the cleared loop fields stand.
    if (loop != nullptr && loop->start < loop->end && loop->end <= SampleCount(voice)) {
        voice->loopStart = loop->start;
        voice->loopEnd = loop->end;
        voice->loopCount = loop->count;
        std::memcpy(voice->loopState->samples, loop->state, sizeof(loop->state));
    }
}

void pvoice_ramp_rate(float current, float target, int32_t samples, int16_t* integer, uint16_t* fraction) {
    // Avoids dividing by zero: a rising or level ramp gets the largest rate and a falling one gets
    // 0.
    if (samples == 0) {
        const bool rising = target >= current;
        *integer = rising ? 32767 : 0;
        *fraction = rising ? 65535 : 0;
        return;
    }
    const float to = std::max(target, 1.0f);
    const float from = current <= 0.0f ? 1.0f : current;
    const double perEight = static_cast<double>(to - from) / samples * 8.0;
    // Rounding down keeps the fraction positive for falling ramps too. From 116 to 1 over 368
    // samples the change is -2.5 per 8 samples, stored as -3 and 32767. Scaling by 65535 keeps the
    // fraction within 16 bits.
    const double whole = std::floor(perEight);
    *integer = static_cast<int16_t>(whole);
    *fraction = static_cast<uint16_t>((perEight - whole) * 65535.0);
}
