/*
 * Keeps one view record and derives from it both the drawing commands and the culling tests. The
 * setters change position and rotation alone; planes, look direction and matrix follow in
 * viewport_update_frustum, so the plane tests need that call after a change. The perspective setup
 * instead reads rotation, near and far when it is called. View space looks along negative z, and a
 * positive plane distance means outside. Roll enters only the projection matrices, not the planes,
 * the look direction or the screen conversions.
 */
#include "core1/viewport.h"

#include "core1/gfxbuf.h"
#include "core1/math_internal.h"
#include "core1/math_trig.h"
#include "core1/mtx.h"
#include "core1/mtxstack.h"
#include "core1/screen.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/Modes/MirroredWorld.h"
#include "port/Interpolation/FrameInterpolation.h"
#include "port/Patches/GraphicsPatches.h"

#include <math.h>

namespace {

constexpr int kPlaneCount = 4;
// Index of the plane whose normal points up; it depends on the order of the normals table in
// viewport_update_frustum.
constexpr int kTopPlane = 2;
constexpr int kViewportRecords = 8;

/* Half-angle values of the side planes for the 40-degree view of the 292 by 216
 * screen; with the z components below they make normals of length 100. */
constexpr float kFrustumHorizontal = 89.21774f;
constexpr float kFrustumVertical = 93.96926f;
constexpr float kFrustumHorizontalZ = 45.168514f;
constexpr float kFrustumVerticalZ = 34.20201f;

constexpr int32_t kCubeSize = 1000;
constexpr float kCubeMargin = 150.0f;
constexpr float kCubeBox = 1300.0f;
constexpr float kCubeDrawDistance = 4000.0f;
constexpr uint32_t kCubeOutsideX = 16;

// viewport_setup_perspective itself appends six commands and five matrices, which leaves two
// commands and one matrix of the reserve for the MirroredWorld call.
constexpr int32_t kPerspectiveCommands = 8;
constexpr int32_t kPerspectiveMatrices = 6;

struct Plane {
    Vec3f n;
    float d;
};

// The part that backup and restore copy; field of view, near, far and the viewport ring stay
// outside it.
struct ViewState {
    Vec3f position;
    Vec3f rotation;
    Plane planes[kPlaneCount];
    Vec3f look;
    MtxF rotationMatrix;
};

ViewState sView;
ViewState sBackup;
float sFieldOfView = 40.0f;
constexpr float kAspect = 292.0f / 216.0f;
float sNear = 30.0f;
float sFar = 4000.0f;

// Negative starting values match no usable setting, so the first viewport_screen_to_world call
// fills the cache.
float sCachedFieldOfView = -1.0f;
float sCachedNear = -1.0f;
float sCachedUnitsPerPixel = 0.0f;

// A ring, because viewport commands are given the address of a record: an update fills the next
// one and leaves the record used by earlier lists unchanged.
Vp sViewports[kViewportRecords];
int32_t sViewportIndex = 0;

// Signed distance in world units, since an update leaves n with length 1: positive outside,
// negative inside, 0 on the plane.
float plane_distance(const Plane& plane, float x, float y, float z) {
    return plane.n.x * x + plane.n.y * y + plane.n.z * z + plane.d;
}

// Sign-extends five bits: 15 stays 15, 16 becomes -16 and 31 becomes -1.
int32_t cube_field(uint32_t cube, int shift) {
    int32_t v = static_cast<int32_t>((cube >> shift) & 0x1F);
    return v >= 16 ? v - 32 : v;
}

float cube_origin(uint32_t cube, int shift) {
    return static_cast<float>(cube_field(cube, shift) * kCubeSize);
}

Mtx* append_matrix(Gfx** gfx, Mtx** mtx, uint32_t params) {
    Mtx* m = (*mtx)++;
    GfxMatrix((*gfx)++, params, m);
    return m;
}

void identity_matrix(Mtx* m) {
    MtxF identity;
    mtx_identity_f(&identity);
    mtx_from_f(&identity, m);
}

} // namespace

void viewport_init(void) {
    vec3f_clear(&sView.position);
    vec3f_clear(&sView.rotation);
    sFieldOfView = 40.0f;
    sNear = 1.0f;
    sFar = 10000.0f;
    viewport_vp_update();
}

void viewport_position_set(const Vec3f* v) {
    sView.position = *v;
}

void viewport_position_set_xyz(float x, float y, float z) {
    vec3f_set(&sView.position, x, y, z);
}

void viewport_position_get(Vec3f* out) {
    *out = sView.position;
}

void viewport_position_get_int(Vec3i* out) {
    vec3i_from_vec3f(out, &sView.position);
}

void viewport_rotation_set(const Vec3f* v) {
    sView.rotation = *v;
}

void viewport_rotation_set_xyz(float pitch, float yaw, float roll) {
    vec3f_set(&sView.rotation, pitch, yaw, roll);
}

void viewport_rotation_get(Vec3f* out) {
    *out = sView.rotation;
}

float viewport_yaw_get(void) {
    return sView.rotation.y;
}

float viewport_fov_get(void) {
    return sFieldOfView;
}

void viewport_look_dir_get(Vec3f* out) {
    *out = sView.look;
}

MtxF* viewport_rotation_matrix_get(void) {
    return &sView.rotationMatrix;
}

void viewport_near_far_set(float nearDistance, float farDistance) {
    sNear = nearDistance;
    sFar = farDistance;
}

// Turns four view-space normals by pitch, then yaw, and picks each d so that the plane passes
// through the camera position. There is no near or far plane among them.
void viewport_update_frustum(void) {
    float horizontal = kFrustumHorizontal;
    float vertical = kFrustumVertical;
    ViewportFrustumUpdateArgs args = {};
    args.horizontal = &horizontal;
    args.vertical = &vertical;
    // Listeners can alter both values through pointers to locals, valid only during the call; the
    // normals are built afterwards so that they pick up the change.
    EventSystemCallEvent(PortEventIds::ViewportFrustumUpdate, &args, "viewport.c", 241, "viewport.c:241");

    const float normals[kPlaneCount][3] = {
        { -horizontal, 0.0f, kFrustumHorizontalZ },
        { horizontal, 0.0f, kFrustumHorizontalZ },
        { 0.0f, vertical, kFrustumVerticalZ },
        { 0.0f, -vertical, kFrustumVerticalZ },
    };
    for (int i = 0; i < kPlaneCount; i++) {
        Plane& plane = sView.planes[i];
        vec3f_rotate_pitch_yaw_deg(&plane.n, sView.rotation.x, sView.rotation.y, normals[i][0], normals[i][1],
                                   normals[i][2]);
        // viewport_sphere_visible compares a dot product with a radius, which holds only for a
        // normal of length 1.
        vec3f_normalize(&plane.n);
        plane.d = -vec3f_dot(&plane.n, &sView.position);
    }

    mtxstack_reset();
    mtxstack_rotate_y(sView.rotation.y);
    mtxstack_rotate_x(sView.rotation.x);
    sView.rotationMatrix = *mtxstack_current();
    mtxstack_transform_xyz(&sView.look, 0.0f, 0.0f, -1.0f);
}

void viewport_backup(void) {
    sBackup = sView;
}

void viewport_restore(void) {
    sView = sBackup;
}

// Sizes are in quarter pixels, hence the shift by 2: a width of 292 gives 146 << 2 = 584. The same
// value as scale and translation centres the view. Half sizes above 8191 would not fit the 16-bit
// fields.
void viewport_vp_update(void) {
    sViewportIndex = (sViewportIndex + 1) % kViewportRecords;
    Vp* vp = &sViewports[sViewportIndex];
    int16_t halfWidth = static_cast<int16_t>(math_trunc_i32(screen_width() * 0.5f) << 2);
    int16_t halfHeight = static_cast<int16_t>(math_trunc_i32(screen_height() * 0.5f) << 2);
    const int16_t values[4] = { halfWidth, halfHeight, 511, 0 };
    for (int i = 0; i < 4; i++) {
        vp->scale[i] = values[i];
        vp->translation[i] = values[i];
    }
}

void viewport_setup(Gfx** gfx, Mtx** mtx) {
    if (!gfxbuf_gfx_reserve(*gfx, 1 + kPerspectiveCommands) || !gfxbuf_mtx_reserve(*mtx, kPerspectiveMatrices)) {
        return;
    }
    GfxViewport((*gfx)++, &sViewports[sViewportIndex]);
    viewport_setup_perspective(gfx, mtx, sNear, sFar);
}

Mtx* viewport_setup_perspective(Gfx** gfx, Mtx** mtx, float nearDistance, float farDistance) {
    if (!gfxbuf_gfx_reserve(*gfx, kPerspectiveCommands) || !gfxbuf_mtx_reserve(*mtx, kPerspectiveMatrices)) {
        return *mtx;
    }
    Mtx* projection = (*mtx)++;
    uint16_t normalisation;
    // The requested range can only narrow the viewport's own: with 1 and 10000 set, asking for 0.5
    // to 4000 gives 1 to 4000.
    mtx_perspective(projection, &normalisation, sFieldOfView, kAspect, nearDistance > sNear ? nearDistance : sNear,
                    farDistance < sFar ? farDistance : sFar, 0.5f);
    GfxMoveWord((*gfx)++, G_MW_PERSPNORM, 0, normalisation);
    GfxMatrix((*gfx)++, G_MTX_PROJECTION | G_MTX_LOAD, projection);

    MirroredWorld_ApplyToDisplayList(gfx, mtx);

    // Without the load flag each matrix multiplies onto the projection, and the one appended last
    // acts on vertices first: yaw, pitch, roll, then projection. The camera position goes into
    // none of these three matrices; it is only recorded for interpolation.
    const Vec3f& r = sView.rotation;
    Mtx* roll = append_matrix(gfx, mtx, G_MTX_PROJECTION);
    mtx_rotate(roll, -r.z, 0.0f, 0.0f, -1.0f);
    Mtx* pitch = append_matrix(gfx, mtx, G_MTX_PROJECTION);
    mtx_rotate(pitch, -r.x, 1.0f, 0.0f, 0.0f);
    Mtx* yaw = append_matrix(gfx, mtx, G_MTX_PROJECTION);
    mtx_rotate(yaw, -r.y, 0.0f, 1.0f, 0.0f);
    FrameInterpolation_RecordTransform(roll, -r.z, pitch, -r.x, yaw, -r.y);
    const float camera[3] = { sView.position.x, sView.position.y, sView.position.z };
    FrameInterpolation_RecordCamera(camera);

    identity_matrix(append_matrix(gfx, mtx, G_MTX_LOAD));
    return *mtx;
}

void viewport_setup_ortho(Gfx** gfx, Mtx** mtx) {
    if (!gfxbuf_gfx_reserve(*gfx, 3) || !gfxbuf_mtx_reserve(*mtx, 2)) {
        return;
    }
    GfxViewport((*gfx)++, &sViewports[sViewportIndex]);
    float w = static_cast<float>(screen_width());
    float h = static_cast<float>(screen_height());
    // Four units per pixel with the origin at the centre: a width of 292 spans -584 to 584.
    mtx_ortho(append_matrix(gfx, mtx, G_MTX_PROJECTION | G_MTX_LOAD), -2.0f * w, 2.0f * w, -2.0f * h, 2.0f * h, 1.0f,
              20.0f, 1.0f);
    identity_matrix(append_matrix(gfx, mtx, G_MTX_LOAD));
}

bool viewport_xyz_in_frustum(float x, float y, float z) {
    for (const Plane& plane : sView.planes) {
        if (plane_distance(plane, x, y, z) > 0.0f) {
            return false;
        }
    }
    return true;
}

bool viewport_point_in_frustum(const Vec3f* p) {
    return viewport_xyz_in_frustum(p->x, p->y, p->z);
}

bool viewport_point_below_top_plane(float x, float y, float z) {
    return plane_distance(sView.planes[kTopPlane], x, y, z) <= 0.0f;
}

// Rejects a box only when all eight corners lie on or outside the same plane, so a box just past a
// corner of the frustum can pass while out of view. The bits of corner pick the sides: 5 means max
// x, min y, max z.
bool viewport_box_in_frustum(const Vec3f* min, const Vec3f* max) {
    for (const Plane& plane : sView.planes) {
        int outside = 0;
        for (int corner = 0; corner < 8; corner++) {
            float x = (corner & 1) ? max->x : min->x;
            float y = (corner & 2) ? max->y : min->y;
            float z = (corner & 4) ? max->z : min->z;
            if (plane_distance(plane, x, y, z) >= 0.0f) {
                outside++;
            }
        }
        if (outside == 8) {
            return false;
        }
    }
    return true;
}

// Measures from the current position, so plane.d is not needed. A centre exactly at the scaled
// radius is rejected, and the negated comparison also rejects NaN.
bool viewport_sphere_visible(const Vec3f* p, float radius) {
    float reach = radius * GraphicsPatches_GetDrawDistanceScale();
    Vec3f relative;
    vec3f_sub(&relative, p, &sView.position);
    for (const Plane& plane : sView.planes) {
        if (!(vec3f_dot(&plane.n, &relative) < reach)) {
            return false;
        }
    }
    return true;
}

bool viewport_cube_in_frustum(uint32_t cube) {
    Vec3f min = { cube_origin(cube, 0) - kCubeMargin, cube_origin(cube, 5) - kCubeMargin,
                  cube_origin(cube, 10) - kCubeMargin };
    Vec3f max = { min.x + kCubeBox, min.y + kCubeBox, min.z + kCubeBox };
    return viewport_box_in_frustum(&min, &max);
}

// An x field of 16 (cell -16) skips both tests and counts as visible. Otherwise the distance to
// the cell's centre, 500 units in from its origin on each axis, is tested before the costlier box
// test.
bool viewport_cube_visible(uint32_t cube) {
    if ((cube & 0x1F) == kCubeOutsideX) {
        return true;
    }
    float reach = kCubeDrawDistance * GraphicsPatches_GetDrawDistanceScale();
    Vec3f centre = { cube_origin(cube, 0) + kCubeSize / 2, cube_origin(cube, 5) + kCubeSize / 2,
                     cube_origin(cube, 10) + kCubeSize / 2 };
    if (vec3f_distance_sq(&sView.position, &centre) > reach * reach) {
        return false;
    }
    return viewport_cube_in_frustum(cube);
}

// Undoes yaw, then pitch, the reverse of viewport_screen_to_world. x and y stay unwritten when the
// near test fails, but are written when the point is merely too far off screen.
bool viewport_project_to_screen(const Vec3f* p, float* x, float* y) {
    Vec3f q;
    vec3f_sub(&q, p, &sView.position);
    vec3f_rotate_y_deg(&q, &q, -sView.rotation.y);
    vec3f_rotate_x_deg(&q, &q, -sView.rotation.x);
    if (q.z >= -sNear) {
        return false;
    }
    // k is the half-height that maps to the screen edge: where q.y / -q.z equals the tangent of
    // the half angle, k equals q.y and y becomes 0. A point with q.y = 0 lands at h / 2.
    float k = sqrtf(q.z * q.z + q.y * q.y) * sinf(math_deg_to_rad(sFieldOfView / 2.0f));
    float w = static_cast<float>(screen_width());
    float h = static_cast<float>(screen_height());
    *x = (q.x / ((w / h) * k) + 1.0f) * w / 2.0f;
    *y = (1.0f - q.y / k) * h / 2.0f;
    return !(*x < -w || *x > 2.0f * w || *y < -h || *y > 2.0f * h);
}

float viewport_screen_to_world(float x, float y, Vec3f* point, Vec3f* rotation) {
    float w = static_cast<float>(screen_width());
    float h = static_cast<float>(screen_height());
    if (sFieldOfView != sCachedFieldOfView || sNear != sCachedNear) {
        float half = math_deg_to_rad(sFieldOfView / 2.0f);
        // Depth divided by the focal length in pixels. With field of view 40, near 1 and height
        // 216 this is 501 / 296.7, about 1.69 units per pixel.
        sCachedUnitsPerPixel = (sNear + 500.0f) / ((h / 2.0f / sinf(half)) * cosf(half));
        sCachedFieldOfView = sFieldOfView;
        sCachedNear = sNear;
    }
    float g = sCachedUnitsPerPixel;
    Vec3f q = { (x - w / 2.0f) * g, (h / 2.0f - y) * g, -500.0f - sNear };
    vec3f_rotate_x_deg(&q, &q, sView.rotation.x);
    vec3f_rotate_y_deg(&q, &q, sView.rotation.y);
    vec3f_add(point, &q, &sView.position);
    *rotation = sView.rotation;
    return g;
}

float viewport_distance_to_cb(const Vec3f* p) {
    return vec3f_distance(p, &sView.position);
}

// A d larger than the distance carries p past the camera; a point already at the camera stays
// there, because a zero-length vector keeps its length.
void viewport_pull_point_toward(Vec3f* p, float d) {
    Vec3f toward;
    vec3f_sub(&toward, &sView.position, p);
    vec3f_set_length(&toward, d);
    vec3f_add(p, p, &toward);
}

// The step runs along positive z in view space while the view looks along negative z, so a
// positive d backs away from what is seen.
void viewport_move_forward(float d) {
    Vec3f step;
    vec3f_rotate_pitch_yaw_deg(&step, sView.rotation.x, sView.rotation.y, 0.0f, 0.0f, d);
    vec3f_add(&sView.position, &sView.position, &step);
}

float viewport_yaw_offset(float a) {
    return math_angle_wrap_360(a + sView.rotation.y + 90.0f);
}

// The remainder keeps the sign of the dividend, so negative results need 360 added: yaw 10 and a
// 350 give -340, then 20, which is left; yaw 10 and a 20 give 350, which is not. Equal angles
// count as left.
bool viewport_angle_on_left(float a) {
    int32_t d = math_trunc_i32(sView.rotation.y - a) % 360;
    if (d < 0) {
        d += 360;
    }
    return d < 180;
}
