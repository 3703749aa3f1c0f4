// The dialog language switched with the pointer in the running program while a map
// shows several actors of one kind: a language pack brings a larger model for the
// kind, and after the switch every one of them draws it (the new colour only, none
// of the old), the program going on drawing and ending cleanly, at each window size
// a player meets.
#include "BootMapModel.h"
#include "CheckeredFlatMap.h"
#include "MenuPicture.h"
#include "SizedScreen.h"

#include "support/Files.h"
#include "support/LangInfoBytes.h"
#include "support/ZipFixture.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fmt/format.h>
#include <string>
#include <vector>

namespace language_models_program_test {

namespace {

using qztest::Box;
using qztest::Rgb;
using qztest::WindowPicture;

// The beehive kind: spawned by its id, drawn from two vertex copies of its model.
constexpr uint16_t kHiveActor = 18;
constexpr uint32_t kHiveModelId = 868;
constexpr Rgb kBaseHive { 255, 0, 0 };
constexpr Rgb kPackHive { 0, 255, 255 };

// Two blocks of one colour, one on the other: twice the vertices of one block.
qztest::WorldModel StackedBlocks(Rgb colour) {
    qztest::WorldModel model = qztest::Block(-90, -90, 90, 90, 160, colour);
    const qztest::WorldModel top = qztest::Block(-50, -50, 50, 50, 260, colour);
    const auto first = static_cast<uint16_t>(model.vertices.size());
    model.vertices.insert(model.vertices.end(), top.vertices.begin(), top.vertices.end());
    for (const uint16_t index : top.triangles) {
        model.triangles.push_back(static_cast<uint16_t>(first + index));
    }
    return model;
}

// A window size and the line of the dialog language's open list, below its box, that
// reads the pack's language.
struct Layout {
    int width, height;
    int packLineBelowBox;
};

class ProgramLanguageModelsTest : public qztest::SizedDisplayHarness, public testing::WithParamInterface<Layout> {
  protected:
    qztest::ScreenSize Size() const override { return { GetParam().width, GetParam().height }; }

    // The flat map with the player and hives around the entrance, the pack in
    // "mods/~lang", the menu closed on the General settings.
    void StartWithHives() {
        qztest::CheckeredFlatMap map { .withPlayer = true };
        for (int n = 0; n < kHives; n++) {
            map.spawns.push_back({ kHiveActor, static_cast<int16_t>(-600 + 300 * n), 0, 1100 });
        }
        qztest::GameArchiveParts parts = qztest::CheckeredFlatMapParts(map);
        for (qztest::ZipEntry& entry :
             qztest::WorldModelEntries("assets/models/HIVE", qztest::Block(-60, -60, 60, 60, 150, kBaseHive))) {
            parts.assets.push_back(std::move(entry));
        }
        parts.rows.push_back({ kHiveModelId, "assets/models/HIVE" });
        WriteGameArchive(parts.rows, parts.assets);
        std::vector<qztest::ZipEntry> pack =
            qztest::WorldModelEntries("assets/lang/pal/model/ASSET_364_HIVE", StackedBlocks(kPackHive));
        pack.insert(pack.begin(), { "langinfo", qztest::LangInfoBytes(2, { { 1, 0, "French" } }) });
        std::filesystem::create_directories("mods/~lang");
        qztest::WriteZip("mods/~lang/fr.v2k", pack);
        qztest::WriteFile("quorvane.cfg.json",
                          R"({"CVars": {"gSettings": {"Menu": {"ActiveHeader": )"
                          R"("Settings", "SettingsSidebarSection": "General"}}}, )" +
                              WindowMember() + "}");
        Start();
        ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    }

    static constexpr int kHives = 5;
};

TEST_P(ProgramLanguageModelsTest, EveryHiveDrawsThePacksModelAfterTheLanguageIsSwitched) {
    const Layout& layout = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWithHives());
    const auto before = WaitForPicture([&](const WindowPicture& shown) {
        return shown.width == layout.width && shown.Count(kBaseHive) > 0;
    });
    ASSERT_GT(mPid, 0) << "the program ended\n" << qztest::ReadFile("logs/Quorvane.log");
    ASSERT_TRUE(before.has_value()) << "the hives never showed: " << WaitFailure();
    EXPECT_TRUE(before->Save(qztest::ScreenshotPath("1-base-language.png")));
    EXPECT_EQ(before->Count(kPackHive), 0u);

    // Escape opens the menu; the search box finds the dialog language's box, a click
    // opens its list and another picks the pack's language; Escape closes the menu.
    TapKey(XK_Escape);
    const auto menu = WaitForPicture([](const WindowPicture& shown) { return qztest::MenuOf(shown).has_value(); });
    ASSERT_TRUE(menu.has_value()) << "the menu never opened: " << WaitFailure();
    EXPECT_TRUE(menu->Save(qztest::ScreenshotPath("2-menu.png")));
    const Box search =
        qztest::BoxOfIn(*menu, qztest::kMenuSearchBox, { 0, 0, menu->width - 1, qztest::MenuOf(*menu)->barTop - 1 });
    ASSERT_GT(search.Area(), 0) << "no search box";
    ClickAt((search.left + search.right) / 2, (search.top + search.bottom) / 2);
    for (const char c : std::string("dialog language")) {
        TapKey(c == ' ' ? XK_space : static_cast<unsigned long>(c), 1);
    }
    const auto found = WaitForPicture([](const WindowPicture& shown) {
        const auto layout = qztest::MenuOf(shown);
        return layout.has_value() && qztest::RowBandsIn(shown, qztest::kMenuThemeButton, layout->Content()).size() == 1;
    });
    ASSERT_TRUE(found.has_value()) << "the search found no single box: " << WaitFailure();
    EXPECT_TRUE(found->Save(qztest::ScreenshotPath("3-found.png")));
    const Box box = qztest::BoxOfIn(*found, qztest::kMenuThemeButton, qztest::MenuOf(*found)->Content());
    ClickAt((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    const auto open = CaptureAfter(4);
    ASSERT_TRUE(open.has_value()) << WaitFailure();
    EXPECT_TRUE(open->Save(qztest::ScreenshotPath("4-list-open.png")));
    ClickAt((box.left + box.right) / 2, box.bottom + layout.packLineBelowBox);
    const auto chosen = CaptureAfter(4);
    ASSERT_TRUE(chosen.has_value()) << WaitFailure();
    EXPECT_TRUE(chosen->Save(qztest::ScreenshotPath("5-chosen.png")));
    TapKey(XK_Escape);
    const auto after = WaitForPicture([&](const WindowPicture& shown) {
        return shown.Count(kPackHive) > 0 && shown.Count(kBaseHive) == 0;
    });
    ASSERT_GT(mPid, 0) << "the program ended\n" << qztest::ReadFile("logs/Quorvane.log");
    if (after.has_value()) {
        EXPECT_TRUE(after->Save(qztest::ScreenshotPath("6-pack-language.png")));
    }
    ASSERT_TRUE(after.has_value()) << "not every hive took the pack's model: " << WaitFailure();
    // Every hive draws the new model on the frames that follow.
    const auto later = CaptureAfter(10);
    ASSERT_TRUE(later.has_value()) << WaitFailure();
    EXPECT_TRUE(later->Save(qztest::ScreenshotPath("7-later.png")));
    EXPECT_GT(later->Count(kPackHive), 0u);
    EXPECT_EQ(later->Count(kBaseHive), 0u) << "a hive still draws the base game's model";

    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0) << qztest::ReadFile("logs/Quorvane.log");
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramLanguageModelsTest,
                         testing::Values(Layout { 640, 480, 30 }, Layout { 1280, 720, 30 }, Layout { 1920, 1080, 30 }),
                         [](const testing::TestParamInfo<Layout>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

} // namespace

} // namespace language_models_program_test
