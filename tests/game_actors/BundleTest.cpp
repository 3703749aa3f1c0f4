// The bundle spawner: the ring of launch angles, the spread factor, the members'
// flight against a floor, and what happens to members that fall out of the world.
#include "../game_world/CollisionMeshBuilder.h"
#include "ActorFixture.h"

#include "core2/actor/actor_array.h"
#include "core2/ch/bundle.h"
#include "core2/state/frametime.h"
#include "core2/ch/shared_actors.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace qztest {
namespace bundle_test {

namespace {

// The tests spawn bundle members into the actor array, then read the velocity, phase, spin and
// flags kept for them or step them with bundle_member_update. The floor they land on is a mesh
// built for each test, which the two line callbacks reach through a file-level pointer because
// plain functions carry no fixture. The bundle rows, the launch angle and the collision providers
// are global state, so SetUp saves the rows and resets the rest before a test changes them.
constexpr int32_t kCoinActor = 81;
constexpr int32_t kHealthActor = 70;
constexpr uint32_t kRadiusShift = 21;

// Borrowed from the running fixture. TearDown resets the providers before mFloor is destroyed, so
// the callbacks must not be registered beyond a test.
CollisionMeshBuilder* sFloor = nullptr;

const QZCollisionTri* FloorLine(const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask) {
    return collision_mesh_line(sFloor->Header(), sFloor->VertexList(), start, end, normal, mask);
}
const QZCollisionTri* FloorSwept(const Vec3f* start, Vec3f* end, float radius, Vec3f* normal, int32_t steps,
                                 uint32_t mask) {
    return collision_mesh_swept_sphere(sFloor->Header(), sFloor->VertexList(), start, end, radius, normal, steps,
                                       mask);
}

// The horizontal direction of a velocity in degrees, as yaw angles run (0 along +z).
float Heading(const Vec3f& v) {
    return std::atan2(v.x, v.z) * 180.0f / std::numbers::pi_v<float>;
}

// The signed turn from a to b, above -180 and up to 180. fmod keeps the sign of its dividend, so
// 720 is added to keep it positive for the angles used here: from 415 to 55 gives 360, which wraps
// to 0.
float AngleBetween(float a, float b) {
    float d = std::fmod(b - a + 720.0f, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

class BundleTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        // The copy comes before any test code runs, because tests change rows directly and
        // bundle_spawn_from_actor writes a yaw into one.
        std::copy(std::begin(gBundleRows), std::end(gBundleRows), mSaved);
        bundle_reset();
        collision_providers_reset();
        mFloor.Floor(-3000, -3000, 3000, 3000, 0);
        mFloor.Build();
        sFloor = &mFloor;
        collision_provider_add(FloorLine, FloorSwept, nullptr);
        frametime_set_step(1.0f / 30.0f);
    }
    void TearDown() override {
        std::copy(std::begin(mSaved), std::end(mSaved), gBundleRows);
        collision_providers_reset();
        frametime_reset();
        ActorTest::TearDown();
    }

    // The members of a spawn are the actors of the id, in slot order.
    std::vector<ActorRecord*> Members(int32_t actorId) {
        std::vector<ActorRecord*> members;
        for (int32_t slot = 0; slot < actor_array_count(); slot++) {
            if (actor_id_of(actor_array_at(slot)) == actorId) {
                members.push_back(actor_array_at(slot));
            }
        }
        return members;
    }

    BundleRow mSaved[BUNDLE_COUNT] {};
    CollisionMeshBuilder mFloor { 1000 };
};

TEST_F(BundleTest, BundleZeroLaunchesFiveCoinsSeventyTwoDegreesApart) {
    Kind(kCoinActor);
    // Without the random parts the unrotated launch is (125, 725, 125): heading 45.
    gBundleRows[0].speedXRange = gBundleRows[0].speedZRange = 0.0f;
    // A start other than 0 shows that the accumulator is really added: the expected headings are
    // 127, 199, 271, 343 and 415, the last being 55 after a whole turn.
    bundle_set_angle(10.0f);
    const Vec3f at = { 100, 50, -200 };
    ASSERT_NE(bundle_spawn_at(0, &at), nullptr);
    const auto members = Members(kCoinActor);
    // Fatal on a wrong count, since the spin check after the loop indexes the first two members.
    ASSERT_EQ(members.size(), 5u);
    for (size_t i = 0; i < members.size(); i++) {
        const BundleMember* member = bundle_member_get(members[i]);
        EXPECT_TRUE(members[i]->stateWord & ACTOR_BUNDLE_FLIGHT);
        EXPECT_EQ(member->bundle, 0);
        EXPECT_EQ(member->phase, BUNDLE_PHASE_FLYING);
        EXPECT_FLOAT_EQ(member->position.x, 100.0f);
        // The ring starts 72 degrees past the accumulator; a turn of the velocity by a
        // about y moves its heading by a.
        const float ring = 10.0f + 72.0f * static_cast<float>(i + 1);
        // Heading returns -180 to 180 while the expected sum keeps growing, so 199 comes back as
        // -161. Comparing the turn between them instead of the raw numbers removes that
        // difference.
        EXPECT_NEAR(AngleBetween(45.0f + ring, Heading(member->velocity)), 0.0f, 0.01f) << "member " << i;
        // Members alternate their spin.
        EXPECT_FLOAT_EQ(std::fabs(member->spin), 400.0f);
    }
    EXPECT_FLOAT_EQ(bundle_member_get(members[0])->spin, -bundle_member_get(members[1])->spin);
}

TEST_F(BundleTest, TheSpreadFactorReplacesTheRandomPartOfOneMember) {
    Kind(kHealthActor);
    bundle_set_angle(0.0f); // one member: the ring turns a whole circle back to 0
    bundle_set_spread(2.0f);
    const Vec3f at = { 0, 100, 0 };
    ActorRecord* first = bundle_spawn_at(4, &at);
    ASSERT_NE(first, nullptr);
    const Vec3f v = bundle_member_get(first)->velocity;
    // The second launch below shows a base of 100 with a random part under 50. A factor of 2 in
    // place of the random number gives 100 + 2 * 50 = 200.
    EXPECT_NEAR(v.x, 200.0f, 1e-3f);
    EXPECT_NEAR(v.z, 200.0f, 1e-3f);
    EXPECT_GE(v.y, 500.0f);

    // No new spread is set: the factor served one member, so this launch is random again. The
    // angle needs no reset either, as one member adds a full 360 degrees.
    ActorRecord* second = bundle_spawn_at(4, &at);
    ASSERT_NE(second, nullptr);
    const Vec3f w = bundle_member_get(second)->velocity;
    EXPECT_GE(w.x, 100.0f);
    EXPECT_LT(w.x, 150.0f);
}

TEST_F(BundleTest, AMemberFromAnActorKeepsItsYawAndLandsOnTheFloor) {
    ActorRecord* source = Spawn(kHealthActor, { 0, 0, 0 });
    source->yaw = 123.0f;
    // The radius is ORed into its field of the marker word, so bits already set there would stay.
    source->marker->kindWord |= 20u << kRadiusShift;
    ActorRecord* member = bundle_spawn_from_actor(2, source);
    // The source itself becomes the member; no second actor is made.
    ASSERT_EQ(member, source);
    // The yaw travels through the shared row, which is why the fixture has to restore the rows.
    EXPECT_FLOAT_EQ(gBundleRows[2].fixedYaw, 123.0f);
    EXPECT_FLOAT_EQ(member->yaw, 123.0f);
    ActorMarker* marker = member->marker;
    float highest = 0.0f;
    // At 1/30 s a frame the limit is ten seconds, so a member that never lands ends the loop and
    // fails the phase check instead of hanging.
    for (int frame = 0; frame < 300 && bundle_member_get(member)->phase == BUNDLE_PHASE_FLYING; frame++) {
        bundle_member_update(member);
        // The actor is looked up again through its marker after each update, so the reads below do
        // not rely on the record keeping its address.
        member = marker_get_actor(marker);
        highest = std::max(highest, member->position.y);
        ASSERT_GT(member->position.y, -1.0f) << "frame " << frame;
    }
    // Proves a real flight: a member that landed on its first frame would pass the landing checks
    // too.
    EXPECT_GT(highest, 100.0f);
    EXPECT_EQ(bundle_member_get(member)->phase, BUNDLE_PHASE_LANDED);
    EXPECT_EQ(bundle_member_get(member)->solid, 1);
    EXPECT_FALSE(actor_extra_flag_clear(member));
    EXPECT_NEAR(member->position.y, 0.0f, 2.0f);
}

TEST_F(BundleTest, AMemberBelowTheWorldIsRemoved) {
    // With no floor registered nothing can stop the fall.
    collision_providers_reset();
    Kind(kHealthActor);
    const Vec3f at = { 0, -4990, 0 };
    ActorRecord* member = bundle_spawn_at(16, &at);
    ASSERT_NE(member, nullptr);
    // Replaces the launch velocity. One step of 1/30 s at -600 moves the member about 20 down,
    // from -4990 to about -5010, so a single update is enough.
    bundle_member_get(member)->velocity = { 0, -600, 0 };
    ASSERT_EQ(actor_array_count(), 1);
    bundle_member_update(member);
    EXPECT_EQ(actor_array_count(), 0);
}

TEST_F(BundleTest, UnknownBundlesAndFailedSpawnsSpawnNothing) {
    const Vec3f at = { 0, 0, 0 };
    // Just below the range, the first index past its end, and the largest int32_t.
    for (int32_t bundle : { -1, BUNDLE_COUNT, 0x7FFFFFFF }) {
        EXPECT_EQ(bundle_spawn_at(bundle, &at), nullptr) << bundle;
    }
    ActorRecord* source = Spawn(kHealthActor);
    EXPECT_EQ(bundle_spawn_from_actor(BUNDLE_COUNT, source), nullptr);
    // A refused bundle must leave the source actor as it was, not half turned into a member.
    EXPECT_FALSE(source->stateWord & ACTOR_BUNDLE_FLIGHT);

    // Actor 81 is not spawnable here: every member is skipped with a warning.
    LogCapture log;
    EXPECT_EQ(bundle_spawn_at(0, &at), nullptr);
    // 0x51 is 81, the coin. Five warnings mean that a failed member does not end the loop over the
    // rest.
    EXPECT_EQ(log.Count(spdlog::level::warn, "bundle 0: spawn of actor 0x51 suppressed"), 5u) << log.Text();
    // The one actor left is the source spawned above.
    EXPECT_EQ(actor_array_count(), 1);
}

} // namespace

}  // namespace bundle_test
} // namespace qztest
