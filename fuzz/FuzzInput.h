#pragma once
// Reading a fuzzer's input as a sequence of fields: each Take consumes the next bytes
// (zeros once the input is used up), Rest hands over what is left.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <spdlog/spdlog.h>
#include <vector>

namespace qzfuzz {

class FuzzInput {
  public:
    FuzzInput(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

    void Fill(void* out, size_t count) {
        if (count == 0) {
            return;
        }
        const size_t taken = count < Left() ? count : Left();
        if (taken != 0) {
            std::memcpy(out, mData + mAt, taken);
        }
        std::memset(static_cast<uint8_t*>(out) + taken, 0, count - taken);
        mAt += taken;
    }

    template <typename T> T Take() {
        T value;
        Fill(&value, sizeof(value));
        return value;
    }

    size_t Left() const { return mSize - mAt; }

    std::vector<uint8_t> Rest() {
        std::vector<uint8_t> rest(mData + mAt, mData + mSize);
        mAt = mSize;
        return rest;
    }

  private:
    const uint8_t* mData;
    size_t mSize;
    size_t mAt = 0;
};

} // namespace qzfuzz
