#pragma once
// The identifying fields of a ROM image's header, read in the console's big-endian
// order: CRC at 0x10, title at 0x20, country at 0x3E, version at 0x3F, and the
// SHA-1 of the whole image, by which the extractor knows the ROM.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Q64 {

enum class CountryCode : uint32_t {
    JP = 0,
    US = 1,
    EU = 2,
    Unknown = 3,
};

class Cartridge {
  public:
    // Looks at the image, which must live until Initialize; the image is not copied
    // (a whole ROM copied is tens of milliseconds of page faults).
    explicit Cartridge(std::span<const uint8_t> rom);
    explicit Cartridge(std::vector<uint8_t>&& rom) = delete;

    // Reads the header fields and the hash, then forgets the image; call it once. An
    // image too short to hold the header (0x40 bytes) throws std::runtime_error and
    // leaves every field as constructed.
    void Initialize();

    uint32_t GetCRC() const { return mCrc; }
    CountryCode GetCountry() const { return mCountry; }
    // "jp", "us", "eu", or "unk".
    std::string GetCountryCode() const;
    uint8_t GetVersion() const { return mVersion; }
    std::string GetGameTitle() const { return mGameTitle; }
    std::string GetHash() const { return mHash; }

    // The SHA-1 of the cartridge's image as 40 lower-case hexadecimal digits.
    static std::string ComputeSha1(const Cartridge& cartridge);

  private:
    std::span<const uint8_t> mRomData;
    CountryCode mCountry = CountryCode::Unknown;
    uint8_t mVersion = 0;
    std::string mGameTitle = "Unknown";
    std::string mHash;
    uint32_t mCrc = 0;
};

} // namespace Q64
