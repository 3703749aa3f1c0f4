// Drawing a cube's props: markers draw now or wait in deferred list A or B, every
// drawn marker prop and static sprite is announced, static models and sprites are
// drawn from their caches, and sprite props step their animation frame.
#include "PropGridFixture.h"

#include "core1/init.h"
#include "core1/viewport.h"
#include "core2/actor/actors.h"
#include "core2/ch/collisionproviders.h"
#include "core2/world/cubeprop.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/world/propmodelcache.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/CachedAssets.h"
#include "support/ModelImage.h"
#include "yarro/Gfx.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace cube_draw_props_test {

namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

constexpr uint32_t kStaticStateBit = 0x40000000u;
constexpr uint16_t kFrameMask = 0x1F;

// A sprite asset of frames frames whose animation word is word (the renderer's header:
// frame count, format, 4 bytes, display size, then the word at byte 12).
std::vector<uint8_t> SpriteAsset(int16_t frames, uint32_t word) {
    std::vector<uint8_t> bytes(16 + 8 * static_cast<size_t>(frames), 0);
    std::memcpy(bytes.data(), &frames, 2);
    std::memcpy(bytes.data() + 12, &word, 4);
    return bytes;
}

// kind K in bits 4-6, speed D in 0-3, direction source H in 7-8, state source O in 9-10.
uint32_t AnimationWord(uint32_t kind, uint32_t speed, uint32_t direction, uint32_t state) {
    return kind << 4 | speed | direction << 7 | state << 9;
}

class CubeDrawPropsTest : public qztest::PropGridTest {
  protected:
    void SetUp() override {
        PropGridTest::SetUp();
        Grid({ 0, 0, 0 }, { 0, 0, 0 });
        marker_pool_init();
        prop_asset_flags_init();
        propmodel_cache_init();
        model_render_init();
        viewport_init();
        viewport_position_set_xyz(500.0f, 500.0f, 2000.0f);
        viewport_rotation_set_xyz(0.0f, 0.0f, 0.0f);
        viewport_update_frustum();
        game_frame_count_reset();
        PortEventIds::OnPropTick = EventSystemRegisterEvent("OnPropTick");
        PortEventIds::OnSpritePropTick = EventSystemRegisterEvent("OnSpritePropTick");
        EventSystemRegisterListener(
            PortEventIds::OnPropTick,
            [](void* args) { sPropTicks.push_back(static_cast<PropTickArgs*>(args)->position->x); },
            EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
        EventSystemRegisterListener(
            PortEventIds::OnSpritePropTick,
            [](void* args) { sSpriteTicks.push_back(static_cast<SpritePropTickArgs*>(args)->spriteId); },
            EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
        sPropTicks.clear();
        sSpriteTicks.clear();
        sDrawn.clear();
    }
    void TearDown() override {
        PortEventIds::OnPropTick = EVENT_ID_NONE;
        PortEventIds::OnSpritePropTick = EVENT_ID_NONE;
        model_render_free();
        propmodel_cache_free();
        prop_system_free();
        PropGridTest::TearDown();
        marker_pool_free();
        qztest::ClearCachedAssets();
    }

    Cube* TheCube() { return At(0, 0, 0); }

    // A static sprite prop of sprite index n with the animation phase.
    Prop* SpriteProp(int32_t n, int32_t phase, bool state = false) {
        Prop* prop = AddProp(TheCube(), static_cast<uint16_t>(PROP_FLAG_VISIBLE | phase << 5));
        prop->ref.word = static_cast<uint32_t>(n) | 100u << 22 | (state ? kStaticStateBit : 0);
        prop->x = prop->y = prop->z = 500;
        return prop;
    }

    ActorMarker* MarkerAt(int32_t x, uint32_t options) {
        const Vec3i at = { x, 500, 500 };
        ActorMarker* marker = marker_new(&at, Record, false, 1, false);
        marker->drawOptions |= options;
        return marker;
    }

    static void Record(ActorMarker* marker, Gfx**, Mtx**, Vtx**) { sDrawn.push_back(marker); }

    static std::vector<float> sPropTicks;
    static std::vector<int32_t> sSpriteTicks;
    static std::vector<ActorMarker*> sDrawn;
};

std::vector<float> CubeDrawPropsTest::sPropTicks;
std::vector<int32_t> CubeDrawPropsTest::sSpriteTicks;
std::vector<ActorMarker*> CubeDrawPropsTest::sDrawn;

struct FrameCase {
    const char* name;
    uint32_t word;
    int16_t frames;
    int32_t phase;
    bool state;
    int32_t frame;
    bool stateAfter;
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class PropAnimFrameTest : public CubeDrawPropsTest, public testing::WithParamInterface<FrameCase> {};

// At frame count 0 the phase alone places the cycle: m = phase x E / 32.
TEST_P(PropAnimFrameTest, TheFrameFollowsTheAnimationWord) {
    const FrameCase& c = GetParam();
    qztest::CacheAsset(PROPSPRITE_ASSET_BASE + 3, SpriteAsset(c.frames, c.word));
    Prop* prop = SpriteProp(3, c.phase, c.state);
    prop->flags |= 7;
    prop_anim_frame_update(prop);
    EXPECT_EQ(prop->flags & kFrameMask, c.frame);
    EXPECT_EQ((prop->ref.word & kStaticStateBit) != 0, c.stateAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PropAnimFrameTest,
    testing::Values(
        // Kind 3 loops: E = n = 4, phase 8 gives m = 1.
        FrameCase { "LoopForward", AnimationWord(3, 1, 0, 0), 4, 8, false, 1, false },
        // The state bit (state source 0) turns the loop around: m = 4 - 1.
        FrameCase { "LoopTurnedByTheStateBit", AnimationWord(3, 1, 0, 0), 4, 8, true, 3, true },
        // Direction 1 with m = 0 steps below the first frame to the last.
        FrameCase { "LoopWrapsBelowZero", AnimationWord(3, 1, 2, 2), 4, 0, false, 3, true },
        // Kind 1 goes there and back: E = 6; m = 3 runs forward, m = 4 comes back as 2.
        FrameCase { "PingPongOut", AnimationWord(1, 1, 0, 0), 4, 16, false, 3, false },
        FrameCase { "PingPongBack", AnimationWord(1, 1, 0, 0), 4, 24, false, 2, true },
        // Kind 4: E = 8, m = 2, direction 1 (source 2) turns it to 8 - 2 - 1.
        FrameCase { "KindFourTurned", AnimationWord(4, 1, 2, 0), 4, 8, false, 1, false },
        // Kind 0, speed 0 and no frames leave the frame as it was.
        FrameCase { "KindZero", AnimationWord(0, 1, 0, 0), 4, 8, false, 7, false },
        FrameCase { "SpeedZero", AnimationWord(3, 0, 0, 0), 4, 8, false, 7, false },
        FrameCase { "NoFrames", AnimationWord(3, 1, 0, 0), 0, 8, false, 7, false }),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST_F(CubeDrawPropsTest, AWholeCubeDrawsAnnouncesAndDefersItsProps) {
    // A static model (prop model 2), a static sprite (prop sprite 4), a disabled
    // sprite, and markers drawn now, from list A and from list B.
    qztest::ModelImage model(100, 100, 1, { 0, 0, 0 });
    model.Geometry(model.Node(3, qztest::Fields16({ 0, 0 })));
    qztest::CacheAsset(PROPMODEL_ASSET_BASE + 2, model.Bytes(), true);
    qztest::CacheAsset(PROPSPRITE_ASSET_BASE + 4, SpriteAsset(4, AnimationWord(3, 1, 0, 0)));
    Prop* modelProp = AddProp(TheCube(), PROP_FLAG_VISIBLE | PROP_FLAG_MODEL | 100);
    modelProp->ref.word = 2;
    modelProp->x = modelProp->y = modelProp->z = 500;
    SpriteProp(4, 8);
    SpriteProp(4, 8)->flags &= ~PROP_FLAG_VISIBLE;
    ActorMarker* now = MarkerAt(100, 0);
    ActorMarker* listA = MarkerAt(200, MARKER_DEFERRED_A);
    ActorMarker* listB = MarkerAt(300, MARKER_DEFERRED_B);

    Gfx commands[256] = {};
    Mtx matrices[16] = {};
    Vtx vertices[16] = {};
    Gfx* gfx = commands;
    Mtx* mtx = matrices;
    Vtx* vtx = vertices;
    marker_draw_lists_clear();
    cube_draw_props(TheCube(), &gfx, &mtx, &vtx);

    EXPECT_THAT(sDrawn, ElementsAre(now));
    EXPECT_THAT(sPropTicks, UnorderedElementsAre(100.0f, 200.0f, 300.0f)) << "each marker prop is announced at its place";
    EXPECT_THAT(sSpriteTicks, ElementsAre(PROPSPRITE_ASSET_BASE + 4));
    EXPECT_NE(propmodel_peek(2), nullptr) << "the static model was fetched for its draw";
    // The model's draw set its vertex segment.
    bool segmentOne = false;
    for (const Gfx* g = commands; g < gfx; g++) {
        segmentOne = segmentOne || g->w0 == 0xBC000406;
    }
    EXPECT_TRUE(segmentOne);
    // The visible sprite stepped its frame (m = 1), the hidden one did not.
    int32_t sprites = 0;
    for (int32_t i = 0; i < TheCube()->propCount; i++) {
        const Prop& prop = TheCube()->props[i];
        if (!(prop.flags & (PROP_FLAG_MODEL | PROP_FLAG_MARKER))) {
            sprites++;
            EXPECT_EQ(prop.flags & kFrameMask, (prop.flags & PROP_FLAG_VISIBLE) ? 1 : 0);
        }
    }
    EXPECT_EQ(sprites, 2);

    sDrawn.clear();
    marker_draw_list_a(&gfx, &mtx, &vtx);
    EXPECT_THAT(sDrawn, ElementsAre(listA));
    sDrawn.clear();
    marker_draw_list_b(&gfx, &mtx, &vtx);
    EXPECT_THAT(sDrawn, ElementsAre(listB));
    marker_draw_lists_clear();
    sDrawn.clear();
    marker_draw_list_a(&gfx, &mtx, &vtx);
    marker_draw_list_b(&gfx, &mtx, &vtx);
    EXPECT_TRUE(sDrawn.empty());
}

// The walk over the props collected near a marker starts with the first of them.
TEST_F(CubeDrawPropsTest, TheNearbyWalkRemembersWhetherItFoundAProp) {
    ActorMarker* mover = MarkerAt(500, 0);
    ActorMarker* other = MarkerAt(510, 0);
    // Asset 850 is of prop classes 1 and 2.
    marker_model_id_set(other, 850);
    marker_push_from_cube(mover, 100, 3);
    EXPECT_TRUE(cube_props_nearby_collect());
    marker_push_from_cube(mover, 100, 0);
    EXPECT_FALSE(cube_props_nearby_collect());
}

} // namespace

}  // namespace cube_draw_props_test
