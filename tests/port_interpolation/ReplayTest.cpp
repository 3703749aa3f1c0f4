// The interpolation cache and replay: pairing, blending, flips, jumps, sprites,
// transforms, follow-camera matrices and vertex positions.
#include "RecordingFixtures.h"
#include "core1/mtx.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace replay_test {

namespace {

using qztest::ReplayBench;
using qztest::Translation;
using qztest::TurnAboutZ;
using Draw = std::function<void(FrameInterpolationRecorder&)>;

// Only the addresses of these matter: the result map is keyed by the destination a record was
// given.
Mtx gTarget;
Mtx gOther;
const float kOne[3] = { 1, 1, 1 };

Draw Matrix(const MtxF& m, Mtx* target = &gTarget) {
    // The matrix is captured by value, because a caller may keep the callback longer than the
    // temporary it passed in.
    return [m, target](FrameInterpolationRecorder& r) { r.RecordMatrix(target, &m); };
}

Draw Camera(float x, float y, float z) {
    return [=](FrameInterpolationRecorder& r) {
        const float position[3] = { x, y, z };
        r.RecordCamera(position);
    };
}

// Runs a before b, an order that counts when one marks a cut and the other records a camera.
Draw Both(Draw a, Draw b) {
    return [=](FrameInterpolationRecorder& r) {
        a(r);
        b(r);
    };
}

Draw Sprite(int32_t mode, std::array<float, 3> position, float angle = 0.0f, Mtx* target = &gTarget) {
    return [=](FrameInterpolationRecorder& r) {
        r.RecordSprite(mode, target, position.data(), kOne, angle, 0, 0, nullptr, 0);
    };
}

void ExpectMatrixNear(const MtxF& actual, const MtxF& expected, const char* what) {
    for (int e = 0; e < 16; e++) {
        EXPECT_NEAR(actual.m[e], expected.m[e], 1e-5f) << what << " element " << e;
    }
}

// The expected matrix comes from FrameInterpolation_SpriteMatrix, so the tests that use it check
// which values are blended. The matrix layout itself is checked against literals in
// BuildsThePlacementMatrix.
MtxF SpriteAt(std::array<float, 3> position, float angle = 0.0f) {
    InterpSpriteRecord sprite {};
    sprite.position = position;
    sprite.scale = { 1, 1, 1 };
    sprite.rotation = { angle, 0, 0 };
    MtxF m;
    FrameInterpolation_SpriteMatrix(sprite, &m);
    return m;
}

// The result is the previous angle plus a share of the shorter turn and is not wrapped: 350 to 10
// is +20, so half way is 360. An exact half turn goes backward, 0 to 180 giving -90. At fraction 1
// the answer may be a full turn away from the current angle, as -90 is from 270.
TEST(AngleBlend, TurnsTheShorterWay) {
    const struct {
        float previous;
        float current;
        float fraction;
        float blended;
    } cases[] = {
        { 350, 10, 0.5f, 360 }, { 10, 350, 0.5f, 0 }, { 0, 90, 0.5f, 45 },     { 170, -170, 0.5f, 180 },
        { 0, 180, 0.5f, -90 },  { 90, 90, 0.7f, 90 }, { -720, 0, 0.5f, -720 }, { 0, 270, 1.0f, -90 },
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(FrameInterpolation_BlendAngle(c.previous, c.current, c.fraction), c.blended)
            << c.previous << " -> " << c.current << " at " << c.fraction;
    }
}

TEST(MatrixReplay, AnUnchangedMatrixIsLeftToTheGame) {
    ReplayBench bench;
    bench.Pair(Matrix(Translation(1, 2, 3)), Matrix(Translation(1, 2, 3)));
    EXPECT_TRUE(bench.Frame(0.5f).empty());
    // An empty map alone does not tell an unchanged matrix from a cache that could not be used, so
    // both states are checked too.
    EXPECT_TRUE(bench.replay.IsBuilt());
    EXPECT_TRUE(bench.replay.IsValid());
    EXPECT_TRUE(bench.replay.Cache().matrices.empty());
}

TEST(MatrixReplay, AMovedMatrixIsBlendedElementByElement) {
    ReplayBench bench;
    bench.Pair(Matrix(Translation(0, 0, 0)), Matrix(Translation(8, -4, 2)));
    // Fraction 0 stands for the previous tick's matrix and still needs an entry, since without one
    // the game's own current matrix would be drawn.
    for (float fraction : { 0.0f, 0.25f, 0.5f, 0.99f }) {
        const auto map = bench.Frame(fraction);
        ASSERT_EQ(map.size(), 1u);
        ExpectMatrixNear(map.at(&gTarget), Translation(8 * fraction, -4 * fraction, 2 * fraction), "blend");
    }
}

// Past 90 degrees a row points away from its old direction: the cosine is about 0.17 at 80 and
// -0.17 at 100. Blending elements across a large turn would shrink the row on the way, down to
// nothing half way through 180. Such a matrix shows its current values at each fraction, even 0.
TEST(MatrixReplay, ABasisRowTurnedPastNinetyDegreesIsDrawnAsRecorded) {
    const struct {
        float turn;
        bool flipped;
    } cases[] = { { 80, false }, { 100, true }, { 180, true }, { -120, true } };
    for (const auto& c : cases) {
        ReplayBench bench;
        const MtxF current = TurnAboutZ(c.turn, 5, 0, 0);
        bench.Pair(Matrix(TurnAboutZ(0, 0, 0, 0)), Matrix(current));
        for (float fraction : { 0.0f, 0.3f, 0.9f }) {
            const MtxF drawn = bench.Frame(fraction).at(&gTarget);
            const bool asRecorded = std::memcmp(&drawn, &current, sizeof(MtxF)) == 0;
            EXPECT_EQ(asRecorded, c.flipped || fraction == 1.0f) << c.turn << " at " << fraction;
        }
    }
}

TEST(MatrixReplay, SkippedAndRepeatedMatricesAreDrawnAsRecorded) {
    const Draw skipped = [](FrameInterpolationRecorder& r) {
        r.BeginSkipMatrices();
        const MtxF m = Translation(static_cast<float>(r.Slot(r.CurrentSlotIndex()).sequence.load()), 0, 0);
        r.RecordMatrix(&gTarget, &m);
        r.EndSkipMatrices();
    };
    const Draw repeated = [](FrameInterpolationRecorder& r) {
        const MtxF m = Translation(static_cast<float>(r.Slot(r.CurrentSlotIndex()).sequence.load()), 0, 0);
        static const char kName[] = "twice";
        for (Mtx* target : { &gTarget, &gOther }) {
            // Both targets are recorded under the same name and key, so their records collide and
            // neither has a sure partner.
            r.OpenChild(kName, 1);
            r.RecordMatrix(target, &m);
            r.CloseChild();
        }
    };
    for (const Draw& draw : { skipped, repeated }) {
        ReplayBench bench;
        bench.Pair(draw, draw);
        EXPECT_TRUE(bench.Frame(0.5f).empty());
    }
}

TEST(MatrixReplay, AMatrixWithoutPartnerIsDrawnAsRecorded) {
    ReplayBench bench;
    bench.Pair([](FrameInterpolationRecorder&) {}, Matrix(Translation(1, 0, 0)));
    EXPECT_TRUE(bench.Frame(0.5f).empty());
}

TEST(CameraReplay, AFollowCameraMatrixKeepsItsWorldPlace) {
    const auto followed = [](float x) {
        return [x](FrameInterpolationRecorder& r) {
            r.BeginSkipAll();
            const MtxF m = Translation(x, 0, 0);
            r.RecordMatrix(&gTarget, &m);
            r.EndSkipAll();
        };
    };
    ReplayBench bench;
    bench.Pair(Both(Camera(0, 0, 0), followed(3)), Both(Camera(10, 0, -20), followed(3)));
    const auto map = bench.Frame(0.25f);
    ASSERT_EQ(map.size(), 1u);
    // At 0.25 the blended camera stands at (2.5, 0, -5). The matrix is shifted by the rest of the
    // camera's way, (7.5, 0, -15), so its x is 10.5 and its world place 2.5 + 10.5 = 13, the same
    // as 10 + 3 in the current tick.
    ExpectMatrixNear(map.at(&gTarget), Translation(3 + 10 * 0.75f, 0, -20 * 0.75f), "follow");

    ReplayBench still;
    still.Pair(Both(Camera(1, 2, 3), followed(3)), Both(Camera(1, 2, 3), followed(4)));
    EXPECT_TRUE(still.Frame(0.25f).empty()) << "without camera motion nothing follows";
}

TEST(CameraReplay, ACutDrawsEveryFrameAsRecorded) {
    const struct {
        float move;
        bool cut;
    } cases[] = { { 1000.5f, true }, { 999.0f, false } };
    for (const auto& c : cases) {
        ReplayBench bench;
        // The matrix moves in both cases and would normally get an entry, so an empty map can only
        // come from the cut. The camera's jump of 1000.5 counts as one, 999 does not.
        bench.Pair(Both(Camera(0, 0, 0), Matrix(Translation(0, 0, 0))),
                   Both(Camera(0, c.move, 0), Matrix(Translation(1, 0, 0))));
        for (float fraction : { 0.0f, 0.5f }) {
            EXPECT_EQ(bench.Frame(fraction).empty(), c.cut) << c.move;
        }
    }
}

TEST(CameraReplay, ATickMarkedAsACutIsDrawnAsRecordedWhereverTheCameraIs) {
    const Draw marked = [](FrameInterpolationRecorder& r) { r.ClearCurrentCameraFlag(); };
    for (const bool cut : { true, false }) {
        ReplayBench bench;
        const Draw current = Both(Camera(0, 10, 0), Matrix(Translation(1, 0, 0)));
        // The mark comes before the camera in the same tick, and RecordCamera does not take it
        // back. The camera moves only 10, so its distance alone would not make this a cut.
        bench.Pair(Both(Camera(0, 0, 0), Matrix(Translation(0, 0, 0))),
                   cut ? Both(marked, current) : current);
        EXPECT_EQ(bench.Frame(0.5f).empty(), cut) << "a camera recorded after the mark keeps the cut";
    }
}

TEST(CacheBuild, NeedsAValidPreviousRecordingAndTheInterpolateFlag) {
    const Draw before = Matrix(Translation(0, 0, 0));
    const Draw after = Matrix(Translation(1, 0, 0));

    ReplayBench off;
    off.Pair(before, after, false);
    EXPECT_TRUE(off.Frame(0.5f).empty());
    EXPECT_FALSE(off.replay.IsBuilt()) << "not interpolating builds nothing";

    ReplayBench invalid;
    const auto first = qztest::RecordTick(invalid.recorder, before);
    // Must come between the two recordings, because it acts on the last finished slot.
    invalid.recorder.InvalidatePreviousRecord();
    const auto second = qztest::RecordTick(invalid.recorder, after);
    invalid.replay.SetSlotPair(first.slot, second.slot, true);
    EXPECT_TRUE(invalid.Frame(0.5f).empty());
    // The cache counts as built although it is unusable, so IsValid has to be asked as well before
    // an empty result means that nothing moved.
    EXPECT_TRUE(invalid.replay.IsBuilt());
    EXPECT_FALSE(invalid.replay.IsValid());

    ReplayBench unselected;
    const auto only = qztest::RecordTick(unselected.recorder, after);
    // -1 is the previous slot that a first tick reports, when there is nothing to blend from.
    unselected.replay.SetSlotPair(-1, only.slot, true);
    EXPECT_TRUE(unselected.Frame(0.5f).empty());
}

TEST(CacheBuild, ASelectionRebuildsAndClearsAStaleMap) {
    ReplayBench bench;
    bench.Pair(Matrix(Translation(0, 0, 0)), Matrix(Translation(2, 0, 0)));
    InterpolationResultMap map;
    // An entry left from an earlier frame. If it survived, an old matrix would be drawn for a
    // target that the current pair leaves alone.
    map[&gOther] = Translation(9, 9, 9);
    bench.replay.InterpolateFrame(0.5f, &map);
    EXPECT_EQ(map.count(&gOther), 0u);
    ExpectMatrixNear(map.at(&gTarget), Translation(1, 0, 0), "first pair");

    // Selecting a pair drops the cache, and the next frame builds it again. This pair does not
    // move, so an entry below could only come from the first pair.
    bench.Pair(Matrix(Translation(10, 0, 0)), Matrix(Translation(10, 0, 0)));
    EXPECT_FALSE(bench.replay.IsBuilt());
    EXPECT_TRUE(bench.Frame(0.5f).empty());
}

TEST(ComputeInterpolation, AFractionOfOneOrMoreGivesAnEmptyMap) {
    ReplayBench bench;
    bench.Pair(Matrix(Translation(0, 0, 0)), Matrix(Translation(2, 0, 0)));
    for (float fraction : { 1.0f, 1.5f }) {
        InterpolationResultMap map;
        // Even when nothing is blended the map must be emptied, since a leftover entry would
        // replace a matrix that should be drawn as recorded.
        map[&gOther] = Translation(9, 9, 9);
        bench.replay.ComputeInterpolation(fraction, &map);
        EXPECT_TRUE(map.empty()) << fraction;
    }
    InterpolationResultMap map;
    bench.replay.ComputeInterpolation(0.5f, &map);
    EXPECT_EQ(map.size(), 1u);
}

TEST(SpriteReplay, BuildsThePlacementMatrix) {
    InterpSpriteRecord sprite {};
    sprite.position = { 1, 2, 3 };
    sprite.scale = { 2, 3, 4 };
    sprite.rotation = { 90, 0, 0 };
    MtxF m;
    FrameInterpolation_SpriteMatrix(sprite, &m);
    // About Y by 90: row 0 becomes (0, 0, -1) and row 2 (1, 0, 0); then the scale.
    const MtxF expected = { { 0, 0, -2, 0, 0, 3, 0, 0, 4, 0, 0, 0, 1, 2, 3, 1 } };
    ExpectMatrixNear(m, expected, "mode 0");

    sprite.mirror = 1;
    FrameInterpolation_SpriteMatrix(sprite, &m);
    // After the quarter turn the x scale sits in element 2, so -2 becomes 2.
    EXPECT_NEAR(m.m[2], 2.0f, 1e-6f) << "the mirror negates the x scale";

    InterpSpriteRecord turned {};
    turned.scale = { 1, 1, 1 };
    turned.rotation = { 0, 0, 90 };
    FrameInterpolation_SpriteMatrix(turned, &m);
    ExpectMatrixNear(m, Translation(0, 0, 0), "mode 0 has no roll");
    turned.mode = 1;
    FrameInterpolation_SpriteMatrix(turned, &m);
    const MtxF rolled = { { 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 } };
    ExpectMatrixNear(m, rolled, "mode 1 rolls about Z");

    InterpSpriteRecord billboard {};
    billboard.mode = 2;
    billboard.position = { 4, 5, 6 };
    billboard.scale = { 1, 1, 1 };
    // The first triple holds turns that would show in the result if mode 2 used them.
    billboard.rotation = { 90, 90, 90 };
    billboard.rotation2 = { 0, 0, 90 };
    FrameInterpolation_SpriteMatrix(billboard, &m);
    const MtxF placed = { { 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1 } };
    ExpectMatrixNear(m, placed, "mode 2 turns by the second triple");
}

TEST(SpriteReplay, BlendsPositionAndAnglesUnlessTheSpriteTeleported) {
    const struct {
        float move;
        bool jump;
    } cases[] = { { 299, false }, { 301, true } };
    for (const auto& c : cases) {
        ReplayBench bench;
        // Half way, the sprite that moved 299 stands at 149.5 with its angle at 360, the short way
        // from 350 to 10. At 301 it counts as teleported, and position and angle both come from
        // the current tick, so it does not glide across the scene.
        bench.Pair(Both(Camera(0, 0, 0), Sprite(0, { 0, 0, 0 }, 350)),
                   Both(Camera(0, 0, 0), Sprite(0, { c.move, 0, 0 }, 10)));
        const MtxF drawn = bench.Frame(0.5f).at(&gTarget);
        const MtxF expected = c.jump ? SpriteAt({ c.move, 0, 0 }, 10) : SpriteAt({ c.move / 2, 0, 0 }, 360);
        ExpectMatrixNear(drawn, expected, c.jump ? "jump" : "blend");
    }
}

TEST(SpriteReplay, TheCameraCountsInTheWorldDistance) {
    ReplayBench bench;
    // Relative to the camera the sprite moved 101, in the world 301.
    bench.Pair(Both(Camera(0, 0, 0), Sprite(0, { 0, 0, 0 })), Both(Camera(200, 0, 0), Sprite(0, { 101, 0, 0 })));
    // By the relative 101 alone it would be blended to 50.5; the jump shows that the camera's 200
    // is added.
    ExpectMatrixNear(bench.Frame(0.5f).at(&gTarget), SpriteAt({ 101, 0, 0 }), "jump");
}

// Unlike a matrix without partner, such a sprite still gets an entry at each fraction. The modes
// use the angles differently, so blending across a change would mix unlike values.
TEST(SpriteReplay, ANewOrChangedModeSpriteIsBuiltFromItsCurrentValues) {
    const Draw nothing = [](FrameInterpolationRecorder&) {};
    for (const Draw& previous : { nothing, Sprite(1, { 0, 0, 0 }) }) {
        ReplayBench bench;
        bench.Pair(previous, Sprite(0, { 7, 0, 0 }, 30));
        for (float fraction : { 0.0f, 0.5f }) {
            ExpectMatrixNear(bench.Frame(fraction).at(&gTarget), SpriteAt({ 7, 0, 0 }, 30), "current only");
        }
    }
}

TEST(SpriteReplay, AnUnchangedSpriteIsLeftToTheGame) {
    ReplayBench bench;
    bench.Pair(Sprite(0, { 7, 0, 0 }, 30), Sprite(0, { 7, 0, 0 }, 30));
    EXPECT_TRUE(bench.Frame(0.5f).empty());

    ReplayBench signedZero;
    // The two zeros differ in their sign bit, so a bytewise comparison would see motion and add an
    // entry.
    signedZero.Pair(Sprite(0, { 7, 0, 0 }, 0.0f), Sprite(0, { 7, 0, 0 }, -0.0f));
    EXPECT_TRUE(signedZero.Frame(0.5f).empty()) << "the first angles compare as numbers";
}

TEST(TransformReplay, RebuildsTheViewRotationFromBlendedAngles) {
    Mtx roll;
    Mtx pitch;
    const auto view = [&](float a, float b, float c) {
        return
            [=, &roll, &pitch](FrameInterpolationRecorder& r) { r.RecordTransform(&roll, a, &pitch, b, nullptr, c); };
    };
    ReplayBench bench;
    bench.Pair(view(350, 0, 10), view(10, 20, 30));
    const auto map = bench.Frame(0.5f);
    ASSERT_EQ(map.size(), 2u) << "a null destination gets no entry";
    MtxF expected;
    // Roll turns about -Z and takes the short way from 350 up to 370, so half way is a full turn.
    // Pitch goes from 0 to 20 about X.
    mtx_rotate_f(&expected, 360, 0, 0, -1);
    ExpectMatrixNear(map.at(&roll), expected, "roll");
    mtx_rotate_f(&expected, 10, 1, 0, 0);
    ExpectMatrixNear(map.at(&pitch), expected, "pitch");
}

// Records vertices with its own dest as the destination and lets the replay write there directly,
// with no map between. The recording holds that address, so the bench must stay in place between
// Pair and Blend.
struct VertexBench {
    // Records previous and current positions of three vertices (x only) into dest.
    void Pair(const std::array<int, 3>& previous, const std::array<int, 3>& current, bool cut = false) {
        const auto draw = [this](const std::array<int, 3>& xs, float camera) {
            return [this, xs, camera](FrameInterpolationRecorder& r) {
                Vtx source[3] = {};
                for (int k = 0; k < 3; k++) {
                    source[k].pos[0] = static_cast<float>(xs[k]);
                }
                r.RecordVertices(dest, source, 3);
                const float position[3] = { camera, 0, 0 };
                r.RecordCamera(position);
            };
        };
        bench.Pair(draw(previous, 0), draw(current, cut ? 5000.0f : 0.0f));
        for (Vtx& v : dest) {
            // A value that blending these positions does not give, so a vertex the replay left
            // alone can be told apart. Only x is filled.
            v.pos[0] = -999;
        }
    }
    std::array<float, 3> Blend(float fraction) {
        bench.replay.InterpolateVertices(fraction);
        return { dest[0].pos[0], dest[1].pos[0], dest[2].pos[0] };
    }

    ReplayBench bench;
    Vtx dest[3] = {};
};

TEST(VertexReplay, WritesRoundedBlendsIntoTheGameVertices) {
    VertexBench v;
    v.Pair({ 0, 0, 20 }, { 1, 3, 30 });
    EXPECT_EQ(v.Blend(0.5f), (std::array<float, 3> { 0, 2, 25 })) << "0.5 and 1.5 round to even";
    // The blend before this one has already overwritten dest, so the result is right only if
    // blending starts from the recorded positions and not from dest.
    EXPECT_EQ(v.Blend(0.25f), (std::array<float, 3> { 0, 1, 22 })) << "22.5 rounds to even";
    EXPECT_EQ(v.dest[0].pos[1], 0.0f);
}

TEST(VertexReplay, ATeleportOrACutLeavesTheVerticesAlone) {
    const struct {
        std::array<int, 3> previous;
        std::array<int, 3> current;
        bool cut;
        bool untouched;
    } cases[] = {
        { { 40, 0, 0 }, { 100, 0, 0 }, false, true },  // change 60 > half of 100
        { { 50, 0, 0 }, { 100, 0, 0 }, false, false }, // change 50 is not above 50
        { { 0, 0, 0 }, { 2, 0, 0 }, true, true },      // the camera cut
    };
    for (const auto& c : cases) {
        VertexBench v;
        v.Pair(c.previous, c.current, c.cut);
        // A surviving -999 means that nothing was written. The limit itself still blends: 50 to
        // 100 gives 75, while 40 to 100 is taken as a teleport.
        EXPECT_EQ(v.Blend(0.5f)[0] == -999.0f, c.untouched) << c.current[0];
    }
}

} // namespace

}  // namespace replay_test
