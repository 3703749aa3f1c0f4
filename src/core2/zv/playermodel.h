#pragma once
/* The player's model: the asset of the current form, its facing, colour, alpha,
 * scale, pivot and draw offsets, the node table the draw fills with the model's
 * reference points, the two touch points the player's marker sweeps around, and the
 * positions of named model nodes. Game thread. */
#include "core1/vec3.h"
#include "core2/zv/player.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct Gfx;
struct Mtx;
struct Vtx;
typedef void (*PlayerPostDrawFn)(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* Model facing modes. */
enum {
    PLAYER_MODEL_FACING_HEADING = 1,
    PLAYER_MODEL_FACING_BACK = 2,
    PLAYER_MODEL_FACING_FROZEN = 3,
};

void player_model_init(void);
void player_model_free(void);
/* Loads the model of the current form unless it is the one loaded. */
void player_model_refresh(void);
void player_model_nodes_relocate(void);
void player_draw_model(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* Per frame: the pivot's height eases toward its target. */
void player_model_pivot_update(void);

bool player_model_visible_get(void);
void player_model_facing_mode_set(int32_t mode);
int32_t player_model_facing_mode_get(void);
void player_model_alpha_set(int32_t alpha);
void player_model_scale_set(float scale);
float player_model_scale_get(void);
void player_model_height_offset_set(float y);
void player_model_pivot_height_set(float y);
float player_model_pivot_height_get(void);
void player_model_postdraw_set(PlayerPostDrawFn callback);
/* The next draw only is made at position. */
void player_draw_position_override_set(const Vec3f* position);
int32_t player_model_asset_id_get(void);
/* Touch sweep index (0 or 1): the offset of its centre from its model node. */
void player_touch_offset_set(int32_t index, float pitch, float yawOffset, float distance);
void player_touch_offset_height_set(int32_t index, float height);
/* The centre of touch sweep 0 or 1. */
void player_touch_point_get(Vec3f* out, int32_t sweep);

/* Node n's position from the last draw (7 to 10 are named; any index 0 to 32 is
 * answered), the player's position when the node's is all zero. */
void player_model_node_point_get(int32_t node, Vec3f* out);
/* Node 11 in form 4, 5 in form 5, else 9. */
void player_model_form_node_get(Vec3f* out);
/* Halfway between nodes 5 and 6. */
void player_model_node_midpoint_get(Vec3f* out);

#ifdef __cplusplus
}
#endif
