// model_draw: the distance, level-of-detail and view tests, the segments, colours
// and render modes of a model, its camera-relative matrix, and the one-shot options
// every draw puts back when it ends.
#include "core1/gfxbuf.h"
#include "core1/mtx.h"
#include "core1/mtxstack.h"
#include "core1/viewport.h"
#include "core2/actor/actors.h"
#include "core2/model/assetfetch.h"
#include "core2/anim/bonepose.h"
#include "core2/model/modeladmit.h"
#include "core2/model/modelrender_internal.h"
#include "core2/sprite/spritedraw.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/Modes/MirroredWorld.h"
#include "port/Patches/GraphicsPatches.h"
#include "port/ResourceHelpers.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace modelrender {

namespace {

constexpr float kDefaultMaxDistance = 30000.0f;
// Largest offset from the camera on each single axis, tested before the true distance is worked
// out.
constexpr float kCameraBox = 17000.0f;
constexpr float kLodDistance = 4000.0f;
constexpr float kLodFactor = 50.0f;
// Fading covers the last 500 units before the draw limit.
constexpr float kFadeSpan = 500.0f;
constexpr int32_t kHookDistanceFade = 57;
constexpr const char* kSource = "modelRender";
constexpr int32_t kModelDrawLine = 1030;
constexpr int32_t kAnimTextureLine = 1076;
constexpr int32_t kAnimChannels = 4;
constexpr uint32_t kFlagMipTiles = 0x2;
constexpr uint32_t kFlagReflection = 0x4;
constexpr uint32_t kDepthBit = 1;
constexpr uint32_t kVertexHeaderSize = 24;
constexpr uint32_t kVertexCountAt = 20;
// The most commands a draw writes besides its geometry's.
constexpr int32_t kSetupCommands = 32;
// The port's commands around a mirrored model's geometry.
constexpr uint32_t kMirrorBegin = 0x3AFFFFFE;
constexpr uint32_t kMirrorEnd = 0x3AFFFFFF;

// The options of the coming draw: the setters below fill it, Draw reads it and ResetOptions puts
// the defaults back.
DrawState sState;
// What the current draw has worked out, such as its matrices, volumes and camera, reachable
// through Context().
DrawContext sContext;
// Refilled by each boned draw that brings no matrices of its own, so its contents last only until
// the next such draw.
AnimMtxList* sSharedMatrices;

// Restores the one-shot options. Colours and alpha keep their old values, which colour mode 2 does
// not use. Of the selectors only 1 and 2 are reset; the others carry over to later draws.
void ResetOptions() {
    DrawState& s = sState;
    s.maxDistance = kDefaultMaxDistance;
    s.distanceScale = 1.0f;
    s.frustumTest = true;
    s.fade = false;
    s.colourMode = 2;
    s.drawMode = 0;
    s.pose = nullptr;
    s.matrices = nullptr;
    s.nodes = nullptr;
    s.dlistTable = nullptr;
    s.textures = nullptr;
    s.vertices = nullptr;
    s.animTexture = 0;
    s.predraw = nullptr;
    s.postdraw = nullptr;
    s.viewOverride = false;
    s.assetId = 0;
    s.assetFactor = 0.0f;
    s.assetExtent = 0.0f;
    s.selectors[1] = 1;
    s.selectors[2] = 0;
}

// Packs four channels with red on top, keeping the low eight bits of each: 255, 128, 0, 64 gives
// 0xFF800040.
uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (r & 0xFF) << 24 | (g & 0xFF) << 16 | (b & 0xFF) << 8 | (a & 0xFF);
}

void EmitSegment(Gfx** gfx, int32_t segment, const void* base) {
    port_gfxSegment((*gfx)++, segment, base);
}

// Fade by distance near the draw limit, applied to the colour mode's alpha.
void ApplyDistanceFade(float distance) {
    DrawState& s = sState;
    // With the default limit of 30000, nothing fades up to a distance of 29500.
    if (!s.fade || distance <= s.maxDistance - kFadeSpan) {
        return;
    }
    // Runs from 255 at the start of the span down to 0 at the limit: at 29750 of 30000 it is (1 -
    // 250 / 500) * 255, cut to 127.
    int32_t fade = static_cast<int32_t>((1.0f - (distance - (s.maxDistance - kFadeSpan)) / kFadeSpan) * 255.0f);
    // The fade goes by address, so the hook can change it before it is applied below.
    PortEnhancements_VanillaBehavior(kHookDistanceFade, 1, &fade);
    switch (s.colourMode) {
        case 0:
            s.twoColours[1][3] = s.twoColours[1][3] * fade / 255;
            break;
        case 1:
            s.colour[3] = s.colour[3] * fade / 255;
            break;
        case 2:
            // An unfaded model stays in the opaque mode; any other value moves it to mode 3, which
            // draws as translucent.
            if (fade != 255) {
                s.alpha = static_cast<uint8_t>(fade);
                s.colourMode = 3;
            }
            break;
        default:
            s.alpha = static_cast<uint8_t>(s.alpha * fade / 255);
            break;
    }
}

void EmitSegments(Gfx** gfx, const void* vertices, void* textures) {
    EmitSegment(gfx, 1, At(vertices, 24));
    const int16_t textureCount = Read<int16_t>(textures, 4);
    // Texture data follows an 8-byte header and 16 bytes per texture: with 3 textures it starts at
    // byte 56.
    uint8_t* textureData = static_cast<uint8_t*>(textures) + 8 + 16 * static_cast<int32_t>(textureCount);
    EmitSegment(gfx, 2, textureData);
    if (sState.animTexture == 0) {
        return;
    }
    for (int32_t k = 0; k < kAnimChannels; k++) {
        int32_t offset = 0;
        // A channel without a frame leaves both of its segments as they were.
        if (!anim_texture_frame_get(sState.animTexture, k, &offset)) {
            continue;
        }
        // Each channel fills two segments: 15 - k gets the plain frame and 7 + k the frame after
        // the event has run. Channel 0 uses 15 and 7, channel 3 uses 12 and 10.
        EmitSegment(gfx, 15 - k, textureData + offset);
        const void* frame = textureData + offset;
        // Carries the address of frame, so a listener can put another image in its place; left
        // alone, both segments get the same address.
        ResolveAnimTextureHdArgs args = { false, textureData, k, offset, &frame };
        EventSystemCallEvent(PortEventIds::ResolveAnimTextureHd, &args, kSource, kAnimTextureLine, "modelRender:1076");
        EmitSegment(gfx, 7 + k, frame);
    }
}

// The colour set-up; answers whether the draw is translucent.
bool EmitColours(Gfx** gfx) {
    DrawState& s = sState;
    EmitCall(gfx, ColourList(s.colourMode));
    switch (s.colourMode) {
        case 0: {
            const uint32_t a1 = s.twoColours[0][3];
            const uint32_t a2 = s.twoColours[1][3];
            // Combines both alphas as stacked layers: 128 and 128 give 128 + 127 * 128 / 255 =
            // 191. If either is 255 the result is 255, and the draw counts as opaque.
            const uint32_t alpha = a2 + (255 - a2) * a1 / 255;
            GfxWrite((*gfx)++, 0xFB000000, Rgba(s.twoColours[0][0], s.twoColours[0][1], s.twoColours[0][2], alpha));
            GfxWrite((*gfx)++, 0xFA000000, Rgba(s.twoColours[1][0], s.twoColours[1][1], s.twoColours[1][2], 0));
            return alpha != 255;
        }
        case 1:
            GfxWrite((*gfx)++, 0xFB000000, Rgba(s.colour[0], s.colour[1], s.colour[2], s.colour[3]));
            return s.colour[3] != 255;
        case 2:
            return false;
        default:
            GfxWrite((*gfx)++, 0xFB000000, Rgba(255, 255, 255, s.alpha));
            return true;
    }
}

// The look-at lights of a reflective model, kept in the frame's own matrices: they
// live as long as the frame that reads them, however many models reflect in it.
static_assert(sizeof(LookAt) <= sizeof(Mtx) && alignof(LookAt) <= alignof(Mtx));

// Takes one matrix slot for the look-at data. With no room left it writes no commands and leaves
// the matrix cursor where it was.
void EmitReflection(Gfx** gfx, Mtx** mtx, const Vec3f& toModel) {
    if (!gfxbuf_mtx_reserve(*mtx, 1)) {
        return;
    }
    auto* slot = new (*mtx) LookAt {};
    (*mtx)++;
    Mtx view;
    // With x and z both 0 the view direction would be parallel to the up vector and give no
    // sideways axis; the small z avoids that.
    const float z = toModel.z == 0.0f ? -0.1f : toModel.z;
    mtx_look_at_reflect(&view, slot, 0.0f, 0.0f, 0.0f, toModel.x, toModel.y, z, 0.0f, 1.0f, 0.0f);
    GfxWrite((*gfx)++, 0x03840010, GfxPointerWord(slot));
    // The second light lies 16 bytes after the first.
    GfxWrite((*gfx)++, 0x03820010, GfxPointerWord(reinterpret_cast<const uint8_t*>(slot) + 16));
}

// The matrices bone nodes apply: the option, else the shared list from the pose.
AnimMtxList* SelectMatrices(void* model) {
    const auto* bones = static_cast<const QZAnimHeader*>(Block(model, kBones));
    // A model without bones gets no matrices, even when the caller has set some.
    if (bones == nullptr) {
        return nullptr;
    }
    if (sState.matrices != nullptr) {
        return sState.matrices;
    }
    if (sState.pose != nullptr) {
        // A caller's own list wins over a pose; with neither, the bones get identity matrices.
        anim_mtx_list_from_pose(&sSharedMatrices, bones, sState.pose);
    } else {
        anim_mtx_list_identity(&sSharedMatrices, bones);
    }
    return sSharedMatrices;
}

// Runs the cheap distance and view tests first, then the predraw hook, the fetch and the command
// set-up, and last the geometry. Returns the model drawn, or null when it stops early. Options are
// not reset here; model_draw does that on every path.
void* Draw(Gfx** gfx, Mtx** mtx, const Vec3f* position, const Vec3f* rotation, float scale, const Vec3f* pivot,
           void* model) {
    DrawState& s = sState;
    DrawContext& c = sContext;
    // Exactly one source is allowed: the test is true, and the draw refused, when both a model and
    // an asset id are given or neither is.
    if ((model != nullptr) == (s.assetId != 0)) {
        return nullptr;
    }
    // Takes both distance options by address, so it has to run before the tests that read them.
    GraphicsPatches_ScaleDrawDistance(s.fade, &s.distanceScale, &s.maxDistance);
    s.visible = false;
    viewport_position_get(&c.camera);
    viewport_rotation_get(&c.cameraRotation);
    const Vec3f at = position != nullptr ? *position : Vec3f { 0.0f, 0.0f, 0.0f };
    const Vec3f delta = { at.x - c.camera.x, at.y - c.camera.y, at.z - c.camera.z };
    if (std::fabs(delta.x) > kCameraBox || std::fabs(delta.y) > kCameraBox || std::fabs(delta.z) > kCameraBox) {
        return nullptr;
    }
    const float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
    // A model drawn by id is not fetched yet, so the tests use the factor and extent given with
    // the id; a loaded model supplies its own from its vertex block.
    float factor = s.assetFactor;
    float extent = s.assetExtent;
    if (model != nullptr) {
        const void* vertices = Block(model, kVertices);
        factor = vertices != nullptr ? Read<int16_t>(vertices, 18) : 0.0f;
        extent = vertices != nullptr ? Read<int16_t>(vertices, 22) : 0.0f;
    }
    if (GraphicsPatches_GetDisableLod() == 0 && distance >= kLodDistance) {
        // From 4000 units on, small models get a shorter limit: factor 100 at scale 1 gives 100 *
        // 50 = 5000, so it draws at 4500 but not at 5000. Nearer models never reach this line. The
        // fade later uses the lowered limit too.
        s.maxDistance = std::min(s.maxDistance, factor * scale * s.distanceScale * kLodFactor);
    }
    if (distance >= s.maxDistance) {
        return nullptr;
    }
    if (s.frustumTest && !viewport_sphere_visible(&at, extent * scale)) {
        return nullptr;
    }
    // Means that the tests were passed, not that anything was drawn: the null returns below leave
    // it true.
    s.visible = true;
    if (s.predraw != nullptr) {
        s.predraw(s.predrawArgument);
    }
    sprite_draw_state_reset();
    if (model == nullptr) {
        // Fetched only now, so a model too far away or out of view is never requested.
        model = asset_fetch_model(s.assetId);
        ModelDrawArgs args = { false, s.assetId, model };
        EventSystemCallEvent(PortEventIds::OnModelDraw, &args, kSource, kModelDrawLine, "modelRender:1030");
        // A model that does not load has nothing to draw.
        if (model == nullptr) {
            return nullptr;
        }
    }
    // Each block can be replaced on its own by an option; the draw needs all three.
    void* dlists = s.dlistTable != nullptr ? s.dlistTable : Block(model, kDisplayLists);
    void* textures = s.textures != nullptr ? s.textures : Block(model, kTextures);
    void* vertices = s.vertices != nullptr ? s.vertices : Block(model, kVertices);
    if (dlists == nullptr || textures == nullptr || vertices == nullptr) {
        return nullptr;
    }
    // The set-up ahead of the geometry; the geometry's own commands each take room as
    // they come, so a frame that runs out loses the model's later commands.
    if (!gfxbuf_gfx_reserve(*gfx, kSetupCommands)) {
        return nullptr;
    }
    c.model = model;
    c.dlists = dlists;
    c.volumes = Block(model, kVolumes);
    // Has to come before EmitColours, since it changes the alpha and colour mode which decide
    // whether the draw is translucent.
    ApplyDistanceFade(distance);

    EmitSegments(gfx, vertices, textures);
    GfxWrite((*gfx)++, s.drawMode == 0 ? 0xB6000000 : 0xB7000000, kDepthBit);
    const bool translucent = EmitColours(gfx);
    // The table depends on the answer from EmitColours, so the two cannot change places.
    EmitSegment(gfx, 3, RenderModeTable(s.drawMode, translucent));
    const uint8_t flags = Read<uint8_t>(model, kFlags);
    if (flags & kFlagMipTiles) {
        EmitCall(gfx, MipTileList(2));
    }
    if (flags & kFlagReflection) {
        EmitReflection(gfx, mtx, delta);
    }
    c.matrices = SelectMatrices(model);
    // Flags are refreshed from the camera's position before model_geo_run, so the geometry finds
    // this draw's answers.
    if (c.volumes != nullptr) {
        model_volume_flags_update(c.volumes, &c.camera, scale);
    }
    if (void* skin = Block(model, kSkinning); skin != nullptr && c.matrices != nullptr) {
        // Writes the posed positions into the vertex block in use, the caller's replacement if
        // there is one. Recording follows so that it sees the moved vertices.
        model_vertices_skin(skin, vertices, c.matrices);
        VertexCopy_Record(gfx, At(vertices, kVertexHeaderSize), Read<uint16_t>(vertices, kVertexCountAt));
    }

    // Skinning loads bone matrices on the same stack, so the model's matrix has to start from a
    // reset.
    mtxstack_reset();
    mtxstack_apply_relative_trs(&c.camera, &at, rotation, scale, pivot);
    if (s.viewOverride) {
        mtxstack_rotate_yxz(s.viewAngles.x, s.viewAngles.y, s.viewAngles.z);
    }
    const bool mirrored = MirroredWorld_ConsumeToggle(c.matrices != nullptr);
    // Saved after the view override has turned the stack and before the geometry runs.
    mtxstack_get(c.modelMatrix.m);
    ExportAndLoad(gfx, mtx);
    c.scale = scale;
    c.rotation = rotation != nullptr ? *rotation : Vec3f { 0.0f, 0.0f, 0.0f };
    if (mirrored) {
        GfxWrite((*gfx)++, kMirrorBegin, 0);
    }
    model_geo_run(gfx, mtx, Block(model, kGeometry));
    if (mirrored && gfxbuf_gfx_reserve(*gfx, 1)) {
        GfxWrite((*gfx)++, kMirrorEnd, 1);
    }
    // Pairs with the matrix pushed by ExportAndLoad ahead of the geometry.
    EmitPop(gfx);
    GraphicsPatches_EmitLodOverride(gfx);
    if (s.postdraw != nullptr) {
        s.postdraw(s.postdrawArgument);
    }
    // Only for models fetched by id; a model passed in by the caller is left out.
    if (s.assetId != 0) {
        anim_texture_ref(model);
    }
    return model;
}

} // namespace

DrawState& State() {
    return sState;
}

DrawContext& Context() {
    return sContext;
}

// Like the other Emit helpers with a reserve check, drops its command and leaves the cursor in
// place when the buffer is full.
void EmitPushLoad(Gfx** gfx, const Mtx* matrix) {
    if (gfxbuf_gfx_reserve(*gfx, 1)) {
        GfxWrite((*gfx)++, 0x01060040, GfxPointerWord(matrix));
    }
}

void EmitPop(Gfx** gfx) {
    if (gfxbuf_gfx_reserve(*gfx, 1)) {
        GfxWrite((*gfx)++, 0xBD000000, 0);
    }
}

void EmitCall(Gfx** gfx, const void* list) {
    if (gfxbuf_gfx_reserve(*gfx, 1)) {
        port_gfxDisplayList((*gfx)++, list);
    }
}

void ExportAndLoad(Gfx** gfx, Mtx** mtx) {
    // Both buffers are checked before either is used, so no matrix slot is spent without a command
    // to load it.
    if (!gfxbuf_mtx_reserve(*mtx, 1) || !gfxbuf_gfx_reserve(*gfx, 1)) {
        return;
    }
    Mtx* slot = (*mtx)++;
    mtxstack_export(slot);
    EmitPushLoad(gfx, slot);
}

} // namespace modelrender

using namespace modelrender;

// Options last for one call: they are reset even when the model is refused or fails a test, so
// they must be set again before each draw. A null model skips the admission check because it
// stands for a draw by id.
void* model_draw(Gfx** gfx, Mtx** mtx, const Vec3f* position, const Vec3f* rotation, float scale, const Vec3f* pivot,
                 void* model) {
    void* drawn = model == nullptr || model_admitted(model) ? Draw(gfx, mtx, position, rotation, scale, pivot, model)
                                                            : nullptr;
    ResetOptions();
    return drawn;
}

void model_render_init(void) {
    // Clearing comes before ResetOptions, which sets selector 1 to 1; in the other order it would
    // be left at 0.
    for (int32_t& slot : sState.selectors) {
        slot = 0;
    }
    ResetOptions();
    anim_mtx_list_free(sSharedMatrices);
    sSharedMatrices = anim_mtx_list_new();
}

void model_render_free(void) {
    anim_mtx_list_free(sSharedMatrices);
    // Cleared so that a later model_render_init does not free the same list twice.
    sSharedMatrices = nullptr;
}

void model_render_relocate(void) {
    // The shared list never moves on the host heap.
}

// Returns the old limit so that a caller can put it back; the reset after each draw also restores
// the default.
float model_draw_distance_swap(float distance) {
    const float previous = sState.maxDistance;
    sState.maxDistance = distance;
    return previous;
}
void model_draw_scale_set(float scale) {
    sState.distanceScale = scale;
}
void model_draw_frustum_test_set(bool on) {
    sState.frustumTest = on;
}
// Lifts only the view test. The distance limits still apply.
void model_draw_always_set(bool on) {
    sState.frustumTest = !on;
}
void model_draw_fade_set(bool on) {
    sState.fade = on;
}
void model_draw_mode_set(int32_t mode) {
    sState.drawMode = mode;
}
// Each colour setter also picks the colour mode, so the last one called before a draw decides.
void model_draw_two_colours_set(const int32_t first[4], const int32_t second[4]) {
    for (int i = 0; i < 4; i++) {
        sState.twoColours[0][i] = static_cast<uint32_t>(first[i]);
        sState.twoColours[1][i] = static_cast<uint32_t>(second[i]);
    }
    sState.colourMode = 0;
}
void model_draw_colour_set(int32_t r, int32_t g, int32_t b, int32_t a) {
    const int32_t values[4] = { r, g, b, a };
    for (int i = 0; i < 4; i++) {
        // Caps values above 255, so 300 becomes 255; only the low eight bits of a negative value
        // reach the command.
        sState.colour[i] = static_cast<uint32_t>(std::min(values[i], 255));
    }
    sState.colourMode = 1;
}
void model_draw_alpha_set(int32_t alpha) {
    sState.alpha = static_cast<uint8_t>(alpha);
    // Full alpha selects the opaque mode, so the draw is not treated as translucent.
    sState.colourMode = alpha == 255 ? 2 : 3;
}
void model_draw_pose_set(BonePose* pose) {
    // Only the pointer is stored, so the pose has to stay valid until the draw.
    sState.pose = pose;
}
void model_draw_matrices_set(AnimMtxList* list) {
    sState.matrices = list;
}
void model_draw_nodes_set(ModelNodeTable* table) {
    sState.nodes = table;
}
void model_dlist_table_set(void* table) {
    sState.dlistTable = table;
}
void model_draw_textures_set(void* textures) {
    sState.textures = textures;
}
void model_draw_vertices_set(void* vertices) {
    sState.vertices = vertices;
}
void model_draw_anim_texture_set(int32_t entry) {
    sState.animTexture = entry;
}
void model_draw_predraw_hook_set(ModelDrawHook hook, void* argument) {
    sState.predraw = hook;
    sState.predrawArgument = argument;
}
void model_draw_postdraw_hook_set(ModelDrawHook hook, void* argument) {
    sState.postdraw = hook;
    sState.postdrawArgument = argument;
}
void model_draw_view_override_set(const Vec3f* angles) {
    sState.viewOverride = true;
    // The angles are copied, so the caller's vector may go away before the draw.
    sState.viewAngles = *angles;
}
// Has to be followed by a model_draw call with a null model. The factor and extent stand in for
// the model's own values until it is fetched.
void model_draw_by_id_set(int32_t assetId, float factor, float viewExtent) {
    sState.assetId = assetId;
    sState.assetFactor = factor;
    sState.assetExtent = viewExtent;
}
void model_draw_selector_set(int32_t n, int32_t value) {
    if (n >= 0 && n < kSelectorSlots) {
        sState.selectors[n] = value;
    }
}
void model_draw_selector_mask_set(int32_t n, int32_t mask) {
    // Stored negated: mask 5 becomes selector value -5.
    model_draw_selector_set(n, -mask);
}
int32_t model_draw_selector_get(int32_t n) {
    return n >= 0 && n < kSelectorSlots ? sState.selectors[n] : 0;
}
// Also clears selector 1, which stays 0 until the end of the next draw sets it back to 1.
void model_draw_selectors_clear(void) {
    for (int32_t& slot : sState.selectors) {
        slot = 0;
    }
}
// Answers for the last draw that got as far as the tests; a call refused before them leaves the
// earlier answer standing.
bool model_draw_last_visible(void) {
    return sState.visible;
}
