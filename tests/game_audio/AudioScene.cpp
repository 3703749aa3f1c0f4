/*
 * Encodes waves, plays them through a synthesizer of its own and measures what comes out.
 * EncodeWave fills a Wave, which lists itself for Fetch, the default source of samples while a
 * frame is rendered. SynthScene installs the synthesizer over its own heap, keeps clients and
 * voices alive for it, and returns interleaved stereo that Channel, PeakFrequency and Rms take
 * apart. The wave list, the scratch buffers and the installed synthesizer are shared state, so
 * scenes must not overlap, and a Wave has to outlive the voices playing it.
 */
#include "AudioScene.h"

#include "core1/audiolib/synthfx.h"
#include "corran/utils/DmaRegion.h"
#include "factories/qz64/AdpcmCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace audiotest {
namespace {

constexpr size_t kMargin = 16;

std::vector<const Wave*>& Waves() {
    static std::vector<const Wave*> waves;
    return waves;
}

// Copies [address - 8, address + length + 8) from the registered wave that holds
// address, zeros where the wave has no bytes.
const uint8_t* Fetch(uintptr_t address, int32_t length, void* state) {
    // The buffer is static, so a returned pointer holds until the next fetch.
    static std::vector<uint8_t> scratch;
    scratch.assign(static_cast<size_t>(length) + 32, 0);
    for (const Wave* wave : Waves()) {
        const auto begin = reinterpret_cast<uintptr_t>(wave->storage.data());
        const uintptr_t end = begin + wave->storage.size();
        if (address < begin || address > end) {
            continue;
        }
        // For a length of 9 the buffer has 41 bytes, of which this loop may fill the first 33,
        // starting 8 before address. The pointer returned skips those 8, so a read slightly before
        // address stays inside the buffer.
        for (size_t i = 0; i < scratch.size() - 8; i++) {
            const uintptr_t at = address - 8 + i;
            if (at >= begin && at < end) {
                scratch[i] = *reinterpret_cast<const uint8_t*>(at);
            }
        }
        break;
    }
    return scratch.data() + 8;
}

SynthFetchFn FetchFactory(void** state) {
    *state = nullptr;
    return Fetch;
}

const uint8_t* RegionFetch(uintptr_t address, int32_t length, void* state) {
    static std::vector<uint8_t> scratch;
    scratch.assign(static_cast<size_t>(length) + 32, 0);
    // Sixteen zero bytes stay in front of the data here, while Fetch above copies the 8 real ones.
    dma_copy_clamped(nullptr, 0, 0, address, scratch.data() + 16, static_cast<size_t>(length) + 8, nullptr);
    return scratch.data() + 16;
}

int32_t RunClient(void* argument) {
    return static_cast<TestClient*>(argument)->run();
}

} // namespace

SynthFetchFn RegionFetchFactory(void** state) {
    *state = nullptr;
    return RegionFetch;
}

Wave::Wave() {
    Waves().push_back(this);
}

Wave::~Wave() {
    // A pointer left in the list would make Fetch read freed storage.
    std::erase(Waves(), this);
}

std::vector<int16_t> Sine(double period, int32_t count, double amplitude) {
    std::vector<int16_t> samples(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; i++) {
        samples[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * i / period)));
    }
    return samples;
}

std::unique_ptr<Wave> EncodeWave(const std::vector<int16_t>& samples, uint32_t loopStart, uint32_t loopEnd,
                                 int32_t loopCount) {
    auto wave = std::make_unique<Wave>();
    const QZ64::AdpcmEncoding encoding = QZ64::AdpcmEncode(samples, 2, -1);
    wave->storage.assign(kMargin, 0);
    wave->storage.insert(wave->storage.end(), encoding.frames.begin(), encoding.frames.end());
    wave->storage.insert(wave->storage.end(), kMargin, 0);
    wave->bookEntries = encoding.book;
    // ADPCM predicts from the two samples before a frame, so the last two decoded ones are carried
    // on; the first frame starts from zeros.
    int16_t h2 = 0;
    int16_t h1 = 0;
    for (size_t f = 0; f < encoding.frames.size() / QZ64::kAdpcmFrameBytes; f++) {
        const uint8_t* frame = encoding.frames.data() + f * QZ64::kAdpcmFrameBytes;
        // The low four bits of a frame's first byte pick the predictor. A predictor is two rows of
        // 8 entries, so number 1 starts at entry 16.
        const int16_t* rows = encoding.book.data() + 16 * (frame[0] & 15);
        QZ64::AdpcmRow row0;
        QZ64::AdpcmRow row1;
        std::copy(rows, rows + 8, row0.begin());
        std::copy(rows + 8, rows + 16, row1.begin());
        const auto decoded = QZ64::AdpcmDecodeFrame(frame, row0, row1, h2, h1);
        wave->decoded.insert(wave->decoded.end(), decoded.begin(), decoded.end());
        h2 = decoded[14];
        h1 = decoded[15];
    }
    // The table, book and loop are tied together by pointers into the Wave itself, which works
    // because it is on the heap and cannot be copied. The book needs bookEntries in its final
    // place first.
    wave->book = { encoding.order, encoding.predictors, wave->bookEntries.data(),
                   static_cast<int32_t>(wave->bookEntries.size()) };
    wave->table.base = wave->storage.data() + kMargin;
    wave->table.length = static_cast<uint32_t>(encoding.frames.size());
    wave->table.type = WAVE_TABLE_ADPCM;
    wave->table.book = &wave->book;
    if (loopEnd > loopStart) {
        wave->loop.start = loopStart;
        wave->loop.end = loopEnd;
        wave->loop.count = loopCount;
        // Decoding can resume only at a frame boundary: a loopStart of 100 is rounded down to 96,
        // and samples 96 to 111 become the state. The start must lie within the decoded samples.
        const size_t frameStart = loopStart / 16 * 16;
        std::copy_n(wave->decoded.begin() + static_cast<std::ptrdiff_t>(frameStart), 16, wave->loop.state);
        wave->table.loop = &wave->loop;
    }
    return wave;
}

SynthScene::SynthScene(uint8_t effectType, int32_t voices, int32_t heapBytes, int32_t updates,
                       const int32_t* customEffect, SynthFetchFactory fetchFactory)
    : mHeapBlock(static_cast<size_t>(heapBytes) + 16, 0) {
    // Whatever synthesizer is still installed is removed before the heap and the settings for the
    // new one are made.
    synth_uninstall();
    audio_exec_clear(0, AUDIO_EXEC_MEMORY_BYTES);
    audio_heap_init(&mHeap, mHeapBlock.data(), heapBytes);
    SynthConfig config {};
    config.virtualVoices = voices;
    config.physicalVoices = voices;
    config.updateEvents = updates;
    config.fetchFactory = fetchFactory != nullptr ? fetchFactory : FetchFactory;
    config.heap = &mHeap;
    config.outputRate = 22003;
    config.effectType = effectType;
    config.customEffect = customEffect != nullptr ? customEffect : gSynthGameReverb;
    mInstalled = synth_install(&mSynth, &config);
}

SynthScene::~SynthScene() {
    // This runs before the members are destroyed, while the heap, clients and voices the
    // synthesizer works with still exist.
    synth_uninstall();
}

TestClient& SynthScene::AddClient(std::function<int32_t()> run) {
    auto client = std::make_unique<TestClient>();
    client->run = std::move(run);
    // The client's argument is its own heap address, which stays valid when the unique_ptr moves
    // into mClients or that vector grows.
    client->client.argument = client.get();
    client->client.handler = RunClient;
    synth_client_add(&client->client);
    mClients.push_back(std::move(client));
    return *mClients.back();
}

SynthVoice& SynthScene::Play(const BankWaveTable* wave, float pitch, int16_t volume, uint8_t pan, uint8_t fxmix,
                             bool unityPitch) {
    mVoices.push_back(std::make_unique<SynthVoice>());
    SynthVoice* voice = mVoices.back().get();
    *voice = {};
    const SynthVoiceConfig config { 5, 0, static_cast<uint8_t>(unityPitch ? 1 : 0) };
    synth_voice_alloc(voice, &config);
    synth_voice_start_params(voice, wave, pitch, volume, pan, fxmix, 0);
    return *voice;
}

std::vector<int16_t> SynthScene::Render(int32_t samples, int32_t* commands) {
    std::vector<int16_t> out(static_cast<size_t>(samples) * 2, 0);
    int32_t count = 0;
    synth_frame_build(0, &count, out.data(), samples);
    if (commands != nullptr) {
        *commands = count;
    }
    return out;
}

std::vector<int16_t> SynthScene::RenderLeft(int64_t samples) {
    std::vector<int16_t> left;
    // Whole frames are rendered, so asking for 1000 samples returns 1472.
    while (static_cast<int64_t>(left.size()) < samples) {
        const std::vector<int16_t> frame = Channel(Render(736), 0);
        left.insert(left.end(), frame.begin(), frame.end());
    }
    return left;
}

std::vector<int16_t> Channel(const std::vector<int16_t>& stereo, int32_t channel) {
    std::vector<int16_t> out;
    for (size_t i = static_cast<size_t>(channel); i < stereo.size(); i += 2) {
        out.push_back(stereo[i]);
    }
    return out;
}

double PeakFrequency(const std::vector<int16_t>& signal, double low, double high) {
    const auto n = static_cast<double>(signal.size());
    double best = 0;
    double bestFrequency = 0;
    // Each bin is a direct sum over the signal, so the cost is bins times samples. With 1000
    // samples, 0.01 to 0.05 searches bins 10 to 50, and a peak in bin 25 gives 0.025. A silent or
    // empty signal answers 0.
    for (auto bin = static_cast<int64_t>(low * n); bin <= static_cast<int64_t>(high * n); bin++) {
        double re = 0;
        double im = 0;
        for (size_t i = 0; i < signal.size(); i++) {
            const double angle = 2 * std::numbers::pi * static_cast<double>(bin) * static_cast<double>(i) / n;
            re += signal[i] * std::cos(angle);
            im -= signal[i] * std::sin(angle);
        }
        const double power = re * re + im * im;
        if (power > best) {
            best = power;
            bestFrequency = static_cast<double>(bin) / n;
        }
    }
    return bestFrequency;
}

double Rms(const std::vector<int16_t>& signal) {
    double sum = 0;
    for (int16_t s : signal) {
        sum += static_cast<double>(s) * s;
    }
    return signal.empty() ? 0 : std::sqrt(sum / static_cast<double>(signal.size()));
}

} // namespace audiotest
