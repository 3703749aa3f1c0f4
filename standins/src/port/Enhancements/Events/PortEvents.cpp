// Stand-in for the port's event ids: nothing is registered.
#include "port/Enhancements/Events/PortEvents.h"

namespace PortEventIds {
int32_t ViewportFrustumUpdate = -1;
} // namespace PortEventIds
