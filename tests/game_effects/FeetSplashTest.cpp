// The splash-at-feet actor: drops on the ground beside the player toward the camera,
// nine every 0.07 s while the player stands, for one second.
#include "PooledKindsFixture.h"

#include "core1/viewport.h"
#include "core2/actor/actor_record.h"
#include "core2/fx/pooled_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace feet_splash_test {

namespace {

using effects_test::Recorded;

constexpr uint8_t kDripsSlot = 5;

class FeetSplashTest : public effects_test::PooledKindsFixture {
  protected:
    void SetUp() override {
        PooledKindsFixture::SetUp();
        viewport_position_set_xyz(100.0f, 50.0f, 0.0f);
        Recorded().playerPosition = { 0.0f, 20.0f, 0.0f };
        Recorded().playerFloorHeight = 20.0f;
        actor_.marker = reinterpret_cast<ActorMarker*>(&markerStandIn_);
    }
    int32_t Drops() const {
        const ParticleEmitter* e = SlotEmitter(kDripsSlot);
        return e != nullptr ? static_cast<int32_t>(e->end - e->begin) : 0;
    }
    ActorRecord actor_ {};
    int markerStandIn_ = 0;
};

TEST_F(FeetSplashTest, DropsSprayOnTheFloorBesideThePlayerTowardTheCamera) {
    fx_feet_splash_update(&actor_);
    // Pulled 40 toward the camera at (100, 50, 0), then put on the floor.
    EXPECT_NEAR(actor_.position.x, 40.0f * 100.0f / std::sqrt(100.0f * 100.0f + 30.0f * 30.0f), 1e-3f);
    EXPECT_FLOAT_EQ(actor_.position.y, 20.0f);
    EXPECT_FLOAT_EQ(actor_.position.z, 0.0f);
    const ParticleEmitter* e = SlotEmitter(kDripsSlot);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(Drops(), 9);
    EXPECT_EQ(e->colour[0], 255);
    EXPECT_EQ(e->colour[1], 100);
    EXPECT_EQ(e->colour[2], 100);
    EXPECT_FLOAT_EQ(e->floorHeight, 20.0f);
    for (const Particle* p = e->begin; p < e->end; p++) {
        EXPECT_GE(p->startScale, 0.05f);
        EXPECT_LE(p->startScale, 0.06f);
        EXPECT_FLOAT_EQ(p->acceleration.y, -3400.0f);
        EXPECT_GE(p->velocity.y, 200.0f);
        EXPECT_LE(p->velocity.y, 400.0f);
        EXPECT_LE(std::fabs(p->velocity.x), 180.0f);
        EXPECT_NEAR(p->position.x, actor_.position.x, 40.0f);
    }
}

TEST_F(FeetSplashTest, NineDropsComeEveryPointZeroSevenSeconds) {
    // Frames of 0.05 s: the emission timer runs out on every second frame.
    std::vector<int32_t> drops;
    for (int i = 0; i < 5; i++) {
        fx_feet_splash_update(&actor_);
        drops.push_back(Drops());
    }
    EXPECT_EQ(drops, (std::vector<int32_t> { 9, 9, 18, 18, 27 }));
}

TEST_F(FeetSplashTest, AnAirbornePlayerIsFollowedWithoutDrops) {
    Recorded().playerPosition = { 5.0f, 80.0f, 6.0f };
    fx_feet_splash_update(&actor_);
    EXPECT_FLOAT_EQ(actor_.position.x, 5.0f);
    EXPECT_FLOAT_EQ(actor_.position.y, 80.0f);
    EXPECT_FLOAT_EQ(actor_.position.z, 6.0f);
    EXPECT_EQ(Drops(), 0);
    // Landing sprays at once: the emission timer ran down meanwhile.
    Recorded().playerPosition.y = 20.0f;
    fx_feet_splash_update(&actor_);
    EXPECT_EQ(Drops(), 9);
}

TEST_F(FeetSplashTest, TheActorRemovesItselfAfterASecond) {
    Recorded().playerPosition.y = 80.0f;
    int updates = 0;
    while (Recorded().removedMarkers.empty() && updates < 40) {
        fx_feet_splash_update(&actor_);
        updates++;
    }
    // The first update sets the second; each later one takes 0.05 s off it.
    EXPECT_GE(updates, 21);
    EXPECT_LE(updates, 22);
    EXPECT_EQ(Recorded().removedMarkers, std::vector<void*> { actor_.marker });
}

} // namespace

}  // namespace feet_splash_test
