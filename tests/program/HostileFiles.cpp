#include "HostileFiles.h"

#include "BootMapModel.h"
#include "WindowPicture.h"

#include "support/Files.h"

#include <nlohmann/json.hpp>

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

template <typename Harness>
void HostileFilesOn<Harness>::RunAttack(const HostileFilesAttack& attack, const std::function<void()>& act) {
    ASSERT_TRUE(this->mScreen.IsOpen()) << "no display; run the tests under xvfb-run";
    const FillRectangle fill { 73, 27, 145, 80, 255, 255, 0 };
    this->WriteGameArchive({ { kBootMapModelId, "assets/models/BOOT_MAP" } },
                           BootMapModelEntries("assets/models/BOOT_MAP", fill));
    std::filesystem::create_directories("mods/~lang");
    attack.lay();
    this->Start();

    const Rgb yellow { 255, 255, 0 };
    const auto picture = this->WaitForPicture([&](const WindowPicture& shown) { return shown.Count(yellow) > 0; });
    ASSERT_GT(this->mPid, 0) << "the program ended\n" << ReadFile("logs/Quorvane.log");
    ASSERT_TRUE(picture.has_value() && picture->Count(yellow) > 0) << "the game was not drawn\n"
                                                                   << ReadFile("logs/Quorvane.log");
    EXPECT_TRUE(picture->Save(ScreenshotPath("drawn.png")));
    if (act) {
        act();
        if (this->HasFatalFailure()) {
            return;
        }
        // The act leaves the game in view, and the program goes on drawing it.
        const auto after = this->WaitForPicture([&](const WindowPicture& shown) { return shown.Count(yellow) > 0; });
        ASSERT_GT(this->mPid, 0) << "the program ended\n" << ReadFile("logs/Quorvane.log");
        ASSERT_TRUE(after.has_value()) << "the game is no longer drawn: " << this->WaitFailure();
        EXPECT_TRUE(after->Save(ScreenshotPath("acted.png")));
    }
    const uint64_t peak = PeakMemory(this->mPid);
    testing::Test::RecordProperty("peak_mib", std::to_string(peak >> 20));
    EXPECT_LT(peak, uint64_t { 1 } << 30);

    // The end is measured in what the program does after the signal, not in the time
    // it takes: a loaded machine makes its threads wait for a processor, but neither
    // adds to the CPU time the stop uses nor makes it present more frames. The stop
    // waits on no frame and no timeout, so that work is all it takes.
    const auto ending = this->SignalAndWaitForExit(SIGTERM);
    const int status = ending.status;
    ASSERT_NE(status, -1) << "the program did not end";
    testing::Test::RecordProperty("stop_cpu_ms", std::to_string(ending.cpuMs));
    testing::Test::RecordProperty("stop_frames", std::to_string(ending.frames));
    EXPECT_LT(ending.cpuMs, kStopCpuMs);
    EXPECT_LE(ending.frames, kStopFrames);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::string log = ReadFile("logs/Quorvane.log");
    // No thread of the game held the stop up until its join gave up on it.
    EXPECT_EQ(log.find("did not reach their exit check"), std::string::npos) << log;
    // The configuration the program leaves reads back.
    const std::string config = ReadFile("quorvane.cfg.json");
    EXPECT_LE(config.size(), size_t { 16 } << 20);
    EXPECT_TRUE(nlohmann::json::accept(config)) << config.substr(0, 200);
    if (attack.check) {
        attack.check(log);
    }
}

template class HostileFilesOn<ProgramHarness>;
template class HostileFilesOn<SizedScreenHarness>;

} // namespace qztest
