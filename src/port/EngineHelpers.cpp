/*
 * Answers the game's questions about the picture from the engine's current interpreter, with fixed
 * fallbacks while there is none. It also keeps two pieces of shared state: a mutex-guarded list of
 * buffers to free together, and an audio hold that is started, polled and counted down through
 * separate calls.
 */
#include "EngineHelpers.h"

#include "Engine.h"
#include "yarro/interpreter.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

constexpr float kConsoleAspect = 4.0f / 3.0f;
constexpr int32_t kAudioHoldFrames = 2;

std::mutex sTrackedMutex;
std::vector<void*> sTracked;

std::atomic<bool> sAudioHeld { false };
// Game thread only.
int32_t sAudioHoldCountdown = 0;

// The width of the console's picture and how far the wider picture reaches past its
// centre on each side.
struct PictureSpan {
    uint32_t nativeWidth;
    float halfWidth;
};

PictureSpan CurrentSpan() {
    const Yarro::Interpreter* interpreter = GameEngine::GetInterpreter();
    const uint32_t width = interpreter != nullptr ? interpreter->Native.Width : 0;
    const float aspect = interpreter != nullptr ? interpreter->CurDimensions.AspectRatio : kConsoleAspect;
    // Three quarters of the width is the height of a 4:3 picture; half of that times the aspect is
    // the half width. Width 320 at 16:9 gives 240, then about 213.3; at 4:3 it gives 160, so
    // nothing moves.
    return { width, static_cast<float>(width) * 3.0f / 4.0f * 0.5f * aspect };
}

} // namespace

float GameEngine_GetAspectRatio(void) {
    const Yarro::Interpreter* interpreter = GameEngine::GetInterpreter();
    return interpreter != nullptr ? interpreter->CurDimensions.AspectRatio : kConsoleAspect;
}

int GameEngine_GetRenderWidth(void) {
    const Yarro::Interpreter* interpreter = GameEngine::GetInterpreter();
    return interpreter != nullptr ? static_cast<int>(interpreter->CurDimensions.Width) : 0;
}

int GameEngine_GetRenderHeight(void) {
    const Yarro::Interpreter* interpreter = GameEngine::GetInterpreter();
    return interpreter != nullptr ? static_cast<int>(interpreter->CurDimensions.Height) : 0;
}

int GameEngine_AdjustLeftX(float x) {
    const PictureSpan span = CurrentSpan();
    const float centre = static_cast<float>(span.nativeWidth >> 1);
    // With width 320 at 16:9, x = 0 becomes floor(160 - 213.3) = -54. Rounding down here and up on
    // the right leaves no gap at either edge.
    return static_cast<int>(std::floor(centre - span.halfWidth + x));
}

int GameEngine_AdjustRightX(float x) {
    const PictureSpan span = CurrentSpan();
    const float centre = static_cast<float>(span.nativeWidth >> 1);
    return static_cast<int>(std::ceil(span.halfWidth + centre - (static_cast<float>(span.nativeWidth) - x)));
}

void* GameEngine_TrackedAlloc(size_t size) {
    void* buffer = std::malloc(size);
    const std::lock_guard lock(sTrackedMutex);
    // The list owns the buffer from here on, so a caller that frees it causes a double free later.
    // A failed allocation is listed too, harmlessly, as free ignores null.
    sTracked.push_back(buffer);
    return buffer;
}

void GameEngine_FreeTrackedAllocs(void) {
    const std::lock_guard lock(sTrackedMutex);
    for (void* buffer : sTracked) {
        std::free(buffer);
    }
    sTracked.clear();
}

void GameEngine_HoldAudio(void) {
    sAudioHoldCountdown = kAudioHoldFrames;
    sAudioHeld.store(true);
}

bool port_audioHeld(void) {
    return sAudioHeld.load();
}

void GameEngine_StepAudioHold(void) {
    if (!sAudioHeld.load()) {
        return;
    }
    // The first step takes 2 to 1, the second reaches 0 and ends the hold; a new hold meanwhile
    // restarts at 2.
    if (--sAudioHoldCountdown <= 0) {
        sAudioHeld.store(false);
    }
}
