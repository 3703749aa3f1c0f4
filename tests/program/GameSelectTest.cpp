// The program booted into the game select screen (the port's boot setting 2) under
// Xvfb: a room whose three slot actors share one model, an orange block, and whose two
// zoom boxes (the summary low on the left, the instructions at the top right) show
// their frame model, a yellow panel, and their text in white blocks. The stick (the D
// key) chooses another slot, and the camera glides to it.
#include "BootMapModel.h"
#include "ProgramHarness.h"
#include "WhiteFonts.h"

#include "support/Files.h"
#include "support/FlatMapSetup.h"

#include <X11/keysym.h>

#include <csignal>

namespace {

using qztest::Box;
using qztest::BoxOf;
using qztest::Rgb;
using qztest::WindowPicture;

constexpr Rgb kSlot { 255, 128, 0 };
constexpr Rgb kBoxFrame { 255, 255, 0 };

constexpr uint32_t kRoomModelId = 5282;
constexpr uint32_t kRoomSetupId = 1820 + 145;
constexpr uint32_t kSlotModelId = 1330;
// The spawn ids of the slot actors of games 0, 1 and 2.
constexpr uint16_t kSlotActors[3] = { 405, 406, 407 };

// Text pixels: white, or the grey of a box that is not highlighted.
size_t TextPixelsInRows(const WindowPicture& picture, int top, int bottom) {
    size_t count = 0;
    for (int y = std::max(top, 0); y <= std::min(bottom, picture.height - 1); y++) {
        for (int x = 0; x < picture.width; x++) {
            const Rgb pixel = picture.At(x, y);
            count += pixel.r == pixel.g && pixel.g == pixel.b && pixel.r >= 100 ? 1 : 0;
        }
    }
    return count;
}

class ProgramGameSelectTest : public qztest::ProgramHarness {
  protected:
    // The room: a floor, and the three slot actors each below the point the camera
    // looks at for its slot.
    void StartInTheRoom() {
        qztest::WriteFile("quorvane.cfg.json", R"({"CVars": {"gSettings": {"BootSequence": 2}}})");
        std::vector<qztest::ZipEntry> assets = qztest::WorldModelEntries(
            "assets/models/ROOM", qztest::CheckeredFloor(250, 16, { 0, 255, 0 }, { 0, 0, 255 }));
        for (auto parts :
             { qztest::WorldModelEntries("assets/models/SLOT", qztest::Block(-60, -60, 60, 60, 150, kSlot)),
               qztest::WorldModelEntries("assets/models/BOX_FRAME", qztest::Panel(-60, -12, 60, 12, kBoxFrame)) }) {
            assets.insert(assets.end(), parts.begin(), parts.end());
        }
        assets.push_back(qztest::FlatMapSetupEntry(
            "assets/maps/ROOM_SETUP", std::vector<qztest::EntryPoint> { { kSlotActors[0], -435, 150, -159 },
                                                                        { kSlotActors[1], 444, 100, -356 },
                                                                        { kSlotActors[2], 55, 100, -905 } }));
        std::vector<qztest::AssetTableRow> rows = { { kRoomModelId, "assets/models/ROOM" },
                                                    { kSlotModelId, "assets/models/SLOT" },
                                                    { qztest::kZoomBoxFrameModelId, "assets/models/BOX_FRAME" },
                                                    { kRoomSetupId, "assets/maps/ROOM_SETUP" } };
        qztest::AddWhiteFonts(assets, rows);
        WriteGameArchive(rows, assets);
        Start();
        ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    }

    // The first picture with a slot actor and both boxes that the next look shows
    // again (the camera and the boxes have come to rest) and that passes also.
    template <typename Also> std::optional<WindowPicture> WaitForRestingScreen(Also also) {
        std::optional<WindowPicture> previous;
        return WaitForPicture([&](const WindowPicture& picture) {
            const bool still = previous.has_value() && picture.pixels == previous->pixels;
            previous = picture;
            return still && picture.Count(kSlot) > 0 && qztest::RowBandsOf(picture, kBoxFrame).size() == 2 &&
                   also(picture);
        });
    }
};

// The boxes of a picture: {left band's box, right band's box}.
std::pair<Box, Box> BoxesOf(const WindowPicture& picture) {
    WindowPicture left = picture;
    WindowPicture right = picture;
    for (int y = 0; y < picture.height; y++) {
        for (int x = 0; x < picture.width; x++) {
            (x < picture.width / 2 ? right : left).pixels[static_cast<size_t>(y * picture.width + x)] = {};
        }
    }
    return { BoxOf(left, kBoxFrame), BoxOf(right, kBoxFrame) };
}

// Whether the instructions are typed in the top quarter and the summary under its box.
bool ShowsBothTexts(const WindowPicture& picture) {
    const Box summary = BoxesOf(picture).first;
    return TextPixelsInRows(picture, 0, picture.height / 4) > 0 &&
           TextPixelsInRows(picture, summary.bottom + 1, picture.height - 1) > 0;
}

TEST_F(ProgramGameSelectTest, ShowsASlotWithItsBoxesAndTheStickGlidesAlongTheRow) {
    ASSERT_TRUE(mScreen.IsOpen()) << "no display; run the tests under xvfb-run";
    StartInTheRoom();
    // The boxes slide in before their text is typed: the picture waited for has both.
    const auto first = WaitForRestingScreen(ShowsBothTexts);
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(first.has_value()) << "the window never showed";
    EXPECT_TRUE(first->Save(qztest::ScreenshotPath("1-game-select.png")));
    ASSERT_GT(first->Count(kSlot), 0u) << "no slot actor in view";
    const auto [summary, instructions] = BoxesOf(*first);
    ASSERT_GT(summary.Area(), 0) << "the summary box did not show";
    ASSERT_GT(instructions.Area(), 0) << "the instruction box did not show";
    // The instructions stand at the top of the screen (y 10), the summary low on the
    // left (y 160).
    EXPECT_LT(instructions.bottom, summary.top);
    EXPECT_LT(instructions.top, first->height / 4);
    EXPECT_GT(summary.top, first->height / 2);
    // The instructions are typed in the top quarter; the summary ("GAME 1: EMPTY")
    // under its box.
    EXPECT_GT(TextPixelsInRows(*first, 0, first->height / 4), 0u) << "no instructions";
    EXPECT_GT(TextPixelsInRows(*first, summary.bottom + 1, first->height - 1), 0u) << "no summary";
    const Box slotBefore = BoxOf(*first, kSlot);

    // Right from slot 0 is slot 2: the camera glides to the third actor, which it sees
    // from farther away.
    const auto next =
        HoldKeyUntil(XK_d, [&](const WindowPicture& picture) { return BoxOf(picture, kSlot) != slotBefore; });
    ASSERT_GT(mPid, 0) << "the program ended";
    const auto moved = WaitForRestingScreen(
        [&](const WindowPicture& picture) { return BoxOf(picture, kSlot) != slotBefore && ShowsBothTexts(picture); });
    ASSERT_TRUE(next.has_value());
    ASSERT_TRUE(moved.has_value());
    EXPECT_TRUE(moved->Save(qztest::ScreenshotPath("2-next-slot.png")));
    const Box slotAfter = BoxOf(*moved, kSlot);
    EXPECT_NE(slotAfter, slotBefore);
    EXPECT_LT(slotAfter.Area(), slotBefore.Area());
    // The summary is rebuilt for the new slot; both boxes show again where they stood.
    EXPECT_EQ(BoxesOf(*moved), BoxesOf(*first));
    EXPECT_GT(TextPixelsInRows(*moved, summary.bottom + 1, moved->height - 1), 0u) << "no summary";

    // The key let go brings the stick back to the centre; right again reaches slot 1,
    // the end of the row, whose actor the camera sees from yet another place.
    const auto again =
        HoldKeyUntil(XK_d, [&](const WindowPicture& picture) { return BoxOf(picture, kSlot) != slotAfter; });
    ASSERT_GT(mPid, 0) << "the program ended";
    const auto last = WaitForRestingScreen([&](const WindowPicture& picture) {
        const Box slot = BoxOf(picture, kSlot);
        return slot != slotAfter && slot != slotBefore && ShowsBothTexts(picture);
    });
    ASSERT_TRUE(again.has_value());
    ASSERT_TRUE(last.has_value());
    EXPECT_TRUE(last->Save(qztest::ScreenshotPath("3-last-slot.png")));
    EXPECT_NE(BoxOf(*last, kSlot), slotAfter);
    EXPECT_NE(BoxOf(*last, kSlot), slotBefore);

    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

} // namespace
