/*
 * Rebuilds a bank's records and sample area from its YAML and the files that it names.
 * ImportSoundfontModding parses the bank text and goes down through ImportInstrument to
 * ImportSound, while a single BankImport carries the settings, the key counter, the cache of
 * imported sounds and the growing data through all of them. A sound's bytes come either verbatim
 * from its ".bin" or from an audio file that is decoded, trimmed and encoded. Records are stored
 * children first, so a key is known when the record that points to it is written. Failures leave
 * by exception, without a partial bank.
 */
#include "factories/qz64/SoundfontModdingImport.h"

#include "bytestream/LogText.h"
#include "factories/qz64/AdpcmCodec.h"
#include "factories/qz64/AudioImport.h"
#include "utils/ExtractorLog.h"
#include "utils/ModdingFiles.h"
#include "utils/YamlValues.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace QZ64 {

namespace {

constexpr int32_t kDefaultSampleRate = 22050;
constexpr size_t kLoopStateWords = 16;

[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error("Soundfont: " + message);
}

bool FlagOr(const YAML::Node& node, const std::string& key, bool fallback) {
    const YAML::Node value = GetYamlEntry(node, key);
    return value.IsDefined() ? value.as<bool>() : fallback;
}

// Keeps the low eight bits, so a Detune of -5 is stored as 0xFB and reads as -5 again through
// int8_t.
uint8_t ByteOr(const YAML::Node& node, const std::string& key, int32_t fallback) {
    return static_cast<uint8_t>(GetYamlIntOr(node, key, fallback));
}

// Loop positions and counts are unsigned 32-bit values (a count of 4294967295, or -1,
// loops for ever), so they are read wider than the other keys.
uint32_t LoopValue(YAML::Node loop, const std::string& key) {
    return static_cast<uint32_t>(GetRequiredYamlValue<YAML::Node>(loop, key).as<int64_t>());
}

// Little-endian reads of a side file. Its sample bytes come last, so a count that
// runs past the end leaves none for them; the reader stops there at once rather than
// filling a list with zeros.
class SideFileReader {
  public:
    explicit SideFileReader(const std::vector<uint8_t>& bytes) : mBytes(bytes) {}
    bool Number(uint32_t& value) {
        // mAt never passes the end, because each read checks its size before moving on, so this
        // subtraction cannot wrap.
        if (mBytes.size() - mAt < 4) {
            return false;
        }
        value = static_cast<uint32_t>(mBytes[mAt]) | static_cast<uint32_t>(mBytes[mAt + 1]) << 8 |
                static_cast<uint32_t>(mBytes[mAt + 2]) << 16 | static_cast<uint32_t>(mBytes[mAt + 3]) << 24;
        mAt += 4;
        return true;
    }
    bool Shorts(std::vector<int16_t>& values) {
        uint32_t count = 0;
        // Halving the bytes left, rather than doubling count, keeps a huge count from overflowing,
        // and testing before the resize means that it allocates nothing.
        if (!Number(count) || (mBytes.size() - mAt) / 2 < count) {
            return false;
        }
        values.resize(count);
        for (int16_t& value : values) {
            value = static_cast<int16_t>(mBytes[mAt] | mBytes[mAt + 1] << 8);
            mAt += 2;
        }
        return true;
    }
    bool Bytes(std::vector<uint8_t>& out) {
        uint32_t count = 0;
        if (!Number(count) || mBytes.size() - mAt < count) {
            return false;
        }
        out.assign(mBytes.begin() + static_cast<ptrdiff_t>(mAt), mBytes.begin() + static_cast<ptrdiff_t>(mAt + count));
        mAt += count;
        return true;
    }

  private:
    const std::vector<uint8_t>& mBytes;
    size_t mAt = 0;
};

struct BankImport {
    std::filesystem::path directory;
    int32_t sampleRate = kDefaultSampleRate;
    std::shared_ptr<SoundfontData> data = std::make_shared<SoundfontData>();
    // Starts at 1 because 0 in a pointer field means that there is no record.
    uint32_t nextKey = 1;
    std::map<std::string, uint32_t> names;
    size_t reencoded = 0;
    size_t verbatim = 0;

    // One counter serves records of all kinds, so no two records share a key, even across
    // different maps.
    uint32_t Key() { return nextKey++; }
};

struct SoundSample {
    SoundfontAdpcmBook book;
    std::vector<int16_t> loopState;
    std::vector<uint8_t> bytes;
};

// The bytes of a file the bank's files name, inside the bank's folder.
std::vector<uint8_t> ReadBankFile(const BankImport& bank, const std::string& name) {
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!ReadModdingFile(bank.directory, {}, name, bytes, reason)) {
        Fail("cannot read " + name + ": " + reason);
    }
    return bytes;
}

SoundSample ReadRawSample(const BankImport& bank, const std::string& name) {
    SoundSample sample;
    std::vector<uint8_t> side;
    std::string reason;
    if (!ReadModdingFile(bank.directory, {}, name + ".bin", side, reason)) {
        Fail(name + ".bin is missing or malformed: " + reason);
    }
    if (side.empty() || !ParseSampleSideFile(side, sample.book, sample.loopState, sample.bytes)) {
        Fail(name + ".bin is missing or malformed");
    }
    return sample;
}

// The envelope comes in as read from the sound's YAML and may leave with a new decay time, so the
// caller must store it only after this call.
SoundSample EncodeAudioSample(BankImport& bank, const YAML::Node& file, const std::string& name,
                              const std::string& audio, SoundfontEnvelope& envelope) {
    // Audio names are relative to the sound's own folder: for a sound "drums/kick" the sample
    // "kick.wav" is sought in "drums".
    const size_t slash = name.find_last_of("/\\");
    std::string reason;
    const auto found =
        ResolveModdingFile(bank.directory, slash == std::string::npos ? std::string() : name.substr(0, slash), audio,
                           kMaxModdingFileBytes, reason);
    if (!found) {
        Fail(name + " names sample '" + audio + "', which is not next to it: " + reason);
    }
    const std::filesystem::path& path = *found;
    // A temporary key map, used for the rate only. The defaults 60 and 0 leave the bank's rate as
    // it is and must agree with the ones ImportSound stores.
    SoundfontKeyMap keyMap;
    keyMap.bytes[4] = ByteOr(file, "KeyBase", 60);
    keyMap.bytes[5] = ByteOr(file, "Detune", 0);
    const int32_t rate = KeyMapSampleRate(static_cast<uint32_t>(bank.sampleRate), &keyMap);
    std::vector<int16_t> samples;
    std::string error;
    if (!DecodeAudioFile(path.string(), rate, samples, error)) {
        Fail(error.empty() ? "no samples at " + std::to_string(rate) + " Hz from " + audio : error);
    }
    const bool looped = GetYamlEntry(file, "Loop").IsDefined();
    // Loop positions count samples from the start, so cutting the front would shift them; a looped
    // sound is trimmed only when TrimSilence asks for it.
    if (FlagOr(file, "TrimSilence", !looped)) {
        double start = 0;
        double end = 0;
        TrimSampleSilence(samples, rate, start, end);
        if (start > 0.001 || end > 0.001) {
            KINDREL_LOG_INFO("Soundfont: {} trimmed {:.3f}s of silence from the start and {:.3f}s from the end",
                             Bytestream::EscapeForLog(name), start, end);
        }
    }
    const int64_t loopStart = looped ? static_cast<int64_t>(LoopValue(GetYamlEntry(file, "Loop"), "Start")) : -1;
    AdpcmEncoding encoding = AdpcmEncode(samples, 1, loopStart);
    ++bank.reencoded;
    KINDREL_LOG_INFO("Soundfont: encoded {} from {} -- {} samples, {:.1f} dB", Bytestream::EscapeForLog(name),
                     Bytestream::EscapeForLog(path.filename().string()), samples.size(), encoding.signalToNoise);

    // A decay time of -1 holds the sound until it is stopped: its length is not the
    // sample's, so nothing is fitted.
    if (const YAML::Node times = GetYamlEntry(file, "Envelope");
        times.IsDefined() && FlagOr(file, "FitEnvelope", true) && times["DecayTime"].as<int64_t>() != -1) {
        // Microseconds at the bank's rate: 44100 samples at 22050 Hz last 2000000, and an attack
        // of 10000 and a release of 200000 leave a decay of 1790000. The product is formed in 64
        // bits, since 2148 samples would already exceed the range of int32_t.
        const int64_t length = static_cast<int64_t>(samples.size()) * 1000000 / bank.sampleRate;
        const int64_t attack = times["AttackTime"].as<int64_t>();
        const int64_t release = times["ReleaseTime"].as<int64_t>();
        const int64_t decay = times["DecayTime"].as<int64_t>();
        const int64_t fitted = std::max<int64_t>(length - attack - release, 0);
        if (fitted != decay) {
            KINDREL_LOG_INFO("Soundfont: {} envelope fitted to the new sample -- DecayTime {} -> {} ({:.3f}s)",
                             Bytestream::EscapeForLog(name), decay, fitted, static_cast<double>(length) / 1000000);
            envelope.decayTime = static_cast<int32_t>(fitted);
        }
        if (length < attack + release) {
            KINDREL_LOG_WARN("Soundfont: {} is shorter than its attack and release together; it will be "
                             "clipped whatever the decay",
                             Bytestream::EscapeForLog(name));
        }
    }
    return { { encoding.order, encoding.predictors, std::move(encoding.book) },
             std::move(encoding.loopState),
             std::move(encoding.frames) };
}

// Without an Envelope all times and volumes stay 0. A present one needs all five keys, which
// EncodeAudioSample relies on when it reads the times directly.
SoundfontEnvelope ReadEnvelope(const YAML::Node& file) {
    SoundfontEnvelope envelope;
    if (YAML::Node times = GetYamlEntry(file, "Envelope"); times.IsDefined()) {
        envelope.attackTime = GetRequiredYamlValue<int32_t>(times, "AttackTime");
        envelope.attackVolume = static_cast<uint8_t>(GetRequiredYamlValue<int32_t>(times, "AttackVolume"));
        envelope.decayTime = GetRequiredYamlValue<int32_t>(times, "DecayTime");
        envelope.decayVolume = static_cast<uint8_t>(GetRequiredYamlValue<int32_t>(times, "DecayVolume"));
        envelope.releaseTime = GetRequiredYamlValue<int32_t>(times, "ReleaseTime");
    }
    return envelope;
}

// Keys are handed out as the records are made: for the first sound of a bank, without a loop, the
// book gets 1, the wave table 2, the envelope 3, the key map 4 and the sound 5. Only the sound's
// key is returned; the others are reached through its record.
uint32_t ImportSound(BankImport& bank, const std::string& name) {
    YAML::Node file;
    const std::vector<uint8_t> text = ReadBankFile(bank, name + ".yaml");
    try {
        file = YAML::Load(std::string(text.begin(), text.end()));
    } catch (const YAML::Exception& error) {
        Fail("cannot read " + name + ".yaml: " + error.what());
    }
    SoundfontEnvelope envelope = ReadEnvelope(file);
    const std::string source =
        GetYamlEntry(file, "Sample").IsDefined() ? GetYamlEntry(file, "Sample").as<std::string>() : "raw";
    SoundSample sample;
    if (source == "raw") {
        sample = ReadRawSample(bank, name);
        ++bank.verbatim;
    } else {
        sample = EncodeAudioSample(bank, file, name, source, envelope);
    }

    SoundfontData& data = *bank.data;
    // Each sample starts on a multiple of 8. With 27 bytes in place, 5 zeros are added and the
    // next base is 32, so base must be taken after the padding and before the insert.
    data.tbl.resize((data.tbl.size() + 7) / 8 * 8, 0);
    SoundfontWaveTable table;
    table.base = static_cast<uint32_t>(data.tbl.size());
    table.length = static_cast<int32_t>(sample.bytes.size());
    data.tbl.insert(data.tbl.end(), sample.bytes.begin(), sample.bytes.end());
    table.book = bank.Key();
    data.books[table.book] = std::move(sample.book);
    // The Loop map alone decides whether there is a loop. State words in the ".bin" are ignored
    // without it, and with it a state that is not 16 words long becomes 16 zeros.
    if (const YAML::Node loop = GetYamlEntry(file, "Loop"); loop.IsDefined()) {
        table.loop = bank.Key();
        data.loops[table.loop] = { LoopValue(loop, "Start"), LoopValue(loop, "End"), LoopValue(loop, "Count"),
                                   sample.loopState.size() == kLoopStateWords ? sample.loopState
                                                                              : std::vector<int16_t>(16, 0) };
    }
    table.flags = ByteOr(file, "WaveFlags", 0);
    SoundfontSound sound;
    sound.waveTable = bank.Key();
    data.waveTables[sound.waveTable] = table;
    sound.envelope = bank.Key();
    data.envelopes[sound.envelope] = envelope;

    const int32_t chainNext = GetYamlIntOr(file, "ChainNext", 0);
    SoundfontKeyMap keyMap;
    keyMap.bytes[0] = static_cast<uint8_t>(chainNext & 0xFF);
    keyMap.bytes[1] = ByteOr(file, "ChainDelayFrames", 0);
    // Reverses the split in EmitSoundFile: of 530, or 0x212, byte 0 took 0x12, and the 2 left
    // after the shift becomes 0x80, joined with a VolumeGroup of 5 to 0x85. Only two bits are free
    // here, so ChainNext fits up to 1023.
    keyMap.bytes[2] = static_cast<uint8_t>((chainNext >> 8) << 6 | (GetYamlIntOr(file, "VolumeGroup", 0) & 0x3F));
    keyMap.bytes[3] = static_cast<uint8_t>((GetYamlIntOr(file, "KeyMaxFlags", 0) >> 4) << 4 |
                                           (GetYamlIntOr(file, "ReverbSend", 0) & 0x0F));
    keyMap.bytes[4] = ByteOr(file, "KeyBase", 60);
    keyMap.bytes[5] = ByteOr(file, "Detune", 0);
    sound.keyMap = bank.Key();
    data.keyMaps[sound.keyMap] = keyMap;

    sound.samplePan = ByteOr(file, "SamplePan", 64);
    sound.sampleVolume = ByteOr(file, "SampleVolume", 127);
    sound.flags = ByteOr(file, "Flags", 0);
    const uint32_t key = bank.Key();
    data.sounds[key] = sound;
    return key;
}

void ReadModulation(const YAML::Node& node, uint8_t& type, uint8_t& rate, uint8_t& depth, uint8_t& delay) {
    type = ByteOr(node, "Type", 0);
    rate = ByteOr(node, "Rate", 0);
    depth = ByteOr(node, "Depth", 0);
    delay = ByteOr(node, "Delay", 0);
}

uint32_t ImportInstrument(BankImport& bank, const YAML::Node& entry) {
    // An instrument that is not present gives key 0. The caller still adds it to the list, so the
    // instruments after it keep their numbers.
    if (!FlagOr(entry, "Present", true)) {
        return 0;
    }
    SoundfontInstrument instrument;
    instrument.volume = ByteOr(entry, "Volume", 127);
    instrument.pan = ByteOr(entry, "Pan", 64);
    instrument.priority = ByteOr(entry, "Priority", 5);
    instrument.bendRange = static_cast<int16_t>(GetYamlIntOr(entry, "BendRange", 200));
    instrument.flags = ByteOr(entry, "Flags", 0);
    ReadModulation(GetYamlEntry(entry, "Tremolo"), instrument.tremoloType, instrument.tremoloRate,
                   instrument.tremoloDepth, instrument.tremoloDelay);
    ReadModulation(GetYamlEntry(entry, "Vibrato"), instrument.vibratoType, instrument.vibratoRate,
                   instrument.vibratoDepth, instrument.vibratoDelay);
    if (const YAML::Node sounds = GetYamlEntry(entry, "Sounds"); sounds.IsDefined()) {
        for (const YAML::Node& soundName : sounds) {
            const std::string name = soundName.IsNull() ? "" : soundName.as<std::string>();
            if (name.empty()) {
                instrument.sounds.push_back(0);
                continue;
            }
            const auto cached = bank.names.find(name);
            const uint32_t key = cached != bank.names.end() ? cached->second : ImportSound(bank, name);
            bank.names[name] = key;
            instrument.sounds.push_back(key);
        }
    }
    const uint32_t key = bank.Key();
    bank.data->instruments[key] = std::move(instrument);
    return key;
}

} // namespace

int32_t GetYamlIntOr(const YAML::Node& node, const std::string& key, int32_t fallback) {
    const YAML::Node value = GetYamlEntry(node, key);
    return value.IsDefined() ? value.as<int32_t>() : fallback;
}

bool ParseSampleSideFile(const std::vector<uint8_t>& bytes, SoundfontAdpcmBook& book, std::vector<int16_t>& loopState,
                         std::vector<uint8_t>& sample) {
    SideFileReader in(bytes);
    uint32_t order = 0;
    uint32_t predictors = 0;
    // The order of the tests is the layout of the file: each read moves on, and a failed one ends
    // the chain. Fewer than 12 bytes cannot hold the order, the predictor count and the
    // coefficient count.
    if (bytes.size() <= 11 || !in.Number(order) || !in.Number(predictors) || !in.Shorts(book.coefficients) ||
        !in.Shorts(loopState) || !in.Bytes(sample)) {
        return false;
    }
    // Set on success only. The lists may already be filled when a later read fails, so their
    // contents mean nothing after a false.
    book.order = static_cast<int32_t>(order);
    book.predictors = static_cast<int32_t>(predictors);
    return true;
}

int32_t KeyMapSampleRate(uint32_t rate, const SoundfontKeyMap* keyMap) {
    if (keyMap == nullptr) {
        return static_cast<int32_t>(std::min<uint32_t>(rate, INT32_MAX));
    }
    // KeyBase 72 with Detune 0 gives 1200 cents, one octave, and turns 22050 into 44100. Detune is
    // signed and counts single cents, and KeyBase 60 is the neutral point.
    const int32_t cents = keyMap->bytes[4] * 100 + static_cast<int8_t>(keyMap->bytes[5]) - 6000;
    const double scaled = std::round(rate * std::pow(2.0, cents / 1200.0));
    // Limited before the cast, since converting a double beyond the range of int32_t is undefined;
    // a KeyBase of 255 in a 32000 Hz bank already gives about 2.5 billion.
    return static_cast<int32_t>(std::min(scaled, static_cast<double>(INT32_MAX)));
}

void TrimSampleSilence(std::vector<int16_t>& samples, int32_t rate, double& cutStart, double& cutEnd) {
    cutStart = 0;
    cutEnd = 0;
    const auto loud = [](int16_t sample) { return std::abs(static_cast<int32_t>(sample)) > 512; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    // A sample with nothing above the threshold is left whole instead of being cut to nothing.
    if (first == samples.end() || rate <= 0) {
        return;
    }
    // A margin of 2 ms, 44 samples at 22050 Hz, is kept on both sides as far as the sample
    // reaches.
    const size_t margin = static_cast<size_t>(rate / 500);
    const size_t a = static_cast<size_t>(first - samples.begin());
    // One past the last loud sample. With 1000 samples at 22050 Hz, loud from 100 to 899, a is 100
    // and e is 900, so samples 56 to 943 are kept.
    const size_t e =
        samples.size() - static_cast<size_t>(std::find_if(samples.rbegin(), samples.rend(), loud) - samples.rbegin());
    const size_t keepFrom = a > margin ? a - margin : 0;
    const size_t keepTo = std::min(e + margin, samples.size());
    cutStart = static_cast<double>(keepFrom) / rate;
    cutEnd = static_cast<double>(samples.size() - keepTo) / rate;
    samples = std::vector<int16_t>(samples.begin() + static_cast<ptrdiff_t>(keepFrom),
                                   samples.begin() + static_cast<ptrdiff_t>(keepTo));
}

std::shared_ptr<SoundfontData> ImportSoundfontModding(const std::vector<uint8_t>& bankFile,
                                                      const std::filesystem::path& directory) {
    YAML::Node root;
    try {
        root = YAML::Load(std::string(bankFile.begin(), bankFile.end()));
    } catch (const YAML::Exception& error) {
        Fail(std::string("modding yaml is malformed: ") + error.what());
    }
    BankImport bank;
    bank.directory = directory;
    bank.sampleRate = GetYamlIntOr(root, "SampleRate", kDefaultSampleRate);
    // EncodeAudioSample divides by this rate and derives the decoding rate from it, so it must be
    // known and positive before an instrument is imported.
    if (bank.sampleRate <= 0) {
        Fail("SampleRate " + std::to_string(bank.sampleRate) + " is not above 0");
    }
    SoundfontBank record;
    record.flags = ByteOr(root, "Flags", 0);
    record.sampleRate = static_cast<uint32_t>(bank.sampleRate);
    if (const YAML::Node instruments = GetYamlEntry(root, "Instruments"); instruments.IsDefined()) {
        for (const YAML::Node& entry : instruments) {
            record.instruments.push_back(ImportInstrument(bank, entry));
        }
    }
    // The result has exactly one bank. Its percussion stays 0 and the data's ctl stays empty, as
    // there was no bank file to copy.
    const uint32_t key = bank.Key();
    bank.data->bankRecords[key] = std::move(record);
    bank.data->banks = { key };
    bank.data->revision = 0x4231;
    KINDREL_LOG_INFO("Soundfont: rebuilt {} sounds from modding files -- {} re-encoded, {} verbatim", bank.names.size(),
                     bank.reencoded, bank.verbatim);
    return bank.data;
}

} // namespace QZ64
