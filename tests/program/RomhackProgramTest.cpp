// The program started over a romhack overlay in its mods folder: the start-up
// functions read the overlay's game configuration and name the romhack in the log.
#include "ProgramHarness.h"

#include "support/Files.h"

#include "factories/qz64/GameConfig.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace {

class ProgramRomhackTest : public qztest::ProgramHarness {};

TEST_F(ProgramRomhackTest, AnOverlayInTheModsFolderIsLoadedAndNamedAtStartUp) {
    QZ64::GameConfigData config;
    config.romName = "Gloomfen";
    config.constants = { { 15, 120 } };
    const auto blob = QZ64::WriteGameConfig(config);
    // A loose mod folder: mounted at start-up as it stands.
    qztest::WriteFile(std::filesystem::path("mods") / "gloomfen" / "assets" / "aGameConfig",
                      std::string(blob.begin(), blob.end()));
    Start();
    EXPECT_TRUE(WaitForLog("[GameConfig] Loaded romhack: Gloomfen")) << qztest::ReadFile("logs/Quorvane.log");
    if (!Ended()) {
        ASSERT_EQ(kill(mPid, SIGTERM), 0);
    }
    EXPECT_EQ(WaitForExit(), 0);
}

} // namespace
