#pragma once
/* Frame-interpolation recording. While a game tick is recorded, every transformation
 * the game writes into its display lists is kept under an id that stays the same from
 * one tick to the next, so that the presenter can blend two ticks into extra frames.
 *
 * The record calls (scopes, matrices, transforms, camera, sprites, vertices, skips)
 * return at once when no recording is running, so the game makes them
 * unconditionally. Everything but the claim calls runs on the game thread; the claim
 * calls may come from any thread. */
#include "yarro/Gfx.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opens a child scope of the current one, keyed by name (compared by address, not by
 * text) and id. */
void FrameInterpolation_RecordOpenChild(const char* name, uint64_t id);
/* The same with a key mixed from three ids. */
void FrameInterpolation_RecordOpenChildIds(const char* name, uint64_t a, uint64_t b, uint64_t c);
/* Closes the current scope; the root scope stays. */
void FrameInterpolation_RecordCloseChild(void);

/* A matrix written into destination (from the matrix stack's export). */
void FrameInterpolation_RecordMatrix(Mtx* destination, const MtxF* matrix);
/* A view rotation built from three single-axis rotations; destinations may be null. */
void FrameInterpolation_RecordTransform(Mtx* destination0, float angle0, Mtx* destination1, float angle1,
                                        Mtx* destination2, float angle2);
/* The camera position of the tick. */
void FrameInterpolation_RecordCamera(const float position[3]);
/* The tick being recorded keeps no camera position: the camera cut, so the frames
 * in between do not blend it. */
void FrameInterpolation_ClearCurrentCameraFlag(void);
/* A sprite placement: mode 0, 1 or 2 chooses the rotations the replay applies;
 * position is relative to the camera; second may be null (zeroes). */
void FrameInterpolation_RecordSprite(int32_t mode, Mtx* destination, const float position[3], const float scale[3],
                                     float angleA, float angleB, float angleC, const float* second, int32_t mirror);
/* The positions of count vertices copied from source into destination; ignored when a
 * pointer is null or count is 0 or less. */
void FrameInterpolation_RecordVertices(Vtx* destination, const Vtx* source, int32_t count);

/* Matrices recorded between begin and end are drawn as recorded (the sprite record
 * covers them); the skip-all form also keeps them in place while the camera moves.
 * Ends without a begin leave the counters at 0. */
void FrameInterpolation_BeginSkipMatrices(void);
void FrameInterpolation_EndSkipMatrices(void);
void FrameInterpolation_BeginSkipAll(void);
void FrameInterpolation_EndSkipAll(void);

/* Ids for objects whose address is reused: a registered pointer gets the next id
 * (1, 2, ...), replacing an earlier one; GetId answers it, or the pointer's own value
 * when it is not registered. A null pointer answers 0. */
uint64_t FrameInterpolation_RegisterId(const void* pointer);
uint64_t FrameInterpolation_GetId(const void* pointer);
void FrameInterpolation_UnregisterId(const void* pointer);

/* The last finished recording may no longer be blended from (map loads, camera cuts). */
void FrameInterpolation_InvalidatePreviousRecord(void);

/* The host's calls: a recording spans one tick of the game. StopRecord without a
 * running recording does nothing. */
void FrameInterpolation_StartRecord(void);
void FrameInterpolation_StopRecord(void);
/* While recording: the last finished slot (-1 when none), the current slot and true;
 * otherwise -1, -1 and false. */
void FrameInterpolation_GetRecordState(int32_t* last, int32_t* current, bool* valid);
/* Raise or lower the claim count of each slot index 0..3; other values are ignored.
 * A claimed slot is never recorded into. */
void FrameInterpolation_ClaimSlots(int32_t a, int32_t b);
void FrameInterpolation_ReleaseSlots(int32_t a, int32_t b);

#ifdef __cplusplus
}
#endif
