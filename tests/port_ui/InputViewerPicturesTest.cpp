// The input viewer's layer pictures in the port archive the build packs: every picture
// the viewer registers is there, decodes at the background's size (the viewer stacks
// them all at one origin), shows something, and each control's lit layer differs
// from its outline.
#include "port/UI/InputViewer.h"

#include "support/ProjectPaths.h"
#include "support/ZipFixture.h"

#include <stb_image.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace input_viewer_pictures_test {

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    size_t OpaquePixels() const {
        size_t count = 0;
        for (size_t i = 3; i < rgba.size(); i += 4) {
            count += rgba[i] == 255 ? 1 : 0;
        }
        return count;
    }
};

// The entry decoded, or an empty picture when it is missing or no PNG.
Picture Decode(const std::map<std::string, std::string>& entries, const std::string& path) {
    Picture picture;
    const auto found = entries.find(path);
    if (found == entries.end()) {
        return picture;
    }
    int channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(found->second.data()),
                              static_cast<int>(found->second.size()), &picture.width, &picture.height, &channels, 4);
    if (pixels != nullptr) {
        picture.rgba.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height * 4);
        stbi_image_free(pixels);
    }
    return picture;
}

TEST(InputViewerPictures, ThePortArchiveHoldsEveryLayerAtTheBackgroundsSize) {
    const auto entries = qztest::ReadZipByName(qztest::BuildPath("src/quorvane.v2k"));
    ASSERT_FALSE(entries.empty()) << "the build packed no port archive";
    const auto& rows = InputViewer::LayerTextures();
    const Picture background = Decode(entries, rows.front().pressedPath);
    ASSERT_GT(background.width, 0) << rows.front().pressedPath;
    ASSERT_GT(background.height, 0);
    EXPECT_GT(background.OpaquePixels(), static_cast<size_t>(background.width * background.height) / 3);
    for (size_t i = 1; i < rows.size(); i++) {
        const Picture lit = Decode(entries, rows[i].pressedPath);
        const Picture outline = Decode(entries, rows[i].outlinePath);
        for (const auto& [path, picture] :
             { std::pair { rows[i].pressedPath, &lit }, std::pair { rows[i].outlinePath, &outline } }) {
            EXPECT_EQ(picture->width, background.width) << path;
            EXPECT_EQ(picture->height, background.height) << path;
            EXPECT_GT(picture->OpaquePixels(), 0u) << path << " shows nothing";
        }
        EXPECT_NE(lit.rgba, outline.rgba) << rows[i].pressedPath << " looks like its outline";
    }
}

} // namespace

}  // namespace input_viewer_pictures_test
