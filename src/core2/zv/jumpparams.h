#pragma once
/* Jump-parameter presets of the hurt and knock-back states: a flag, a launch speed,
 * a gravity and a limit per preset id (1 to 16). The getters read the selected
 * preset; before any selection every value is 0. Game thread. */
#include <stdint.h>

typedef struct JumpParams {
    uint8_t id;
    uint8_t flag;
    float velocity;
    float gravity;
    float limit;
} JumpParams;

/* Selects the preset with id; an id without a preset keeps the selection. */
void jump_params_select(int32_t id);
int32_t jump_params_flag_get(void);
float jump_params_velocity_get(void);
float jump_params_gravity_get(void);
float jump_params_limit_get(void);
