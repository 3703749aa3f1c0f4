// A mistyped room server host in the running program at the player's window sizes: the
// client enabled with the pointer on the Network page tells, under "Connecting...",
// that the host was not found, inside the menu, and "Disable" pressed with the pointer
// takes the words away. The host lies under the reserved ".invalid" domain, which the
// program never asks the system's resolver for: no query leaves the machine.
#include "CoopProgram.h"
#include "MenuPicture.h"

#include <algorithm>
#include <string>

namespace coop_host_not_found_program_test {

namespace {

using qztest::Box;
using qztest::BoxOf;
using qztest::CountOfIn;
using qztest::MenuOf;
using qztest::Rgb;
using qztest::WindowPicture;

constexpr const char* kMistypedHost = "kelsto-rooms.invalid";

// The page's yellow words; the glyphs' edges blend with the dark page, so a shade counts
// by its hue.
bool IsNotFoundText(Rgb pixel) {
    return pixel.r >= 96 && std::abs(pixel.r - pixel.g) <= 16 && pixel.b + 64 < pixel.r;
}

size_t NotFoundTextOnThePage(const WindowPicture& shown) {
    const auto menu = MenuOf(shown);
    return menu.has_value() ? CountOfIn(shown, IsNotFoundText, menu->Content()) : 0;
}

// The last row of the page in view: where the white bar right of the sidebar ends.
int PageBottom(const WindowPicture& shown) {
    const auto menu = MenuOf(shown);
    if (!menu.has_value()) {
        return -1;
    }
    for (int y = shown.height - 1; y > menu->barBottom; y--) {
        const Rgb bar = shown.At(menu->sidebarBarRight, y);
        if (bar.r >= 200 && bar.g >= 200 && bar.b >= 200) {
            return y;
        }
    }
    return -1;
}

// The connect button in either colour, at rest or under the pointer, which lightens it
// and lets the floor through: by its hue.
bool IsDisableButton(Rgb pixel) {
    return pixel.r >= 96 && pixel.g <= 16 && pixel.b <= 16;
}
bool IsEnableButton(Rgb pixel) {
    return pixel.g >= 96 && pixel.r <= 16 && pixel.b <= 16;
}

// The box around the page's pixels of a kind (empty: left past right).
template <typename Kind> Box PageBoxOf(const WindowPicture& shown, Kind kind) {
    const auto menu = MenuOf(shown);
    if (!menu.has_value()) {
        return { 0, 0, -1, -1 };
    }
    const Box content = menu->Content();
    Box box { shown.width, shown.height, -1, -1 };
    for (int y = content.top; y <= content.bottom; y++) {
        for (int x = content.left; x <= content.right; x++) {
            if (kind(shown.At(x, y))) {
                box = { std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y) };
            }
        }
    }
    return box;
}

class ProgramCoopHostNotFoundTest : public qztest::CoopProgramHarness,
                                    public testing::WithParamInterface<qztest::ScreenSize> {
  protected:
    qztest::ScreenSize Size() const override { return GetParam(); }

    // The page turned with the wheel, a turn at a time, until it shows what the case
    // expects; nothing when it never did.
    template <typename Shows> std::optional<WindowPicture> TurnUntil(bool down, Shows shows) {
        for (int turn = 0; turn < 20; turn++) {
            if (auto shown = WaitForPicture(shows, 20)) {
                return shown;
            }
            EXPECT_TRUE(mScreen.TurnWheel(down));
        }
        return std::nullopt;
    }
};

TEST_P(ProgramCoopHostNotFoundTest, AHostThatIsNotFoundIsToldOnTheNetworkPage) {
    StartWithTheCoopPage("hostroom", HostOs::SteadyClock(), kMistypedHost);
    const auto page = PressEnable();
    ASSERT_TRUE(page.has_value());
    EXPECT_TRUE(page->Save(qztest::ScreenshotPath("1-coop-page.png")));

    // Turned until the words show whole: words the page cuts short reach its lower edge.
    const auto told = TurnUntil(true, [](const WindowPicture& shown) {
        const Box words = PageBoxOf(shown, IsNotFoundText);
        return words.Area() > 0 && words.bottom < PageBottom(shown) - 8;
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(told.has_value()) << "the page never told that the host was not found: " << WaitFailure();
    EXPECT_TRUE(told->Save(qztest::ScreenshotPath("2-not-found.png")));
    // The words stay inside the menu's page, wrapped to its width.
    const Box content = MenuOf(*told)->Content();
    const Box words = PageBoxOf(*told, IsNotFoundText);
    EXPECT_EQ(BoxOf(*told, IsNotFoundText), words) << "nothing of them outside the page";
    EXPECT_GE(words.left, content.left);
    EXPECT_LE(words.right, content.right);
    EXPECT_GE(words.top, content.top);
    EXPECT_LE(words.bottom, content.bottom);
    EXPECT_TRUE(WaitForLog(std::string("[Network] SDLNet_ResolveHost: Couldn't resolve hostname ") + kMistypedHost));

    const auto withButton =
        TurnUntil(false, [](const WindowPicture& shown) { return PageBoxOf(shown, IsDisableButton).Area() > 0; });
    ASSERT_TRUE(withButton.has_value()) << "no Disable button on the page: " << WaitFailure();
    const Box button = PageBoxOf(*withButton, IsDisableButton);
    ClickAt((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    const auto off = WaitForPicture([](const WindowPicture& shown) {
        return PageBoxOf(shown, IsEnableButton).Area() > 0 && PageBoxOf(shown, IsDisableButton).Area() == 0 &&
               NotFoundTextOnThePage(shown) == 0;
    });
    ASSERT_TRUE(off.has_value()) << "Disable never took the words away: " << WaitFailure();
    EXPECT_TRUE(off->Save(qztest::ScreenshotPath("3-disabled.png")));
    EXPECT_EQ(mServer->AcceptedCount(), 0u);
    StopTheProgram();
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ProgramCoopHostNotFoundTest, testing::ValuesIn(qztest::kPlayerScreenSizes),
                         qztest::ScreenSizeName);

} // namespace

} // namespace coop_host_not_found_program_test
