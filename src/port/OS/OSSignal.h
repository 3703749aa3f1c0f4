#pragma once
/* The console's signal processor, emulated without running anything.
 *
 * Audio tasks complete at once (the game runs their command lists itself); a graphics
 * task waits as the pending task until the main thread's presenter takes it. A yield
 * request completes at once too, and the later restart of the yielded task is absorbed.
 * Completion is OS event OS_EVENT_SP. All state is atomic; every call is thread-safe
 * and takes no lock. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The game's task record. The host reads only its first 32-bit word, the task type;
 * the presenter reads the rest of a graphics task. */
typedef struct OSTask OSTask;

enum {
    OS_TASK_TYPE_AUDIO = 2, /* any other type is a graphics task */
};

/* Status values. */
enum {
    OS_SIGNAL_HOLD = 2, /* the presenter holds back its done events while set */
    OS_SIGNAL_AUX = 4,
};

/* Request bits for OSCall_SetSignalStatus. */
enum {
    OS_SIGNAL_CLEAR_HOLD = 0x4,
    OS_SIGNAL_SET_HOLD = 0x8,
    OS_SIGNAL_CLEAR_AUX = 0x10,
    OS_SIGNAL_SET_AUX = 0x20,
};

uint32_t OSCall_GetSignalStatus(void);
/* Whether the status has OS_SIGNAL_HOLD. */
bool OS_SignalHoldIsSet(void);
/* Applies the set requests, then the clear requests, of the request word. */
void OSCall_SetSignalStatus(uint32_t request);

/* An audio task posts OS_EVENT_SP at the front of its queue at once. A graphics task
 * becomes the pending task (replacing an earlier one), unless it is the restart of a
 * yielded task, which is still pending. */
void OSCall_StartSignalTask(OSTask* task);
/* Requests a yield and posts OS_EVENT_SP at the front of its queue. */
void OSCall_YieldSignalTask(void);
/* 1 when a yield was requested (the request becomes the yielded state), else 0. */
int32_t OSCall_TakeTaskYield(void);

/* The pending graphics task, or null. */
OSTask* OS_PeekPendingTask(void);
/* Takes the pending graphics task (null when none); two takers never get the same task. */
OSTask* OS_TakePendingTask(void);

#ifdef __cplusplus
}
#endif
