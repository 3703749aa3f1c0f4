/*
 * Builds a console sequence from a MIDI file. ImportMidiMusic checks the header, lets
 * ParseMidiTrack gather the events of all chunks in one list, adds loops from the file name if
 * there are no loop markers, turns note pairs into lengths, sorts by tick and writes one track per
 * channel. The chunks share one order counter, which settles the order of events at the same tick.
 * MidiReader only sets its failed flag when data runs out; the import checks it and throws with a
 * message.
 */
#include "factories/qz64/MusicMidiImport.h"

#include "bytestream/ByteFields.h"
#include "factories/qz64/MusicFactory.h"
#include "factories/qz64/MusicMidiExport.h"
#include "factories/qz64/SequenceDecoder.h"
#include "utils/ExtractorLog.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <stdexcept>

namespace QZ64 {

namespace {

// Marks a loop event whose channel is settled at the end of its chunk, and a chunk with no channel
// message so far. Both special values are negative, so a test for 0 or more finds a real channel.
constexpr int32_t kNoChannel = -1;
// The texts the import looks for are short: no more of a text event is looked at.
constexpr uint32_t kTextBytesRead = 64;
constexpr int32_t kSeveralChannels = -2;

// Only text is lowercased, so prefix has to be given in lower case: "loopStart" matches
// "loopstart". More text may follow the prefix.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char wanted, char seen) { return std::tolower(static_cast<unsigned char>(seen)) == wanted; });
}

// The first run of decimal digits from index 6 on ("volume" and what follows), held
// to the highest slot volume.
std::optional<int32_t> VolumeOfText(const std::string& text) {
    size_t at = text.find_first_of("0123456789", 6);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    int32_t value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        // The limit is applied after each digit, so a long number cannot overflow: "volume 99999"
        // passes 9999 and ends at 32767.
        value = std::min(value * 10 + (text[at] - '0'), kMaxSlotVolume);
    }
    return value;
}

[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

} // namespace

// Too few bytes for a tag set failed, while four different letters only return false and leave the
// flag alone.
bool MidiReader::ExpectTag(const char (&tag)[5]) {
    if (failed || size - position < 4) {
        position = size;
        failed = true;
        return false;
    }
    const bool same = std::equal(tag, tag + 4, data + position);
    position += 4;
    return same;
}

// Reading past the end gives 0 and leaves failed set, so callers can read several fields and check
// once.
uint8_t MidiReader::ReadU8() {
    if (position >= size) {
        failed = true;
        return 0;
    }
    return data[position++];
}

uint16_t MidiReader::ReadU16() {
    // The high byte is read in a statement of its own because C++ does not fix the order in which
    // the operands of | are evaluated.
    const uint16_t high = ReadU8();
    return static_cast<uint16_t>(high << 8 | ReadU8());
}

uint32_t MidiReader::ReadU32() {
    const uint32_t high = ReadU16();
    return high << 16 | ReadU16();
}

uint32_t MidiReader::ReadVarLen() {
    uint32_t value = 0;
    // Takes at most four bytes of seven bits each: 0x81 0x48 gives 1 * 128 + 72 = 200. Past the
    // end of the data ReadU8 returns 0, which ends the loop.
    for (int count = 0; count < 4; ++count) {
        const uint8_t byte = ReadU8();
        value = value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) {
            break;
        }
    }
    return value;
}

void MidiReader::Skip(uint64_t count) {
    // The count is compared with what is left instead of being added to position first, so a huge
    // count cannot wrap around.
    if (position > size || size - position < count) {
        position = size;
        failed = true;
        return;
    }
    position += count;
}

// Reads events up to the end of track event or chunkEnd. They go into a local list first, because
// the channel for a loop marker is known only when the whole chunk has been read. The result is
// false when the data ran out or a data byte came without a status to repeat.
bool ParseMidiTrack(MidiReader& reader, uint64_t chunkEnd, std::vector<MidiImportEvent>& events, int32_t& order,
                    uint32_t (&endTimes)[16], std::optional<int32_t>& slotVolume) {
    std::vector<MidiImportEvent> chunk;
    uint32_t time = 0;
    std::optional<uint8_t> runningStatus;
    int32_t trackChannel = kNoChannel;
    bool used[16] = {};
    std::optional<uint32_t> endTextTime;
    while (reader.position < chunkEnd && !reader.failed) {
        time += reader.ReadVarLen();
        const uint8_t first = reader.ReadU8();
        // System exclusive data is skipped by its length and cancels the running status, as meta
        // events do.
        if (first == 0xF0 || first == 0xF7) {
            reader.Skip(reader.ReadVarLen());
            runningStatus.reset();
            continue;
        }
        if (first == 0xFF) {
            runningStatus.reset();
            const uint8_t type = reader.ReadU8();
            const uint32_t length = reader.ReadVarLen();
            const uint64_t start = reader.position;
            reader.Skip(length);
            if (reader.failed) {
                break;
            }
            if (type == 0x2F) {
                // A track_end text, if there was one, beats the tick of this event. The latest end
                // is kept for each channel the chunk used, or for channel 0 if it used none, as in
                // a chunk with nothing but tempo.
                const uint32_t end = endTextTime.value_or(time);
                bool any = false;
                for (size_t channel = 0; channel < 16; ++channel) {
                    if (used[channel]) {
                        endTimes[channel] = std::max(endTimes[channel], end);
                        any = true;
                    }
                }
                if (!any) {
                    endTimes[0] = std::max(endTimes[0], end);
                }
                break;
            }
            // Taken before the type is examined, so ignored meta events use up a number too; that
            // does no harm, as the numbers only have to rise.
            const int32_t number = order++;
            const uint8_t* bytes = reader.data + start;
            if (type == 0x51 && length >= 3) {
                // Tempo goes to channel 0 whichever chunk holds it. The bytes 07 A1 20 give 500000
                // microseconds per quarter note.
                MidiImportEvent tempo { time, number, 0, SequenceEventKind::Tempo };
                tempo.value = uint32_t { bytes[0] } << 16 | uint32_t { bytes[1] } << 8 | bytes[2];
                chunk.push_back(tempo);
            } else if (type == 0x01 || type == 0x06) {
                const std::string text(bytes, bytes + std::min(length, kTextBytesRead));
                if (StartsWithNoCase(text, "loopstart")) {
                    chunk.push_back({ time, number, kNoChannel, SequenceEventKind::LoopStart });
                } else if (StartsWithNoCase(text, "volume")) {
                    if (const auto volume = VolumeOfText(text)) {
                        // Shared by all chunks, so the last volume text with a number in it wins.
                        slotVolume = volume;
                    }
                } else if (StartsWithNoCase(text, "track_end")) {
                    endTextTime = time;
                } else if (StartsWithNoCase(text, "loopend")) {
                    chunk.push_back(
                        { time, number, kNoChannel, SequenceEventKind::LoopEnd, 0, kLoopForever, kLoopForever });
                }
            }
            continue;
        }
        MidiImportEvent message { time, 0, 0, SequenceEventKind::ChannelMessage };
        // A first byte below 0x80 is already data: the status of the previous message applies
        // again, and this byte is the first data byte.
        if (first < 0x80) {
            if (!runningStatus) {
                return false;
            }
            message.status = *runningStatus;
            message.data1 = first;
        } else {
            message.status = first;
            message.data1 = reader.ReadU8();
        }
        if (!HasNoSecondDataByte(message.status)) {
            message.data2 = reader.ReadU8();
        }
        message.order = order++;
        message.channel = message.status & 0x0F;
        used[message.channel] = true;
        if (trackChannel == kNoChannel || trackChannel == message.channel) {
            trackChannel = message.channel;
        } else {
            trackChannel = kSeveralChannels;
        }
        runningStatus = message.status;
        chunk.push_back(message);
    }
    // Loop markers belong to the chunk's only channel, or to channel 0 if it used several or none.
    const int32_t loopChannel = trackChannel >= 0 ? trackChannel : 0;
    for (MidiImportEvent& event : chunk) {
        if (event.channel == kNoChannel) {
            event.channel = loopChannel;
        }
    }
    events.insert(events.end(), chunk.begin(), chunk.end());
    return !reader.failed;
}

// Stores the length of each note in its value and drops the note offs, since a sequence has none.
// Relies on note offs still being in the list, so it runs once, before the tracks are written.
void PairMidiNotes(std::vector<MidiImportEvent>& events) {
    uint32_t last = 0;
    for (const MidiImportEvent& event : events) {
        last = std::max(last, event.time);
    }
    // The notes of one key still sounding, the earliest first: a note off ends the
    // note of its key that started first, so overlapping notes keep their lengths.
    std::map<int32_t, std::deque<size_t>> open;
    std::vector<MidiImportEvent> kept;
    kept.reserve(events.size());
    for (const MidiImportEvent& event : events) {
        const uint8_t kind = event.status & 0xF0;
        const bool message = event.kind == SequenceEventKind::ChannelMessage;
        // One number for each channel and key: channel 2 with key 60 gives 572.
        const int32_t key = event.channel * 256 + event.data1;
        if (message && kind == 0x90 && event.data2 != 0) {
            // The index the note is about to get in kept, by which its length is filled in later.
            open[key].push_back(kept.size());
            kept.push_back(event);
        } else if (message && (kind == 0x80 || kind == 0x90)) {
            auto& sounding = open[key];
            if (!sounding.empty()) {
                MidiImportEvent& note = kept[sounding.front()];
                note.value = event.time - note.time;
                sounding.pop_front();
            }
        } else {
            kept.push_back(event);
        }
    }
    for (auto& [key, sounding] : open) {
        for (size_t index : sounding) {
            MidiImportEvent& note = kept[index];
            // A note that is never ended lasts until the latest tick of all events; one that
            // starts on that very tick gets length 1 instead of 0.
            note.value = last > note.time ? last - note.time : 1;
        }
    }
    events = std::move(kept);
}

std::optional<uint32_t> LoopTickFromFileName(const std::string& name) {
    const size_t found = name.find("LP ");
    if (found == std::string::npos) {
        return std::nullopt;
    }
    // "Theme LP 480.mid" gives 480. The capitals matter and a digit has to follow the space
    // directly; a number too large for 32 bits is held at the highest tick.
    size_t at = found + 3;
    if (at >= name.size() || !std::isdigit(static_cast<unsigned char>(name[at]))) {
        return std::nullopt;
    }
    uint64_t tick = 0;
    for (; at < name.size() && std::isdigit(static_cast<unsigned char>(name[at])); ++at) {
        tick = std::min<uint64_t>(tick * 10 + static_cast<uint64_t>(name[at] - '0'), UINT32_MAX);
    }
    return static_cast<uint32_t>(tick);
}

// A byte of 0xFE is written twice. Status, data, tempo and length bytes all have to go through
// here, not straight into out.
void AppendSequenceByte(std::vector<uint8_t>& out, uint8_t value) {
    out.push_back(value);
    if (value == 0xFE) {
        out.push_back(value);
    }
}

void AppendSequenceVarLen(std::vector<uint8_t>& out, uint32_t value) {
    std::vector<uint8_t> plain;
    AppendVarLen(plain, value);
    // The doubling applies to the encoded bytes: 16133 encodes as FE 05 and is written as FE FE
    // 05.
    for (uint8_t byte : plain) {
        AppendSequenceByte(out, byte);
    }
}

namespace {

void LogControllerWarnings(const std::vector<MidiImportEvent>& events) {
    size_t muting = 0;
    size_t signalling = 0;
    for (const MidiImportEvent& event : events) {
        if (event.kind != SequenceEventKind::ChannelMessage || (event.status & 0xF0) != 0xB0) {
            continue;
        }
        // Each comparison adds 0 or 1. The events are only counted here and stay in the music.
        muting += event.data1 == 126 || event.data1 == 127;
        signalling += event.data1 >= 106 && event.data1 <= 119;
    }
    if (muting != 0) {
        KINDREL_LOG_WARN("Music: {} controller 126/127 event(s) will mute or unmute a channel, not set mono or poly mode",
                         muting);
    }
    if (signalling != 0) {
        KINDREL_LOG_WARN("Music: {} controller event(s) in 106-119 signal the game rather than the synth", signalling);
    }
}

// Loops every channel that plays past the tick back to it, from there to its end.
void AddFileNameLoops(std::vector<MidiImportEvent>& events, uint32_t tick, int32_t& order,
                      const uint32_t (&endTimes)[16]) {
    bool plays[16] = {};
    for (const MidiImportEvent& event : events) {
        if (event.kind == SequenceEventKind::ChannelMessage) {
            plays[event.channel] = true;
        }
    }
    size_t looped = 0;
    for (int32_t channel = 0; channel < 16; ++channel) {
        // A channel without messages, or one that ends at or before the tick, gets no loop.
        if (plays[channel] && endTimes[channel] > tick) {
            // Order -1 puts the loop start ahead of the file's own events at that tick, which are
            // numbered from 0, and the next free number puts the loop end behind those at the end
            // tick. Appending is enough because the caller sorts afterwards.
            events.push_back({ tick, -1, channel, SequenceEventKind::LoopStart });
            events.push_back({ endTimes[channel], order++, channel, SequenceEventKind::LoopEnd, 0, kLoopForever,
                               kLoopForever });
            ++looped;
        }
    }
    KINDREL_LOG_INFO("Music: looping {} track(s) back to tick {} from the file name", looped, tick);
}

// One sequence track of a channel's events, in their sorted order.
void WriteSequenceTrack(std::vector<uint8_t>& out, const std::vector<const MidiImportEvent*>& events,
                        uint32_t endTime) {
    const uint32_t trackStart = static_cast<uint32_t>(out.size());
    uint32_t previous = 0;
    std::vector<uint32_t> loopStarts;
    for (const MidiImportEvent* event : events) {
        // Needs the events sorted by tick: the subtraction is unsigned and would wrap for an event
        // earlier than the one before it.
        AppendSequenceVarLen(out, event->time - previous);
        previous = event->time;
        switch (event->kind) {
            case SequenceEventKind::ChannelMessage:
                // The status is written for every message, without running status, and a note on
                // is followed by the length that PairMidiNotes stored.
                AppendSequenceByte(out, event->status);
                AppendSequenceByte(out, event->data1);
                if (!HasNoSecondDataByte(event->status)) {
                    AppendSequenceByte(out, event->data2);
                    if ((event->status & 0xF0) == 0x90) {
                        AppendSequenceVarLen(out, event->value);
                    }
                }
                break;
            case SequenceEventKind::Tempo:
                // No length byte stands between 0x51 and the three tempo bytes, unlike in a MIDI
                // file.
                out.insert(out.end(), { 0xFF, 0x51 });
                for (int shift = 16; shift >= 0; shift -= 8) {
                    AppendSequenceByte(out, static_cast<uint8_t>(event->value >> shift));
                }
                break;
            case SequenceEventKind::LoopStart:
                out.insert(out.end(), { 0xFF, 0x2E, 0x00, 0x00 });
                // The target of a loop is the byte after its start event. The list works as a
                // stack, so an inner loop end takes the latest open start.
                loopStarts.push_back(static_cast<uint32_t>(out.size()));
                break;
            case SequenceEventKind::LoopEnd: {
                out.insert(out.end(), { 0xFF, 0x2D, event->data1, event->data2 });
                uint32_t target = trackStart;
                if (!loopStarts.empty()) {
                    target = loopStarts.back();
                    loopStarts.pop_back();
                }
                // Measured from the end of the four bytes about to be written, hence the 4: with
                // the target at 100 and 150 bytes written so far the distance is 54. Without an
                // open start the target is the first byte of the track.
                AppendBigEndian(out, static_cast<uint32_t>(out.size()) + 4 - target, 4);
                break;
            }
            // The import creates no event of this kind; the end is written below from endTime.
            case SequenceEventKind::TrackEnd:
                break;
        }
    }
    // A track_end text may lie before the last event. The gap is then 0 rather than a wrapped
    // difference.
    AppendSequenceVarLen(out, endTime > previous ? endTime - previous : 0);
    out.insert(out.end(), { 0xFF, 0x2F });
}

} // namespace

std::shared_ptr<MusicData> ImportMidiMusic(const std::vector<uint8_t>& file, const std::string& fileName,
                                           YAML::Node& node) {
    MidiReader reader { file.data(), file.size() };
    if (!reader.ExpectTag("MThd")) {
        Fail("Music: not a MIDI file");
    }
    const uint32_t headerLength = reader.ReadU32();
    const uint16_t format = reader.ReadU16();
    const uint16_t trackCount = reader.ReadU16();
    const uint16_t division = reader.ReadU16();
    if (reader.failed) {
        Fail("Music: file ended early");
    }
    // Byte 8 follows the tag and the length field. Going back there and skipping the stated length
    // allows headers longer than the six bytes read above.
    reader.position = 8;
    reader.Skip(headerLength);
    if (format > 1) {
        Fail(fmt::format("Music: format {} is not supported; save as format 0 or 1", format));
    }
    if ((division & 0x8000) != 0) {
        Fail("Music: SMPTE timing is not supported; use ticks per quarter note");
    }

    std::vector<MidiImportEvent> events;
    int32_t order = 0;
    uint32_t endTimes[16] = {};
    std::optional<int32_t> textVolume;
    for (uint32_t track = 0; track < trackCount && !reader.failed; ++track) {
        if (!reader.ExpectTag("MTrk")) {
            Fail(fmt::format("Music: track {} is not an MTrk chunk", track));
        }
        const uint32_t chunkLength = reader.ReadU32();
        const uint64_t chunkEnd = reader.position + chunkLength;
        if (!ParseMidiTrack(reader, chunkEnd, events, order, endTimes, textVolume)) {
            Fail(fmt::format("Music: track {} does not parse", track));
        }
        // The next chunk starts where the length says, not where parsing stopped, as bytes may
        // follow the end of track event. A length past the end of the file sets failed, which ends
        // the loop and is reported below.
        reader.position = std::min<uint64_t>(chunkEnd, reader.size);
        reader.failed = chunkEnd > reader.size;
    }
    if (reader.failed) {
        Fail("Music: file ended early");
    }

    LogControllerWarnings(events);
    const bool hasLoops = std::any_of(events.begin(), events.end(), [](const MidiImportEvent& event) {
        return event.kind == SequenceEventKind::LoopStart || event.kind == SequenceEventKind::LoopEnd;
    });
    // Loop markers in the file win over the file name. Added loops have to be in the list before
    // the pairing, which looks for the latest tick, and before the sort, which puts them in place.
    if (!hasLoops) {
        if (const auto tick = LoopTickFromFileName(fileName)) {
            AddFileNameLoops(events, *tick, order, endTimes);
        }
    }
    PairMidiNotes(events);
    std::stable_sort(events.begin(), events.end(), [](const MidiImportEvent& a, const MidiImportEvent& b) {
        return a.time != b.time ? a.time < b.time : a.order < b.order;
    });

    // Holds pointers into events, so that list must not change from here on. A channel's number is
    // also its slot in the sequence header.
    std::vector<const MidiImportEvent*> byChannel[kSequenceTrackCount];
    for (const MidiImportEvent& event : events) {
        byChannel[event.channel].push_back(&event);
    }
    // Offsets start at zero and stay so for channels without events, which MusicFactory::parse
    // takes as unused slots.
    std::vector<uint8_t> sequence(kSequenceHeaderSize, 0);
    size_t written = 0;
    for (size_t channel = 0; channel < kSequenceTrackCount; ++channel) {
        if (byChannel[channel].empty()) {
            continue;
        }
        // The current size is where the track will start. The address is taken anew for each
        // channel because writing a track can move the vector's storage.
        Bytestream::StoreBigEndian<uint32_t>(sequence.data() + channel * 4, static_cast<uint32_t>(sequence.size()));
        WriteSequenceTrack(sequence, byChannel[channel], endTimes[channel]);
        ++written;
    }
    // The low half of the four-byte division at byte 64. The upper half stays 0, as larger
    // divisions were refused above; 480 is stored as 01 E0.
    sequence[66] = static_cast<uint8_t>(division >> 8);
    sequence[67] = static_cast<uint8_t>(division);

    auto music = std::make_shared<MusicData>();
    music->sequence = std::move(sequence);
    music->division = division;
    const int32_t configured = LookupMusicSlotVolume(node);
    // A volume text in the MIDI file beats the configured volume, and the log line appears only if
    // the two differ.
    music->slotVolume = textVolume.value_or(configured);
    if (textVolume && *textVolume != configured) {
        KINDREL_LOG_INFO("Music: slot volume set to {} of {}", *textVolume, kMaxSlotVolume);
    }
    KINDREL_LOG_INFO("Music: built a sequence from MIDI -- {} track(s), division {}, {} bytes", written, division,
                     music->sequence.size());
    return music;
}

} // namespace QZ64
