// Things the player takes or breaks by walking into them, played with the pad alone: a
// token placed on the map is collected (counted and gone), and the game-select room's
// prop bursts at the player's touch.
#include "PadPlay.h"
#include "WorldRun.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/actors.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/gamestate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace touch_pickup_pad_test {

namespace {

constexpr Vec3i kAhead = { 0, 0, 500 };

struct TouchCase {
    const char* name;
    const ActorDescriptor* kind;
    // The item counting what the touch takes (-1: none).
    int32_t item;
};

void PrintTo(const TouchCase& c, std::ostream* os) {
    *os << c.name;
}

class TouchPickupPadTest : public testing::TestWithParam<TouchCase> {};

TEST_P(TouchPickupPadTest, WalkingIntoItTakesItAway) {
    const TouchCase& c = GetParam();
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    kit->Spawn(c.kind->actorId, kAhead);
    // Drawn with its model, so that it has a size to be touched by.
    kit->Draw(c.kind->modelId);
    worldtest::WorldRun world(kit);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(5));
    const auto present = [&] {
        const ActorRecord* actor = actor_find_by_id(c.kind->actorId);
        return actor != nullptr && !actor_removal_pending(actor);
    };
    ASSERT_TRUE(present()) << "placed on the map";
    const int32_t before = c.item >= 0 ? gamestate_item_get(c.item) : 0;

    // The player walks through where it stands.
    worldtest::PadPlay play(world);
    const Vec3f at = actor_find_by_id(c.kind->actorId)->position;
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [&] { return !present(); }, 240, [&](int32_t) { play.SteerAt({ at.x, at.y, at.z + 300.0f }); }))
        << "still there after the walk";
    if (c.item >= 0) {
        EXPECT_EQ(gamestate_item_get(c.item), before + 1);
    }
    ASSERT_TRUE(world.Step(10));
    EXPECT_FALSE(present()) << "it does not come back";
}

INSTANTIATE_TEST_SUITE_P(Things, TouchPickupPadTest,
                         testing::Values(TouchCase { "Token", &gSharedKind45, ITEM_TOKENS },
                                         TouchCase { "RoomProp", &gSharedKind783, -1 }),
                         [](const testing::TestParamInfo<TouchCase>& info) { return std::string(info.param.name); });

} // namespace

}  // namespace touch_pickup_pad_test
