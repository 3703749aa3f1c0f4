// The bay's blast switch: a pound sets off the show (the button sinks and lights, the
// object goes down, the blast's steps follow at their times, the door drops); once the
// blast happened the parts stand in their final places at once, silently.
#include "BayWorld.h"

#include "core2/level/levelspecificflags.h"
#include "core2/xqb/bay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace bay_blast_test {

namespace {

using baytest::kBayMap;
using baytest::kFrame;
using worldtest::StateOf;

// Plays the blast switch in a small world and checks its state, the movers' end positions and the
// traced sounds, cameras and tracks. The switch goes from state 1 (waiting) through 2 (show
// running) to 3 (done), either by a pound or directly once the level flag is set. The fixture
// boots to state 1 and clears the trace, so each test sees just what follows.
constexpr int32_t kSwitchId = 372;
constexpr Vec3f kSwitchAt = { 1000.0f, 0.0f, 1000.0f };
constexpr int32_t kBlastFlag = 45;
// The blast begins 1.6 s + 1.5 s after the press.
constexpr float kBlastStart = 3.1f;

// The switch must stand at kSwitchAt, where Press aims. The four mesh floors supply the parts
// whose movers MoverEnd looks up, and lie well apart from the switch.
std::shared_ptr<qztest::WorldKitMap> Quay() {
    auto kit = baytest::Wide();
    kit->Node(qztest::KitSpawn(kSwitchId, { 1000, 0, 1000 }));
    kit->MeshFloor(411, 4000.0f, 0.0f, 4400.0f, 400.0f, -500.0f);
    kit->MeshFloor(414, 3000.0f, 3000.0f, 3100.0f, 3100.0f, -500.0f);
    kit->MeshFloor(415, 3200.0f, 3000.0f, 3300.0f, 3100.0f, -500.0f);
    kit->MeshFloor(416, 5000.0f, 0.0f, 5100.0f, 100.0f, -500.0f);
    return kit;
}

// The fallback of 1, 1, 1 matches none of the expected coordinates (-40, -500, -2000), so a part
// without a mover fails its check instead of passing by chance.
Vec3f MoverEnd(int32_t id) {
    const EnvMover* mover = envobj_find_mover(id);
    return mover != nullptr ? mover->endPosition : Vec3f { 1.0f, 1.0f, 1.0f };
}

class BayBlastTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(world.Boot());
        ASSERT_TRUE(world.Step(3));
        // A fatal failure here keeps the test body from running, so the tests can count on a
        // waiting switch.
        ASSERT_EQ(StateOf(kSwitchId), 1);
        world.ClearTrace();
    }

    bool Press() { return baytest::Pound(world, { kSwitchAt.x, kSwitchAt.y + 10.0f, kSwitchAt.z }); }

    // Each sound heard over the frames, with the seconds since the first frame.
    std::vector<std::pair<std::string, float>> Listen(int32_t frames) {
        std::vector<std::pair<std::string, float>> heard;
        // Starting at the current count leaves out sounds already traced, such as those of the
        // press itself.
        size_t seen = world.TraceOf("sound").size();
        // A failed step ends the listening early and gives a shorter list, which the caller's size
        // check then catches.
        for (int32_t frame = 1; frame <= frames && world.Step(); frame++) {
            const auto sounds = world.TraceOf("sound");
            for (; seen < sounds.size(); seen++) {
                heard.emplace_back(sounds[seen], static_cast<float>(frame) * kFrame);
            }
        }
        return heard;
    }

    worldtest::WorldRun world { Quay(), kBayMap };
};

TEST_F(BayBlastTest, APoundSetsOffTheShowWithItsStepsAtTheirTimes) {
    ASSERT_TRUE(Press());
    EXPECT_EQ(StateOf(kSwitchId), 2);
    EXPECT_TRUE(flags_level_get(kBlastFlag));
    EXPECT_EQ(MoverEnd(414).z, -40.0f) << "the button sinks";
    EXPECT_EQ(MoverEnd(415).z, -40.0f);
    // The pound struck the switch on the last frame played before listening.
    const auto heard = Listen(static_cast<int32_t>(8.0f / kFrame));
    // Each blast sound comes twice; the echoes follow a second apart.
    const std::vector<std::pair<std::string, float>> wanted = {
        { "sound(27)", 0.1f }, { "sound(27)", 0.1f }, { "sound(27)", 0.41f }, { "sound(27)", 0.41f },
        { "sound(27)", 0.71f }, { "sound(27)", 0.71f }, { "sound(26)", 1.0f }, { "sound(26)", 2.0f },
        { "sound(26)", 3.0f },
    };
    std::vector<std::pair<std::string, float>> blast;
    for (const auto& [sound, at] : heard) {
        if (sound == "sound(27)" || sound == "sound(26)") {
            // Shifts the time from the press to the blast's own clock: a sound heard at 3.2 s
            // becomes 0.1 s. Other sounds are ignored.
            blast.emplace_back(sound, at - kBlastStart);
        }
    }
    // Fatal, because the loop below indexes blast by the length of wanted.
    ASSERT_EQ(blast.size(), wanted.size());
    EXPECT_NEAR(blast[0].second, wanted[0].second, 0.15f) << "within a few frames of the press's schedule";
    for (size_t k = 0; k < wanted.size(); k++) {
        EXPECT_EQ(blast[k].first, wanted[k].first) << k;
        // Gaps are measured from the first blast sound, so a late start shifts all of them alike
        // and the tolerance can be tight. For the third sound the gap is 0.41 - 0.1 = 0.31 s.
        EXPECT_NEAR(blast[k].second - blast[0].second, wanted[k].second - wanted[0].second, 0.04f) << k;
    }
    EXPECT_EQ(StateOf(kSwitchId), 3);
    EXPECT_EQ(MoverEnd(411).y, -2000.0f);
    EXPECT_EQ(MoverEnd(416).y, -500.0f);
    EXPECT_EQ(world.TraceOf("camera"), (std::vector<std::string> { "camera(7)", "camera(8)" }));
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("track"), "track(43)"));
}

TEST_F(BayBlastTest, APoundOutsideTheWaitingStateDoesNothing) {
    ASSERT_TRUE(Press());
    ASSERT_TRUE(world.Step(30));
    // This pound lands in the middle of the show and the next one after its end. Both must really
    // strike, or the unchanged counts would prove nothing.
    ASSERT_TRUE(Press());
    ASSERT_TRUE(world.Step(8 * 30));
    ASSERT_EQ(StateOf(kSwitchId), 3);
    ASSERT_TRUE(Press());
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(StateOf(kSwitchId), 3);
    // The trace is not cleared between the pounds, so these totals cover all three.
    EXPECT_EQ(worldtest::CountOf(world.TraceOf("track"), "track(43)"), 1u);
    EXPECT_EQ(world.TraceOf("camera").size(), 2u);
}

TEST_F(BayBlastTest, ReEnteringAfterTheBlastPlacesEveryPartSilently) {
    // The flag is set before the map is entered again, so the switch finds it at its start. This
    // relies on the level flag outlasting a change to the same map.
    world.game.OnGameThread([] { flags_level_set(kBlastFlag, 1); });
    ASSERT_TRUE(world.ChangeMap(kBayMap));
    // Drops what was traced before and during the map change; the silence checked below is that of
    // the five frames that follow.
    world.ClearTrace();
    ASSERT_TRUE(world.Step(5));
    EXPECT_EQ(StateOf(kSwitchId), 3);
    EXPECT_EQ(MoverEnd(411).y, -2000.0f);
    EXPECT_EQ(MoverEnd(416).y, -500.0f);
    EXPECT_EQ(MoverEnd(414).z, -40.0f);
    EXPECT_EQ(MoverEnd(415).z, -40.0f);
    EXPECT_TRUE(world.TraceOf("sound").empty());
    EXPECT_TRUE(world.TraceOf("camera").empty());
}

TEST_F(BayBlastTest, TheFlagSetWhileWaitingPlacesThePartsAtOnce) {
    // Here the map is not reloaded: the switch already waits in state 1 and has to notice the flag
    // by itself within two frames, without a pound.
    world.game.OnGameThread([] { flags_level_set(kBlastFlag, 1); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(StateOf(kSwitchId), 3);
    EXPECT_EQ(MoverEnd(411).y, -2000.0f);
    EXPECT_TRUE(world.TraceOf("camera").empty());
}

} // namespace

}  // namespace bay_blast_test
