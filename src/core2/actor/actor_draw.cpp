// Model actors drawn through the model renderer: the draw callbacks, the pre-draw
// hook that poses the model from the actor, the visibility hook, the blink hooks and
// the actor's vertex copies.
//
// A vertex copy handed to the draw is named by the frame's display list itself (it is
// not copied into the frame's vertex buffer), and a frame already sent may be drawn
// again until the next one is presented: a copy let go of is retired, not freed.
#include "core2/actor/actor_draw.h"

#include "core1/heap.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actors.h"
#include "core2/anim/animctrl.h"
#include "core2/model/assetfetch.h"
#include "core2/anim/bonepose.h"
#include "core2/map/maplights.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/util/rand.h"
#include "core2/anim/skelanim.h"
#include "port/EngineHelpers.h"
#include "port/RetiredTextures.h"

#include <cstring>
#include <memory>

namespace {

// Drawing starts in actor_draw, which leaves a pre-draw and a post-draw hook with the renderer and
// then calls model_draw. actor_model_predraw turns the actor's state into renderer settings:
// matrices, alpha, mode, nodes, vertices and last the kind's own draw hook. The vertex copies it
// picks from come from actor_vertex_copies_alloc, and actor_vertex_copies_free drops them along
// with the marker's matrix list. Blink state lives in bits of the fade word, so it moves on once
// per call of the hook and not by elapsed time.
constexpr float kFarDistance = 30000.0f;
constexpr float kFarScale = 2.0f;
constexpr float kWideAspect = 1.34f;
constexpr float kBlinkChance = 0.03f;
constexpr uint32_t kBlinkPhaseShift = 26;
constexpr uint32_t kBlinkFrameShift = 28;
constexpr uint32_t kDrawModeMask = 0x3;
constexpr size_t kVertexHeaderSize = 24;
const Vec3f kPartnerPivot = { 0.0f, -8.0f, 0.0f };

// A 4:3 view (1.333) is under the limit and passes without a test. A 16:9 view (1.78) passes only
// if the renderer reports the last model as visible.
bool SeenByAspectOrTests() {
    return GameEngine_GetAspectRatio() <= kWideAspect || model_draw_last_visible();
}

void* CloneVertexBlock(const void* block) {
    // The 16-bit vertex count sits at byte 20 of the 24-byte header, and the vertices follow the
    // header. With 100 vertices of 16 bytes the clone takes 24 + 1600 = 1624 bytes.
    uint16_t count;
    std::memcpy(&count, static_cast<const uint8_t*>(block) + 20, sizeof(count));
    const size_t size = kVertexHeaderSize + sizeof(Vtx) * count;
    void* copy = heap_calloc(size);
    // A failed allocation returns null. The slot in the actor then stays empty, and the next
    // actor_vertex_copies_alloc tries again.
    if (copy != nullptr) {
        std::memcpy(copy, block, size);
    }
    return copy;
}

// Freed once the frames that may name it have been presented.
void RetireVertexBlock(void* block) {
    if (block != nullptr) {
        // heap_free is the deleter of the shared pointer, so the block is freed when the last
        // holder lets go of it and not in this call.
        RetiredTextures_Keep(std::shared_ptr<const void>(block, heap_free), nullptr);
    }
}

} // namespace

void actor_visibility_hook(ActorMarker* marker) {
    if (SeenByAspectOrTests()) {
        marker_seen_set(marker);
    }
}

void actor_model_extent_update(ActorMarker* marker) {
    ActorRecord* actor = marker_get_actor(marker);
    const int32_t modelId = marker_model_id_get(marker);
    // Zero means not measured yet. Once both values are set they are kept, so a later change of
    // scale reaches them only after one of them is zeroed. If no model comes back, they stay as
    // they are and the next draw tries again.
    if (actor->drawRadius == 0.0f || actor->viewExtent == 0.0f) {
        if (void* model = asset_fetch_model(modelId)) {
            if (const void* vertices = model_vertex_block_get(model)) {
                int16_t radius, extent;
                std::memcpy(&radius, static_cast<const uint8_t*>(vertices) + 18, sizeof(radius));
                std::memcpy(&extent, static_cast<const uint8_t*>(vertices) + 22, sizeof(extent));
                actor->drawRadius = radius * actor->scale;
                actor->viewExtent = extent * actor->scale;
            }
        }
    }
    model_draw_by_id_set(modelId, actor->drawRadius, actor->viewExtent);
}

void actor_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx**) {
    ActorRecord* actor = marker_get_actor(marker);
    // Both hooks must be in place before model_draw. Each takes a void pointer, so function and
    // argument have to match: the pre-draw hook gets the actor, the post-draw hook the marker.
    model_draw_predraw_hook_set([](void* a) { actor_model_predraw(static_cast<ActorRecord*>(a)); }, actor);
    model_draw_postdraw_hook_set([](void* m) { actor_visibility_hook(static_cast<ActorMarker*>(m)); }, marker);
    actor_model_extent_update(marker);
    const Vec3f rotation = { actor->pitch, actor->yaw, actor->roll };
    model_draw(gfx, mtx, &actor->position, &rotation, actor->scale,
               actor->partnerMarker != nullptr ? &kPartnerPivot : nullptr, nullptr);
}

void actor_draw_mode1(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    model_draw_mode_set(1);
    actor_draw(marker, gfx, mtx, vtx);
}

void actor_draw_far(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    // marker_draw puts the distance back to 30000 and the scale to 1 after the callback, so these
    // settings do not reach the next marker.
    model_draw_distance_swap(kFarDistance);
    model_draw_scale_set(kFarScale);
    actor_draw_mode1(marker, gfx, mtx, vtx);
}

void actor_model_predraw(ActorRecord* actor) {
    ActorMarker* marker = actor->marker;
    void* model = marker_model_get(marker);
    // The matching model_cache_pin_end stands near the end of the function. An early return added
    // between the two would leave the pair open.
    model_cache_pin_begin(actor);
    if (actor->animator != nullptr) {
        anim_controller_pose_update(actor->animator, &actor->position);
    }
    auto** list = reinterpret_cast<AnimMtxList**>(&marker->animMtxList);
    const auto* bones = static_cast<const QZAnimHeader*>(model != nullptr ? model_bone_table_get(model) : nullptr);
    // A skeletal player takes precedence, and the animator's state is used only when there is no
    // player. A player without a pose leaves the list as it was. Both builders get the address of
    // the marker's list pointer, so it is read again for the renderer.
    if (*list != nullptr && bones != nullptr) {
        auto* player = static_cast<SkeletalAnimPlayer*>(actor->skeletal);
        if (player != nullptr) {
            if (BonePose* pose = skel_anim_pose(player)) {
                anim_mtx_list_from_pose(list, bones, pose);
            }
        } else if (actor->animator != nullptr) {
            anim_matrices_from_state(list, bones, anim_controller_state_get(actor->animator));
        }
        model_draw_matrices_set(*list);
    }
    const uint32_t alpha = actor_alpha_get(actor);
    if (alpha != 255) {
        model_draw_alpha_set(static_cast<int32_t>(alpha));
    }
    model_draw_mode_set(static_cast<int32_t>((actor->fadeWord >> ACTOR_DRAW_MODE_SHIFT) & kDrawModeMask));
    if (marker->nodeTable != nullptr) {
        // The shared-table marker value is not a table itself, so it must be compared before the
        // pointer is cast and used.
        model_draw_nodes_set(marker->nodeTable == MARKER_SHARED_NODE_TABLE
                                 ? actor_shared_node_table_get()
                                 : static_cast<ModelNodeTable*>(marker->nodeTable));
    }
    if (actor->optionWord & ACTOR_OPTION_TWO_COPIES) {
        // The select bit names the copy for this draw and is flipped afterwards, so two draws in a
        // row use different copies. Lighting therefore does not rewrite the vertices that the
        // previous draw's display list still names.
        void* copy = actor->vertexCopies[(actor->optionWord & ACTOR_OPTION_COPY_SELECT) ? 1 : 0];
        if (copy != nullptr) {
            if ((actor->flagWord & ACTOR_FLAG_MAP_LIGHTS) && model != nullptr) {
                const Vec3f rotation = { actor->pitch, actor->yaw, actor->roll };
                maplights_apply_to_model(static_cast<QZVertexList*>(copy), &actor->position, &rotation, actor->scale,
                                         nullptr, static_cast<const QZVertexList*>(model_vertex_block_get(model)));
            }
            model_draw_vertices_set(copy);
        }
        actor->optionWord ^= ACTOR_OPTION_COPY_SELECT;
    }
    // On wide views a model that is not visible skips its hook, so a blink run from here pauses
    // until the model is seen again.
    if (actor->drawHook != nullptr && SeenByAspectOrTests()) {
        actor->drawHook(actor);
    }
    // Without a matrix list on the marker, the player's pose goes to the renderer directly.
    if (actor->skeletal != nullptr && marker->animMtxList == nullptr) {
        model_draw_pose_set(skel_anim_pose(static_cast<SkeletalAnimPlayer*>(actor->skeletal)));
    }
    model_cache_pin_end(actor);
    model_draw_anim_texture_set(actor_model_texture_handle(actor));
}

void marker_model_draw_if_loaded(ActorMarker* marker, Gfx**, Mtx**, Vtx**) {
    const ActorRecord* actor = marker_get_actor(marker);
    void* model = actor != nullptr ? actor_model_cached(actor) : nullptr;
    // The model returned below is dropped, as the call is made for its effect on the cache. Actors
    // without a cached model, without collision data or not collidable are passed over.
    if (model != nullptr && model_collision_get(model) != nullptr && (marker->slotWord & MARKER_COLLIDABLE)) {
        marker_model_get(marker);
    }
}

void actor_blink_frame_update(ActorRecord* actor) {
    // Phase 0 waits, 1 closes and 2 opens. From the call that starts a blink, the frames are 0, 1,
    // 2, 3, 3, 2, 1, 0, which set the selectors to 1, 2, 3, 4, 4, 3, 2, 1. The phase uses the bits
    // that actor_blink.h gives to its blink mode.
    uint32_t phase = (actor->fadeWord >> kBlinkPhaseShift) & 0x3;
    uint32_t frame = (actor->fadeWord >> kBlinkFrameShift) & 0x7;
    switch (phase) {
        case 0:
            if (rand_unit() < kBlinkChance) {
                phase = 1;
            }
            break;
        case 1:
            if (frame == 3) {
                phase = 2;
            } else {
                frame++;
            }
            break;
        default:
            if (frame > 0) {
                frame--;
            }
            // Tested after the decrement, so the call that reaches frame 0 also returns to
            // waiting.
            if (frame == 0) {
                phase = 0;
            }
            break;
    }
    actor->fadeWord = (actor->fadeWord & ~(0x3u << kBlinkPhaseShift) & ~(0x7u << kBlinkFrameShift)) |
                      phase << kBlinkPhaseShift | frame << kBlinkFrameShift;
    model_draw_selector_set(1, static_cast<int32_t>(frame) + 1);
    model_draw_selector_set(2, static_cast<int32_t>(frame) + 1);
}

void actor_blink_fixed(ActorRecord*) {
    model_draw_selector_set(1, 4);
    model_draw_selector_set(2, 4);
}

void actor_vertex_copies_alloc(ActorRecord* actor) {
    // Every actor of the kind shares the cache entry: copies cloned from a model the
    // entry has since let go of (a reload, an eviction) are remade from the new one.
    const uint32_t generation = actor_model_generation(actor);
    if (actor->vertexCopiesGeneration != generation) {
        // This also drops the marker's matrix list, which the last test of this function makes
        // again in the same call.
        actor_vertex_copies_free(actor);
        actor->vertexCopiesGeneration = generation;
    }
    void* model = actor_model_cached(actor);
    void* block = model != nullptr ? model_vertex_block_get(model) : nullptr;
    if ((actor->optionWord & ACTOR_OPTION_TWO_COPIES) && block != nullptr) {
        if (actor->vertexCopies[0] == nullptr) {
            actor->vertexCopies[0] = CloneVertexBlock(block);
        }
        if (actor->vertexCopies[1] == nullptr) {
            // With bit 0 of the share word set, slot 1 borrows the model's own block instead of
            // owning a clone.
            actor->vertexCopies[1] = (actor->shareWord & 1u) ? block : CloneVertexBlock(block);
        }
    }
    if (actor->marker->animMtxList == nullptr && (actor->spawnFlags & ACTOR_SPAWN_MATRIX_LIST)) {
        actor->marker->animMtxList = anim_mtx_list_new();
    }
}

void actor_vertex_copies_free(ActorRecord* actor) {
    RetireVertexBlock(actor->vertexCopies[0]);
    // A borrowed block belongs to the model and must not be retired. The share bit has to stay the
    // same from allocation to release: set in between, the clone would leak; cleared, the model's
    // own block would be freed.
    if (!(actor->shareWord & 1u)) {
        RetireVertexBlock(actor->vertexCopies[1]);
    }
    actor->vertexCopies[0] = nullptr;
    actor->vertexCopies[1] = nullptr;
    anim_mtx_list_free(static_cast<AnimMtxList*>(actor->marker->animMtxList));
    actor->marker->animMtxList = nullptr;
}
