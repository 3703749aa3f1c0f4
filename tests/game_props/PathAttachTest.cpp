// An actor taking its place and heading from the nearest node prop of an id.
#include "PropGridFixture.h"

#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"

#include <gtest/gtest.h>

#include <cstring>

namespace path_attach_test {

namespace {

using qztest::PropGridTest;

float LocalFloat(const ActorRecord& actor, int word) {
    float value;
    std::memcpy(&value, &actor.local[word], sizeof(value));
    return value;
}

TEST_F(PropGridTest, PathAttachKeepsTheNearestNodesPlaceAndAngle) {
    Grid({ 0, -1, 0 }, { 5, 0, 1 });
    NodeProp near = Spawn(77, { 1300, -40, 1200 });
    near.spawnWord = 123 | (5u << 9);
    NodeProp far = Spawn(77, { 5300, 0, 100 });
    far.spawnWord = 45;
    AddNode(At(1, -1, 1), near);
    AddNode(At(5, 0, 0), far);

    ActorRecord actor = {};
    actor.position = { 1000.0f, 0.0f, 1000.0f };
    ASSERT_TRUE(actor_path_attach(&actor, 77));
    EXPECT_FLOAT_EQ(LocalFloat(actor, 0), 1300.0f);
    EXPECT_FLOAT_EQ(LocalFloat(actor, 1), -40.0f);
    EXPECT_FLOAT_EQ(LocalFloat(actor, 2), 1200.0f);
    // The angle is the spawn word's low 9 bits, not its parameter above them.
    EXPECT_EQ(actor.local[3] & 0xFFFFu, 123u);

    actor.position = { 5200.0f, 0.0f, 0.0f };
    ASSERT_TRUE(actor_path_attach(&actor, 77));
    EXPECT_FLOAT_EQ(LocalFloat(actor, 0), 5300.0f);
    EXPECT_EQ(actor.local[3] & 0xFFFFu, 45u);
}

} // namespace

}  // namespace path_attach_test
