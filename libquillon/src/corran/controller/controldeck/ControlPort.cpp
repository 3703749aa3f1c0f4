/*
 * Ties a port index to the device plugged into it.
 */
#include "corran/controller/controldeck/ControlPort.h"

#include "corran/controller/controldevice/controller/Controller.h"

namespace Corran {

ControlPort::ControlPort(uint8_t portIndex, std::shared_ptr<ControlDevice> device)
    : mPortIndex(portIndex), mDevice(std::move(device)) {}

uint8_t ControlPort::GetPortIndex() {
    return mPortIndex;
}

// Null both for an empty port and for a device that is not a Controller.
std::shared_ptr<Controller> ControlPort::GetConnectedController() {
    return std::dynamic_pointer_cast<Controller>(mDevice);
}

} // namespace Corran
