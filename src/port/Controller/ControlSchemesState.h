#pragma once
// The state the control schemes and the camera stick hooks keep across game frames.
// Game thread only.
#include "corran/events/EventTypes.h"

#include <cstdint>

struct ControlSchemesState {
    // Input shaping.
    int32_t podiumCountdown = 0;
    bool cRightArmed = true;
    int32_t previousZSources = 0;
    uint16_t latchDirection = 0;
    int32_t latchTimer = 0;
    bool trotHold = false;
    bool trotStopped = false;
    bool previousZ = false;
    int32_t cDownCounter = 0;
    bool cDownLongPress = false;
    bool previousCDown = false;
    bool tipToe = false;
    bool previousR = false;
    ListenerID podiumListener = LISTENER_ID_NONE;
    // Stick camera.
    bool stickCameraActive = false;
    bool heightSmoothingStarted = false;
    bool targetSmoothingStarted = false;
    float lastCameraHeight = 0.0f;
    float lastTargetHeight = 0.0f;
    bool zoomArmed = true;
};

ControlSchemesState& ControlSchemes_State();
