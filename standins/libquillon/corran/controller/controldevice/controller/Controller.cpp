/*
 * A controller that passes its port to the base class and drops the button list.
 */
#include "corran/controller/controldevice/controller/Controller.h"

namespace Corran {

Controller::Controller(uint8_t portIndex, std::vector<uint16_t>) : ControlDevice(portIndex) {}

Controller::~Controller() = default;

// No rumble part yet.
std::shared_ptr<ControllerRumble> Controller::GetRumble() {
    // Callers must test for null before starting or stopping rumble.
    return nullptr;
}

} // namespace Corran
