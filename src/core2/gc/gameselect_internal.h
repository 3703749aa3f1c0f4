#pragma once
/* The game select screen's state, shared by its files. Game thread. */
#include "core1/vec3.h"

#include <stdint.h>

#define GAMESELECT_SLOTS 3
#define GAMESELECT_LINE_SIZE 64

struct ZoomBox;
struct ActorMarker;
struct ActorRecord;
struct Gfx;
struct Mtx;
struct Vtx;

/* States of a slot actor. */
enum GameSelectSlotState {
    GAMESELECT_IDLE = 1,
    GAMESELECT_SELECTED = 2,
    GAMESELECT_CHOSEN = 3,
    GAMESELECT_CHOSEN_SPECIAL = 4,
    GAMESELECT_ERASE_QUESTION = 5,
    GAMESELECT_STARTED = 6,
};

/* What the prompt box shows. */
enum GameSelectPrompt {
    GAMESELECT_PROMPT_INSTRUCTIONS = 0,
    GAMESELECT_PROMPT_ERASE = 1,
};

/* One frame of controller 0 as the screen reads it: buttons pressed on this frame and
 * the stick's x. */
struct GameSelectInput {
    bool z;
    bool a;
    bool b;
    float stickX;
};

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
    /* The two instruction lines of the screen's language. */
    const char* promptLines[2] = {};
    /* The looping sound of slot 2's room while it is selected; 0 for none. */
    int32_t loopSound = 0;
    /* Per slot: whether its game has played time in the lair. */
    uint8_t lairPlayed[GAMESELECT_SLOTS] = {};
    char infoLines[2][GAMESELECT_LINE_SIZE] = {};
};

extern GameSelectState gGameSelect;

GameSelectInput gameselect_input_read(void);
/* The slot actors' update: slot 0's sets the screen up and steps the boxes first. */
void gameselect_update(ActorRecord* actor);
void gameselect_slot_update(ActorRecord* actor);
/* One frame of a slot actor with the given input. */
void gameselect_slot_step(ActorRecord* actor, GameSelectInput input);
void gameselect_slot_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx);
void gameselect_slot_draw_boxes(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx);
/* Slot 0's actor is freed with the screen: the boxes, the loop sound, the room music. */
void gameselect_free(ActorRecord* actor);
void gameselect_prompt_notice(int32_t portrait, int32_t notice);
