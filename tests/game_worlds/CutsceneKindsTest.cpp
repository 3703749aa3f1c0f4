// The cutscene world's kinds: the seventy-eight kinds its maps file, their markers,
// models, handlers and node tables, and which of them the cue table gives cues.
#include "CutsceneWorld.h"
#include "FiledKinds.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/spawnable.h"
#include "core2/cutscenes/cutscenes.h"
#include "core2/cutscenes/scene_actors.h"
#include "core2/fx/fx_actors.h"

#include <gtest/gtest.h>

#include <set>

namespace cutscene_kinds_test {

namespace {

using worldtest::kOtherLevelMap;

using cutscenetest::kCutsceneMap;

// Spawned's node table pointer decides the value: a null pointer is None, MARKER_SHARED_NODE_TABLE
// is Shared, and a pointer to another table is Own.
enum class Nodes { None, Own, Shared };

// One expected kind. The first test checks every field against a freshly spawned actor; the level
// test reads only actorId. A new row with cues set also raises the cue total that the first test
// pins.
struct Row {
    int32_t actorId;
    int32_t markerKind;
    int32_t model;
    // The scene test asks only whether the table is Own, so a None row would also accept the
    // shared table.
    Nodes nodes;
    // True when at least one entry of cutscene_cue_table names this actor; how many entries it has
    // is not checked.
    bool cues;
    // Matched against the descriptor's carryFollow with exact equality, so a value such as 0.4f
    // has to be the same float literal as the kind's own.
    float effectSize;
};

// Rows 1 to 74: the scene actors.
const Row kSceneRows[] = {
    { 142, 23, 853, Nodes::Own, true, 5.0f },     { 143, 24, 945, Nodes::Own, true, 5.0f },
    { 144, 25, 955, Nodes::None, false, 0.0f },   { 145, 26, 955, Nodes::None, false, 0.0f },
    { 146, 27, 858, Nodes::None, false, 3.0f },   { 147, 28, 934, Nodes::None, true, 0.0f },
    { 148, 29, 935, Nodes::Own, true, 0.0f },     { 149, 30, 955, Nodes::None, false, 0.0f },
    { 150, 31, 955, Nodes::None, false, 0.0f },   { 151, 32, 955, Nodes::None, false, 0.0f },
    { 152, 33, 955, Nodes::None, false, 0.0f },   { 153, 34, 938, Nodes::None, false, 0.0f },
    { 154, 35, 939, Nodes::None, false, 0.0f },   { 155, 36, 852, Nodes::None, false, 3.0f },
    { 156, 37, 873, Nodes::None, false, 0.4f },   { 157, 38, 851, Nodes::None, false, 4.0f },
    { 158, 39, 1341, Nodes::Own, true, 0.0f },    { 159, 111, 955, Nodes::None, false, 0.0f },
    { 160, 112, 845, Nodes::None, false, 0.0f },  { 161, 113, 940, Nodes::None, false, 0.0f },
    { 163, 115, 955, Nodes::None, false, 0.0f },  { 164, 116, 1075, Nodes::None, false, 0.0f },
    { 165, 117, 1005, Nodes::Own, true, 0.0f },   { 166, 118, 920, Nodes::None, false, 0.5f },
    { 167, 119, 1139, Nodes::Own, true, 0.0f },   { 168, 120, 1140, Nodes::Own, true, 0.0f },
    { 169, 121, 1108, Nodes::None, false, 0.0f }, { 170, 122, 1107, Nodes::None, false, 0.0f },
    { 171, 123, 1106, Nodes::None, false, 0.0f }, { 172, 124, 1105, Nodes::None, true, 0.0f },
    { 173, 125, 970, Nodes::None, false, 0.0f },  { 174, 126, 1104, Nodes::Own, false, 0.0f },
    { 175, 127, 1103, Nodes::None, false, 0.0f }, { 176, 128, 903, Nodes::Own, true, 0.0f },
    { 177, 129, 904, Nodes::Own, true, 0.0f },    { 178, 130, 839, Nodes::None, true, 0.0f },
    { 180, 132, 859, Nodes::Own, true, 0.0f },    { 181, 133, 1110, Nodes::None, false, 0.0f },
    { 182, 134, 1111, Nodes::None, false, 0.0f }, { 183, 135, 955, Nodes::None, false, 0.0f },
    { 184, 136, 1112, Nodes::Own, true, 0.0f },   { 185, 137, 1113, Nodes::None, false, 0.0f },
    { 186, 138, 955, Nodes::None, false, 0.0f },  { 187, 139, 1115, Nodes::None, true, 0.0f },
    { 190, 142, 955, Nodes::None, false, 0.0f },  { 191, 143, 955, Nodes::None, false, 0.0f },
    { 192, 144, 1120, Nodes::None, false, 0.0f }, { 193, 145, 1127, Nodes::None, false, 0.0f },
    { 194, 146, 1128, Nodes::None, true, 0.0f },  { 195, 147, 1129, Nodes::None, true, 0.0f },
    { 749, 310, 832, Nodes::Own, true, 0.0f },    { 750, 311, 1130, Nodes::None, true, 0.0f },
    { 751, 312, 859, Nodes::Own, true, 0.0f },    { 752, 313, 833, Nodes::Own, true, 0.0f },
    { 753, 314, 1131, Nodes::None, true, 0.0f },  { 754, 315, 832, Nodes::Own, true, 0.0f },
    { 755, 316, 1133, Nodes::None, false, 0.0f }, { 762, 323, 1130, Nodes::None, true, 0.0f },
    { 763, 324, 1330, Nodes::Own, true, 0.0f },   { 764, 325, 966, Nodes::Own, true, 0.0f },
    { 765, 326, 944, Nodes::None, false, 0.0f },  { 766, 327, 955, Nodes::None, true, 0.0f },
    { 767, 328, 1121, Nodes::None, false, 0.0f }, { 768, 329, 1145, Nodes::None, false, 0.0f },
    { 769, 330, 880, Nodes::Own, true, 0.0f },    { 770, 331, 1147, Nodes::None, true, 0.0f },
    { 771, 332, 955, Nodes::None, false, 0.0f },  { 772, 333, 955, Nodes::None, false, 0.0f },
    { 773, 334, 955, Nodes::None, false, 0.0f },  { 774, 335, 955, Nodes::None, false, 0.0f },
    { 775, 336, 955, Nodes::None, false, 0.0f },  { 776, 337, 955, Nodes::None, false, 0.0f },
    { 777, 338, 955, Nodes::None, false, 0.0f },  { 778, 339, 955, Nodes::None, false, 0.0f },
};

// Spawns one actor and hands back its descriptor, with the marker's node table through the out
// parameter. When the spawn yields no actor the result is null and *nodeTable keeps its old value,
// which is why callers that read it start from null.
const ActorDescriptor* Spawned(worldtest::WorldRun& world, int32_t actorId, const void** nodeTable) {
    const ActorDescriptor* descriptor = nullptr;
    // The actor is looked at only inside this call. Both pointers are copied out here, before the
    // step below lets the game run on, so no caller holds an ActorRecord that a later frame could
    // remove.
    world.game.OnGameThread([&] {
        const Vec3i at = { 1500, 0, 1500 };
        if (ActorRecord* actor = spawnable_spawn(actorId, &at, 0)) {
            descriptor = actor->descriptor;
            *nodeTable = actor->marker->nodeTable;
        }
    });
    // EXPECT rather than ASSERT: gtest's ASSERT macros return without a value, which does not
    // compile in a function that returns a pointer.
    EXPECT_TRUE(world.Step());
    return descriptor;
}

// Spawns each row's actor in one running world and compares its descriptor with the row. The actor
// id is streamed into the row checks, since a bare mismatch inside the loop would not tell which
// row failed.
TEST(CutsceneKindsTest, TheSceneActorsFollowTheirPathsWithTheirCues) {
    worldtest::WorldRun world(cutscenetest::Flat(), kCutsceneMap);
    ASSERT_TRUE(world.Boot());
    std::set<int32_t> cued;
    // A set, because an actor may own several cue entries: it must count once, both for count() ==
    // 1 below and for the total at the end.
    for (const ActorCueEntry& entry : cutscene_cue_table) {
        cued.insert(entry.actorId);
    }
    for (const Row& row : kSceneRows) {
        const void* nodeTable = nullptr;
        const ActorDescriptor* descriptor = Spawned(world, row.actorId, &nodeTable);
        // Has to stop the test, since the lines below dereference the descriptor.
        ASSERT_NE(descriptor, nullptr) << row.actorId;
        EXPECT_EQ(descriptor->markerKind, row.markerKind) << row.actorId;
        EXPECT_EQ(descriptor->modelId, row.model) << row.actorId;
        EXPECT_EQ(descriptor->initialState, 1) << row.actorId;
        // Scene actors have no plain update; their one handler sits in the path slot checked next.
        // The effect actors of the next test fill the two slots differently.
        EXPECT_EQ(descriptor->update, nullptr) << row.actorId;
        EXPECT_EQ(descriptor->pathUpdate, cutscene_prop_update) << row.actorId;
        EXPECT_EQ(descriptor->draw, cutscene_prop_draw) << row.actorId;
        EXPECT_EQ(descriptor->carryFollow, row.effectSize) << row.actorId;
        // Both sides are bools. Row 142 (Own) needs a pointer that is neither null nor the shared
        // table; row 144 (None) needs that condition to be false.
        EXPECT_EQ(nodeTable != nullptr && nodeTable != MARKER_SHARED_NODE_TABLE, row.nodes == Nodes::Own)
            << row.actorId;
        // Checked both ways: a cue entry for a row marked false fails just as a missing entry for
        // a row marked true does.
        EXPECT_EQ(cued.count(row.actorId) == 1, row.cues) << row.actorId;
    }
    // The three other rows of the cue table belong to kinds every map files.
    for (int32_t shared : { 188, 756, 757 }) {
        EXPECT_EQ(cued.count(shared), 1u) << shared;
    }
    // 29 rows above have cues set, and 188, 756 and 757 make 32. The total catches a cue entry for
    // an actor that is neither in the rows nor one of those three.
    EXPECT_EQ(cued.size(), 32u);
}

// Covers the four kinds that complete the seventy-eight: three with a full set of handlers to
// compare, and 488 on its own at the end.
TEST(CutsceneKindsTest, TheEffectActorsTakeTheirHandlers) {
    worldtest::WorldRun world(cutscenetest::Flat(), kCutsceneMap);
    ASSERT_TRUE(world.Boot());
    // Unlike Row this carries the handlers, because these kinds share no common set: 833 has no
    // plain update and 834 has both an update and a path update.
    struct Effect {
        int32_t actorId;
        int32_t markerKind;
        int32_t model;
        ActorUpdateFn update;
        ActorUpdateFn pathUpdate;
        MarkerDrawFn draw;
        Nodes nodes;
    };
    const Effect effects[] = {
        { 387, 61, 0, fight_sound_cue_update, actor_path_follow_update, marker_model_draw_if_loaded, Nodes::None },
        { 833, 529, 1117, nullptr, fight_sparkle_actor_update, actor_draw, Nodes::Own },
        { 834, 530, 1119, fight_timed_effect_update, actor_path_follow_update, fight_timed_effect_draw,
          Nodes::Shared },
    };
    for (const Effect& e : effects) {
        const void* nodeTable = nullptr;
        const ActorDescriptor* descriptor = Spawned(world, e.actorId, &nodeTable);
        ASSERT_NE(descriptor, nullptr) << e.actorId;
        EXPECT_EQ(descriptor->markerKind, e.markerKind) << e.actorId;
        EXPECT_EQ(descriptor->modelId, e.model) << e.actorId;
        EXPECT_EQ(descriptor->update, e.update) << e.actorId;
        EXPECT_EQ(descriptor->pathUpdate, e.pathUpdate) << e.actorId;
        EXPECT_EQ(descriptor->draw, e.draw) << e.actorId;
        // Null is tested first, then the shared table, so Own is whatever remains. Unlike the
        // scene test this tells None and Shared apart: 387 must have no table at all, while 834
        // must have the shared one.
        const Nodes nodes = nodeTable == nullptr                       ? Nodes::None
                            : nodeTable == MARKER_SHARED_NODE_TABLE ? Nodes::Shared
                                                                    : Nodes::Own;
        EXPECT_EQ(nodes, e.nodes) << e.actorId;
    }
    const void* nodeTable = nullptr;
    // Only the marker kind and the node table are pinned for 488; its wait, its emitter and its
    // leaving are played through in CutsceneSceneActorsTest.
    const ActorDescriptor* sparkle = Spawned(world, 488, &nodeTable);
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->markerKind, 504);
    EXPECT_EQ(nodeTable, MARKER_SHARED_NODE_TABLE);
}

// The kinds belong to the level and not to the whole game: after a change to another level's map,
// spawning a scene actor must give nothing.
TEST(CutsceneKindsTest, TheCutsceneLevelFilesSeventyEightKindsOfItsOwn) {
    worldtest::WorldRun world(cutscenetest::Flat(), kCutsceneMap);
    // The constructor supplies only the boot map's kit; the second map needs its own entry before
    // ChangeMap loads it.
    qztest::Seams().kitMaps[kOtherLevelMap] = cutscenetest::Flat();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.ChangeMap(kOtherLevelMap));
    const void* nodeTable = nullptr;
    for (const Row& row : kSceneRows) {
        // Null from Spawned is the expected outcome here, so nodeTable is passed only to satisfy
        // the signature and is not read.
        EXPECT_EQ(Spawned(world, row.actorId, &nodeTable), nullptr) << "the scene actors stay on their level";
    }
    EXPECT_EQ(Spawned(world, 749, &nodeTable), nullptr) << "the scene actors stay on their level";
    // The counterpart to the nulls above: one spawn that succeeds on this map shows that they come
    // from the kinds not being filed, and not from spawning failing altogether.
    EXPECT_NE(Spawned(world, 102, &nodeTable), nullptr) << "the triggers are filed on every map";
}

} // namespace

}  // namespace cutscene_kinds_test
