#pragma once
// Appending the game-config blob's little-endian fields, shared by its two producers.
#include <cstdint>
#include <string>
#include <vector>

namespace QZ64 {

class ConfigBlobWriter {
  public:
    // Writes the header: magic, version 1, a section count to patch, the name (its
    // first 255 bytes).
    explicit ConfigBlobWriter(const std::string& name);

    void U8(uint8_t value) { mBytes.push_back(value); }
    void U16(uint16_t value);
    void U32(uint32_t value);
    void Bytes(const uint8_t* bytes, size_t count) { mBytes.insert(mBytes.end(), bytes, bytes + count); }

    // Starts a section with a count to patch; its entries follow.
    void BeginSection(uint16_t id);
    // Closes the section begun last: patches its count, or, with no entries, cuts it
    // off again.
    void EndSection(uint16_t entries);

    uint16_t SectionCount() const { return mSections; }
    // The blob with the section count patched in.
    std::vector<uint8_t> Finish();

  private:
    void Patch16(size_t at, uint16_t value);

    std::vector<uint8_t> mBytes;
    size_t mSectionStart = 0;
    uint16_t mSections = 0;
};

} // namespace QZ64
