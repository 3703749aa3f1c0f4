// Stand-in for the co-op name-tag overlay: there are no name tags.
#include "port/Nametag/Nametag.h"

void Nametag_SetInterpolationFraction(float) {}

void Nametag_Flush(const void*) {}

void Nametag_SelectFrame(const void*, bool) {}
