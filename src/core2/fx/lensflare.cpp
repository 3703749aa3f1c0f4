// The lens flare of a map's fixed light: a row of tinted discs from the light's point
// on the screen through the centre to the mirrored point, shown while a march of
// segments towards the light finds nothing in the way.
#include "core1/vec3.h"
#include "core1/viewport.h"
#include "core2/model/assetfetch.h"
#include "core2/fx/effects.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/model/modelrender.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/playerquery.h"
#include "port/Interpolation/FrameInterpolation.h"

#include <algorithm>
#include <cmath>

namespace {

// Picks the light of the current map, tests bit by bit whether the view towards it is open, and
// draws a line of tinted discs across the screen while it is. lensflare_map_init has to run first,
// since it chooses the row and definition and fetches the model that the other functions use.
// lensflare_update then tests one stretch per call and sets the visible flag, which lensflare_draw
// reads. A null row means the map has no flare, and update and draw return at once.
// lensflare_touch ends the cycle by handing the model back.
constexpr int32_t kFlareModel = 2178;
constexpr float kFrameWidth = 292.0f;
constexpr float kFrameHeight = 216.0f;
// Works out to 292, one frame width. The draw treats x and y of a direction of this length as
// offsets from the screen centre.
constexpr float kLightLength = kFrameWidth * 2.0f * 0.5f;
constexpr float kScreenMargin = 1.2f;
constexpr float kMarchSegment = 1000.0f;
constexpr uint8_t kClearSegmentsToShow = 11;
constexpr uint32_t kLineMask = 0x1000000;
constexpr float kElementScale = 0.25f;
constexpr int32_t kElements = 15;
constexpr char kScope[] = "lensflare";

// A row with map 0 ends the table, so new rows go before it.
struct LightRow {
    int16_t map;
    Vec3f direction;
    uint8_t key;
};

// Directions are scaled in place at map load and keep that length afterwards.
LightRow sLights[] = {
    { 149, { 48.0f, 10.0f, -51.0f }, 0 },
    { 32, { 48.0f, 10.0f, -51.0f }, 0 },
    { 150, { 48.0f, 10.0f, -51.0f }, 0 },
    { 151, { 48.0f, 10.0f, -51.0f }, 0 },
    { 7, { 52.0f, 24.0f, -21.0f }, 0 },
    { 18, { -358.74f, 90.8f, 307.2f }, 0 },
    { 31, { -61.8f, -3.64f, -42.921f }, 2 },
    { 4, { 0.0f, 24.0f, -21.0f }, 1 },
    { 0, { 0.0f, 0.0f, 0.0f }, 0 },
};

// t is the place on the line from the light (0) through the screen centre (0.5) to the mirrored
// point (1); larger values lie beyond it. A t of 0 ends the list, so a disc exactly on the light
// needs a small value such as 0.01.
struct FlareElement {
    float t;
    int32_t red, green, blue, alpha;
    float size;
};

// Elements left out of an initialiser are zero, and their t of 0 ends the list early.
struct FlareDefinition {
    uint8_t key;
    FlareElement elements[kElements];
};

const FlareDefinition kDefinitions[] = {
    { 1,
      {
          { 0.01f, 255, 255, 255, 128, 1.0f },
          { 0.25f, 255, 0, 0, 128, 0.75f },
          { 0.5f, 0, 255, 0, 128, 0.5f },
          { 0.75f, 0, 0, 255, 128, 0.25f },
          { 1.0f, 255, 0, 255, 128, 0.1f },
      } },
    { 0,
      {
          { 0.15f, 255, 255, 255, 128, 0.2f },
          { 0.25f, 220, 210, 220, 210, 0.35f },
          { 0.32f, 255, 255, 255, 90, 0.7f },
          { 0.45f, 210, 255, 215, 120, 0.3f },
          { 0.56f, 200, 255, 255, 150, 0.9f },
          { 0.69f, 255, 210, 255, 110, 0.45f },
          { 0.78f, 220, 255, 255, 115, 0.28f },
          { 0.84f, 255, 230, 255, 200, 0.55f },
          { 1.05f, 200, 255, 255, 100, 0.4f },
          { 1.15f, 255, 200, 255, 150, 0.22f },
      } },
    { 2,
      {
          { 0.15f, 255, 0, 0, 200, 0.2f },
          { 0.25f, 220, 210, 220, 210, 0.35f },
          { 0.32f, 255, 255, 255, 160, 0.7f },
          { 0.45f, 210, 240, 190, 220, 0.3f },
          { 0.56f, 200, 255, 255, 190, 0.9f },
          { 0.69f, 255, 210, 255, 160, 0.45f },
          { 0.78f, 220, 255, 255, 140, 0.28f },
          { 0.84f, 255, 230, 255, 255, 0.55f },
          { 1.05f, 200, 255, 255, 190, 0.4f },
          { 1.15f, 255, 200, 255, 150, 0.22f },
      } },
};

LightRow* sRow;
const FlareDefinition* sDefinition;
void* sModel;
uint8_t sVisible;
// Number of clear stretches in the current march, carried from one update to the next.
uint8_t sStep;

// The first definition of the key; the search stops at the key-0 one, which serves
// every key not found before it.
const FlareDefinition* DefinitionFor(uint8_t key) {
    for (const FlareDefinition& definition : kDefinitions) {
        if (definition.key == key || definition.key == 0) {
            return &definition;
        }
    }
    return &kDefinitions[0];
}

// Works on a copy of b because the queries take the end point through a writable pointer. Just
// whether something was hit is used.
bool SegmentBlocked(const Vec3f& a, const Vec3f& b) {
    Vec3f end = b;
    Vec3f normal;
    if (player_flag23_test()) {
        return collision_query_all_tri(&a, &end, &normal, kLineMask) != nullptr;
    }
    return mapmodel_collision_line(&a, &end, &normal, kLineMask) != nullptr;
}

} // namespace

void lensflare_map_init(void) {
    const int32_t map = map_current_id();
    sRow = nullptr;
    for (LightRow* row = sLights; row->map != 0; row++) {
        if (row->map == map) {
            sRow = row;
            break;
        }
    }
    if (sRow == nullptr) {
        return;
    }
    sDefinition = DefinitionFor(sRow->key);
    // A model still held is not fetched again, so the single release in lensflare_touch stays
    // balanced.
    if (sModel == nullptr) {
        sModel = asset_fetch_model(kFlareModel);
    }
    vec3f_set_length(&sRow->direction, kLightLength);
    // The flare starts visible and goes at the first blocked stretch, instead of waiting for a
    // full clear march.
    sVisible = 1;
    sStep = 0;
}

// Tests one 1000-unit stretch per call: with sStep at 3 it runs from 3000 to 4000 units from the
// eye. A hit hides the flare at once and restarts the march, and eleven clear calls in a row,
// 11000 units, show it again. The march goes on while the flare is visible, so an obstacle 5500
// units away is noticed when step 5 comes round.
void lensflare_update(void) {
    if (sRow == nullptr) {
        return;
    }
    Vec3f d = sRow->direction;
    vec3f_set_length(&d, kMarchSegment);
    Vec3f eye;
    viewport_position_get(&eye);
    const float reach = static_cast<float>(sStep);
    const Vec3f a = { eye.x + d.x * reach, eye.y + d.y * reach, eye.z + d.z * reach };
    const Vec3f b = { a.x + d.x, a.y + d.y, a.z + d.z };
    if (SegmentBlocked(a, b)) {
        sVisible = 0;
        sStep = 0;
        return;
    }
    sStep++;
    if (sStep >= kClearSegmentsToShow) {
        sVisible = 1;
        sStep = 0;
    }
}

void lensflare_draw(Gfx** gfx, Mtx** mtx, Vtx**) {
    if (sRow == nullptr || sVisible != 1 || sDefinition == nullptr) {
        return;
    }
    Vec3f eye;
    Vec3f rotation;
    viewport_position_get(&eye);
    viewport_rotation_get(&rotation);
    const Vec3f& d0 = sRow->direction;
    Vec3f turned;
    Vec3f s;
    // Undoes the camera's yaw and then its pitch, which brings the light into view space. The
    // mirrored point goes back below with the opposite signs in the opposite order.
    vec3f_rotate_y_deg(&turned, &d0, -rotation.y);
    vec3f_rotate_x_deg(&s, &turned, -rotation.x);
    // The limits are 175.2 across and 129.6 up or down, 20 percent beyond the frame's half sizes,
    // so the discs do not vanish right at the edge.
    if (std::fabs(s.x) > kFrameWidth * kScreenMargin * 0.5f || std::fabs(s.y) > kFrameHeight * kScreenMargin * 0.5f) {
        return;
    }
    const Vec3f mirrored = { -s.x, -s.y, s.z };
    Vec3f m;
    vec3f_rotate_x_deg(&turned, &mirrored, rotation.x);
    vec3f_rotate_y_deg(&m, &turned, rotation.y);
    // Fades with the squared distance from the centre: at (108, 0) it is 1 - 11664 / 46656 = 0.75.
    // The clamp matters in the corners, where (175.2, 129.6) would give about -0.02 and so a
    // negative alpha.
    const float brightness = std::clamp(1.0f - (s.x * s.x + s.y * s.y) / (kFrameHeight * kFrameHeight), 0.0f, 1.0f);

    const FlareElement* elements = sDefinition->elements;
    if (elements[0].t == 0.0f) {
        return;
    }
    for (int32_t k = 0; k < kElements && (k == 0 || elements[k].t != 0.0f); k++) {
        const FlareElement& e = elements[k];
        // Each disc records under its own number, and the scope has to be closed in the same pass.
        FrameInterpolation_RecordOpenChild(kScope, static_cast<uint64_t>(k));
        // Adding the eye turns the camera-relative point into a world position for model_draw.
        const Vec3f at = { eye.x + d0.x + (m.x - d0.x) * e.t, eye.y + d0.y + (m.y - d0.y) * e.t,
                           eye.z + d0.z + (m.z - d0.z) * e.t };
        const int32_t primary[4] = { e.red, e.green, e.blue, static_cast<int32_t>(e.alpha * brightness) };
        const int32_t environment[4] = { 0, 0, 0, 0 };
        model_draw_two_colours_set(primary, environment);
        model_draw(gfx, mtx, &at, &rotation, e.size * kElementScale, nullptr, sModel);
        FrameInterpolation_RecordCloseChild();
    }
}

void lensflare_touch(void) {
    // The map is going: its light is forgotten and the model handed back.
    sRow = nullptr;
    sDefinition = nullptr;
    // Clearing the pointer makes a second call harmless and lets the next lensflare_map_init fetch
    // the model again.
    if (sModel != nullptr) {
        asset_release(sModel);
        sModel = nullptr;
    }
}
