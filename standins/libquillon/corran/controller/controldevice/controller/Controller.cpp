// Stand-in for the controller: no rumble part.
#include "corran/controller/controldevice/controller/Controller.h"

namespace Corran {

std::shared_ptr<ControllerRumble> Controller::GetRumble() {
    return nullptr;
}

} // namespace Corran
