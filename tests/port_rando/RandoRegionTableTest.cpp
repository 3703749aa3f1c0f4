// The region table: how a world builder's entries become a region, the world units'
// registration, and the shape of the worlds' regions.
#include "LogicFixture.h"

#include "port/InitRegistry.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoRuleLanguage.h"

#include <set>
#include <string>

namespace rando_region_table_test {

namespace {

using RandoRegionTableTest = LogicTest;

// Checks the region table from three sides: what the builder does with repeated entries, whether
// the units that fill the table are filed for start-up, and whether the filled table matches a
// hand-written list of shapes. The tests read and write one shared table, so a test that changes
// it has to leave it as it was found. The scratch region is erased after use, and building the
// worlds again must give back the same regions. The expected counts in Worlds() are therefore
// compared with the worlds' own regions alone.
constexpr int32_t kScratchRegion = 0; // no world uses region 0

// Each repeated entry is given a rule that differs from its twin, so the stored one can be told
// apart. Exits and locations are kept by id and drop the later entry, while events form a list in
// which both stay in order.
TEST_F(RandoRegionTableTest, TheFirstEntryOfAnIdWinsAndEveryEventIsKept) {
    RandoRegionBuilder("Scratch", 7)
        .Exit(3, RANDO_RULE(true))
        .Exit(3, RANDO_RULE(CAN_ATTACK))
        .Event(5, [] { return false; })
        .Event(5, [] { return true; })
        .Locations(RANDO_RULE(CAN_ATTACK), { RC_VQS_PLINKET_HUTS, Through(RC_VQS_NOTE_MAZE_1, RC_VQS_NOTE_MAZE_3) })
        .Locations(RANDO_RULE(true), { RC_VQS_PLINKET_HUTS, RC_VQS_PLINKET_MAZE })
        .Store(kScratchRegion);
    const RandoRegion& region = Rando_RegionTable().at(kScratchRegion);
    EXPECT_STREQ(region.name, "Scratch");
    EXPECT_EQ(region.map, 7);
    ASSERT_EQ(region.exits.size(), 1u);
    // An always-true rule has an empty text and the second exit would read CAN_ATTACK, so the
    // empty text proves which of the two was kept.
    EXPECT_EQ(region.exits.at(3).text, "") << "the first exit's text";
    ASSERT_EQ(region.events.size(), 2u);
    // Both events have id 5, so their order is visible only in the results: false was added first
    // and true second.
    EXPECT_FALSE(region.events[0].rule());
    EXPECT_TRUE(region.events[1].rule());
    // The first call gives the huts plinket and the three notes from maze 1 to maze 3, the second
    // adds only the maze plinket: 1 + 3 + 1 = 5. The repeated huts plinket does not count again.
    EXPECT_EQ(region.locations.size(), 5u);
    EXPECT_EQ(region.locations.at(RC_VQS_PLINKET_HUTS).text, "CAN_ATTACK");
    // Nothing is learned, so CAN_ATTACK is false. Had the later always-true entry won, this call
    // would return true.
    EXPECT_FALSE(region.locations.at(RC_VQS_PLINKET_HUTS).rule()) << "the first rule is the one evaluated";
    EXPECT_TRUE(region.locations.contains(RC_VQS_NOTE_MAZE_2));

    // Between two stores the rule is reversed: the later region wins whole, and nothing of the
    // earlier one is merged in, as the empty locations show. Reusing a region id by mistake would
    // thus lose the first region without an error.
    RandoRegionBuilder("Second", 8).Store(kScratchRegion);
    EXPECT_STREQ(Rando_RegionTable().at(kScratchRegion).name, "Second") << "a second region under an id replaces it";
    EXPECT_TRUE(Rando_RegionTable().at(kScratchRegion).locations.empty());
    // Region 0 must go again, since the table outlives this test and others walk through all of
    // it.
    Rando_RegionTable().erase(kScratchRegion);
}

// Compares each unit's build function with the functions filed under the start-up key. A unit that
// was listed but not filed would never be built in that pass, and its regions would be missing
// from the table.
TEST_F(RandoRegionTableTest, EachWorldUnitIsFiledForTheStartUpPass) {
    std::set<std::string> worlds;
    const std::vector<InitFunc>& startUp = InitRegistry::GetMap()["*"];
    for (const RandoWorldUnit& unit : Rando_WorldUnits()) {
        worlds.insert(unit.world);
        int filed = 0;
        for (const InitFunc& function : startUp) {
            // target gives a pointer only when the stored callable is exactly a plain function
            // pointer, and null for anything else, such as a lambda. The null test therefore has
            // to come before the comparison.
            const auto* target = function.target<void (*)()>();
            filed += target != nullptr && *target == unit.build ? 1 : 0;
        }
        // Exactly one is expected: 0 means that the unit was not filed and 2 that it would be
        // built twice.
        EXPECT_EQ(filed, 1) << unit.world;
    }
    const std::set<std::string> expected = { "Vorblequip Swamp",  "Jorrum's Cavern",     "Zickle Zockle Wood",
                                             "Zilbery Peak",      "Quasbi's Valley",     "Jelvessa's Lair",
                                             "Zorble's Mountain", "Quendle Mountain",    "Zobbly Wemple Mansion",
                                             "Xandry Qoddle Bay", "Jezzel Quelmish Cove" };
    // The test runs one way only: each expected world must be present, while a further world in
    // the list does not fail it.
    for (const std::string& world : expected) {
        EXPECT_TRUE(worlds.contains(world)) << world;
    }
}

// Rules hold callables, which cannot be compared for equality, so their texts stand in for them.
// The texts are copied before the rebuild because storing a region replaces the old one.
TEST_F(RandoRegionTableTest, BuildingAgainGivesEqualRegions) {
    const size_t size = Rando_RegionTable().size();
    std::map<int32_t, std::vector<std::string>> texts;
    for (const auto& [id, region] : Rando_RegionTable()) {
        for (const auto& [check, rule] : region.locations) {
            texts[id].push_back(rule.text);
        }
    }
    for (const RandoWorldUnit& unit : Rando_WorldUnits()) {
        unit.build();
    }
    // An unchanged size shows that the rebuild wrote over the same ids and added no region.
    EXPECT_EQ(Rando_RegionTable().size(), size);
    for (const auto& [id, region] : Rando_RegionTable()) {
        std::vector<std::string> again;
        for (const auto& [check, rule] : region.locations) {
            again.push_back(rule.text);
        }
        // A region without locations, such as 18, gets no entry in the first pass. The lookup here
        // then creates an empty list, which equals the empty list just gathered.
        EXPECT_EQ(again, texts[id]) << "region " << id;
    }
}

// One row of expected values for a region. The rows are filled by position, so the order of the
// fields matters: { 1, "Vorblequip Swamp", 13, 109, 4, 1 } means region 1 on map 13 with 109
// locations, 4 exits and 1 event.
struct RegionShape {
    int32_t id;
    const char* name;
    uint16_t map;
    // Counts single checks and not calls to the builder, so a run given with Through adds as many
    // as it spans.
    size_t locations;
    size_t exits;
    size_t events;
};

// Ties a world's regions to its run of check ids, both ends included. The location counts of the
// regions must add up to the length of that run: for the swamp 109 + 8 + 2 + 9 = 128, which is ids
// 1 to 128.
struct WorldShape {
    const char* world;
    int32_t level;
    int32_t firstCheck;
    int32_t lastCheck;
    std::vector<RegionShape> regions;
};

// The list is built on the first call and kept for the rest of the run, so the returned reference
// stays valid. The worlds follow their region ids and not their check ids: the lair with checks
// 524 to 543 comes after the valley with 544 to 672. When a check is added to a world, the count
// of its region and the world's range have to change together.
const std::vector<WorldShape>& Worlds() {
    static const std::vector<WorldShape> worlds = {
        { "Vorblequip Swamp",
          4,
          1,
          128,
          { { 1, "Vorblequip Swamp", 13, 109, 4, 1 },
            { 2, "Mr. Drasp Interior", 16, 8, 1, 0 },
            { 3, "Inside Zorble's Skull", 71, 2, 1, 0 },
            { 4, "Dompsy Interior", 17, 9, 1, 0 } } },
        { "Jorrum's Cavern",
          3,
          129,
          251,
          { { 5, "Jorrum's Cavern Entrance", 11, 1, 3, 0 },
            { 6, "Upper Entrance", 11, 10, 2, 0 },
            { 7, "Entrance Underwater", 11, 6, 2, 0 },
            { 8, "Inside Jorrum", 34, 20, 2, 0 },
            { 9, "Fast Sawblade Room", 35, 8, 1, 0 },
            { 10, "Slow Sawblade Room", 33, 7, 1, 0 },
            { 11, "Near Jorrum", 11, 50, 3, 0 },
            { 12, "Upper Area Near Jorrum", 11, 12, 1, 0 },
            { 13, "Near the Underwater Lock", 11, 9, 1, 0 } } },
        { "Zickle Zockle Wood",
          8,
          252,
          394,
          { { 14, "Autumn Season", 69, 30, 3, 0 },
            { 15, "Autumn - Inside the Beehive", 92, 4, 1, 0 },
            { 16, "Autumn - Inside Zorble's Skull", 76, 4, 1, 0 },
            { 17, "Autumn - Inside Scrimble's House", 96, 3, 1, 0 },
            { 18, "Autumn - Inside the Window near Scrimble's House", 99, 0, 1, 0 },
            { 19, "Autumn - Top Room of the Tree", 103, 0, 1, 0 },
            { 20, "Autumn - Upper Portion of the Tree", 69, 10, 3, 1 },
            { 21, "Zickle Zockle Wood Entrance", 64, 5, 5, 1 },
            { 22, "Spring Season", 67, 27, 4, 0 },
            { 23, "Spring - Inside the Beehive", 91, 1, 1, 0 },
            { 24, "Spring - Inside Zorble's Skull", 74, 0, 1, 0 },
            { 25, "Spring - Inside Scrimble's House", 94, 1, 1, 0 },
            { 26, "Spring - Top Room of the Tree", 101, 1, 1, 0 },
            { 27, "Spring - Upper Portion of the Tree", 67, 4, 3, 1 },
            { 28, "Summer Season", 68, 14, 3, 2 },
            { 29, "Summer - Inside the Beehive", 90, 1, 1, 0 },
            { 30, "Summer - Inside Zorble's Skull", 75, 1, 1, 0 },
            { 31, "Summer - Inside Scrimble's House", 95, 0, 1, 0 },
            { 32, "Summer - Top Room of the Tree", 102, 0, 1, 0 },
            { 33, "Summer - Upper Portion of the Tree", 68, 11, 3, 0 },
            { 34, "Winter Season", 70, 10, 1, 0 },
            { 35, "Winter - Inside Zorble's Skull", 77, 0, 1, 0 },
            { 36, "Winter - Inside Scrimble's House", 97, 1, 1, 0 },
            { 37, "Winter - Inside the Window near Scrimble's House", 100, 0, 1, 0 },
            { 38, "Winter - Inside the Window Above Scrimble's House", 98, 1, 1, 0 },
            { 39, "Winter - Top Room of the Tree", 104, 0, 1, 0 },
            { 40, "Winter - Upper Portion of the Tree", 70, 14, 5, 0 } } },
        { "Zilbery Peak",
          5,
          395,
          523,
          { { 41, "Zilbery Peak Entrance", 39, 15, 3, 0 },
            { 42, "Tundry's Igloo", 65, 2, 1, 0 },
            { 43, "Inside Zorble's Skull", 72, 7, 1, 0 },
            { 44, "Inside Kaddo's Cave", 127, 3, 1, 0 },
            { 45, "Lower Area near the Snowman", 39, 54, 5, 1 },
            { 46, "Upper Area near the Snowman", 39, 35, 1, 0 },
            { 47, "Inside the Potted Tree", 83, 13, 1, 0 } } },
        { "Quasbi's Valley",
          7,
          544,
          672,
          { { 48, "Quasbi's Valley", 18, 17, 2, 0 },
            { 49, "Match Game Pyramid Interior", 19, 6, 1, 0 },
            { 50, "Maze Pyramid Interior", 20, 10, 1, 1 },
            { 51, "Zimmo's Pyramid Interior", 22, 10, 1, 0 },
            { 52, "Sphynx Interior", 26, 10, 1, 0 },
            { 53, "Water Pyramid Interior", 21, 6, 1, 1 },
            { 54, "Secret Chamber", 146, 1, 1, 0 },
            { 55, "Upper Areas", 18, 69, 7, 0 } } },
        { "Jelvessa's Lair",
          6,
          524,
          543,
          { { 56, "Before Second Note Door", 107, 1, 5, 2 },
            { 57, "Before Third Note Door", 113, 1, 3, 1 },
            { 58, "Before Fifth Note Door", 118, 2, 3, 2 },
            { 59, "Jelvessa Boss Arena", 144, 0, 0, 1 },
            { 60, "Final Room", 147, 0, 2, 7 },
            { 61, "Wexer Quimble", 142, 0, 2, 1 },
            { 62, "Lobby", 105, 2, 2, 2 },
            { 63, "Near Vorblequip Swamp Entrance", 114, 0, 2, 1 },
            { 64, "Near Jorrum's Cavern Entrance", 112, 1, 2, 4 },
            { 65, "Near Zickle Zockle Wood Entrance", 121, 1, 2, 3 },
            { 66, "Near Zilbery Peak Entrance", 111, 3, 4, 5 },
            { 67, "Near Quasbi's Valley Entrance", 110, 2, 3, 1 },
            { 68, "Near Zobbly Wemple Mansion Entrance", 117, 0, 3, 1 },
            { 69, "Near Xandry Qoddle Bay Entrance", 119, 1, 3, 2 },
            { 70, "Near Jezzel Quelmish Cove Entrance", 109, 1, 2, 0 },
            { 71, "Near Quasbi's Valley Puzzle Board", 116, 0, 2, 1 },
            { 72, "Near Zobbly Wemple Mansion Puzzle Board", 120, 1, 2, 1 },
            { 73, "Near Xandry Qoddle Bay Puzzle Board", 120, 0, 2, 1 },
            { 74, "Near Orange Warp Cauldron 1", 108, 1, 1, 1 },
            { 75, "Past First Note Door", 106, 2, 2, 3 },
            { 76, "First Water Switch Room", 122, 1, 1, 1 } } },
        { "Zobbly Wemple Mansion",
          10,
          798,
          932,
          { { 77, "Church Clock Tower", 27, 5, 1, 0 },
            { 78, "Church Exterior", 27, 13, 4, 0 },
            { 79, "Church Interior", 28, 7, 2, 0 },
            { 80, "Church Organ", 28, 5, 2, 0 },
            { 81, "Church Rafters", 28, 2, 2, 0 },
            { 82, "Church Tolvar Ripsy Window", 43, 0, 1, 0 },
            { 83, "Zobbly Wemple Mansion", 27, 43, 14, 0 },
            { 84, "Barrel at the House Front", 47, 6, 1, 0 },
            { 85, "Bathroom", 44, 2, 2, 0 },
            { 86, "Bedroom", 45, 6, 1, 0 },
            { 87, "Cellar", 29, 8, 1, 0 },
            { 88, "Dining Room", 38, 10, 1, 0 },
            { 89, "Inside Klonko", 141, 2, 1, 0 },
            { 90, "Inside Zorbles Skull", 48, 2, 1, 0 },
            { 91, "Inside Rollik's Shed", 36, 5, 1, 0 },
            { 92, "Inside the Well", 37, 9, 1, 0 },
            { 93, "Bottom North Window", 42, 0, 1, 0 },
            { 94, "Bottom South Window", 40, 0, 1, 0 },
            { 95, "Middle West Window", 46, 1, 1, 0 },
            { 96, "Attic", 41, 9, 1, 0 } } },
        { "Zorble's Mountain",
          1,
          673,
          797,
          { { 97, "Zorble's Mountain", 2, 113, 3, 1 },
            { 98, "Inside Zikkers Tower", 12, 7, 2, 0 },
            { 99, "Inside Zorble's Skull", 14, 4, 1, 0 },
            { 100, "Top of Zikkers Tower", 2, 1, 2, 0 } } },
        { "Xandry Qoddle Bay",
          9,
          933,
          1065,
          { { 101, "Xandry Qoddle Bay", 49, 59, 16, 1 },
            { 102, "Anchor Interior", 139, 4, 1, 1 },
            { 103, "Boat House", 54, 1, 1, 0 },
            { 104, "Thrabbet Room", 58, 1, 1, 0 },
            { 105, "Bunk Cabin", 57, 5, 1, 0 },
            { 106, "Captains Cabin", 63, 5, 1, 0 },
            { 107, "Engine Room Behind Glass", 52, 4, 1, 1 },
            { 108, "Engine Room Main", 52, 17, 1, 1 },
            { 109, "Kitchen", 60, 6, 1, 0 },
            { 110, "Navigation Room", 61, 5, 1, 0 },
            { 111, "Shipping Container First", 55, 9, 1, 0 },
            { 112, "Shipping Container Second", 62, 2, 1, 0 },
            { 113, "Shipping Container Third", 56, 4, 1, 0 },
            { 114, "TNT Room", 59, 6, 1, 0 },
            { 115, "Warehouse Upper", 53, 1, 1, 0 },
            { 116, "Warehouse Lower", 53, 4, 1, 0 } } },
        { "Quendle Mountain", 11, 1066, 1077, { { 117, "Quendle Mountain", 1, 12, 1, 0 } } },
        { "Jezzel Quelmish Cove",
          2,
          1078,
          1207,
          { { 118, "Jezzel Quelmish Cove", 7, 97, 7, 1 },
            { 119, "Inside Skuttel", 6, 7, 1, 0 },
            { 120, "Inside the Sandcastle", 10, 5, 1, 0 },
            { 121, "Lower Entrance to the Ship Interior", 5, 4, 1, 0 },
            { 122, "Upper Entrance to the Ship Interior", 5, 5, 1, 0 },
            { 123, "Base of the Quorvane", 7, 5, 2, 0 },
            { 124, "Top of the Quorvane", 7, 6, 1, 1 },
            { 125, "Brackwick Island", 143, 1, 1, 0 } } },
    };
    return worlds;
}

// Compares every region with its row and tallies in how many regions each check is listed. A check
// listed in two regions of one world gets a tally of 2, and one that was forgotten gets 0; both
// fail.
TEST_F(RandoRegionTableTest, EachWorldsRegionsHoldItsChecksOnceEach) {
    for (const WorldShape& world : Worlds()) {
        SCOPED_TRACE(world.world);
        std::map<int32_t, int> listed;
        for (const RegionShape& shape : world.regions) {
            // This is an assertion and not an expectation because the at call below would throw
            // for a missing region; the test stops here and names the id.
            ASSERT_TRUE(Rando_RegionTable().contains(shape.id)) << shape.id;
            const RandoRegion& region = Rando_RegionTable().at(shape.id);
            EXPECT_STREQ(region.name, shape.name);
            EXPECT_EQ(region.map, shape.map) << shape.name;
            EXPECT_EQ(region.locations.size(), shape.locations) << shape.name;
            EXPECT_EQ(region.exits.size(), shape.exits) << shape.name;
            EXPECT_EQ(region.events.size(), shape.events) << shape.name;
            for (const auto& [check, rule] : region.locations) {
                listed[check]++;
                // An entry can have a text and still hold no callable, so the callable is tested
                // on its own, without being called.
                EXPECT_TRUE(static_cast<bool>(rule.rule));
            }
            for (const auto& [target, rule] : region.exits) {
                EXPECT_TRUE(static_cast<bool>(rule.rule));
            }
        }
        for (int32_t id = world.firstCheck; id <= world.lastCheck; id++) {
            EXPECT_EQ(Rando_GetCheck(id).level, world.level) << Rando_GetCheck(id).name;
            // Indexing adds a tally of 0 for a check that no region lists, so a gap fails here by
            // name.
            EXPECT_EQ(listed[id], 1) << Rando_GetCheck(id).name;
        }
        // After the loop each id of the range has an entry, even a missing one, so a larger size
        // can only come from a check outside the range. The cove's range holds 1207 - 1078 + 1 =
        // 130 ids; one foreign check would make it 131. Run before the loop, this comparison would
        // also fail for missing checks.
        EXPECT_EQ(listed.size(), static_cast<size_t>(world.lastCheck - world.firstCheck + 1))
            << "only the world's checks";
    }
}

TEST_F(RandoRegionTableTest, AnAlwaysOpenEntryKeepsTheEmptyText) {
    const RandoRule& open = Rando_RegionTable().at(1).locations.at(RC_VQS_MOLEHILL_WADING_BOOTS);
    EXPECT_EQ(open.text, "");
    EXPECT_TRUE(open.rule());
    // The text is the rule as written in the source, with the names of helpers and levels left
    // unexpanded. Renaming one of them changes the text, and the strings expected here must
    // follow.
    EXPECT_EQ(Rando_RegionTable().at(1).locations.at(RC_VQS_PLINKET_WIMBIT).text,
              "CAN_COLLECT_WIMBITS(LEVEL_4_VORBLEQUIP_SWAMP)");
    EXPECT_EQ(Rando_RegionTable().at(5).locations.at(RC_JV_PLINKET_WIMBIT).text,
              "CAN_COLLECT_WIMBITS(LEVEL_3_JORRUMS_CAVERN)");
    // A compound rule keeps its parentheses and operators in the text. This exit opens to talon
    // trot and shock jump together, or to the bee form alone.
    EXPECT_EQ(Rando_RegionTable().at(22).exits.at(27).text,
              "(CAN_USE_ABILITY(ABILITY_10_TALON_TROT) && CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)) || "
              "CAN_USE_TRANSFORMATION(TRANSFORM_6_BEE)");
}

} // namespace

}  // namespace rando_region_table_test
