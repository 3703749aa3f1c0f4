#pragma once
// Each test starts with free slots and voices, the player at the origin on land, the
// camera at the origin looking along +z, and game frames of 1/30 s.
#include "SoundWorld.h"

#include <gtest/gtest.h>

namespace soundtest {

class SoundTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs n game frames of the sound update.
    static void Frames(int32_t n);
    // The number of slots of 1 to 34 in use; it runs two more sound updates.
    static int32_t UsedSlots();
};

} // namespace soundtest
