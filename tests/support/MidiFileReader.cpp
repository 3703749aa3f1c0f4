/*
 * Turns the bytes of a standard MIDI file into a MidiFile, or throws at the first breach of the
 * layout. ReadMidiFile walks the whole file with one Cursor and gives each track a second one
 * bounded to its chunk, so a wrong event length cannot read on into the next chunk. ReadChunk
 * decodes the events through that second cursor, and the outer one then steps over the same bytes.
 */
#include "support/MidiFileReader.h"

#include <stdexcept>

namespace qztest {

namespace {

// Reads forward through the bytes from begin up to but not including end. It holds a reference to
// the vector, which must outlive it.
class Cursor {
  public:
    Cursor(const std::vector<uint8_t>& bytes, size_t begin, size_t end) : mBytes(bytes), mAt(begin), mEnd(end) {}

    uint8_t Byte() {
        if (mAt >= mEnd) {
            throw std::runtime_error("read past the end at " + std::to_string(mAt));
        }
        return mBytes[mAt++];
    }
    // Big-endian: the bytes 01 E0 give 1 << 8 | 0xE0 = 480. A count over 4 would shift the leading
    // bytes out.
    uint32_t Number(int count) {
        uint32_t value = 0;
        while (count-- > 0) {
            value = value << 8 | Byte();
        }
        return value;
    }
    // Seven bits a byte, with the high bit set on all but the last: 81 48 gives 1 << 7 | 0x48 =
    // 200.
    uint32_t VarLen() {
        uint32_t value = 0;
        for (int count = 0; count < 4; ++count) {
            const uint8_t byte = Byte();
            value = value << 7 | (byte & 0x7F);
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        throw std::runtime_error("variable-length number over four bytes");
    }
    std::string Tag() {
        std::string tag;
        for (int count = 0; count < 4; ++count) {
            tag.push_back(static_cast<char>(Byte()));
        }
        return tag;
    }
    size_t At() const { return mAt; }
    bool AtEnd() const { return mAt == mEnd; }

  private:
    const std::vector<uint8_t>& mBytes;
    size_t mAt;
    size_t mEnd;
};

std::vector<MidiFileEvent> ReadChunk(Cursor& chunk) {
    std::vector<MidiFileEvent> events;
    uint32_t time = 0;
    uint8_t running = 0;
    while (true) {
        MidiFileEvent event;
        // The file stores the distance from the previous event; the sum is the absolute tick.
        // Deltas of 10 and 5 give times 10 and 15.
        time += chunk.VarLen();
        event.time = time;
        uint8_t first = chunk.Byte();
        if (first == 0xFF) {
            event.status = first;
            event.meta = chunk.Byte();
            const uint32_t length = chunk.VarLen();
            for (uint32_t i = 0; i < length; ++i) {
                event.data.push_back(chunk.Byte());
            }
            // Meta and system exclusive events cancel running status, so a data byte straight
            // after one throws.
            running = 0;
            if (event.meta == 0x2F) {
                if (!chunk.AtEnd()) {
                    throw std::runtime_error("bytes after the end-of-track event");
                }
                return events;
            }
        } else if (first == 0xF0 || first == 0xF7) {
            event.status = first;
            const uint32_t length = chunk.VarLen();
            for (uint32_t i = 0; i < length; ++i) {
                event.data.push_back(chunk.Byte());
            }
            running = 0;
        } else {
            if (first < 0x80) {
                if (running == 0) {
                    throw std::runtime_error("data byte without running status");
                }
                event.runningStatus = true;
                event.status = running;
                // The byte already read is the first data byte, not a status, so it must be kept
                // here.
                event.data.push_back(first);
            } else {
                event.status = first;
                event.data.push_back(chunk.Byte());
            }
            const uint8_t kind = event.status & 0xF0;
            // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other
            // channel messages two.
            if (kind != 0xC0 && kind != 0xD0) {
                event.data.push_back(chunk.Byte());
            }
            running = event.status;
        }
        events.push_back(event);
    }
}

} // namespace

MidiFile ReadMidiFile(const std::vector<uint8_t>& bytes) {
    Cursor file(bytes, 0, bytes.size());
    if (file.Tag() != "MThd") {
        throw std::runtime_error("no MThd");
    }
    const uint32_t headerLength = file.Number(4);
    if (headerLength < 6) {
        throw std::runtime_error("header shorter than 6 bytes");
    }
    MidiFile midi;
    midi.format = static_cast<uint16_t>(file.Number(2));
    const uint32_t count = file.Number(2);
    midi.division = static_cast<uint16_t>(file.Number(2));
    // A header longer than 6 bytes is accepted and its extra bytes are skipped.
    for (uint32_t skip = 6; skip < headerLength; ++skip) {
        file.Byte();
    }
    for (uint32_t track = 0; track < count; ++track) {
        if (file.Tag() != "MTrk") {
            throw std::runtime_error("chunk " + std::to_string(track) + " is no MTrk");
        }
        const uint32_t length = file.Number(4);
        const size_t begin = file.At();
        // begin is at most bytes.size(), so this subtraction cannot wrap.
        if (length > bytes.size() - begin) {
            throw std::runtime_error("chunk " + std::to_string(track) + " runs past the file");
        }
        Cursor chunk(bytes, begin, begin + length);
        midi.tracks.push_back(ReadChunk(chunk));
        for (uint32_t i = 0; i < length; ++i) {
            file.Byte();
        }
    }
    if (!file.AtEnd()) {
        throw std::runtime_error("bytes after the last chunk");
    }
    return midi;
}

} // namespace qztest
