// Sky models: up to three models per map centred on the camera, turning slowly about
// the vertical axis behind the world. Loaded with the map, drawn first in the world
// pass, freed when the map is left. Game thread; the module owns the loaded models
// and their mesh instances.
#include "core1/dlist.h"
#include "core1/viewport.h"
#include "core2/model/assetfetch.h"
#include "core2/world/envobj.h"
#include "core2/state/frametime.h"
#include "core2/map/gsworld.h"
#include "core2/model/modelrender.h"
#include "core2/hud/text_menus_hud.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Romhack/GameConfig.h"

#include <iterator>

namespace {

// Keeps the sky of the current map in one shared state: a chosen row, its loaded models and a
// running timer. Loading picks a romhack row or a table row and fills the slots, ticking advances
// the timer, and drawing turns each model by the timer times its spin. Freeing must come before
// the next load, because loading overwrites the slots without releasing what they hold.
constexpr int32_t kSlotCount = 3;
constexpr float kSkyNear = 5.0f;
constexpr float kSkyFar = 15000.0f;
constexpr int32_t kFrameWidth = 292;
constexpr int32_t kFrameHeight = 216;

// Behaviour id of "VanillaBehavior" asked here: clear the frame behind the sky.
constexpr int32_t kHookSkyClear = 115;

struct SkyModel {
    int16_t model;
    float scale;
    // Angle added per second of the timer; 0 keeps the model still.
    float spin;
};

struct SkyRow {
    int16_t map;
    SkyModel models[kSlotCount];
};

constexpr SkyModel kNone = { 0, 0.0f, 0.0f };
constexpr SkyModel kIntroSky = { 1988, 1.0f, 0.0f };
constexpr SkyModel kEndingSky = { 1997, 1.0f, 0.0f };

// The row with map 0 ends the table and serves every map it does not list.
constexpr SkyRow kSkies[] = {
    { 148, { kIntroSky, kNone, kNone } },
    { 153, { kIntroSky, kNone, kNone } },
    { 152, { kIntroSky, kNone, kNone } },
    { 137, { kIntroSky, kNone, kNone } },
    { 140, { kIntroSky, kNone, kNone } },
    { 133, { kIntroSky, kNone, kNone } },
    { 134, { kIntroSky, kNone, kNone } },
    { 136, { kIntroSky, kNone, kNone } },
    { 125, { kIntroSky, kNone, kNone } },
    { 1, { kIntroSky, kNone, kNone } },
    { 149, { kEndingSky, kNone, kNone } },
    { 32, { kEndingSky, kNone, kNone } },
    { 150, { kEndingSky, kNone, kNone } },
    { 151, { kEndingSky, kNone, kNone } },
    { 135, { { 1996, 1.0f, 0.0f }, kNone, kNone } },
    { 117, { { 1995, 1.0f, 0.5f }, { 1994, 1.0f, 6.0f }, kNone } },
    { 31, { { 1993, 1.0f, 0.0f }, kNone, kNone } },
    { 7, { { 1983, 1.0f, 0.0f }, { 1984, 2.0f, 0.5f }, kNone } },
    { 3, { { 1983, 1.0f, 0.0f }, { 1984, 2.0f, 0.5f }, kNone } },
    { 18, { { 1985, 1.0f, 0.0f }, { 0, 1.0f, 1.0f }, kNone } },
    { 27, { { 1986, 1.0f, 0.0f }, { 1987, 1.0f, 0.0f }, kNone } },
    { 2, { { 1981, 1.0f, 0.0f }, { 1982, 1.0f, 1.0f }, kNone } },
    { 49, { { 1989, 1.0f, 0.0f }, kNone, kNone } },
    { 39, { { 1990, 1.0f, 1.0f }, { 1991, 1.0f, 1.5f }, { 1992, 1.0f, 3.0f } } },
    { 12, { { 1981, 1.0f, 0.5f }, kNone, kNone } },
    { 0, { kNone, kNone, kNone } },
};

struct SkySlot {
    void* model;
    // Built from the mesh list and vertex block of the model in the same slot, so it must be freed
    // before that model is released.
    ModelMeshInstance* meshes;
};

struct SkyState {
    // Points into the constant table or at romhackRow below, and is null until the first load.
    const SkyRow* row;
    SkySlot slots[kSlotCount];
    float timer;
    SkyRow romhackRow;
};

SkyState sSky;

// Because a row with map 0 matches every map, it has to stay last; rows placed after it would
// never be reached.
const SkyRow* table_row(int32_t map) {
    for (const SkyRow& row : kSkies) {
        if (row.map == map || row.map == 0) {
            return &row;
        }
    }
    return &kSkies[std::size(kSkies) - 1];
}

// Copies the configured values into the shared state, so the returned row stays valid only until
// the next romhack sky is read. Null means that the table should be used.
const SkyRow* romhack_row(int32_t map) {
    int32_t models[kSlotCount] = {};
    float scales[kSlotCount] = {};
    float spins[kSlotCount] = {};
    if (!GameConfig_GetSkyboxForMap(map, models, scales, spins)) {
        return nullptr;
    }
    sSky.romhackRow.map = static_cast<int16_t>(map);
    for (int32_t i = 0; i < kSlotCount; i++) {
        sSky.romhackRow.models[i] = { static_cast<int16_t>(models[i]), scales[i], spins[i] };
    }
    return &sSky.romhackRow;
}

// Stops at the first step that yields nothing. A model without a mesh list stays in the slot and
// is still drawn, just without a mesh instance.
void load_slot(SkySlot& slot, int32_t assetId) {
    slot.model = asset_fetch_model(assetId);
    if (slot.model == nullptr) {
        return;
    }
    void* meshList = model_mesh_list_get(slot.model);
    if (meshList == nullptr) {
        return;
    }
    slot.meshes = model_mesh_instance_new(meshList, model_vertex_block_get(slot.model));
    if (slot.meshes != nullptr) {
        envobj_build_from_model(slot.meshes);
    }
}

void fill_black(Gfx** gfx) {
    dlist_fill_rect_color(gfx, 0, 0, kFrameWidth, kFrameHeight, 0, 0, 0);
}

} // namespace

void skybox_load(void) {
    const int32_t map = map_current_id();
    const SkyRow* row = romhack_row(map);
    sSky.row = row != nullptr ? row : table_row(map);
    for (int32_t i = 0; i < kSlotCount; i++) {
        sSky.slots[i] = {};
        // Model 0 marks an unused slot. The second entry for map 18 has a scale and a spin but
        // model 0, so nothing is loaded for it.
        if (sSky.row->models[i].model != 0) {
            load_slot(sSky.slots[i], sSky.row->models[i].model);
        }
    }
    // Every map starts with its sky unturned.
    sSky.timer = 0.0f;
}

void skybox_draw(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    (void)vtx;
    // Set before viewport_setup, so that the sky is drawn with this depth range.
    viewport_near_far_set(kSkyNear, kSkyFar);
    // The first slot alone decides whether there is a sky, so a row must fill it before the
    // others. Without a sky the frame is simply painted black.
    if (sSky.row == nullptr || sSky.row->models[0].model == 0) {
        fill_black(gfx);
        return;
    }
    if (PortEnhancements_VanillaBehavior(kHookSkyClear, 1)) {
        fill_black(gfx);
    }
    viewport_setup(gfx, mtx);
    Vec3f eye;
    viewport_position_get(&eye);
    for (int32_t i = 0; i < kSlotCount; i++) {
        // A slot whose model was unused or failed to load is skipped, and the remaining layers are
        // still drawn.
        if (sSky.slots[i].model == nullptr) {
            continue;
        }
        const SkyModel& sky = sSky.row->models[i];
        // At 10 seconds on map 117 the first model is turned by 5 and the second by 60, so the
        // layers drift apart. Drawing leaves the timer alone, so repeated draws between ticks show
        // the same angle.
        const Vec3f rotation = { 0.0f, sSky.timer * sky.spin, 0.0f };
        model_draw(gfx, mtx, &eye, &rotation, sky.scale, nullptr, sSky.slots[i].model);
    }
}

// The only place where the timer advances; the frame time is also handed back to the caller.
float skybox_timer_tick(void) {
    const float dt = frametime_delta();
    sSky.timer += dt;
    return dt;
}

void skybox_free(void) {
    for (SkySlot& slot : sSky.slots) {
        if (slot.meshes != nullptr) {
            model_mesh_instance_free(slot.meshes);
        }
        if (slot.model != nullptr) {
            asset_release(slot.model);
        }
        // Clearing the slot makes a second call do nothing and lets skybox_draw skip the released
        // model, although the row stays selected.
        slot = {};
    }
}
