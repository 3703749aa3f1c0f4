#pragma once
// A control deck that fills no pads, for tests that need the deck's own services
// (blocks, connected gamepads, device settings) but not a console deck.
#include "corran/controller/controldeck/ControlDeck.h"

namespace qztest {

class TestDeck : public Corran::ControlDeck {
  public:
    void WriteToPad(void*) override {}
};

} // namespace qztest
