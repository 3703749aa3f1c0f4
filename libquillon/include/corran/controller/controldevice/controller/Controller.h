#pragma once
// A controller in a port of the deck, with its parts.
#include <memory>

namespace Corran {

class ControllerRumble;

class Controller {
  public:
    virtual ~Controller() = default;

    // The rumble part; empty when the controller has none.
    virtual std::shared_ptr<ControllerRumble> GetRumble();
};

} // namespace Corran
