// Stand-in for the deck's set-up and port lookup: no controller is connected.
#include "corran/controller/controldeck/ControlDeck.h"

namespace Corran {

void ControlDeck::Init(uint8_t*) {}
std::shared_ptr<Controller> ControlDeck::GetControllerByPort(uint8_t) {
    return nullptr;
}

} // namespace Corran
