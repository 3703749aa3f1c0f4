/*
 * Holds the port index that derived devices such as Controller use.
 */
#include "corran/controller/controldevice/ControlDevice.h"

namespace Corran {

ControlDevice::ControlDevice(uint8_t portIndex) : mPortIndex(portIndex) {}

ControlDevice::~ControlDevice() = default;

} // namespace Corran
