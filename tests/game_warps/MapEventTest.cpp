// Map events: the map's pace from its pacing node props.
#include "WarpsFixture.h"
#include "core1/vimgr.h"
#include "core2/map/mapevent.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class MapEventTest : public qztest::WarpsTest {
  protected:
    void TearDown() override {
        mapevent_free();
        WarpsTest::TearDown();
    }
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

} // namespace
