// Collision shapes of models: sphere tests, point probes and placed spheres against a
// shape list written here byte by byte, and the check that refuses model data whose
// blocks leave the model.
#include "core1/mtxstack.h"
#include "core2/anim/bonepose.h"
#include "core2/model/modelrender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace model_collision_cases {

namespace {

// The fields stand in the order Bytes() writes them, and the tests fill them by position, so
// moving a field changes the meaning of the braces. rotation counts in units of 2 degrees, kind is
// the number a test can answer with, and bone is an index into the bone matrices, with -1 for a
// shape that rides on none.
struct BoxShape {
    int16_t min[3], max[3], centre[3];
    uint8_t rotation[3];
    uint8_t kind;
    int8_t bone;
};
// height is the full length, centred on centre: 40 reaches from z -20 to z 20 before any rotation.
struct CylinderShape {
    int16_t radius, height, centre[3];
    uint8_t rotation[3];
    uint8_t kind;
    int8_t bone;
};
// A sphere has no rotation, so its record is the shortest of the three: 12 bytes once written.
struct SphereShape {
    int16_t radius, centre[3];
    uint8_t kind;
    int8_t bone;
};

// Gathers shapes through chained calls and turns them into the byte block that the collision
// functions read. Shapes are grouped by type, so the order of calls matters within one type but
// not between types: a box added after two spheres is still written before them.
class ShapeWriter {
  public:
    explicit ShapeWriter(int16_t boundingRadius) : mBoundingRadius(boundingRadius) {}
    ShapeWriter& Box(const BoxShape& b) {
        mBoxes.push_back(b);
        return *this;
    }
    ShapeWriter& Cylinder(const CylinderShape& c) {
        mCylinders.push_back(c);
        return *this;
    }
    ShapeWriter& Sphere(const SphereShape& s) {
        mSpheres.push_back(s);
        return *this;
    }
    // The block starts with four 16-bit values: the box, cylinder and sphere counts, then the
    // bounding radius. The shapes follow without gaps, so a reader finds the first sphere by
    // skipping 24 bytes for each box and 16 for each cylinder. One sphere alone gives 8 + 12 = 20
    // bytes.
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out;
        Put16(out, static_cast<int16_t>(mBoxes.size()));
        Put16(out, static_cast<int16_t>(mCylinders.size()));
        Put16(out, static_cast<int16_t>(mSpheres.size()));
        Put16(out, mBoundingRadius);
        for (const BoxShape& b : mBoxes) {
            for (int16_t v : { b.min[0], b.min[1], b.min[2], b.max[0], b.max[1], b.max[2], b.centre[0], b.centre[1],
                               b.centre[2] }) {
                Put16(out, v);
            }
            // Nine 16-bit values and these six bytes make 24. The last zero is padding that keeps
            // the next record on an even offset.
            out.insert(out.end(), { b.rotation[0], b.rotation[1], b.rotation[2], b.kind,
                                    static_cast<uint8_t>(b.bone), 0 });
        }
        for (const CylinderShape& c : mCylinders) {
            for (int16_t v : { c.radius, c.height, c.centre[0], c.centre[1], c.centre[2] }) {
                Put16(out, v);
            }
            out.insert(out.end(), { c.rotation[0], c.rotation[1], c.rotation[2], c.kind,
                                    static_cast<uint8_t>(c.bone), 0 });
        }
        for (const SphereShape& s : mSpheres) {
            for (int16_t v : { s.radius, s.centre[0], s.centre[1], s.centre[2] }) {
                Put16(out, v);
            }
            // Two padding bytes bring the sphere record to 12, a multiple of 4.
            out.insert(out.end(), { s.kind, static_cast<uint8_t>(s.bone), 0, 0 });
        }
        return out;
    }

  private:
    // Writes the low byte first, whatever the byte order of the host. Negative values keep their
    // two's complement form: -10 becomes F6 FF.
    static void Put16(std::vector<uint8_t>& out, int16_t v) {
        out.push_back(static_cast<uint8_t>(v & 0xFF));
        out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    // In model units, before scaling. Zero switches the early rejection off, which is why most
    // lists here are built with ShapeWriter(0).
    int16_t mBoundingRadius;
    std::vector<BoxShape> mBoxes;
    std::vector<CylinderShape> mCylinders;
    std::vector<SphereShape> mSpheres;
};

const Vec3f kOrigin = { 0.0f, 0.0f, 0.0f };

// Returns the kind that was hit, or 0 for a miss. The defaults place the model unscaled and
// unturned at the origin with no bone matrices, so a test names just what it varies.
int32_t SphereTest(const std::vector<uint8_t>& list, const Vec3f& point, float radius, float scale = 1.0f,
             const Vec3f& position = kOrigin, const Vec3f* rotation = nullptr, AnimMtxList* matrices = nullptr) {
    // The normal is needed for the call but dropped here; the test that checks it calls
    // model_collision_hit directly.
    Vec3f normal = { 9.0f, 9.0f, 9.0f };
    return model_collision_test(list.data(), &position, rotation, scale, nullptr, matrices, &point, radius, &normal);
}

// Unlike SphereTest this asks about a bare point with no radius. A filter of 0 accepts any kind
// but 0.
int32_t Probe(const std::vector<uint8_t>& list, const Vec3f& point, int32_t filter) {
    return model_collision_probe(list.data(), &kOrigin, nullptr, 1.0f, nullptr, &point, filter);
}

TEST(ModelCollisionTest, BoundingRadiusRejectsBeforeAnyShape) {
    // A sphere that reaches everywhere would hit if it were tested.
    const auto list = ShapeWriter(100).Sphere({ 30000, { 0, 0, 0 }, 5, -1 }).Bytes();
    // The limit is the bounding radius times the scale plus the tested radius: 100 x 2 + 50 = 250.
    // A distance of 260 is refused although the shape itself would reach it, and 240 goes on to
    // the shape.
    EXPECT_EQ(SphereTest(list, { 260.0f, 0.0f, 0.0f }, 50.0f, 2.0f), 0);
    EXPECT_EQ(SphereTest(list, { 240.0f, 0.0f, 0.0f }, 50.0f, 2.0f), 5);
    // With a bounding radius of 0 the same sphere is found even at 2600 units, since nothing is
    // rejected early.
    EXPECT_EQ(SphereTest(ShapeWriter(0).Sphere({ 30000, { 0, 0, 0 }, 5, -1 }).Bytes(), { 2600.0f, 0.0f, 0.0f }, 50.0f, 2.0f),
              5);
}

TEST(ModelCollisionTest, SpheresScaleWithTheModelAndSetTheNormalOnAHit) {
    const auto list = ShapeWriter(0).Sphere({ 10, { 0, 0, 0 }, 4, -1 }).Bytes();
    const Vec3f at = { 100.0f, 0.0f, 0.0f };
    // Scale 2: the sphere reaches 20 world units from the model's position.
    EXPECT_EQ(SphereTest(list, { 119.0f, 0.0f, 0.0f }, 0.0f, 2.0f, at), 4);
    // The point is 21 units from the model's position, one more than the scaled radius, and the
    // tested radius of 0 adds nothing.
    EXPECT_EQ(SphereTest(list, { 121.0f, 0.0f, 0.0f }, 0.0f, 2.0f, at), 0);
    // Values no unit normal can hold, so the checks below fail if the hit leaves the normal
    // unwritten.
    Vec3f normal = { 9.0f, 9.0f, 9.0f };
    // The point lies along x from the centre, so a normal pointing away from the centre would be
    // (1, 0, 0). The expected one is straight up instead.
    const Vec3f near = { 105.0f, 0.0f, 0.0f };
    ASSERT_TRUE(model_collision_hit(list.data(), &at, nullptr, 1.0f, nullptr, &near, 1.0f, &normal));
    EXPECT_EQ(normal.x, 0.0f);
    EXPECT_EQ(normal.y, 1.0f);
    EXPECT_EQ(normal.z, 0.0f);
}

TEST(ModelCollisionTest, AKindZeroSphereEndsTheSpherePassButBoxesAreStillTested) {
    const auto list = ShapeWriter(0)
                          .Sphere({ 50, { 0, 0, 0 }, 0, -1 })
                          .Sphere({ 50, { 0, 0, 0 }, 7, -1 })
                          .Box({ { -10, -10, -10 }, { 10, 10, 10 }, { 0, 0, 0 }, { 0, 0, 0 }, 3, -1 })
                          .Bytes();
    // The point is inside the box and both spheres. The box gives the answer, so the kind-0 sphere
    // does not stop the whole test.
    EXPECT_EQ(SphereTest(list, { 0.0f, 0.0f, 0.0f }, 1.0f), 3);
    // Outside the box the kind-0 sphere still hides the sphere of kind 7.
    EXPECT_EQ(SphereTest(list, { 30.0f, 0.0f, 0.0f }, 1.0f), 0);
}

TEST(ModelCollisionTest, BoxesTurnAboutTheirCentre) {
    // A long box along x, turned 90 degrees about y (45 units of 2 degrees), lies
    // along z.
    const BoxShape box = { { -100, -5, -5 }, { 100, 5, 5 }, { 0, 0, 0 }, { 0, 45, 0 }, 2, -1 };
    const auto list = ShapeWriter(0).Box(box).Bytes();
    // At 80 along z the point is within the turned length of 100. The same distance along x is far
    // outside the half width of 5 plus the tested radius of 1, so an unturned box would swap the
    // two results.
    EXPECT_EQ(SphereTest(list, { 0.0f, 0.0f, 80.0f }, 1.0f), 2);
    EXPECT_EQ(SphereTest(list, { 80.0f, 0.0f, 0.0f }, 1.0f), 0);
}

TEST(ModelCollisionTest, CylindersRunAlongTheirZAxis) {
    const auto list = ShapeWriter(0).Cylinder({ 10, 40, { 0, 0, 0 }, { 0, 0, 0 }, 6, -1 }).Bytes();
    struct Case {
        Vec3f point;
        int32_t kind;
    };
    // Sideways the limit is 10 + 1 = 11, so 10.5 hits and 12 misses. Along the axis half the
    // height is 20, so 19 hits and 25 misses even with the tested radius added.
    for (const Case& c : { Case { { 0.0f, 0.0f, 19.0f }, 6 }, Case { { 0.0f, 0.0f, 25.0f }, 0 },
                           Case { { 10.5f, 0.0f, 0.0f }, 6 }, Case { { 12.0f, 0.0f, 0.0f }, 0 } }) {
        EXPECT_EQ(SphereTest(list, c.point, 1.0f), c.kind) << c.point.x << " " << c.point.z;
    }
}

TEST(ModelCollisionTest, ProbeIsStrictAndTakesOnlyTheFilteredKind) {
    const auto list = ShapeWriter(0)
                          .Box({ { -10, -10, -10 }, { 10, 10, 10 }, { 0, 0, 0 }, { 0, 0, 0 }, 2, -1 })
                          .Sphere({ 20, { 0, 0, 0 }, 3, -1 })
                          .Bytes();
    // Both shapes hold the origin, and with no filter the box comes first. Filter 3 passes over
    // the box and reaches the sphere, while 9 matches neither.
    EXPECT_EQ(Probe(list, { 0.0f, 0.0f, 0.0f }, 0), 2);
    EXPECT_EQ(Probe(list, { 0.0f, 0.0f, 0.0f }, 3), 3);
    EXPECT_EQ(Probe(list, { 0.0f, 0.0f, 0.0f }, 9), 0);
    const auto boxOnly = ShapeWriter(0)
                             .Box({ { -10, -10, -10 }, { 10, 10, 10 }, { 0, 0, 0 }, { 0, 0, 0 }, 2, -1 })
                             .Bytes();
    // A point exactly on a face counts as outside; 9.9 is the nearest case tested that counts as
    // inside.
    EXPECT_EQ(Probe(boxOnly, { 10.0f, 0.0f, 0.0f }, 0), 0);
    EXPECT_EQ(Probe(boxOnly, { 9.9f, 0.0f, 0.0f }, 0), 2);
    const auto kindZero = ShapeWriter(0)
                              .Box({ { -10, -10, -10 }, { 10, 10, 10 }, { 0, 0, 0 }, { 0, 0, 0 }, 0, -1 })
                              .Bytes();
    // Kind 0 cannot be told from a miss in the returned value, and a filter of 0 does not select
    // it.
    EXPECT_EQ(Probe(kindZero, { 0.0f, 0.0f, 0.0f }, 0), 0);
}

TEST(ModelCollisionTest, PlacedSpheresAndTheCountLimit) {
    const auto list = ShapeWriter(0).Sphere({ 10, { 5, 0, 0 }, 1, -1 }).Sphere({ 30, { 0, 8, 0 }, 1, -1 }).Bytes();
    const Vec3f at = { 100.0f, 0.0f, 0.0f };
    Vec3f centre;
    float radius = 0.0f;
    // Index 1 is the second sphere. Its centre offset of 8 is doubled by the scale to 16 and the
    // model's position supplies x 100, while the radius comes back as 15 for a stored 30.
    ASSERT_TRUE(model_collision_sphere_get(list.data(), 1, &at, nullptr, 2.0f, nullptr, &centre, &radius));
    EXPECT_FLOAT_EQ(centre.x, 100.0f);
    EXPECT_FLOAT_EQ(centre.y, 16.0f);
    EXPECT_FLOAT_EQ(radius, 15.0f);
    // Valid indexes run from 0 to the count less one, so 2 is refused for two spheres, as is -1.
    EXPECT_FALSE(model_collision_sphere_get(list.data(), 2, &at, nullptr, 2.0f, nullptr, &centre, &radius));
    EXPECT_FALSE(model_collision_sphere_get(list.data(), -1, &at, nullptr, 2.0f, nullptr, &centre, &radius));
}

TEST(ModelCollisionTest, ShapesRideOnTheirBonesAndBoxesAnswerOne) {
    // The smallest bone table: a header and one zeroed bone. The header's count must be set before
    // the call below, which takes the table to make the matrix list.
    std::vector<uint8_t> table(sizeof(QZAnimHeader) + sizeof(QZBone), 0);
    reinterpret_cast<QZAnimHeader*>(table.data())->count = 1;
    AnimMtxList* matrices = nullptr;
    anim_mtx_list_identity(&matrices, reinterpret_cast<const QZAnimHeader*>(table.data()));
    ASSERT_NE(matrices, nullptr);
    // Bone 0 carries its shapes 100 units along x.
    matrices->matrices[0].m[12] = 100.0f;

    const auto box = ShapeWriter(0)
                         .Box({ { -10, -10, -10 }, { 10, 10, 10 }, { 0, 0, 0 }, { 0, 0, 0 }, 6, 0 })
                         .Bytes();
    // A box on a bone answers 1 rather than its kind 6. The second point of each pair is where the
    // shape would be if the bone were ignored, so it has to miss.
    EXPECT_EQ(SphereTest(box, { 100.0f, 0.0f, 0.0f }, 1.0f, 1.0f, kOrigin, nullptr, matrices), 1);
    EXPECT_EQ(SphereTest(box, { 0.0f, 0.0f, 0.0f }, 1.0f, 1.0f, kOrigin, nullptr, matrices), 0);

    const auto cylinder = ShapeWriter(0).Cylinder({ 10, 40, { 0, 0, 0 }, { 0, 0, 0 }, 5, 0 }).Bytes();
    // Measured from the bone, the point is 5 from the axis and 10 along it, inside radius 10 and
    // half height 20. A cylinder keeps its kind on a bone, and so does the sphere below.
    EXPECT_EQ(SphereTest(cylinder, { 105.0f, 0.0f, 10.0f }, 1.0f, 1.0f, kOrigin, nullptr, matrices), 5);
    EXPECT_EQ(SphereTest(cylinder, { 5.0f, 0.0f, 10.0f }, 1.0f, 1.0f, kOrigin, nullptr, matrices), 0);

    const auto sphere = ShapeWriter(0).Sphere({ 10, { 0, 0, 0 }, 8, 0 }).Bytes();
    EXPECT_EQ(SphereTest(sphere, { 95.0f, 0.0f, 0.0f }, 1.0f, 1.0f, kOrigin, nullptr, matrices), 8);
    EXPECT_EQ(SphereTest(sphere, { 0.0f, 0.0f, 0.0f }, 1.0f, 1.0f, kOrigin, nullptr, matrices), 0);
    anim_mtx_list_free(matrices);
}

TEST(ModelCollisionTest, TheTestsLeaveTheMatrixStackReset) {
    const auto list = ShapeWriter(0).Box({ { -10, -10, -10 }, { 10, 10, 10 }, { 0, 0, 0 }, { 0, 4, 0 }, 2, -1 }).Bytes();
    const Vec3f rotation = { 10.0f, 20.0f, 30.0f };
    // The result does not matter here. A turned box, a scale, a position and a model rotation are
    // used together so that the test has transforms to undo.
    SphereTest(list, { 0.0f, 0.0f, 0.0f }, 1.0f, 3.0f, { 5.0f, 5.0f, 5.0f }, &rotation);
    float m[16];
    mtxstack_get(m);
    for (int i = 0; i < 16; i++) {
        // Indexes 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix, so this expects the
        // identity.
        EXPECT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    }
}

// A 48-byte header whose shape block (offset 20) and vertex block (offset 16) follow.
std::vector<uint8_t> ModelWith(const std::vector<uint8_t>& shapes, uint16_t vertexCount, size_t vertexBytes) {
    std::vector<uint8_t> model(48, 0);
    // Block offsets count from the start of the model, so the shapes sit directly after the
    // header.
    const uint32_t shapeAt = 48;
    std::memcpy(model.data() + 20, &shapeAt, 4);
    model.insert(model.end(), shapes.begin(), shapes.end());
    const auto vertexAt = static_cast<uint32_t>(model.size());
    std::memcpy(model.data() + 16, &vertexAt, 4);
    // The vertex block has a 24-byte header of its own with the count at offset 20. vertexCount
    // and vertexBytes are separate so that a test can claim more vertices than it stores.
    std::vector<uint8_t> vertices(24 + vertexBytes, 0);
    std::memcpy(vertices.data() + 20, &vertexCount, 2);
    model.insert(model.end(), vertices.begin(), vertices.end());
    return model;
}

TEST(ModelCollisionTest, ModelDataWhoseBlocksLeaveTheModelIsRefused) {
    const auto shapes = ShapeWriter(0).Sphere({ 10, { 0, 0, 0 }, 1, -1 }).Bytes();
    auto good = ModelWith(shapes, 2, 48);
    EXPECT_TRUE(model_layout_check(good.data(), static_cast<int32_t>(good.size())));
    // The shape counts claim more spheres than the bytes hold.
    auto shapesCut = ModelWith(shapes, 0, 0);
    const uint16_t spheres = 5;
    // The sphere count is the third 16-bit value of the shape block, hence + 4. Five spheres need
    // 8 + 60 = 68 bytes, but only 44 follow the model header. The vertex count is 0 so that the
    // shapes alone cause the refusal.
    std::memcpy(shapesCut.data() + 48 + 4, &spheres, 2);
    EXPECT_FALSE(model_layout_check(shapesCut.data(), static_cast<int32_t>(shapesCut.size())));
    // More vertices than the block holds.
    auto verticesCut = ModelWith(shapes, 3, 48);
    // 48 bytes are enough for two vertices, as the good model shows, but not for three.
    EXPECT_FALSE(model_layout_check(verticesCut.data(), static_cast<int32_t>(verticesCut.size())));
    // A block offset beyond the end, and a negative one.
    for (int32_t offset : { static_cast<int32_t>(good.size()), -8, 12 }) {
        auto outside = good;
        std::memcpy(outside.data() + 36, &offset, 4);
        EXPECT_FALSE(model_layout_check(outside.data(), static_cast<int32_t>(outside.size()))) << offset;
    }
    // The contents are good, but a stated size of 40 is less than the header needs.
    EXPECT_FALSE(model_layout_check(good.data(), 40));
}

} // namespace

}  // namespace model_collision_cases
