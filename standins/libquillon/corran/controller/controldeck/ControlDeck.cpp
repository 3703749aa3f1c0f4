// Stand-in for the controller deck: no controller is connected.
#include "corran/controller/controldeck/ControlDeck.h"

namespace Corran {

void ControlDeck::Init(uint8_t*) {}
void ControlDeck::WriteToPad(void*) {}
std::shared_ptr<Controller> ControlDeck::GetControllerByPort(uint8_t) {
    return nullptr;
}

} // namespace Corran
