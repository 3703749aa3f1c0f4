/*
 * Samples the mouse wheel and shares the result with the wheel mappings through one instance.
 * Update reads the window's wheel motion and derives two views from it: the direction of this
 * sample, and a buffer per axis that fades over later updates. The getters only read, so their
 * answers are as recent as the last Update.
 */
#include "corran/controller/controldevice/controller/mapping/mouse/WheelHandler.h"

#include "corran/Context.h"
#include "corran/window/Window.h"

#include <cmath>

namespace Corran {

namespace {

constexpr float kBufferLimit = 3.0f;
constexpr float kBufferDecay = 1.0f;

} // namespace

std::shared_ptr<WheelHandler> WheelHandler::GetInstance() {
    static const auto instance = std::make_shared<WheelHandler>();
    return instance;
}

WheelHandler::WheelHandler() = default;

WheelHandler::~WheelHandler() = default;

// Adds motion up to the limit, or moves an idle buffer one step towards zero. From 2.5, a motion
// of 1 is capped at 3, and three idle updates then give 2, 1 and 0.
void WheelHandler::UpdateAxisBuffer(float& buffer, float motion) {
    if (motion != 0.0f) {
        buffer += motion;
        if (std::fabs(buffer) > kBufferLimit) {
            buffer = std::copysign(kBufferLimit, buffer);
        }
    } else if (buffer != 0.0f) {
        // Stops at zero, as a full step from 0.5 would overshoot to -0.5 and register as the
        // opposite direction.
        if (std::fabs(buffer) <= kBufferDecay) {
            buffer = 0.0f;
        } else {
            buffer -= std::copysign(kBufferDecay, buffer);
        }
    }
}

void WheelHandler::Update() {
    // With no context or window the motion stays zero, so the buffers still decay and the
    // directions are reset.
    CoordsF motion = { 0.0f, 0.0f };
    auto* context = Context::GetInstance();
    if (const auto window = context != nullptr ? context->GetWindow() : nullptr) {
        motion = window->GetMouseWheel();
    }
    mLastScrollX = motion.x;
    mLastScrollY = motion.y;
    UpdateAxisBuffer(mBufferedX, mLastScrollX);
    UpdateAxisBuffer(mBufferedY, mLastScrollY);

    mDirectionX = QLN_WHEEL_NONE;
    mDirectionY = QLN_WHEEL_NONE;
    if (mLastScrollX < 0.0f) {
        mDirectionX = QLN_WHEEL_LEFT;
    } else if (mLastScrollX > 0.0f) {
        mDirectionX = QLN_WHEEL_RIGHT;
    }
    if (mLastScrollY < 0.0f) {
        mDirectionY = QLN_WHEEL_DOWN;
    } else if (mLastScrollY > 0.0f) {
        mDirectionY = QLN_WHEEL_UP;
    }
}

std::pair<WheelDirection, WheelDirection> WheelHandler::GetDirections() {
    return { mDirectionX, mDirectionY };
}

// Returns a magnitude, never a negative number. Each axis has one signed buffer, so of two
// opposite directions at most one is above zero.
float WheelHandler::GetBufferedDirectionValue(WheelDirection direction) {
    switch (direction) {
        case QLN_WHEEL_LEFT:
            return mBufferedX < 0.0f ? -mBufferedX : 0.0f;
        case QLN_WHEEL_RIGHT:
            return mBufferedX > 0.0f ? mBufferedX : 0.0f;
        case QLN_WHEEL_UP:
            return mBufferedY > 0.0f ? mBufferedY : 0.0f;
        case QLN_WHEEL_DOWN:
            return mBufferedY < 0.0f ? -mBufferedY : 0.0f;
        default:
            return 0.0f;
    }
}

} // namespace Corran
