#pragma once
/* The particle emitter: one allocation holding its settings and a fixed number of
 * particle slots. Each new particle draws its acceleration, offset, scale, spin,
 * frame, frame rate, lifetime and velocity from the emitter's ranges; particles move,
 * fade, animate, bounce on a floor, a ceiling or the map's collision, and are drawn as
 * models or sprite frames. The game core keeps the list of emitters: it updates them
 * once per frame, draws them in two passes and frees them when the map unloads.
 * Game thread only. */
#include "core1/vec3.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct Gfx;
struct Mtx;
struct Vtx;
typedef struct EnvObject EnvObject;

typedef struct Particle {
    Vec3f acceleration;
    float alphaFactor;
    float frame;
    float frameRate;
    Vec3f position;
    Vec3f rotation;
    float scale;
    float startScale;
    float scaleChange;
    Vec3f spin;
    float age;
    float lifetime;
    Vec3f velocity;
    uint8_t bouncesLeft;
    int32_t serial;
} Particle;

typedef struct ParticleEmitter ParticleEmitter;
/* Called at a particle's last bounce with its position; the particle is then removed. */
typedef void (*ParticleBounceFn)(ParticleEmitter* emitter, Vec3f* position);

/* Flag word. */
#define PARTICLE_EMITTER_AUTO_FREE 0x80000000u
#define PARTICLE_EMITTER_FINISHED 0x40000000u
#define PARTICLE_EMITTER_CULL_OVERRIDE 0x8000u
/* Emission modes (flag bits 8-14). */
#define PARTICLE_MODE_CONTINUOUS 0
#define PARTICLE_MODE_ONE_SHOT 1

/* Behaviour flags (particle_emitter_set_draw_flags). */
#define PARTICLE_DRAW_FLAT 0x01
#define PARTICLE_DRAW_KEEP_SCALE_ON_BOUNCE 0x02
#define PARTICLE_DRAW_PASS4 0x04
#define PARTICLE_DRAW_HOLD_LAST_FRAME 0x08
#define PARTICLE_DRAW_NO_DEPTH 0x10
#define PARTICLE_DRAW_OPAQUE_ENV 0x20

/* No floor and no ceiling: with both, bounces use the map's collision. */
#define PARTICLE_NO_FLOOR -100000.0f
#define PARTICLE_NO_CEILING 100000.0f

struct ParticleEmitter {
    uint32_t flags;
    Vec3f drawOffset;
    float fadeIn;
    float fadeOutStart;
    uint32_t drawFlags;
    void* sprite;
    void* model;
    float intervalCountdown;
    Vec3f position;
    struct SpriteDrawState* drawable;
    float duration;
    int32_t colour[3];
    uint8_t velocityMode;
    uint8_t alpha;
    float acceleration[6];
    int16_t bounceCount;
    int16_t bounceSound;
    float bounceDamping;
    float bouncePitch[2];
    float floorHeight;
    float ceilingHeight;
    int32_t bounceVolume;
    ParticleBounceFn bounceCallback;
    int32_t frameRange[2];
    float frameRateRange[2];
    float spawnOffset[6];
    float startScale[2];
    float endScale[2];
    float spin[6];
    float interval[2];
    float lifetime[2];
    float velocity[6];
    float cullRadius;
    EnvObject* heightSource;
    int16_t heightOffset;
    float pulsePeriod;
    Vec3f pulsePhase;
    Vec3f pulseAmplitude;
    Particle* begin;
    Particle* end;
    Particle* limit;
};

/* Life cycle. */
void particle_emitters_init(void);
/* An emitter with n slots in the list, freed by the list update once it is finished
 * (one-shot, no live particles); null when no memory. */
ParticleEmitter* particle_emitter_new(uint32_t capacity);
/* An emitter outside the list; its owner updates, draws and destroys it. */
ParticleEmitter* particle_emitter_alloc(uint32_t capacity);
/* Clears the auto-free bit: the emitter lives until freed. */
void particle_emitter_keep(ParticleEmitter* emitter);
/* Removes the emitter from the list and frees it; nothing when it is not listed. */
void particle_emitter_free(ParticleEmitter* emitter);
/* Frees an emitter that is not in the list. */
void particle_emitter_destroy(ParticleEmitter* emitter);
void particle_emitters_free_all(void);
/* Starts up to n particles: at the emitter, at random points of the box a..b, or
 * evenly spaced from a to b. */
void particle_emitter_spawn(ParticleEmitter* emitter, int32_t n);
void particle_emitter_spawn_at(ParticleEmitter* emitter, const Vec3f* a, const Vec3f* b, int32_t n);
void particle_emitter_spawn_line(ParticleEmitter* emitter, const Vec3f* a, const Vec3f* b, int32_t n);
bool particle_emitter_is_finished(const ParticleEmitter* emitter);
void particle_emitter_set_height_all(ParticleEmitter* emitter, float height);
/* Particles move only while the world state is 2 (play); told of every change
 * (old, new). */
void particle_set_update_enabled(int32_t oldState, int32_t newState);
void particle_emitters_update(void);
void particle_emitter_update(ParticleEmitter* emitter);
/* Pass 4 is drawn before the translucent world, pass 0 after it; an emitter belongs
 * to pass 4 when its behaviour bit 2 is set. */
void particle_emitter_draw_pass(ParticleEmitter* emitter, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx,
                                int32_t pass);
void particle_emitter_draw(ParticleEmitter* emitter, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void particle_emitters_draw_pass4(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void particle_emitters_draw_pass0(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void particle_emitters_draw_all(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* Re-base after the heap's compaction step (blocks never move here). */
void particle_emitters_relocate(void);
void particle_emitter_relocate(ParticleEmitter* emitter);
/* The listed emitters, in list order. */
int32_t particle_emitters_count(void);
ParticleEmitter* particle_emitters_get(int32_t index);

/* Setters. Ranges are minimum then maximum; triples x, y, z. */
void particle_emitter_set_position(ParticleEmitter* emitter, const Vec3f* position);
void particle_emitter_set_color(ParticleEmitter* emitter, const int32_t colour[3]);
void particle_emitter_set_alpha(ParticleEmitter* emitter, int32_t alpha);
void particle_emitter_set_draw_flags(ParticleEmitter* emitter, int32_t flags);
void particle_emitter_set_fade(ParticleEmitter* emitter, float fadeIn, float fadeOutStart);
void particle_emitter_set_acceleration_range(ParticleEmitter* emitter, float minX, float minY, float minZ, float maxX,
                                             float maxY, float maxZ);
void particle_emitter_set_velocity_range(ParticleEmitter* emitter, float minX, float minY, float minZ, float maxX,
                                         float maxY, float maxZ);
/* Spherical velocities: degrees and units per second. */
void particle_emitter_set_velocity_range_alt(ParticleEmitter* emitter, float pitchMin, float yawMin, float speedMin,
                                             float pitchMax, float yawMax, float speedMax);
void particle_emitter_set_spawn_offset_range(ParticleEmitter* emitter, float minX, float minY, float minZ, float maxX,
                                             float maxY, float maxZ);
/* Degrees per second about each axis. */
void particle_emitter_set_spin_range(ParticleEmitter* emitter, float minX, float minY, float minZ, float maxX,
                                     float maxY, float maxZ);
void particle_emitter_set_scale_range(ParticleEmitter* emitter, float min, float max);
/* Both 0: the scale stays constant. */
void particle_emitter_set_end_scale_range(ParticleEmitter* emitter, float min, float max);
void particle_emitter_set_lifetime_range(ParticleEmitter* emitter, float min, float max);
void particle_emitter_set_frame_range(ParticleEmitter* emitter, int32_t first, int32_t last);
void particle_emitter_set_frame_rate_range(ParticleEmitter* emitter, float min, float max);
/* The running countdown is redrawn from the new range when it is 0 or above max. */
void particle_emitter_set_interval_range(ParticleEmitter* emitter, float min, float max);
/* Continuous emission for the seconds given; 0 emits without end. */
void particle_emitter_set_duration(ParticleEmitter* emitter, float seconds);
void particle_emitter_set_floor_height(ParticleEmitter* emitter, float height);
void particle_emitter_set_ceiling_height(ParticleEmitter* emitter, float height);
void particle_emitter_set_bounce_count(ParticleEmitter* emitter, int16_t count);
/* The draw-mode byte the game's callers give: copied into each new particle as the
 * bounces it may make (the low byte of the bounce count), so mode n lets each particle
 * bounce n times with the emitter's damping and sound. */
void particle_emitter_set_draw_mode(ParticleEmitter* emitter, int32_t mode);
void particle_emitter_set_bounce_damping(ParticleEmitter* emitter, float damping);
void particle_emitter_set_bounce_sound(ParticleEmitter* emitter, int16_t sound, int32_t volume);
void particle_emitter_set_bounce_pitch(ParticleEmitter* emitter, float min, float max);
void particle_emitter_set_bounce_callback(ParticleEmitter* emitter, ParticleBounceFn callback);
/* 0: never culled; else particles outside the view by more than the radius go. */
void particle_emitter_set_cull_radius(ParticleEmitter* emitter, float radius);
void particle_emitter_set_cull_override(ParticleEmitter* emitter, int32_t on);
/* Particles follow the object's height plus offset (null: none). */
void particle_emitter_set_height_source(ParticleEmitter* emitter, EnvObject* object, float offset);
void particle_emitter_set_pulse_period(ParticleEmitter* emitter, float seconds);
void particle_emitter_set_pulse_phase(ParticleEmitter* emitter, float x, float y, float z);
void particle_emitter_set_pulse_amplitude(ParticleEmitter* emitter, float x, float y, float z);
/* The model or sprite drawn; nothing when the id is the one already stored. */
void particle_emitter_set_model(ParticleEmitter* emitter, int32_t assetId);
void particle_emitter_set_sprite(ParticleEmitter* emitter, int32_t assetId);

#ifdef __cplusplus
}
#endif
