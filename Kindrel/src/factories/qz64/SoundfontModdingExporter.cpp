/*
 * Turns a parsed bank into text and sample files that can be edited and imported again. Export
 * goes through banks, instruments and sounds in order, writes the bank's YAML to the stream and
 * calls WriteSoundModdingFiles the first time it meets a sound key. The per-sound files go through
 * Queue to the Companion instance instead of the stream. The exact book, loop state and sample
 * bytes travel in the ".bin", while the ".wav" is decoded from them. The keys and the byte layout
 * must match what the import reads.
 */
#include "factories/qz64/SoundfontModdingExporter.h"

#include "Companion.h"
#include "factories/qz64/AdpcmCodec.h"
#include "factories/qz64/SoundfontBinaryExporter.h"
#include "factories/qz64/SoundfontModdingImport.h"
#include "factories/qz64/SoundfontNaming.h"
#include "utils/ExtractorLog.h"

#include <map>

namespace QZ64 {

namespace {

constexpr uint32_t kDefaultSampleRate = 22050;

// Does nothing without a Companion instance; the bank's YAML still reaches the stream then.
void Queue(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (Companion::Instance != nullptr) {
        Companion::Instance->AddExtraFile(name, std::vector<char>(bytes.begin(), bytes.end()));
    }
}

std::vector<uint8_t> BuildWaveFile(const std::vector<int16_t>& samples, uint32_t rate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> file = { 'R', 'I', 'F', 'F' };
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the fmt chunk, 8 of the data
    // chunk's header and the samples, so 100 samples give 236.
    AppendLittleEndian(file, dataBytes + 36, 4);
    file.insert(file.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' });
    // The fmt chunk holds 16 bytes: format 1 (PCM), one channel, the rate, the bytes per second, 2
    // bytes per sample frame and 16 bits per sample.
    AppendLittleEndian(file, 16, 4);
    AppendLittleEndian(file, 1, 2);
    AppendLittleEndian(file, 1, 2);
    AppendLittleEndian(file, rate, 4);
    AppendLittleEndian(file, static_cast<uint64_t>(rate) * 2, 4);
    AppendLittleEndian(file, 2, 2);
    AppendLittleEndian(file, 16, 2);
    file.insert(file.end(), { 'd', 'a', 't', 'a' });
    AppendLittleEndian(file, dataBytes, 4);
    for (int16_t sample : samples) {
        AppendLittleEndian(file, static_cast<uint16_t>(sample), 2);
    }
    return file;
}

std::string EmitSoundFile(const SoundfontData& data, const SoundfontSound& sound) {
    const SoundfontEnvelope* envelope = FindRecord(data.envelopes, sound.envelope);
    const SoundfontKeyMap* keyMap = FindRecord(data.keyMaps, sound.keyMap);
    const SoundfontWaveTable* table = FindRecord(data.waveTables, sound.waveTable);
    const SoundfontAdpcmLoop* loop = table != nullptr ? FindRecord(data.loops, table->loop) : nullptr;
    YAML::Emitter out;
    out << YAML::BeginMap;
    // "raw" makes the import take the ".bin" bytes as they are; when an audio file's name stands
    // here instead, that file is encoded.
    out << YAML::Key << "Sample" << YAML::Value << "raw";
    out << YAML::Key << "SamplePan" << YAML::Value << static_cast<int>(sound.samplePan);
    out << YAML::Key << "SampleVolume" << YAML::Value << static_cast<int>(sound.sampleVolume);
    out << YAML::Key << "Flags" << YAML::Value << static_cast<int>(sound.flags);
    if (table != nullptr && table->flags != 0) {
        out << YAML::Key << "WaveFlags" << YAML::Value << static_cast<int>(table->flags);
    }
    if (envelope != nullptr) {
        out << YAML::Key << "Envelope" << YAML::Value << YAML::BeginMap;
        out << YAML::Key << "AttackTime" << YAML::Value << envelope->attackTime;
        out << YAML::Key << "AttackVolume" << YAML::Value << static_cast<int>(envelope->attackVolume);
        out << YAML::Key << "DecayTime" << YAML::Value << envelope->decayTime;
        out << YAML::Key << "DecayVolume" << YAML::Value << static_cast<int>(envelope->decayVolume);
        out << YAML::Key << "ReleaseTime" << YAML::Value << envelope->releaseTime;
        out << YAML::EndMap;
    }
    if (keyMap != nullptr) {
        const uint8_t* b = keyMap->bytes;
        out << YAML::Key << "KeyBase" << YAML::Value << static_cast<int>(b[4]);
        out << YAML::Key << "Detune" << YAML::Value << static_cast<int>(static_cast<int8_t>(b[5]));
        // The top two bits of byte 2 are bits 8 and 9 of the chain number, and multiplying by 4
        // moves 0x40 to 0x100. With b[0] 0x12 and b[2] 0x85 this gives 0x212, or 530, and
        // VolumeGroup gets the remaining 5.
        out << YAML::Key << "ChainNext" << YAML::Value << (b[0] + (b[2] & 0xC0) * 4);
        out << YAML::Key << "ChainDelayFrames" << YAML::Value << static_cast<int>(b[1]);
        out << YAML::Key << "VolumeGroup" << YAML::Value << (b[2] & 0x3F);
        out << YAML::Key << "ReverbSend" << YAML::Value << (b[3] & 0x0F);
        // The upper four bits stay in place: b[3] 0x73 is written as ReverbSend 3 and KeyMaxFlags
        // 112, and the import clears the lower bits before it joins them again.
        out << YAML::Key << "KeyMaxFlags" << YAML::Value << (b[3] & 0xF0);
    }
    if (loop != nullptr) {
        // The state words are left to the ".bin". The presence of this map, not of state words,
        // decides whether the import creates a loop.
        out << YAML::Key << "Loop" << YAML::Value << YAML::BeginMap;
        out << YAML::Key << "Start" << YAML::Value << loop->start;
        out << YAML::Key << "End" << YAML::Value << loop->end;
        out << YAML::Key << "Count" << YAML::Value << loop->count;
        out << YAML::EndMap;
    }
    out << YAML::EndMap;
    return out.c_str();
}

void EmitInstrument(YAML::Emitter& out, const SoundfontInstrument& instrument, const std::vector<std::string>& names) {
    out << YAML::BeginMap;
    out << YAML::Key << "Volume" << YAML::Value << static_cast<int>(instrument.volume);
    out << YAML::Key << "Pan" << YAML::Value << static_cast<int>(instrument.pan);
    out << YAML::Key << "Priority" << YAML::Value << static_cast<int>(instrument.priority);
    out << YAML::Key << "BendRange" << YAML::Value << instrument.bendRange;
    if (instrument.flags != 0) {
        out << YAML::Key << "Flags" << YAML::Value << static_cast<int>(instrument.flags);
    }
    EmitModulation(out, "Tremolo", instrument.tremoloType, instrument.tremoloRate, instrument.tremoloDepth,
                   instrument.tremoloDelay);
    EmitModulation(out, "Vibrato", instrument.vibratoType, instrument.vibratoRate, instrument.vibratoDepth,
                   instrument.vibratoDelay);
    out << YAML::Key << "Sounds" << YAML::Value << YAML::BeginSeq;
    // The position in the list is the sound's index, so the empty name of an empty slot is written
    // too and must not be skipped.
    for (const std::string& name : names) {
        out << name;
    }
    out << YAML::EndSeq << YAML::EndMap;
}

} // namespace

void AppendLittleEndian(std::vector<uint8_t>& bytes, uint64_t value, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void EmitModulation(YAML::Emitter& out, const char* key, uint8_t type, uint8_t rate, uint8_t depth, uint8_t delay) {
    if (type == 0 && rate == 0 && depth == 0 && delay == 0) {
        return;
    }
    out << YAML::Key << key << YAML::Value << YAML::BeginMap;
    out << YAML::Key << "Type" << YAML::Value << static_cast<int>(type);
    out << YAML::Key << "Rate" << YAML::Value << static_cast<int>(rate);
    out << YAML::Key << "Depth" << YAML::Value << static_cast<int>(depth);
    out << YAML::Key << "Delay" << YAML::Value << static_cast<int>(delay);
    out << YAML::EndMap;
}

std::vector<uint8_t> BuildSampleSideFile(const SoundfontAdpcmBook* book, const SoundfontAdpcmLoop* loop,
                                         const std::vector<uint8_t>& sample) {
    std::vector<uint8_t> file;
    // A missing book or loop still writes its zero counts, as the reader takes the fields strictly
    // one after another and has no tags to find them by.
    AppendLittleEndian(file, book != nullptr ? static_cast<uint32_t>(book->order) : 0, 4);
    AppendLittleEndian(file, book != nullptr ? static_cast<uint32_t>(book->predictors) : 0, 4);
    AppendLittleEndian(file, book != nullptr ? book->coefficients.size() : 0, 4);
    if (book != nullptr) {
        for (int16_t value : book->coefficients) {
            AppendLittleEndian(file, static_cast<uint16_t>(value), 2);
        }
    }
    AppendLittleEndian(file, loop != nullptr ? loop->state.size() : 0, 4);
    if (loop != nullptr) {
        for (int16_t value : loop->state) {
            AppendLittleEndian(file, static_cast<uint16_t>(value), 2);
        }
    }
    AppendLittleEndian(file, sample.size(), 4);
    file.insert(file.end(), sample.begin(), sample.end());
    return file;
}

std::vector<int16_t> DecodeSampleToPcm(const std::vector<uint8_t>& sample, const SoundfontAdpcmBook& book) {
    // The frames are decoded with two rows of 8 coefficients, which suits order 2 only; the size
    // test keeps the copies below inside the list for each predictor.
    if (book.order != 2 || book.predictors <= 0 ||
        book.coefficients.size() < static_cast<size_t>(book.predictors) * kAdpcmPredictorCoefficients) {
        return {};
    }
    const size_t frames = sample.size() / kAdpcmFrameBytes;
    std::vector<int16_t> out;
    out.reserve(frames * kAdpcmFrameSamples);
    int16_t h2 = 0;
    int16_t h1 = 0;
    for (size_t f = 0; f < frames; ++f) {
        const uint8_t* frame = sample.data() + f * kAdpcmFrameBytes;
        // The low four bits of the frame's first byte pick the predictor. They reach 15 while the
        // book may hold fewer, so a number out of range falls back to 0.
        size_t predictor = frame[0] & 0xF;
        predictor = predictor < static_cast<size_t>(book.predictors) ? predictor : 0;
        AdpcmRow row0;
        AdpcmRow row1;
        // Predictor 2 starts at coefficient 32, with 32 to 39 in the first row and 40 to 47 in the
        // second.
        const auto first = book.coefficients.begin() + static_cast<ptrdiff_t>(predictor * kAdpcmPredictorCoefficients);
        std::copy_n(first, 8, row0.begin());
        std::copy_n(first + 8, 8, row1.begin());
        const auto decoded = AdpcmDecodeFrame(frame, row0, row1, h2, h1);
        out.insert(out.end(), decoded.begin(), decoded.end());
        // The last two samples of a frame are the history the next one is predicted from, so
        // frames must be decoded in order.
        h2 = decoded[14];
        h1 = decoded[15];
    }
    return out;
}

void WriteSoundModdingFiles(const SoundfontData& data, const SoundfontSound& sound, const std::string& name) {
    const std::string text = EmitSoundFile(data, sound);
    Queue(name + ".yaml", std::vector<uint8_t>(text.begin(), text.end()));

    const SoundfontWaveTable* table = FindRecord(data.waveTables, sound.waveTable);
    const SoundfontAdpcmBook* book = table != nullptr ? FindRecord(data.books, table->book) : nullptr;
    const SoundfontAdpcmLoop* loop = table != nullptr ? FindRecord(data.loops, table->loop) : nullptr;
    const std::vector<uint8_t> sample = table != nullptr ? ExtractSampleBytes(data, *table) : std::vector<uint8_t> {};
    // Written even without a wave table, because the YAML says "raw" and the import then needs
    // this file.
    Queue(name + ".bin", BuildSampleSideFile(book, loop, sample));

    if (book == nullptr || sample.empty()) {
        return;
    }
    const std::vector<int16_t> samples = DecodeSampleToPcm(sample, *book);
    if (samples.empty()) {
        return;
    }
    // The bank record with the lowest key sets the rate, whichever bank the sound belongs to.
    const uint32_t bankRate =
        data.bankRecords.empty() ? kDefaultSampleRate : data.bankRecords.begin()->second.sampleRate;
    const SoundfontKeyMap* keyMap = FindRecord(data.keyMaps, sound.keyMap);
    // The import decodes edited audio to the rate this same function gives, so a wave keeps its
    // rate on the way back as long as KeyBase, Detune and the bank's SampleRate are unchanged.
    const int32_t rate = keyMap != nullptr ? KeyMapSampleRate(bankRate, keyMap) : static_cast<int32_t>(bankRate);
    Queue(name + ".wav", BuildWaveFile(samples, static_cast<uint32_t>(rate)));
}

ExportResult SoundfontModdingExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> parsed,
                                              std::string& entryName, YAML::Node& node, std::string* replacement) {
    const auto& data = static_cast<const SoundfontData&>(*parsed);
    (replacement != nullptr ? *replacement : entryName) += ".yaml";
    const SoundfontNaming naming = ReadSoundfontNaming(node);
    std::map<uint32_t, std::string> names;

    YAML::Emitter out;
    out << YAML::BeginMap;
    for (uint32_t key : data.banks) {
        const SoundfontBank* bank = FindRecord(data.bankRecords, key);
        if (bank == nullptr) {
            continue;
        }
        out << YAML::Key << "SampleRate" << YAML::Value << bank->sampleRate;
        if (bank->flags != 0) {
            out << YAML::Key << "Flags" << YAML::Value << static_cast<int>(bank->flags);
        }
        out << YAML::Key << "Instruments" << YAML::Value << YAML::BeginSeq;
        for (uint32_t i = 0; i < bank->instruments.size(); ++i) {
            const SoundfontInstrument* instrument =
                bank->instruments[i] != 0 ? FindRecord(data.instruments, bank->instruments[i]) : nullptr;
            if (instrument == nullptr) {
                // The placeholder keeps the instruments behind it at their numbers; the import
                // turns it into key 0.
                out << YAML::BeginMap << YAML::Key << "Present" << YAML::Value << false << YAML::EndMap;
                continue;
            }
            std::vector<std::string> soundNames;
            for (uint32_t j = 0; j < instrument->sounds.size(); ++j) {
                const uint32_t soundKey = instrument->sounds[j];
                if (soundKey == 0) {
                    soundNames.emplace_back();
                    continue;
                }
                // The name is made with the instrument and slot numbers of the sound's first use.
                // Later slots, in other instruments too, reuse it and write no files again.
                if (!names.contains(soundKey)) {
                    const std::string name = SoundResourceName(naming, data, i, j, instrument->sounds.size(), soundKey);
                    names[soundKey] = name;
                    if (const SoundfontSound* sound = FindRecord(data.sounds, soundKey)) {
                        WriteSoundModdingFiles(data, *sound, name);
                    }
                }
                soundNames.push_back(names[soundKey]);
            }
            EmitInstrument(out, *instrument, soundNames);
        }
        out << YAML::EndSeq;
    }
    out << YAML::EndMap;
    write << out.c_str();
    KINDREL_LOG_INFO("Soundfont '{}': wrote {} editable sounds", entryName, names.size());
    return std::nullopt;
}

} // namespace QZ64
