// The camera script table: 180 rows of (time, value) steps, each list ended by its end
// step. Only the rows below are known; every other row is empty and its script is
// refused when started.
#include "core2/nc/camera_script.h"

namespace {

// Lock the player and cut to setup 1 at once, to setup 0 after 1.9 s, then back to
// the dynamic camera with the lock released after 5 s.
const CameraScriptStep kScript0[] = { { 0, CAMERA_SCRIPT_LOCK_2 }, { 0, 1 }, { 19, 0 }, { CAMERA_SCRIPT_END_DYNAMIC, 50 } };
const CameraScriptStep kScript3[] = { { 9, 6 }, { 9, CAMERA_SCRIPT_LOCK_2 }, { 20, 7 }, { CAMERA_SCRIPT_END_DYNAMIC, 46 } };
// Ends with the pending warp after 1.3 s.
const CameraScriptStep kScript122[] = { { 0, CAMERA_SCRIPT_LOCK_2 }, { 0, 13 }, { CAMERA_SCRIPT_END_WARP, 13 } };
// Only the return to the dynamic camera.
const CameraScriptStep kScript138[] = { { CAMERA_SCRIPT_END_DYNAMIC, 0 } };

struct Row {
    int32_t script;
    const CameraScriptStep* steps;
};

constexpr Row kRows[] = { { 0, kScript0 }, { 3, kScript3 }, { 122, kScript122 }, { 138, kScript138 } };

} // namespace

const CameraScriptStep* camera_script_steps(int32_t n) {
    for (const Row& row : kRows) {
        if (row.script == n) {
            return row.steps;
        }
    }
    return nullptr;
}
