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

} // namespace audiotest
