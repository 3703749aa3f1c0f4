// The Rando menu's shuffle options in the running program at the player's window sizes,
// opened with Escape on the page the user left: below each of the seven shuffles, in
// grey, how many of its checks take part in a seed, the page's foot brought into view
// with the wheel where the window is too low for it.
#include "MenuPicture.h"
#include "SizedScreen.h"

#include "support/Files.h"
#include "support/ProjectPaths.h"

#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>

namespace rando_shuffle_counts_program_test {

namespace {

using qztest::Box;
using qztest::Rgb;
using qztest::WindowPicture;

// The checkboxes' theme colour.
constexpr Rgb kCheckbox = qztest::kMenuThemeButton;
constexpr size_t kShuffles = 7;

// A row of grey text alone: grey pixels (the text's grey, 115, and its smoothed edges
// over black) and nothing brighter, as white labels and headings have.
bool IsGreyTextRow(const WindowPicture& picture, const Box& region, int y) {
    bool grey = false;
    for (int x = region.left; x <= region.right; x++) {
        const Rgb p = picture.At(x, y);
        if (std::max({ p.r, p.g, p.b }) > 130) {
            return false;
        }
        grey = grey || (p.r == p.g && p.g == p.b && p.r >= 90);
    }
    return grey;
}

// The rows of the shuffles' checkboxes right of the sidebar, and the lines of grey text
// there between them (the headings' rules are one row high): the counts.
struct ShuffleRows {
    std::vector<qztest::RowBand> boxes;
    std::vector<qztest::RowBand> counts;
};

ShuffleRows ShuffleRowsOf(const WindowPicture& picture) {
    const auto layout = qztest::MenuOf(picture);
    if (!layout.has_value()) {
        return {};
    }
    ShuffleRows rows;
    rows.boxes = qztest::RowBandsIn(picture, kCheckbox, layout->Content());
    const Box content = layout->Content();
    std::vector<qztest::RowBand> greys;
    for (int y = content.top; y <= content.bottom; y++) {
        if (!IsGreyTextRow(picture, content, y)) {
            continue;
        }
        if (!greys.empty() && greys.back().bottom == y - 1) {
            greys.back().bottom = y;
        } else {
            greys.push_back({ y, y });
        }
    }
    for (const qztest::RowBand& grey : greys) {
        const bool onABox = std::any_of(rows.boxes.begin(), rows.boxes.end(), [&grey](const qztest::RowBand& box) {
            return grey.top <= box.bottom && box.top <= grey.bottom;
        });
        if (!onABox && grey.bottom - grey.top >= 4) {
            rows.counts.push_back(grey);
        }
    }
    return rows;
}

// Whether every checkbox shown whole has its count below it, before the next one; the
// window's foot may cut off the last.
bool EachShownShuffleIsCounted(const WindowPicture& picture) {
    const ShuffleRows rows = ShuffleRowsOf(picture);
    if (rows.boxes.empty()) {
        return false;
    }
    for (size_t i = 0; i < rows.boxes.size(); i++) {
        const int below = i + 1 < rows.boxes.size() ? rows.boxes[i + 1].top : picture.height;
        const auto counted = std::count_if(rows.counts.begin(), rows.counts.end(), [&](const qztest::RowBand& count) {
            return count.top > rows.boxes[i].bottom && count.bottom < below;
        });
        const bool cutOff = i + 1 == rows.boxes.size() && picture.height - rows.boxes[i].bottom < 24;
        if (counted != 1 && !cutOff) {
            return false;
        }
    }
    return true;
}

class ProgramRandoShuffleCountsTest : public qztest::SizedScreenHarness {};

TEST_P(ProgramRandoShuffleCountsTest, EachShuffleSaysHowManyOfItsChecksTakePart) {
    std::filesystem::copy_file(qztest::BuildPath("src/quorvane.v2k"), "quorvane.v2k",
                               std::filesystem::copy_options::overwrite_existing);
    qztest::WriteFile("quorvane.cfg.json",
                      R"({"CVars": {"gSettings": {"Menu": {"ActiveHeader": "Rando", )"
                      R"("RandoSidebarSection": "Shuffle Options"}}}, )" +
                          WindowMember() + "}");
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");

    const auto opened = HoldKeyUntil(XK_Escape, EachShownShuffleIsCounted);
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(opened.has_value()) << "no count below a shuffle: " << WaitFailure();
    EXPECT_TRUE(opened->Save(qztest::ScreenshotPath("1-opened.png")));
    ASSERT_EQ(opened->width, GetParam().width);
    size_t seen = ShuffleRowsOf(*opened).counts.size();

    // Where the page is taller than the window, the wheel over the page brings the rest.
    if (seen < kShuffles) {
        const qztest::MenuLayout layout = *qztest::MenuOf(*opened);
        // Right of the rows, where no checkbox shows its tooltip.
        ASSERT_TRUE(mScreen.MovePointer("Quorvane", layout.width - 8, layout.height / 2));
        std::optional<WindowPicture> last = opened;
        for (int notch = 0; notch < 20; notch++) {
            ASSERT_TRUE(mScreen.TurnWheel(true));
            const auto turned = CaptureAfter(4);
            ASSERT_TRUE(turned.has_value());
            if (turned->pixels == last->pixels) {
                break;
            }
            last = turned;
        }
        EXPECT_TRUE(last->Save(qztest::ScreenshotPath("2-scrolled.png")));
        EXPECT_TRUE(EachShownShuffleIsCounted(*last));
        const ShuffleRows end = ShuffleRowsOf(*last);
        ASSERT_FALSE(end.counts.empty());
        EXPECT_GT(end.counts.back().top, end.boxes.back().bottom) << "the hunt's count below it";
        seen += end.counts.size();
    }
    EXPECT_GE(seen, kShuffles);
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramRandoShuffleCountsTest, testing::ValuesIn(qztest::kPlayerScreenSizes),
                         qztest::ScreenSizeName);

} // namespace

} // namespace rando_shuffle_counts_program_test
