// The mansion's arrival hint (the shared talker, actor 849), which draws nothing of its
// own: standing alone it speaks its hint once half a second after the player arrives and,
// once the hint was read, goes and stays gone on the next arrival; spawned on a path it
// only follows the path (its second update), its own update never running there.
#include "MansionWorld.h"
#include "PadPlay.h"

#include "core2/state/flags_bitfield.h"
#include "support/PathNodes.h"

#include <gtest/gtest.h>

namespace mansion_talker_test {

namespace {

using mansiontest::kMansionMap;

constexpr int32_t kTalker = 849;
constexpr Vec3i kStart = { 600, 0, -1000 };

std::shared_ptr<qztest::WorldKitMap> WithTalker(bool onPath) {
    auto kit = mansiontest::Flat();
    kit->Spawn(kTalker, kStart);
    if (onPath) {
        kit->Node(qztest::KitPathNode(1, 2, { 600, 0, -1000 }))
            .Node(qztest::KitPathNode(2, 3, { 600, 0, 0 }))
            .Node(qztest::KitPathNode(3, 0, { 600, 0, 1000 }));
    }
    return kit;
}

struct TalkerCase {
    const char* name;
    bool onPath;
};

class MansionTalkerTest : public testing::TestWithParam<TalkerCase> {};

TEST_P(MansionTalkerTest, AloneItSpeaksOnceOnAPathItFollows) {
    const bool onPath = GetParam().onPath;
    worldtest::WorldRun world { WithTalker(onPath), kMansionMap };
    ASSERT_TRUE(world.Boot());
    world.ClearTrace();
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ 0.0f, 0.0f, 0.0f }));
    ASSERT_TRUE(pad.Idle(30));
    const ActorRecord* talker = actor_find_by_id(kTalker);
    if (onPath) {
        ASSERT_NE(talker, nullptr);
        EXPECT_EQ(talker->marker->kindWord & MARKER_SEEN, 0u) << "nothing of it is drawn";
        EXPECT_TRUE(world.TraceOf("dialog").empty());
        EXPECT_GT(talker->position.z, static_cast<float>(kStart.z) + 10.0f) << "along its path";
        EXPECT_NEAR(talker->position.x, static_cast<float>(kStart.x), 1.0f);
        return;
    }
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string> { "dialog(2780)" }) << "spoken once";
    EXPECT_TRUE(flags_progress_get(21)) << "read: the kit's dialogs close as they open";
    EXPECT_EQ(talker, nullptr) << "gone once read";
    ASSERT_TRUE(world.ChangeMap(kMansionMap));
    EXPECT_EQ(actor_find_by_id(kTalker), nullptr) << "no hint on the next arrival";
}

INSTANTIATE_TEST_SUITE_P(Cases, MansionTalkerTest,
                         testing::Values(TalkerCase { "Alone", false }, TalkerCase { "OnAPath", true }),
                         [](const testing::TestParamInfo<TalkerCase>& info) { return info.param.name; });

} // namespace

}  // namespace mansion_talker_test
