// The program played on a flat map under Xvfb, by keys sent to its window as the
// keyboard would: the map's model is a checkered floor that is also its ground, the
// player's a magenta box, both drawn in world space through the game's camera.
#include "BootMapModel.h"
#include "ProgramHarness.h"

#include "support/Files.h"
#include "support/FlatMapSetup.h"

#include <X11/keysym.h>

#include <csignal>

namespace {

using qztest::Box;
using qztest::BoxOf;
using qztest::Rgb;
using qztest::WindowPicture;

constexpr Rgb kLightTile { 0, 255, 0 };
constexpr Rgb kDarkTile { 0, 0, 255 };
constexpr Rgb kPlayer { 255, 0, 255 };

class ProgramFlatMapPlayTest : public qztest::ProgramHarness {
  protected:
    // A floor of 16 by 16 tiles of 250 units, the entrance 500 units in from its centre.
    void StartOnCheckeredFloor() {
        std::vector<qztest::ZipEntry> assets =
            qztest::WorldModelEntries("assets/models/BOOT_MAP", qztest::CheckeredFloor(250, 16, kLightTile, kDarkTile));
        for (qztest::ZipEntry& entry :
             qztest::WorldModelEntries("assets/models/PLAYER", qztest::Block(-40, -40, 40, 40, 120, kPlayer))) {
            assets.push_back(std::move(entry));
        }
        assets.push_back(qztest::FlatMapSetupEntry("assets/maps/BOOT_MAP_SETUP", { 1, 0, 0, 500 }));
        WriteGameArchive({ { qztest::kBootMapModelId, "assets/models/BOOT_MAP" },
                           { qztest::kPlayerModelId, "assets/models/PLAYER" },
                           { qztest::kBootMapSetupId, "assets/maps/BOOT_MAP_SETUP" } },
                         assets);
        Start();
        ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    }

    // The first picture of the player that the next look shows again: the player stands
    // and the camera has settled.
    std::optional<WindowPicture> WaitForStillPlayer() {
        std::optional<WindowPicture> previous;
        return WaitForPicture([&](const WindowPicture& picture) {
            const bool still = previous.has_value() && picture.Count(kPlayer) > 0 && picture.pixels == previous->pixels;
            previous = picture;
            return still;
        });
    }

    void Quit() {
        ASSERT_EQ(kill(mPid, SIGTERM), 0);
        EXPECT_EQ(WaitForExit(), 0);
    }
};

// Pushed forward (the W key), the stick walks the player away from the camera: its
// feet rise on the screen and the floor shows where it stood.
TEST_F(ProgramFlatMapPlayTest, WalksThePlayerAwayWhenTheStickIsPushedForward) {
    ASSERT_TRUE(mScreen.IsOpen()) << "no display; run the tests under xvfb-run";
    StartOnCheckeredFloor();
    const auto standing = WaitForStillPlayer();
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(standing.has_value()) << "the window never showed";
    const Box before = BoxOf(*standing, kPlayer);
    ASSERT_GT(before.Area(), 0) << "the player was not drawn";
    EXPECT_TRUE(standing->Save(qztest::ScreenshotPath("1-standing.png")));

    // The floor holds the player up: it still stands there a moment later.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto later = WaitForStillPlayer();
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(BoxOf(*later, kPlayer), before) << "the player did not stand on the floor";

    constexpr int kRise = 12;
    const auto walked = HoldKeyUntil(XK_w, [&](const WindowPicture& picture) {
        const Box now = BoxOf(picture, kPlayer);
        return now.Area() > 0 && now.bottom <= before.bottom - kRise;
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(walked.has_value());
    EXPECT_TRUE(walked->Save(qztest::ScreenshotPath("2-walked.png")));
    const Box after = BoxOf(*walked, kPlayer);
    ASSERT_GT(after.Area(), 0) << "the player left the picture";
    EXPECT_LE(after.bottom, before.bottom - kRise) << "the player's feet did not rise on the screen";
    // Where the player's feet stood, the floor shows now.
    size_t feet = 0;
    for (int x = before.left; x <= before.right; x++) {
        if (standing->At(x, before.bottom) == kPlayer) {
            feet++;
            const Rgb now = walked->At(x, before.bottom);
            EXPECT_TRUE(now == kLightTile || now == kDarkTile) << "x " << x;
        }
    }
    EXPECT_GT(feet, 0u);
    Quit();
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_EQ(log.find("[QZ64:MAP]"), std::string::npos) << log;
}

} // namespace
