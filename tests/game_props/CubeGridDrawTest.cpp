/*
 * Draws a small grid from chosen camera places and checks which cubes come out drawn. Listeners on
 * two port events do the observing: one records the cube range of a draw, the other can replace
 * the draw width. Each fixture test places the camera, updates the frustum, draws once through the
 * grid and then reads the drawn bits, which describe the latest draw. The linked-cube table has to
 * be built after its nodes are added and before the draw that relies on it. The order tests at the
 * end need no grid and only record the visits of the two walks.
 */
#include "PropGridFixture.h"

#include "core1/screen.h"
#include "core1/viewport.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace cube_grid_draw_test {

namespace {

using Cell = std::array<int32_t, 3>;

// Both corners are inclusive cube coordinates, so a full axis of the 11-wide grid reads 0 to 10.
struct RangeSeen {
    Cell lo;
    Cell hi;
};

std::vector<RangeSeen> sRanges;
// A negative value leaves the width the event came with. Zero or more is written over it in
// SetWidth, so a test changes the width by setting this before it draws.
int32_t sWidth = -1;

void RecordRange(void* record) {
    const auto* args = static_cast<CubeDrawRangeArgs*>(record);
    sRanges.push_back({ { args->minCube[0], args->minCube[1], args->minCube[2] },
                        { args->maxCube[0], args->maxCube[1], args->maxCube[2] } });
}

void SetWidth(void* record) {
    auto* args = static_cast<DrawDistanceCubeWidthArgs*>(record);
    if (sWidth >= 0) {
        *args->width = sWidth;
    }
}

// An 11 x 1 x 11 grid of cubes 0..10 with one prop in every cube.
class CubeDrawTest : public qztest::PropGridTest {
  protected:
    void SetUp() override {
        PropGridTest::SetUp();
        screen_reset_rect();
        viewport_init();
        // Records live at file scope and would carry over from one test to the next, so they are
        // reset before the listeners can run.
        sRanges.clear();
        sWidth = -1;
        EventSystemRegisterListener(PortEventIds::CubeDrawRange, RecordRange, EVENT_PRIORITY_NORMAL, __FILE__,
                                    __LINE__);
        EventSystemRegisterListener(PortEventIds::DrawDistanceCubeWidth, SetWidth, EVENT_PRIORITY_NORMAL, __FILE__,
                                    __LINE__);
        Grid({ 0, 0, 0 }, { 10, 0, 10 });
        for (int32_t x = 0; x <= 10; x++) {
            for (int32_t z = 0; z <= 10; z++) {
                AddProp(At(x, 0, z), PROP_FLAG_VISIBLE);
            }
        }
    }

    // Camera at the centre of cube (x, 0, z) with the rotation; draws one frame.
    void DrawFrom(int32_t x, int32_t z, float pitch, float yaw) {
        // DrawFrom(5, 10, ...) puts the camera at (5500, 500, 10500), half a cube from every face
        // of its cube.
        viewport_position_set_xyz(x * 1000.0f + 500.0f, 500.0f, z * 1000.0f + 500.0f);
        viewport_rotation_set_xyz(pitch, yaw, 0.0f);
        // The frustum is brought up to date after both setters, so the draw sees the new camera
        // and not the one of the previous call.
        viewport_update_frustum();
        cubegrid_draw_visible(nullptr, nullptr, nullptr);
    }

    bool Drawn(int32_t x, int32_t z) { return cubegrid_cube_drawn(cubegrid_cube_index_of(At(x, 0, z))); }
};

// The camera stands in cube 5 on both axes, and the cut runs along the axis nearest to the view.
// Yaw 0 looks towards lower z and keeps z from 0 to 5, yaw 90 looks towards lower x. The camera's
// own row stays in the range. Yaw 60 is cut like 90, and -90 like 270.
TEST_F(CubeDrawTest, TheHalfBehindTheCameraIsCut) {
    struct Case {
        float pitch;
        float yaw;
        Cell lo;
        Cell hi;
    };
    for (const Case& c : {
             Case { 0, 0, { 0, 0, 0 }, { 10, 0, 5 } },
             Case { 0, 360, { 0, 0, 0 }, { 10, 0, 5 } },
             Case { 0, 180, { 0, 0, 5 }, { 10, 0, 10 } },
             Case { 0, 90, { 0, 0, 0 }, { 5, 0, 10 } },
             Case { 0, 270, { 5, 0, 0 }, { 10, 0, 10 } },
             Case { 0, -90, { 5, 0, 0 }, { 10, 0, 10 } },
             Case { 0, 60, { 0, 0, 0 }, { 5, 0, 10 } },
             Case { 90, 0, { 0, 0, 0 }, { 10, 0, 5 } },
             // Looking steeply: the cut keeps one more cube on the low side.
             Case { 270, 270, { 4, 0, 0 }, { 10, 0, 10 } },
             Case { 270, 180, { 0, 0, 4 }, { 10, 0, 10 } },
         }) {
        // Emptying the list lets the size check prove that one draw announces exactly one range.
        sRanges.clear();
        DrawFrom(5, 5, c.pitch, c.yaw);
        ASSERT_EQ(sRanges.size(), 1u);
        EXPECT_EQ(sRanges[0].lo, c.lo) << c.pitch << " " << c.yaw;
        EXPECT_EQ(sRanges[0].hi, c.hi) << c.pitch << " " << c.yaw;
    }
}

TEST_F(CubeDrawTest, AtYawZeroNoRowBehindTheCameraIsDrawn) {
    DrawFrom(5, 5, 0, 0);
    // If nothing were drawn, the checks of the rows behind would pass as well, so at least one
    // cube of row 2, ahead of the camera, must be drawn.
    bool anyAhead = false;
    for (int32_t x = 0; x <= 10; x++) {
        for (int32_t z = 6; z <= 10; z++) {
            EXPECT_FALSE(Drawn(x, z)) << x << " " << z;
        }
        anyAhead = anyAhead || Drawn(x, 2);
    }
    EXPECT_TRUE(anyAhead);
}

// Distance is counted in cubes from the camera's row at z = 10. With the width left alone, row 6
// is 4 away and drawn, row 5 is 5 away and not. With a width of 8 the limit moves to row 2.
TEST_F(CubeDrawTest, OnlyCubesWithinTheDrawWidthAreDrawn) {
    DrawFrom(5, 10, 0, 0);
    EXPECT_TRUE(Drawn(5, 6));
    EXPECT_FALSE(Drawn(5, 5));
    EXPECT_FALSE(Drawn(5, 2));
    sWidth = 8;
    DrawFrom(5, 10, 0, 0);
    EXPECT_TRUE(Drawn(5, 2));
    EXPECT_FALSE(Drawn(5, 1));
}

TEST_F(CubeDrawTest, ARangeWiderThanTheGridIsKeptToIt) {
    // Around z = 10 this width reaches far past row 0, so the range has to be cut to the grid
    // before cubes are looked up; the farthest row must still be drawn.
    sWidth = 1000;
    DrawFrom(5, 10, 0, 0);
    EXPECT_TRUE(Drawn(5, 0));
}

TEST_F(CubeDrawTest, ALinkedCubeIsDrawnWhileTheCameraStandsInItsPartner) {
    AddNode(At(5, 0, 2), Spawn(617, { 5500, 500, 2500 }, false));
    AddNode(At(5, 0, 10), Spawn(616, { 5500, 500, 10500 }, false));
    AddNode(At(8, 0, 10), Spawn(618, { 8500, 500, 10500 }, false)); // partner of nothing here
    cubegrid_build_linked_cubes();
    const int32_t* table = nullptr;
    int32_t length = 0;
    cubegrid_linked_table_get(&table, &length);
    // Indexes count x first, then rows of 11 along z, so (5, 0, 2) is 27 and (5, 0, 10) is 115,
    // and the table reads 27, 1, 115. The node with id 618 adds nothing to it.
    ASSERT_EQ(length, 3);
    EXPECT_EQ(table[0], cubegrid_cube_index_of(At(5, 0, 2)));
    EXPECT_EQ(table[1], 1);
    EXPECT_EQ(table[2], cubegrid_cube_index_of(At(5, 0, 10)));

    // Row 2 is 8 cubes away and outside the width seen in the test above, so only the link can
    // have it drawn.
    DrawFrom(5, 10, 0, 0);
    EXPECT_TRUE(Drawn(5, 2));
    EXPECT_FALSE(Drawn(5, 3)); // outside the draw width, not linked
    // One cube beside the partner the link no longer counts, and the same cube is left out again.
    DrawFrom(4, 10, 0, 0);
    EXPECT_FALSE(Drawn(5, 2));
}

TEST_F(CubeDrawTest, AnAlwaysActiveNodeMakesNoLinkedEntry) {
    // The nodes are those of the previous test except for the last argument of this one, which
    // alone empties the table.
    AddNode(At(5, 0, 2), Spawn(617, { 5500, 500, 2500 }, true));
    AddNode(At(5, 0, 10), Spawn(616, { 5500, 500, 10500 }, false));
    cubegrid_build_linked_cubes();
    const int32_t* table = nullptr;
    int32_t length = 0;
    cubegrid_linked_table_get(&table, &length);
    EXPECT_EQ(length, 0);
}

TEST_F(CubeDrawTest, CubesOfLargeGridsKeepTheirDrawnBit) {
    Grid({ 0, 0, 0 }, { 14, 14, 14 }); // 3375 cubes
    AddProp(At(7, 7, 13), PROP_FLAG_VISIBLE);
    // The index is 7 + 7 x 15 + 13 x 225 = 3037, so the drawn bits have to reach that far. The
    // camera stands one cube behind it, in z row 14.
    ASSERT_GE(cubegrid_cube_index_of(At(7, 7, 13)), 2912);
    viewport_position_set_xyz(7500.0f, 7500.0f, 14500.0f);
    viewport_rotation_set_xyz(0.0f, 0.0f, 0.0f);
    viewport_update_frustum();
    cubegrid_draw_visible(nullptr, nullptr, nullptr);
    EXPECT_TRUE(cubegrid_cube_drawn(cubegrid_cube_index_of(At(7, 7, 13))));
}

std::vector<Cell> sVisits;

void RecordVisit(int32_t x, int32_t y, int32_t z, void*) {
    sVisits.push_back({ x, y, z });
}

// With the camera at 2 on an axis from 0 to 4, the low side gives 0, 1, then the high side 4, 3,
// and 2 closes the walk. On either side farther cubes come before nearer ones.
TEST(CubeDrawOrder, EachAxisRunsUpToTheCameraThenDownToItSoTheCameraCubeComesLast) {
    const int32_t lo[3] = { 0, 0, 0 }, hi[3] = { 4, 0, 0 }, c[3] = { 2, 0, 0 };
    sVisits.clear();
    cubegrid_draw_order_a(lo, hi, c, RecordVisit, nullptr);
    const std::vector<Cell> expected = { { 0, 0, 0 }, { 1, 0, 0 }, { 4, 0, 0 }, { 3, 0, 0 }, { 2, 0, 0 } };
    EXPECT_EQ(sVisits, expected);
}

TEST(CubeDrawOrder, OrderAVariesZInnermostAndOrderBX) {
    // The camera sits at the high end of y and the low end of x and z, so y runs 0, 1 while x and
    // z run 1, 0. In both orders y is outermost; only the nesting of x and z is swapped.
    const int32_t lo[3] = { 0, 0, 0 }, hi[3] = { 1, 1, 1 }, c[3] = { 0, 1, 0 };
    sVisits.clear();
    cubegrid_draw_order_a(lo, hi, c, RecordVisit, nullptr);
    const std::vector<Cell> a = { { 1, 0, 1 }, { 1, 0, 0 }, { 0, 0, 1 }, { 0, 0, 0 },
                                  { 1, 1, 1 }, { 1, 1, 0 }, { 0, 1, 1 }, { 0, 1, 0 } };
    EXPECT_EQ(sVisits, a);
    sVisits.clear();
    cubegrid_draw_order_b(lo, hi, c, RecordVisit, nullptr);
    const std::vector<Cell> b = { { 1, 0, 1 }, { 0, 0, 1 }, { 1, 0, 0 }, { 0, 0, 0 },
                                  { 1, 1, 1 }, { 0, 1, 1 }, { 1, 1, 0 }, { 0, 1, 0 } };
    EXPECT_EQ(sVisits, b);
}

} // namespace

}  // namespace cube_grid_draw_test
