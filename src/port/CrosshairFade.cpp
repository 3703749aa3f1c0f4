#include "CrosshairFade.h"

#include <algorithm>

namespace {

constexpr int32_t kFullLevel = 5;

int32_t sFadeLevel = 0;
bool sShowRequested = false;

} // namespace

void Crosshair_ShowThisFrame(void) {
    sShowRequested = true;
}

int32_t Crosshair_StepFade(void) {
    sFadeLevel = sShowRequested ? std::min(sFadeLevel + 1, kFullLevel) : std::max(sFadeLevel - 1, 0);
    sShowRequested = false;
    return sFadeLevel;
}
