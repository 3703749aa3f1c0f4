/*
 * Keeps one selected preset behind a pointer: jump_params_select moves it along a fixed table and
 * the getters read through it, so a state must select before it reads.
 */
#include "core2/zv/jumpparams.h"

namespace {

// The row with id 0 ends the search and must stay last. The others need not be in id order: 15
// stands before 14.
const JumpParams kPresets[] = {
    { 1, 1, 510.0f, -1200.0f, 200.0f },  { 2, 1, 600.0f, -1500.0f, 300.0f },  { 3, 1, 510.0f, -1200.0f, 100.0f },
    { 4, 1, 510.0f, -1200.0f, 200.0f },  { 5, 1, 510.0f, -1200.0f, 300.0f },  { 6, 1, 510.0f, -1200.0f, 400.0f },
    { 7, 1, 510.0f, -1200.0f, 500.0f },  { 8, 1, 600.0f, -1500.0f, 100.0f },  { 9, 1, 600.0f, -1500.0f, 200.0f },
    { 10, 1, 600.0f, -1500.0f, 300.0f }, { 11, 1, 600.0f, -1500.0f, 400.0f }, { 12, 1, 600.0f, -1500.0f, 500.0f },
    { 13, 2, 300.0f, -1200.0f, 0.0f },   { 15, 1, 300.0f, -1200.0f, 0.0f },   { 14, 3, 300.0f, -1200.0f, 0.0f },
    { 16, 3, 300.0f, -1200.0f, 0.0f },   { 0, 0, 0.0f, 0.0f, 0.0f },
};

const JumpParams kNone = {};
// Points at a zeroed preset from the start, so the getters need no null test.
const JumpParams* sSelected = &kNone;

} // namespace

void jump_params_select(int32_t id) {
    for (const JumpParams* preset = kPresets; preset->id != 0; preset++) {
        if (preset->id == id) {
            sSelected = preset;
            return;
        }
    }
}

int32_t jump_params_flag_get(void) {
    return sSelected->flag;
}

float jump_params_velocity_get(void) {
    return sSelected->velocity;
}

float jump_params_gravity_get(void) {
    return sSelected->gravity;
}

float jump_params_limit_get(void) {
    return sSelected->limit;
}
