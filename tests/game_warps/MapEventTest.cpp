// Map events: the map's pace from its pacing node props, and their per-frame work.
#include "WarpsFixture.h"
#include "corran/Context.h"
#include "core1/joy.h"
#include "core1/vimgr.h"
#include "core2/state/gameloop.h"
#include "core2/map/demo.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapevent.h"
#include "port/OS/OSCont.h"
#include "support/FakeControlDeck.h"

#include <gtest/gtest.h>

#include <vector>

namespace map_event_test {

namespace {

class MapEventTest : public qztest::WarpsTest {
  protected:
    void SetUp() override {
        WarpsTest::SetUp();
        Corran::Context::GetInstance()->InitControlDeck(mDeck);
        pad_init();
    }

    void TearDown() override {
        mapevent_free();
        WarpsTest::TearDown();
    }

    // One controller read with the buttons held on port 0.
    void PadFrame(uint16_t buttons) {
        mDeck->SetPad(0, buttons);
        osContStartReadData(nullptr);
        ASSERT_TRUE(OS_SiService());
        pad_update();
    }

    // Binds the map events to a map holding the node. The first START-skip or next-demo
    // node of a program run unbinds itself at set-up, so the set-up runs twice.
    void LoadMapWith(int32_t nodeId) {
        Grid();
        AddNode(Node(6, nodeId));
        mapevent_init();
        mapevent_free();
        mapevent_init();
    }

    std::shared_ptr<qztest::FakeControlDeck> mDeck = std::make_shared<qztest::FakeControlDeck>();
};

TEST_F(MapEventTest, ThePacingNodesSetTheRetracesPerFrame) {
    struct Case {
        std::vector<int32_t> nodes;
        int32_t retraces;
    };
    const Case cases[] = {
        { {}, 2 },       { { 25 }, 1 },     { { 26 }, 2 },     { { 27 }, 3 },         { { 28 }, 4 },
        { { 29 }, 5 },   { { 26, 28 }, 2 }, { { 28, 26 }, 2 }, { { 29, 25 }, 1 },     { { 27, 29 }, 3 },
        { { 24 }, 2 },   { { 30 }, 2 },
    };
    for (const Case& c : cases) {
        Grid();
        int16_t x = -900;
        for (int32_t id : c.nodes) {
            AddNode(Node(6, id, { x, 0, 0 }));
            x += 600;
        }
        vimgr_min_retraces_set(7);
        mapevent_init();
        EXPECT_EQ(vimgr_min_retraces_get(), c.retraces) << "first node " << (c.nodes.empty() ? 0 : c.nodes[0]);
        mapevent_free();
        cubegrid_free();
    }
}

TEST_F(MapEventTest, APacingNodeThatIsNoCandidateDoesNotCount) {
    Grid();
    // Neither always active nor marked to spawn.
    AddNode(Node(6, 29, { 0, 0, 0 }, false));
    mapevent_init();
    EXPECT_EQ(vimgr_min_retraces_get(), 2);
}

// START on its first held frame: node 394 skips to the intro map, node 24 starts the
// next demo; only while the world is active, and not on later held frames.
TEST_F(MapEventTest, StartOnItsFirstHeldFrameRunsTheBoundEventWhileTheWorldIsActive) {
    struct Case {
        int32_t nodeId;
        bool skipsToIntro;
    };
    for (const Case c : { Case { 394, true }, Case { 24, false } }) {
        SCOPED_TRACE(c.nodeId);
        LoadMapWith(c.nodeId);
        StepFrames(2);
        gameloop_map_target_set(1, 1);
        const int32_t demoPosition = demo_position_get();
        PadFrame(PAD_BIT_START);

        mapevent_set_active(WORLD_STATE_ACTIVE, 3);
        mapevent_update();
        EXPECT_EQ(gameloop_pending_map_get(), 1);
        EXPECT_EQ(demo_position_get(), demoPosition);

        mapevent_set_active(3, WORLD_STATE_ACTIVE);
        mapevent_update();
        EXPECT_EQ(gameloop_pending_map_get() == 32, c.skipsToIntro);
        EXPECT_EQ(demo_position_get() != demoPosition, !c.skipsToIntro);

        // Held on: no second skip.
        gameloop_map_target_set(1, 1);
        const int32_t after = demo_position_get();
        PadFrame(PAD_BIT_START);
        mapevent_update();
        EXPECT_EQ(gameloop_pending_map_get(), 1);
        EXPECT_EQ(demo_position_get(), after);

        PadFrame(0);
        mapevent_free();
        cubegrid_free();
    }
}

// Events without their node prop do nothing on START.
TEST_F(MapEventTest, AnUnboundEventDoesNotRun) {
    LoadMapWith(30);
    StepFrames(2);
    gameloop_map_target_set(1, 1);
    const int32_t demoPosition = demo_position_get();
    PadFrame(PAD_BIT_START);
    mapevent_set_active(3, WORLD_STATE_ACTIVE);
    mapevent_update();
    EXPECT_EQ(gameloop_pending_map_get(), 1);
    EXPECT_EQ(demo_position_get(), demoPosition);
}

} // namespace

}  // namespace map_event_test
