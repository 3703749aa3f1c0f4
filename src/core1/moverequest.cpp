/*
 * Holds one pending movement request in sRequest, which a later request overwrites. The request
 * functions store their code and return what movestate_by_form_a answers; the getters and the
 * callback runner serve whoever carries the request out.
 */
#include "core1/moverequest.h"

#include "core2/zv/player.h"

namespace {

constexpr int32_t kFlagClearedByCode4 = 25;
constexpr float kResetValue = 0.1f;

struct MoveRequest {
    int32_t code;
    Vec3f target;
    float value;
    MoveRequestCallback callback;
    ActorMarker* marker;
};

MoveRequest sRequest = { 0, {}, kResetValue, nullptr, nullptr };

int32_t Request(int32_t code) {
    // Stored before the call, so the new code is already in place while the state is chosen. Codes
    // 2 to 6 leave the target, value, callback and marker of an earlier request as they were.
    sRequest.code = code;
    return movestate_by_form_a();
}

} // namespace

int32_t player_interrupt_move_to(const Vec3f* point, float value, MoveRequestCallback callback, ActorMarker* marker) {
    sRequest.target = *point;
    sRequest.value = value;
    sRequest.callback = callback;
    sRequest.marker = marker;
    return Request(1);
}

int32_t player_interrupt_2(void) {
    return Request(2);
}

int32_t player_interrupt_3(void) {
    return Request(3);
}

int32_t player_interrupt_4(void) {
    player_flag_clear(kFlagClearedByCode4);
    return Request(4);
}

int32_t player_interrupt_5(void) {
    return Request(5);
}

int32_t player_interrupt_6(void) {
    return Request(6);
}

int32_t player_interrupt_code_get(void) {
    return sRequest.code;
}

void player_interrupt_target_get(Vec3f* point, float* value) {
    *point = sRequest.target;
    *value = sRequest.value;
}

void player_interrupt_callback_run(void) {
    // Running the callback does not clear it; marker is a borrowed pointer that must still be
    // valid at this point.
    if (sRequest.callback != nullptr) {
        sRequest.callback(sRequest.marker);
    }
}

void player_interrupt_reset(void) {
    sRequest = { 0, {}, kResetValue, nullptr, nullptr };
}
