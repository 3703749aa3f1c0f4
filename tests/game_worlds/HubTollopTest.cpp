// The talking cauldron Tollop: once met, he speaks a hint every 35 seconds while the
// player is near, in turn through his range of hints and round again. The trace is
// read once at the end: reading it every frame grows with the run.
#include "HubWorld.h"

#include "core2/lair/lair_internal.h"
#include "core2/state/flags_bitfield.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int32_t kTollopId = 731;
constexpr int32_t kHintFrames = 35 * 30;

std::shared_ptr<qztest::WorldKitMap> TollopMap() {
    auto kit = hubtest::Floor();
    kit->Node(hubtest::Numbered(kTollopId, { 0, 0, 200 }, 0));
    return kit;
}

TEST(HubTollopTest, HintsComeEveryThirtyFiveSecondsInTurnAndStartOver) {
    worldtest::WorldRun world(TollopMap(), hubtest::kHubMap);
    ASSERT_TRUE(world.Boot());
    const auto live = hubtest::Live(kTollopId);
    ASSERT_EQ(live.size(), 1u);
    ActorRecord* tollop = live[0];
    world.game.OnGameThread([] { flags_progress_set(243, 1); });
    world.ClearTrace();
    // The frames at which the hint index moved on: a hint opened.
    std::vector<int32_t> hintFrames;
    int32_t index = lair::Counter(tollop);
    for (int32_t frame = 0; frame < kHintFrames * 10 + 30 && hintFrames.size() < 10; frame++) {
        ASSERT_TRUE(world.Step());
        if (lair::Counter(tollop) != index) {
            index = lair::Counter(tollop);
            hintFrames.push_back(frame);
        }
    }
    ASSERT_EQ(hintFrames.size(), 10u) << "the hints stopped";
    for (size_t i = 1; i < hintFrames.size(); i++) {
        EXPECT_LE(std::abs(hintFrames[i] - hintFrames[i - 1] - kHintFrames), 1) << "hint " << i;
    }
    std::vector<int32_t> hints;
    // Other texts of the hub map (its own prompts) are left out.
    for (const std::string& line : world.TraceOf("dialog")) {
        const int32_t text = std::atoi(line.c_str() + 7);
        if (text >= 4013 && text <= 4027) {
            hints.push_back(text);
        }
    }
    std::string all;
    for (int32_t hint : hints) {
        all += std::to_string(hint) + " ";
    }
    ASSERT_EQ(hints.size(), 10u) << all;
    bool wrapped = false;
    for (size_t i = 0; i < hints.size(); i++) {
        EXPECT_GE(hints[i], 4014);
        EXPECT_LE(hints[i], 4022);
        if (i > 0) {
            const int32_t next = hints[i - 1] == 4022 ? 4014 : hints[i - 1] + 1;
            EXPECT_EQ(hints[i], next) << "hint " << i;
            wrapped = wrapped || hints[i] == 4014;
        }
    }
    EXPECT_TRUE(wrapped) << "ten hints pass the end of the range";
}

} // namespace
