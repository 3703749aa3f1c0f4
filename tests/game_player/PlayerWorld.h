#pragma once
// A world-kit map put in place as the current map's model, without booting the game:
// the probe's line, sphere and water queries all answer from the kit's collision mesh.
// One player frame runs the physics, the pending offset, the probe and the frame end
// in the order of the player update, at the console's 30 frames per second.
#include "support/WorldKit.h"

#include <gtest/gtest.h>

#include <memory>

namespace playertest {

class PlayerWorldTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the map the current map (the kit's map 31 unless said otherwise), loads its
    // model collision in place of any earlier map's and starts a new probe.
    void Load(qztest::WorldKitMap map, int32_t mapId = 31);
    // Player position and previous position.
    void Place(const Vec3f& position);
    // One player frame.
    void Frame();
    void Frames(int count);
    Vec3f Position() const;
};

} // namespace playertest
