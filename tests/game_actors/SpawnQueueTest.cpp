// The spawn queue: fixed room, calls run in order after the frame, then the flush.
#include "ActorFixture.h"

#include "core2/actor/actors.h"
#include "core2/ch/spawnqueue.h"
#include "core2/ch/shared_actors.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qztest {
namespace spawn_queue_test {

namespace {

using testing::ElementsAre;

class SpawnQueueTest : public ActorTest {};

std::vector<std::vector<uintptr_t>> sCalls;

void Record4(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d) {
    sCalls.push_back({ a, b, c, d });
}

void Record1(uintptr_t a) {
    sCalls.push_back({ a });
}

void QueueMore(uintptr_t a) {
    sCalls.push_back({ a });
    spawnqueue_add1(Record1, a + 100);
}

void Record5(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e) {
    sCalls.push_back({ a, b, c, d, e });
}

TEST_F(SpawnQueueTest, TheSixteenthRequestOfAFrameIsDroppedAndLogged) {
    LogCapture log;
    sCalls.clear();
    EXPECT_EQ(spawnqueue_capacity(), SPAWNQUEUE_ROOM);
    for (uintptr_t i = 0; i < 15; i++) {
        spawnqueue_add4(Record4, i, 1, 2, 3);
    }
    spawnqueue_add4(Record4, 99, 1, 2, 3);
    spawnqueue_add0(nullptr);
    EXPECT_EQ(spawnqueue_count(), 15);
    EXPECT_TRUE(log.Has(spdlog::level::debug, "spawnQueue FULL (15 entries): dropped add_4 entry"));
    EXPECT_TRUE(log.Has(spdlog::level::debug, "spawnQueue FULL (15 entries): dropped add_0 entry"));
    spawnqueue_run();
    ASSERT_EQ(sCalls.size(), 15u);
    EXPECT_THAT(sCalls[14], ElementsAre(14, 1, 2, 3));
    EXPECT_EQ(spawnqueue_count(), 0);
}

TEST_F(SpawnQueueTest, CallsQueuedDuringTheRunRunInTheSameRunAfterTheEarlierOnes) {
    sCalls.clear();
    spawnqueue_add1(QueueMore, 1);
    spawnqueue_add5(Record5, 1, 2, 3, 4, 5);
    spawnqueue_run();
    ASSERT_EQ(sCalls.size(), 3u);
    EXPECT_THAT(sCalls[0], ElementsAre(1));
    EXPECT_THAT(sCalls[1], ElementsAre(1, 2, 3, 4, 5));
    EXPECT_THAT(sCalls[2], ElementsAre(101));
}

TEST_F(SpawnQueueTest, QueuedSpawnsComeBeforeTheFramesRemovalsAreCarriedOut) {
    Kind(30);
    ActorRecord* old = Spawn(31);
    spawnqueue_frame_begin();
    actor_remove(old->marker);
    spawnqueue_add4(spawn_actor_at_float, 30, spawnqueue_float_word(1.5f), spawnqueue_float_word(-2.0f),
                    spawnqueue_float_word(8.0f));
    spawnqueue_add4(spawn_actor_at_int, 30, static_cast<uintptr_t>(-5), 6, 7);
    spawnqueue_add4(spawn_actor_at_short, 30, 0x1FFFF, 2, 3);
    EXPECT_EQ(actor_array_count(), 1);
    spawnqueue_run();
    ASSERT_EQ(actor_array_count(), 3);
    EXPECT_EQ(actor_find_by_id(31), nullptr);
    std::vector<float> xs;
    for (int32_t slot = 0; slot < 3; slot++) {
        xs.push_back(actor_array_at(slot)->position.x);
    }
    EXPECT_THAT(xs, testing::UnorderedElementsAre(1.0f, -5.0f, -1.0f));
}

TEST_F(SpawnQueueTest, NoQueueBetweenMaps) {
    LogCapture log;
    spawnqueue_free();
    spawnqueue_add1(Record1, 1);
    EXPECT_EQ(spawnqueue_count(), 0);
    EXPECT_TRUE(log.Has(spdlog::level::debug, "spawnQueue FULL (0 entries): dropped add_1 entry"));
    spawnqueue_alloc();
}

} // namespace

}  // namespace spawn_queue_test
} // namespace qztest
