#pragma once
// A test-side compact sequence writer: the 68-byte header, then each track's raw
// stream, apart from the extractor's sequence writer.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace audiotest {

using Bytes = std::vector<uint8_t>;

class SequenceBuilder {
  public:
    explicit SequenceBuilder(uint32_t division = 96) : mData(68, 0) { Put32(64, division); }

    // Adds a track in slot t; answers the offset of its first byte.
    uint32_t Track(int t, const Bytes& stream) {
        const auto offset = static_cast<uint32_t>(mData.size());
        Put32(4 * t, offset);
        mData.insert(mData.end(), stream.begin(), stream.end());
        return offset;
    }

    const Bytes& Data() const { return mData; }

  private:
    void Put32(size_t at, uint32_t value) {
        for (int i = 0; i < 4; i++) {
            mData[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
        }
    }

    Bytes mData;
};

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

// Two channels at 120 beats a minute (program 0 on both): a rising figure of 24
// eighth notes and a bass note every half note, six seconds in all.
inline Bytes Melody() {
    Bytes lead = { 0x00, 0xFF, 0x51, 0x07, 0xA1, 0x20, 0x00, 0xC0, 0x00 };
    constexpr uint8_t kKeys[] = { 60, 64, 67, 72, 67, 64 };
    for (int32_t i = 0; i < 24; i++) {
        lead = Join({ lead, { static_cast<uint8_t>(i == 0 ? 0 : 48), 0x90, kKeys[i % 6], 100, 40 } });
    }
    lead = Join({ lead, { 0x30, 0xFF, 0x2F } });
    Bytes bass = { 0x00, 0xC1, 0x00 };
    for (int32_t i = 0; i < 6; i++) {
        bass = Join({ bass, { static_cast<uint8_t>(i == 0 ? 0 : 96), 0x91, 48, 90, 90 } });
    }
    bass = Join({ bass, { 0x60, 0xFF, 0x2F } });
    SequenceBuilder builder;
    builder.Track(0, lead);
    builder.Track(1, bass);
    return builder.Data();
}

} // namespace audiotest
