#pragma once
// The controller deck: the console's controller ports fed from host input devices.

namespace Corran {

class ControlDeck {
  public:
    virtual ~ControlDeck() = default;
};

} // namespace Corran
