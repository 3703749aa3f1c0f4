// The mapper window on the game window's own GUI, over the port archive: its first
// draw files the controller picture from the archive with the GUI and shows it in
// place of the placeholder. The frame is kept as "mapper-picture.png" in the build
// folder.
#include "MapperFixture.h"

#include "Controller/Mapper/MapperWindow.h"

#include "support/GuiScreenshot.h"

#include "corran/window/gui/Gui.h"
#include "support/ProjectPaths.h"
#include "yarro/Yarro3dWindow.h"

#include <gtest/gtest.h>

namespace mapper_picture_test {

namespace {

using MapperPictureTest = qztest::MapperTest;

TEST_F(MapperPictureTest, TheControllerPictureOfThePortArchiveReplacesThePlaceholder) {
    auto mapper = std::make_shared<Mapper::MapperWindow>();
    qztest::GuiScreenshotWindow window(mContext, { qztest::BuildPath("src/y3d.v2k"), qztest::BuildPath("src/quorvane.v2k") },
                                       { mapper }, 1280, 820);
    ASSERT_TRUE(window.IsOpen()) << "no display; run the tests under xvfb-run";
    mapper->SetVisible(true);
    window.Frame();
    const qztest::Screenshot shot = window.Frame();
    EXPECT_TRUE(shot.Save(qztest::BuildPath("mapper-picture.png")));

    const auto gui = window.Window().GetGui();
    ASSERT_TRUE(gui->HasTexture("Gamepad-Mapper-Diagram"));
    EXPECT_EQ(gui->GetTextureSize("Gamepad-Mapper-Diagram").x, 1024.0f);
    EXPECT_EQ(gui->GetTextureSize("Gamepad-Mapper-Diagram").y, 721.0f);
    // The pad's body colour fills much of the picture; the placeholder's fill is gone.
    EXPECT_GT(shot.Count(72, 77, 88), 20000u);
    EXPECT_EQ(shot.Count(40, 44, 52), 0u);
}

} // namespace

}  // namespace mapper_picture_test
