// The Presets page of a player whose save of a preset was cut before its move, in one
// start whose window the player resizes from 640 by 480 to 1280 by 720 and then to
// 1920 by 1080: the start removes the cut save's leftover, and the page lists the
// preset of "Mine.json" alone, not the leftover nor a file of the player's that is no
// "*.json" preset. Apply, pressed with the pointer, applies that file's settings, and
// Delete removes that file: the next start shows no preset.
#include "MenuPicture.h"
#include "ProgramHarness.h"
#include "SizedScreen.h"

#include "support/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace presets_page_program_test {

namespace {

namespace fs = std::filesystem;
using qztest::Box;
using qztest::Rgb;
using qztest::WindowPicture;

// The colour of a preset row's buttons (Apply, Edit, Delete) at rest.
constexpr Rgb kRowButton { 115, 115, 115 };

std::string Preset(const std::string& name, int mark) {
    return R"({"presetName": ")" + name + R"(", "blocks": {"cosmetics": {"gCosmetics": {"Mark": )" +
           std::to_string(mark) + "}}}}";
}

// The page's rows of presets, each a band of its buttons' colour below the header;
// none when the picture shows no menu.
std::vector<qztest::RowBand> PresetRows(const WindowPicture& picture) {
    const auto menu = qztest::MenuOf(picture);
    return menu.has_value() ? qztest::RowBandsIn(picture, kRowButton, menu->Content())
                            : std::vector<qztest::RowBand> {};
}

// The runs of the row buttons' colour along one row of the picture, left to right.
std::vector<Box> ButtonsAlong(const WindowPicture& picture, int y) {
    std::vector<Box> runs;
    for (int x = 0; x < picture.width; x++) {
        if (!(picture.At(x, y) == kRowButton)) {
            continue;
        }
        if (runs.empty() || runs.back().right != x - 1) {
            runs.push_back({ x, y, x, y });
        }
        runs.back().right = x;
    }
    return runs;
}

class ProgramPresetsPageTest : public qztest::SizedDisplayHarness {
  protected:
    qztest::ScreenSize Size() const override { return { 1920, 1080 }; }

    void StartOnThePage() {
        qztest::WriteFile("quorvane.cfg.json",
                          R"({"Window": {"Width": 640, "Height": 480, "PositionX": 0, "PositionY": 0},
            "CVars": {"gOpenWindows": {"Menu": 1}, "gSettings": {"Menu": {"ActiveHeader": "Settings",
            "SettingsSidebarSection": "Presets"}}}})");
        Start();
        ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    }

    // The page at the window's size once it shows that many rows of presets.
    std::optional<WindowPicture> WaitForRows(qztest::ScreenSize size, size_t rows) {
        return WaitForPicture([&](const WindowPicture& picture) {
            return picture.width == size.width && picture.height == size.height &&
                   qztest::MenuOf(picture).has_value() && PresetRows(picture).size() == rows;
        });
    }
};

TEST_F(ProgramPresetsPageTest, OnlyTheSavedPresetIsListedAppliedAndDeletedForGood) {
    qztest::WriteFile("presets/Mine.json", Preset("Mine", 2));
    qztest::WriteFile("presets/Mine.json.2.tmp", Preset("Mine", 1));
    qztest::WriteFile("presets/Notes.json.bak", Preset("Notes", 3));
    StartOnThePage();
    for (const qztest::ScreenSize size : qztest::kPlayerScreenSizes) {
        if (size.width != 640) {
            ASSERT_TRUE(mScreen.ResizeWindow("Quorvane", size.width, size.height));
        }
        const auto page = WaitForRows(size, 1);
        ASSERT_GT(mPid, 0) << "the program ended";
        ASSERT_TRUE(page.has_value()) << "the page never showed one row at " << size.width << "x" << size.height << ": "
                                      << WaitFailure();
        EXPECT_TRUE(page->Save(
            qztest::ScreenshotPath(std::to_string(size.width) + "x" + std::to_string(size.height) + "-one-row.png")));
    }
    EXPECT_FALSE(fs::exists("presets/Mine.json.2.tmp")) << "the cut save's leftover was kept";

    // The row's Apply and Delete, the first and the last of its buttons, along a row
    // of their faces above their words.
    const auto page = CaptureAfter(2);
    ASSERT_TRUE(page.has_value());
    ASSERT_EQ(PresetRows(*page).size(), 1u);
    const qztest::RowBand row = PresetRows(*page)[0];
    const std::vector<Box> buttons = ButtonsAlong(*page, row.top + 3);
    ASSERT_EQ(buttons.size(), 3u) << "Apply, Edit and Delete";
    ClickAt((buttons[0].left + buttons[0].right) / 2, (row.top + row.bottom) / 2);
    LetLooksPass(5);
    ClickAt((buttons[2].left + buttons[2].right) / 2, (row.top + row.bottom) / 2);
    const auto deleted = WaitForRows({ 1920, 1080 }, 0);
    ASSERT_TRUE(deleted.has_value()) << "the row stayed: " << WaitFailure();
    EXPECT_TRUE(deleted->Save(qztest::ScreenshotPath("deleted.png")));
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_FALSE(fs::exists("presets/Mine.json"));
    EXPECT_EQ(qztest::ReadFile("presets/Notes.json.bak"), Preset("Notes", 3));
    const auto config = nlohmann::json::parse(qztest::ReadFile("quorvane.cfg.json"), nullptr, false);
    const nlohmann::json::json_pointer mark("/CVars/gCosmetics/Mark");
    EXPECT_EQ(config.contains(mark) ? config.at(mark) : nlohmann::json(), 2) << "the saved preset was not applied";

    // Deleted for good: the next start lists none.
    fs::remove("logs/Quorvane.log");
    StartOnThePage();
    const auto none = WaitForRows({ 640, 480 }, 0);
    ASSERT_TRUE(none.has_value()) << "the deleted preset came back: " << WaitFailure();
    EXPECT_TRUE(none->Save(qztest::ScreenshotPath("next-start.png")));
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

} // namespace

} // namespace presets_page_program_test
