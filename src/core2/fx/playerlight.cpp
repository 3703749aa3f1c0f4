// The player's light colour: the vertex colours of the floor triangle under the player
// interpolated at the player's point, lifted toward white with height, turned into a
// grey level and followed from frame to frame. Game thread.
#include "core2/fx/playerlight.h"
#include "core2/fx/playerlight_internal.h"

#include "core2/ch/playerprobe.h"
#include "core2/world/collision_mesh.h"
#include "core2/map/gsworld.h"
#include "core2/model/modelrender.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/world/vtxlist.h"
#include "core2/zv/player.h"

#include <algorithm>
#include <cmath>

namespace {

// Each update picks a grey target between a dark limit and 255, then moves the stored colour a
// bounded step toward it, so a hard edge between floor triangles shows as a short fade. The dark
// limit depends on the map and on water; the floor probe supplies the triangle, its model and the
// floor height. The state sits in sLight, and the reset must run for a new map before its updates,
// since it alone decides whether the map is a shaded one.
constexpr float kWhite = 255.0f;
constexpr float kStep = 40.0f;
constexpr float kShadedGrey = 50.0f;
constexpr float kWaterGrey = 250.0f;
constexpr float kLandGrey = 200.0f;
constexpr float kMaxHeight = 100.0f;
constexpr uint32_t kUnlitTriangle = 0x2;

constexpr int16_t kShadedMaps[] = {
    7,   2,   27,  11,  33,  34,  35,  40,  41,  42,  44,  45,  46,  43,  38,  28,  29,  49,  52,
    53,  54,  58,  55,  62,  56,  57,  63,  59,  60,  61,  139, 67,  68,  69,  70,  90,  91,  92,
    94,  95,  96,  97,  98,  99,  100, 101, 102, 103, 104, 17,  16,  12,  143, 141, 105, 106, 107,
    108, 109, 112, 113, 114, 110, 111, 116, 117, 122, 118, 119, 120, 121, 128, 144, 147, 146, 140,
};

struct LightState {
    bool shadedMap;
    float colour[3] = { kWhite, kWhite, kWhite };
};

LightState sLight;

float distance_xz(float ax, float az, float bx, float bz) {
    return std::sqrt((ax - bx) * (ax - bx) + (az - bz) * (az - bz));
}

float channel(const QZVertex& v, int32_t i) {
    return static_cast<float>(i == 0 ? v.r : i == 1 ? v.g : v.b);
}

float target_grey() {
    float grey = kLandGrey;
    // A shaded map wins over water: with a water mode set there, the limit is still 50, not 250.
    if (sLight.shadedMap) {
        grey = kShadedGrey;
    } else if (player_water_mode() != 0) {
        grey = kWaterGrey;
    }
    Vec3f p;
    player_pos_get(&p);
    const float height = p.y - groundprobe_floor_height();
    const QZCollisionTri* tri = groundprobe_floor_record();
    void* model = groundprobe_floor_owner();
    // The cut above 100 units makes no jump: at exactly 100 the lift is 1, each channel becomes
    // 255 and the computed result is 255 too.
    if (height > kMaxHeight || model == nullptr || tri == nullptr || (tri->flags & kUnlitTriangle) != 0) {
        return kWhite;
    }
    void* list = model_vertex_block_get(model);
    if (list == nullptr) {
        return kWhite;
    }
    const auto* vertices = static_cast<const QZVertex*>(vtxlist_get_vertices(list));
    const int32_t count = vtxlist_get_count(list);
    // All three indexes are checked against the list before a vertex address is formed from them.
    for (int16_t index : tri->index) {
        if (index < 0 || index >= count) {
            return kWhite;
        }
    }
    return player_light_target_from(&vertices[tri->index[0]], &vertices[tri->index[1]], &vertices[tri->index[2]], p.x,
                                    p.z, height, grey);
}

} // namespace

void player_light_color_reset(void) {
    sLight.shadedMap = false;
    sLight.colour[0] = sLight.colour[1] = sLight.colour[2] = kWhite;
    const int32_t map = map_current_id();
    for (int16_t shaded : kShadedMaps) {
        if (shaded == map) {
            sLight.shadedMap = true;
        }
    }
}

float player_light_target_from(const QZVertex* v0, const QZVertex* v1, const QZVertex* v2, float px, float pz,
                               float height, float greyFloor) {
    // The point Q where the line from V0 through the player meets the edge V1-V2.
    const float dx = px - v0->x;
    const float dz = pz - v0->z;
    const float ex = v2->x - v1->x;
    const float ez = v2->z - v1->z;
    float denominator = dx * -ez + dz * ex;
    // Zero when the player is exactly over V0 or the line runs parallel to the edge. Over V0, dx
    // and dz are 0, so Q falls on V0, u is 1 and V0's own colour results whatever w is.
    if (denominator == 0.0f) {
        denominator = 0.1f;
    }
    const float t = -((-ez) * (v0->x - v1->x) + ex * (v0->z - v1->z)) / denominator;
    const float qx = v0->x + t * dx;
    const float qz = v0->z + t * dz;
    // w is Q's share of the way from V1 to V2, u the player's share of the way from Q back to V0.
    // With V0 (0,0), V1 (100,0), V2 (0,100) and the player at (25,25), t is 2, Q is (50,50), and
    // both are about 0.5. The 0.01 keeps a zero length from dividing by zero.
    const double w = static_cast<double>(distance_xz(qx, qz, v1->x, v1->z)) /
                     (static_cast<double>(distance_xz(v2->x, v2->z, v1->x, v1->z)) + 0.01);
    const double u = 1.0 - static_cast<double>(distance_xz(px, pz, v0->x, v0->z)) /
                               (static_cast<double>(distance_xz(qx, qz, v0->x, v0->z)) + 0.01);
    const float lift = height / kMaxHeight;
    float sum = 0.0f;
    for (int32_t i = 0; i < 3; i++) {
        const float atQ = channel(*v1, i) + static_cast<float>((channel(*v2, i) - channel(*v1, i)) * w);
        float c = atQ + static_cast<float>((channel(*v0, i) - atQ) * u);
        // Below the floor height the lift is negative and darkens the channel, so the clamp is
        // needed at both ends.
        c = std::clamp(c + (kWhite - c) * lift, 0.0f, kWhite);
        sum += c;
    }
    // Maps the channel sum 0..765 onto greyFloor..255. With a limit of 200, a black floor at
    // height 0 gives 200, and a sum of 382.5 gives 227.5.
    return sum * (kWhite - greyFloor) / 765.0f + greyFloor;
}

void player_light_follow(float target) {
    for (float& c : sLight.colour) {
        // The min and max stop at the target instead of swinging around it: from 255 toward 200
        // the values are 215, then 200.
        c = target > c ? std::min(c + kStep, target) : std::max(c - kStep, target);
    }
}

void player_light_color_update(void) {
    player_light_follow(target_grey());
}

void player_light_color_get(Vec3f* out) {
    // Adding 0.5 before the cut to an integer rounds to the nearest whole level, so 199.6 reads as
    // 200.
    out->x = static_cast<float>(static_cast<int32_t>(sLight.colour[0] + 0.5f));
    out->y = static_cast<float>(static_cast<int32_t>(sLight.colour[1] + 0.5f));
    out->z = static_cast<float>(static_cast<int32_t>(sLight.colour[2] + 0.5f));
}
