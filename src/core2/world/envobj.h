#pragma once
/* Environment objects and vertex effects: meshes of a model whose id is above 100
 * animate their vertices every frame (scrolling, flicker, pulse, blink, water,
 * animated surfaces, movers, light flashes and glows), the id's range of 100
 * choosing the effect and the offset within it the effect's parameter.
 *
 * The environment list holds the effects of the map's models and lives from map
 * load to map unload; each actor whose model has a mesh instance keeps its own
 * list (actorfx_*). Actors and events reach movers and animated objects by mesh id.
 * Game thread only. */
#include "core2/world/collision_mesh.h"
#include "core2/model/modelrender.h"
#include "core2/util/vararray.h"

#include <stdint.h>

/* Bytes of effect state in each list element. */
#define ENVOBJ_STATE_SIZE 176

typedef struct EnvMover EnvMover;
typedef struct EnvAnimated EnvAnimated;
typedef struct EnvLightFlash EnvLightFlash;
/* Called with the mover and its motion state when a motion starts (state 0) and
 * when it ends (the end state). */
typedef void (*EnvMotionCallback)(EnvMover* mover, int32_t motionState);

/* Element of the environment list. */
typedef struct EnvObject {
    ModelMeshInstance* owner;
    int16_t meshId;
    uint8_t kind;
    uint8_t pad[5];
    uint8_t state[ENVOBJ_STATE_SIZE];
} EnvObject;

/* Element of an actor's vertex-effect list. */
typedef struct ActorVertexFx {
    uint8_t kind;
    uint8_t pad[7];
    ModelMeshInstance* owner;
    int16_t meshId;
    uint8_t pad2[6];
    uint8_t state[ENVOBJ_STATE_SIZE];
} ActorVertexFx;

/* Motion modes of a mover. */
enum EnvMoverMode {
    ENV_MOVER_IDLE = 0,
    ENV_MOVER_EASED = 1,
    ENV_MOVER_LINEAR = 2,
    ENV_MOVER_HEIGHT = 3,
    ENV_MOVER_ROTATION = 4,
    ENV_MOVER_OPACITY = 5,
};

struct EnvMover {
    uint8_t soundSlot;
    float tweenStart;
    float tweenEnd;
    EnvMotionCallback callback;
    int16_t boundsMin[3];
    int16_t boundsMax[3];
    float pitchLow;
    float pitchHigh;
    uint8_t endCountdown;
    uint8_t mode;
    Vec3f startPosition;
    Vec3f endPosition;
    float elapsed;
    float duration;
    int16_t motionState;
    int16_t endState;
    float color1Start[4];
    float color1End[4];
    float color1Elapsed;
    float color1Duration;
    float color2Start[4];
    float color2End[4];
    float color2Elapsed;
    float color2Duration;
};

struct EnvAnimated {
    int16_t sOffset;
    int16_t tOffset;
    float time;
    float amplitude;
    int16_t heightStart;
    int16_t heightTarget;
    int16_t currentHeight;
    float elapsed;
    float previousElapsed;
    float duration;
};

struct EnvLightFlash {
    int32_t state;
    float opacity;
    int32_t flashes;
    int32_t count;
    float wait;
    int32_t peak;
    float flashTime;
    float flashElapsed;
};

/* Environment list. */
void envobj_init(void);
void envobj_enable(bool flag);
/* Whether light flashes play their sound. */
bool envobj_enabled(void);
/* Appends and starts an object for each mesh of the instance whose id selects an
 * effect; nothing without a mesh list. */
void envobj_build_from_model(ModelMeshInstance* instance);
void envobj_update_all(void);
void envobj_free_all(void);
/* The list (null outside a map). */
VarArray* envobj_list_get(void);

/* First object of the list with the mesh id: mover (kind 2), animated (kind 3), light
 * flash (kind 8); null when there is none. */
EnvMover* envobj_find_mover(int32_t meshId);
EnvAnimated* envobj_find_animated(int32_t meshId);
EnvLightFlash* envobj_find_light(int32_t meshId);
/* The first animated object whose mesh lists the triangle's first vertex index. */
EnvObject* envobj_find_by_triangle(const QZCollisionTri* tri);
/* Owner and mesh id of an environment object, given its state. */
ModelMeshInstance* envobj_owner_effects(const void* state);
int32_t envobj_owner_group(const void* state);

/* An actor's list: made empty by actorfx_build from the owner's mesh list. */
void actorfx_build(VarArray** list, ModelMeshInstance* owner);
void actorfx_add(VarArray** list, ModelMeshInstance* owner, int32_t meshId, int32_t kind, int32_t parameter);
void actorfx_update_all(VarArray* list);
/* Releases every effect and frees the list; *list becomes null. */
void actorfx_free_all(VarArray** list);
/* The actor's mover of the mesh, or null. */
EnvMover* actorfx_find_kind3(VarArray* list, int32_t meshId);

/* Mover motions: each sets elapsed and the motion state to 0, keeps endState for the
 * end, makes a duration of 0 0.00001 and calls the motion callback. */
void envobj_move_start(EnvMover* mover, const Vec3f* start, const Vec3f* end, float duration, int32_t endState);
void envobj_move_start2(EnvMover* mover, const Vec3f* start, const Vec3f* end, float duration, int32_t endState);
void envobj_tween_start(EnvMover* mover, float startHeight, float endHeight, float duration, int32_t endState);
void envobj_tween2_start(EnvMover* mover, float startAngle, float endAngle, float duration, int32_t endState);
/* Height held at the value: the next update ends the motion with state 1. */
void envobj_tween_set(EnvMover* mover, float height);
/* Colour tweens: factors on the source colour, or absolute values; a duration of 0 or
 * less (or not a number) becomes 0.001. Channels are red, green, blue, alpha. */
void envobj_color_tween_start(EnvMover* mover, const float start[4], const float end[4], float duration);
void envobj_color_tween_start2(EnvMover* mover, const int32_t start[4], const int32_t end[4], float duration);
void envobj_color_tween_set(EnvMover* mover, float startOpacity, float endOpacity, float duration);
void envobj_color_tween_reset(EnvMover* mover, float opacity);
/* Looping mechanism sound: 1004 at pitch 0.8 within 0.7..0.9, or the given sound
 * and range starting at their mean. */
void envobj_loop_sound_start(EnvMover* mover);
void envobj_loop_sound_start_ex(EnvMover* mover, int32_t sound, float lowPitch, float highPitch);
void envobj_motion_callback_set(EnvMover* mover, EnvMotionCallback callback);
int32_t envobj_motion_state_get(const EnvMover* mover);
void envobj_motion_state_set(EnvMover* mover, int32_t state);
/* min x <= x < max x and min z <= z < max z of the mesh bounds. */
bool envobj_bounds_contain_xz(const EnvMover* mover, const Vec3f* point);

/* Animated objects: the height moves to target over duration (0: at once, applied
 * immediately); the _sound forms add a looping sound for the move. */
void envobj_anim_start(EnvAnimated* anim, int32_t targetHeight, float duration);
void envobj_anim_start_sound(EnvAnimated* anim, int32_t targetHeight, float duration);
void envobj_anim_start_sound_ex(EnvAnimated* anim, int32_t targetHeight, float duration, int32_t keepAlive,
                                float soundDuration);
/* Current height of an animated environment object. */
int32_t envobj_height_get(const EnvObject* object);

/* Mesh list lookups (format in model/modelrender.h). */
const int16_t* collision_group_find(const int16_t* list, int32_t meshId);
/* Total vertex count of all entries. */
int32_t collision_groups_size(const int16_t* list);
bool collision_group_has_triangle(const int16_t* list, int32_t meshId, const QZCollisionTri* tri);
