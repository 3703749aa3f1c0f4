/*
 * Pulls a few fixed-offset fields out of a ROM image's header and hashes the whole image. The
 * constructor only stores a view of the caller's bytes; Initialize does all the reading and drops
 * that view at the end, so the getters then serve stored values. Until it runs they return the
 * defaults.
 */
#include "Cartridge.h"

#include "streams/BinaryReader.h"
#include "utils/Sha1.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

namespace Q64 {

namespace {

constexpr size_t kHeaderSize = 0x40;
constexpr size_t kTitleOffset = 0x20;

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

Cartridge::Cartridge(std::span<const uint8_t> rom) : mRomData(rom) {}

void Cartridge::Initialize() {
    if (mRomData.size() < kHeaderSize) {
        throw std::runtime_error(fmt::format("ROM image of {} bytes is too short to hold a cartridge header ({} bytes)",
                                             mRomData.size(), kHeaderSize));
    }
    // The reader takes a copy of its bytes: the header's, not the whole image's.
    QLN::BinaryReader reader(reinterpret_cast<const char*>(mRomData.data()), kHeaderSize);
    reader.SetEndianness(QLN::Big);

    reader.Seek(0x10, QLN::SeekOrigin::Start);
    mCrc = reader.ReadUInt32();

    // The title runs from 0x20 to the first zero byte, or to the end of the image.
    const auto titleStart = mRomData.begin() + kTitleOffset;
    // A title that begins with a zero byte gives an empty string, not the default "Unknown".
    mGameTitle.assign(titleStart, std::find(titleStart, mRomData.end(), uint8_t { 0 }));

    reader.Seek(0x3E, QLN::SeekOrigin::Start);
    // The two reads are consecutive: the country byte is at 0x3E, so the version comes from 0x3F.
    const char country = static_cast<char>(reader.ReadInt8());
    mVersion = static_cast<uint8_t>(reader.ReadInt8());

    // Must come before mRomData is emptied below: ComputeSha1 hashes whatever the view still
    // covers, which would then be zero bytes.
    mHash = ComputeSha1(*this);
    mCountry = CountryFromByte(country);

    reader.Close();
    mRomData = {};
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
