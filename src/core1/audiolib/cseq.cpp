/*
 * Plays a compact multi-track sequence as one stream of events in time order. cseq_init finds the
 * tracks and reads each one's first delta; cseq_next_event then picks the track with the least
 * pending time, decodes one event and reads the delta after it. TrackReader expands
 * back-references beneath all of this, so the event code sees plain bytes. A read failure marks
 * only its own track, which then ends while the others play on. The pending times are brought up
 * to date lazily, which ties cseq_next_event and cseq_next_delta together through deltaValid and
 * lastDelta.
 */
#include "core1/audiolib/cseq.h"

#include "bytestream/ByteFields.h"

#include <spdlog/spdlog.h>

#include <cstring>

namespace {

constexpr uint8_t kEscape = 0xFE;
constexpr uint8_t kMeta = 0xFF;
constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaTrackEnd = 0x2F;
constexpr uint8_t kMetaLoopStart = 0x2E;
constexpr uint8_t kMetaLoopEnd = 0x2D;
constexpr uint32_t kDivisionOffset = 64;
// A variable-length number of 32 bits takes at most 5 bytes.
constexpr int kMaxVarLenBytes = 5;

// Reading one track. A failed read answers 0 and marks the track.
class TrackReader {
  public:
    TrackReader(CompactSeq* seq, int track) : mSeq(seq), mTrack(track), mState(seq->tracks[track]) {}

    bool Failed() const { return (mSeq->failedTracks & (1u << mTrack)) != 0; }

    void Fail(const char* what) {
        // Only the first failure of a track is logged; later reads answer 0 without another
        // message.
        if (!Failed()) {
            SPDLOG_ERROR("[Audio] compact sequence track {}: {}; the track ends", mTrack, what);
        }
        mSeq->failedTracks |= 1u << mTrack;
    }

    // An open back-reference is served first, and its bytes are returned as they are, without a
    // look for escapes. In the stream itself, FE FE stands for one byte FE, and FE followed by
    // another value starts a back-reference.
    uint8_t Byte() {
        if (Failed()) {
            return 0;
        }
        if (mState.backrefCount != 0) {
            return BackReferenceByte();
        }
        for (;;) {
            if (mState.position >= mSeq->size) {
                Fail("its data ends early");
                return 0;
            }
            mLastOffset = mState.position;
            const uint8_t value = mSeq->data[mState.position++];
            if (value != kEscape) {
                return value;
            }
            if (mState.position >= mSeq->size) {
                Fail("its data ends early");
                return 0;
            }
            if (mSeq->data[mState.position] == kEscape) {
                mLastOffset = mState.position++;
                return kEscape;
            }
            if (!StartBackReference(mState.position - 1)) {
                return 0;
            }
            // A back-reference of 0 bytes gives nothing, so the loop goes on to the next stream
            // byte.
            if (mState.backrefCount != 0) {
                return BackReferenceByte();
            }
        }
    }

    // The data offset of the byte Byte() gave last.
    uint32_t LastOffset() const { return mLastOffset; }

    // Seven bits a byte, highest first, with the top bit set on all but the last: 81 48 gives 1 *
    // 128 + 72 = 200. After a failed read the result means nothing, so callers check Failed().
    uint32_t VarLen() {
        uint32_t value = 0;
        for (int i = 0; i < kMaxVarLenBytes; i++) {
            const uint8_t byte = Byte();
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        Fail("a variable-length number runs past 32 bits");
        return 0;
    }

    // Jumps the stream to target (a loop end going back); false when it lies outside
    // the data.
    bool JumpTo(int64_t target) {
        if (target < 0 || target >= mSeq->size) {
            Fail("a loop goes back outside the sequence");
            return false;
        }
        mState.position = static_cast<uint32_t>(target);
        // Drops what is left of an open back-reference; otherwise the next bytes would come from
        // there and not from the target.
        mState.backrefCount = 0;
        return true;
    }

    CompactSeqTrack& State() { return mState; }

  private:
    uint8_t BackReferenceByte() {
        mState.backrefCount--;
        mLastOffset = mState.backrefPosition++;
        return mSeq->data[mLastOffset];
    }

    // 0xFE hi lo n at escape: n bytes from escape - (hi * 256 + lo).
    bool StartBackReference(uint32_t escape) {
        if (escape + 4 > mSeq->size) {
            Fail("its data ends early");
            return false;
        }
        const uint8_t* bytes = mSeq->data + escape;
        // With the escape at 300, distance 20 and count 6, bytes 280 to 285 are repeated and the
        // stream goes on at 304.
        const uint32_t distance = Bytestream::LoadBigEndian<uint16_t>(bytes + 1);
        const uint8_t count = bytes[3];
        // The whole source range is checked here, which is why BackReferenceByte reads without a
        // test of its own. Testing distance first keeps the unsigned subtraction from wrapping.
        if (distance > escape || escape - distance + count > mSeq->size) {
            Fail("a back-reference reaches outside the sequence");
            return false;
        }
        mState.position = escape + 4;
        mState.backrefPosition = escape - distance;
        mState.backrefCount = count;
        return true;
    }

    CompactSeq* mSeq;
    int mTrack;
    CompactSeqTrack& mState;
    uint32_t mLastOffset = 0;
};

// The sequence data is read-only, so each loop's running counter lives in this table, keyed by the
// data offset of its stored counter. The stored value is used just once, when the entry is made. A
// full table answers null, and the loop end is then passed without a jump.
CompactSeqLoop* FindLoop(CompactSeq* seq, uint32_t offset, uint8_t storedCounter) {
    for (int32_t i = 0; i < seq->loopCount; i++) {
        if (seq->loops[i].offset == offset) {
            return &seq->loops[i];
        }
    }
    if (seq->loopCount == CSEQ_LOOP_COUNTERS) {
        return nullptr;
    }
    CompactSeqLoop* loop = &seq->loops[seq->loopCount++];
    loop->offset = offset;
    loop->counter = storedCounter;
    loop->jumped = 0;
    return loop;
}

void EndTrack(CompactSeq* seq, int track, SeqEvent* event) {
    // Once its bit is cleared the track is no longer picked; the last one to go reports the end of
    // the whole sequence.
    seq->validTracks &= ~(1u << track);
    event->kind = seq->validTracks == 0 ? CSEQ_END : CSEQ_TRACK_END;
}

// A loop end: c, the counter k (kept in the cursor) and the 32-bit distance back. A
// loop that comes round again with no tick passed would never let time move on.
void ReadLoopEnd(CompactSeq* seq, TrackReader& reader) {
    const uint8_t count = reader.Byte();
    const uint8_t storedCounter = reader.Byte();
    const uint32_t counterOffset = reader.LastOffset();
    uint8_t offsetBytes[4];
    for (uint8_t& byte : offsetBytes) {
        byte = reader.Byte();
    }
    if (reader.Failed()) {
        return;
    }
    CompactSeqLoop* loop = FindLoop(seq, counterOffset, storedCounter);
    if (loop == nullptr) {
        return;
    }
    // A spent counter is reloaded and the track goes on past the loop, ready for an outer loop to
    // bring it back. With count and stored counter both 2, the jumps take it to 1 and 0 and the
    // third arrival passes, so the body plays three times.
    if (loop->counter == 0) {
        loop->counter = count;
        return;
    }
    if (loop->jumped != 0 && loop->jumpTicks == seq->ticks) {
        reader.Fail("a loop takes no time");
        return;
    }
    // An endless loop's counter is left alone, so it never reaches the 0 that would let the track
    // pass.
    if (loop->counter != CSEQ_LOOP_ENDLESS) {
        loop->counter--;
    }
    loop->jumped = 1;
    loop->jumpTicks = seq->ticks;
    // The distance counts back from the stream position after the whole event, so it is taken once
    // all four bytes are read.
    const int64_t after = reader.State().position;
    reader.JumpTo(after - static_cast<int64_t>(Bytestream::LoadBigEndian<uint32_t>(offsetBytes)));
}

void ReadMeta(CompactSeq* seq, int track, TrackReader& reader, SeqEvent* event) {
    const uint8_t type = reader.Byte();
    CompactSeqTrack& state = reader.State();
    switch (type) {
        case kMetaTempo:
            event->kind = CSEQ_TEMPO;
            event->status = kMeta;
            event->data1 = kMetaTempo;
            for (uint8_t& byte : event->tempo) {
                byte = reader.Byte();
            }
            state.runningStatus = 0;
            break;
        case kMetaTrackEnd:
            EndTrack(seq, track, event);
            break;
        case kMetaLoopStart:
            // Both bytes are read only to move past them; the loop end finds its way back by
            // distance.
            reader.Byte();
            reader.Byte();
            event->kind = CSEQ_LOOP_START;
            state.runningStatus = 0;
            break;
        case kMetaLoopEnd:
            ReadLoopEnd(seq, reader);
            event->kind = CSEQ_LOOP_END;
            state.runningStatus = 0;
            break;
        default:
            reader.Fail("it holds a meta event compact sequences lack");
            break;
    }
}

void ReadMessage(uint8_t first, TrackReader& reader, SeqEvent* event) {
    CompactSeqTrack& state = reader.State();
    event->kind = CSEQ_MIDI;
    // A first byte below 0x80 is already data and reuses the last status: after 90 3C 64 and its
    // duration, 3E 64 with a duration is another 0x90 message.
    if ((first & 0x80) != 0) {
        event->status = first;
        state.runningStatus = first;
        event->data1 = reader.Byte();
    } else {
        event->status = state.runningStatus;
        event->data1 = first;
    }
    const uint8_t kind = event->status & 0xF0;
    // Program change and channel pressure carry a single data byte in MIDI, so no second one is
    // read.
    if (kind != 0xC0 && kind != 0xD0) {
        event->data2 = reader.Byte();
    }
    // A note-on is followed by its length in ticks, so the reader must consume it to stay in step
    // with the stream.
    if (kind == 0x90) {
        event->duration = reader.VarLen();
    }
}

// Reads the track's event; true when the track goes on.
bool ReadEvent(CompactSeq* seq, int track, SeqEvent* event) {
    TrackReader reader(seq, track);
    const uint8_t first = reader.Byte();
    if (first == kMeta) {
        ReadMeta(seq, track, reader, event);
    } else {
        ReadMessage(first, reader, event);
    }
    // A failure overrides whatever kind was set while decoding, so a broken event reaches the
    // caller as a track end.
    if (reader.Failed()) {
        EndTrack(seq, track, event);
        return false;
    }
    // A proper track end clears the bit without failing; false then keeps cseq_next_event from
    // reading a delta behind it.
    return (seq->validTracks & (1u << track)) != 0;
}

void ReadDelta(CompactSeq* seq, int track) {
    TrackReader reader(seq, track);
    const uint32_t delta = reader.VarLen();
    if (!reader.Failed()) {
        // Added rather than assigned, because the time just played is still in pending until
        // SettlePending takes it off: 30 pending plus a new delta of 20 makes 50, and settling 30
        // leaves 20.
        seq->tracks[track].pending += delta;
    }
}

// Takes the last event's delta off every live track, once for each event. deltaValid is 1 while
// that is still to be done.
void SettlePending(CompactSeq* seq) {
    if (seq->deltaValid == 0) {
        return;
    }
    for (int t = 0; t < CSEQ_TRACKS; t++) {
        if ((seq->validTracks & (1u << t)) != 0) {
            seq->tracks[t].pending -= seq->lastDelta;
        }
    }
}

int FirstDueTrack(const CompactSeq* seq) {
    int chosen = -1;
    // The strict comparison gives tracks due at the same time their turn in order of track number.
    for (int t = 0; t < CSEQ_TRACKS; t++) {
        if ((seq->validTracks & (1u << t)) != 0 &&
            (chosen < 0 || seq->tracks[t].pending < seq->tracks[chosen].pending)) {
            chosen = t;
        }
    }
    return chosen;
}

} // namespace

bool cseq_init(CompactSeq* seq, const uint8_t* data, uint32_t size) {
    std::memset(seq, 0, sizeof(*seq));
    seq->data = data;
    seq->size = size;
    seq->deltaValid = 1;
    if (data == nullptr || size < CSEQ_HEADER_BYTES) {
        SPDLOG_ERROR("[Audio] compact sequence of {} bytes is shorter than its header", size);
        return false;
    }
    const uint32_t division = Bytestream::LoadBigEndian<uint32_t>(data + kDivisionOffset);
    if (division == 0) {
        SPDLOG_ERROR("[Audio] compact sequence has a division of 0 ticks");
        return false;
    }
    seq->quarterNotesPerTick = 1.0f / static_cast<float>(division);
    for (int t = 0; t < CSEQ_TRACKS; t++) {
        const uint32_t offset = Bytestream::LoadBigEndian<uint32_t>(data + 4 * t);
        // An offset of 0 means the sequence lacks this track.
        if (offset == 0) {
            continue;
        }
        seq->validTracks |= 1u << t;
        seq->tracks[t].position = offset;
        // A failure here does not fail cseq_init: the track stays valid with nothing pending, and
        // its first event then comes out as a track end.
        ReadDelta(seq, t);
    }
    return true;
}

void cseq_next_event(CompactSeq* seq, SeqEvent* event) {
    std::memset(event, 0, sizeof(*event));
    SettlePending(seq);
    const int track = FirstDueTrack(seq);
    // With all tracks over, each further call answers CSEQ_END again with delta 0.
    if (track < 0) {
        event->kind = CSEQ_END;
        seq->lastDelta = 0;
        seq->deltaValid = 1;
        return;
    }
    const uint32_t delta = seq->tracks[track].pending;
    // The tick count moves before the event is read, because a loop end compares it with the time
    // of its last jump.
    seq->ticks += delta;
    seq->lastDelta = delta;
    const bool goesOn = ReadEvent(seq, track, event);
    event->delta = static_cast<int32_t>(delta);
    if (goesOn) {
        ReadDelta(seq, track);
    }
    seq->deltaValid = 1;
}

bool cseq_next_delta(CompactSeq* seq, uint32_t* ticks) {
    if (seq->validTracks == 0) {
        return false;
    }
    SettlePending(seq);
    // The pending times are settled now, so the next cseq_next_event must not subtract lastDelta
    // again; repeated calls here answer the same ticks.
    seq->deltaValid = 0;
    *ticks = seq->tracks[FirstDueTrack(seq)].pending;
    return true;
}
