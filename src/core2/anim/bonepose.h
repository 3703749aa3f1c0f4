#pragma once
/* Bone poses and their sampling from animation assets: poses of 109 bones, the blend
 * of two poses, the pose-slot table that frees idle poses, the per-map cache of
 * animation assets, and the per-bone matrices (AnimMtxList) built from a pose and a
 * model's bone table. Game thread. */
#include "core1/vec3.h"
#include "core2/anim/animctrl.h"
#include "yarro/Gfx.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define BONE_POSE_BONES 109
#define ANIM_POSE_SLOTS 340
#define ANIM_CACHE_ENTRIES 714
/* Frames a pose slot keeps an unused pose, and the cache an unused asset. */
#define ANIM_POSE_KEEP_FRAMES 60
#define ANIM_CACHE_KEEP_FRAMES 30

/* One bone: rotation quaternion (x, y, z, w), scale, translation. */
typedef struct Bone {
    float rotation[4];
    float scale[3];
    float translation[3];
} Bone;

struct BonePose {
    Bone* bones;
    int32_t count;
};

/* The animation asset as the port hands it over (native byte order): i16 start
 * frame, i16 end frame, u32 element count, then the elements: u16 channel word
 * (bits 12-15 channel type, 0-11 bone), 2 bytes, u32 key count, keys of {u16 word: bits
 * 2-15 frame, bit 1 smooth start, bit 0 smooth end; i16 value in 1/64 units}. */
typedef struct QZAnimation QZAnimation;

/* A model's bone table: f32 translation scale, i16 bone count, 2 bytes, then the
 * bones. */
typedef struct QZBone {
    float pivot[3];
    int16_t poseBone;
    /* An earlier bone of the table, -1 for a root. */
    int16_t parent;
} QZBone;
typedef struct QZAnimHeader {
    float translationScale;
    int16_t count;
    int16_t pad;
    QZBone bones[];
} QZAnimHeader;

/* Per-bone matrices, grown to exactly the bones needed. */
typedef struct AnimMtxList {
    MtxF base;
    int32_t count;
    int32_t capacity;
    MtxF matrices[];
} AnimMtxList;

/* Poses. A pose of 109 identity bones; null when no memory is left. */
BonePose* bone_pose_new(void);
void bone_pose_free(BonePose* pose);
void bone_pose_reset(BonePose* pose);
void bone_pose_rotation_set(BonePose* pose, int32_t n, const float quat[4]);
void bone_pose_scale_set(BonePose* pose, int32_t n, const float xyz[3]);
void bone_pose_translation_set(BonePose* pose, int32_t n, const float xyz[3]);
void bone_pose_rotation_get(const BonePose* pose, int32_t n, float out[4]);
void bone_pose_scale_get(const BonePose* pose, int32_t n, float out[3]);
void bone_pose_translation_get(const BonePose* pose, int32_t n, float out[3]);
void bone_pose_bone_get(const BonePose* pose, int32_t n, float quat[4], float scale[3], float translation[3]);
/* Nine floats: Euler angles (degrees, z then y then x as sampling builds them),
 * scale, translation. */
void bone_pose_set_bone(BonePose* pose, int32_t n, const float values[9]);
/* Rotation from Euler angles built about x, then z, then y. */
void bone_pose_rotation_set_euler(BonePose* pose, int32_t n, const Vec3f* angles);
/* out = a blended toward b by w; out may be a or b. */
void bone_pose_blend(BonePose* out, const BonePose* a, const BonePose* b, float w);

/* Pose slots. */
int32_t anim_pose_slot_alloc(void);
/* The slot's pose through out, created (answer 1) when missing; keeps it 60 frames. */
int32_t anim_pose_slot_get(int32_t n, BonePose** out);
bool anim_pose_slot_used(int32_t n);
void anim_pose_slot_free(int32_t n);
void anim_pose_cache_age(void);
void anim_pose_cache_free_all(void);
void anim_pose_cache_free_all_now(void);
void anim_pose_cache_reset(void);

/* States. */
void anim_state_init(AnimState* state, int32_t threeSlots);
void anim_state_free(AnimState* state);
void anim_state_sample(AnimState* state);
/* Hands the current pose to the next model draw without sampling. */
void anim_pose_select(AnimState* state);
void anim_state_mode_direct(AnimState* state);
void anim_state_mode_blend(AnimState* state);
void anim_matrices_from_state(AnimMtxList** cell, const QZAnimHeader* bones, AnimState* state);

/* Sampling. A null asset samples nothing. */
void anim_sample_pose(const QZAnimation* asset, float phase, BonePose* pose);
/* The value of the channel whose element starts at element, at frame. */
float anim_sample_bone(const QZAnimation* asset, const void* element, float frame);

/* The per-map animation cache: ids 0 to 713; null above. */
const QZAnimation* animcommoncache_get(uint32_t id);
void animcommoncache_init(void);
void animcommoncache_age(void);
void animcommoncache_free_all(void);

/* Matrix lists. */
AnimMtxList* anim_mtx_list_new(void);
void anim_mtx_list_free(AnimMtxList* list);
void anim_mtx_list_from_pose(AnimMtxList** cell, const QZAnimHeader* bones, const BonePose* pose);
void anim_mtx_list_identity(AnimMtxList** cell, const QZAnimHeader* bones);
/* Matrix n; -1 answers the base matrix, and so does any index outside the list, with
 * a warning. */
MtxF* animMtxList_get(AnimMtxList* list, int32_t n);
/* The list's count, or 1 for a null list. */
int32_t anim_mtx_list_valid(const AnimMtxList* list);

#ifdef __cplusplus
}
#endif
