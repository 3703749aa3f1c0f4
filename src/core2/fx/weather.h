#pragma once
/* Weather around the player: falling leaves, rain and snow. Each effect is one
 * module-wide record made on demand, holding a bounded set of particles (50 leaves,
 * 30 drops, 100 flakes; spawns at the limit are skipped) that spawn above and ahead of
 * the camera, fall, and are dropped once far below or away from the player. Under
 * cover (a surface above the camera) every effect clears its particles and spawns
 * none. Operations on an effect whose record does not exist do nothing. The map's
 * controller and trigger actors switch the effects on and off. Game thread. */
#include "core1/vec3.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct ActorRecord;
struct Gfx;
struct Mtx;
struct Vtx;

#define WEATHER_LEAVES_MAX 50
#define WEATHER_RAIN_MAX 30
#define WEATHER_SNOW_MAX 100

/* Effect states. */
enum {
    WEATHER_IDLE = 0,
    WEATHER_ON = 1,
    WEATHER_STOPPED = 2,
};

/* The map's load forgets the leaves and rain records; its unload frees all three. */
void weather_reset(void);
void weather_free(void);
void weather_update(void);
void weather_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
typedef struct WeatherLeaves WeatherLeaves;
typedef struct WeatherRain WeatherRain;
/* The record, made when it does not exist. */
WeatherLeaves* weather_leaves_get(void);
WeatherRain* weather_rain_get(void);
/* Frees the snow record if any and makes a fresh, idle one. */
void weather_snow_reset(void);
void weather_start_all(void);
/* Empties and stops every effect. */
void weather_stop_all(void);
void weather_leaves_set_state(int32_t state);
void weather_rain_set_state(int32_t state);
void weather_snow_set_state(int32_t state);
/* Stops the rain, fading its loop sound out. */
void weather_rain_stop(void);
/* The rain's cycle of thickening, full, thinning and dry phases (seconds each). */
void weather_rain_cycle_set(float d1, float d2, float d3, float d4);

/* What the effects hold now: the particle counts (0 without a record), the states
 * (-1 without a record), the rain's cycle phase (0 none, 1 to 4), its spawn interval
 * and its loop sound source (0 none). */
int32_t weather_leaves_count(void);
int32_t weather_rain_count(void);
int32_t weather_snow_count(void);
int32_t weather_leaves_state(void);
int32_t weather_rain_state(void);
int32_t weather_snow_state(void);
int32_t weather_rain_phase(void);
float weather_rain_interval(void);
int32_t weather_rain_sound(void);
/* Position of particle n of the effect (leaves, rain, snow); false outside the count. */
bool weather_leaf_position(int32_t n, Vec3f* out);
bool weather_drop_position(int32_t n, Vec3f* out);
bool weather_flake_position(int32_t n, Vec3f* out);

/* The actor callbacks: the controllers (ids 686 to 691) and the start (790) and stop
 * (791) triggers. */
void weather_controller_update(struct ActorRecord* actor);
void weather_on_trigger_update(struct ActorRecord* actor);
void weather_off_trigger_update(struct ActorRecord* actor);

#ifdef __cplusplus
}
#endif
