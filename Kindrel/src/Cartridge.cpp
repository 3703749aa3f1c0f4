#include "Cartridge.h"

#include "streams/BinaryReader.h"
#include "utils/Sha1.h"

#include <fmt/format.h>
#include <stdexcept>

namespace Q64 {

namespace {

constexpr size_t kHeaderSize = 0x40;

CountryCode CountryFromByte(char country) {
    switch (country) {
        case 'J':
            return CountryCode::JP;
        case 'E':
            return CountryCode::US;
        case 'P':
            return CountryCode::EU;
        default:
            return CountryCode::Unknown;
    }
}

} // namespace

Cartridge::Cartridge(const std::vector<uint8_t>& rom) : mRomData(rom) {}

void Cartridge::Initialize() {
    if (mRomData.size() < kHeaderSize) {
        throw std::runtime_error(fmt::format("ROM image of {} bytes is too short to hold a cartridge header ({} bytes)",
                                             mRomData.size(), kHeaderSize));
    }
    QLN::BinaryReader reader(reinterpret_cast<const char*>(mRomData.data()), mRomData.size());
    reader.SetEndianness(QLN::Big);

    reader.Seek(0x10, QLN::SeekOrigin::Start);
    mCrc = reader.ReadUInt32();

    reader.Seek(0x20, QLN::SeekOrigin::Start);
    std::string title = reader.ReadCString();
    if (!title.empty() && title.back() == '\0') {
        title.pop_back();
    }
    mGameTitle = title;

    reader.Seek(0x3E, QLN::SeekOrigin::Start);
    const char country = static_cast<char>(reader.ReadInt8());
    mVersion = static_cast<uint8_t>(reader.ReadInt8());

    mHash = ComputeSha1(*this);
    mCountry = CountryFromByte(country);

    reader.Close();
    mRomData = std::vector<uint8_t>();
}

std::string Cartridge::GetCountryCode() const {
    switch (mCountry) {
        case CountryCode::JP:
            return "jp";
        case CountryCode::US:
            return "us";
        case CountryCode::EU:
            return "eu";
        default:
            return "unk";
    }
}

std::string Cartridge::ComputeSha1(const Cartridge& cartridge) {
    return sha1::HashHex(cartridge.mRomData.data(), cartridge.mRomData.size());
}

} // namespace Q64
