// A cube's node props and props read from the setup stream, kept in distance order,
// searched and freed.
#include "PropGridFixture.h"

#include "core1/viewport.h"
#include "core2/actor/actors.h"
#include "core2/world/cubeprop.h"
#include "core2/state/flags_bitfield.h"
#include "core2/actor/markers.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/LogCapture.h"
#include "support/WorldKit.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include <vector>

namespace cube_prop_list_test {

namespace {

using qztest::KitModelProp;
using qztest::KitNode;
using qztest::KitSpawn;
using qztest::KitSpriteProp;
using qztest::SetupBytes;

// Works on a cube that lies outside any grid, so loading and sorting can be checked alone. The
// cube starts zeroed, and teardown frees its lists even in tests that never load into it.
class CubePropListTest : public qztest::PropGridTest {
  protected:
    void TearDown() override {
        cube_props_free(&mCube);
        PropGridTest::TearDown();
    }

    // Loads the cube from the bytes (which start at the cube contents' tag 3).
    void Load(SetupBytes& bytes) {
        // A failed ASSERT in here leaves only this helper, not the calling test, so the checks
        // after a Load still run, against whatever the cube held before.
        SetupStream* stream = bytes.Open();
        ASSERT_TRUE(setupstream_expect_tag(stream, 3));
        cube_load_props(stream, &mCube);
        setupstream_free(stream);
    }

    // Gives the kinds in list order, so one comparison checks both which nodes were kept and where
    // they stand.
    std::vector<int32_t> Kinds() const {
        std::vector<int32_t> kinds;
        for (int32_t i = 0; i < mCube.nodePropCount; i++) {
            kinds.push_back(nodeprop_kind_get(&mCube.nodeProps[i]));
        }
        return kinds;
    }

    int32_t Split() const { return Split(&mCube); }
    // The split is a bit field inside the cube's word. It is the index of the first node of the
    // tail group, which holds the spawn types and the always-active nodes, and so also the number
    // of ordinary nodes ahead of it.
    static int32_t Split(const Cube* cube) {
        return static_cast<int32_t>((cube->word >> CUBE_SPLIT_SHIFT) & CUBE_SPLIT_MASK);
    }

    Cube mCube = {};
};

TEST_F(CubePropListTest, SpawnTypeNodesStandLastInReverseOrder) {
    SetupBytes bytes;
    bytes.CubeContents({ KitNode(1, 11, { 0, 0, 0 }), KitNode(6, 12, { 0, 0, 0 }), KitNode(3, 13, { 0, 0, 0 }),
                         KitNode(9, 14, { 0, 0, 0 }) },
                       {});
    Load(bytes);
    // Ordinary nodes fill the list from the front and spawn types from the back: 1 and 3 take
    // slots 0 and 1, 6 takes slot 3 and the later 9 takes slot 2. The split is then 2.
    EXPECT_EQ(Kinds(), (std::vector<int32_t> { 1, 3, 9, 6 }));
    EXPECT_EQ(Split(), 2);
    // Nodes that are not always active are made active for spawning.
    for (int32_t i = 0; i < mCube.nodePropCount; i++) {
        EXPECT_TRUE(mCube.nodeProps[i].linkWord & NODEPROP_LINK_SPAWN) << i;
    }
    EXPECT_EQ(mCube.propCount, 0);
    EXPECT_EQ(mCube.props, nullptr);
}

TEST_F(CubePropListTest, AlwaysActiveNodesJoinTheSpawnTypesAndStayAsStored) {
    NodeProp always = KitNode(2, 20, { 5, 6, 7 });
    // The flag alone moves this node to the tail: its kind, 2, is the same as that of the second
    // node, which stays in front.
    always.flags |= NODEPROP_FLAG_ACTIVE;
    SetupBytes bytes;
    bytes.CubeContents({ always, KitNode(2, 21, { 0, 0, 0 }) }, {});
    Load(bytes);
    ASSERT_EQ(mCube.nodePropCount, 2);
    EXPECT_EQ(Split(), 1);
    EXPECT_EQ(mCube.nodeProps[0].actorId, 21);
    EXPECT_EQ(mCube.nodeProps[1].actorId, 20);
    // The spawn bit is what loading adds to nodes that are not always active. This one keeps its
    // stored link word.
    EXPECT_FALSE(mCube.nodeProps[1].linkWord & NODEPROP_LINK_SPAWN);
}

TEST_F(CubePropListTest, OldFormatNodesLoseTheirOldBits) {
    NodeProp converted = KitNode(6, 30, { 0, 0, 0 });
    // 0x4000 lies above the 0x3FFF that conversion keeps, and the 0x78000000 part of the link word
    // below is cleared as well, which leaves 0x123.
    converted.flags |= NODEPROP_FLAG_ACTIVE | 0x4000u;
    converted.linkWord = 0x78000123u;
    NodeProp kept = converted;
    // The top bit of the spawn word is the only difference between the two records, and it exempts
    // this one from the conversion.
    kept.spawnWord = 0x80000000u;
    SetupBytes bytes;
    bytes.CubeContents({ converted, kept }, {}, true);
    Load(bytes);
    ASSERT_EQ(mCube.nodePropCount, 2);
    // Both stand last, so in reverse order: the kept one first.
    EXPECT_EQ(mCube.nodeProps[0].flags, converted.flags);
    EXPECT_EQ(mCube.nodeProps[0].linkWord, 0x78000123u);
    EXPECT_EQ(mCube.nodeProps[1].flags, static_cast<uint16_t>(converted.flags & 0x3FFFu));
    // The spawn bit is masked out because this check is about the old bits only, not about whether
    // loading switches the node on.
    EXPECT_EQ(mCube.nodeProps[1].linkWord & ~NODEPROP_LINK_SPAWN, 0x123u);
}

TEST_F(CubePropListTest, ASplitAbove31IsLoggedAndKept) {
    // 33 ordinary nodes ahead of one spawn type put the split at 33, which five bits (at most 31)
    // could not hold. Reading back 33 shows that the field is wider and nothing was cut off.
    std::vector<NodeProp> nodes(33, KitNode(1, 1, { 0, 0, 0 }));
    nodes.push_back(KitNode(6, 2, { 0, 0, 0 }));
    SetupBytes bytes;
    bytes.CubeContents(nodes, {});
    // The capture has to exist before Load, since the warning is logged while the nodes are being
    // placed.
    qztest::LogCapture log;
    Load(bytes);
    EXPECT_EQ(Split(), 33);
    EXPECT_TRUE(log.Has(spdlog::level::warn, "cube node-prop split 33 of 34 exceeds the old 31 limit"));
}

TEST_F(CubePropListTest, StoredRecordsBecomeModelSpriteAndEmptyMarkerProps) {
    SetupBytes bytes;
    SetupBytes::StoredProp sprite = KitSpriteProp(351, { 10, 20, 30 }, 150);
    // Tint components 5, 3, 6, the state bit and bit 0; frame 7 and phase 9 in the flags.
    sprite.data |= (0x5u << 16) | (0x3u << 13) | (0x6u << 10) | 0x3u | (1u << 19);
    sprite.flags = static_cast<uint16_t>((7 << 11) | (9 << 6) | 0x4);
    SetupBytes::StoredProp model = KitModelProp(40, { -1, -2, -3 }, 120, 45, 90);
    // Puts 0xA into bits 16 to 19 of the stored word. The loaded model prop holds the same value
    // in bits 12 to 15.
    model.data |= 0x000A0000u;
    // Bit 0 of the stored flags makes this a marker prop. The record has no marker to offer, so
    // the loaded reference is null although the marker flag is set, and code that follows the
    // reference has to allow for that.
    SetupBytes::StoredProp empty = { 0, { 1, 2, 3 }, 0x1 };
    bytes.CubeContents({}, { sprite, model, empty });
    Load(bytes);
    ASSERT_EQ(mCube.propCount, 3);

    const Prop& s = mCube.props[0];
    EXPECT_EQ(s.ref.word & 0xFFFu, 351u);
    EXPECT_EQ((s.ref.word >> 12) & 1u, 1u);
    // The tint fields change order on loading: stored they start at bits 16, 13 and 10, loaded at
    // bits 13, 16 and 19. Three different values (5, 3, 6) make a mix-up show.
    EXPECT_EQ((s.ref.word >> 13) & 7u, 5u);
    EXPECT_EQ((s.ref.word >> 16) & 7u, 3u);
    EXPECT_EQ((s.ref.word >> 19) & 7u, 6u);
    EXPECT_EQ((s.ref.word >> 22) & 0xFFu, 150u);
    EXPECT_EQ(s.ref.word >> 30, 3u);
    // Frame and phase move too. Stored, the frame starts at bit 11 and the phase at bit 6; loaded,
    // the frame is in the low five bits and the phase in the five above.
    EXPECT_EQ(s.flags & 0x1Fu, 7u);
    EXPECT_EQ((s.flags >> 5) & 0x1Fu, 9u);
    EXPECT_TRUE(s.flags & PROP_FLAG_VISIBLE);
    // Stored bit 2 becomes prop flag bit 13.
    EXPECT_TRUE(s.flags & 0x2000u);
    EXPECT_EQ(s.x, 10);
    EXPECT_EQ(s.z, 30);

    const Prop& m = mCube.props[1];
    EXPECT_EQ(m.ref.word & 0xFFFu, 40u);
    EXPECT_EQ((m.ref.word >> 12) & 0xFu, 0xAu);
    EXPECT_EQ(m.ref.bytes[2], 45);
    EXPECT_EQ(m.ref.bytes[3], 90);
    EXPECT_EQ(m.flags & 0xFFu, 120u);
    // Comparing all three flags at once also proves that the marker flag is clear.
    EXPECT_EQ(m.flags & (PROP_FLAG_MODEL | PROP_FLAG_VISIBLE | PROP_FLAG_MARKER), PROP_FLAG_MODEL | PROP_FLAG_VISIBLE);

    const Prop& e = mCube.props[2];
    EXPECT_EQ(e.ref.marker, nullptr);
    EXPECT_TRUE(e.flags & PROP_FLAG_MARKER);
}

TEST_F(CubePropListTest, EveryKeptStaticPropIsAnnounced) {
    // Static so that the listener, a lambda without captures that is passed as a plain function,
    // can reach it. It outlives the test body, hence the clear before use.
    static std::vector<Prop> sAnnounced;
    sAnnounced.clear();
    PortEventIds::OnPropInit = EventSystemRegisterEvent("OnPropInit");
    EventSystemRegisterListener(
        PortEventIds::OnPropInit,
        [](void* record) { sAnnounced.push_back(*static_cast<PropInitArgs*>(record)->prop); }, EVENT_PRIORITY_NORMAL,
        __FILE__, __LINE__);
    SetupBytes bytes;
    bytes.CubeContents({}, { KitSpriteProp(3, { 1, 0, 0 }), KitModelProp(4, { 2, 0, 0 }) });
    Load(bytes);
    // The event id is global and would outlast this test. It is put back before the first ASSERT,
    // which could otherwise leave the test early with the event still switched on.
    PortEventIds::OnPropInit = EVENT_ID_NONE;
    ASSERT_EQ(sAnnounced.size(), 2u);
    EXPECT_EQ(sAnnounced[0].x, 1);
    EXPECT_EQ(sAnnounced[1].ref.word & 0xFFFu, 4u);
}

TEST_F(CubePropListTest, SomeSpritesAreHiddenWhileAGlobalFlagSaysSo) {
    flags_global_set(2, 1);
    SetupBytes bytes;
    // Sprites 14 and 357 are hidden and 15 is not. The model with id 14 stays visible, so the rule
    // needs a sprite as well as a matching id.
    bytes.CubeContents({}, { KitSpriteProp(14, { 0, 0, 0 }), KitSpriteProp(15, { 0, 0, 0 }),
                             KitSpriteProp(357, { 0, 0, 0 }), KitModelProp(14, { 0, 0, 0 }) });
    Load(bytes);
    ASSERT_EQ(mCube.propCount, 4);
    EXPECT_FALSE(mCube.props[0].flags & PROP_FLAG_VISIBLE);
    EXPECT_TRUE(mCube.props[1].flags & PROP_FLAG_VISIBLE);
    EXPECT_FALSE(mCube.props[2].flags & PROP_FLAG_VISIBLE);
    EXPECT_TRUE(mCube.props[3].flags & PROP_FLAG_VISIBLE);
}

// Streams that end or change tags early keep what was read and never read past the
// end of the data.
TEST_F(CubePropListTest, ShortAndMissingSectionsKeepWhatWasRead) {
    struct Case {
        const char* name;
        // Number of bytes kept from the start of the full stream.
        size_t cut;
        int32_t nodes;
        int32_t props;
    };
    SetupBytes full;
    full.CubeContents({ KitNode(1, 1, { 0, 0, 0 }) }, { KitSpriteProp(1, { 0, 0, 0 }), KitSpriteProp(2, { 0, 0, 0 }) });
    const size_t size = full.bytes.size();
    // The props come last in the data, so one byte less spoils only the second record, while 24
    // bytes less removes both 12-byte records and leaves the node. A record that is cut partway is
    // not counted.
    for (const Case& c : { Case { "whole", size, 1, 2 }, Case { "second prop cut", size - 1, 1, 1 },
                           Case { "props without records", size - 24, 1, 0 }, Case { "nodes cut", 10, 0, 0 },
                           Case { "count byte only", 2, 0, 0 } }) {
        SetupBytes cut;
        cut.bytes.assign(full.bytes.begin(), full.bytes.begin() + static_cast<ptrdiff_t>(c.cut));
        // The same cube is loaded again for each case, so the counts also show that nothing is
        // left over from the longer stream before it.
        Load(cut);
        EXPECT_EQ(mCube.nodePropCount, c.nodes) << c.name;
        EXPECT_EQ(mCube.propCount, c.props) << c.name;
    }
    // A count of 0 leaves the list empty; the next tag stays for the cube's reader.
    SetupBytes zero;
    // Both sections, under tags 10 and 8, are present with a count of 0. The stream is opened by
    // hand here because Load would free it before the check that tag 1 is still unread.
    zero.Tag(3).Tag(10).Byte(0).Tag(8).Byte(0).Tag(1);
    SetupStream* stream = zero.Open();
    ASSERT_TRUE(setupstream_expect_tag(stream, 3));
    cube_load_props(stream, &mCube);
    EXPECT_EQ(mCube.nodePropCount, 0);
    EXPECT_EQ(mCube.propCount, 0);
    EXPECT_TRUE(setupstream_expect_tag(stream, 1));
    setupstream_free(stream);
}

TEST_F(CubePropListTest, LoadingAgainReplacesTheListsAndReturnsTheirMarkers) {
    Grid({ 0, 0, 0 }, { 0, 0, 0 });
    marker_pool_init();
    const Vec3i at = { 0, 0, 0 };
    // Creating the marker also puts a prop for it into the global cube, which is what the next
    // load has to clean up.
    ActorMarker* marker = marker_new(&at, nullptr, true, 1, true);
    ASSERT_NE(marker, nullptr);
    Cube* global = cubegrid_global_get();
    ASSERT_EQ(global->propCount, 1);
    ASSERT_EQ(marker_pool_used_count(), 1);
    SetupBytes bytes;
    bytes.CubeContents({ KitNode(1, 1, at) }, { KitModelProp(1, at) });
    SetupStream* stream = bytes.Open();
    ASSERT_TRUE(setupstream_expect_tag(stream, 3));
    // Called directly because Load fills only the fixture's own cube.
    cube_load_props(stream, global);
    setupstream_free(stream);
    // Replacing the list has to give the dropped prop's marker back to the pool, or the marker
    // would stay in use with no prop behind it.
    EXPECT_EQ(marker_pool_used_count(), 0);
    EXPECT_EQ(global->propCount, 1);
    // The prop count is 1 before and after the load, so only the missing marker flag tells the new
    // prop from the old one.
    EXPECT_FALSE(global->props[0].flags & PROP_FLAG_MARKER);
    cube_props_free(global);
    EXPECT_EQ(global->nodePropCount, 0);
    EXPECT_EQ(global->props, nullptr);
    marker_pool_free();
}

// Tags each prop with its starting index as sprite id, so that the order after a sort can be read
// back as a list of ids.
class CubePropSortTest : public CubePropListTest {
  protected:
    void Props(const std::vector<Vec3i>& at) {
        SetupBytes bytes;
        std::vector<SetupBytes::StoredProp> props;
        for (size_t i = 0; i < at.size(); i++) {
            props.push_back(KitSpriteProp(static_cast<int32_t>(i), at[i]));
        }
        bytes.CubeContents({}, props);
        Load(bytes);
    }
    // The low 12 bits of a sprite's reference hold its id, which here is the index it was loaded
    // at.
    std::vector<uint32_t> Order() const {
        std::vector<uint32_t> order;
        for (int32_t i = 0; i < mCube.propCount; i++) {
            order.push_back(mCube.props[i].ref.word & 0xFFFu);
        }
        return order;
    }
};

TEST_F(CubePropSortTest, FarthestFirstWithEqualDistancesInTheirOrder) {
    Props({ { 10, 0, 0 }, { 0, 30, 0 }, { 0, 0, -10 }, { 20, 0, 0 }, { 0, 10, 0 } });
    cube_props_sort_origin(&mCube);
    // The distances from the origin are 10, 30, 10, 20 and 10. Props 1 and 3 lead, and 0, 2 and 4
    // tie and keep the order they were loaded in, so the sort has to be stable.
    EXPECT_EQ(Order(), (std::vector<uint32_t> { 1, 3, 0, 2, 4 }));
    // The camera now stands on prop 1, which goes last. Prop 3 is the farthest, with a squared
    // distance of 20*20 + 30*30 = 1300 against 1000 for props 0 and 2.
    viewport_position_set_xyz(0, 30, 0);
    cube_props_sort_camera(&mCube);
    EXPECT_EQ(Order().front(), 3u);
    EXPECT_EQ(Order().back(), 1u);
}

TEST_F(CubePropSortTest, AViewportFarOutsideTheMapStillSortsFarthestFirst) {
    // The props 30000 apart on x: from any camera far out on +x the prop at -30000 is
    // the farther, from one far out on -x the prop at +30000; NaN counts as the origin.
    Props({ { -30000, 0, 0 }, { 30000, 0, 0 } });
    const struct {
        float x;
        uint32_t farthest;
    } cases[] = { { 3e9f, 0 }, { -2.2e9f, 1 }, { 1e30f, 0 }, { -1e30f, 1 }, { 2147483520.0f, 0 } };
    // The cube is not reloaded between cases and the expected front alternates, so from the second
    // case on the sort really has to swap the two props.
    for (const auto& c : cases) {
        viewport_position_set_xyz(c.x, c.x, c.x);
        cube_props_sort_camera(&mCube);
        EXPECT_EQ(Order().front(), c.farthest) << c.x;
        Vec3i at;
        viewport_position_get_int(&at);
        // Only positions at or beyond 2^31 are clamped; the last case converts exactly and is left
        // out of this check.
        if (std::fabs(c.x) >= 2147483648.0f) {
            EXPECT_EQ(at.x, c.x > 0 ? INT32_MAX : INT32_MIN) << "saturated, " << c.x;
        }
    }
    viewport_position_set_xyz(std::nanf(""), 0, 0);
    Vec3i at;
    viewport_position_get_int(&at);
    EXPECT_EQ(at.x, 0);
    // The viewport is shared by all tests in the process, so the NaN must not stay in it.
    viewport_position_set_xyz(0, 0, 0);
}

TEST_F(CubePropSortTest, OnlyCubesOf2To1024PropsAreSorted) {
    // x rises with the index, so an untouched list starts with 0 and a sorted one with the highest
    // x.
    for (int32_t i = 0; i < 1025; i++) {
        Prop* prop = cubeprop_entry_add(&mCube);
        ASSERT_NE(prop, nullptr);
        prop->x = static_cast<int16_t>(i);
    }
    cube_props_sort_origin(&mCube);
    EXPECT_EQ(mCube.props[0].x, 0);
    // Brings the count from 1025 down to 1024, the largest that is sorted. The prop with x 1024
    // then moves to the front.
    cube_prop_remove(&mCube, &mCube.props[0]);
    cube_props_sort_origin(&mCube);
    EXPECT_EQ(mCube.props[0].x, 1024);
}

// A marker and its prop point at each other. Sorting moves the prop records within the array, so
// each marker's pointer has to be set again, or it would lead to the other marker's prop.
TEST_F(CubePropSortTest, MarkersFollowTheirPropsThroughTheSort) {
    Grid({ 0, 0, 0 }, { 0, 0, 0 });
    marker_pool_init();
    // The near marker is created first, so farthest-first order forces the two props to change
    // places.
    const Vec3i near = { 1, 0, 0 }, far = { 500, 0, 0 };
    ActorMarker* a = marker_new(&near, nullptr, true, 1, true);
    ActorMarker* b = marker_new(&far, nullptr, true, 1, true);
    Cube* global = cubegrid_global_get();
    cube_props_sort_origin(global);
    EXPECT_EQ(global->props[0].ref.marker, b);
    EXPECT_EQ(b->prop, &global->props[0]);
    EXPECT_EQ(a->prop, &global->props[1]);
    marker_free(a);
    marker_free(b);
    marker_pool_free();
}

// Uses a grid two cubes long on x, because some of the searches go through the grid's cubes and
// would not see the fixture's own cube.
class CubePropSearchTest : public CubePropListTest {
  protected:
    void SetUp() override {
        CubePropListTest::SetUp();
        Grid({ 0, 0, 0 }, { 1, 0, 0 });
    }
    // Loads the contents into the grid's cube at cube index (x, 0, 0).
    void Fill(int32_t x, const std::vector<NodeProp>& nodes, const std::vector<SetupBytes::StoredProp>& props) {
        SetupBytes bytes;
        bytes.CubeContents(nodes, props);
        SetupStream* stream = bytes.Open();
        ASSERT_TRUE(setupstream_expect_tag(stream, 3));
        cube_load_props(stream, At(x, 0, 0));
        setupstream_free(stream);
    }
};

TEST_F(CubePropSearchTest, SpawnPointsAreFoundByActorId) {
    NodeProp inactive = KitSpawn(50, { 300, 0, 0 });
    // With this flag the node counts as a spawn point although loading leaves its spawn bit off,
    // which is why the search for actor 50 finds two.
    inactive.flags |= NODEPROP_FLAG_ACTIVE;
    Fill(0, { KitSpawn(50, { 100, 0, 0 }), KitSpawn(51, { 200, 0, 0 }), inactive }, {});
    // The always-active node loaded without its spawn bit is active all the same.
    Cube* cube = At(0, 0, 0);
    Vec3f positions[4];
    EXPECT_EQ(cube_collect_spawn_positions(cube, 50, positions, 4), 2);
    // The last argument is the room in the output array; the search stops there although a second
    // match exists.
    EXPECT_EQ(cube_collect_spawn_positions(cube, 50, positions, 1), 1);
    NodeProp* first = cube_find_spawn_nodeprop(cube, 51);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x, 200);
    // Without the spawn bit a node that is not always active is no longer found.
    first->linkWord &= ~NODEPROP_LINK_SPAWN;
    EXPECT_EQ(cube_find_spawn_nodeprop(cube, 51), nullptr);
    // The id list ends at -1. Actor 51 was switched off above, so the two matches are both for
    // actor 50.
    const int32_t ids[] = { 51, 50, -1 };
    NodeProp* found[4];
    EXPECT_EQ(cube_find_spawn_nodeprops(cube, ids, found, 4), 2);
}

TEST_F(CubePropSearchTest, APathNodeIsRemovedFromItsCubeWithTheSplit) {
    Fill(0, { PathNode(5, 6, false, { 10, 20, 30 }), KitNode(1, 7, { 0, 0, 0 }), KitSpawn(50, { 100, 0, 0 }) }, {});
    Cube* cube = At(0, 0, 0);
    ASSERT_EQ(cube->nodePropCount, 3);
    ASSERT_EQ(Split(cube), 2);
    // No path node has the id 9, so nothing may change.
    nodeprop_remove(9);
    EXPECT_EQ(cube->nodePropCount, 3);
    nodeprop_remove(5);
    ASSERT_EQ(cube->nodePropCount, 2);
    // The removed node stood before the split, so the split must drop from 2 to 1. Left at 2, it
    // would count the spawn node among the ordinary ones.
    EXPECT_EQ(Split(cube), 1);
    EXPECT_EQ(nodeprop_kind_get(nodeprop_list_item(cube, 0)), 1);
    EXPECT_EQ(nodeprop_actor_id_get(nodeprop_list_item(cube, 1)), 50);
    EXPECT_EQ(cubegrid_find_path_node(5), nullptr);
}

TEST_F(CubePropSearchTest, NodeAndPropFieldsReadAsTheyLie) {
    NodeProp node = KitSpawn(50, { 100, -20, 300 });
    // Replaces only the low nine bits, which nodeprop_position_get returns along with the
    // position. The bits above them are kept, and the kind still reads as 6.
    node.flags = static_cast<uint16_t>((node.flags & ~0x1FFu) | 77);
    node.triggerId = 9;
    node.spawnWord = 0x12345;
    Fill(0, { node }, { KitSpriteProp(1, { 7, 8, 9 }) });
    Cube* cube = At(0, 0, 0);
    NodeProp* first = nodeprop_list_item(cube, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(nodeprop_list_item(cube, 1), nullptr);
    EXPECT_EQ(nodeprop_list_item(cube, -1), nullptr);
    Vec3i at;
    EXPECT_EQ(nodeprop_position_get(first, &at), 77);
    EXPECT_EQ(at.x, 100);
    EXPECT_EQ(at.y, -20);
    EXPECT_EQ(at.z, 300);
    EXPECT_EQ(nodeprop_actor_id_get(first), 50);
    EXPECT_EQ(nodeprop_byte_get(first), 9);
    EXPECT_EQ(nodeprop_kind_get(first), 6);
    EXPECT_EQ(nodeprop_spawn_word_get(first), 0x12345u);
    nodeprop_spawn_word_set(first, 0x42);
    EXPECT_EQ(first->spawnWord, 0x42u);
    prop_position_get(&cube->props[0], &at);
    EXPECT_EQ(at.x, 7);
    EXPECT_EQ(at.z, 9);
}

TEST_F(CubePropSearchTest, TheWalkStopsAtTheFirstRefusal) {
    Fill(0, { KitNode(1, 1, { 0, 0, 0 }), KitNode(1, 2, { 0, 0, 0 }) }, { KitSpriteProp(1, { 0, 0, 0 }) });
    // Static so that the callbacks, lambdas without captures, can count in them.
    static int sNodes, sProps;
    sNodes = sProps = 0;
    EXPECT_TRUE(cube_foreach_props(
        At(0, 0, 0), [](NodeProp*) { return ++sNodes > 0; }, [](Prop*) { return ++sProps > 0; }));
    EXPECT_EQ(sNodes, 2);
    EXPECT_EQ(sProps, 1);
    // Nodes are visited before props, so a refusal at the first node ends the walk with false and
    // the prop count stays at 1.
    EXPECT_FALSE(cube_foreach_props(At(0, 0, 0), [](NodeProp*) { return false; }, [](Prop*) { return ++sProps > 0; }));
    EXPECT_EQ(sProps, 1);
}

TEST_F(CubePropSearchTest, TheNearestSearchTakesItsClassWithinTheRadius) {
    Fill(0, { KitNode(1, 7, { 100, 0, 0 }), KitNode(1, 8, { 40, 0, 0 }) },
         { KitSpriteProp(1, { 900, 0, 0 }), KitModelProp(2, { 50, 0, 0 }) });
    // This sprite is 50 away from the point and the one in cube 0 is 100 away, so the search has
    // to compare across cubes and not stop at the first hit.
    Fill(1, {}, { KitSpriteProp(3, { 1050, 0, 0 }) });
    const Vec3i point = { 1000, 0, 0 };
    Cube* cube = nullptr;
    void* entry = nullptr;
    struct Case {
        int32_t propClass;
        int32_t radius;
        // The x of the entry that should be found, or -1 if the radius should hold none.
        int32_t x;
    };
    for (const Case& c : { Case { 1, 200, 1050 }, Case { 1, 40, -1 }, Case { 2, 2000, 50 }, Case { 3, 1000, 100 } }) {
        const int32_t found = cubegrid_find_nearest_prop(&point, &cube, &entry, c.propClass, c.radius);
        if (c.x < 0) {
            EXPECT_EQ(found, 0) << c.propClass;
            continue;
        }
        ASSERT_EQ(found, c.propClass);
        // The search returns an untyped entry whose type follows from the class: 3 means a node, 1
        // and 2 mean a prop.
        const int32_t x = c.propClass == 3 ? static_cast<NodeProp*>(entry)->x : static_cast<Prop*>(entry)->x;
        EXPECT_EQ(x, c.x) << c.propClass;
    }
    // A node filter may refuse the nearest node.
    prop_hit_filter_set([](NodeProp* node, int32_t value, float) { return node->actorId == value; }, 8);
    ASSERT_EQ(cubegrid_find_nearest_prop(&point, &cube, &entry, 3, 1000), 3);
    EXPECT_EQ(static_cast<NodeProp*>(entry)->actorId, 8);
    // The filter stays set until it is cleared and would affect later searches.
    prop_hit_filter_clear();
}

} // namespace

}  // namespace cube_prop_list_test
