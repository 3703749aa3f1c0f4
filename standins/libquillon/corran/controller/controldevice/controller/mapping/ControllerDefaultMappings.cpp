/*
 * Defaulted constructor and destructor only; no mapping is filled in by this code.
 */
#include "corran/controller/controldevice/controller/mapping/ControllerDefaultMappings.h"

namespace Corran {

ControllerDefaultMappings::ControllerDefaultMappings() = default;

ControllerDefaultMappings::~ControllerDefaultMappings() = default;

} // namespace Corran
