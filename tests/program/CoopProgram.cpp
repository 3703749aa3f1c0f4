/*
 * Drives the running program through its co-op page and judges the result from window pictures and
 * from the packets the test server received. The picture helpers classify pixels by hue and box
 * them inside the menu's content area; the harness methods turn those boxes into pointer clicks.
 * StartWithTheCoopPage has to run first, since it creates the server that the packet readers and
 * FillTheServer use. Enabling the client follows, and TearDown releases what is left.
 */
#include "CoopProgram.h"

#include "MenuPicture.h"

#include "support/Files.h"
#include "support/ProjectPaths.h"

#include <X11/keysym.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace qztest {

bool ShowsTheRoomsReasonAlone(const WindowPicture& shown) {
    // RowBlocksOf must give exactly one block, so a second toast of any kind makes this false even
    // when the server's message shows.
    if (CountOf(shown, IsServerPrefix) == 0 || RowBlocksOf(shown, IsToastText) != 1) {
        return false;
    }
    const Box prefix = BoxOf(shown, IsServerPrefix);
    // Only grey to the right of the prefix and within its rows counts; text on a wrapped line
    // below does not.
    return CountOfIn(shown, IsToastText, { prefix.right + 1, prefix.top, shown.width - 1, prefix.bottom }) > 0;
}

bool IsPageNoticeText(Rgb pixel) {
    // Red and green close together with blue well below them: (200, 190, 60) passes, as 60 + 64 is
    // under 200, while a grey (200, 200, 200) fails.
    return pixel.r >= 96 && std::abs(pixel.r - pixel.g) <= 16 && pixel.b + 64 < pixel.r;
}

size_t PageNoticeTextCount(const WindowPicture& shown) {
    const auto menu = MenuOf(shown);
    return menu.has_value() ? CountOfIn(shown, IsPageNoticeText, menu->Content()) : 0;
}

bool IsDisableButton(Rgb pixel) {
    return pixel.r >= 96 && pixel.g <= 16 && pixel.b <= 16;
}

bool IsEnableButton(Rgb pixel) {
    return pixel.g >= 96 && pixel.r <= 16 && pixel.b <= 16;
}

Box PageBoxOf(const WindowPicture& shown, bool (*kind)(Rgb)) {
    const auto menu = MenuOf(shown);
    if (!menu.has_value()) {
        return { 0, 0, -1, -1 };
    }
    const Box content = menu->Content();
    // Starts inside out, so the first matching pixel sets all four edges through min and max, and
    // no match leaves it empty. The edges are inclusive.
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

int PageBottom(const WindowPicture& shown) {
    const auto menu = MenuOf(shown);
    if (!menu.has_value()) {
        return -1;
    }
    // Searched from the bottom up, so the first near-white pixel in the bar's column is its
    // lowest.
    for (int y = shown.height - 1; y > menu->barBottom; y--) {
        const Rgb bar = shown.At(menu->sidebarBarRight, y);
        if (bar.r >= 200 && bar.g >= 200 && bar.b >= 200) {
            return y;
        }
    }
    return -1;
}

bool ShowsThePageNoticeWhole(const WindowPicture& shown) {
    const Box words = PageBoxOf(shown, IsPageNoticeText);
    // With the page ending at row 400, the words may reach row 391 at most. Without a menu the box
    // is empty and the answer is false.
    return words.Area() > 0 && words.bottom < PageBottom(shown) - 8;
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    // The search resumes after each match, so overlaps are not counted: "aa" occurs twice in
    // "aaaa". The part must not be empty, or the search would never move on.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        count++;
    }
    return count;
}

void CoopProgramHarness::TearDown() {
    // The idle connections go before the server they were opened to; both resets do nothing in a
    // case that never made them.
    mIdle.reset();
    mServer.reset();
    SizedDisplayHarness::TearDown();
}

void CoopProgramHarness::StartWithTheCoopPage(const std::string& room, std::shared_ptr<HostOs::Clock> clock,
                                              const std::string& host) {
    // The server starts before the configuration is written, because ClientPort by default asks it
    // for its port.
    mServer = std::make_unique<KelstoTestServer>(std::move(clock));
    ASSERT_TRUE(mServer->Start());
    std::filesystem::copy_file(BuildPath("src/quorvane.v2k"), "quorvane.v2k",
                               std::filesystem::copy_options::overwrite_existing);
    const GameArchiveParts archive = mArchive.rows.empty() ? CheckeredFlatMapParts() : mArchive;
    WriteGameArchive(archive.rows, archive.assets);
    // The extra members are spliced in ahead of fixed ones, hence their trailing commas:
    // mMoreSettings of "BootSequence": 2, lands directly before "Menu".
    WriteFile("quorvane.cfg.json",
              R"({"CVars": {)" + mMoreCVars + R"("gOpenWindows": {"Menu": 1}, "gSettings": {)" + mMoreSettings +
                  R"("Menu": {"ActiveHeader": "Network", "NetworkSidebarSection": "Kelsto"}},
                "gRemote": {"Kelsto": {"Host": ")" +
                  host + R"(", "Port": )" + std::to_string(ClientPort()) + R"(, "RoomId": ")" + room +
                  R"(", "Name": "Tester"}}}, )" + WindowMember(FirstWindow()) + "}");
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << ReadFile("logs/Quorvane.log");
}

std::optional<WindowPicture> CoopProgramHarness::PressEnable() {
    return PressButton(kEnableButton, "Enable");
}

std::optional<WindowPicture> CoopProgramHarness::PressDisable() {
    return PressButton(kDisableButton, "Disable");
}

std::optional<WindowPicture> CoopProgramHarness::PressButton(Rgb colour, const char* label) {
    const auto menu = WaitForPicture([](const WindowPicture& shown) { return MenuOf(shown).has_value(); });
    EXPECT_TRUE(menu.has_value()) << "the menu never showed: " << WaitFailure();
    if (!menu.has_value()) {
        return std::nullopt;
    }
    const Box content = MenuOf(*menu)->Content();
    // The pointer rests in the middle of the page so that the wheel turns this page.
    EXPECT_TRUE(
        mScreen.MovePointer("Quorvane", (content.left + content.right) / 2, (content.top + content.bottom) / 2));
    std::optional<WindowPicture> page;
    for (int turn = 0; turn < 20; turn++) {
        page = CaptureAfter(3);
        if (!page.has_value()) {
            ADD_FAILURE() << "the program has no window";
            return std::nullopt;
        }
        const Box button = BoxOfIn(*page, colour, content);
        // A button touching the lower edge may be cut short, so the page turns on until the button
        // ends more than 4 rows above it: with the content ending at row 300, at row 295 or
        // higher.
        if (button.Area() > 0 && button.bottom < content.bottom - 4) {
            break;
        }
        EXPECT_TRUE(mScreen.TurnWheel(true));
    }
    // Measured again on the last picture: after 20 turns a button that is in view but still near
    // the edge is clicked all the same.
    const Box button = BoxOfIn(*page, colour, content);
    if (button.Area() == 0) {
        ADD_FAILURE() << "no " << label << " button on the page";
        return std::nullopt;
    }
    ClickAt((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    return page;
}

void CoopProgramHarness::EnableTheClient() {
    const std::optional<WindowPicture> page = PressEnable();
    ASSERT_TRUE(page.has_value());
    EXPECT_TRUE(page->Save(ScreenshotPath("1-coop-page.png")));
    TapKey(XK_Escape);
    const auto game = WaitForPicture([](const WindowPicture& shown) { return !MenuOf(shown).has_value(); });
    ASSERT_TRUE(game.has_value()) << "the menu never closed: " << WaitFailure();
}

bool CoopProgramHarness::ClickDisableOnThePage() {
    // Found by hue, as the pointer may be resting on the button. TurnUntil does not move the
    // pointer, so it must already be over the page, where PressEnable leaves it.
    const auto withButton =
        TurnUntil(false, [](const WindowPicture& shown) { return PageBoxOf(shown, IsDisableButton).Area() > 0; });
    if (!withButton.has_value()) {
        return false;
    }
    const Box button = PageBoxOf(*withButton, IsDisableButton);
    ClickAt((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    return true;
}

void CoopProgramHarness::FillTheServer() {
    mIdle = std::make_unique<IdleConnections>();
    ASSERT_TRUE(mIdle->Fill(*mServer));
    // The picture is ignored; WaitForPicture serves only to repeat the check until the server has
    // counted every connection. mIdle holds them open until TearDown.
    ASSERT_TRUE(WaitForPicture([&](const WindowPicture&) {
                    return mServer->OpenConnections() == KelstoTestServer::kMaxConnections;
                }).has_value());
}

nlohmann::json CoopProgramHarness::ProgramHandshake() {
    for (const nlohmann::json& packet : mServer->Received()) {
        if (packet.value("type", "") == "HANDSHAKE" &&
            packet.value("clientState", nlohmann::json::object()).value("name", "") == "Tester") {
            return packet;
        }
    }
    return nullptr;
}

int CoopProgramHarness::ProgramMap() {
    int map = 0;
    for (const nlohmann::json& packet : mServer->Received()) {
        if (packet.value("type", "") == "MAP_LOAD" && packet.contains("map") && packet["map"].is_number_integer()) {
            // Each later packet overwrites the earlier one, so maps 1 and then 5 give 5. The
            // sender is not checked: a teammate's MAP_LOAD would count too.
            map = packet["map"].get<int>();
        }
    }
    return map;
}

void CoopProgramHarness::StopTheProgram() {
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    // The program has to end with status 0 after SIGTERM, so a failure during its shutdown also
    // fails the case.
    EXPECT_EQ(WaitForExit(), 0);
}

} // namespace qztest
