/*
 * Tints the whole screen when the camera is below a surface, darker and more opaque the deeper it
 * is. Init picks the map's row of the tint table, the update casts a line straight up from the
 * viewport and records whether it hit and how deep the camera is, and the draw hook turns both
 * into a screen fade. The three share sTint, so init must run on a map change and the update
 * before the draw.
 */
#include "core2/nc/camera_fog.h"

#include "core1/viewport.h"
#include "core2/state/gamestate.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/map/world_reset.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

namespace {

constexpr const char* kSourceFile = "src/core2/nc/camera_fog";
constexpr int32_t kTintEventLine = 47;
// The level in which no tint is ever drawn.
constexpr int32_t kNoTintLevel = 13;
constexpr float kProbeHeight = 10000.0f;
constexpr uint32_t kSurfaceMask = 0xF800FF0Fu;
// The depth at which the tint is darkest and most opaque.
constexpr float kFullDepth = 3000.0f;
// How much of its colour the tint loses at full depth.
constexpr float kDarkening = 0.4f;

constexpr int32_t kTintRows = 7;

// The tint table; the row with map 0 ends it and serves every other map. A romhack
// may rewrite its rows.
CameraFogTint sTints[kTintRows] = {
    { 3, 0, 208, 191, 80 },   { 11, 120, 109, 57, 80 }, { 34, 120, 109, 57, 80 }, { 49, 50, 50, 50, 160 },
    { 139, 50, 50, 50, 160 }, { 53, 50, 50, 50, 160 },  { 0, 52, 110, 239, 90 },
};

struct TintState {
    // Points into sTints, so a rewritten colour or alpha shows at the next draw, while a changed
    // map number counts from the next init.
    const CameraFogTint* row;
    bool surfaceAbove;
    float depth;
};

TintState sTint = { &sTints[0], false, 0.0f };

// The first match wins, and the search stops at the last row even if a rewritten table has no map
// 0. Map 34 finds the third row; map 7 matches none and gets the last.
const CameraFogTint* RowFor(int32_t map) {
    const CameraFogTint* row = sTints;
    while (row->map != 0 && row->map != map && row < sTints + kTintRows - 1) {
        row++;
    }
    return row;
}

// The result is truncated: at half depth a channel of 239 loses 47.8 and becomes 191.
int32_t Darkened(uint8_t channel, float f) {
    return static_cast<int32_t>(channel - channel * kDarkening * f);
}

} // namespace

void camera_fog_init(void) {
    int32_t tintMap = map_current_id();
    // The event receives a pointer to tintMap, so a handler can substitute another map's tint; the
    // row must therefore be looked up after the call.
    MapUnderwaterTintArgs args = { false, tintMap, &tintMap };
    EventSystemCallEvent(PortEventIds::MapUnderwaterTint, &args, kSourceFile, kTintEventLine,
                         "src/core2/nc/camera_fog:47");
    sTint.row = RowFor(tintMap);
    sTint.surfaceAbove = false;
}

void camera_fog_update(void) {
    if (map_current_level() == kNoTintLevel) {
        // Clears a hit left from earlier, which would otherwise keep the tint on screen.
        sTint.surfaceAbove = false;
        return;
    }
    Vec3f from;
    viewport_position_get(&from);
    Vec3f to = { from.x, from.y + kProbeHeight, from.z };
    Vec3f normal;
    if (mapmodel_collision_line(&from, &to, &normal, kSurfaceMask) != nullptr) {
        sTint.surfaceAbove = true;
        // On a hit, to is read as the point struck: a surface at 1750 over a camera at 250 gives
        // 1500. A miss leaves the old depth, which the draw hook does not read then.
        sTint.depth = to.y - from.y;
    } else {
        sTint.surfaceAbove = false;
    }
}

CameraFogTint* camera_fog_tint_row(int32_t index) {
    return index >= 0 && index < kTintRows ? &sTints[index] : nullptr;
}

const CameraFogTint* camera_fog_tint_for(int32_t map) {
    return RowFor(map);
}

bool camera_is_under_surface(void) {
    return sTint.surfaceAbove;
}

void camera_fog_draw_hook(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    (void)mtx;
    (void)vtx;
    if (!sTint.surfaceAbove) {
        return;
    }
    const float f = sTint.depth > kFullDepth ? 1.0f : sTint.depth / kFullDepth;
    const CameraFogTint& row = *sTint.row;
    screenfade_reset();
    // Opacity grows from the row's alpha to twice that: an alpha of 90 gives 135 at depth 1500 and
    // 180 from 3000 down.
    screenfade_alpha_set(static_cast<int32_t>(row.alpha + row.alpha * f));
    screenfade_color_set(Darkened(row.red, f), Darkened(row.green, f), Darkened(row.blue, f));
    screenfade_draw(gfx);
}
