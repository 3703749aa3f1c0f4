// The player's model: its draw through the model renderer, the pivot's easing, the
// touch points and the positions of named nodes.
#include "core2/zv/playermodel.h"

#include "core1/graphics_thread.h"
#include "core2/actor/actor_record.h"
#include "core2/model/assetfetch.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/frametime.h"
#include "core2/util/heading.h"
#include "core2/model/modelrender.h"
#include "core2/util/pitchctl.h"
#include "core2/zv/playerpredicates.h"
#include "core2/util/rollctl.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/zv/appearance.h"
#include "core2/zv/marker.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playermodule.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <cmath>

namespace {

constexpr int32_t kActorShadow = 23;
constexpr float kDrawLift = 2.0f;
constexpr float kPivotSnap = 0.01f;
constexpr float kPivotEaseLimit = 5.0f;

// Where a touch point lies relative to its model node: height is added to y, then distance is laid
// out along pitch and the player's heading plus yawOffset, in degrees. A distance of zero leaves
// out the second part.
struct TouchOffset {
    float height;
    float distance;
    float pitch;
    float yawOffset;
};

struct PlayerModelState {
    uint8_t visible;
    uint8_t facingMode;
    uint8_t alpha;
    float yaw;
    float scale;
    Vec3f drawOffset;
    Vec3f pivot;
    float pivotTarget;
    int16_t modelId;
    void* model;
    ModelNodeTable* nodes;
    bool oneShot;
    Vec3f oneShotPosition;
    TouchOffset touch[2];
    PlayerPostDrawFn postDraw;
};

PlayerModelState sModel;

// Brings an angle into the range from 0 up to 360. fmod keeps the sign of its input, so -90 stays
// -90 and needs the added turn to become 270; 540 gives 180 directly.
float Wrap360(float angle) {
    const float wrapped = std::fmod(angle, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

// Node n's position, the player's when the node is all zero (or has none).
void NodeOrPlayer(int32_t node, Vec3f* out) {
    // Starts at zero so that a missing node table takes the same fallback as a node without a
    // position. A node lying exactly at the world origin is therefore also read as absent.
    Vec3f position = {};
    if (sModel.nodes != nullptr) {
        model_node_position_get(sModel.nodes, node, &position);
    }
    if (position.x == 0.0f && position.y == 0.0f && position.z == 0.0f) {
        player_pos_get_raw(out);
        return;
    }
    *out = position;
}

// The models whose nodes 1 and 2 player_touch_point_get reads; for other ids it answers with the
// plain player position.
bool TouchNodeModel(int32_t id) {
    return id == 845 || id == 846 || id == 847 || id == 857 || id == 866 || id == 879 || id == 884;
}

// Decides whether node positions are worth reading: the player needs a marker with the seen bit
// set and a model that isn't hidden.
bool DrawnLastFrame() {
    ActorMarker* marker = player_marker_get();
    return marker != nullptr && (marker->kindWord & MARKER_SEEN) != 0 && sModel.visible != 0;
}

void PreDraw(void*) {
    player_marker_predraw();
}

// Leaves modelId alone, so a caller must set it afterwards to match the model now held, or to 0.
void DropModel() {
    if (sModel.model != nullptr) {
        // Display lists of the frame in flight may still point into it.
        sched_wait_gfx_idle();
        asset_release(sModel.model);
    }
    sModel.model = nullptr;
}

} // namespace

// The model pointer is overwritten without a release, so player_model_free has to come before a
// second init. The node table, in contrast, is kept and cleared if it exists.
void player_model_init(void) {
    sModel.touch[0] = {};
    sModel.touch[1] = {};
    // Zero must be in place before player_model_refresh below, which compares the chosen id with
    // it to decide whether to fetch.
    sModel.modelId = 0;
    sModel.model = nullptr;
    sModel.postDraw = nullptr;
    sModel.alpha = 255;
    if (sModel.nodes == nullptr) {
        sModel.nodes = model_nodes_new();
    }
    if (sModel.nodes != nullptr) {
        model_nodes_clear(sModel.nodes);
    }
    sModel.pivot = {};
    sModel.pivotTarget = 0.0f;
    sModel.drawOffset = {};
    sModel.yaw = 0.0f;
    sModel.oneShot = false;
    sModel.visible = 1;
    sModel.scale = 1.0f;
    sModel.facingMode = PLAYER_MODEL_FACING_HEADING;
    // On entry from the hub no model is fetched here; until a later refresh the draw finds a null
    // model and skips the model part.
    if (!player_entered_from_hub()) {
        player_model_refresh();
    }
    Vec3f position;
    player_pos_get_raw(&position);
    // The queue's arguments are words, so each coordinate is converted with spawnqueue_float_word.
    spawnqueue_add4(spawn_actor_at_float, kActorShadow, spawnqueue_float_word(position.x),
                    spawnqueue_float_word(position.y), spawnqueue_float_word(position.z));
}

// Can be called freely, since an unchanged id returns at once. On a change the old model is
// released before the new one is fetched, and id 0 leaves the player without a model.
void player_model_refresh(void) {
    const int32_t id = player_model_asset_choose();
    if (id == sModel.modelId) {
        return;
    }
    DropModel();
    sModel.modelId = static_cast<int16_t>(id);
    if (id != 0) {
        sModel.model = asset_fetch_model(id);
    }
}

void player_model_free(void) {
    DropModel();
    // With the id back at 0, a later refresh sees any real model as a change and fetches it again.
    sModel.modelId = 0;
    if (sModel.nodes != nullptr) {
        model_nodes_free(sModel.nodes);
    }
    sModel.nodes = nullptr;
}

void player_model_nodes_relocate(void) {
    if (sModel.nodes != nullptr) {
        model_nodes_relocate(sModel.nodes);
    }
}

void player_draw_model(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    if (sModel.visible == 0) {
        return;
    }
    // Facing back turns the drawn model half a turn from the heading. In the frozen mode neither
    // branch runs, so the yaw of the last draw stays in use.
    if (sModel.facingMode == PLAYER_MODEL_FACING_BACK) {
        sModel.yaw = Wrap360(heading_current() + 180.0f);
    } else if (sModel.facingMode != PLAYER_MODEL_FACING_FROZEN) {
        sModel.yaw = heading_current();
    }
    const Vec3f rotation = { pitchctl_current(), sModel.yaw, rollctl_current() };
    Vec3f position;
    player_pos_get_raw(&position);
    position.y += kDrawLift;
    vec3f_add(&position, &position, &sModel.drawOffset);
    Vec3f pivot;
    // The draw offset goes into both the position and the pivot, so the two shift together.
    vec3f_add(&pivot, &sModel.pivot, &sModel.drawOffset);
    if (sModel.model != nullptr) {
        Vec3f light;
        player_light_color_get(&light);
        player_anim_pose_refresh();
        player_appearance_selectors_apply(sModel.modelId);
        // Adding 0.5 before the cast rounds to the nearest whole number: 127.6 becomes 128.1 and
        // is cut to 128.
        model_draw_colour_set(static_cast<int32_t>(light.x + 0.5f), static_cast<int32_t>(light.y + 0.5f),
                              static_cast<int32_t>(light.z + 0.5f), sModel.alpha);
        model_draw_scale_set(2.0f);
        model_draw_predraw_hook_set(PreDraw, nullptr);
        // Hands the renderer the table that NodeOrPlayer later reads for touch points and named
        // nodes.
        model_draw_nodes_set(sModel.nodes);
        model_draw_mode_set(1);
        ModelDrawArgs args = {};
        args.modelId = sModel.modelId;
        args.model = sModel.model;
        EventSystemCallEvent(PortEventIds::OnModelDraw, &args, "src/core2/zv/model.c", 105, "src/core2/zv/model.c:105");
        // The override replaces the whole position, lift and draw offset included, for one draw.
        // It is used up only here, so it stays pending while the player is hidden or has no model.
        if (sModel.oneShot) {
            sModel.oneShot = false;
            position = sModel.oneShotPosition;
        }
        model_draw(gfx, mtx, &position, &rotation, sModel.scale, &pivot, sModel.model);
    }
    // Runs even when there is no model, but not when the player is hidden, because of the early
    // return above.
    if (sModel.postDraw != nullptr) {
        sModel.postDraw(gfx, mtx, vtx);
    }
}

void player_model_pivot_update(void) {
    const float d = sModel.pivotTarget - sModel.pivot.y;
    if (std::fabs(d) < kPivotSnap) {
        sModel.pivot.y = sModel.pivotTarget;
        return;
    }
    if (std::fabs(d) <= kPivotEaseLimit) {
        sModel.pivot.y = sModel.pivotTarget;
    } else {
        sModel.pivot.y += d > 0.0f ? 1.0f : -1.0f;
    }
    if (ActorMarker* marker = player_marker_get()) {
        marker->kindWord &= ~MARKER_SEEN;
    }
}

void player_model_mode_set(int32_t visible) {
    sModel.visible = static_cast<uint8_t>(visible);
}

bool player_model_visible_get(void) {
    return sModel.visible != 0;
}

void player_model_facing_mode_set(int32_t mode) {
    // Entering or leaving the back-facing mode turns the heading by 180 degrees, which cancels the
    // half turn the draw adds or drops. Heading 30 becomes 210 on entry, and the draw's 210 + 180
    // wraps to 30, so the model doesn't visibly flip.
    if (mode != sModel.facingMode &&
        (mode == PLAYER_MODEL_FACING_BACK || sModel.facingMode == PLAYER_MODEL_FACING_BACK)) {
        heading_set_target(Wrap360(heading_current() + 180.0f));
        // Without the snap the heading would not yet match the new mode when the model is next
        // drawn.
        heading_snap_to_target();
    }
    sModel.facingMode = static_cast<uint8_t>(mode);
}

int32_t player_model_facing_mode_get(void) {
    return sModel.facingMode;
}

void player_model_alpha_set(int32_t alpha) {
    // Only the low eight bits are kept, so 256 would be stored as 0; callers should stay within 0
    // to 255.
    sModel.alpha = static_cast<uint8_t>(alpha);
}

void player_model_scale_set(float scale) {
    sModel.scale = scale;
}

float player_model_scale_get(void) {
    return sModel.scale;
}

void player_model_height_offset_set(float y) {
    sModel.drawOffset.y = y;
}

// Sets the current height and the target together, so the new pivot applies at once and
// player_model_pivot_update finds no gap.
void player_model_pivot_height_set(float y) {
    sModel.pivot.y = y;
    sModel.pivotTarget = y;
}

float player_model_pivot_height_get(void) {
    return sModel.pivot.y;
}

void player_model_postdraw_set(PlayerPostDrawFn callback) {
    sModel.postDraw = callback;
}

void player_draw_position_override_set(const Vec3f* position) {
    // Copied, so the caller's vector need not outlive the call.
    sModel.oneShotPosition = *position;
    sModel.oneShot = true;
}

int32_t player_model_asset_id_get(void) {
    return sModel.modelId;
}

void player_touch_offset_set(int32_t index, float pitch, float yawOffset, float distance) {
    if (index == 0 || index == 1) {
        sModel.touch[index].pitch = pitch;
        sModel.touch[index].yawOffset = yawOffset;
        sModel.touch[index].distance = distance;
    }
}

// Height is kept apart from the other three values; player_touch_offset_set doesn't disturb it.
void player_touch_offset_height_set(int32_t index, float height) {
    if (index == 0 || index == 1) {
        sModel.touch[index].height = height;
    }
}

void player_touch_point_get(Vec3f* out, int32_t sweep) {
    const int32_t s = sweep == 0 ? 0 : 1;
    // Without a usable last draw the nodes can't be relied on, so a fixed height above the
    // player's position stands in: 75 for point 0, 33 for point 1.
    if (!DrawnLastFrame()) {
        player_pos_get_raw(out);
        out->y += s == 0 ? 75.0f : 33.0f;
        return;
    }
    if (!TouchNodeModel(sModel.modelId)) {
        player_pos_get_raw(out);
        return;
    }
    const TouchOffset& offset = sModel.touch[s];
    // Touch point 0 follows node 1 and touch point 1 follows node 2.
    NodeOrPlayer(s + 1, out);
    out->y += offset.height;
    if (offset.distance != 0.0f) {
        Vec3f reach;
        // Turns a vector of length distance by the pitch and the wrapped yaw; heading 350 with
        // yawOffset 20 gives 370, which wraps to 10.
        vec3f_rotate_pitch_yaw_deg(&reach, offset.pitch, Wrap360(heading_current() + offset.yawOffset), 0.0f, 0.0f,
                                   offset.distance);
        vec3f_add(out, out, &reach);
    }
    Vec3f displacement;
    player_displacement_get(&displacement);
    // Added on this path only; both early returns above give a position without the displacement.
    vec3f_add(out, out, &displacement);
}

void player_model_node_point_get(int32_t node, Vec3f* out) {
    NodeOrPlayer(node, out);
}

void player_model_form_node_get(Vec3f* out) {
    const int32_t form = player_transform_get();
    // Form 4 reads node 11, form 5 node 5, and other forms node 9.
    NodeOrPlayer(form == 4 ? 11 : form == 5 ? 5 : 9, out);
}

void player_model_node_midpoint_get(Vec3f* out) {
    Vec3f a;
    Vec3f b;
    // Each node falls back on its own, so if just one is absent the result lies halfway between
    // the other node and the player's position.
    NodeOrPlayer(5, &a);
    NodeOrPlayer(6, &b);
    *out = { (a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f };
}
