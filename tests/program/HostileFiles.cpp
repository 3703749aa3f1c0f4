#include "HostileFiles.h"

#include "BootMapModel.h"
#include "WindowPicture.h"

#include "support/Files.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace qztest {

uint64_t PeakMemory(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stoull(line.substr(6)) * 1024;
        }
    }
    return 0;
}

void HostileFilesHarness::RunAttack(const HostileFilesAttack& attack) {
    ASSERT_TRUE(mScreen.IsOpen()) << "no display; run the tests under xvfb-run";
    const FillRectangle fill { 73, 27, 145, 80, 255, 255, 0 };
    WriteGameArchive({ { kBootMapModelId, "assets/models/BOOT_MAP" } },
                     BootMapModelEntries("assets/models/BOOT_MAP", fill));
    std::filesystem::create_directories("mods/~lang");
    attack.lay();
    Start();

    const Rgb yellow { 255, 255, 0 };
    const auto picture = WaitForPicture([&](const WindowPicture& shown) { return shown.Count(yellow) > 0; });
    ASSERT_GT(mPid, 0) << "the program ended\n" << ReadFile("logs/Quorvane.log");
    ASSERT_TRUE(picture.has_value() && picture->Count(yellow) > 0) << "the game was not drawn\n"
                                                                   << ReadFile("logs/Quorvane.log");
    EXPECT_TRUE(picture->Save(ScreenshotPath("drawn.png")));
    const uint64_t peak = PeakMemory(mPid);
    EXPECT_LT(peak, uint64_t { 1 } << 30);

    const auto signalled = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    const int status = WaitForExit();
    const auto took = std::chrono::steady_clock::now() - signalled;
    ASSERT_NE(status, -1) << "the program did not end";
    EXPECT_LT(took, std::chrono::seconds(2));
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::string log = ReadFile("logs/Quorvane.log");
    // The configuration the program leaves reads back.
    const std::string config = ReadFile("quorvane.cfg.json");
    EXPECT_LE(config.size(), size_t { 16 } << 20);
    EXPECT_NO_THROW((void)nlohmann::json::parse(config)) << config.substr(0, 200);
    if (attack.check) {
        attack.check(log);
    }
}

} // namespace qztest
