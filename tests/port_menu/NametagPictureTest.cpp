// The name-tag overlay on the game window's own GUI: a tag handed over with a frame is
// drawn as a boxed label over the game's picture. The frame is kept as
// "nametag-picture.png" in the build folder.
#include "port/Nametag/Nametag.h"
#include "port/Nametag/NametagOverlay.h"
#include "support/ContextFixture.h"
#include "support/GuiScreenshot.h"
#include "support/ProjectPaths.h"

#include <gtest/gtest.h>

namespace nametag_picture_test {

namespace {

bool Project(const Vec3f* point, float* x, float* y) {
    *x = point->x;
    *y = point->y;
    return true;
}
int32_t ScreenWidth() {
    return 292;
}
int32_t ScreenHeight() {
    return 216;
}

TEST(NametagPictureTest, AHandedTagIsDrawnAsABoxedLabelOverThePicture) {
    qztest::ContextScope context;
    Nametag_Reset();
    auto overlay = std::make_shared<NametagOverlay>("gOpenWindows.NametagOverlay", "Nametag Overlay");
    qztest::GuiScreenshotWindow window(context, { qztest::BuildPath("src/y3d.v2k"), qztest::BuildPath("src/quorvane.v2k") },
                                       { overlay }, 640, 480);
    ASSERT_TRUE(window.IsOpen()) << "no display; run the tests under xvfb-run";
    overlay->Show();
    Nametag_SetProjector(Project);
    Nametag_SetScreenSize(ScreenWidth, ScreenHeight);
    Nametag_Queue(4, 146.0f, 108.0f, 0.0f, "Brannoc", 1.0f);
    Nametag_OnPlayerDraw(nullptr);
    int frame = 0;
    Nametag_Flush(&frame);
    Nametag_SelectFrame(&frame, false);

    window.Frame();
    const qztest::Screenshot shot = window.Frame();
    EXPECT_TRUE(shot.Save(qztest::BuildPath("nametag-picture.png")));
    // The label's blue outline and white text.
    EXPECT_GT(shot.Count(64, 128, 255), 0u);
    EXPECT_GT(shot.Count(255, 255, 255), 10u);

    // A frame handed over without tags draws none.
    int empty = 0;
    Nametag_OnPlayerDraw(nullptr);
    Nametag_Flush(&empty);
    Nametag_SelectFrame(&empty, false);
    window.Frame();
    EXPECT_EQ(window.Frame().Count(64, 128, 255), 0u);
    Nametag_Reset();
}

} // namespace

}  // namespace nametag_picture_test
