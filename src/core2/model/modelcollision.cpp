// Collision shapes of a model: boxes, cylinders and spheres in model units, tested
// against a sphere or a point of the world with the model placed by position,
// rotation, uniform scale and pivot; shapes may ride on bones.
#include "core1/mtxstack.h"
#include "core2/anim/bonepose.h"
#include "core2/model/modelrender_internal.h"

#include <cmath>

using modelrender::Read;

namespace {

// A byte angle is doubled when read, so 45 becomes 90 and the largest byte, 255, becomes 510.
constexpr float kRotationUnit = 2.0f;
// Three 16-bit counts at offsets 0, 2 and 4 and the 16-bit bounding radius at 6 fill these 8
// bytes.
constexpr uint32_t kListHeader = 8;
// The strides must match the offsets read by BoxAt, CylinderAt and SphereAt, since each later
// shape, and each later kind, is found by multiplying them out.
constexpr uint32_t kBoxSize = 24;
constexpr uint32_t kCylinderSize = 16;
constexpr uint32_t kSphereSize = 12;

// min and max are corners in model coordinates, not offsets from centre; centre is only the point
// the box turns about. A kind of 0 marks a shape that reports no hit, and bone matters only to
// TestOnBones.
struct Box {
    Vec3f min, max, centre, rotation;
    int32_t kind, bone;
};
// In its own frame the cylinder lies along z, with its middle at the origin, and reaches height /
// 2 each way.
struct Cylinder {
    float radius, height;
    Vec3f centre, rotation;
    int32_t kind, bone;
};
struct Sphere {
    float radius;
    Vec3f centre;
    int32_t kind, bone;
};

// The list: counts of boxes, cylinders and spheres and the bounding radius, then the
// shapes of each kind in that order.
struct ShapeList {
    // Borrowed, not copied: shapes are decoded from these bytes on demand, so the buffer must
    // outlive the ShapeList.
    const uint8_t* base;
    uint16_t boxes, cylinders, spheres;
    // Read as signed; zero or less turns off the early distance test in model_collision_test.
    float boundingRadius;

    // Reads the header at once, so the pointer must be non-null and hold at least 8 bytes before
    // this runs.
    explicit ShapeList(const void* list)
        : base(static_cast<const uint8_t*>(list)), boxes(Read<uint16_t>(list, 0)),
          cylinders(Read<uint16_t>(list, 2)), spheres(Read<uint16_t>(list, 4)),
          boundingRadius(Read<int16_t>(list, 6)) {}

    Vec3f Vec(uint32_t at) const {
        return { static_cast<float>(Read<int16_t>(base, at)), static_cast<float>(Read<int16_t>(base, at + 2)),
                 static_cast<float>(Read<int16_t>(base, at + 4)) };
    }
    Vec3f Angles(uint32_t at) const {
        return { Read<uint8_t>(base, at) * kRotationUnit, Read<uint8_t>(base, at + 1) * kRotationUnit,
                 Read<uint8_t>(base, at + 2) * kRotationUnit };
    }
    // n is not range-checked here; the loops keep it below the count. Box 2 starts at 8 + 24 * 2 =
    // 56.
    Box BoxAt(int32_t n) const {
        const uint32_t at = kListHeader + kBoxSize * static_cast<uint32_t>(n);
        return { Vec(at), Vec(at + 6), Vec(at + 12), Angles(at + 18), Read<uint8_t>(base, at + 21),
                 Read<int8_t>(base, at + 22) };
    }
    // Cylinders follow the last box, so with 2 boxes cylinder 1 starts at 8 + 48 + 16 = 72.
    Cylinder CylinderAt(int32_t n) const {
        const uint32_t at = kListHeader + kBoxSize * boxes + kCylinderSize * static_cast<uint32_t>(n);
        return { static_cast<float>(Read<int16_t>(base, at)), static_cast<float>(Read<int16_t>(base, at + 2)),
                 Vec(at + 4), Angles(at + 10), Read<uint8_t>(base, at + 13), Read<int8_t>(base, at + 14) };
    }
    // Spheres come after both other kinds: with 2 boxes and 3 cylinders, sphere 0 starts at 8 + 48
    // + 48 = 104.
    Sphere SphereAt(int32_t n) const {
        const uint32_t at =
            kListHeader + kBoxSize * boxes + kCylinderSize * cylinders + kSphereSize * static_cast<uint32_t>(n);
        return { static_cast<float>(Read<int16_t>(base, at)), Vec(at + 2), Read<uint8_t>(base, at + 8),
                 Read<int8_t>(base, at + 9) };
    }
};

Vec3f Sub(const Vec3f& a, const Vec3f& b) {
    return { a.x - b.x, a.y - b.y, a.z - b.z };
}
float Length(const Vec3f& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
Vec3f Normalised(const Vec3f& v) {
    Vec3f out = v;
    vec3f_normalize(&out);
    return out;
}

// The world point in model space (the stack is left holding the inverse placement).
Vec3f ToModel(const Vec3f* position, const Vec3f* rotation, float scale, const Vec3f* pivot, const Vec3f* point) {
    // The reset drops whatever the matrix stack held, so a caller that still needs a matrix from
    // it must copy it first.
    mtxstack_reset();
    mtxstack_apply_inverse_trs(position, rotation, scale, pivot);
    Vec3f p;
    mtxstack_transform_point(&p, point);
    return p;
}

// p brought into a shape's frame: the inverse rotation about the centre (boxes) or
// the inverse of the move to the centre and the rotation (cylinders).
Vec3f InFrame(void (*inverse)(const Vec3f*, const Vec3f*), const Vec3f& centre, const Vec3f& rotation,
              const Vec3f& p) {
    // This also clears the stack, which is why p has to be fully computed before a shape is
    // tested.
    mtxstack_reset();
    inverse(&centre, &rotation);
    Vec3f q;
    mtxstack_transform_point(&q, &p);
    return q;
}
// Turning about the centre leaves the centre where it was, so the result can be compared directly
// with box.min and box.max.
Vec3f InBoxFrame(const Box& box, const Vec3f& p) {
    return InFrame(mtxstack_inverse_rotate_about_point, box.centre, box.rotation, p);
}
// Here the centre moves to the origin, which is why CylinderHolds measures from zero along z and
// around it.
Vec3f InCylinderFrame(const Cylinder& cylinder, const Vec3f& p) {
    return InFrame(mtxstack_inverse_translate_rotate, cylinder.centre, cylinder.rotation, p);
}

bool BoxHolds(const Box& box, const Vec3f& q, float r) {
    return box.min.x < q.x + r && box.max.x > q.x - r && box.min.y < q.y + r && box.max.y > q.y - r &&
           box.min.z < q.z + r && box.max.z > q.z - r;
}
// Both ends move out by r and the radius grows by r; comparing squares saves a root. With radius 3
// and r = 2, q.x = 3 and q.y = 4 give 25 < 25, so touching is a miss.
bool CylinderHolds(const Cylinder& cylinder, const Vec3f& q, float r) {
    const float reach = cylinder.radius + r;
    return q.z - r < cylinder.height / 2 && q.z + r > -cylinder.height / 2 && q.x * q.x + q.y * q.y < reach * reach;
}

// Shapes fixed in model space.
int32_t TestStill(const ShapeList& list, const Vec3f& p, float r) {
    for (int32_t n = 0; n < list.spheres; n++) {
        const Sphere sphere = list.SphereAt(n);
        if (Length(Sub(p, sphere.centre)) < r + sphere.radius) {
            if (sphere.kind != 0) {
                return sphere.kind;
            }
            // A hit on a sphere of kind 0 ends the search among spheres only; boxes and cylinders
            // are still tried.
            break;
        }
    }
    for (int32_t n = 0; n < list.boxes; n++) {
        const Box box = list.BoxAt(n);
        if (BoxHolds(box, InBoxFrame(box, p), r)) {
            if (box.kind != 0) {
                return box.kind;
            }
            break;
        }
    }
    for (int32_t n = 0; n < list.cylinders; n++) {
        const Cylinder cylinder = list.CylinderAt(n);
        if (CylinderHolds(cylinder, InCylinderFrame(cylinder, p), r)) {
            return cylinder.kind;
        }
    }
    return 0;
}

// The stack holds world x bone matrix.
void PushOnBone(const MtxF& world, AnimMtxList* matrices, int32_t bone) {
    mtxstack_load(&world);
    mtxstack_push_multiply(animMtxList_get(matrices, bone));
}

// Uses the matrix on top of the stack at the time of the call, so it gives bone or world points
// depending on what was loaded before.
Vec3f Transformed(const Vec3f& v) {
    Vec3f out;
    mtxstack_transform_point(&out, &v);
    return out;
}

// Shapes riding on bones; world is the model's placement, P the world point, p the
// point in model space.
int32_t TestOnBones(const ShapeList& list, const MtxF& world, AnimMtxList* matrices, const Vec3f& P, const Vec3f& p,
                    float r, float radius) {
    // Only the bone's matrix is loaded here, so spheres are compared in model space with p and r,
    // while boxes and cylinders below are compared in the world with P and radius. Mixing the two
    // pairs would be wrong by the model's scale.
    for (int32_t n = 0; n < list.spheres; n++) {
        const Sphere sphere = list.SphereAt(n);
        mtxstack_load(animMtxList_get(matrices, sphere.bone));
        const Vec3f centre = Transformed(sphere.centre);
        // A second point one radius along x measures the radius after the bone's own scaling: 5
        // under a bone that doubles sizes becomes 10.
        const Vec3f edge = Transformed({ sphere.centre.x + sphere.radius, sphere.centre.y, sphere.centre.z });
        if (Length(Sub(centre, edge)) + r >= Length(Sub(centre, p))) {
            if (sphere.kind != 0) {
                return sphere.kind;
            }
            break;
        }
    }
    for (int32_t n = 0; n < list.boxes; n++) {
        const Box box = list.BoxAt(n);
        PushOnBone(world, matrices, box.bone);
        mtxstack_rotate_about_point(&box.centre, &box.rotation);
        const Vec3f g = Transformed(box.min);
        // Each of these corners differs from box.min along one axis only, so together with g they
        // give the three edge directions of the placed box.
        const Vec3f corners[3] = { Transformed({ box.min.x, box.min.y, box.max.z }),
                                   Transformed({ box.max.x, box.min.y, box.min.z }),
                                   Transformed({ box.min.x, box.max.y, box.min.z }) };
        mtxstack_pop();
        bool inside = true;
        for (const Vec3f& corner : corners) {
            // The axis points from the far corner towards g. The first product is how far P lies
            // beyond g's face, the negated second how far beyond the opposite one. With g at 0 and
            // the corner at 10, P at 12 gives -12 and 2, so it is inside only if radius exceeds 2.
            const Vec3f axis = Normalised(Sub(g, corner));
            const Vec3f fromG = Sub(P, g);
            const Vec3f fromCorner = Sub(P, corner);
            inside = inside && vec3f_dot(&axis, &fromG) < radius && -vec3f_dot(&axis, &fromCorner) < radius;
        }
        if (inside) {
            return 1;
        }
    }
    for (int32_t n = 0; n < list.cylinders; n++) {
        const Cylinder cylinder = list.CylinderAt(n);
        PushOnBone(world, matrices, cylinder.bone);
        mtxstack_translate_rotate(&cylinder.centre, &cylinder.rotation);
        const float half = cylinder.height / 2;
        const Vec3f e = Transformed({ 0.0f, 0.0f, -half });
        const Vec3f d = Transformed({ 0.0f, 0.0f, half });
        // A rim point in the plane of e; its distance from e is the cylinder's radius with bone
        // and model scale included.
        const Vec3f radial = Transformed({ cylinder.radius, 0.0f, -half });
        mtxstack_pop();
        const Vec3f axis = Normalised(Sub(e, d));
        const Vec3f fromE = Sub(P, e);
        const Vec3f fromD = Sub(P, d);
        // t is the signed distance of P beyond the end e, and foot is P projected on the axis
        // line. With e at z = -5 and d at z = 5 the axis is (0, 0, -1), so P at z = -7 gives t =
        // 2.
        const float t = vec3f_dot(&axis, &fromE);
        const Vec3f foot = { e.x + axis.x * t, e.y + axis.y * t, e.z + axis.z * t };
        if (t <= radius && -vec3f_dot(&axis, &fromD) <= radius &&
            Length(Sub(P, foot)) - radius <= Length(Sub(radial, e))) {
            return cylinder.kind;
        }
    }
    return 0;
}

} // namespace

// Returns 0 for no hit. With matrices the shapes follow their bones; without them they are tested
// at rest.
int32_t model_collision_test(const void* list, const Vec3f* position, const Vec3f* rotation, float scale,
                             const Vec3f* pivot, AnimMtxList* matrices, const Vec3f* point, float radius,
                             Vec3f* normal) {
    // A zero scale has to be turned away because the radius is divided by it below.
    if (list == nullptr || scale == 0.0f) {
        return 0;
    }
    const ShapeList shapes(list);
    // Cheap rejection in world units around position: a bounding radius of 100 at scale 2 and a
    // test radius of 10 skips points more than 210 away.
    if (shapes.boundingRadius > 0.0f &&
        vec3f_distance(point, position) > shapes.boundingRadius * scale + radius) {
        return 0;
    }
    int32_t kind;
    if (matrices == nullptr) {
        const Vec3f p = ToModel(position, rotation, scale, pivot, point);
        kind = TestStill(shapes, p, radius / scale);
    } else {
        mtxstack_reset();
        mtxstack_apply_trs(position, rotation, scale, pivot);
        // Must be copied before ToModel, which resets the stack and leaves the inverse placement
        // there.
        const MtxF world = *mtxstack_current();
        const Vec3f p = ToModel(position, rotation, scale, pivot, point);
        kind = TestOnBones(shapes, world, matrices, *point, p, radius / scale, radius);
    }
    // Done after either path, so callers find a reset stack and not what they had on it, unless an
    // early return was taken.
    mtxstack_reset();
    if (kind != 0 && normal != nullptr) {
        // The same upward vector is given for every hit; on a miss the caller's normal is left
        // untouched.
        vec3f_set(normal, 0.0f, 1.0f, 0.0f);
    }
    return kind;
}

bool model_collision_hit(const void* list, const Vec3f* position, const Vec3f* rotation, float scale,
                         const Vec3f* pivot, const Vec3f* point, float radius, Vec3f* normal) {
    return model_collision_test(list, position, rotation, scale, pivot, nullptr, point, radius, normal) != 0;
}

// Tests a bare point with no radius and tries boxes, then cylinders, then spheres, a different
// order from model_collision_test, so overlapping shapes can give different answers.
int32_t model_collision_probe(const void* list, const Vec3f* position, const Vec3f* rotation, float scale,
                              const Vec3f* pivot, const Vec3f* point, int32_t filter) {
    if (list == nullptr || scale == 0.0f) {
        return 0;
    }
    const ShapeList shapes(list);
    const Vec3f p = ToModel(position, rotation, scale, pivot, point);
    // A filter of 0 accepts any non-zero kind; shapes of kind 0 are passed over and never stop the
    // search.
    const auto wanted = [filter](int32_t kind) { return kind != 0 && (filter == 0 || kind == filter); };
    int32_t kind = 0;
    for (int32_t n = 0; kind == 0 && n < shapes.boxes; n++) {
        const Box box = shapes.BoxAt(n);
        const Vec3f q = InBoxFrame(box, p);
        if (wanted(box.kind) && box.min.x < q.x && q.x < box.max.x && box.min.y < q.y && q.y < box.max.y &&
            box.min.z < q.z && q.z < box.max.z) {
            kind = box.kind;
        }
    }
    for (int32_t n = 0; kind == 0 && n < shapes.cylinders; n++) {
        const Cylinder cylinder = shapes.CylinderAt(n);
        const Vec3f q = InCylinderFrame(cylinder, p);
        if (wanted(cylinder.kind) && std::fabs(q.z) < cylinder.height / 2 &&
            q.x * q.x + q.y * q.y < cylinder.radius * cylinder.radius) {
            kind = cylinder.kind;
        }
    }
    for (int32_t n = 0; kind == 0 && n < shapes.spheres; n++) {
        const Sphere sphere = shapes.SphereAt(n);
        if (wanted(sphere.kind) && sphere.radius > Length(Sub(p, sphere.centre))) {
            kind = sphere.kind;
        }
    }
    mtxstack_reset();
    return kind;
}

bool model_collision_sphere_get(const void* list, int32_t n, const Vec3f* position, const Vec3f* rotation,
                                float scale, const Vec3f* pivot, Vec3f* centre, float* radius) {
    // The null test must come first, since building the ShapeList reads the header. On false
    // neither output is written.
    if (list == nullptr || n < 0 || n >= ShapeList(list).spheres || scale == 0.0f) {
        return false;
    }
    const Sphere sphere = ShapeList(list).SphereAt(n);
    mtxstack_reset();
    mtxstack_apply_trs(position, rotation, scale, pivot);
    mtxstack_transform_point(centre, &sphere.centre);
    mtxstack_reset();
    *radius = sphere.radius / scale;
    return true;
}

// room is in bytes. The header must fit before its counts can be read.
bool model_collision_list_fits(const void* list, int32_t room) {
    if (room < static_cast<int32_t>(kListHeader)) {
        return false;
    }
    const ShapeList shapes(list);
    // One box, two cylinders and one sphere need 8 + 24 + 32 + 12 = 76 bytes, and a room of
    // exactly 76 is accepted.
    const int64_t size = kListHeader + int64_t { kBoxSize } * shapes.boxes +
                         int64_t { kCylinderSize } * shapes.cylinders + int64_t { kSphereSize } * shapes.spheres;
    return size <= room;
}
