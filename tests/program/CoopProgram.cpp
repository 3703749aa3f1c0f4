#include "CoopProgram.h"

#include "CheckeredFlatMap.h"
#include "MenuPicture.h"

#include "support/Files.h"
#include "support/ProjectPaths.h"

#include <X11/keysym.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace qztest {
namespace {

// The "Enable" button at rest, in the green theme colour.
constexpr Rgb kEnableButton { 0, 140, 0 };

} // namespace

bool IsToastText(Rgb pixel) {
    return pixel.r >= 96 && std::abs(pixel.r - pixel.g) <= 8 && std::abs(pixel.r - pixel.b) <= 8;
}

bool IsServerPrefix(Rgb pixel) {
    return pixel.r >= 128 && pixel.g + 48 < pixel.r && std::abs(pixel.g - pixel.b) <= 8;
}

void CoopProgramHarness::TearDown() {
    for (const int socket : mIdle) {
        close(socket);
    }
    mServer.reset();
    SizedDisplayHarness::TearDown();
}

void CoopProgramHarness::StartWithTheCoopPage(const std::string& room, std::shared_ptr<HostOs::Clock> clock) {
    mServer = std::make_unique<KelstoTestServer>(std::move(clock));
    ASSERT_TRUE(mServer->Start());
    std::filesystem::copy_file(BuildPath("src/quorvane.v2k"), "quorvane.v2k",
                               std::filesystem::copy_options::overwrite_existing);
    const GameArchiveParts map = CheckeredFlatMapParts();
    WriteGameArchive(map.rows, map.assets);
    WriteFile("quorvane.cfg.json",
              R"({"CVars": {"gOpenWindows": {"Menu": 1},
                "gSettings": {"Menu": {"ActiveHeader": "Network", "NetworkSidebarSection": "Kelsto"}},
                "gRemote": {"Kelsto": {"Host": "127.0.0.1", "Port": )" +
                  std::to_string(mServer->Port()) + R"(, "RoomId": ")" + room + R"(", "Name": "Tester"}}}, )" +
                  WindowMember() + "}");
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << ReadFile("logs/Quorvane.log");
}

void CoopProgramHarness::EnableTheClient() {
    const auto menu = WaitForPicture([](const WindowPicture& shown) { return MenuOf(shown).has_value(); });
    ASSERT_TRUE(menu.has_value()) << "the menu never showed: " << WaitFailure();
    const Box content = MenuOf(*menu)->Content();
    ASSERT_TRUE(
        mScreen.MovePointer("Quorvane", (content.left + content.right) / 2, (content.top + content.bottom) / 2));
    std::optional<WindowPicture> page;
    for (int turn = 0; turn < 20; turn++) {
        page = CaptureAfter(3);
        ASSERT_TRUE(page.has_value()) << "the program has no window";
        const Box button = BoxOfIn(*page, kEnableButton, content);
        if (button.Area() > 0 && button.bottom < content.bottom - 4) {
            break;
        }
        ASSERT_TRUE(mScreen.TurnWheel(true));
    }
    EXPECT_TRUE(page->Save(ScreenshotPath("1-coop-page.png")));
    const Box button = BoxOfIn(*page, kEnableButton, content);
    ASSERT_GT(button.Area(), 0) << "no Enable button on the page";
    ClickAt((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    TapKey(XK_Escape);
    const auto game = WaitForPicture([](const WindowPicture& shown) { return !MenuOf(shown).has_value(); });
    ASSERT_TRUE(game.has_value()) << "the menu never closed: " << WaitFailure();
}

void CoopProgramHarness::FillTheServer() {
    const size_t open = mServer->OpenConnections();
    for (size_t n = open; n < KelstoTestServer::kMaxConnections; n++) {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(socket, 0);
        mIdle.push_back(socket);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(mServer->Port());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    }
    ASSERT_TRUE(WaitForPicture([&](const WindowPicture&) {
                    return mServer->OpenConnections() == KelstoTestServer::kMaxConnections;
                }).has_value());
}

void CoopProgramHarness::StopTheProgram() {
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

} // namespace qztest
