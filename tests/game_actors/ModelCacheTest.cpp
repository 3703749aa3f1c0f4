// The model cache: one model per actor id, shared, loaded on demand.
#include "ActorFixture.h"

#include "core2/actor/actors.h"
#include "core2/actor/markers.h"

#include <gtest/gtest.h>

namespace qztest {
namespace model_cache_test {

namespace {

class ModelCacheTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        model_cache_init();
    }
    void TearDown() override {
        model_cache_free_all();
        ActorTest::TearDown();
    }
};

TEST_F(ModelCacheTest, AMarkerWithoutAModelIdHasNoModelAndNoSprite) {
    ActorRecord* actor = Spawn(4);
    EXPECT_EQ(marker_model_id_get(actor->marker), 0);
    EXPECT_EQ(marker_model_get(actor->marker), nullptr);
    EXPECT_EQ(marker_model_peek(actor->marker), nullptr);
    EXPECT_EQ(marker_sprite_get(actor->marker), nullptr);
    EXPECT_EQ(marker_sprite_state_get(actor->marker), nullptr);
    EXPECT_EQ(actor_vertex_block_get(actor), nullptr);
}

TEST_F(ModelCacheTest, OnlyTheFirstDrawingActorPins) {
    ActorRecord* a = Spawn(4);
    ActorRecord* b = Spawn(5);
    EXPECT_TRUE(model_cache_pin_begin(a));
    EXPECT_FALSE(model_cache_pin_begin(b));
    model_cache_pin_end(b);
    EXPECT_FALSE(model_cache_pin_begin(b));
    model_cache_pin_end(a);
    EXPECT_TRUE(model_cache_pin_begin(b));
    model_cache_pin_end(b);
}

TEST_F(ModelCacheTest, EvictionLeavesTheCacheAloneWhileMemoryIsPlenty) {
    ActorRecord* actor = Spawn(4);
    for (int32_t mode : { 1, 2, 3 }) {
        model_cache_evict(mode);
    }
    EXPECT_EQ(actor_model_cached(actor), nullptr);
    EXPECT_EQ(actor_model_texture_handle(actor), 0);
}

} // namespace

}  // namespace model_cache_test
} // namespace qztest
