// The names slot assets take in an archive, and what is read back from them.
#include "factories/qz64/AssetNames.h"

#include <gtest/gtest.h>

namespace asset_names_test {

namespace {

namespace names = QZ64::AssetNames;

TEST(AssetNames, ASlotIsNamedByItsFolderIdAndKind) {
    // The id is written in upper-case hex without prefix or padding: 1234 is 4D2, and 0 is a
    // single 0.
    EXPECT_EQ(names::SlotSymbol("dialog", "DIALOG", 1234), "dialog/ASSET_4D2_DIALOG");
    EXPECT_EQ(names::SlotSymbol("sprite", "SPRITE", 0x6EA), "sprite/ASSET_6EA_SPRITE");
    EXPECT_EQ(names::SlotSymbol("bin", "BIN", 0), "bin/ASSET_0_BIN");
    EXPECT_EQ(names::LanguageSymbol("pal", "dialog/ASSET_4D2_DIALOG"), "lang/pal/dialog/ASSET_4D2_DIALOG");
}

// An empty id means that the name holds none that can be read.
struct IdCase {
    const char* name;
    std::optional<uint32_t> id;
};

class AssetIdOfName : public testing::TestWithParam<IdCase> {};

TEST_P(AssetIdOfName, ReadsTheDigitsAfterTheFirstPrefix) {
    EXPECT_EQ(names::AssetIdOf(GetParam().name), GetParam().id) << GetParam().name;
}

// The digits are hex in either case and must run up to an underscore or the end of the name, so
// 12G is refused and not read as 0x12. The value must fit 32 bits: FFFFFFFF does, 100000000 does
// not. With two prefixes in a name the first one counts, which gives 1.
INSTANTIATE_TEST_SUITE_P(
    Names, AssetIdOfName,
    testing::Values(IdCase { "assets/dialog/ASSET_4D2_DIALOG", 0x4D2 }, IdCase { "assets/setup/ASSET_7a1", 0x7A1 },
                    IdCase { "ASSET_6ea", 0x6EA },
                    IdCase { "assets/model/ASSET_3_MODEL_tex_0", 3 }, IdCase { "ASSET_FFFFFFFF_X", 0xFFFFFFFF },
                    IdCase { "lang/us/ASSET_1_x/ASSET_2_y", 1 }, IdCase { "ASSET_100000000_X", std::nullopt },
                    IdCase { "ASSET__X", std::nullopt }, IdCase { "ASSET_", std::nullopt },
                    IdCase { "ASSET_12G_X", std::nullopt }, IdCase { "ASSET_0x12_X", std::nullopt },
                    IdCase { "ASSET_ 12_X", std::nullopt }, IdCase { "assets/aQZAssetTable", std::nullopt },
                    IdCase { "", std::nullopt }));

TEST(AssetNames, LanguagePackEntriesAreToldByTheirFolder) {
    EXPECT_TRUE(names::IsLanguageEntry("assets/lang/pal/dialog/ASSET_4D2_DIALOG"));
    // The name must start with the assets folder, so the bare result of LanguageSymbol is not
    // recognised.
    EXPECT_FALSE(names::IsLanguageEntry("lang/pal/dialog/ASSET_4D2_DIALOG"));
    EXPECT_FALSE(names::IsLanguageEntry("assets/dialog/ASSET_4D2_DIALOG"));
}

} // namespace

}  // namespace asset_names_test
