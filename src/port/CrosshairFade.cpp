/*
 * Moves a level between 0 and 5 by one per step; each step uses up the request, so staying at 5
 * takes a new one every frame.
 */
#include "CrosshairFade.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr int32_t kFullLevel = 5;

std::atomic<int32_t> sFadeLevel = 0;
bool sShowRequested = false;

} // namespace

void Crosshair_ShowThisFrame(void) {
    sShowRequested = true;
}

int32_t Crosshair_StepFade(void) {
    const int32_t level = sFadeLevel.load();
    sFadeLevel = sShowRequested ? std::min(level + 1, kFullLevel) : std::max(level - 1, 0);
    sShowRequested = false;
    return sFadeLevel;
}

int32_t Crosshair_GetFadeLevel(void) {
    return sFadeLevel.load();
}
