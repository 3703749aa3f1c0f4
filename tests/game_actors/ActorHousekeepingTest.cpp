// The buffers of actors whose model left the cache are freed, a few per frame or all
// at once.
#include "ActorFixture.h"

#include "core1/heap.h"
#include "core2/actor/actors.h"
#include "core2/actor/markers.h"

#include <gtest/gtest.h>

namespace actor_housekeeping_test {

namespace {

class ActorHousekeepingTest : public qztest::ActorTest {
  protected:
    // Actors whose vertex copy and pose matrices are allocated; their kind has no
    // model in the cache.
    void SpawnWithBuffers(int32_t count) {
        Kind(7);
        for (int32_t i = 0; i < count; i++) {
            ActorRecord* actor = Spawn(7, { i * 10, 0, 0 });
            ASSERT_NE(actor, nullptr);
            actor->vertexCopies[0] = heap_calloc(64);
            actor->marker->animMtxList = heap_calloc(64);
        }
    }
    int32_t WithBuffers() const {
        int32_t count = 0;
        for (int32_t slot = 0; slot < actor_array_count(); slot++) {
            const ActorRecord* actor = actor_array_at(slot);
            count += actor->vertexCopies[0] != nullptr || actor->marker->animMtxList != nullptr;
        }
        return count;
    }
};

TEST_F(ActorHousekeepingTest, ModeOneFreesFifteenActorsBuffersPerCall) {
    SpawnWithBuffers(20);
    actor_array_trim_unused(1);
    EXPECT_EQ(WithBuffers(), 5);
    actor_array_trim_unused(1);
    EXPECT_EQ(WithBuffers(), 0);
}

TEST_F(ActorHousekeepingTest, OtherModesVisitEveryActor) {
    SpawnWithBuffers(20);
    actor_array_trim_unused(2);
    EXPECT_EQ(WithBuffers(), 0);
    actor_array_trim_unused(1);
    EXPECT_EQ(actor_array_count(), 20);
}

} // namespace

}  // namespace actor_housekeeping_test
