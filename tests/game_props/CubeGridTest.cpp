/*
 * Checks the cube grid away from drawing: how coordinates become cubes, how the setup stream is
 * read, how node props are searched and how prop states outlive a map. Most tests build a small
 * grid, put nodes or props straight into its cubes and then call the grid functions, which work on
 * one current grid. Stream tests write their bytes with a small builder and look at what is left
 * unread, because the section reader must hand the next section to its caller. Several walks keep
 * a cursor between calls and have to be restarted before they are used again.
 */
#include "PropGridFixture.h"

#include "core2/map/mapspecificflags.h"
#include "core2/world/setupstream.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>

#include <cstring>
#include <memory>
#include <vector>

namespace cube_grid_test {

namespace {

using qztest::PropGridTest;

// Setup-stream bytes: one-byte tags and native 32-bit words.
class StreamBytes {
  public:
    StreamBytes() = default;
    // The unique_ptr member rules out an implicit copy, so this one takes over the bytes only. The
    // copy has no buffer until it is opened itself, which lets a test cut a copy and keep the full
    // stream.
    StreamBytes(const StreamBytes& other) : mBytes(other.mBytes) {}
    StreamBytes& Tag(uint8_t tag) {
        mBytes.push_back(tag);
        return *this;
    }
    StreamBytes& Words(std::initializer_list<int32_t> words) {
        for (int32_t w : words) {
            uint8_t raw[4];
            // Copying the raw bytes keeps the machine's own byte order and needs no alignment,
            // since a tag of one byte may precede a word.
            std::memcpy(raw, &w, 4);
            mBytes.insert(mBytes.end(), raw, raw + 4);
        }
        return *this;
    }
    // A copy on the heap of exactly the stream's size, so that a read past its end
    // is caught.
    SetupStream* Open() {
        // Opening again replaces this buffer and frees the earlier one, so a stream from an
        // earlier Open must be done with by then. With no bytes the buffer has length zero.
        mExact = std::make_unique<uint8_t[]>(mBytes.size());
        std::memcpy(mExact.get(), mBytes.data(), mBytes.size());
        return setupstream_open_buffer(mExact.get(), mBytes.size());
    }
    size_t Size() const { return mBytes.size(); }
    // Works on the builder's bytes, not on a buffer already opened, so it has to come before Open.
    void Truncate(size_t size) { mBytes.resize(size); }

  private:
    std::vector<uint8_t> mBytes;
    std::unique_ptr<uint8_t[]> mExact;
};

// Negative values are divided towards zero and then lowered by one: -999 gives 0 - 1 = -1 and
// -1000 gives -1 - 1 = -2. An exact negative multiple thus lands one cube lower than rounding down
// would put it.
TEST(CubeIndex, CoordinatesBecomeCubeIndexes) {
    struct Case {
        int32_t v;
        int32_t cube;
    };
    for (const Case& c : { Case { 0, 0 }, Case { 999, 0 }, Case { 1000, 1 }, Case { -1, -1 }, Case { -999, -1 },
                           Case { -1000, -2 }, Case { -1500, -2 }, Case { -2000, -3 } }) {
        EXPECT_EQ(cubegrid_cube_index(c.v), c.cube) << c.v;
        EXPECT_EQ(cubegrid_cube_index_f(static_cast<float>(c.v)), c.cube) << c.v;
    }
    // The sign has to be looked at before the fraction is dropped: -0.5 cut to an integer would be
    // 0 and end up in cube 0.
    EXPECT_EQ(cubegrid_cube_index_f(-0.5f), -1);
    EXPECT_EQ(cubegrid_cube_index_f(1999.9f), 1);
}

// The samples sit at the ends of runs: 4 and 13 give the entrance plus 114, 14 to 17 count down
// from 117 to 114, 18 and 22 give the entrance plus 241, and 23 to 25 go up in twos. Entrances
// without a node, such as 0, 26 and 99, give 0.
TEST(CubeIndex, EntranceNodeIds) {
    struct Case {
        int32_t entrance;
        int32_t node;
    };
    for (const Case& c :
         { Case { 1, 1 },    Case { 2, 2 },    Case { 3, 21 },   Case { 4, 118 },  Case { 13, 127 },  Case { 14, 117 },
           Case { 15, 116 }, Case { 16, 115 }, Case { 17, 114 }, Case { 18, 259 }, Case { 22, 263 },  Case { 23, 344 },
           Case { 24, 346 }, Case { 25, 348 }, Case { 91, 461 }, Case { 98, 468 }, Case { 101, 889 }, Case { 99, 0 },
           Case { 0, 0 },    Case { 26, 0 },   Case { 100, 0 } }) {
        EXPECT_EQ(map_entrance_nodeprop_id(c.entrance), c.node) << c.entrance;
    }
}

// 255 is the answer for no trigger id. Some runs mirror each other: 23 to 39 go up by 77 and 100
// to 116 go down by 77. A negative kind and one far too large must give 255 as well, not read
// outside the table.
TEST(CubeIndex, MarkerKindsGiveTriggerIdsAndKindsBeyondTheTableGiveNone) {
    struct Case {
        int32_t kind;
        int32_t trigger;
    };
    for (const Case& c :
         { Case { 0, 0 },      Case { 1, 9 },     Case { 2, 2 },     Case { 7, 7 },     Case { 8, 255 },
           Case { 9, 8 },      Case { 17, 17 },   Case { 18, 1 },    Case { 22, 22 },   Case { 23, 100 },
           Case { 39, 116 },   Case { 40, 255 },  Case { 100, 23 },  Case { 116, 39 },  Case { 117, 80 },
           Case { 122, 85 },   Case { 126, 255 }, Case { 127, 111 }, Case { 150, 134 }, Case { 151, 180 },
           Case { 152, 136 },  Case { 163, 147 }, Case { 164, 255 }, Case { 443, 255 }, Case { 444, 255 },
           Case { 1023, 255 }, Case { -1, 255 } }) {
        EXPECT_EQ(marker_kind_trigger_id(c.kind), c.trigger) << c.kind;
    }
}

TEST_F(PropGridTest, CubesLieXFirstThenYThenZAndPositionsOutsideGoToTheOutsideCube) {
    Grid({ -2, 0, 1 }, { 1, 1, 2 });
    Vec3i counts;
    cubegrid_counts_get(&counts);
    // Both bounds belong to the grid, so -2 to 1 makes 4 cubes.
    EXPECT_EQ(counts.x, 4);
    EXPECT_EQ(counts.y, 2);
    EXPECT_EQ(counts.z, 2);
    ASSERT_EQ(cubegrid_cube_count(), 16);
    // Cube (x, y, z) = (-1, 1, 2) is element 1 + 1 x 4 + 1 x 8.
    const Vec3i inside = { -500, 1500, 2999 };
    // Each coordinate is taken relative to the lower bound: x is -1 - (-2) = 1, y is 1 - 0 = 1, z
    // is 2 - 1 = 1, which gives 1 + 4 + 8 = 13.
    EXPECT_EQ(cubegrid_cube_index_of(cubegrid_at_position(&inside)), 13);
    const Cube* cube = cubegrid_cube_at_index(13);
    // The word holds x, y and z in five bits each from the lowest bit up, so -1 is stored as 31
    // and has to be masked before it is compared.
    EXPECT_EQ(cube->word & 31u, static_cast<uint32_t>(-1) & 31u);
    EXPECT_EQ((cube->word >> 5) & 31u, 1u);
    EXPECT_EQ((cube->word >> 10) & 31u, 2u);
    // Every point leaves the grid along a single axis by the smallest step: -2001 gives cube -3,
    // 2000 gives 2, y of -1 gives -1 and z of 3000 gives 3.
    for (const Vec3i& outside :
         { Vec3i { -2001, 0, 1000 }, Vec3i { 2000, 0, 1000 }, Vec3i { 0, -1, 1000 }, Vec3i { 0, 0, 3000 } }) {
        EXPECT_EQ(cubegrid_at_position(&outside), cubegrid_outside_get()) << outside.x << " " << outside.z;
    }
    // The outside and the global cube carry the same word, so they can be told apart by address
    // but not by their coordinates.
    EXPECT_EQ(cubegrid_outside_get()->word, 16u | (16u << 5) | (16u << 10));
    EXPECT_EQ(cubegrid_global_get()->word, cubegrid_outside_get()->word);
}

TEST_F(PropGridTest, CollisionMarginDependsOnTheMap) {
    struct Case {
        int32_t map;
        float margin;
    };
    for (const Case& c : { Case { 33, 500 }, Case { 18, 500 }, Case { 127, 500 }, Case { 13, 700 }, Case { 7, 400 },
                           Case { 22, 400 }, Case { 2, 250 }, Case { 39, 250 }, Case { 146, 300 }, Case { 1, 200 } }) {
        // The map is handed over when the grid is built, so each case builds its own grid before
        // it asks for the margin.
        Grid({ 0, 0, 0 }, { 0, 0, 0 }, c.map);
        EXPECT_FLOAT_EQ(cubegrid_collision_margin(), c.margin) << c.map;
    }
}

TEST_F(PropGridTest, BoundsThatMakeNoGridLeaveEveryPositionOutside) {
    // The capture has to exist before the grid is built, because the log line is written during
    // the build.
    qztest::LogCapture log;
    // An upper x bound of -1 below a lower one of 0 leaves no cube along x. Lookups must still
    // work and fall back to the outside cube or to null.
    Grid({ 0, 0, 0 }, { -1, 0, 0 });
    EXPECT_FALSE(cubegrid_exists());
    EXPECT_EQ(cubegrid_cube_count(), 0);
    const Vec3i at = { 0, 0, 0 };
    EXPECT_EQ(cubegrid_at_position(&at), cubegrid_outside_get());
    EXPECT_EQ(nodeprop_find(5, &at), nullptr);
    EXPECT_FALSE(log.Texts().empty());
}

TEST_F(PropGridTest, ReadsCubeRangesAndLeavesTheNextSectionToTheLoader) {
    Grid({ 0, 0, 0 }, { 1, 0, 0 });
    StreamBytes bytes;
    bytes.Tag(1).Words({ 0, 0, 0 }).Words({ 1, 0, 0 });
    // A tag means different things by level. Between ranges 1 opens a range and 0 ends the
    // section; inside a cube 1 closes it, 0 comes before six words to skip, and 2 takes three
    // words and closes the cube without a further 1.
    bytes.Tag(0).Words({ 1, 2, 3, 4, 5, 6 }).Tag(1);           // cube (0, 0, 0): skipped words, end
    bytes.Tag(2).Words({ 7, 8, 9 });                           // cube (1, 0, 0): closed by tag 2
    // Data for a cube outside the grid must still be consumed, otherwise its closing tag would be
    // taken for the start of a range.
    bytes.Tag(1).Words({ 5, 5, 5 }).Words({ 5, 5, 5 }).Tag(1); // a cube outside the grid
    bytes.Tag(0);                                              // end of the section
    bytes.Tag(4);                                              // the loader's next section
    SetupStream* stream = bytes.Open();
    qztest::LogCapture log;
    cubegrid_read(stream);
    EXPECT_TRUE(log.Texts().empty());
    // The section's own end tag is consumed and the 4 behind it is not, so the loader can go on
    // from there.
    EXPECT_FALSE(setupstream_exhausted(stream));
    EXPECT_TRUE(setupstream_expect_tag(stream, 4));
    setupstream_free(stream);
}

// x and y hold 2^32 cubes each, and their product alone no longer fits 64 bits, so an empty axis
// has to be noticed without relying on a multiplied count. If the range were taken to hold cubes,
// the 1 that opens the next range would be read as the end of a cube.
TEST_F(PropGridTest, ARangeEmptyAlongOneAxisHoldsNoCubesHoweverWideTheOthers) {
    Grid({ 0, 0, 0 }, { 1, 0, 0 });
    StreamBytes bytes;
    // x and y span the whole 32-bit range, z none: no cube is read.
    bytes.Tag(1).Words({ INT32_MIN, INT32_MIN, 5 }).Words({ INT32_MAX, INT32_MAX, 4 });
    bytes.Tag(1).Words({ 0, 0, 0 }).Words({ 0, 0, 0 }).Tag(1);
    bytes.Tag(0);
    bytes.Tag(4);
    SetupStream* stream = bytes.Open();
    cubegrid_read(stream);
    EXPECT_FALSE(setupstream_exhausted(stream));
    EXPECT_TRUE(setupstream_expect_tag(stream, 4));
    setupstream_free(stream);
}

TEST_F(PropGridTest, AStreamThatEndsEarlyStopsWithALogLineAndReadsNothingPastItsEnd) {
    StreamBytes full;
    full.Tag(1).Words({ 0, 0, 0 }).Words({ 1, 0, 0 });
    full.Tag(0).Words({ 1, 2, 3, 4, 5, 6 }).Tag(1);
    full.Tag(2).Words({ 7, 8, 9 });
    full.Tag(0);
    // The stream has 65 bytes: 25 for the range, 26 for the first cube, 13 for the second and 1
    // for the end tag. The cuts therefore run from an empty stream to one that lacks just the last
    // tag.
    const size_t size = full.Size();
    // Every cut: inside the range, inside the skipped words, before an end tag.
    for (size_t cut = 0; cut < size; cut++) {
        // A new grid for each cut keeps whatever an earlier, partly read stream left behind out of
        // the next round.
        Grid({ 0, 0, 0 }, { 1, 0, 0 });
        StreamBytes bytes = full;
        bytes.Truncate(cut);
        SetupStream* stream = bytes.Open();
        qztest::LogCapture log;
        cubegrid_read(stream);
        EXPECT_TRUE(setupstream_exhausted(stream)) << cut;
        // One line per cut means that the end is reported once, not again by every loop the reader
        // leaves.
        EXPECT_EQ(log.Texts().size(), 1u) << cut;
        setupstream_free(stream);
    }
}

TEST_F(PropGridTest, AnUnknownTagStopsTheReadingAndStaysPending) {
    Grid({ 0, 0, 0 }, { 3, 0, 0 });
    StreamBytes bytes;
    bytes.Tag(1).Words({ 0, 0, 0 }).Words({ 3, 0, 0 });
    bytes.Tag(1); // cube 0 empty
    bytes.Tag(9); // cube 1: a tag the section does not know
    bytes.Tag(1).Tag(1).Tag(0);
    SetupStream* stream = bytes.Open();
    qztest::LogCapture log;
    cubegrid_read(stream);
    EXPECT_EQ(log.Texts().size(), 1u);
    // A matching check takes the tag, so the 9 is removed here and the next check looks at the
    // byte behind it.
    EXPECT_TRUE(setupstream_expect_tag(stream, 9));
    // Nothing after the unknown tag was read.
    EXPECT_TRUE(setupstream_expect_tag(stream, 1));
    setupstream_free(stream);
}

TEST_F(PropGridTest, AHugeRangeInAShortStreamEndsWithTheStream) {
    Grid({ 0, 0, 0 }, { 0, 0, 0 });
    StreamBytes bytes;
    // Each axis spans 2^32 cubes, so the loop cannot be bounded by a total count. The hundred tags
    // close a hundred cubes, and the next cube meets the end of the stream, where reading has to
    // stop.
    bytes.Tag(1).Words({ INT32_MIN, INT32_MIN, INT32_MIN }).Words({ INT32_MAX, INT32_MAX, INT32_MAX });
    for (int i = 0; i < 100; i++) {
        bytes.Tag(1);
    }
    SetupStream* stream = bytes.Open();
    qztest::LogCapture log;
    cubegrid_read(stream);
    EXPECT_TRUE(setupstream_exhausted(stream));
    EXPECT_EQ(log.Texts().size(), 1u);
    setupstream_free(stream);
}

// The set of trigger ids is filled by cubegrid_read from the nodes present at that moment, so the
// nodes go in first and a stream with nothing but the end tag is enough. Of the four nodes only
// the first is leading, not active and within range.
TEST_F(PropGridTest, TriggerIdsComeFromLeadingNodesThatAreNotAlwaysActive) {
    Grid({ 0, 0, 0 }, { 1, 0, 0 });
    NodeProp trigger = {};
    trigger.triggerId = 12;
    AddNode(At(0, 0, 0), trigger, true);
    trigger.triggerId = 13;
    trigger.flags = NODEPROP_FLAG_ACTIVE;
    AddNode(At(0, 0, 0), trigger, true);
    trigger.flags = 0;
    trigger.triggerId = 14;
    AddNode(At(1, 0, 0), trigger, false); // not a leading node
    trigger.triggerId = 250;              // beyond the 240 ids of the set
    AddNode(At(1, 0, 0), trigger, true);
    StreamBytes bytes;
    bytes.Tag(0);
    SetupStream* stream = bytes.Open();
    cubegrid_read(stream);
    setupstream_free(stream);
    EXPECT_TRUE(cubegrid_trigger_id_present(12));
    EXPECT_FALSE(cubegrid_trigger_id_present(13));
    EXPECT_FALSE(cubegrid_trigger_id_present(14));
    EXPECT_FALSE(cubegrid_trigger_id_present(250));
}

TEST_F(PropGridTest, NodeFindPrefersACandidateAroundThePosition) {
    Grid({ 0, 0, 0 }, { 5, 0, 0 });
    AddNode(At(0, 0, 0), Spawn(40, { 100, 0, 0 }));
    AddNode(At(5, 0, 0), Spawn(40, { 5100, 0, 0 }));
    // Both nodes have id 40. This point lies in cube 5, so the node there wins over the one in
    // cube 0, which comes first in grid order and is what a search without a position returns.
    const Vec3i near = { 5500, 0, 0 };
    const NodeProp* found = nodeprop_find(40, &near);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->x, 5100);
    found = nodeprop_find(40, nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->x, 100);
    // Far from both: the whole grid is searched.
    const Vec3i far = { 2500, 0, 0 };
    // The point is in cube 2 with no candidate in the cubes next to it, so the search over the
    // whole grid decides and finds cube 0 first.
    EXPECT_EQ(nodeprop_find(40, &far)->x, 100);
    Vec3f position;
    EXPECT_TRUE(nodeprop_position_by_id(40, &position));
    EXPECT_FLOAT_EQ(position.x, 100);
    EXPECT_FALSE(nodeprop_position_by_id(41, &position));
}

// The three nodes share id 7 and one cube, and x tells which was found. The first lacks both bits,
// the second is active but has kind 5, stored from bit 9 up, and the third qualifies through its
// link word alone.
TEST_F(PropGridTest, OnlyActiveOrSpawnFlaggedKindSixNodesAreCandidates) {
    Grid({ 0, 0, 0 }, { 0, 0, 0 });
    AddNode(At(0, 0, 0), Spawn(7, { 1, 0, 0 }, false)); // neither bit
    NodeProp otherKind = Spawn(7, { 2, 0, 0 });
    otherKind.flags = static_cast<uint16_t>((5 << 9) | NODEPROP_FLAG_ACTIVE);
    AddNode(At(0, 0, 0), otherKind);
    NodeProp spawnFlagged = Spawn(7, { 3, 0, 0 }, false);
    spawnFlagged.linkWord = NODEPROP_LINK_SPAWN;
    AddNode(At(0, 0, 0), spawnFlagged);
    const NodeProp* found = nodeprop_find(7, nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->x, 3);
}

TEST_F(PropGridTest, NearestNodeOfAListTakesTheFirstOnATie) {
    Grid({ 0, 0, 0 }, { 2, 0, 0 });
    AddNode(At(0, 0, 0), Spawn(3, { 0, 0, 0 }));
    AddNode(At(2, 0, 0), Spawn(4, { 2000, 0, 0 }));
    AddNode(At(1, 0, 0), Spawn(5, { 1000, 0, 0 }));
    // The list ends at -1. Node 5 lies exactly at the point but is not listed, so it must not be
    // chosen.
    const int32_t ids[] = { 3, 4, -1 };
    const Vec3f point = { 1000, 0, 0 };
    const NodeProp* nearest = cubegrid_find_nearest_nodeprop(ids, &point);
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest->x, 0); // 3 and 4 lie 1000 away; 3 comes first
    NodeProp* out[4];
    // Two nodes match but there is room for one, so collecting has to stop at the given limit.
    EXPECT_EQ(cubegrid_collect_nodeprops(ids, out, 1), 1);
}

TEST_F(PropGridTest, LinkedPathNodesAreFollowedWhileActive) {
    Grid({ 0, 0, 0 }, { 1, 0, 0 });
    // The arguments are the node's id, the next id and the active flag. From 10 the search goes on
    // through 11 to 12, which is not active and so is the end that is returned.
    AddNode(At(0, 0, 0), PathNode(10, 11, true));
    AddNode(At(1, 0, 0), PathNode(11, 12, true));
    AddNode(At(1, 0, 0), PathNode(12, 0, false, { 1500, 0, 0 }));
    AddNode(At(0, 0, 0), PathNode(20, 0, true));  // ends in a next id of 0
    AddNode(At(0, 0, 0), PathNode(30, 31, true)); // a loop 30 -> 31 -> 30
    AddNode(At(1, 0, 0), PathNode(31, 30, true));
    const NodeProp* end = cubegrid_find_linked_prop(10);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->x, 1500);
    // This tells the cube of the latest find, so it is read before the searches below run.
    EXPECT_EQ(cubegrid_last_found_prop_get(), At(1, 0, 0));
    EXPECT_EQ(cubegrid_find_linked_prop(20), nullptr);
    // 30 and 31 are both active and name each other. The search must notice that it is going round
    // and give null instead of running forever.
    EXPECT_EQ(cubegrid_find_linked_prop(30), nullptr);
    EXPECT_EQ(cubegrid_find_linked_prop(99), nullptr);
    EXPECT_EQ(cubegrid_path_node_max_id(), 31);
}

TEST_F(PropGridTest, PathNodeWalkSkipsIdZeroAndEndsWithMinusOne) {
    Grid({ 0, 0, 0 }, { 1, 1, 0 });
    // The nodes are added in another order than the walk reports them, which shows that the cubes
    // set the order and not the time of adding.
    AddNode(At(1, 0, 0), PathNode(3, 4, false, { 1000, 0, 0 }));
    AddNode(At(0, 1, 0), PathNode(0, 0, true));
    AddNode(At(0, 1, 0), PathNode(2, 3, true, { 0, 1000, 0 }));
    Vec3f position;
    int32_t next = 0, active = 0;
    // x outermost: cube (0, 1) comes before cube (1, 0).
    EXPECT_EQ(cubegrid_path_node_next(true, &position, &next, &active), 2);
    EXPECT_EQ(next, 3);
    EXPECT_EQ(active, 1);
    EXPECT_FLOAT_EQ(position.y, 1000);
    EXPECT_EQ(cubegrid_path_node_next(false, &position, &next, &active), 3);
    EXPECT_EQ(active, 0);
    EXPECT_EQ(cubegrid_path_node_next(false, &position, &next, &active), -1);
}

TEST_F(PropGridTest, NeighbourhoodListsTheCubesAroundWithLeadingNodes) {
    Grid({ 0, 0, 0 }, { 3, 0, 0 });
    AddNode(At(0, 0, 0), NodeProp {}, true);
    AddNode(At(2, 0, 0), NodeProp {}, true);
    AddNode(At(1, 0, 0), Spawn(1, { 0, 0, 0 }), false); // no leading node
    AddNode(At(3, 0, 0), NodeProp {}, true);            // two cubes away
    // The point lies in cube 1, so cubes 0 and 2 are its neighbours. The result is a list closed
    // by null, in grid order.
    const Vec3i point = { 1500, 0, 0 };
    Cube** cubes = cubegrid_neighbourhood_props(&point);
    ASSERT_EQ(cubes[0], At(0, 0, 0));
    ASSERT_EQ(cubes[1], At(2, 0, 0));
    EXPECT_EQ(cubes[2], nullptr);
}

TEST_F(PropGridTest, RowCountersCountNodePropsPerRow) {
    Grid({ 0, -1, 0 }, { 1, 1, 0 });
    AddNode(At(0, -1, 0), NodeProp {});
    AddNode(At(1, -1, 0), NodeProp {});
    AddNode(At(1, 1, 0), NodeProp {});
    // Rows go by y counted from the lower bound, so y = -1 is row 0 and y = 1 is row 2. An
    // argument of 0 still counts the node props but leaves the prop counters off.
    cubegrid_row_counters_init(0);
    EXPECT_EQ(cubegrid_row_nodeprop_count(0), 2);
    EXPECT_EQ(cubegrid_row_nodeprop_count(1), 0);
    EXPECT_EQ(cubegrid_row_nodeprop_count(2), 1);
    EXPECT_EQ(cubegrid_row_index(-1), 0);
    EXPECT_FALSE(cubegrid_row_counters_enabled());
    cubegrid_row_counter_add(0, 3); // ignored without the prop counters
    cubegrid_row_counters_init(1);
    EXPECT_TRUE(cubegrid_row_counters_enabled());
    cubegrid_row_counter_add(1, 3);
    // y from -1 to 1 makes rows 0 to 2, so row 3 must be dropped instead of written past the
    // counters.
    cubegrid_row_counter_add(3, 3); // outside the rows
    EXPECT_EQ(cubegrid_row_prop_count(1), 3);
    EXPECT_EQ(cubegrid_row_prop_count(0), 0);
}

TEST_F(PropGridTest, PropWalkSkipsMarkersAndWritesVisibleBits) {
    Grid({ 0, 0, 0 }, { 1, 0, 0 });
    AddProp(At(0, 0, 0), PROP_FLAG_VISIBLE);
    AddProp(At(0, 0, 0), PROP_FLAG_MARKER | PROP_FLAG_VISIBLE);
    Prop* second = AddProp(At(1, 0, 0), 0);
    // The argument steers the walk: -1 restarts it, -2 reads the next prop's visible bit, and 0 or
    // 1 writes that bit. A return of -1 from a read means that no prop is left.
    EXPECT_EQ(cubegrid_prop_iterate_next(-1), 0);
    EXPECT_EQ(cubegrid_prop_iterate_next(-2), 1);
    EXPECT_EQ(cubegrid_prop_iterate_next(1), 0); // the marker prop was skipped
    EXPECT_EQ(cubegrid_prop_iterate_next(-2), -1);
    EXPECT_TRUE(second->flags & PROP_FLAG_VISIBLE);
}

TEST_F(PropGridTest, AMapLeftWithHiddenPropsShowsThemHiddenWhenEnteredAgain) {
    const auto build = [this] {
        Grid({ 0, 0, 0 }, { 1, 0, 0 });
        // Forty states do not fit one 32-bit word, so saving has to carry on past the first. Props
        // alternate between two cubes, so the walk's order differs from the order of adding;
        // writing and checking both use the walk, which keeps i matched.
        for (int i = 0; i < 40; i++) {
            AddProp(At(i % 2, 0, 0), PROP_FLAG_VISIBLE);
        }
    };
    build();
    cubegrid_prop_iterate_next(-1);
    for (int i = 0; i < 40; i++) {
        cubegrid_prop_iterate_next(i % 3 == 0 ? 0 : 1);
    }
    flags_map_word_set(0xA5);
    map_prop_states_save(12);
    ASSERT_TRUE(map_prop_states_has(12));

    cubegrid_free();
    // The map word is cleared in between, so the 0xA5 found later can only come from the restore.
    flags_map_clear();
    build();
    map_prop_states_restore(12);
    // Restoring uses the saved states up: the map no longer has any afterwards.
    EXPECT_FALSE(map_prop_states_has(12));
    EXPECT_EQ(flags_map_word_get(), 0xA5u);
    cubegrid_prop_iterate_next(-1);
    for (int i = 0; i < 40; i++) {
        EXPECT_EQ(cubegrid_prop_iterate_next(-2), i % 3 == 0 ? 0 : 1) << i;
    }
}

TEST_F(PropGridTest, PropStatesOfMapsOutsideTheSlotsAreIgnored) {
    Grid({ 0, 0, 0 }, { 0, 0, 0 });
    // Numbers on both sides of the slots are tried, and saving, asking and restoring must all
    // leave them alone.
    map_prop_states_save(154);
    map_prop_states_save(-1);
    EXPECT_FALSE(map_prop_states_has(154));
    map_prop_states_restore(154);
    map_prop_states_save(3);
    map_prop_states_clear();
    EXPECT_FALSE(map_prop_states_has(3));
}

TEST_F(PropGridTest, ARestoreIntoAMapWithMorePropsLeavesTheExtraOnes) {
    Grid({ 0, 0, 0 }, { 0, 0, 0 });
    AddProp(At(0, 0, 0), 0);
    // One hidden prop is saved. The second build has two visible ones, so the first becomes hidden
    // and the second, for which no state exists, keeps its own flag.
    map_prop_states_save(5);
    cubegrid_free();
    Grid({ 0, 0, 0 }, { 0, 0, 0 });
    AddProp(At(0, 0, 0), PROP_FLAG_VISIBLE);
    AddProp(At(0, 0, 0), PROP_FLAG_VISIBLE);
    map_prop_states_restore(5);
    cubegrid_prop_iterate_next(-1);
    EXPECT_EQ(cubegrid_prop_iterate_next(-2), 0);
    EXPECT_EQ(cubegrid_prop_iterate_next(-2), 1);
}

TEST_F(PropGridTest, DefragStepWalksTheCubesWithinItsBudgetAndWraps) {
    Grid({ 0, 0, 0 }, { 9, 9, 1 }); // 200 cubes
    cubegrid_defrag_step();
    // The cursor moves down: from 200 cubes, one step covers 20 and leaves it at 180, the next at
    // 160.
    EXPECT_EQ(cubegrid_defrag_cursor(), 180);
    cubegrid_defrag_step();
    EXPECT_EQ(cubegrid_defrag_cursor(), 160);
}

} // namespace

}  // namespace cube_grid_test
