/*
 * Pins the values that four lookup modules answer: camera zone parameters, jump presets, surface
 * kinds and model option lists. The camera and surface tests pass a key and compare the result,
 * including keys that fall back to a default. Jump presets are selected first and then read
 * through getters, so there the order of the cases matters. The model option test owns the list it
 * creates and frees it at the end.
 */
#include "core1/heap.h"
#include "core2/world/camzoneparams.h"
#include "core2/zv/jumpparams.h"
#include "core2/model/modelopts.h"
#include "core2/world/surfacekind.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace level_tables_test {

namespace {

using Params = std::array<float, CAMZONE_PARAM_COUNT>;

// The row expected wherever an overlay is unknown or has no entry of its own for the zone in most
// cases below.
const Params kStandard = { 550, 600, 175, 850, 900, 375, 1100, 1150, 675 };

TEST(CamZoneParamsTest, EachOverlayAnswersItsZonesAndItsEndRowForTheRest) {
    struct Case {
        int32_t overlay;
        int32_t map;
        int32_t zone;
        Params params;
    };
    // The same map and zone can differ by overlay: map 2, zone 1 is standard for overlay 0 but
    // starts at 800 for overlay 6. Overlay 99 has no table of its own, and zone 3 of map 7 shows a
    // zone falling back within overlay 5.
    const Case cases[] = {
        { 0, 2, 1, kStandard },
        { 9, 2, 1, kStandard },
        { 99, 13, 5, kStandard },
        { 6, 2, 1, { 800, 850, 550, 950, 1000, 750, 1100, 1150, 1050 } },
        { 6, 2, 2, kStandard },
        { 5, 143, 0, { 375, 425, 175, 525, 575, 575, 675, 725, 975 } },
        { 5, 7, 1, { 700, 750, 450, 850, 900, 750, 1000, 1050, 1050 } },
        { 5, 7, 3, kStandard },
        { 2, 11, 1, { 650, 700, 275, 875, 925, 475, 1100, 1150, 675 } },
        { 7, 13, 2, { 550, 600, 175, 750, 800, 475, 950, 1000, 750 } },
        { 13, 1, 0, { 550, 600, 150, 850, 900, 375, 1100, 1150, 675 } },
        { 4, 18, 1, { 550, 600, 175, 750, 800, 575, 950, 1000, 975 } },
        { 10, 69, 1, { 800, 850, 550, 950, 1000, 800, 1100, 1150, 1050 } },
        { 10, 70, 2, { 550, 600, 225, 850, 900, 425, 1100, 1150, 675 } },
        { 8, 49, 3, { 550, 600, 350, 675, 725, 725, 800, 850, 1100 } },
        { 3, 27, 2, { 550, 600, 200, 750, 800, 325, 950, 1000, 450 } },
        { 3, 11, 1, kStandard },
        { 11, 1, 1, { 800, 850, 375, 950, 1000, 525, 1100, 1150, 675 } },
        { 14, 144, 0, { 600, 650, 200, 1200, 1300, 325, 1800, 1900, 450 } },
        { 14, 144, 3, { 0, 550, 600, 175, 850, 900, 375, 1100, 1150 } },
    };
    for (const Case& c : cases) {
        // Zeroed for each case, so values left from the previous lookup can't make a failed one
        // pass.
        Params params = {};
        camzone_params_lookup(camzone_params_table_for(c.overlay), c.map, c.zone, params.data());
        EXPECT_EQ(params, c.params) << "overlay " << c.overlay << " map " << c.map << " zone " << c.zone;
    }
}

TEST(CamZoneParamsTest, WithoutALevelOverlayTheDefaultTableAnswers) {
    // The selection has to come before camzone_params_get, which is given a zone but no table.
    camzone_params_select();
    Params params = {};
    camzone_params_get(1, params.data());
    EXPECT_EQ(params, kStandard);
}

TEST(JumpParamsTest, SelectingAPresetSetsWhatTheGettersRead) {
    struct Case {
        int32_t id;
        int32_t flag;
        float velocity;
        float gravity;
        float limit;
    };
    // The rows must stay in this order. Ids 0 and 17 are expected to show the values of id 16, the
    // last preset selected before them.
    const Case cases[] = {
        { 1, 1, 510, -1200, 200 },
        { 2, 1, 600, -1500, 300 },
        { 5, 1, 510, -1200, 300 },
        { 12, 1, 600, -1500, 500 },
        { 13, 2, 300, -1200, 0 },
        { 14, 3, 300, -1200, 0 },
        { 15, 1, 300, -1200, 0 },
        { 16, 3, 300, -1200, 0 },
        // Ids without a preset keep the last selection.
        { 0, 3, 300, -1200, 0 },
        { 17, 3, 300, -1200, 0 },
    };
    for (const Case& c : cases) {
        jump_params_select(c.id);
        EXPECT_EQ(jump_params_flag_get(), c.flag) << c.id;
        EXPECT_EQ(jump_params_velocity_get(), c.velocity) << c.id;
        EXPECT_EQ(jump_params_gravity_get(), c.gravity) << c.id;
        EXPECT_EQ(jump_params_limit_get(), c.limit) << c.id;
    }
}

// Bits 8 to 12 form an index from 0 to 31; from index 10 on the kind is 1. The three maps, one of
// them 999, must agree.
TEST(SurfaceKindTest, FlagsWithBitThirtyOneNameTheirKindWhateverTheMap) {
    const int32_t kinds[32] = { 1, 10, 9, 6, 5, 3, 7, 8, 2, 11, 1, 1, 1, 1, 1, 1,
                                1, 1,  1, 1, 1, 1, 1, 1, 1, 1,  1, 1, 1, 1, 1, 1 };
    for (uint32_t value = 0; value < 32; value++) {
        for (int32_t map : { 0, 27, 999 }) {
            EXPECT_EQ(map_surface_kind_get(map, 0x80000000u | (value << 8)), kinds[value]) << value;
        }
    }
    // Bits outside 8 to 12 do not change the kind.
    EXPECT_EQ(map_surface_kind_get(1, 0x80000300u | 0x7FFFE0FFu), 6);
}

TEST(SurfaceKindTest, OtherFlagsPickOneOfTheMapsFiveKinds) {
    struct Case {
        int32_t map;
        uint32_t flags;
        int32_t kind;
    };
    // For map 27 the bits 0x200, 0x400, 0x800 and 0x1000 pick kinds 7, 6, 12 and 5. When several
    // are set the highest wins: 0x1A00 gives 5 and 0xC00 gives 12. Maps 0 and 999 answer 1 even
    // with a bit set.
    const Case cases[] = {
        { 27, 0, 1 },      { 27, 0x200, 7 },  { 27, 0x400, 6 }, { 27, 0x800, 12 }, { 27, 0x1000, 5 },
        { 27, 0x1A00, 5 }, { 27, 0xC00, 12 }, { 64, 0x600, 5 }, { 13, 0x200, 11 }, { 114, 0x1000, 5 },
        { 999, 0x800, 1 }, { 0, 0x200, 1 },   { 39, 0x100, 3 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map_surface_kind_get(c.map, c.flags), c.kind) << c.map << " " << std::hex << c.flags;
    }
}

// Entry n is stored at list[n - 1], and 255 means unset, so clearing an entry writes 255 rather
// than 0.
TEST(ModelOptsTest, EntriesAreNumberedFromOneAndStartUnset) {
    qztest::LogCapture log;
    uint8_t* list = modelopts_create();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(list, list + MODELOPTS_COUNT), std::vector<uint8_t>(MODELOPTS_COUNT, 255));
    modelopts_set_entry(list, 1, 4);
    modelopts_set_entry(list, 16, 2);
    EXPECT_EQ(list[0], 4);
    EXPECT_EQ(list[15], 2);
    modelopts_clear_entry(list, 1);
    EXPECT_EQ(list[0], 255);

    // Entry 0 would land one byte before the list and entry 17 one past its end. These two and -3
    // are each logged and dropped, which makes the three errors counted below.
    modelopts_set_entry(list, 0, 9);
    modelopts_set_entry(list, 17, 9);
    modelopts_clear_entry(list, -3);
    // Covers entries 2 to 15, leaving out entry 16, which still holds its 2.
    EXPECT_EQ(std::vector<uint8_t>(list + 1, list + 15), std::vector<uint8_t>(14, 255));
    EXPECT_TRUE(log.Has(spdlog::level::err, "[modelopts] entry 17 is outside 1..16; ignored"));
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "[modelopts] entry"), 3u);
    // The list must still be allocated when it is applied; the caller then releases it with
    // heap_free.
    modelopts_apply(list);
    heap_free(list);
}

} // namespace

}  // namespace level_tables_test
