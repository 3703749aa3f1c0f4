// Stand-in for the rumble part: no rumble mapping.
#include "corran/controller/controldevice/controller/ControllerRumble.h"

namespace Corran {

void ControllerRumble::StartRumble() {}
void ControllerRumble::StopRumble() {}

} // namespace Corran
