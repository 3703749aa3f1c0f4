/*
 * Builds the blob as one growing byte vector: the constructor lays down the header, each section
 * is opened with a zero entry count, filled and then closed, and Finish writes the number of kept
 * sections into the header. A single start offset is remembered, so a section must be closed
 * before the next one is begun.
 */
#include "factories/qz64/GameConfigBlob.h"

#include <algorithm>

namespace QZ64 {

namespace {
// Four magic bytes and the two-byte version come first, which puts the section count at bytes 6
// and 7.
constexpr size_t kSectionCountAt = 6;
}

ConfigBlobWriter::ConfigBlobWriter(const std::string& name) {
    mBytes = { 'Q', 'Z', 'C', 'F' };
    U16(1);
    U16(0);
    const size_t length = std::min<size_t>(name.size(), 255);
    U8(static_cast<uint8_t>(length));
    Bytes(reinterpret_cast<const uint8_t*>(name.data()), length);
}

void ConfigBlobWriter::U16(uint16_t value) {
    mBytes.push_back(static_cast<uint8_t>(value));
    mBytes.push_back(static_cast<uint8_t>(value >> 8));
}

void ConfigBlobWriter::U32(uint32_t value) {
    U16(static_cast<uint16_t>(value));
    U16(static_cast<uint16_t>(value >> 16));
}

void ConfigBlobWriter::BeginSection(uint16_t id) {
    mSectionStart = mBytes.size();
    U16(id);
    U16(0);
}

void ConfigBlobWriter::EndSection(uint16_t entries) {
    if (entries == 0) {
        // The cut takes the section's id and count with it and leaves mSections alone, so the
        // header counts just the sections that stay.
        mBytes.resize(mSectionStart);
        return;
    }
    Patch16(mSectionStart + 2, entries);
    mSections++;
}

std::vector<uint8_t> ConfigBlobWriter::Finish() {
    Patch16(kSectionCountAt, mSections);
    return mBytes;
}

void ConfigBlobWriter::Patch16(size_t at, uint16_t value) {
    mBytes[at] = static_cast<uint8_t>(value);
    mBytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

} // namespace QZ64
