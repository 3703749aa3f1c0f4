// The hub cases' doubles: a romhack's picture costs, a running quiz question, and two
// camera sequences the game's table does not hold: the world opening of the hub's map,
// for which the player is held for nine seconds, and the desert coffin's scene, for
// which he is held for five; the pending warp then ends.
#include "HubWorld.h"

#include "core2/nc/camera_script.h"

#include <cstdint>

namespace hubtest {

HubAnswers& Answers() {
    static HubAnswers sAnswers;
    return sAnswers;
}

} // namespace hubtest

namespace {

constexpr int32_t kOpeningScript = 48;
const CameraScriptStep kOpeningSteps[] = { { 0, CAMERA_SCRIPT_LOCK_2 }, { CAMERA_SCRIPT_END_WARP, 90 } };
constexpr int32_t kCoffinScript = 127;
const CameraScriptStep kCoffinSteps[] = { { 0, CAMERA_SCRIPT_LOCK_2 }, { CAMERA_SCRIPT_END_WARP, 50 } };

} // namespace

extern "C" const CameraScriptStep* __real_camera_script_steps(int32_t n);
extern "C" const CameraScriptStep* __wrap_camera_script_steps(int32_t n) {
    hubtest::Answers().cameraScripts.push_back(n);
    if (n == kOpeningScript && hubtest::Answers().openingSequence) {
        return kOpeningSteps;
    }
    if (n == kCoffinScript && hubtest::Answers().coffinScene) {
        return kCoffinSteps;
    }
    return __real_camera_script_steps(n);
}

extern "C" int32_t __real__Z24GameConfig_GetPuzzleCosti(int32_t puzzle);
extern "C" int32_t __wrap__Z24GameConfig_GetPuzzleCosti(int32_t puzzle) {
    const auto& costs = hubtest::Answers().pictureCosts;
    const auto found = costs.find(puzzle);
    return found != costs.end() ? found->second : __real__Z24GameConfig_GetPuzzleCosti(puzzle);
}

extern "C" bool __real_quiz_is_active(void);
extern "C" bool __wrap_quiz_is_active(void) {
    return hubtest::Answers().quizActive || __real_quiz_is_active();
}
