// Stand-in for aiming while flying: the camera is left as it is.
#include "port/Enhancements/Gameplay/BeakBombAiming.h"

void BeakBombAiming_Apply() {}
