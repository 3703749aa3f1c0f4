// Stand-in for the co-op name-tag overlay: there are no name tags.
#include "port/Nametag/Nametag.h"

void Nametag_SetInterpolationFraction(float) {}
