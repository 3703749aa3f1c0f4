// The peak's kinds: the forty-eight kinds the world files at its map starts, in order,
// the flag that shares its model with two others, and the bears that act only while
// they stand on a path.
#include "FiledKinds.h"
#include "PeakWorld.h"

#include "core2/actor/spawnable.h"
#include "core2/map/mapspecificflags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace peak_kinds_test {

namespace {

using peaktest::kPeakMap;

// The smallest map these cases can boot: flat ground with one entry point at the origin and no
// actors placed, so the cases using it depend only on what the world itself files or spawns.
std::shared_ptr<qztest::WorldKitMap> Flat() {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    return kit;
}

// {marker kind, actor id, initial state, spawn flags}, in filing order.
const std::vector<std::array<uint32_t, 4>> kRows = {
    { 185, 278, 1, 0x600 },     { 292, 352, 1, 0x2A },      { 293, 353, 1, 0x180084 },  { 294, 354, 1, 0x180084 },
    { 151, 200, 1, 0x2002E },   { 506, 490, 1, 0x100 },     { 507, 491, 1, 0x100 },     { 508, 492, 1, 0x100 },
    { 512, 818, 1, 0x2100C },   { 513, 819, 1, 0x2100C },   { 514, 820, 1, 0x2100C },   { 515, 821, 1, 0x2100C },
    { 516, 822, 1, 0x408 },     { 517, 823, 1, 0x100006C }, { 186, 351, 1, 0x20400 },   { 518, 824, 1, 0x4 },
    { 519, 825, 1, 0x444 },     { 520, 826, 1, 0x8 },       { 521, 827, 1, 0x8 },       { 522, 828, 1, 0x8 },
    { 59, 385, 0, 0x0 },        { 60, 386, 0, 0x20 },       { 523, 499, 1, 0x80108 },   { 524, 500, 1, 0x44 },
    { 525, 829, 1, 0xA8 },      { 526, 830, 1, 0x8000400 }, { 527, 831, 1, 0x108 },     { 581, 851, 0, 0x0 },
    { 528, 832, 0, 0x20000 },   { 502, 486, 0, 0x0 },       { 583, 853, 0, 0x40 },      { 584, 854, 0, 0x40 },
    { 585, 855, 0, 0x40 },      { 586, 856, 0, 0x40 },      { 541, 553, 1, 0x400 },     { 649, 944, 1, 0x400 },
    { 543, 555, 1, 0x400 },     { 544, 556, 1, 0x400 },     { 545, 557, 1, 0x404 },     { 546, 558, 1, 0x404 },
    { 547, 559, 1, 0x404 },     { 587, 861, 1, 0x20004 },   { 588, 862, 1, 0x4 },       { 589, 863, 1, 0x20004 },
    { 590, 864, 1, 0x20004 },   { 573, 595, 1, 0x400 },     { 574, 596, 1, 0x400 },     { 646, 942, 1, 0x400 },
};

TEST(PeakKindsTest, TheFortyEightKindsAreFiledInOrderAtEveryMapStartOfTheWorld) {
    // The loop below runs over kRows, so a row dropped from the table would go unnoticed without
    // this count.
    ASSERT_EQ(kRows.size(), 48u);
    worldtest::WorldRun world(Flat(), kPeakMap);
    ASSERT_TRUE(world.Boot());
    const auto filed = worldtest::FiledKinds();
    // row[1] is the actor id, and 278 is the first row of kRows. Searching from the back finds its
    // latest filing, so an earlier filing of the same list is passed over.
    const auto first = std::find_if(filed.rbegin(), filed.rend(), [](const auto& row) { return row[1] == 278; });
    ASSERT_NE(first, filed.rend());
    // Turns the distance from the back into an index from the front: with 100 rows filed and the
    // match 47 steps from the back, start is 100 - 1 - 47 = 52, which leaves exactly 48 rows.
    const auto start = filed.size() - 1 - static_cast<size_t>(first - filed.rbegin());
    // Keeps filed[start + n] within bounds. Rows filed after the forty-eight are allowed, but one
    // slipped in between them shifts the rest and fails the comparison.
    ASSERT_GE(filed.size() - start, kRows.size());
    for (size_t n = 0; n < kRows.size(); n++) {
        EXPECT_EQ(filed[start + n], kRows[n]) << "row " << n + 1;
    }
}

TEST(PeakKindsTest, ActorFiveFiftyEightIsTheFlagOfMarkerKindFiveFortySix) {
    worldtest::WorldRun world(Flat(), kPeakMap);
    ASSERT_TRUE(world.Boot());
    const ActorDescriptor* flag = nullptr;
    // Starts as true so that only a spawn that really returned null can satisfy the last check.
    bool strangerSpawned = true;
    world.game.OnGameThread([&] {
        const Vec3i at = { 900, 0, 900 };
        // A failed spawn leaves flag null, which the ASSERT_NE after the steps reports before the
        // descriptor is read.
        if (ActorRecord* actor = spawnable_spawn(558, &at, 0)) {
            flag = actor->descriptor;
        }
        strangerSpawned = spawnable_spawn(637, &at, 0) != nullptr;
    });
    ASSERT_TRUE(world.Step(2));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->markerKind, 546);
    EXPECT_EQ(flag->modelId, 1222);
    EXPECT_EQ(flag->update, race_flag_update);
    EXPECT_FLOAT_EQ(actor_find_by_id(558)->pitch, 2.0f);
    EXPECT_FALSE(strangerSpawned) << "a kind of another world spawns nothing here";
}

// The parameter tells whether the racer comes with the course or is spawned alone at the origin.
class PeakPathOnlyTest : public testing::TestWithParam<bool> {};

// Racing Tundry files an empty update: off a path he never comes to life (he would
// otherwise make the race-1 sled available at once).
TEST_P(PeakPathOnlyTest, TheRacingBearActsOnlyOnAPath) {
    const bool onPath = GetParam();
    peaktest::Course course;
    course.racer = onPath;
    auto kit = peaktest::CourseKit(course);
    if (!onPath) {
        kit->Spawn(peaktest::kRacer, { 0, 0, 0 });
    }
    worldtest::WorldRun world(kit, kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    // The racer has to exist in both runs; otherwise an unset flag 4 could simply mean that he was
    // missing.
    ASSERT_NE(peaktest::Racer(), nullptr);
    // One check serves both runs: flag 4 has to be set on the path and clear off it.
    EXPECT_EQ(flags_map_get(4), onPath);
}

INSTANTIATE_TEST_SUITE_P(Placement, PeakPathOnlyTest, testing::Bool());

} // namespace

}  // namespace peak_kinds_test
