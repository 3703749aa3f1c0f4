// C text whose names carry a symbol's folder: the folder joins the name with "_",
// while strings, characters and comments keep every "/".
#include "factories/ExportText.h"

#include <gtest/gtest.h>

namespace symbol_folders_test {

namespace {

TEST(SymbolFolders, NamesLoseTheirSlashesAndNothingElseDoes) {
    EXPECT_EQ(QZ64::FlattenSymbolFolders("extern u8 model/ASSET_3_MODEL_tex_0[];\n"),
              "extern u8 model_ASSET_3_MODEL_tex_0[];\n");
    EXPECT_EQ(QZ64::FlattenSymbolFolders("char bin/ASSET_9_BIN[] = \"__VRK__assets/bin/ASSET_9_BIN\";"),
              "char bin_ASSET_9_BIN[] = \"__VRK__assets/bin/ASSET_9_BIN\";");
    EXPECT_EQ(QZ64::FlattenSymbolFolders("a / b; // x/y\n/* p/q */ c/d '/' \"e\\\"/f\""),
              "a / b; // x/y\n/* p/q */ c_d '/' \"e\\\"/f\"");
    EXPECT_EQ(QZ64::FlattenSymbolFolders("lang/pal/dialog/ASSET_4_DIALOG"), "lang_pal_dialog_ASSET_4_DIALOG");
}

} // namespace

}  // namespace symbol_folders_test
