// Trigger dispatch: a warp trigger fires on the first frame of a contact and again
// only after a frame without one; event triggers and other kinds raise no warp, and
// trigger 72 plays the node effect its selector names.
#include "WarpsFixture.h"
#include "core1/init.h"
#include "core2/fx/particle.h"
#include "core2/map/world_reset.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace warp_trigger_test {

namespace {

struct Dispatch {
    int32_t id;
    int32_t code;
};

std::vector<Dispatch> sDispatches;

void RecordDispatch(void* record) {
    const auto* event = static_cast<WarpDispatchArgs*>(record);
    sDispatches.push_back({ event->trigger, event->returnToLair });
}

class WarpTriggerTest : public qztest::WarpsTest {
  protected:
    void SetUp() override {
        WarpsTest::SetUp();
        sDispatches.clear();
        EventSystemRegisterListener(PortEventIds::OnWarpDispatch, RecordDispatch, EVENT_PRIORITY_NORMAL, __FILE__,
                                    __LINE__);
        StepFrames(5);
    }

    // Touches the node on each frame whose entry is true; answers the frames fired on.
    std::vector<int> Touch(NodeProp* node, const std::vector<bool>& contact) {
        std::vector<int> fired;
        for (size_t frame = 0; frame < contact.size(); frame++) {
            const size_t before = sDispatches.size();
            if (contact[frame]) {
                warp_dispatch_trigger(node, nullptr, 0);
            }
            if (sDispatches.size() != before) {
                fired.push_back(static_cast<int>(frame));
            }
            StepFrames(1);
        }
        return fired;
    }
};

TEST_F(WarpTriggerTest, FiresOnceForAContactAndAgainAfterAFrameWithout) {
    struct Case {
        std::vector<bool> contact;
        std::vector<int> fired;
    };
    const Case cases[] = {
        { { true, true, true, true }, { 0 } },
        { { true, false, true }, { 0, 2 } },
        { { true, true, false, true, true }, { 0, 3 } },
        { { false, true, false, false, true }, { 1, 4 } },
    };
    for (const Case& c : cases) {
        NodeProp node = Node(3, 5);
        EXPECT_EQ(Touch(&node, c.contact), c.fired);
    }
}

TEST_F(WarpTriggerTest, TheDispatchCarriesTheWarpIdAndNoReturnCode) {
    NodeProp node = Node(3, 301);
    warp_dispatch_trigger(&node, nullptr, 0);
    ASSERT_EQ(sDispatches.size(), 1u);
    EXPECT_EQ(sDispatches[0].id, 301);
    EXPECT_EQ(sDispatches[0].code, -1);
    EXPECT_EQ(node.spawnWord, static_cast<uint32_t>(game_frame_count()));
}

TEST_F(WarpTriggerTest, TriggerSeventyTwoPlaysTheEffectItsSelectorNames) {
    struct Case {
        uint16_t selector;
        int32_t emitters;
    };
    // Selector 52 is the bouncing sparkle burst; 7 names no effect.
    for (const Case& c : { Case { 52, 1 }, Case { 7, 0 } }) {
        SCOPED_TRACE(c.selector);
        NodeProp node = Node(3, 72);
        node.flags = static_cast<uint16_t>((node.flags & ~0x1FFu) | c.selector);
        const int32_t before = particle_emitters_count();
        warp_dispatch_trigger(&node, nullptr, 0);
        EXPECT_EQ(particle_emitters_count() - before, c.emitters);
        particle_emitters_free_all();
        StepFrames(2);
    }
}

TEST_F(WarpTriggerTest, OtherKindsAreNoWarps) {
    for (int32_t kind : { 0, 2, 4, 5, 6, 63 }) {
        // Event ids beyond the event table are ignored too.
        for (int32_t id : { 5, 22, 42, 70, 250, 251, 1000 }) {
            NodeProp node = Node(kind, id);
            warp_dispatch_trigger(&node, nullptr, 0);
            EXPECT_EQ(node.spawnWord, 0u);
        }
    }
    EXPECT_TRUE(sDispatches.empty());
}

TEST_F(WarpTriggerTest, EventTriggerIdsMapOntoCameraAndNodeNumbers) {
    EXPECT_EQ(warp_camera_index(22), 0);
    EXPECT_EQ(warp_camera_index(41), 19);
    EXPECT_EQ(warp_camera_node(22), 226);
    EXPECT_EQ(warp_node_prop_id(22), 435);
}

} // namespace

}  // namespace warp_trigger_test
