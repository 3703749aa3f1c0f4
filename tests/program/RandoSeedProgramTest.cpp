// A randomized new file started from the game select screen under Xvfb, at three window
// sizes, with A on the first (empty) slot: with a setting out of range no seed is made
// and the screen and the log say which setting in one line; with Claw Swipe in the
// starting loadout and plinkets and molehills shuffled the seed is made.
#include "GameSelectRoom.h"
#include "ProgramHarness.h"
#include "SizedScreen.h"

#include "support/Files.h"

#include <X11/keysym.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace rando_seed_program_test {

namespace {

using qztest::WindowPicture;

struct Scene {
    const char* name;
    int width;
    int height;
    // A setting out of range; else Claw Swipe in the loadout.
    bool refused;
};

constexpr const char* kRefusal = "[Rando] No seed can be made with these settings: RO_SHUFFLE_WIMBITS is 7, not 0 to 1";
// Whether the new file's seed was written down as a spoiler file.
bool SpoilerWritten() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("randomizer", error)) {
        if (entry.path().extension() == ".json") {
            return true;
        }
    }
    return false;
}

class ProgramRandoSeedTest : public qztest::SizedDisplayHarness, public testing::WithParamInterface<Scene> {
  protected:
    qztest::ScreenSize Size() const override { return { GetParam().width, GetParam().height }; }

    void StartInTheGameSelect(const Scene& scene) {
        nlohmann::json options = { { "RO_SHUFFLE_PLINKETS", 1 }, { "RO_SHUFFLE_MOLEHILLS", 1 } };
        nlohmann::json settings = { { "Enable", 1 }, { "ManualInput", 1 }, { "InputSeed", "rv77" } };
        if (scene.refused) {
            options["RO_SHUFFLE_WIMBITS"] = 7;
        } else {
            settings["Loadout"] = { { "Abilities", { { "ClawSwipe", 1 } } } };
        }
        const nlohmann::json config = {
            { "CVars",
              { { "gSettings", { { "BootSequence", 2 } } },
                { "gRando", { { "Options", options } } },
                { "gRandoSettings", settings } } },
            { "Window", { { "Width", scene.width }, { "Height", scene.height } } },
        };
        qztest::WriteFile("quorvane.cfg.json", config.dump());
        std::vector<qztest::ZipEntry> assets;
        std::vector<qztest::AssetTableRow> rows;
        qztest::AddGameSelectRoom(rows, assets);
        WriteGameArchive(rows, assets);
        Start();
        ASSERT_TRUE(WaitForLog("Starting Quorvane version"));
    }
};

TEST_P(ProgramRandoSeedTest, ANewFileSaysWhyNoSeedIsMadeOrMakesIt) {
    const Scene& scene = GetParam();
    StartInTheGameSelect(scene);
    const auto select = WaitForPicture([](const WindowPicture& picture) {
        return picture.Count(qztest::kSlotColour) > 0 && picture.Count(qztest::kBoxFrameColour) > 0;
    });
    ASSERT_TRUE(select.has_value()) << "the game select screen never showed: " << WaitFailure();
    ASSERT_EQ(select->width, scene.width);
    ASSERT_EQ(select->height, scene.height);

    // A on the first slot, held until the file load has run: the refusal logged, or the
    // seed's spoiler file written.
    const auto shown = HoldKeyUntil(XK_x, [&](const WindowPicture&) {
        return scene.refused ? qztest::ReadFile("logs/Quorvane.log").find(kRefusal) != std::string::npos
                             : SpoilerWritten();
    });
    ASSERT_TRUE(shown.has_value()) << "the file load never ended: " << WaitFailure();
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_EQ(log.find("Glitchless generation attempt"), std::string::npos) << "the attempts' own lines";
    if (scene.refused) {
        EXPECT_EQ(log.find(kRefusal), log.rfind(kRefusal)) << "said more than once";
    } else {
        EXPECT_EQ(log.find("No seed can be made"), std::string::npos) << log.substr(0, 2000);
    }
    // The toast is drawn on the frames after the file load.
    const auto toast = CaptureAfter(scene.refused ? 20 : 3);
    ASSERT_TRUE(toast.has_value());
    EXPECT_NE(toast->pixels, select->pixels) << "nothing new on the screen";
    EXPECT_TRUE(toast->Save(qztest::ScreenshotPath(std::string(scene.name) + ".png")));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ProgramRandoSeedTest,
    testing::Values(Scene { "Refused640x480", 640, 480, true }, Scene { "Refused1280x720", 1280, 720, true },
                    Scene { "Refused1920x1080", 1920, 1080, true }, Scene { "ClawSwipe640x480", 640, 480, false },
                    Scene { "ClawSwipe1280x720", 1280, 720, false }, Scene { "ClawSwipe1920x1080", 1920, 1080, false }),
    [](const testing::TestParamInfo<Scene>& info) { return info.param.name; });

} // namespace

}  // namespace rando_seed_program_test
