// The map-model descriptor table, the map tint and the game loop's fixed tables.
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/map/mapmodel.h"

#include <gtest/gtest.h>

#include <array>

namespace map_model_test {

namespace {

// One expected row of the descriptor table. The map id is both the lookup key and, in the suite
// below, the name of the test instance.
struct DescriptorCase {
    int32_t map;
    int16_t opaque;
    int16_t translucent;
    std::array<int16_t, 3> minAdjust;
    std::array<int16_t, 3> maxAdjust;
    float scale;
};

class DescriptorTable : public testing::TestWithParam<DescriptorCase> {};

TEST_P(DescriptorTable, RowOfTheMap) {
    const DescriptorCase& expected = GetParam();
    const MapModelDesc* row = mapmodel_desc_find(expected.map);
    // A missing row ends the test here, since the checks below read through the pointer.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->map, expected.map);
    EXPECT_EQ(row->opaqueAsset, expected.opaque);
    EXPECT_EQ(row->translucentAsset, expected.translucent);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(row->minAdjust[i], expected.minAdjust[i]) << "axis " << i;
        EXPECT_EQ(row->maxAdjust[i], expected.maxAdjust[i]) << "axis " << i;
    }
    // Compared within a few units in the last place, so 1.6666666f need not match the table's
    // literal bit for bit.
    EXPECT_FLOAT_EQ(row->scale, expected.scale);
}

// Each case runs as its own test, named for example Map151. A map id may appear only once here,
// because gtest rejects duplicate test names.
INSTANTIATE_TEST_SUITE_P(
    Maps, DescriptorTable,
    testing::Values(DescriptorCase { 1, 5327, 5328, { 1, 0, 1 }, { -3, -4, -2 }, 1.0f },
                    DescriptorCase { 31, 5278, 5280, { -1, -1, 1 }, { 1, 1, 1 }, 1.0f },
                    DescriptorCase { 143, 5235, 0, { 0, 0, 0 }, { 0, 0, 0 }, 1.0f },
                    DescriptorCase { 76, 5294, 0, { 0, 0, 0 }, { 0, 0, 0 }, 1.0f },
                    DescriptorCase { 103, 5343, 0, { 0, 0, 0 }, { 0, 0, 0 }, 1.0f },
                    DescriptorCase { 123, 5391, 0, { 0, 0, 0 }, { 0, -1, 0 }, 1.6666666f },
                    DescriptorCase { 138, 5282, 5284, { 0, 0, 0 }, { 0, 0, 0 }, 1.6666666f },
                    DescriptorCase { 140, 5282, 5284, { 0, 0, 0 }, { 0, 0, 0 }, 1.0f },
                    DescriptorCase { 151, 5289, 5285, { 2, 0, -3 }, { 4, 0, -1 }, 1.0f },
                    DescriptorCase { 153, 5279, 5283, { 0, 0, 0 }, { 0, 0, 0 }, 1.0f }),
    [](const testing::TestParamInfo<DescriptorCase>& info) { return "Map" + std::to_string(info.param.map); });

TEST(DescriptorTableEnds, MapsWithoutARowHaveNone) {
    // Covers gaps between rows (3, 4, 8, 9, 15), both sides of the id range (0 and 154) and ids
    // far outside it. The lookup must answer null for them, not a neighbouring row.
    for (int32_t map : { 0, 3, 4, 8, 9, 15, 154, 300, -1 }) {
        EXPECT_EQ(mapmodel_desc_find(map), nullptr) << "map " << map;
    }
}

TEST(DescriptorTableEnds, EveryMapHasAtMostOneRowBeforeTheEnd) {
    // 128 rows; a map listed twice would leave its second row unreachable.
    int rows = 0;
    // Counts ids that find a row: 128 hits in 1 to 153 leave 25 ids without one. Adding or
    // removing a map's row changes the total expected below.
    for (int32_t map = 1; map <= 153; map++) {
        if (const MapModelDesc* row = mapmodel_desc_find(map)) {
            EXPECT_EQ(row->map, map);
            rows++;
        }
    }
    EXPECT_EQ(rows, 128);
}

class MapTintTest : public testing::Test {
  protected:
    // The frame step and the tint are global state that outlives a test, so both are reset before
    // each one.
    void SetUp() override {
        frametime_reset();
        map_tint_reset();
        map_tint_update();
    }
    std::array<int32_t, 3> Tint() {
        std::array<int32_t, 3> rgb {};
        mapmodel_tint_get(rgb.data());
        return rgb;
    }
};

TEST_F(MapTintTest, SetAppliesAtOnceAndStopsAFade) {
    // Left running, this fade to black would pull the colour below 10, 20, 30 at the update
    // further down.
    map_tint_fade(0, 0, 0, 1.0f);
    map_tint_set(10, 20, 30);
    EXPECT_EQ(Tint(), (std::array<int32_t, 3> { 10, 20, 30 }));
    frametime_set_step(0.05f);
    map_tint_update();
    EXPECT_EQ(Tint(), (std::array<int32_t, 3> { 10, 20, 30 }));
}

TEST_F(MapTintTest, FadeMovesLinearlyAndEndsOnTheTargetExactly) {
    map_tint_set(255, 255, 255);
    map_tint_fade(55, 255, 0, 0.1f);
    // Half the fade's 0.1 seconds, so two updates complete it.
    frametime_set_step(0.05f);
    map_tint_update();
    // Halfway, red is 255 - 200 / 2 = 155, green has no distance to cover, and blue is 127.5 with
    // the fraction dropped.
    EXPECT_EQ(Tint(), (std::array<int32_t, 3> { 155, 255, 127 }));
    map_tint_update();
    EXPECT_EQ(Tint(), (std::array<int32_t, 3> { 55, 255, 0 }));
    // The fade has ended: a later set is not overwritten.
    map_tint_set(1, 2, 3);
    map_tint_update();
    EXPECT_EQ(Tint(), (std::array<int32_t, 3> { 1, 2, 3 }));
}

TEST_F(MapTintTest, OverlongStepClampsToTheTarget) {
    map_tint_set(0, 0, 0);
    map_tint_fade(200, 100, 50, 0.01f);
    // Five times the fade's length: without the clamp, red would overshoot to 1000.
    frametime_set_step(0.05f);
    map_tint_update();
    EXPECT_EQ(Tint(), (std::array<int32_t, 3> { 200, 100, 50 }));
}

TEST_F(MapTintTest, FadeOfZeroSecondsIsASet) {
    // No update follows, so the colour must be in place when the call returns.
    map_tint_fade(7, 8, 9, 0.0f);
    EXPECT_EQ(Tint(), (std::array<int32_t, 3> { 7, 8, 9 }));
}

TEST(FixedEntrances, EntranceOneHundredTwentyEightHasTheOnlyRow) {
    // The eight values all differ, so a getter that reads the wrong column fails.
    EXPECT_EQ(map_entrance_param0_get(128), 5530);
    EXPECT_EQ(map_entrance_param1_get(128), 700);
    EXPECT_EQ(map_entrance_param2_get(128), 8648);
    EXPECT_EQ(map_entrance_param3_get(128), 200);
    EXPECT_EQ(map_entrance_x_get(128), 5357);
    EXPECT_EQ(map_entrance_y_get(128), 930);
    EXPECT_EQ(map_entrance_z_get(128), 6481);
    EXPECT_EQ(map_entrance_yaw_get(128), 3);
}

TEST(FixedEntrances, EntrancesWithoutARowAnswerZero) {
    // 127 and 129 sit beside the one real row, which catches a lookup that is off by one or takes
    // the nearest entry.
    for (int32_t entrance : { 0, 127, 129, 255 }) {
        EXPECT_EQ(map_entrance_param0_get(entrance), 0) << entrance;
        EXPECT_EQ(map_entrance_yaw_get(entrance), 0) << entrance;
    }
}

TEST(CarriedActorItems, KnownActorsAndTheRest) {
    // Pairs of actor id and expected item index. 40 and 496 border known ids and must give 0, so
    // matching on a range of ids would fail.
    const std::array<std::pair<int32_t, int32_t>, 9> cases { { { 41, 25 },
                                                               { 42, 24 },
                                                               { 493, 32 },
                                                               { 495, 31 },
                                                               { 497, 33 },
                                                               { 674, 34 },
                                                               { 681, 35 },
                                                               { 40, 0 },
                                                               { 496, 0 } } };
    for (const auto& [actor, item] : cases) {
        EXPECT_EQ(gameloop_actor_item_index(actor), item) << "actor " << actor;
    }
}

} // namespace

}  // namespace map_model_test
