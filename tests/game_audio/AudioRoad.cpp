/*
 * Builds sounds and banks as archive entries and runs the game's audio over them. Tone makes
 * samples, SoundResource encodes them and puts a resource header in front, and BankResource names
 * the sounds one instrument holds. The constructor writes and opens the archive first, because the
 * sound-effect bank and the music set up after the manager come from it. The hooks and the kept
 * frames are static state, so one road can stand at a time, and its caller drives it by ticking
 * the audio thread.
 */
#include "AudioRoad.h"

#include "Audio/AudioSoundFont.h"
#include "Audio/AudioVolume.h"
#include "archive/ResourceHeader.h"
#include "core1/audiolib/sndplayer.h"
#include "core1/audiomgr.h"
#include "core1/music.h"
#include "core1/musicplayer.h"
#include "core2/state/frametime.h"
#include "corran/resource/ResourceManager.h"
#include "factories/qz64/AdpcmCodec.h"
#include "port/Engine.h"
#include "support/GraphicsResources.h"

#include <cmath>

namespace audiotest {

namespace {

bool sKeepFrames = false;

uint32_t NothingQueued() {
    return 0;
}

// The manager reuses its buffers, so a kept frame is copied: 736 stereo frames are 2944 bytes,
// hence 1472 samples.
int32_t Take(const int16_t* samples, uint32_t byteCount) {
    if (sKeepFrames) {
        AudioRoad::Frames().emplace_back(samples, samples + byteCount / sizeof(int16_t));
    }
    return 0;
}

void ReplyAtOnce(const void*, const void*, MesgQueue* reply, OSMesg message) {
    osSendMesg(reply, message, OS_MESG_NOBLOCK);
}

} // namespace

std::vector<int16_t> Tone(double period, int32_t count, double amplitude, double overtone) {
    std::vector<int16_t> samples(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; i++) {
        const double phase = 2.0 * M_PI * i / period;
        // The cast needs the sum inside the int16_t range, so amplitude * (1 + |overtone|) must
        // stay below 32768: 8000 with an overtone of 0.25 reaches at most 10000.
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(amplitude * (std::sin(phase) + overtone * std::sin(3.0 * phase)));
    }
    return samples;
}

std::string SoundResource(const std::vector<int16_t>& samples, EnvelopeBytes envelope, std::vector<uint8_t> keyMap,
                          bool loops) {
    const QZ64::AdpcmEncoding encoded = QZ64::AdpcmEncode(samples, 1, loops ? 0 : -1);
    SoundBytes sound;
    sound.envelope = envelope;
    sound.keyMap = std::move(keyMap);
    sound.book = encoded.book;
    sound.order = encoded.order;
    sound.predictors = encoded.predictors;
    sound.samples = encoded.frames;
    // The loop spans all the samples, and its state is what the encoder returned for loop start 0.
    if (loops) {
        sound.loop = LoopBytes { 0, static_cast<uint32_t>(samples.size()), -1, encoded.loopState };
    }
    const Bytes payload = SoundPayload(sound);
    return qztest::GraphicsHeader(static_cast<uint32_t>(QZ64::ResourceType::Sounds), 0) +
           std::string(payload.begin(), payload.end());
}

std::string BankResource(const std::vector<std::string>& sounds) {
    InstrumentBytes instrument;
    instrument.parameters = { 127, 64, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    instrument.sounds = sounds;
    const Bytes payload = DescriptorBytes({ BankBytes { 22050, 0, 0, { instrument } } });
    return qztest::GraphicsHeader(static_cast<uint32_t>(QZ64::ResourceType::SoundBank), 0) +
           std::string(payload.begin(), payload.end());
}

AudioRoad::AudioRoad(Corran::Context* context, const std::string& archive,
                     const std::vector<qztest::ZipEntry>& entries, bool keepFrames) {
    qztest::WriteZip(archive, entries);
    context->InitResourceManager({ archive }, {}, 100000, true);
    GameEngine::RegisterResourceFactories(context->GetResourceManager()->GetResourceLoader());
    AudioVolume_Update();
    sKeepFrames = keepFrames;
    // The frame list is static and outlives a road, so frames of an earlier one are dropped here.
    Frames().clear();
    const AudioOutputHooks hooks { NothingQueued, Take, ReplyAtOnce };
    audio_manager_set_output_hooks(&hooks);
    audio_heap_create();
    audio_manager_init();
    sfx_bank_init();
    music_init_players();
    music_init();
    frametime_set_step(1.0f / 30.0f);
}

AudioRoad::~AudioRoad() {
    music_init();
    // The synthesizer is taken down before the banks it plays from are freed.
    synth_uninstall();
    audio_manager_set_output_hooks(nullptr);
    AudioSoundFont_FreeAll();
    sKeepFrames = false;
}

bool AudioRoad::Ready() const {
    return sfx_bank_get() != nullptr && music_instrument_bank_get() != nullptr;
}

std::vector<std::vector<int16_t>>& AudioRoad::Frames() {
    static std::vector<std::vector<int16_t>> frames;
    return frames;
}

} // namespace audiotest
