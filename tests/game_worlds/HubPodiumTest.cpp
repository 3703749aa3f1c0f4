// The picture podiums: placing pieces from the podium's input state, the order the
// pieces of a picture fill in, the check tracker's answer beside the podium's, the final
// door's first text, the double-health grant's pause block, and a co-op teammate's claim
// taking the podium from the player.
#include "CoopFake.h"
#include "HubWorld.h"

#include "core1/joy.h"
#include "core2/actor/abilityprogress.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/actor/actor_ops.h"
#include "core2/lair/jigsawpicture.h"
#include "core2/lair/lair.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/world/envobj.h"
#include "port/Network/KelstoGame.h"
#include "port/Rando/CheckTrackerList.h"
#include "port/Rando/Logic/RandoFill.h"
#include "port/Rando/RandoCheckId.h"
#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoRegion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace hub_podium_test {

namespace {

using hubtest::kHubMap;
using hubtest::kPodiumId;
using worldtest::IndexOf;

constexpr int32_t kPieces = 38;
constexpr int32_t kOtherHubMap = 106;

ActorRecord* Podium() {
    return actor_find_by_id(kPodiumId);
}

int32_t PodiumState() {
    ActorRecord* podium = Podium();
    return podium != nullptr ? actor_state_get(podium) : -1;
}

// A hub map with picture n's podium and, for each of its slots, a piece of the picture
// on the wall (from object id firstPiece on).
std::shared_ptr<qztest::WorldKitMap> PodiumMap(int32_t picture, int32_t firstPiece = 0, int32_t slots = 0,
                                               Vec3i at = { 1000, 0, 1000 }) {
    auto kit = hubtest::Floor();
    kit->Node(hubtest::Numbered(kPodiumId, at, picture));
    for (int32_t s = 0; s < slots; s++) {
        const float x = -1800.0f + 100.0f * static_cast<float>(s);
        kit->MeshFloor(firstPiece + s, x, 1800.0f, x + 50.0f, 1850.0f, 500.0f);
    }
    return kit;
}

// Boots on a bare hub map, runs setUp there, then enters the podium's map, so that the
// podium's first update finds what setUp left.
bool Enter(worldtest::WorldRun& world, std::shared_ptr<qztest::WorldKitMap> podiumMap,
           const std::function<void()>& setUp) {
    qztest::Seams().kitMaps[kOtherHubMap] = std::move(podiumMap);
    if (!world.Boot()) {
        return false;
    }
    world.game.OnGameThread(setUp);
    return world.Step() && world.ChangeMap(kOtherHubMap) && world.Step(3) && Podium() != nullptr;
}

void ToInput(worldtest::WorldRun& world) {
    world.game.OnGameThread([] { hub_podium_set_state(Podium(), 4); });
    ASSERT_TRUE(world.Step());
    ASSERT_EQ(PodiumState(), 4);
}

// Presses and lets the podium's one-second state run out.
bool PressAndSettle(worldtest::WorldRun& world, uint16_t button) {
    return world.game.Press(button, 2) && world.Step(40);
}

// The podium put to its input state by hand; HubOpeningTest walks onto it with the pad.
TEST(HubPodiumTest, PictureOneTakesItsPieceAndOpensItsWorldTwoSecondsLater) {
    worldtest::WorldRun world(PodiumMap(1, 0, 0, { 0, 0, 600 }), kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    world.game.OnGameThread([] { gamestate_item_set(kPieces, 1); });
    ToInput(world);
    world.ClearTrace();
    ASSERT_TRUE(world.game.Press(PAD_BIT_A, 2));
    std::vector<int32_t> states = { 4 };
    int32_t completed = -1;
    std::optional<int32_t> text;
    std::optional<int32_t> levelFlag;
    for (int32_t turn = 0; turn < 150; turn++) {
        ASSERT_TRUE(world.Step());
        const int32_t state = PodiumState();
        if (state != states.back()) {
            states.push_back(state);
            if (state == 7) {
                completed = turn;
            }
        }
        const auto trace = world.Trace();
        if (!text && IndexOf(trace, "dialog(3966)") < trace.size()) {
            text = turn;
        }
        if (!levelFlag && IndexOf(trace, "flag(2, 28, 1)") < trace.size()) {
            levelFlag = turn;
        }
    }
    EXPECT_EQ(states, (std::vector<int32_t> { 4, 5, 7, 1 }));
    ASSERT_GE(completed, 0);
    ASSERT_TRUE(text.has_value());
    ASSERT_TRUE(levelFlag.has_value());
    EXPECT_NEAR(*text - completed, 30, 1);
    EXPECT_NEAR(*levelFlag - completed, 60, 1);
    EXPECT_EQ(gamestate_item_get(kPieces), 0);
    EXPECT_EQ(hub_picture_placed_count(1), 1);
}

// The podium put to its input state by hand; HubOpeningTest walks onto it with the pad.
TEST(HubPodiumTest, PlaceAllWithThreeHeldAndTwoMissingPlacesTwo) {
    worldtest::WorldRun world(hubtest::Floor(), kHubMap);
    ASSERT_TRUE(Enter(world, PodiumMap(3), [] {
        hub_picture_store_count(3, 3);
        flags_progress_set(224, 1);
        gamestate_item_set(kPieces, 3);
    }));
    ToInput(world);
    ASSERT_TRUE(PressAndSettle(world, PAD_BIT_Z));
    EXPECT_EQ(hub_picture_placed_count(3), 5);
    EXPECT_TRUE(hub_picture_is_complete(3));
    EXPECT_EQ(gamestate_item_get(kPieces), 1);
}

// A teammate of a lower client id claims the podium the player is using: the podium
// goes back to idle and stays refused while the claim lasts.
// The podium put to its input state by hand; HubOpeningTest walks onto it with the pad.
TEST(HubPodiumTest, ATeammatesClaimPutsThePodiumBackToIdle) {
    worldtest::CoopFake team;
    worldtest::WorldRun world(hubtest::Floor(), kHubMap);
    ASSERT_TRUE(Enter(world, PodiumMap(3), [] { gamestate_item_set(kPieces, 2); }));
    ToInput(world);
    world.game.OnGameThread([] { PodiumSync_ApplyOwner(3, 2, true); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(PodiumState(), 1);
    ASSERT_TRUE(PressAndSettle(world, PAD_BIT_A));
    EXPECT_EQ(PodiumState(), 1);
    EXPECT_EQ(hub_picture_placed_count(3), 0);
    EXPECT_EQ(gamestate_item_get(kPieces), 2);
    world.game.OnGameThread([] { PodiumSync_Clear(); });
}

// The slots shown, by the pieces' target alphas.
std::vector<int32_t> ShownSlots(int32_t firstPiece, int32_t slots) {
    std::vector<int32_t> shown;
    for (int32_t s = 0; s < slots; s++) {
        EnvMover* piece = envobj_find_mover(firstPiece + s);
        if (piece != nullptr && piece->color2End[3] == 255.0f) {
            shown.push_back(s);
        }
    }
    return shown;
}

struct OrderCase {
    int32_t picture;
    int32_t firstPiece;
    int32_t slots;
    // For pictures that fill in order, the slot of the first piece.
    std::optional<int32_t> firstSlot;
};

class HubPodiumOrderTest : public testing::TestWithParam<OrderCase> {};

// The podium put to its input state by hand; HubOpeningTest walks onto it with the pad.
TEST_P(HubPodiumOrderTest, ARemovedPiecePlacedAgainShowsTheSameSlot) {
    const OrderCase& c = GetParam();
    worldtest::WorldRun world(hubtest::Floor(), kHubMap);
    ASSERT_TRUE(Enter(world, PodiumMap(c.picture, c.firstPiece, c.slots),
                      [] { gamestate_item_set(kPieces, 2); }));
    ASSERT_EQ(ShownSlots(c.firstPiece, c.slots), std::vector<int32_t> {});
    ToInput(world);
    ASSERT_TRUE(PressAndSettle(world, PAD_BIT_A));
    const auto first = ShownSlots(c.firstPiece, c.slots);
    ASSERT_EQ(first.size(), 1u);
    if (c.firstSlot) {
        EXPECT_EQ(first[0], *c.firstSlot);
    }
    ASSERT_TRUE(PressAndSettle(world, PAD_BIT_C_DOWN));
    EXPECT_EQ(ShownSlots(c.firstPiece, c.slots), std::vector<int32_t> {});
    EXPECT_EQ(gamestate_item_get(kPieces), 2);
    ASSERT_TRUE(PressAndSettle(world, PAD_BIT_A));
    EXPECT_EQ(ShownSlots(c.firstPiece, c.slots), first);
}

INSTANTIATE_TEST_SUITE_P(Pictures, HubPodiumOrderTest,
                         testing::Values(OrderCase { 3, 402, 5, std::nullopt }, OrderCase { 11, 430, 4, 0 }),
                         [](const testing::TestParamInfo<OrderCase>& info) {
                             return "Picture" + std::to_string(info.param.picture);
                         });

struct FinalTextCase {
    int32_t held;
    int32_t text;
};

class HubPodiumFinalTextTest : public testing::TestWithParam<FinalTextCase> {};

// The final door's podium greets the player by the built-in 25, whatever the romhack's
// cost.
TEST_P(HubPodiumFinalTextTest, TheFinalDoorsFirstTextComparesTheHeldPiecesWithTwentyFive) {
    const FinalTextCase& c = GetParam();
    hubtest::Answers().pictureCosts[9] = 3;
    worldtest::WorldRun world(hubtest::Floor(), kHubMap);
    ASSERT_TRUE(Enter(world, PodiumMap(10, 0, 0, { 0, 0, -450 }),
                      [&c] { gamestate_item_set(kPieces, c.held); }));
    EXPECT_EQ(hub_picture_get_piece_cost(9), 3);
    ASSERT_TRUE(world.Step(5));
    const auto dialogs = world.TraceOf("dialog");
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), "dialog(" + std::to_string(c.text) + ")"), 1);
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(flags_progress_get(246));
}

INSTANTIATE_TEST_SUITE_P(Held, HubPodiumFinalTextTest,
                         testing::Values(FinalTextCase { 24, 4011 }, FinalTextCase { 25, 4032 }),
                         [](const testing::TestParamInfo<FinalTextCase>& info) {
                             return std::to_string(info.param.held);
                         });

struct TrackedCase {
    int32_t placed;
    int32_t held;
    bool completes;
};

class HubPodiumTrackerTest : public testing::TestWithParam<TrackedCase> {
  protected:
    void SetUp() override {
        for (const RandoWorldUnit& unit : Rando_WorldUnits()) {
            unit.build();
        }
    }
    void TearDown() override { Rando_ResetLogicState(); }
};

// The check tracker against Jorrum's Cavern's podium (picture 3, five pieces): with
// pieces placed on it and pieces in hand, the tracker's row for a check inside the world
// is in logic, as play reckons it from the map the player stands on with every ability
// learned, just when placing all that is held completes the picture.
// The podium put to its input state by hand; HubOpeningTest walks onto it with the pad.
TEST_P(HubPodiumTrackerTest, AWorldsCheckIsInLogicJustWhenItsPodiumCompletesThePicture) {
    const TrackedCase& c = GetParam();
    worldtest::WorldRun world(hubtest::Floor(), kHubMap);
    ASSERT_TRUE(Enter(world, PodiumMap(3), [&c] {
        hub_picture_store_count(3, c.placed);
        flags_progress_set(224, 1);
        gamestate_item_set(kPieces, c.held);
        ability_learn_all();
    }));
    bool inLogic = false;
    CheckTrackerRowColors row {};
    CheckTrackerPalette palette {};
    world.game.OnGameThread([&] {
        Rando_RefreshReachability();
        inLogic = Rando_LogicState().checks[RC_JV_NOTE_ENTRANCE_TUNNEL_1].reachable;
        CheckTrackerFilter filter {};
        filter.showLogic = true;
        RandoCheckState entry {};
        entry.checkId = RC_JV_NOTE_ENTRANCE_TUNNEL_1;
        entry.shuffled = true;
        palette = CheckTracker_ReadPalette();
        row = CheckTracker_RowColors(palette, filter, entry, inLogic);
    });
    const ImVec4 expected = c.completes ? palette.white : palette.logic;
    EXPECT_EQ(std::make_tuple(row.name.x, row.name.y, row.name.z, row.name.w),
              std::make_tuple(expected.x, expected.y, expected.z, expected.w));

    ToInput(world);
    ASSERT_TRUE(PressAndSettle(world, PAD_BIT_Z));
    EXPECT_EQ(hub_picture_is_complete(3), c.completes);
    EXPECT_EQ(inLogic, hub_picture_is_complete(3)) << c.placed << " placed, " << c.held << " held";
}

INSTANTIATE_TEST_SUITE_P(PlacedAndHeld, HubPodiumTrackerTest,
                         testing::Values(TrackedCase { 3, 2, true }, TrackedCase { 3, 1, false },
                                         TrackedCase { 4, 1, true }, TrackedCase { 4, 3, true },
                                         TrackedCase { 1, 4, true }, TrackedCase { 1, 3, false },
                                         TrackedCase { 0, 5, true }, TrackedCase { 0, 4, false },
                                         TrackedCase { 5, 0, true }, TrackedCase { 2, 0, false }),
                         [](const testing::TestParamInfo<TrackedCase>& info) {
                             return std::to_string(info.param.placed) + "Placed" + std::to_string(info.param.held) +
                                    "Held";
                         });

class HubPodiumHealthTest : public testing::TestWithParam<bool> {};

// Completing the double-health picture blocks the pause menu until the grant; a map
// change that drops the grant still lifts the block.
// The podium put to its input state by hand; HubOpeningTest walks onto it with the pad.
TEST_P(HubPodiumHealthTest, TheGrantsPauseBlockIsLiftedWithOrWithoutTheGrant) {
    const bool leaveEarly = GetParam();
    worldtest::WorldRun world(hubtest::Floor(), kHubMap);
    ASSERT_TRUE(Enter(world, PodiumMap(11), [] {
        hub_picture_store_count(11, 3);
        gamestate_item_set(kPieces, 1);
    }));
    ToInput(world);
    ASSERT_TRUE(world.game.Press(PAD_BIT_A, 2));
    // One second of placing, then the grant's block two seconds after completion.
    bool blocked = false;
    for (int32_t turn = 0; turn < 120 && !blocked; turn++) {
        ASSERT_TRUE(world.Step());
        blocked = !pausemenu_allowed();
    }
    ASSERT_TRUE(blocked) << "the grant never blocked the pause menu";
    if (leaveEarly) {
        ASSERT_TRUE(world.ChangeMap(kHubMap));
        ASSERT_TRUE(world.Step(60));
        EXPECT_FALSE(flags_progress_get(185));
    } else {
        ASSERT_TRUE(world.Step(60));
        EXPECT_TRUE(flags_progress_get(185));
    }
    EXPECT_TRUE(pausemenu_allowed());
}

INSTANTIATE_TEST_SUITE_P(Leaving, HubPodiumHealthTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Early") : std::string("Staying");
                         });

} // namespace

}  // namespace hub_podium_test
