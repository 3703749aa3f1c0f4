/*
 * Header fields are read from synthetic ROM images and compared with the options that built them.
 * A cartridge takes an image, Initialize fills in the fields and the hash, and the getters then
 * report what was stored; before that, or after a failed Initialize, they give the defaults.
 */
#include "Cartridge.h"
#include "support/SyntheticRom.h"

#include <gtest/gtest.h>

namespace cartridge_test {

namespace {

TEST(Cartridge, ReadsTheHeaderOfTheSyntheticRom) {
    qztest::SyntheticRom::Options options;
    options.crc = 0x8E5C2A71;
    options.version = 1;
    const qztest::SyntheticRom rom(options);
    Q64::Cartridge cartridge(rom.Image());
    cartridge.Initialize();

    EXPECT_EQ(cartridge.GetCRC(), 0x8E5C2A71u);
    EXPECT_EQ(cartridge.GetVersion(), 1);
    EXPECT_EQ(cartridge.GetHash(), rom.Sha1());
}

// A title of five characters comes back with 15 spaces, so callers that compare titles must expect
// the padding or trim it themselves.
TEST(Cartridge, KeepsAllTwentyTitleCharactersWithTheirTrailingSpaces) {
    qztest::SyntheticRom::Options options;
    options.title = "SHORT";
    const qztest::SyntheticRom rom(options);
    Q64::Cartridge cartridge(rom.Image());
    cartridge.Initialize();
    EXPECT_EQ(cartridge.GetGameTitle(), "SHORT               ");
}

struct CountryCase {
    char byte;
    Q64::CountryCode country;
    const char* code;
};

class CartridgeCountry : public testing::TestWithParam<CountryCase> {};

TEST_P(CartridgeCountry, MapsTheHeaderByte) {
    qztest::SyntheticRom::Options options;
    options.country = GetParam().byte;
    const qztest::SyntheticRom rom(options);
    Q64::Cartridge cartridge(rom.Image());
    cartridge.Initialize();
    EXPECT_EQ(cartridge.GetCountry(), GetParam().country);
    EXPECT_EQ(cartridge.GetCountryCode(), GetParam().code);
}

// An unmapped letter and a zero byte end the same way, as Unknown with the code unk, and not as an
// error.
INSTANTIATE_TEST_SUITE_P(Bytes, CartridgeCountry,
                         testing::Values(CountryCase { 'J', Q64::CountryCode::JP, "jp" },
                                         CountryCase { 'E', Q64::CountryCode::US, "us" },
                                         CountryCase { 'P', Q64::CountryCode::EU, "eu" },
                                         CountryCase { 'D', Q64::CountryCode::Unknown, "unk" },
                                         CountryCase { '\0', Q64::CountryCode::Unknown, "unk" }));

TEST(Cartridge, StartsUnknownUntilInitialised) {
    const qztest::SyntheticRom rom;
    const Q64::Cartridge cartridge(rom.Image());
    EXPECT_EQ(cartridge.GetGameTitle(), "Unknown");
    EXPECT_EQ(cartridge.GetCountry(), Q64::CountryCode::Unknown);
    EXPECT_EQ(cartridge.GetVersion(), 0);
    EXPECT_EQ(cartridge.GetCRC(), 0u);
    EXPECT_EQ(cartridge.GetHash(), "");
}

TEST(Cartridge, ForgetsTheImageOnceInitialised) {
    const qztest::SyntheticRom rom;
    Q64::Cartridge cartridge(rom.Image());
    EXPECT_EQ(Q64::Cartridge::ComputeSha1(cartridge), rom.Sha1());
    cartridge.Initialize();
    // The hash still describes the whole image; the image is no longer looked at.
    EXPECT_EQ(cartridge.GetHash(), rom.Sha1());
    // This is the SHA-1 of zero bytes of input. After Initialize, GetHash is the way to the
    // image's hash, because computing it again no longer sees the image.
    EXPECT_EQ(Q64::Cartridge::ComputeSha1(cartridge), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(Cartridge, RefusesAnImageTooShortForItsHeader) {
    std::vector<uint8_t> image = qztest::SyntheticRom().Image();
    // 0x3F bytes is one short of the 0x40-byte header. The throw must come before any field is
    // stored, which the two checks at the end confirm.
    image.resize(0x3F);
    Q64::Cartridge cartridge(image);
    EXPECT_THROW(cartridge.Initialize(), std::runtime_error);
    EXPECT_EQ(cartridge.GetGameTitle(), "Unknown");
    EXPECT_EQ(cartridge.GetHash(), "");
}

} // namespace

}  // namespace cartridge_test
