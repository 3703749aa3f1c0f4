// Stand-in: no surface splashes.
#include "core2/fx/splash.h"

void fx_splash_spawn(int32_t, const Vec3f*) {}
