#pragma once
// The game's controller reading over a deck the test sets: a framework context with
// console variables, the event system and the deck, "OnControllerUpdate" registered and
// counted, and the controller module set up as at boot. Frame() runs one controller
// read as the game does it: the host answers a read from the deck, then the game copies
// and counts it.
#include "support/ContextFixture.h"
#include "support/FakeControlDeck.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace qztest {

class InputTest : public testing::Test {
  public:
    // "OnControllerUpdate" raises since SetUp.
    static int sControllerUpdates;

  protected:
    void SetUp() override;
    void TearDown() override;

    // The deck's port 0 now holds buttons and the stick; then one frame.
    void Frame();
    void Hold(uint16_t buttons, int8_t stickX = 0, int8_t stickY = 0);
    std::array<int32_t, 6> Face(int32_t controller = 0);

    ContextScope mContext;
    std::shared_ptr<FakeControlDeck> mDeck = std::make_shared<FakeControlDeck>();
};

} // namespace qztest
