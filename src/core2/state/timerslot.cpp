/*
 * Counts seven timers down by the frame time and keeps each one's value from before the last step,
 * so that callers can detect the frame in which a given time is passed.
 */
#include "core2/state/timerslot.h"

#include "core2/state/frametime.h"

namespace {

struct TimerSlot {
    float remaining;
    float previous;
};

TimerSlot sSlots[TIMER_SLOT_COUNT];

// Bit 0 the answer; bits 8 and up those of the slot index.
int32_t Answer(int32_t n, bool value) {
    return (n & ~0xFF) | (value ? 1 : 0);
}

} // namespace

void timer_slot_start(int32_t n, float seconds) {
    sSlots[n].remaining = seconds;
    sSlots[n].previous = seconds;
}

void timer_slot_clear(int32_t n) {
    timer_slot_start(n, 0.0f);
}

void timer_slot_clear_all(void) {
    for (int32_t n = 0; n < TIMER_SLOT_COUNT - 1; n++) {
        timer_slot_clear(n);
    }
    sSlots[TIMER_SLOT_COUNT - 1].remaining = 0.0f;
}

float timer_slot_remaining(int32_t n) {
    return sSlots[n].remaining;
}

float timer_slot_initial(int32_t n) {
    return sSlots[n].previous;
}

int32_t timer_slot_running(int32_t n) {
    return Answer(n, sSlots[n].remaining != 0.0f);
}

int32_t timer_slot_stopped(int32_t n) {
    return Answer(n, sSlots[n].remaining == 0.0f);
}

// With 1.02 before the step and 0.99 after it, x = 1.0 is inside. Just after a start both values
// are equal, so no x matches.
int32_t timer_slot_in_window(int32_t n, float x) {
    return Answer(n, x > sSlots[n].remaining && x <= sSlots[n].previous);
}

void timer_slot_update_all(void) {
    const float step = frametime_delta();
    for (TimerSlot& slot : sSlots) {
        // Copied for stopped slots too, so the window closes one update after a timer reaches 0.
        slot.previous = slot.remaining;
        if (slot.remaining != 0.0f) {
            slot.remaining -= step;
            // Stopping at exactly 0 is what lets the running and stopped tests compare with 0.0f.
            if (slot.remaining < 0.0f) {
                slot.remaining = 0.0f;
            }
        }
    }
}
