// Asset ids read from archive entry paths, language ids and romhack pack paths.
#include "port/Localization/Language.h"
#include "port/Localization/LanguageList.h"
#include "port/Localization/PackOverride.h"

#include <gtest/gtest.h>

#include <optional>

namespace asset_id_test {

namespace {

struct AssetIdCase {
    std::string path;
    std::optional<uint32_t> id;
};

class AssetIdString : public testing::TestWithParam<AssetIdCase> {};

TEST_P(AssetIdString, ReadsTheIdOrFails) {
    uint32_t id = 0xDEADBEEF;
    const bool read = ParseAssetIdString(GetParam().path, id);
    ASSERT_EQ(read, GetParam().id.has_value());
    if (read) {
        EXPECT_EQ(id, *GetParam().id);
    } else {
        EXPECT_EQ(id, 0xDEADBEEF) << "untouched on failure";
    }
}

// The one rule the extractor writes by: one to eight hexadecimal digits right after the
// first "ASSET_", ended by "_" or the end of the name.
INSTANTIATE_TEST_SUITE_P(
    Paths, AssetIdString,
    testing::Values(AssetIdCase { "assets/sprite/ASSET_6EB_DIALOG_FONT_ALPHAMASK", 0x6EB },
                    AssetIdCase { "lang/pal/dialog/ASSET_c20_TEXT", 0xC20 },
                    AssetIdCase { "assets/model/ASSET_3B1_UNNAMED_tex_6", 0x3B1 },
                    AssetIdCase { "lang/pal/dialog/ASSET_1A2B", 0x1A2B },
                    AssetIdCase { "assets/sprite/ASSET_6EB", 0x6EB }, AssetIdCase { "ASSET_FFFFFFFF_X", 0xFFFFFFFF },
                    AssetIdCase { "ASSET_00000001_X", 0x1 }, AssetIdCase { "a/ASSET_1_b/ASSET_2_c", 0x1 },
                    // Failures: no id, no digits, digits not ended by "_" or the end, more
                    // than eight digits.
                    AssetIdCase { "assets/sprite/ASSET_", std::nullopt }, AssetIdCase { "a/ASSET__X", std::nullopt },
                    AssetIdCase { "ASSET_0x1F_X", std::nullopt }, AssetIdCase { "ASSET_ 7_X", std::nullopt },
                    AssetIdCase { "ASSET_4fQ_X", std::nullopt }, AssetIdCase { "ASSET_100000000_X", std::nullopt },
                    AssetIdCase { "ASSET_-1_X", std::nullopt }, AssetIdCase { "ASSET", std::nullopt },
                    AssetIdCase { "assets/other", std::nullopt }, AssetIdCase { "", std::nullopt }));

TEST(LanguageNameId, IsTheMaskedFnvHashOfTheName) {
    EXPECT_EQ(Language_NameId("English (US)"), 1582200838);
    EXPECT_EQ(Language_NameId(""), static_cast<int32_t>(0x811C9DC5u & 0x7FFFFFFFu));
    for (const char* name : { "English (UK)", "French", "German", "Japanese", "\xC3\xA9" }) {
        EXPECT_GE(Language_NameId(name), 0) << name;
        EXPECT_NE(Language_NameId(name), 0) << name;
    }
}

TEST(LanguageNameId, BytesAboveSevenBitsAreTakenUnsigned) {
    // FNV-1a over 0xE9 alone: (basis ^ 0xE9) * prime, masked.
    const uint32_t expected = ((0x811C9DC5u ^ 0xE9u) * 16777619u) & 0x7FFFFFFFu;
    EXPECT_EQ(Language_NameId("\xE9"), static_cast<int32_t>(expected));
}

TEST(RomhackPackPath, IsAFolderInsideTheLanguageFolder) {
    EXPECT_TRUE(Language_IsRomhackPackPath("mods/~lang/MyHack/pack.v2k"));
    EXPECT_TRUE(Language_IsRomhackPackPath("/home/u/mods/~lang/h/p.v2k"));
    EXPECT_FALSE(Language_IsRomhackPackPath("mods/~lang/pack.v2k"));
    EXPECT_FALSE(Language_IsRomhackPackPath("mods/lang/h/pack.v2k"));
    EXPECT_FALSE(Language_IsRomhackPackPath("pack.v2k"));
}

} // namespace

}  // namespace asset_id_test
