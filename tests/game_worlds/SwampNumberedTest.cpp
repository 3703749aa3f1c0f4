// The swamp's numbered objects: spawned in any order only the lowest shows; the real
// player strikes them one after the other through the first one's two texts and the
// camera scripts to the piece, paid once; an egg shot through the pad strikes one
// standing high; a partner's strikes replay quietly; each number bobs faster than the
// one before.
#include "CoopFake.h"
#include "PadPlay.h"
#include "SwampWorld.h"

#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/anim/animctrl.h"
#include "core2/state/gamestate.h"
#include "core2/world/cube.h"
#include "core2/zv/playerstate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace swamp_numbered_test {

namespace {

using swamptest::kSwampMap;

constexpr int32_t kNumbered = 506;
// The order in which the nodes are added. It begins with 3 and is not ascending, so an object that
// shows merely because it spawned first fails the test.
constexpr int32_t kOrder[] = { 3, 1, 5, 2, 4 };

Vec3i ObjectAt(int32_t n) {
    // Places object 1 at x -800 and object 5 at x 800. The 400 between neighbours must stay well
    // above the 100 that Object() accepts, or one number could be taken for another.
    return { -1200 + 400 * n, 0, 800 };
}

std::shared_ptr<qztest::WorldKitMap> Objects() {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    for (int32_t n : kOrder) {
        // The last argument carries the object's number; all five share the same actor id, so the
        // tests tell them apart by place.
        kit->Node(qztest::KitNode(6, kNumbered, ObjectAt(n), n));
    }
    return kit;
}

ActorRecord* Object(int32_t n) {
    const Vec3f at = { static_cast<float>(ObjectAt(n).x), 0.0f, static_cast<float>(ObjectAt(n).z) };
    float distance = 0.0f;
    ActorRecord* found = actor_find_closest_by_id(&at, kNumbered, -1, &distance);
    // The closest object may be a neighbour once number n is gone, so anything 100 or more away
    // counts as absent. The distance is read only when an actor was found.
    return found != nullptr && distance < 100.0f ? found : nullptr;
}

bool Shown(int32_t n) {
    const ActorRecord* object = Object(n);
    // An object that is gone, or has no prop yet, counts as not shown.
    return object != nullptr && object->marker->prop != nullptr &&
           (object->marker->prop->flags & PROP_FLAG_VISIBLE) != 0;
}

// The numbers shown, lowest first.
std::vector<int32_t> ShownNumbers() {
    std::vector<int32_t> shown;
    for (int32_t n = 1; n <= 5; n++) {
        if (Shown(n)) {
            shown.push_back(n);
        }
    }
    return shown;
}

bool Struck(int32_t n) {
    const ActorRecord* object = Object(n);
    // States 5 and 6 both count, since the object may have moved on from the first by the time it
    // is looked at. An object already removed gives false.
    return object != nullptr && (actor_state_get(object) == 5 || actor_state_get(object) == 6);
}

// A pound onto object n. The pound strikes it on the way down; the first object's text
// then holds the player where he is, before his slam reaches the floor.
bool Strike(worldtest::WorldRun& world, int32_t n) {
    const Vec3i at = ObjectAt(n);
    worldtest::LearnEveryMove(world);
    world.game.OnGameThread([] { ability_hints_show_all(); });
    worldtest::PadPlay pad(world);
    if (!pad.WalkTo({ static_cast<float>(at.x), 0.0f, static_cast<float>(at.z) }, 30.0f)) {
        return false;
    }
    // TryPound() alone is not enough for object 1, whose text can stop the player before the pound
    // completes; the object's own state then proves the strike.
    const bool struck = pad.TryPound() || Struck(n);
    EXPECT_TRUE(struck) << "the pound neither struck object " << n << " nor the ground";
    return struck && pad.Idle(3);
}

TEST(SwampNumberedTest, SpawnedOutOfOrderOnlyTheLowestShows) {
    worldtest::WorldRun world(Objects(), kSwampMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    // All five must exist, so the check below finds four hidden objects and not four missing ones.
    EXPECT_EQ(actor_count_by_id(kNumbered), 5);
    EXPECT_EQ(ShownNumbers(), std::vector<int32_t> { 1 });
}

TEST(SwampNumberedTest, ThePlayerStrikesAllFiveThroughTheTextsAndScriptsToOnePiece) {
    worldtest::WorldRun world(Objects(), kSwampMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    // Drops what the start of the map traced, so the exact dialog and camera lists below hold only
    // what the strikes cause.
    world.ClearTrace();

    ASSERT_TRUE(Strike(world, 1));
    // Only the three idle frames of Strike() have passed since the strike, too few for the second
    // text to have followed.
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string> { "dialog(3206)" });
    // The kit's texts close as soon as they open: the second follows the first's close.
    ASSERT_TRUE(world.Step(120));
    EXPECT_EQ(world.TraceOf("dialog"), (std::vector<std::string> { "dialog(3206)", "dialog(3207)" }));
    EXPECT_EQ(player_lock_count(), 0) << "the second text's close lets the player go";
    EXPECT_EQ(world.TraceOf("camera"), std::vector<std::string> { "camera(9)" });
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(ShownNumbers(), std::vector<int32_t> { 2 }) << "the first faded out, the second in";

    for (int32_t n = 2; n <= 5; n++) {
        ASSERT_TRUE(Strike(world, n)) << n;
        ASSERT_TRUE(world.Step(60)) << n;
        // Striking 2 must leave 3 alone on show, and so on up to 5, after which there is no next
        // number to check.
        if (n < 5) {
            EXPECT_EQ(ShownNumbers(), std::vector<int32_t> { n + 1 }) << n;
        }
    }
    // Compared only after the last strike, as one list: a script that is repeated, left out or run
    // out of order fails here.
    EXPECT_EQ(qztest::SeamLog::Calls({ "script" }),
              (std::vector<std::string> { "script(22)", "script(23)", "script(24)", "script(25)" }));
    ASSERT_TRUE(world.Step(90));
    EXPECT_EQ(actor_count_by_id(kNumbered), 0) << "none stays once the piece is out";
    // The whole list is compared, so a second payment fails as well as a missing one.
    EXPECT_EQ(qztest::SeamLog::Calls({ "piece" }), std::vector<std::string> { "piece(34)" });
}

TEST(SwampNumberedTest, APartnersFirstThreeStrikesLeaveTheFourthActiveWithoutScenes) {
    worldtest::CoopFake team;
    // Bits 0 to 2 stand for objects 1 to 3, so 4 is the lowest left to strike. This is set before
    // the world is built, so that the map already finds the strikes when it loads.
    team.puzzleBits[{ kSwampMap, 2 }] = 0b111;
    worldtest::WorldRun world(Objects(), kSwampMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(60));
    EXPECT_EQ(ShownNumbers(), std::vector<int32_t> { 4 });
    EXPECT_TRUE(world.TraceOf("dialog").empty());
    EXPECT_TRUE(world.TraceOf("camera").empty());
    EXPECT_TRUE(qztest::SeamLog::Calls({ "script" }).empty());
    EXPECT_TRUE(team.sent.empty()) << "a replay reports nothing";
    // Objects 4 and 5 remain; the three struck ones are removed, not just hidden.
    EXPECT_EQ(actor_count_by_id(kNumbered), 2);
}

constexpr int32_t kEggAbility = 6;
constexpr int32_t kLast = 5;
constexpr int32_t kNumberedModel = 1061;

// The fifth object alone, straight ahead of the player's entry point.
std::shared_ptr<qztest::WorldKitMap> LastObjectAhead(Vec3i at) {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    // Number 5 without 1 to 4 is the lowest present and also the last, so a single strike is
    // enough to bring out the piece.
    kit->Node(qztest::KitNode(6, kNumbered, at, kLast));
    kit->Draw(kNumberedModel);
    return kit;
}

TEST(SwampNumberedTest, AnEggShotThroughThePadStrikesTheRaisedObject) {
    const Vec3i at = { 0, 0, 400 };
    worldtest::WorldRun world(LastObjectAhead(at), kSwampMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        ability_set_optional_event(kEggAbility, 1, 0);
        ability_hints_show_all();
        // More than the 40 shots the loop below can fire, so the player cannot run out before it
        // ends.
        gamestate_item_set(ITEM_EGGS, 100);
    });
    ASSERT_TRUE(world.Step(5));
    const Vec3f where = { static_cast<float>(at.x), 0.0f, static_cast<float>(at.z) };
    // Looks the actor up afresh at each call, because the object can be removed between frames and
    // a kept pointer would then be stale.
    auto object = [&where] {
        float distance = 0.0f;
        ActorRecord* found = actor_find_closest_by_id(&where, kNumbered, -1, &distance);
        return found != nullptr && distance < 100.0f ? found : nullptr;
    };
    ASSERT_NE(object(), nullptr);
    worldtest::PadPlay play(world);
    ASSERT_TRUE(play.Face(where));
    // One egg at a time until one meets it standing high.
    for (int32_t shot = 0; shot < 40 && object() != nullptr && actor_state_get(object()) != 5; shot++) {
        // The object bobs, so a shot can miss it while it is low. The five frames after each egg
        // also shift the next shot to another moment of the bob.
        ASSERT_TRUE(play.EggsForward(1));
        ASSERT_TRUE(world.Step(5));
    }
    // The loop also ends when the object is gone, so this comes before its state is read.
    ASSERT_NE(object(), nullptr);
    EXPECT_EQ(actor_state_get(object()), 5) << "an egg struck it";
    EXPECT_LT(gamestate_item_get(ITEM_EGGS), 100) << "the eggs were the player's own";
    ASSERT_TRUE(world.Step(60));
    EXPECT_EQ(qztest::SeamLog::Calls({ "piece" }), std::vector<std::string> { "piece(34)" });
}

struct BobCase {
    int32_t n;
    float rise;
    float hold;
};

class SwampNumberedBobTest : public testing::TestWithParam<BobCase> {};

// The rise lasts (5 - n) x 0.25 + 0.4 s and the hold (5 - n) x 0.175 + 0.13 s.
TEST_P(SwampNumberedBobTest, EachNumberRisesAndHoldsForItsOwnTime) {
    const BobCase& c = GetParam();
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    kit->Node(qztest::KitNode(6, kNumbered, ObjectAt(c.n), c.n));
    worldtest::WorldRun world(kit, kSwampMap);
    ASSERT_TRUE(world.Boot());
    int32_t held = 0;
    float rise = 0.0f;
    // At 30 frames a second this allows 5 s, while the longest rise and hold, those of number 1,
    // take 1.4 + 0.83 = 2.23 s.
    for (int32_t frame = 0; frame < 150 && world.Step(); frame++) {
        const ActorRecord* object = Object(c.n);
        ASSERT_NE(object, nullptr);
        const int32_t state = actor_state_get(object);
        if (state == 2 && object->animator != nullptr) {
            // The rise is read from the animation's set duration, not counted in frames, so it can
            // be compared almost exactly. If state 2 is never seen it stays 0 and the check fails.
            rise = anim_controller_duration_get(object->animator);
        }
        if (state == 3) {
            held++;
        } else if (held != 0 && state == 4) {
            // Stops at the first state 4 after a hold, so the frames of a second bob are not added
            // to the count.
            break;
        }
    }
    EXPECT_FLOAT_EQ(rise, c.rise);
    // The hold is counted in whole frames, hence the margin of one and a half. For n = 3, 0.48 s
    // is 14.4 frames, so 13, 14 or 15 counted frames pass.
    EXPECT_NEAR(held / 30.0f, c.hold, 1.5f / 30.0f);
}

INSTANTIATE_TEST_SUITE_P(Numbers, SwampNumberedBobTest,
                         testing::Values(BobCase { 1, 1.4f, 0.83f }, BobCase { 3, 0.9f, 0.48f },
                                         BobCase { 5, 0.4f, 0.13f }),
                         [](const testing::TestParamInfo<BobCase>& info) { return std::to_string(info.param.n); });

} // namespace

}  // namespace swamp_numbered_test
