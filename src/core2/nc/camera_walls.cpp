// The dynamic camera against the map: the push-out that slides it along walls on its
// way from its previous position, and the relocation that moves it to a free spot
// around the player when its view of the player stays blocked.
#include "core1/math_scalar.h"
#include "core1/math_trig.h"
#include "core2/ch/playerprobe.h"
#include "core2/world/groundprobe.h"
#include "core2/map/gsworld.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_dynamic_internal.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"
#include "port/Interpolation/FrameInterpolation.h"

namespace {

DynamicCamera& sCam = gDynamicCamera;

// The map on which the camera passes through walls.
constexpr int32_t kMapWithoutWalls = 145;

// The camera's own radius against walls.
constexpr float kCameraRadius = 35.0f;
constexpr float kPushOutScale = 1.5f;
constexpr float kNoPushSq = 0.01f;
constexpr int32_t kSweptSlide = 3;

// The relocation: the player's form whose aim point is a fixed 76 above it, the side
// offsets of the frame's line test, the frames before a search, how far a search may
// look and the clearance it keeps.
constexpr int32_t kSmallForm = 3;
constexpr float kSmallFormAim = 76.0f;
constexpr float kSideOffset = 100.0f;
constexpr int32_t kBlockedFramesToSearch = 5;
constexpr float kSearchReach = 1500.0f;
constexpr float kSearchClearance = 40.0f;
constexpr int32_t kSweptSearch = 4;
constexpr float kMinFreeDistance = 150.0f;
constexpr float kLosesAtMost = 100.0f;

constexpr float kSidesAngles[] = { 0, -25, 25, -50, 50, -80, 80, -120, 120, -140, 140 };
constexpr float kRoundAngles[] = { 0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 260, 280, 300, 320, 340 };
constexpr float kStraightBack[] = { 0 };

constexpr float kPlayerEyeRaise = 60.0f;

bool WallsIgnored() {
    return camera_is_updating() || map_current_id() == kMapWithoutWalls;
}

// The unit vector from a to b scaled to length (zero when they meet).
Vec3f Toward(const Vec3f& a, const Vec3f& b, float length) {
    Vec3f d;
    vec3f_sub(&d, &b, &a);
    vec3f_set_length(&d, length);
    return d;
}

// Clips end against the line from start to end extended by the camera's radius, so
// that it keeps the radius from whatever the line hit; true on a hit.
bool ClipLine(const Vec3f& start, Vec3f* end, Vec3f* normal) {
    const Vec3f margin = Toward(start, *end, kCameraRadius);
    Vec3f reach;
    vec3f_add(&reach, end, &margin);
    const bool hit = collision_query_all_tri(&start, &reach, normal, CAMERA_SURFACE_MASK) != nullptr;
    vec3f_sub(end, &reach, &margin);
    return hit;
}

bool AnyDiffers(const Vec3f& a, const Vec3f& b) {
    return a.x != b.x || a.y != b.y || a.z != b.z;
}

void AimPoint(Vec3f* out) {
    if (player_transform_get_fwd() == kSmallForm) {
        player_pos_get(out);
        out->y += kSmallFormAim;
        return;
    }
    // The player's position with its floor offset: raised by the ground probe's height.
    player_pos_get(out);
    float height = 0.0f;
    float radius = 0.0f;
    groundprobe_size_get(&height, &radius);
    out->y += height;
}

Vec3f TurnedAboutVertical(const Vec3f& v, float angle) {
    Vec3f out;
    vec3f_rotate_y_deg(&out, &v, angle);
    return out;
}

// The frame's line test toward the player, moved aside by the blocked-frame count.
bool LineOfSightBlocked(const Vec3f& aim, const Vec3f& dir, float distance) {
    Vec3f target = aim;
    if (distance > kSearchReach) {
        target = { sCam.position.x + dir.x * kSearchReach, sCam.position.y + dir.y * kSearchReach,
                   sCam.position.z + dir.z * kSearchReach };
    }
    const Vec3f side = { dir.x * kSideOffset, dir.y * kSideOffset, dir.z * kSideOffset };
    Vec3f offset = {};
    switch (sCam.relocations) {
        case 1:
            offset = TurnedAboutVertical(side, -90.0f);
            break;
        case 2:
            offset = TurnedAboutVertical(side, 90.0f);
            break;
        case 3:
            offset = { 0.0f, kSideOffset, 0.0f };
            break;
        default:
            break;
    }
    vec3f_add(&target, &target, &offset);
    Vec3f normal;
    return collision_query_all_tri(&sCam.position, &target, &normal, CAMERA_SURFACE_MASK) != nullptr;
}

bool Search(int32_t type, const Vec3f& aim, const Vec3f& dir, float distance) {
    const float* angles = kStraightBack;
    size_t count = 1;
    float sign = 1.0f;
    float minimum = kMinFreeDistance;
    if (type >= 1 && type <= 3) {
        minimum = math_fmaxf(kMinFreeDistance, distance - kLosesAtMost);
        if (type == 1) {
            angles = kSidesAngles;
            count = sizeof(kSidesAngles) / sizeof(kSidesAngles[0]);
        } else {
            angles = kRoundAngles;
            count = sizeof(kRoundAngles) / sizeof(kRoundAngles[0]);
            sign = type == 3 ? -1.0f : 1.0f;
        }
    }
    const Vec3f back = { -dir.x * distance, -dir.y * distance, -dir.z * distance };
    for (size_t i = 0; i < count; i++) {
        const Vec3f turned = TurnedAboutVertical(back, angles[i] * sign);
        Vec3f candidate;
        vec3f_add(&candidate, &aim, &turned);
        Vec3f normal;
        collision_line_padded(&aim, &candidate, &normal, CAMERA_SURFACE_MASK, kSearchClearance);
        collision_swept_sphere_in_range(&aim, &candidate, kSearchClearance, &normal, kSweptSearch, CAMERA_SURFACE_MASK);
        if (vec3f_distance(&candidate, &aim) > minimum) {
            sCam.position = candidate;
            vec3f_clear(&sCam.positionSpring.velocity);
            vec3f_clear(&sCam.rotationSpring.velocity);
            // The camera jumps: the frames in between must not sweep it through the wall.
            FrameInterpolation_ClearCurrentCameraFlag();
            return true;
        }
    }
    return false;
}

} // namespace

bool camera_collision_adjust(void) {
    if (WallsIgnored()) {
        return false;
    }
    Vec3f from = sCam.previousPosition;
    const Vec3f before = sCam.position;
    Vec3f normal;
    if (collision_query_all_sphere(&from, kCameraRadius, &normal, CAMERA_SURFACE_MASK) != nullptr &&
        vec3f_dot(&normal, &normal) >= kNoPushSq) {
        from.x += normal.x * kPushOutScale;
        from.y += normal.y * kPushOutScale;
        from.z += normal.z * kPushOutScale;
    }
    Vec3f stopped = sCam.position;
    const bool lineHit = ClipLine(from, &stopped, &normal);
    const bool sphereHit = collision_swept_sphere_in_range(&from, &stopped, kCameraRadius, &normal, kSweptSlide,
                                                           CAMERA_SURFACE_MASK) != nullptr;
    if (!lineHit && !sphereHit) {
        return false;
    }
    // Slide: what the wall took from the move goes on along its surface.
    Vec3f remainder;
    vec3f_sub(&remainder, &sCam.position, &stopped);
    const float along = vec3f_dot(&normal, &remainder);
    sCam.position.x -= normal.x * along;
    sCam.position.y -= normal.y * along;
    sCam.position.z -= normal.z * along;
    ClipLine(from, &sCam.position, &normal);
    return AnyDiffers(before, sCam.position);
}

void camera_collision_check_relocate(void) {
    if (WallsIgnored()) {
        return;
    }
    if (camera_collision_adjust()) {
        camera_controller_follow(0);
    }
}

bool camera_controller_follow(int32_t type) {
    Vec3f aim;
    AimPoint(&aim);
    Vec3f dir;
    vec3f_sub(&dir, &aim, &sCam.position);
    const float distance = vec3f_distance(&aim, &sCam.position);
    vec3f_normalize(&dir);
    if (!LineOfSightBlocked(aim, dir, distance)) {
        sCam.relocations = 0;
        return false;
    }
    sCam.relocations++;
    if (sCam.relocations < kBlockedFramesToSearch) {
        return false;
    }
    sCam.relocations = 0;
    return Search(type, aim, dir, distance);
}

bool camera_path_is_clear(const Vec3f* from, const Vec3f* to) {
    Vec3f end = *to;
    Vec3f normal;
    if (collision_line_padded(from, &end, &normal, CAMERA_SURFACE_MASK, kSearchClearance) != nullptr) {
        return false;
    }
    end = *to;
    return collision_swept_sphere_in_range(from, &end, kSearchClearance, &normal, kSweptSearch, CAMERA_SURFACE_MASK) ==
           nullptr;
}

bool camera_player_line_clear(const Vec3f* point) {
    Vec3f from;
    player_pos_get(&from);
    from.y += kPlayerEyeRaise;
    Vec3f end = *point;
    Vec3f normal;
    return collision_query_all_tri(&from, &end, &normal, CAMERA_SURFACE_MASK) == nullptr;
}
