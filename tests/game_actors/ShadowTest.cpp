// Drop shadows kept under their owners, and the demo overlay actor.
#include "CreatureFixture.h"

#include "core1/init.h"
#include "core1/viewport.h"
#include "core2/actor/actor_ops.h"
#include "core2/model/assetfetch.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/frametime.h"
#include "core2/fx/effects.h"
#include "core2/fx/fx_actors.h"
#include "core2/fx/mapfx.h"
#include "core2/map/mapmodel.h"
#include "core2/model/modelrender.h"
#include "core2/ch/shared_actors.h"
#include "core2/actor/spawnable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace shadow_test {

using namespace qztest;

namespace {

// While a shadow test runs, this program answers the frame counter, the map's floor
// and the model draws itself; otherwise the game's own answer them.
bool sActive = false;
// Tests set this to choose whether the next frame is a probe frame.
int32_t sFrame = 0;
bool sFloor = false;
float sFloorHeight = 0.0f;
// Counts every collision query, including those that miss.
int32_t sRays = 0;

// Holds copies of the arguments of one draw, so the record stays valid after the caller's vectors
// are gone.
struct ModelDraw {
    Vec3f position;
    Vec3f rotation;
    float scale;
    int32_t mode;
    int32_t alpha;
};
std::vector<ModelDraw> sDraws;
// Here and in sAlpha, -1 means not set since the last recorded draw.
int32_t sMode = -1;
int32_t sAlpha = -1;

} // namespace

// A frame of no time when sZeroStep is set.
bool sZeroStep = false;

// The frame timer's functions keep their C++ names.
extern "C" float __real__Z15frametime_deltav(void);
// The linker's wrap option sends calls here, and the __real_ name reaches the game's own function.
// The step becomes zero only when both switches are on, so sZeroStep has no effect outside a
// shadow test.
extern "C" float __wrap__Z15frametime_deltav(void) {
    return sActive && sZeroStep ? 0.0f : __real__Z15frametime_deltav();
}

// A stand-in model for every id, so that pieces are drawn.
extern "C" void* __real_asset_fetch_model(int32_t assetId);
// Only the address matters: the wrapped draw hands the pointer back without reading through it.
extern "C" void* __wrap_asset_fetch_model(int32_t assetId) {
    static int32_t sModel = 0;
    return sActive ? &sModel : __real_asset_fetch_model(assetId);
}

extern "C" int32_t __real_game_frame_count(void);
extern "C" int32_t __wrap_game_frame_count(void) {
    return sActive ? sFrame : __real_game_frame_count();
}

// A flat floor at sFloorHeight under every point when sFloor is set.
extern "C" const QZCollisionTri* __real_mapmodel_collision_line(const Vec3f* start, Vec3f* end, Vec3f* normal,
                                                                uint32_t mask);
// Only heights are compared, with both ends included: a floor at 20 is hit by a segment from 320
// down to 0, but missed by one that starts at 10. On a miss, end and normal are left untouched.
extern "C" const QZCollisionTri* __wrap_mapmodel_collision_line(const Vec3f* start, Vec3f* end, Vec3f* normal,
                                                                uint32_t mask) {
    if (!sActive) {
        return __real_mapmodel_collision_line(start, end, normal, mask);
    }
    // Static, because the caller receives its address and may use it after the return.
    static QZCollisionTri tri {};
    sRays++;
    if (!sFloor || sFloorHeight > start->y || sFloorHeight < end->y) {
        return nullptr;
    }
    end->y = sFloorHeight;
    *normal = { 0.0f, 1.0f, 0.0f };
    return &tri;
}

extern "C" void __real_model_draw_mode_set(int32_t mode);
extern "C" void __wrap_model_draw_mode_set(int32_t mode) {
    // The cast to void gives both arms of the conditional the same type.
    sActive ? void(sMode = mode) : __real_model_draw_mode_set(mode);
}

extern "C" void __real_model_draw_alpha_set(int32_t alpha);
extern "C" void __wrap_model_draw_alpha_set(int32_t alpha) {
    sActive ? void(sAlpha = alpha) : __real_model_draw_alpha_set(alpha);
}

extern "C" void* __real_model_draw(Gfx** gfx, Mtx** mtx, const Vec3f* position, const Vec3f* rotation, float scale,
                                   const Vec3f* pivot, void* model);
extern "C" void* __wrap_model_draw(Gfx** gfx, Mtx** mtx, const Vec3f* position, const Vec3f* rotation, float scale,
                                   const Vec3f* pivot, void* model) {
    if (!sActive) {
        return __real_model_draw(gfx, mtx, position, rotation, scale, pivot, model);
    }
    // A null rotation is recorded as zero. Mode and alpha come from the setters called before this
    // draw.
    sDraws.push_back({ *position, rotation != nullptr ? *rotation : Vec3f {}, scale, sMode, sAlpha });
    // Reset so that a draw which sets no mode or alpha shows -1 and not the values of the draw
    // before it.
    sMode = -1;
    sAlpha = -1;
    return model;
}

namespace {

// Switches the wrapped functions on for the length of a test. The base fixture is set up before
// the switch goes on and torn down before it goes off, so its set-up gets the game's own answers
// and its teardown still gets the test's.
class ShadowTest : public CreatureTest {
  protected:
    void SetUp() override {
        CreatureTest::SetUp();
        sActive = true;
        sZeroStep = false;
        sFrame = 100;
        sFloor = false;
        sFloorHeight = 0.0f;
        sRays = 0;
        sDraws.clear();
        // Directly above the origin, so owners placed near it are well within the 3500 limit on
        // horizontal distance.
        viewport_position_set_xyz(0.0f, 500.0f, 0.0f);
        // Both kinds are created through the spawn queue, which the tests run by hand.
        spawnable_register(&gSharedKind264, actor_new, 0);
        spawnable_register(&gSharedKind476, actor_new, 0);
    }
    void TearDown() override {
        sFloor = false;
        CreatureTest::TearDown();
        sActive = false;
    }
    // Owner and shadow point at each other through partnerMarker; null means the owner has no
    // shadow at present.
    static ActorRecord* Shadow(const ActorRecord* owner) {
        return owner->partnerMarker != nullptr ? marker_get_actor(owner->partnerMarker) : nullptr;
    }
    // One frame of the owner's side and of the shadow actor.
    void Frame(ActorRecord* owner, float size = 1.0f) {
        // The owner's side comes first, since it queues a missing shadow or refreshes an existing
        // one. Running the queue next lets a new shadow get its own update in the same frame.
        actor_shadow_update(owner, size);
        spawnqueue_run();
        if (ActorRecord* shadow = Shadow(owner)) {
            actor_shadow_actor_update(shadow);
        }
        // Advanced last, so a value a test gives sFrame holds for the whole of the next call.
        sFrame++;
    }
    ActorRecord* Owner(Vec3i at) {
        ActorRecord* owner = New(gSharedKind650, at);
        // With these three bits zero, the probe frames in these tests are multiples of 8, such as
        // 200, 208 and 216.
        owner->idWord &= ~7u;
        return owner;
    }
};

TEST_F(ShadowTest, AnOwnerGetsAShadowOnTheFloorThroughTheSpawnQueue) {
    sFloor = true;
    sFloorHeight = 20.0f;
    ActorRecord* owner = Owner({ 100, 320, -50 });
    owner->yaw = 45.0f;
    actor_shadow_update(owner, 1.5f);
    // The update only queues the shadow; the link to the owner appears once the queue has run.
    EXPECT_EQ(Shadow(owner), nullptr);
    EXPECT_EQ(spawnqueue_count(), 1);
    spawnqueue_run();
    ActorRecord* shadow = Shadow(owner);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(actor_id_of(shadow), 264);
    EXPECT_EQ(shadow->partnerMarker, owner->marker);
    // The floor's hit point is raised by 6.
    EXPECT_FLOAT_EQ(shadow->position.x, 100.0f);
    EXPECT_FLOAT_EQ(shadow->position.y, 26.0f);
    EXPECT_FLOAT_EQ(shadow->yaw, 45.0f);

    // Drawn at the owner's height of 294 above the floor: between 0.53 and 0.18.
    actor_shadow_draw(shadow->marker, nullptr, nullptr, nullptr);
    ASSERT_EQ(sDraws.size(), 1u);
    // The height is 320 - 26 = 294, so the scale is 0.53 - 0.129 = 0.401, times the size of 1.5
    // given to the update: about 0.602.
    EXPECT_NEAR(sDraws[0].scale, (0.53f - 0.35f * 294.0f / 800.0f) * 1.5f, 1e-4f);
    EXPECT_EQ(sDraws[0].mode, 2);
    EXPECT_EQ(sDraws[0].alpha, 255);
}

TEST_F(ShadowTest, TheShadowFollowsEveryFrameAndProbesOneFrameInEight) {
    sFloor = true;
    ActorRecord* owner = Owner({ 0, 100, 0 });
    Frame(owner);
    ActorRecord* shadow = Shadow(owner);
    ASSERT_NE(shadow, nullptr);
    // The 16 passes cover frames 200 to 215.
    sFrame = 200;
    sRays = 0;
    for (int frame = 0; frame < 16; frame++) {
        owner->position.x += 10.0f;
        owner->position.y += 5.0f;
        Frame(owner);
        EXPECT_FLOAT_EQ(shadow->position.x, owner->position.x) << frame;
    }
    // Frames 200 and 208 probe; each probe tries the near then the far segment.
    EXPECT_GT(sRays, 0);
    EXPECT_LE(sRays, 4);
    // The last probe found the owner 140 above the floor at 0: the shadow's height.
    actor_shadow_draw(shadow->marker, nullptr, nullptr, nullptr);
    ASSERT_EQ(sDraws.size(), 1u);
    // Frame 208 is the ninth pass, with the owner at 100 + 9 * 5 = 145. Less the lift of 6 that is
    // 139, for a scale of about 0.469. The owner's later rise to 180 does not count until another
    // probe.
    EXPECT_NEAR(sDraws[0].scale, 0.53f - 0.35f * (100.0f + 45.0f - 6.0f) / 800.0f, 1e-3f);
}

TEST_F(ShadowTest, AProbeFrameLiftsTheShadowSixAboveTheRaysHit) {
    sFloor = true;
    sFloorHeight = 20.0f;
    ActorRecord* owner = Owner({ 50, 200, 50 });
    // This runs as frame 100, which is no multiple of 8, so the shadow keeps the height it was
    // spawned at.
    Frame(owner);
    ActorRecord* shadow = Shadow(owner);
    ASSERT_NE(shadow, nullptr);
    // Spawned on the ray's hit, 6 above the floor.
    EXPECT_FLOAT_EQ(shadow->position.y, 26.0f);
    // A probe needs the owner to have moved on x or z as well as the right frame; without this
    // step no ray would be cast.
    owner->position.x += 10.0f;
    sFrame = 216;
    Frame(owner);
    EXPECT_FLOAT_EQ(shadow->position.x, 60.0f);
    // The probe adds its lift to a hit that is already raised: 20 + 6 + 6 = 32.
    EXPECT_FLOAT_EQ(shadow->position.y, 32.0f);
    // Between probes only x and z follow.
    owner->position.z += 10.0f;
    Frame(owner);
    EXPECT_FLOAT_EQ(shadow->position.z, 60.0f);
    EXPECT_FLOAT_EQ(shadow->position.y, 32.0f);
}

TEST_F(ShadowTest, AnOwnerJumpingInPlaceKeepsAFullSizeShadow) {
    sFloor = true;
    ActorRecord* owner = Owner({ 0, 0, 0 });
    owner->position = { 30.0f, 0.0f, 40.0f };
    Frame(owner);
    ActorRecord* shadow = Shadow(owner);
    ASSERT_NE(shadow, nullptr);
    sFrame = 208;
    // Only y changes. Frame 208 would be a probe frame, but an owner that has not moved on x or z
    // casts no ray, so the stored height stays as it was.
    owner->position.y = 400.0f;
    sRays = 0;
    Frame(owner);
    EXPECT_EQ(sRays, 0);
    actor_shadow_draw(shadow->marker, nullptr, nullptr, nullptr);
    ASSERT_EQ(sDraws.size(), 1u);
    // The scale for height zero; a height of 400 would have given 0.355.
    EXPECT_FLOAT_EQ(sDraws[0].scale, 0.53f);
}

TEST_F(ShadowTest, AShadowNotRefreshedGoesAndComesBackWhenTheOwnerIsNear) {
    ActorRecord* owner = Owner({ 0, 0, 0 });
    Frame(owner);
    // No floor is set in this test, so a ray that misses does not keep an owner from getting a
    // shadow.
    ASSERT_NE(Shadow(owner), nullptr);
    // Beyond 3500 horizontally the owner's side does nothing: the shadow goes on the
    // frame after the next.
    viewport_position_set_xyz(3500.0f, 0.0f, 0.0f);
    Frame(owner);
    ASSERT_NE(Shadow(owner), nullptr);
    Frame(owner);
    EXPECT_EQ(Shadow(owner), nullptr);
    EXPECT_EQ(actor_find_by_id(264), nullptr);
    EXPECT_NE(actor_find_by_id(650), nullptr);

    // The limit itself counts as too far, so 3499 is the first whole distance at which the owner
    // asks for a shadow again. It is queued and created within the one Frame call.
    viewport_position_set_xyz(3499.0f, 0.0f, 0.0f);
    Frame(owner);
    EXPECT_NE(Shadow(owner), nullptr);
}

TEST_F(ShadowTest, ARemovedOwnerTakesItsShadowAlong) {
    ActorRecord* owner = Owner({ 0, 0, 0 });
    Frame(owner);
    ASSERT_NE(Shadow(owner), nullptr);
    // Both actors are gone as soon as this returns, with no further frame needed.
    actor_remove(owner->marker);
    EXPECT_EQ(actor_find_by_id(264), nullptr);
    EXPECT_EQ(actor_find_by_id(650), nullptr);
}

TEST_F(ShadowTest, TheDemoOverlayComesOnceAndFadesOut) {
    fx_map_actor_spawn();
    fx_map_actor_spawn();
    // No overlay exists until the queue runs, so both requests are queued; still only one actor
    // comes of them.
    EXPECT_EQ(spawnqueue_count(), 2);
    spawnqueue_run();
    EXPECT_EQ(actor_count_by_id(476), 1);
    ActorRecord* overlay = actor_find_by_id(476);
    ASSERT_NE(overlay, nullptr);
    // Sets bits 22 and 23 by hand, so that the update can be seen to clear them.
    overlay->fadeWord |= 0x00C00000u;
    fx_demo_overlay_update(overlay);
    EXPECT_EQ(overlay->fadeWord & 0x00C00000u, 0u);
    EXPECT_FALSE(overlay->marker->slotWord & MARKER_COLLIDABLE);
    // Once there is one, a further spawn asks nothing.
    fx_map_actor_spawn();
    EXPECT_EQ(spawnqueue_count(), 0);
    fx_map_actor_remove();
    // The removal call only puts the overlay into fade mode 2. The actor is still there, which is
    // why the test removes it by hand before asking for a new one.
    EXPECT_EQ((overlay->fadeWord >> ACTOR_FADE_MODE_SHIFT) & ACTOR_FADE_MODE_MASK, 2u);
    actor_remove(overlay->marker);
    fx_map_actor_spawn();
    EXPECT_EQ(spawnqueue_count(), 1);
}

using DebrisCloudTest = ShadowTest;

TEST_F(DebrisCloudTest, PiecesFlyOutLandAndTheEmptyCloudGoes) {
    sFloor = true;
    const Vec3i at = { 0, 300, 0 };
    ActorRecord* cloud = effect_actor_create_1(&at, 0, &gSharedKind74, 0);
    ASSERT_NE(cloud, nullptr);
    EXPECT_FALSE(cloud->marker->slotWord & MARKER_COLLIDABLE);
    debris_draw(cloud->marker, nullptr, nullptr, nullptr);
    ASSERT_EQ(sDraws.size(), 15u);
    for (const ModelDraw& draw : sDraws) {
        EXPECT_FLOAT_EQ(draw.scale, 1.8f);
        EXPECT_EQ(draw.mode, 1);
        // 50 to 150 out from the centre, at its height.
        const float out = std::sqrt(draw.position.x * draw.position.x + draw.position.z * draw.position.z);
        EXPECT_GE(out, 50.0f);
        EXPECT_LE(out, 150.0f);
        EXPECT_FLOAT_EQ(draw.position.y, 300.0f);
    }
    // Thrown up at 400..600 against 1000 a second squared: all are down within 2 s.
    for (int frame = 0; frame < 60; frame++) {
        // The slowest case is a piece thrown up at 600 from height 300: 300 + 600t - 500t² reaches
        // the floor at 0 after about 1.58 s.
        debris_update(cloud);
    }
    sDraws.clear();
    debris_draw(cloud->marker, nullptr, nullptr, nullptr);
    EXPECT_TRUE(sDraws.empty());
    // The update removes the cloud itself once its last piece is gone.
    EXPECT_EQ(actor_find_by_id(74), nullptr);
}

TEST_F(DebrisCloudTest, AFrameOfNoTimeLeavesThePiecesWhereTheyAre) {
    const Vec3i at = { 0, 300, 0 };
    ActorRecord* cloud = effect_actor_create_5(&at, 0, &gSharedKind335, 0);
    ASSERT_NE(cloud, nullptr);
    debris_draw(cloud->marker, nullptr, nullptr, nullptr);
    // Copied, because sDraws is cleared before the second draw.
    const std::vector<ModelDraw> before = sDraws;
    ASSERT_EQ(before.size(), 25u);
    // Switched on after the cloud is made and first drawn, so the update below is what meets the
    // zero step.
    sZeroStep = true;
    debris_update(cloud);
    sDraws.clear();
    debris_draw(cloud->marker, nullptr, nullptr, nullptr);
    ASSERT_EQ(sDraws.size(), 25u);
    for (size_t i = 0; i < sDraws.size(); i++) {
        EXPECT_FLOAT_EQ(sDraws[i].position.x, before[i].position.x);
        EXPECT_FLOAT_EQ(sDraws[i].position.y, before[i].position.y);
        EXPECT_FLOAT_EQ(sDraws[i].scale, 0.1f);
        EXPECT_FLOAT_EQ(sDraws[i].rotation.x, 0.0f);
        // Catches the infinity or NaN that a division by the zero step would leave in the angle.
        EXPECT_TRUE(std::isfinite(sDraws[i].rotation.y));
    }
}

} // namespace

}  // namespace shadow_test
