// Walking through the risen first gate: the gate learns its plane from its model's
// reference points 5 to 7 the first time it is on screen, rises, and a change of side
// of that plane inside the pass radius is a pass (track 43, map flag 7, dialog 2687);
// a change of side outside the radius is none.
#include "DesertWorld.h"
#include "PadPlay.h"

#include "core2/map/mapspecificflags.h"

#include <gtest/gtest.h>

namespace desert_gate_pass_test {

namespace {

using deserttest::kValleyMap;

constexpr int32_t kGate = 327;
constexpr int32_t kGateModel = 1000;
// Gate 1's top: it stands sunk on the floor until it rises there.
constexpr Vec3f kGateOne = { 1000.0f, 1100.0f, 0.0f };

// Node 6 is the plane point at the gate's origin, node 5 gives the plane's normal along
// z, and node 7, 1500 above node 6, a pass radius of 1462 (0.95 of its square).
std::shared_ptr<qztest::WorldKitMap> Gates() {
    auto kit = deserttest::Wide();
    kit->Node(deserttest::Numbered(kGate, { 1000, 1100, 0 }, 1));
    for (int32_t n = 2; n <= 5; n++) {
        kit->Node(deserttest::Numbered(kGate, { 1000 * n, 1100, 6000 }, n));
    }
    kit->Draw(kGateModel, { { 5, { 0.0f, 0.0f, 100.0f } }, { 6, { 0.0f, 0.0f, 0.0f } }, { 7, { 0.0f, 1500.0f, 0.0f } } });
    return kit;
}

const ActorRecord* GateOne() {
    const ActorMarker* marker = overlay4_gate_marker(1);
    return marker != nullptr ? marker_get_actor(const_cast<ActorMarker*>(marker)) : nullptr;
}

TEST(DesertGatePassTest, WalkingThroughTheRisenGateInsideItsRadiusIsThePass) {
    worldtest::WorldRun world(Gates(), kValleyMap);
    ASSERT_TRUE(world.Boot());
    worldtest::PadPlay pad(world);
    // In front of the gate, on its -z side, while it comes into view and rises.
    ASSERT_TRUE(pad.WalkTo({ kGateOne.x, 0.0f, -600.0f }, 30.0f, 900));
    ASSERT_TRUE(pad.Face({ kGateOne.x, 0.0f, 0.0f }));
    for (int32_t frame = 0; frame < 120 && (GateOne() == nullptr || GateOne()->position.y < kGateOne.y); frame++) {
        ASSERT_TRUE(world.Step());
    }
    ASSERT_NE(GateOne(), nullptr);
    ASSERT_FLOAT_EQ(GateOne()->position.y, kGateOne.y) << "risen once seen";
    world.ClearTrace();

    // Round the gate 1700 to its side: the plane is crossed outside the radius.
    ASSERT_TRUE(pad.WalkTo({ kGateOne.x + 1700.0f, 0.0f, -600.0f }));
    ASSERT_TRUE(pad.WalkTo({ kGateOne.x + 1700.0f, 0.0f, 600.0f }));
    ASSERT_TRUE(pad.Idle(5));
    EXPECT_TRUE(world.TraceOf("track").empty()) << "no pass outside the radius";
    EXPECT_FALSE(flags_map_get(7));

    // Back through the gate from the +z side.
    ASSERT_TRUE(pad.WalkTo({ kGateOne.x, 0.0f, 600.0f }));
    ASSERT_TRUE(pad.WalkTo({ kGateOne.x, 0.0f, -600.0f }));
    ASSERT_TRUE(pad.Idle(5));
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string> { "track(43)" });
    EXPECT_TRUE(flags_map_get(7)) << "the first pass counted";
    EXPECT_FALSE(flags_map_get(8));
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string> { "dialog(2687)" }) << "piece 70 not yet collected";
    EXPECT_NE(actor_state_get(GateOne()), 1) << "the passed gate goes down";
}

} // namespace

}  // namespace desert_gate_pass_test
