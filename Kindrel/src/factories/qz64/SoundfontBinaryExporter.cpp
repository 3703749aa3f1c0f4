/*
 * Writes a parsed sound bank as one descriptor plus separate sound resources. Export goes through
 * banks and instruments in stored order and asks CollectSoundPaths for the paths of an
 * instrument's sounds; the first time a sound key turns up, that call also builds the resource
 * through WriteSoundResource, which queues it with Companion. One SoundExportContext lives for the
 * whole export, so a sound shared between instruments or banks is written once. Records are found
 * by key, and optional parts follow a presence byte.
 */
#include "factories/qz64/SoundfontBinaryExporter.h"

#include "Companion.h"
#include "archive/ResourceHeader.h"
#include "streams/BinaryWriter.h"
#include "utils/ExtractorLog.h"

#include <algorithm>

namespace QZ64 {

namespace {

void WriteInstrumentParameters(QLN::BinaryWriter& writer, const SoundfontInstrument& instrument) {
    for (uint8_t parameter : InstrumentParameters(instrument)) {
        writer.Write(parameter);
    }
    writer.Write(instrument.bendRange);
}

// The 32-bit count comes first, so an empty list is written as a zero count alone.
void WriteShorts(QLN::BinaryWriter& writer, const std::vector<int16_t>& values) {
    writer.Write(static_cast<uint32_t>(values.size()));
    for (int16_t value : values) {
        writer.Write(value);
    }
}

void WriteWaveTable(QLN::BinaryWriter& writer, const SoundfontData& data, const SoundfontWaveTable& table) {
    writer.Write(static_cast<uint8_t>(0));
    writer.Write(table.flags);
    // Key 0 means the table has no loop. A nonzero key without a record is treated the same way:
    // the presence byte is 0 and the loop fields are left out.
    const SoundfontAdpcmLoop* loop = table.loop != 0 ? FindRecord(data.loops, table.loop) : nullptr;
    writer.Write(static_cast<uint8_t>(loop != nullptr));
    if (loop != nullptr) {
        writer.Write(loop->start);
        writer.Write(loop->end);
        writer.Write(loop->count);
        WriteShorts(writer, loop->state);
    }
    const SoundfontAdpcmBook* book = table.book != 0 ? FindRecord(data.books, table.book) : nullptr;
    writer.Write(static_cast<uint8_t>(book != nullptr));
    if (book != nullptr) {
        writer.Write(book->order);
        writer.Write(book->predictors);
        WriteShorts(writer, book->coefficients);
    }
    // A range that ExtractSampleBytes rejects gives an empty vector, so the resource then ends its
    // wave table with length 0 and no sample bytes.
    const std::vector<uint8_t> sample = ExtractSampleBytes(data, table);
    writer.Write(static_cast<uint32_t>(sample.size()));
    writer.Write(reinterpret_cast<const char*>(sample.data()), sample.size());
}

} // namespace

std::vector<uint8_t> ExtractSampleBytes(const SoundfontData& data, const SoundfontWaveTable& table) {
    // The sum is made in 64 bits because base may use all 32: 0xFFFFFFF0 plus 0x20 gives
    // 0x100000010 and fails the size test, where a 32-bit sum would wrap to 0x10 and pass it.
    const uint64_t end = static_cast<uint64_t>(table.base) + static_cast<uint64_t>(std::max(table.length, 0));
    if (table.length <= 0 || end > data.tbl.size()) {
        return {};
    }
    return std::vector<uint8_t>(data.tbl.begin() + table.base, data.tbl.begin() + static_cast<ptrdiff_t>(end));
}

// The field order is the resource's layout: pan, volume and flags, then envelope, key map and wave
// table, each behind its presence byte, then user. A change here has to be matched by whatever
// reads the resource.
void WriteSoundResource(const SoundfontData& data, const SoundfontSound& sound, const std::string& name,
                        uint32_t user) {
    QLN::BinaryWriter writer;
    WriteResourceHeader(writer, ResourceType::Sounds, 0);
    writer.Write(sound.samplePan);
    writer.Write(sound.sampleVolume);
    writer.Write(sound.flags);
    const SoundfontEnvelope* envelope = FindRecord(data.envelopes, sound.envelope);
    writer.Write(static_cast<uint8_t>(envelope != nullptr));
    if (envelope != nullptr) {
        writer.Write(envelope->attackTime);
        writer.Write(envelope->decayTime);
        writer.Write(envelope->releaseTime);
        writer.Write(envelope->attackVolume);
        writer.Write(envelope->decayVolume);
    }
    const SoundfontKeyMap* keyMap = FindRecord(data.keyMaps, sound.keyMap);
    writer.Write(static_cast<uint8_t>(keyMap != nullptr));
    if (keyMap != nullptr) {
        writer.Write(reinterpret_cast<const char*>(keyMap->bytes), sizeof keyMap->bytes);
    }
    const SoundfontWaveTable* table = FindRecord(data.waveTables, sound.waveTable);
    writer.Write(static_cast<uint8_t>(table != nullptr));
    if (table != nullptr) {
        WriteWaveTable(writer, data, *table);
    }
    writer.Write(user);
    // Without a Companion instance the resource is built and then dropped; the caller still
    // records its path and counts it as written.
    if (Companion::Instance != nullptr) {
        Companion::Instance->AddExtraFile(name, writer.ToVector());
    }
}

// The result keeps the order and length of sounds, with an empty string where no resource exists,
// so a position in the list still names the same sound. The instrument argument is the index
// within its bank, not a record key.
std::vector<std::string> CollectSoundPaths(SoundExportContext& context, const std::vector<uint32_t>& sounds,
                                           uint32_t instrument) {
    std::vector<std::string> paths;
    for (uint32_t j = 0; j < sounds.size(); ++j) {
        const uint32_t key = sounds[j];
        const auto cached = context.paths.find(key);
        const SoundfontSound* sound = key != 0 ? FindRecord(context.data.sounds, key) : nullptr;
        // Paths are cached just for sounds that were written, so key 0 and keys without a record
        // fall through to the empty entry below.
        if (cached != context.paths.end()) {
            paths.push_back(cached->second);
            continue;
        }
        if (sound == nullptr) {
            paths.emplace_back();
            continue;
        }
        // The name comes from the place where the sound is first met; later uses take over that
        // path even under another instrument or index.
        const std::string name = SoundResourceName(context.naming, context.data, instrument, j, sounds.size(), key);
        uint32_t user = 0;
        // User values are looked up for index 0 instruments when sfxBase is not negative. With
        // sfxBase 100, the sound at j = 3 looks for 103, and a missing entry gives 0.
        if (instrument == 0 && context.naming.sfxBase >= 0) {
            const auto found = context.naming.sfxUsers.find(static_cast<uint32_t>(context.naming.sfxBase + j));
            user = found != context.naming.sfxUsers.end() ? static_cast<uint32_t>(found->second) : 0;
        }
        WriteSoundResource(context.data, *sound, name, user);
        ++context.written;
        // The resource is queued under its bare name, while the descriptor stores the name with
        // the directory in front. Both must keep agreeing with the place where extra files end up.
        std::string path = context.directory.empty() ? name : context.directory + "/" + name;
        context.paths[key] = path;
        paths.push_back(std::move(path));
    }
    return paths;
}

ExportResult SoundfontBinaryExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> parsed,
                                             std::string& entryName, YAML::Node& node, std::string*) {
    const auto& data = static_cast<const SoundfontData&>(*parsed);
    std::string directory = Companion::Instance != nullptr ? Companion::Instance->GetCurrentOutputPath() : "";
    std::replace(directory.begin(), directory.end(), '\\', '/');
    SoundExportContext context { ReadSoundfontNaming(node), data, {}, 0, directory };

    QLN::BinaryWriter writer;
    WriteResourceHeader(writer, ResourceType::SoundBank, 0);
    writer.Write(static_cast<uint32_t>(data.banks.size()));
    for (uint32_t key : data.banks) {
        const SoundfontBank* bank = FindRecord(data.bankRecords, key);
        // A bank without a record still takes up its place, with zeros for rate, flags, pad and
        // instrument count, so the banks after it keep their index.
        if (bank == nullptr) {
            writer.Write(static_cast<uint32_t>(0));
            writer.Write(static_cast<uint8_t>(0));
            writer.Write(static_cast<uint8_t>(0));
            writer.Write(static_cast<uint32_t>(0));
            continue;
        }
        writer.Write(bank->sampleRate);
        writer.Write(bank->flags);
        writer.Write(bank->pad);
        writer.Write(static_cast<uint32_t>(bank->instruments.size()));
        for (uint32_t i = 0; i < bank->instruments.size(); ++i) {
            const SoundfontInstrument* instrument =
                bank->instruments[i] != 0 ? FindRecord(data.instruments, bank->instruments[i]) : nullptr;
            // A missing instrument is this single 0 byte, which keeps the index of the instruments
            // after it.
            writer.Write(static_cast<uint8_t>(instrument != nullptr));
            if (instrument == nullptr) {
                continue;
            }
            WriteInstrumentParameters(writer, *instrument);
            // Sound resources are queued during this call, before the descriptor itself is
            // finished.
            const std::vector<std::string> paths = CollectSoundPaths(context, instrument->sounds, i);
            writer.Write(static_cast<uint32_t>(paths.size()));
            for (const std::string& path : paths) {
                writer.Write(path);
            }
        }
    }
    writer.Finish(write);
    KINDREL_LOG_INFO("Soundfont '{}': wrote {} sound resources under '{}'", entryName, context.written, directory);
    return std::nullopt;
}

} // namespace QZ64
