// The path riders and their shadows: a flyer moves only once its linked pot, hit by an
// egg, ends its wobble, makes one trip round its looping path firing as it goes and stops
// where the path wraps; its shadow stays where it was spawned and only its size follows
// the flyer's height. The phantom flickers out when a pause node stops it, waits unseen,
// flickers back in, and fires only while it moves in view.
#include "DesertWorld.h"
#include "PadPlay.h"

#include "core2/fx/projectile.h"
#include "core2/level/world_actors.h"
#include "core2/state/gamestate.h"
#include "core2/zv/player.h"
#include "support/PathNodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace desert_flyer_test {

namespace {

using deserttest::kChamberMap;

constexpr int32_t kFlyer = 281;
constexpr int32_t kPhantom = 291;
constexpr int32_t kShadow = 290;
constexpr int32_t kPot = 289;
constexpr int32_t kEgg = 1;
constexpr int32_t kRiderModel = 988;
constexpr int32_t kPotModel = 998;
// The flyer's link id, which names no path node.
constexpr uint32_t kFlyerLink = 300;
// Local words: the flyer's moving word (the phantom's flicker count) and the shadow's
// draw scale, visible word and the alpha it follows.
constexpr int32_t kMoving = 0;
constexpr int32_t kShadowScale = 0;
constexpr int32_t kShadowVisible = 1;
constexpr int32_t kShadowAlpha = 3;
enum { kShown = 1, kFadingOut = 2, kHidden = 3, kFadingIn = 4 };

float Local(const ActorRecord* actor, int32_t word) {
    float value;
    std::memcpy(&value, &actor->local[word], sizeof(value));
    return value;
}

int32_t Alpha(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->fadeWord >> ACTOR_ALPHA_SHIFT) & ACTOR_ALPHA_MASK);
}

int32_t Shots(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->animWord & 0x3FFu);
}

// The flyer's shadow size at a height above its shadow, for a flyer of scale 1.
float FlyerShadowScale(float height) {
    const float clamped = std::clamp(height, 0.0f, 2200.0f);
    return 1.2f + (0.35f - 1.2f) * clamped / 2200.0f;
}

// Projectiles of the kind fired by the owner since the log's line from.
int32_t Fired(int32_t kind, int32_t owner, size_t from = 0) {
    const std::vector<std::string> calls = qztest::SeamLog::Calls();
    const std::string line = "projectile(" + std::to_string(kind) + ", " + std::to_string(owner) + ")";
    return static_cast<int32_t>(std::count(calls.begin() + static_cast<std::ptrdiff_t>(std::min(from, calls.size())),
                                           calls.end(), line));
}

// Spawns of the kind asked for since the log's start, made or not (a full slot table
// makes none, and then it has no owner).
int32_t Asked(int32_t kind) {
    const std::vector<std::string> calls = qztest::SeamLog::Calls();
    const std::string prefix = "projectile(" + std::to_string(kind) + ", ";
    return static_cast<int32_t>(std::count_if(calls.begin(), calls.end(), [&prefix](const std::string& call) {
        return call.rfind(prefix, 0) == 0;
    }));
}

ActorRecord* Only(int32_t actorId) {
    const auto found = worldtest::LiveActors(actorId);
    return found.size() == 1 ? found[0] : nullptr;
}

struct StillCase {
    const char* name;
    int32_t height;
    int32_t scalePercent;
    float shadowScale;
};

class DesertFlyerStillTest : public testing::TestWithParam<StillCase> {};

// A flyer off any path and with no pot has only its set-up: it spawns its shadow on the
// ground below it, sized by its height and scale, and stays where it is without firing.
TEST_P(DesertFlyerStillTest, AFlyerWithoutAPotStaysStillOverItsShadow) {
    const StillCase& c = GetParam();
    auto kit = deserttest::Wide();
    kit->Draw(kRiderModel);
    kit->Node(qztest::KitSpawn(kFlyer, { -2700, c.height, 500 }, 0, c.scalePercent));
    worldtest::WorldRun world(kit, kChamberMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(60));
    ActorRecord* flyer = Only(kFlyer);
    ActorRecord* shadow = Only(kShadow);
    ASSERT_NE(flyer, nullptr);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(flyer->ownerMarker, shadow->marker);
    EXPECT_FLOAT_EQ(flyer->position.y, static_cast<float>(c.height)) << "it stays still";
    EXPECT_EQ(Local(flyer, kMoving), 0.0f);
    EXPECT_EQ(Shots(flyer), 0);
    EXPECT_EQ(Fired(10, kFlyer), 0);
    EXPECT_FLOAT_EQ(shadow->position.x, -2700.0f);
    EXPECT_FLOAT_EQ(shadow->position.z, 500.0f);
    EXPECT_NEAR(shadow->position.y, 0.0f, 0.5f) << "on the ground";
    EXPECT_NEAR(Local(shadow, kShadowScale), c.shadowScale, 0.001f);
    EXPECT_FLOAT_EQ(shadow->scale, static_cast<float>(c.scalePercent) / 100.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Heights, DesertFlyerStillTest,
    testing::Values(StillCase { "OnTheGround", 0, 100, 1.2f }, StillCase { "Halfway", 1100, 100, 0.775f },
                    StillCase { "AboveTheRange", 3000, 100, 0.35f }, StillCase { "TwiceAsLarge", 1100, 200, 1.55f }),
    [](const testing::TestParamInfo<StillCase>& info) { return std::string(info.param.name); });

// A loop that climbs from the pot's place in front of the player's first entrance, past
// the flyer's place and round again: the pot sits at node 2, the flyer at node 3, and
// node 5 closes the loop on node 1, high above the ground.
constexpr Vec3i kPotAt { -3000, 80, 500 };
constexpr Vec3i kFlyerAt { -2800, 300, 300 };

std::shared_ptr<qztest::WorldKitMap> PotAndFlyer() {
    auto kit = deserttest::Wide();
    kit->Draw(kRiderModel).Draw(kPotModel);
    kit->Node(qztest::KitPathNode(1, 2, { -2800, 700, 700 }))
        .Node(qztest::KitPathNode(2, 3, { kPotAt.x, kPotAt.y, kPotAt.z }))
        .Node(qztest::KitPathNode(3, 4, { kFlyerAt.x, kFlyerAt.y, kFlyerAt.z }))
        .Node(qztest::KitPathNode(4, 5, { -2600, 300, 500 }))
        .Node(qztest::KitPathNode(5, 0, { -2800, 700, 700 }));
    kit->Spawn(kPot, kPotAt);
    // A rider with a link id: its always-active spawn node has the link as its own id
    // and names the path node after its place as the next, which puts it on the path.
    NodeProp flyer = qztest::KitSpawn(kFlyer, kFlyerAt);
    flyer.flags |= NODEPROP_FLAG_ACTIVE;
    flyer.linkWord = kFlyerLink | (4u << 12);
    kit->Node(flyer);
    return kit;
}

// An egg from the player at the first entrance, straight at the pot, spawned by hand
// (beside it, ThePlayersEggOnThePotSendsTheFlyerOnItsTrip shoots it from the pad).
bool ThrowEggAtPot(worldtest::WorldRun& world) {
    int32_t egg = -1;
    world.game.OnGameThread([&egg] {
        const Vec3f at = { -3000.0f, 0.0f, 300.0f };
        player_pos_set(&at);
        egg = fx_projectile_spawn(kEgg, 1);
    });
    return egg >= 0 && world.Step(12);
}

bool PotTakesEggs(worldtest::WorldRun& world, ActorRecord* pot) {
    bool takes = false;
    world.game.OnGameThread([&] { takes = egg_can_hit_kind174(pot->marker); });
    return takes;
}

// The player at his entrance turns to the pot and shoots an egg at it from the pad: the
// pot wobbles, and its end sends the flyer once round its loop, firing.
TEST(DesertFlyerTest, ThePlayersEggOnThePotSendsTheFlyerOnItsTrip) {
    worldtest::WorldRun world(PotAndFlyer(), kChamberMap);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    world.game.OnGameThread([] { gamestate_item_set(ITEM_EGGS, 20); });
    ASSERT_TRUE(world.Step(30));
    ActorRecord* pot = Only(kPot);
    ActorRecord* flyer = Only(kFlyer);
    ASSERT_NE(pot, nullptr);
    ASSERT_NE(flyer, nullptr);
    const float start = flyer->pathProgress;
    worldtest::PadPlay pad(world);
    const Vec3f potAt = { static_cast<float>(kPotAt.x), static_cast<float>(kPotAt.y), static_cast<float>(kPotAt.z) };
    ASSERT_TRUE(pad.TurnTo(potAt));
    for (int32_t shot = 0; shot < 8 && actor_state_get(pot) != 2 && Local(flyer, kMoving) == 0.0f; shot++) {
        ASSERT_TRUE(pad.EggsForward(1));
    }
    ASSERT_TRUE(worldtest::StepUntil(world, 90, [flyer] { return Local(flyer, kMoving) != 0.0f; }))
        << "the pot's wobble sets the flyer moving";
    const size_t logStart = qztest::SeamLog::Calls().size();
    ASSERT_TRUE(worldtest::StepUntil(world, 900, [flyer] { return Local(flyer, kMoving) == 0.0f; }))
        << "the trip ends";
    EXPECT_NE(flyer->pathProgress, start);
    EXPECT_LT(flyer->pathProgress, 0.1f) << "it stops just past the loop's wrap";
    EXPECT_GT(Fired(10, kFlyer, logStart), 0) << "it fires as it flies";
    EXPECT_LT(gamestate_item_get(ITEM_EGGS), 20) << "the player's own egg";
}

TEST(DesertFlyerTest, AnEggOnItsPotSendsTheFlyerOnceRoundItsLoopFiringAndItStopsWhereThePathWraps) {
    worldtest::WorldRun world(PotAndFlyer(), kChamberMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(30));
    ActorRecord* pot = Only(kPot);
    ActorRecord* flyer = Only(kFlyer);
    ActorRecord* shadow = Only(kShadow);
    ASSERT_NE(pot, nullptr);
    ASSERT_NE(flyer, nullptr);
    ASSERT_NE(shadow, nullptr);
    const float start = flyer->pathProgress;
    EXPECT_NEAR(start, 0.5f, 0.01f) << "spawned on its path at node 3";
    EXPECT_EQ(Local(flyer, kMoving), 0.0f) << "still until its pot is hit";
    ASSERT_TRUE(PotTakesEggs(world, pot)) << "the pot found the flyer ahead of it on the path";

    ASSERT_TRUE(ThrowEggAtPot(world));
    EXPECT_EQ(actor_state_get(pot), 2) << "the egg set the pot wobbling";
    EXPECT_EQ(flyer->pathProgress, start);
    int32_t wobble = 12;
    while (Local(flyer, kMoving) == 0.0f && wobble < 90) {
        ASSERT_TRUE(world.Step());
        wobble++;
    }
    EXPECT_NE(Local(flyer, kMoving), 0.0f) << "the wobble's end sets the flyer moving";
    EXPECT_NEAR(wobble, 47, 3) << "at 0.98 of the pot's 1.6 s";
    EXPECT_FALSE(PotTakesEggs(world, pot)) << "eggs pass while the flyer is on its trip";

    const size_t logStart = qztest::SeamLog::Calls().size();
    float lowest = 1.0f;
    int32_t frames = 0;
    while (Local(flyer, kMoving) != 0.0f && frames < 900) {
        ASSERT_TRUE(world.Step());
        EXPECT_FLOAT_EQ(flyer->yaw, 90.0f);
        EXPECT_FLOAT_EQ(flyer->pitch, 0.0f);
        lowest = std::min(lowest, flyer->pathProgress);
        frames++;
    }
    ASSERT_EQ(Local(flyer, kMoving), 0.0f) << "the trip ends";
    const float stop = flyer->pathProgress;
    EXPECT_LT(stop, 0.1f) << "it stops just past the loop's wrap";
    EXPECT_GE(lowest, stop);
    EXPECT_GT(Fired(10, kFlyer, logStart), 0) << "it fires as it flies in view";
    EXPECT_EQ(Asked(10), Shots(flyer)) << "each shot counted";

    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(flyer->pathProgress, stop) << "one trip per hit";
    EXPECT_FLOAT_EQ(shadow->position.x, static_cast<float>(kFlyerAt.x)) << "the shadow stays where it was spawned";
    EXPECT_FLOAT_EQ(shadow->position.z, static_cast<float>(kFlyerAt.z));
    EXPECT_NEAR(Local(shadow, kShadowScale), FlyerShadowScale(flyer->position.y - shadow->position.y), 0.001f)
        << "its size follows the flyer's height " << flyer->position.y;
    EXPECT_GT(flyer->position.y, 500.0f);
    EXPECT_TRUE(PotTakesEggs(world, pot)) << "the pot takes eggs again";
}

// A pause of 3 s at the middle of a straight path in view of the player's first
// entrance.
std::shared_ptr<qztest::WorldKitMap> PhantomPath() {
    auto kit = deserttest::Wide();
    kit->Draw(kRiderModel);
    const Vec3i start { -2700, 200, 300 };
    kit->Node(qztest::KitPathNode(1, 10, { start.x, start.y, start.z }))
        .NodeIn(start, qztest::KitPathPause(10, 2, 0.5f, 12))
        .Node(qztest::KitPathNode(2, 3, { -2500, 200, 300 }))
        .Node(qztest::KitPathNode(3, 0, { -2300, 200, 300 }));
    kit->Spawn(kPhantom, start);
    return kit;
}

int32_t StepWhile(worldtest::WorldRun& world, const ActorRecord* phantom, int32_t state, int32_t most) {
    int32_t frames = 0;
    while (actor_state_get(phantom) == state && frames < most && world.Step()) {
        frames++;
    }
    return frames;
}

TEST(DesertPhantomTest, APauseNodeMakesThePhantomFlickerOutWaitUnseenAndFlickerBackIn) {
    worldtest::WorldRun world(PhantomPath(), kChamberMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ActorRecord* phantom = Only(kPhantom);
    ActorRecord* shadow = Only(kShadow);
    ASSERT_NE(phantom, nullptr);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(phantom->ownerMarker, shadow->marker);
    EXPECT_EQ(actor_state_get(phantom), kShown);
    EXPECT_EQ(Local(shadow, kShadowVisible), 1.0f);
    ASSERT_TRUE(world.Step());
    EXPECT_NE(phantom->marker->kindWord & MARKER_SEEN, 0u) << "the phantom is not on screen";
    EXPECT_EQ(Alpha(phantom), 255);
    EXPECT_FLOAT_EQ(shadow->position.x, phantom->position.x);
    EXPECT_NEAR(shadow->position.y, 60.0f, 0.5f) << "60 above the ground under it";
    EXPECT_NEAR(Local(shadow, kShadowScale), 1.0f - 0.65f * 140.0f / 2200.0f, 0.001f);

    size_t mark = qztest::SeamLog::Calls().size();
    StepWhile(world, phantom, kShown, 120);
    ASSERT_EQ(actor_state_get(phantom), kFadingOut) << "stopped at the pause node";
    EXPECT_NEAR(phantom->pathProgress, 0.5f, 0.02f);
    EXPECT_GT(Fired(12, kPhantom, mark), 0) << "it fires while it moves in view";

    mark = qztest::SeamLog::Calls().size();
    const float paused = phantom->pathProgress;
    std::vector<int32_t> alphas;
    while (actor_state_get(phantom) == kFadingOut && alphas.size() < 60) {
        ASSERT_TRUE(world.Step());
        alphas.push_back(Alpha(phantom));
        EXPECT_EQ(Local(shadow, kShadowAlpha), static_cast<float>(Alpha(phantom))) << "the shadow takes its alpha";
    }
    ASSERT_GE(alphas.size(), 12u);
    EXPECT_EQ(std::vector<int32_t>(alphas.begin(), alphas.begin() + 12),
              (std::vector<int32_t> { 84, 169, 254, 169, 84, 255, 84, 169, 254, 169, 84, 255 }));
    EXPECT_EQ(alphas.size(), 46u) << "45 flicker frames, then the frame that ends them";
    ASSERT_EQ(actor_state_get(phantom), kHidden);
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(Alpha(phantom), 0);
    EXPECT_EQ(Local(shadow, kShadowVisible), 0.0f) << "its shadow hides with it";
    EXPECT_EQ(Local(phantom, kMoving), 0.0f) << "the flicker count starts again";

    const int32_t hidden = 1 + StepWhile(world, phantom, kHidden, 200);
    EXPECT_EQ(actor_state_get(phantom), kFadingIn);
    EXPECT_NEAR(hidden, 3 * 30, 2) << "unseen for its 3 s pause, which runs only while it is hidden";
    EXPECT_EQ(phantom->pathProgress, paused) << "it waited at the node";
    StepWhile(world, phantom, kFadingIn, 60);
    EXPECT_EQ(actor_state_get(phantom), kShown);
    EXPECT_EQ(phantom->pathProgress, paused);
    EXPECT_EQ(Fired(12, kPhantom, mark), 0) << "no shot while paused, flickering or hidden";
    ASSERT_TRUE(world.Step(10));
    EXPECT_GT(phantom->pathProgress, paused) << "on its way again";
    EXPECT_EQ(Alpha(phantom), 255);
}

} // namespace

}  // namespace desert_flyer_test
