/*
 * Builds a MIDI file in memory from decoded tracks and writes it out only once it is complete.
 * BuildMidiFile calls BuildMidiTrack for each present track, which collects records at absolute
 * ticks, sorts them and stores the gaps between them. Data that MIDI cannot hold ends in Refuse,
 * whose exception gets the track number in BuildMidiFile and becomes a log line in Export. The
 * MIDI import uses AppendBigEndian and AppendVarLen too, so a change to them also alters the
 * sequences it builds.
 */
#include "factories/qz64/MusicMidiExport.h"

#include "factories/qz64/SequenceDecoder.h"
#include "utils/ExtractorLog.h"

#include <algorithm>
#include <fmt/format.h>

namespace QZ64 {

namespace {

// The longest gap a variable-length number of four bytes holds.
constexpr uint64_t kMaxMidiDelta = 0x0FFFFFFF;
// The tempo event stores its value in three bytes.
constexpr uint32_t kMaxTempo = 0xFFFFFF;
// Bit 15 of the division field selects SMPTE timing, which leaves 15 bits for ticks per quarter
// note.
constexpr uint32_t kMaxDivision = 0x7FFF;

[[noreturn]] void Refuse(const std::string& what) {
    throw MidiExportError(what + " doesn't fit a standard MIDI file");
}

// An event of the chunk being assembled, at its absolute tick.
struct TimedRecord {
    // 64 bits wide, so gaps and note lengths can be added up without wrapping before the limits
    // are checked.
    uint64_t time;
    int32_t order;
    std::vector<uint8_t> bytes;
};

// The name marker goes first at its tick; the note offs of sounding notes next.
constexpr int32_t kNameOrder = -2;
// Both values lie below the orders of the track's own events, which start at 1.
constexpr int32_t kNoteOffOrder = -1;

std::vector<uint8_t> Marker(const std::string& text) {
    std::vector<uint8_t> bytes = { 0xFF, 0x06 };
    AppendVarLen(bytes, static_cast<uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// A channel message as the file holds it: a channel status and data bytes under 0x80.
std::vector<uint8_t> ChannelMessage(const SequenceEvent& event, size_t index) {
    if (event.status < 0x80 || event.status >= 0xF0) {
        Refuse(fmt::format("event {}: status 0x{:02X}", index, event.status));
    }
    std::vector<uint8_t> message = { event.status, event.data1 };
    if (!HasNoSecondDataByte(event.status)) {
        message.push_back(event.data2);
    }
    // Starts at 1 because the status byte has its top bit set by definition.
    for (size_t i = 1; i < message.size(); i++) {
        if (message[i] >= 0x80) {
            Refuse(fmt::format("event {}: data byte 0x{:02X}", index, message[i]));
        }
    }
    return message;
}

// ParseMidiTrack recognises these texts by their beginning, so a change here has to be made there
// too. The text holds no loop count: the import makes every loop end loop for ever.
const char* MarkerText(SequenceEventKind kind) {
    switch (kind) {
        case SequenceEventKind::LoopStart:
            return "loopStart";
        case SequenceEventKind::LoopEnd:
            return "loopEnd";
        default:
            return "track_end";
    }
}

} // namespace

void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value, size_t count) {
    // The shift is lowered before it is used: value 0x07A120 with count 3 is shifted by 16, 8 and
    // 0 and gives 07 A1 20.
    for (size_t shift = count; shift-- > 0;) {
        out.push_back(static_cast<uint8_t>(value >> (shift * 8)));
    }
}

void AppendVarLen(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[5];
    size_t count = 0;
    // Collects groups of seven bits, lowest first, then writes them in reverse with the top bit
    // set on all but the last: 200 splits into 0x48 and 0x01 and is written as 0x81 0x48. The body
    // runs at least once, so 0 becomes one zero byte, and five groups are enough for 32 bits.
    do {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value != 0);
    while (count-- > 1) {
        out.push_back(groups[count] | 0x80);
    }
    out.push_back(groups[0]);
}

std::vector<uint8_t> BuildMidiTrack(const SequenceTrack& track, const std::string& name) {
    std::vector<TimedRecord> records;
    if (!name.empty()) {
        records.push_back({ 0, kNameOrder, Marker(name) });
    }
    uint64_t time = 0;
    int32_t order = 1;
    for (size_t index = 0; index < track.events.size(); index++) {
        const SequenceEvent& event = track.events[index];
        time += event.delta;
        switch (event.kind) {
            case SequenceEventKind::ChannelMessage: {
                records.push_back({ time, order, ChannelMessage(event, index) });
                // A console note carries its length, where MIDI needs a separate note off. With a
                // length above 0 that goes ahead of the other events at its tick: if a key sounds
                // for 48 ticks from tick 0 and is struck again at 48, the old note ends before the
                // new one starts. With length 0 it takes the order of its note on, and the stable
                // sort keeps it behind.
                if ((event.status & 0xF0) == 0x90) {
                    const auto length = static_cast<uint32_t>(event.value);
                    records.push_back({ time + length, length != 0 ? kNoteOffOrder : order,
                                        { static_cast<uint8_t>(0x80 | (event.status & 0x0F)), event.data1, 0x00 } });
                }
                break;
            }
            case SequenceEventKind::Tempo: {
                if (event.value < 0 || static_cast<uint32_t>(event.value) > kMaxTempo) {
                    Refuse(fmt::format("event {}: tempo {}", index, event.value));
                }
                std::vector<uint8_t> tempo = { 0xFF, 0x51, 0x03 };
                AppendBigEndian(tempo, static_cast<uint32_t>(event.value), 3);
                records.push_back({ time, order, std::move(tempo) });
                break;
            }
            // Loop starts, loop ends and track ends. The track_end marker preserves the console
            // track's own end tick, because a note off beyond it moves the closing end of track
            // event later.
            default:
                records.push_back({ time, order, Marker(MarkerText(event.kind)) });
                break;
        }
        ++order;
    }
    std::stable_sort(records.begin(), records.end(), [](const TimedRecord& a, const TimedRecord& b) {
        return a.time != b.time ? a.time < b.time : a.order < b.order;
    });

    std::vector<uint8_t> data;
    uint64_t previous = 0;
    for (const TimedRecord& record : records) {
        // The reader adds the gaps up in 32 bits.
        if (record.time - previous > kMaxMidiDelta || record.time > UINT32_MAX) {
            Refuse(fmt::format("an event at tick {}", record.time));
        }
        AppendVarLen(data, static_cast<uint32_t>(record.time - previous));
        previous = record.time;
        data.insert(data.end(), record.bytes.begin(), record.bytes.end());
    }
    // End of track with a gap of 0, so it falls on the tick of the last record.
    data.insert(data.end(), { 0x00, 0xFF, 0x2F, 0x00 });

    std::vector<uint8_t> chunk = { 'M', 'T', 'r', 'k' };
    AppendBigEndian(chunk, static_cast<uint32_t>(data.size()), 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    return chunk;
}

std::vector<uint8_t> BuildMidiFile(const MusicData& music) {
    if (music.division > kMaxDivision) {
        Refuse(fmt::format("division {}", music.division));
    }
    std::vector<std::vector<uint8_t>> chunks;
    for (const SequenceTrack& track : music.tracks) {
        if (track.present) {
            // Only the first chunk carries the slot volume, as in "volume 32767", and the import
            // reads the digits back. Without a present track there is no chunk to hold it.
            const std::string name =
                chunks.empty() ? "volume " + std::to_string(static_cast<uint32_t>(music.slotVolume)) : "";
            try {
                chunks.push_back(BuildMidiTrack(track, name));
            } catch (const MidiExportError& error) {
                throw MidiExportError(fmt::format("track {}: {}", track.index, error.what()));
            }
        }
    }
    std::vector<uint8_t> file = { 'M', 'T', 'h', 'd' };
    // The header body is 6 bytes long: format, chunk count and division at two bytes each.
    AppendBigEndian(file, 6, 4);
    AppendBigEndian(file, 1, 2);
    AppendBigEndian(file, static_cast<uint32_t>(chunks.size()), 2);
    AppendBigEndian(file, music.division, 2);
    for (const auto& chunk : chunks) {
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

ExportResult MusicModdingExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data,
                                          std::string& entryName, YAML::Node&, std::string* replacement) {
    std::vector<uint8_t> file;
    try {
        // Built before the name or the stream is touched, so refused music leaves both as they
        // were.
        file = BuildMidiFile(static_cast<const MusicData&>(*data));
    } catch (const MidiExportError& error) {
        KINDREL_LOG_ERROR("Music {}: no MIDI file written: {}", entryName, error.what());
        return std::nullopt;
    }
    // The driver names the modding file after the replacement name.
    (replacement != nullptr ? *replacement : entryName) += ".mid";
    write.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return std::nullopt;
}

} // namespace QZ64
