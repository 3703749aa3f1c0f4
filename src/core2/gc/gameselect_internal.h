#pragma once
/* The game select screen's state, shared by its files. Game thread. */
#include "core1/vec3.h"

#include <stdint.h>

#define GAMESELECT_SLOTS 3
#define GAMESELECT_LINE_SIZE 64

struct ZoomBox;

struct GameSelectState {
    /* The selected or playing slot; -1 for none. */
    int32_t currentSlot = -1;
    int32_t previousSlot = 0;
    /* 1 after a stick move until the stick comes back near the centre. */
    int32_t stickLatch = 0;
    float glideTimer = 0.0f;
    /* The two smoothed camera points (look-at, then position); each glide step moves
     * the next one in turn. */
    Vec3f smoothed[2] = {};
    uint8_t smoothedNext = 0;
    float promptTimer = 0.0f;
    int32_t erasePromptBusy = 0;
    struct ZoomBox* infoBox = nullptr;
    struct ZoomBox* promptBox = nullptr;
    /* Per slot: whether its game has played time in the lair. */
    uint8_t lairPlayed[GAMESELECT_SLOTS] = {};
    char infoLines[2][GAMESELECT_LINE_SIZE] = {};
};

extern GameSelectState gGameSelect;
