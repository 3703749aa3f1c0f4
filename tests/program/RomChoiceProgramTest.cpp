// The start-up ROM question in the running program under Xvfb, answered with the
// pointer at the window sizes a player meets: a file the port does not know, picked in
// the program's own file browser, is refused by name and the question comes back, so
// that "No" ends the program with no archive written.
#include "ProgramHarness.h"
#include "SizedScreen.h"

#include "support/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fmt/format.h>
#include <string>
#include <vector>

namespace rom_choice_program_test {

namespace {

namespace fs = std::filesystem;
using qztest::Rgb;
using qztest::WindowPicture;

struct WindowSize {
    int width, height;
};

// A pixel of a button or a focused title bar in the GUI's colours.
bool IsBlue(Rgb pixel) {
    return pixel.b > 150 && pixel.r < 60;
}

// The middles of the rows of the browser's list of files, top to bottom: each row starts
// with its icon, light gray on the dark list, left of x.
std::vector<int> RowsOfTheList(const WindowPicture& picture, int x, int top) {
    std::vector<int> middles;
    int bandTop = -1;
    for (int y = top; y < picture.height * 9 / 10; y++) {
        bool icon = false;
        for (int column = x - 40; column < x - 24 && !icon; column++) {
            const Rgb pixel = picture.At(column, y);
            icon = pixel.r == pixel.g && pixel.g == pixel.b && pixel.r >= 200;
        }
        if (icon && bandTop < 0) {
            bandTop = y;
        } else if (!icon && bandTop >= 0) {
            middles.push_back((bandTop + y - 1) / 2);
            bandTop = -1;
        }
    }
    return middles;
}

class ProgramRomChoiceTest : public qztest::SizedDisplayHarness, public testing::WithParamInterface<WindowSize> {
  protected:
    qztest::ScreenSize Size() const override { return { GetParam().width, GetParam().height }; }

    int CentreX() const { return GetParam().width / 2; }
    int CentreY() const { return GetParam().height / 2; }

    // The first picture where the pixel at (x, y) is blue, saved under name.
    std::optional<WindowPicture> WaitForBlueAt(int x, int y, const std::string& name) {
        auto shown = WaitForPicture([&](const WindowPicture& picture) {
            return picture.width == GetParam().width && IsBlue(picture.At(x, y));
        });
        if (shown.has_value()) {
            EXPECT_TRUE(shown->Save(qztest::ScreenshotPath(name)));
        }
        return shown;
    }

    // The title and the text of the question "No V2K Files", centred in the window.
    std::vector<Rgb> QuestionText(const WindowPicture& picture) const {
        std::vector<Rgb> text;
        for (int y = CentreY() - 38; y <= CentreY() - 2; y++) {
            for (int x = CentreX() - 130; x <= CentreX() + 130; x++) {
                text.push_back(picture.At(x, y));
            }
        }
        return text;
    }
};

TEST_P(ProgramRomChoiceTest, AnUnknownRomPickedInTheBrowserIsRefusedAndTheQuestionComesBack) {
    const auto [width, height] = GetParam();
    fs::remove("qz.v2k");
    // Below the home, where no scan for ROMs looks.
    qztest::WriteFile("roms/unknown.z64", "just some text");
    qztest::WriteFile("quorvane.cfg.json",
                      fmt::format(R"({{"Window": {{"Width": {}, "Height": {}}}}})", width, height));
    Start();
    ASSERT_TRUE(WaitForBlueAt(CentreX() - 122, CentreY() + 18, "1-question.png").has_value()) << WaitFailure();
    // Once it has settled: the first frames of a window may still be fading it in.
    const auto question = CaptureAfter(5);
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(question.has_value()) << WaitFailure();

    // "Yes", then the browser's folder "roms" and the file in it.
    ClickAt(CentreX() - 110, CentreY() + 18);
    const int listLeft = width / 10 + 260;
    const int top = height / 10;
    const auto browser = WaitForBlueAt(width / 10 + 20, top + 10, "2-browser.png");
    ASSERT_TRUE(browser.has_value()) << WaitFailure();
    // "..", "logs" and "roms".
    const std::vector<int> rows = RowsOfTheList(*browser, listLeft, top + 60);
    ASSERT_GE(rows.size(), 3u) << "the list shows " << rows.size() << " rows";
    ClickAt(listLeft, rows[2]);
    ClickAt(listLeft + 20, rows[1]);

    const auto refused = WaitForBlueAt(CentreX() - 154, CentreY() + 32, "3-rom-error.png");
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(refused.has_value()) << WaitFailure();
    EXPECT_TRUE(WaitForLog("/roms/unknown.z64 refused: its SHA-1 ")) << qztest::ReadFile("logs/Quorvane.log");

    // "OK" brings the question back; "No" there ends the program.
    ClickAt(CentreX() - 144, CentreY() + 32);
    const auto again = WaitForPicture([&](const WindowPicture& shown) {
        return shown.width == width && QuestionText(shown) == QuestionText(*question);
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(again.has_value()) << "the question did not come back: " << WaitFailure();
    EXPECT_TRUE(again->Save(qztest::ScreenshotPath("4-question-again.png")));
    ClickAt(CentreX() - 65, CentreY() + 18);
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_FALSE(fs::exists("qz.v2k"));
    EXPECT_FALSE(fs::exists("qz.v2k.tmp"));
}

TEST_P(ProgramRomChoiceTest, AFileNameHoldingDoubleHashesIsListedWhole) {
    const auto [width, height] = GetParam();
    fs::remove("qz.v2k");
    // Two names of one length, listed one under the other ('#' sorts before 'X').
    qztest::WriteFile("roms/left##right-side.z64", "just some text");
    qztest::WriteFile("roms/leftXXright-side.z64", "just some text");
    qztest::WriteFile("quorvane.cfg.json",
                      fmt::format(R"({{"Window": {{"Width": {}, "Height": {}}}}})", width, height));
    Start();
    ASSERT_TRUE(WaitForBlueAt(CentreX() - 122, CentreY() + 18, "1-question.png").has_value()) << WaitFailure();
    ASSERT_TRUE(CaptureAfter(5).has_value()) << WaitFailure();

    // "Yes", then the browser's folder "roms"; the pointer then leaves the list.
    ClickAt(CentreX() - 110, CentreY() + 18);
    const int listLeft = width / 10 + 260;
    const int top = height / 10;
    const auto browser = WaitForBlueAt(width / 10 + 20, top + 10, "2-browser.png");
    ASSERT_TRUE(browser.has_value()) << WaitFailure();
    // "..", "logs" and "roms".
    const std::vector<int> rows = RowsOfTheList(*browser, listLeft, top + 60);
    ASSERT_GE(rows.size(), 3u) << "the list shows " << rows.size() << " rows";
    ClickAt(listLeft, rows[2]);
    ClickAt(width - 5, height - 5);

    // The rightmost pixel of plain text in the list's row around y.
    const auto rowEnd = [&](const WindowPicture& picture, int y) {
        int end = -1;
        for (int row = y - 6; row <= y + 6; row++) {
            for (int x = listLeft - 20; x < width - width / 10 - 10; x++) {
                const Rgb pixel = picture.At(x, row);
                if (pixel.r == pixel.g && pixel.g == pixel.b && pixel.r >= 150) {
                    end = std::max(end, x);
                }
            }
        }
        return end;
    };
    // The folder's listing is up once its second row is the long name (the home's is "roms").
    const auto listed = WaitForPicture([&](const WindowPicture& picture) {
        return picture.width == width && rowEnd(picture, rows[2]) > listLeft + 90;
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(listed.has_value()) << WaitFailure();
    EXPECT_TRUE(listed->Save(qztest::ScreenshotPath("3-listing.png")));
    const int hashed = rowEnd(*listed, rows[1]);
    const int plain = rowEnd(*listed, rows[2]);
    EXPECT_NEAR(hashed, plain, 12) << "the name with \"##\" ends at x " << hashed << ", the other at " << plain;
    kill(mPid, SIGTERM);
    EXPECT_EQ(WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramRomChoiceTest,
                         testing::Values(WindowSize { 640, 480 }, WindowSize { 1280, 720 }, WindowSize { 1920, 1080 }),
                         [](const testing::TestParamInfo<WindowSize>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

} // namespace

}  // namespace rom_choice_program_test
