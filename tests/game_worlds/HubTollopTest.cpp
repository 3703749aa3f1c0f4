// The talking cauldron Tollop. A player who met him on an earlier visit hears a hint as
// soon as he comes within 1200, then one every 35 seconds, in turn through the range
// and round again (4014..4022 before the final fight, 4023..4027 after it; none once
// the villain is beaten). At the first meeting he greets the player instead, and the
// first hint follows 35 seconds after the greeting closes. The trace is read once at
// the end: reading it every frame grows with the run.
#include "HubWorld.h"

#include "core2/lair/lair_internal.h"
#include "core2/state/flags_bitfield.h"
#include "core2/zv/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace hub_tollop_test {

namespace {

constexpr int32_t kTollopId = 731;
constexpr int32_t kHintFrames = 35 * 30;
constexpr int32_t kGreeting = 4013;
constexpr int32_t kMetFlag = 243;
// Tollop stands 2100 from where the player enters, beyond his 1200.
constexpr Vec3f kNearTollop = { 0.0f, 0.0f, 1000.0f };

std::shared_ptr<qztest::WorldKitMap> TollopMap() {
    auto kit = hubtest::Floor();
    kit->Node(hubtest::Numbered(kTollopId, { 0, 0, 1500 }, 0));
    return kit;
}

// Tollop before his first update, which reads the flags a case sets after the boot.
ActorRecord* Unsettled() {
    const auto live = worldtest::LiveActors(kTollopId);
    return live.size() == 1u && (live[0]->optionWord & lair::kSetUp) == 0 ? live[0] : nullptr;
}

void StandAt(worldtest::WorldRun& world, Vec3f at) {
    world.game.OnGameThread([at] { player_pos_set(&at); });
}

// Tollop's texts in the trace, in order; other texts of the map are left out.
std::vector<int32_t> Texts(const worldtest::WorldRun& world) {
    std::vector<int32_t> texts;
    for (const std::string& line : world.TraceOf("dialog")) {
        const int32_t text = std::atoi(line.c_str() + 7);
        if (text >= kGreeting && text <= 4027) {
            texts.push_back(text);
        }
    }
    return texts;
}

std::string Joined(const std::vector<int32_t>& values) {
    std::string all;
    for (int32_t value : values) {
        all += std::to_string(value) + " ";
    }
    return all;
}

// Steps up to frames frames and gives the frames at which a hint opened (his hint
// index moved on), at most hints of them.
std::vector<int32_t> HintFrames(worldtest::WorldRun& world, ActorRecord* tollop, int32_t frames, size_t hints) {
    std::vector<int32_t> at;
    int32_t index = lair::Counter(tollop);
    for (int32_t frame = 0; frame < frames && at.size() < hints; frame++) {
        EXPECT_TRUE(world.Step());
        if (lair::Counter(tollop) != index) {
            index = lair::Counter(tollop);
            at.push_back(frame);
        }
    }
    return at;
}

struct HintCase {
    const char* name;
    bool finalFightEntered;
    int32_t first;
    int32_t count;
};

class HubTollopHintTest : public testing::TestWithParam<HintCase> {};

// Met on an earlier visit: nothing while the player is far, a hint on his coming near,
// then every 35 s; count + 1 hints always pass the end of the range.
TEST_P(HubTollopHintTest, AMetPlayerHearsAHintOnComingNearThenEveryThirtyFiveSecondsInTurn) {
    const HintCase& c = GetParam();
    worldtest::WorldRun world(TollopMap(), hubtest::kHubMap);
    ASSERT_TRUE(world.Boot());
    ActorRecord* tollop = Unsettled();
    ASSERT_NE(tollop, nullptr);
    world.game.OnGameThread([&c] {
        flags_progress_set(kMetFlag, 1);
        flags_progress_set(207, c.finalFightEntered ? 1 : 0);
    });
    ASSERT_TRUE(world.Step(60));
    EXPECT_TRUE(Texts(world).empty()) << "the player is beyond 1200";
    world.ClearTrace();
    StandAt(world, kNearTollop);
    const size_t hints = static_cast<size_t>(c.count) + 1;
    const std::vector<int32_t> frames = HintFrames(world, tollop, kHintFrames * c.count + 60, hints);
    ASSERT_EQ(frames.size(), hints) << "the hints stopped";
    EXPECT_LE(frames[0], 1) << "the first hint comes on coming near";
    for (size_t i = 1; i < frames.size(); i++) {
        EXPECT_LE(std::abs(frames[i] - frames[i - 1] - kHintFrames), 1) << "hint " << i;
    }
    const std::vector<int32_t> texts = Texts(world);
    ASSERT_EQ(texts.size(), hints) << Joined(texts);
    const int32_t last = c.first + c.count - 1;
    for (size_t i = 0; i < texts.size(); i++) {
        EXPECT_GE(texts[i], c.first) << Joined(texts);
        EXPECT_LE(texts[i], last) << Joined(texts);
        if (i > 0) {
            EXPECT_EQ(texts[i], texts[i - 1] == last ? c.first : texts[i - 1] + 1) << Joined(texts);
        }
    }
    EXPECT_NE(std::find(texts.begin() + 1, texts.end(), c.first), texts.end()) << "round again: " << Joined(texts);
}

INSTANTIATE_TEST_SUITE_P(Range, HubTollopHintTest,
                         testing::Values(HintCase { "BeforeTheFinalFight", false, 4014, 9 },
                                         HintCase { "AfterTheFinalFightWasEntered", true, 4023, 5 }),
                         [](const testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

// Once the villain is beaten he gives no more hints.
TEST(HubTollopTest, NoHintsOnceTheVillainIsBeaten) {
    worldtest::WorldRun world(TollopMap(), hubtest::kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_NE(Unsettled(), nullptr);
    world.game.OnGameThread([] {
        flags_progress_set(kMetFlag, 1);
        flags_progress_set(252, 1);
    });
    StandAt(world, kNearTollop);
    ASSERT_TRUE(world.Step(kHintFrames + 60));
    EXPECT_TRUE(Texts(world).empty()) << Joined(Texts(world));
}

// At the first meeting the greeting opens instead of a hint; its closing (at once here,
// where the kit's greeting has no lines) marks him met, and the first hint comes 35 s
// later.
TEST(HubTollopTest, TheFirstHintComesThirtyFiveSecondsAfterTheGreetingCloses) {
    worldtest::WorldRun world(TollopMap(), hubtest::kHubMap);
    ASSERT_TRUE(world.Boot());
    const auto live = worldtest::LiveActors(kTollopId);
    ASSERT_EQ(live.size(), 1u);
    ASSERT_TRUE(world.Step(30));
    StandAt(world, { 0.0f, 0.0f, 1200.0f });
    int32_t frame = 0;
    for (; frame < 60 && !flags_progress_get(kMetFlag); frame++) {
        ASSERT_TRUE(world.Step());
    }
    ASSERT_TRUE(flags_progress_get(kMetFlag)) << "the greeting's closing marks him met";
    EXPECT_EQ(Texts(world), std::vector<int32_t> { kGreeting });
    world.ClearTrace();
    const std::vector<int32_t> frames = HintFrames(world, live[0], kHintFrames + 60, 1);
    ASSERT_EQ(frames.size(), 1u) << "no hint after the greeting";
    EXPECT_LE(std::abs(frames[0] + 1 - kHintFrames), 2) << "met at frame " << frame;
    const std::vector<int32_t> texts = Texts(world);
    ASSERT_EQ(texts.size(), 1u) << Joined(texts);
    EXPECT_EQ(texts[0], 4014) << "his hints start at the first";
}

} // namespace

}  // namespace hub_tollop_test
