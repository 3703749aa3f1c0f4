// The developer tools in the running program under Xvfb: the flag tracer, switched on
// in the configuration, marks the boot map's load in the log, and a run whose threads
// all keep turning logs no stall of the thread watchdog, whose bound the case sets
// for the machine's load.
#include "BootMapModel.h"
#include "ProgramHarness.h"

#include "support/Files.h"
#include "support/FlatMapSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

namespace dev_tools_program_test {

namespace {

class ProgramDevToolsTest : public qztest::ProgramHarness {};

// The watchdog's stall bound for the load the machine is under, in milliseconds: its
// 5 s while each processor has at most one runnable task, stretched as far as twice
// the tasks that share each one (a loop's turn takes that much longer), counting
// the tasks runnable now or on average over the last minute, whichever is more.
int32_t StallBoundForTheLoad() {
    std::ifstream loadavg("/proc/loadavg");
    double lastMinute = 0.0;
    double five = 0.0;
    double fifteen = 0.0;
    int runnable = 0;
    char slash = 0;
    loadavg >> lastMinute >> five >> fifteen >> runnable >> slash;
    const double processors = std::max(1u, std::thread::hardware_concurrency());
    const double share = std::max(lastMinute, static_cast<double>(runnable)) / processors;
    return static_cast<int32_t>(5000.0 * std::max(1.0, 2.0 * share));
}

TEST_F(ProgramDevToolsTest, TheFlagTracerMarksTheMapLoadAndTheWatchdogStaysQuiet) {
    const qztest::FillRectangle ground { 0, 108, 291, 215, 0, 255, 0 };
    std::vector<qztest::ZipEntry> assets = qztest::BootMapModelEntries("assets/models/BOOT_MAP", ground);
    assets.push_back(qztest::FlatMapSetupEntry("assets/maps/BOOT_MAP_SETUP", { 1, 0, 0, 1500 }));
    WriteGameArchive({ { qztest::kBootMapModelId, "assets/models/BOOT_MAP" },
                       { qztest::kBootMapSetupId, "assets/maps/BOOT_MAP_SETUP" } },
                     assets);
    const int32_t stallBoundMs = StallBoundForTheLoad();
    qztest::WriteFile("quorvane.cfg.json", R"({"CVars": {"gDeveloperTools": {"FlagTrace": 1, "WatchdogStallMs": )" +
                                               std::to_string(stallBoundMs) + "}}}");
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    ASSERT_TRUE(WaitForLog("[Flag] ===== map 0x")) << qztest::ReadFile("logs/Quorvane.log");
    const auto picture =
        WaitForPicture([](const qztest::WindowPicture& shown) { return shown.Count({ 0, 255, 0 }) > 0; });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(picture.has_value()) << WaitFailure();
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);

    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    const std::regex marker(R"(\[Flag\] ===== map 0x[0-9A-F]+ -> 0x[0-9A-F]+ \(level 0x[0-9A-F]+, exit -?\d+\) =====)");
    EXPECT_TRUE(std::regex_search(log, marker)) << log;
    EXPECT_EQ(log.find("STALL DETECTED"), std::string::npos) << "stall bound " << stallBoundMs << " ms\n" << log;
    EXPECT_EQ(log.find("stalled, collecting state"), std::string::npos) << log;
}

} // namespace

}  // namespace dev_tools_program_test
