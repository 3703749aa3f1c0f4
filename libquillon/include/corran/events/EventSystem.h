#pragma once
// Named events raised by the game and the port and heard by prioritised listeners.

namespace Corran {

class EventSystem {
  public:
    EventSystem();
    ~EventSystem();
};

} // namespace Corran
