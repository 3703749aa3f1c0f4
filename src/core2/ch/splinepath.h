#pragma once
/* The map's spline paths. At map start every chain of path nodes becomes a
 * SplinePath, a uniform Catmull-Rom curve through the chain's plain nodes (parameter
 * t from 0 at the first point to 1 at the last), with a table of PathEvents made from
 * the chain's event nodes, sorted by t. Actors on a path advance t by their speed
 * each frame and apply the events they pass. Game thread. */
#include "core1/vec3.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ActorRecord ActorRecord;

typedef struct SplinePath {
    int32_t pointCount;
    Vec3f* points;
} SplinePath;

/* nodeWord: bits 20-31 node id, 8-19 next node id, bit 0 backward event, bits 1-7
 * keyed slot, bit 1 fade, bits 2-7 dialog argument, bit 5 wait for music, bit 6 the
 * actor's flagWord bit 1. The other words as the map's event node packs them. */
typedef struct PathEvent {
    float t;
    uint32_t actionWord;
    uint32_t paramWord;
    uint32_t motionWord;
    uint32_t nodeWord;
} PathEvent;

typedef struct PathEventTable {
    int32_t count;
    PathEvent* events;
} PathEventTable;

/* Flags of a path step: face along the curve (clear: turned around), target yaw and
 * pitch from the curve heading, target yaw and pitch interpolated in the window. */
#define PATH_STEP_FACE_FORWARD 0x1u
#define PATH_STEP_HEADING_YAW 0x100u
#define PATH_STEP_HEADING_PITCH 0x200u
#define PATH_STEP_WINDOW_YAW 0x800u
#define PATH_STEP_WINDOW_PITCH 0x1000u

/* Event results: 0 none ran or nothing to note, 1 the event stop was set, 2 the
 * actor jumped to another node. */
#define PATH_EVENT_NONE 0
#define PATH_EVENT_STOP 1
#define PATH_EVENT_JUMP 2

/* The network: built at map load from the map's path nodes, freed at unload (which
 * also releases the keyed sound slots and stops the keyed music). */
void splinepaths_build(void);
void splinepaths_free(void);
void splinepaths_relocate(void);
int32_t splinepaths_count(void);

SplinePath* splinepath_get(int32_t n);
/* The event table of path n; null for -1 or past the last path. */
PathEventTable* splinepath_events_get(int32_t n);
/* The first path in index order with a control point equal to point; -1 when none. */
int32_t splinepath_find_at_point(const Vec3i* point);
/* The first path with two consecutive control points equal to a and then b. */
int32_t splinepath_find_between(const Vec3i* a, const Vec3i* b);
/* The point truncated to integers, then as splinepath_find_at_point. */
int32_t splinepath_find_near(const Vec3f* point);
/* The path through the map node that carries the actor id; -1 (null) when the node
 * or the path is missing. */
int32_t splinepath_find_at_marker(int32_t actorId);
SplinePath* splinepath_get_at_marker(int32_t actorId);
void splinepath_set_first_point(int32_t path, const Vec3f* point);
/* The number of events of path n whose t is below t (0 for -1). */
int32_t splinepath_event_index_at(int32_t path, float t);

/* The event of node id, searched on currentPath first, then every other path in
 * order: its path, t, curve point and, for an ordinary event of path mode 7, its yaw
 * and pitch (else -9999). False when no path has the node. */
bool spline_node_event_find(int32_t nodeId, int32_t currentPath, int32_t* outPath, float* outT, Vec3f* outPosition,
                            float* outYaw, float* outPitch);
/* Applies one event to the actor; PATH_EVENT_*. */
int32_t splinepath_node_event(ActorRecord* actor, const PathEvent* event, const PathEventTable* table);
/* Runs the events of path from index from toward to by step (+1 or -1; -9999 for
 * from is the last event, for to one past the last), only those of the walking
 * direction, stopping at a stop result; answers the last event's result. */
int32_t splinepath_run_events(ActorRecord* actor, int32_t path, int32_t from, int32_t to, int32_t step);
/* Turns the actor along the curve or the interpolation window by flags. */
void splinepath_apply_motion(ActorRecord* actor, uint32_t flags, float yawStep, float pitchStep);
/* One path step of the actor, repeated while an event jumps it; true once it ran. */
bool actor_path_step_ex(ActorRecord* actor, uint32_t flags, float yawStep, float pitchStep);
/* The default path step (default flags, turn steps 25) with its result. */
bool actor_path_step_checked(ActorRecord* actor);
/* 768 + 1792 x the actor's facing class (stateWord bits 23-24). */
uint32_t actor_path_flags_default(const ActorRecord* actor);
/* Plays sound index with the keyed slot, as a path's sound event does. */
void sfx_keyed_play_path(int32_t sound, int32_t volume, float pitch, int32_t slot);

/* The uniform Catmull-Rom curve through n points of d floats at t (kept to 0..1);
 * two or three points are evaluated over P0, P0, P1, P2 (P1 twice for two). */
void spline_eval(float t, int32_t n, int32_t dimensions, const float* points, float* out);
/* The same cubic over n scalar values without end duplication (fewer than four
 * values give the first one, none 0). */
float spline_basis_eval(float t, int32_t n, const float* values);

#ifdef __cplusplus
}
#endif
