/*
 * Decodes one compressed track stream into a list of events. DecodeSequenceTrack loops over delta
 * times and messages and takes nearly all its bytes from a SequenceCursor, which expands copy runs
 * on the way, so a message may begin in plain bytes and end in a run. The cursor's failed flag
 * stays set once raised; the decoder tests it between events and again at the end. Events are
 * appended as they are decoded, so a false result can leave some behind in the caller's vector.
 */
#include "factories/qz64/SequenceDecoder.h"

#include "bytestream/ByteFields.h"

#include <optional>

namespace QZ64 {

namespace {

constexpr uint8_t kEscape = 0xFE;
constexpr uint8_t kMeta = 0xFF;
constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaLoopStart = 0x2E;
constexpr uint8_t kMetaLoopEnd = 0x2D;
constexpr uint8_t kMetaTrackEnd = 0x2F;
// Count, loops left and a 32-bit distance.
constexpr uint32_t kLoopEndBytes = 6;

} // namespace

uint8_t SequenceCursor::ByteAt(uint32_t offset) {
    if (offset >= size) {
        failed = true;
        return 0;
    }
    return data[offset];
}

// Run bytes are returned as they are, so a 0xFE inside a run is plain data and cannot start
// another run.
uint8_t SequenceCursor::TakeRunByte() {
    --runLeft;
    return ByteAt(runPosition++);
}

uint8_t SequenceCursor::ReadByte() {
    if (runLeft > 0) {
        return TakeRunByte();
    }
    const uint32_t escape = position;
    const uint8_t first = ByteAt(position++);
    if (first != kEscape) {
        return first;
    }
    const uint8_t hi = ByteAt(position++);
    if (hi == kEscape) {
        return kEscape;
    }
    const uint8_t lo = ByteAt(position++);
    const uint8_t count = ByteAt(position++);
    const uint32_t distance = hi * 256u + lo;
    // A distance greater than the escape's own offset would start before the sequence. The failed
    // test comes first in effect too: a truncated escape gives zeros that must not be used as a
    // run.
    if (failed || count == 0 || escape < distance) {
        failed = true;
        return 0;
    }
    // The distance counts from the 0xFE itself. With 0xFE at offset 200 followed by 00 0A 04,
    // bytes 190 to 193 are replayed and the stream then goes on at 204.
    runPosition = escape - distance;
    runLeft = count;
    return TakeRunByte();
}

uint32_t SequenceCursor::ReadVarLen() {
    uint8_t byte = ReadByte();
    uint32_t value = byte & 0x7F;
    while ((byte & 0x80) != 0 && !failed) {
        byte = ReadByte();
        // Seven bits are added per byte, high group first: 0x81 0x48 gives (1 << 7) + 0x48 = 200.
        // Bits shifted beyond 32 are lost in longer numbers.
        value = (value << 7) + (byte & 0x7F);
    }
    return value;
}

bool DecodeSequenceTrack(const uint8_t* data, size_t size, uint32_t start, uint32_t end,
                         std::vector<SequenceEvent>& events) {
    SequenceCursor cursor { data, size, start };
    std::optional<uint8_t> runningStatus;
    // The stream position can reach end while a run still has bytes to give, so decoding goes on
    // until both are used up.
    while ((cursor.runLeft > 0 || cursor.position < end) && !cursor.failed) {
        SequenceEvent event;
        event.delta = cursor.ReadVarLen();
        const uint8_t first = cursor.ReadByte();
        if (first == kMeta) {
            // A meta event cancels running status; the next channel message has to bring its own
            // status byte.
            runningStatus.reset();
            const uint8_t type = cursor.ReadByte();
            if (type == kMetaTempo) {
                const uint32_t t2 = cursor.ReadByte();
                const uint32_t t1 = cursor.ReadByte();
                const uint32_t t0 = cursor.ReadByte();
                event.kind = SequenceEventKind::Tempo;
                // Three bytes, high one first: 07 A1 20 gives 500000.
                event.value = static_cast<int32_t>(t2 << 16 | t1 << 8 | t0);
            } else if (type == kMetaTrackEnd) {
                event.kind = SequenceEventKind::TrackEnd;
                events.push_back(event);
                break;
            } else if (type == kMetaLoopStart) {
                event.kind = SequenceEventKind::LoopStart;
                event.data1 = cursor.ReadByte();
                event.data2 = cursor.ReadByte();
            } else if (type == kMetaLoopEnd) {
                // The loop end's bytes are read raw: its distance counts real bytes.
                if (cursor.runLeft > 0 || cursor.position > size || size - cursor.position < kLoopEndBytes) {
                    return false;
                }
                const uint8_t* bytes = data + cursor.position;
                cursor.position += kLoopEndBytes;
                event.kind = SequenceEventKind::LoopEnd;
                event.data1 = bytes[0];
                event.data2 = bytes[1];
                event.value = static_cast<int32_t>(Bytestream::LoadBigEndian<uint32_t>(bytes + 2));
                events.push_back(event);
                if (event.data2 == kLoopForever) {
                    // Nothing behind an endless loop is ever played.
                    events.push_back(SequenceEvent { 0, SequenceEventKind::TrackEnd });
                    break;
                }
                continue;
            } else {
                return false;
            }
            events.push_back(event);
            continue;
        }
        if (first >= 0x80) {
            event.status = first;
            event.data1 = cursor.ReadByte();
        } else if (runningStatus) {
            // The byte already read is the first data byte here, since the status is carried over
            // from the previous message.
            event.status = *runningStatus;
            event.data1 = first;
        } else {
            return false;
        }
        if (!HasNoSecondDataByte(event.status)) {
            event.data2 = cursor.ReadByte();
            // A note-on is followed by one more variable-length number, kept in value.
            if ((event.status & 0xF0) == 0x90) {
                event.value = static_cast<int32_t>(cursor.ReadVarLen());
            }
        }
        events.push_back(event);
        runningStatus = event.status;
    }
    return !cursor.failed;
}

} // namespace QZ64
