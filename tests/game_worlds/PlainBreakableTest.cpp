// The plain breakable objects, the two of every map and the hub's own, broken by the
// player's attacks at the pad: a roll, a peck in the air and an egg each break one
// through the touch table and its break callback; walking into one leaves it whole.
#include "HubWorld.h"
#include "PadPlay.h"

#include "core2/state/gamestate.h"

#include <gtest/gtest.h>

#include <string>

namespace plain_breakable_test {

namespace {

using hubtest::kHubMap;

enum class Attack { Roll, Peck, Egg, Walk };

// One row of the table. The name becomes the end of the test's own name, so it must be unique and
// hold letters, digits or underscores only; the model is what the kit map draws for the actor.
struct BreakableCase {
    const char* name;
    int32_t actorId;
    int32_t model;
    Attack attack;
};

// The pad helpers aim at this point and the spawn uses its x and z cast to whole numbers. The
// spawn's height is a separate 0, so changing y here would move the aim but not the object.
constexpr Vec3f kObjectAt = { 0.0f, 0.0f, 400.0f };

std::shared_ptr<qztest::WorldKitMap> WithObject(const BreakableCase& c) {
    auto kit = hubtest::Floor();
    kit->Spawn(c.actorId, { static_cast<int32_t>(kObjectAt.x), 0, static_cast<int32_t>(kObjectAt.z) });
    kit->Draw(c.model);
    return kit;
}

// The attack played at the pad from the entry point, 1000 short of the object.
bool Play(worldtest::PadPlay& pad, Attack attack) {
    // Each chain stops at its first failing step, and the false that comes back fails the test
    // before it looks at the object.
    switch (attack) {
        case Attack::Roll:
            return pad.Roll(kObjectAt);
        case Attack::Peck:
            // Peck takes no target, so the turn has to come first. The stopping point is worked
            // out from where the player stands at the time of the call.
            return pad.WalkTo(worldtest::ShortOf(kObjectAt, worldtest::PadPlay::Position(), 90.0f), 30.0f) &&
                   pad.TurnTo(kObjectAt) && pad.Peck();
        case Attack::Egg:
            return pad.WalkTo(worldtest::ShortOf(kObjectAt, worldtest::PadPlay::Position(), 350.0f), 30.0f) &&
                   pad.TurnTo(kObjectAt) && pad.EggsForward(1);
        case Attack::Walk:
            return pad.Push(kObjectAt, 60);
    }
    return false;
}

class PlainBreakableTest : public testing::TestWithParam<BreakableCase> {};

TEST_P(PlainBreakableTest, TheAttackBreaksItAndAPlainTouchDoesNot) {
    const BreakableCase& c = GetParam();
    worldtest::WorldRun world(WithObject(c), kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    // Exactly one must be live beforehand, or an empty list after the attack could mean it never
    // spawned.
    ASSERT_EQ(worldtest::LiveActors(c.actorId).size(), 1u);
    worldtest::LearnEveryMove(world);
    world.game.OnGameThread([] { gamestate_item_set(ITEM_EGGS, 20); });
    // Drops what boot and setup logged, so the removal and sounds looked for below come from the
    // attack.
    world.ClearTrace();
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(Play(pad, c.attack));
    ASSERT_TRUE(world.Step(10));
    const bool broken = worldtest::LiveActors(c.actorId).empty();
    // A walk ends here, since the removal and break sounds are expected only of a broken object.
    if (c.attack == Attack::Walk) {
        EXPECT_FALSE(broken) << "walking into it leaves it whole";
        return;
    }
    EXPECT_TRUE(broken);
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("remove"), "remove(" + std::to_string(c.actorId) + ")"));
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("sound"), "sound(13)")) << "its break sounds";
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("sound"), "sound(17)"));
}

// Three objects by three attacks, plus a walk into each, make twelve cases.
INSTANTIATE_TEST_SUITE_P(
    Objects, PlainBreakableTest,
    testing::Values(BreakableCase { "HubObjectRolledInto", 728, 946, Attack::Roll },
                    BreakableCase { "HubObjectPecked", 728, 946, Attack::Peck },
                    BreakableCase { "HubObjectEgged", 728, 946, Attack::Egg },
                    BreakableCase { "SharedObjectARolledInto", 729, 948, Attack::Roll },
                    BreakableCase { "SharedObjectAPecked", 729, 948, Attack::Peck },
                    BreakableCase { "SharedObjectAEgged", 729, 948, Attack::Egg },
                    BreakableCase { "SharedObjectBRolledInto", 730, 949, Attack::Roll },
                    BreakableCase { "SharedObjectBPecked", 730, 949, Attack::Peck },
                    BreakableCase { "SharedObjectBEgged", 730, 949, Attack::Egg },
                    BreakableCase { "HubObjectWalkedInto", 728, 946, Attack::Walk },
                    BreakableCase { "SharedObjectAWalkedInto", 729, 948, Attack::Walk },
                    BreakableCase { "SharedObjectBWalkedInto", 730, 949, Attack::Walk }),
    [](const testing::TestParamInfo<BreakableCase>& info) { return std::string(info.param.name); });

} // namespace

}  // namespace plain_breakable_test
