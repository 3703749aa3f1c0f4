#pragma once
// The player on the kit's flat map in one of the transformation forms, started in the
// form's idle state, with the buttons and stick the form tests press.
#include "PlayerMap.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace playertest {

class FormMapTest : public PlayerMapTest {
  protected:
    // The flat map, the transformation and its idle state.
    void EnterForm(int32_t transform, MoveStateId idle) {
        EnterFlatMap();
        Tick();
        player_transform_set(transform);
        movestate_set(idle);
        Tick();
        ASSERT_EQ(movestate_current(), idle);
    }
    void Ticks(int frames) {
        for (int frame = 0; frame < frames; frame++) {
            Tick();
        }
    }
    void TickFor(float seconds) { Ticks(static_cast<int>(std::lround(seconds * 30.0f))); }
    // Ticks until the state is reached or the frames run out; whether it was reached.
    bool TickUntil(MoveStateId state, int frames) {
        for (int frame = 0; frame < frames && movestate_current() != state; frame++) {
            Tick();
        }
        return movestate_current() == state;
    }
    // The highest point above the start of a jump from the standing state, with A held
    // for the frames given (then let go), until it lands back in the standing state.
    float JumpPeak(MoveStateId jump, MoveStateId standing, int heldFrames) {
        const float ground = Position().y;
        PressA();
        Tick();
        EXPECT_EQ(movestate_current(), jump);
        float peak = ground;
        for (int frame = 0; frame < 90 && movestate_current() == jump; frame++) {
            if (frame < heldFrames) {
                HoldA();
            } else {
                ReleaseButtons();
            }
            Tick();
            peak = std::max(peak, Position().y);
        }
        ReleaseButtons();
        EXPECT_TRUE(TickUntil(standing, 60));
        return peak - ground;
    }
    // A pressed this frame (held for one frame), A held on, or every face button up.
    static void PressA() { qztest::Seams().faceButtons = std::array<int32_t, 6> { 1, 0, 0, 0, 0, 0 }; }
    static void HoldA() { qztest::Seams().faceButtons = std::array<int32_t, 6> { 5, 0, 0, 0, 0, 0 }; }
    static void PressB() { qztest::Seams().faceButtons = std::array<int32_t, 6> { 0, 1, 0, 0, 0, 0 }; }
    static void ReleaseButtons() { qztest::Seams().faceButtons = std::array<int32_t, 6> {}; }
    static void Stick(float x, float y) { qztest::Seams().stick = std::array<float, 2> { x, y }; }
    static void PlaceAt(const Vec3f& at) { player_pos_and_prev_set(&at); }
};

} // namespace playertest
