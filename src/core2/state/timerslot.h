#pragma once
/* Seven countdown timers in seconds that the player's states start and test. Each
 * keeps its remaining time and the remaining time before the last step. The tests
 * answer in bit 0 of a word whose bits 8 and up are those of the slot index (0 for
 * the slots 0 to 6). Game thread. */
#include <stdint.h>

#define TIMER_SLOT_COUNT 7

void timer_slot_start(int32_t n, float seconds);
void timer_slot_clear(int32_t n);
/* Clears slots 0 to 5 and the remaining time of slot 6 (player set-up). */
void timer_slot_clear_all(void);
float timer_slot_remaining(int32_t n);
/* The remaining time before the last step. */
float timer_slot_initial(int32_t n);
int32_t timer_slot_running(int32_t n);
int32_t timer_slot_stopped(int32_t n);
/* Whether the countdown passed x during the last step. */
int32_t timer_slot_in_window(int32_t n, float x);
/* Once per frame: every slot steps down by the frame time and stops at 0. */
void timer_slot_update_all(void);
