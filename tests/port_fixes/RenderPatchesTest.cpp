// The rendering patches: draw distance and the cull override, the HUD's shift, the
// mirrored projection, the camera's widescreen corrections, the vertex copies, the
// retargeted picture textures, frame pacing and the render-state answers, each asked
// through the game's own calls or the events and questions the game raises.
#include "FixesFixture.h"
#include "PatchFakes.h"

#include "core1/gfxbuf.h"
#include "core1/viewport.h"
#include "core2/actor/actor_record.h"
#include "core2/state/frametime.h"
#include "core2/nc/camera_static.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Modes/MirroredWorld.h"
#include "port/Patches/CameraPatches.h"
#include "port/Patches/FramePacingPatches.h"
#include "port/Patches/FramebufferPatches.h"
#include "port/Patches/GeoCull.h"
#include "port/Patches/GraphicsPatches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace render_patches_test {

namespace {

using qztest::Patch;

constexpr float kWide = 16.0f / 9.0f;

class RenderPatchesTest : public qztest::FixesTest {
  protected:
    // Start-up runs after the base set-up, so each test begins with the patches registered and
    // changes a setting through Commit or by writing the variable.
    void SetUp() override {
        qztest::FixesTest::SetUp();
        PortFeature_RunStartup();
    }

    // The extras go through unchanged. Questions that edit a value or append commands take a
    // pointer, and the caller looks at the target afterwards.
    static bool Ask(int32_t id, bool answer, auto... extras) {
        return PortEnhancements_VanillaBehavior(id, answer, extras...);
    }

    // As a member it is built before SetUp runs, so start-up already sees the reset fakes with
    // their 4:3 aspect, and it resets them again when the fixture is destroyed.
    qztest::PatchFakesScope mPatchScope;
};

TEST_F(RenderPatchesTest, EveryListenerHasOneSlotHoweverOftenTheInitsRun) {
    const std::vector<EventID> events = { PortEventIds::VanillaBehavior,        PortEventIds::CubeDrawRange,
                                          PortEventIds::ViewportFrustumUpdate,  PortEventIds::OnTransitionModelScale,
                                          PortEventIds::OnTransitionStateUpdate, PortEventIds::MapModelXluScale };
    // The counts after the fixture's start-up are the reference. Another start-up and two commits
    // must not add a second copy of a listener, which would apply a correction twice.
    std::vector<size_t> once;
    for (const EventID event : events) {
        once.push_back(qztest::PortListenerCount(event));
    }
    PortFeature_RunStartup();
    Commit("gEnhancements.Graphics.DrawDistance", 1);
    Commit("gEnhancements.Fix.WidescreenCamera", 1);
    for (size_t i = 0; i < events.size(); i++) {
        EXPECT_EQ(qztest::PortListenerCount(events[i]), once[i]) << i;
    }
}

// --- Draw distance and the cull override ---

TEST_F(RenderPatchesTest, DrawDistanceSettingIsClampedAndScalesOnlyInPlayAndPause) {
    struct Case {
        int32_t raw;
        int32_t setting;
        float scale;
        uint32_t overrideBits;
    };
    // The raw value is held to 1 to 6, and the scale is the setting plus 0.1, except that 1 means
    // exactly 1.0. So 9 becomes 6 with scale 6.1 and -4 becomes 1 with scale 1.0. The far-geometry
    // override belongs to setting 6 alone.
    for (const Case& c : { Case { 9, 6, 6.1f, 2 }, Case { 6, 6, 6.1f, 2 }, Case { 5, 5, 5.1f, 0 },
                           Case { 3, 3, 3.1f, 0 }, Case { 1, 1, 1.0f, 0 }, Case { 0, 1, 1.0f, 0 },
                           Case { -4, 1, 1.0f, 0 } }) {
        Commit("gEnhancements.Graphics.DrawDistance", c.raw);
        EXPECT_EQ(GraphicsPatches_GetDrawDistanceSetting(), c.setting) << c.raw;
        mGame.mode = 3;
        EXPECT_FLOAT_EQ(GraphicsPatches_GetDrawDistanceScale(), c.scale) << c.raw;
        mGame.mode = 4;
        EXPECT_FLOAT_EQ(GraphicsPatches_GetDrawDistanceScale(), c.scale) << "pause keeps it: " << c.raw;
        mGame.mode = 8;
        EXPECT_FLOAT_EQ(GraphicsPatches_GetDrawDistanceScale(), 1.0f) << "a picture mode does not: " << c.raw;
        // The other bits are masked out because the debugger's override shares the word. The mode
        // is still 8 here, so the override bit does not depend on the mode as the scale does.
        EXPECT_EQ(GraphicsPatches_GetCullOverride() & GRAPHICS_CULL_OVERRIDE_FAR_GEOMETRY, c.overrideBits) << c.raw;
    }
}

TEST_F(RenderPatchesTest, ModelDrawDistanceAndCubeWidthFollowTheSetting) {
    Commit("gEnhancements.Graphics.DrawDistance", 3);
    float factor = 2.0f;
    float distance = 1000.0f;
    // Both values are multiplied in place by the scale of setting 3: 2 x 3.1 = 6.2 and 1000 x 3.1
    // = 3100.
    GraphicsPatches_ScaleDrawDistance(true, &factor, &distance);
    EXPECT_FLOAT_EQ(factor, 6.2f);
    EXPECT_FLOAT_EQ(distance, 3100.0f);

    // The listener overwrites the width through the pointer, so it is set back to 4 before the
    // second event. In a grid of 40 the 4 grows to 12; in a grid of 9 the same growth stops at 9.
    int32_t width = 4;
    DrawDistanceCubeWidthArgs args = { false, 40, &width };
    EventSystemCallEvent(PortEventIds::DrawDistanceCubeWidth, &args, __FILE__, __LINE__, "test");
    EXPECT_EQ(width, 12);
    width = 4;
    args.gridSize = 9;
    EventSystemCallEvent(PortEventIds::DrawDistanceCubeWidth, &args, __FILE__, __LINE__, "test");
    EXPECT_EQ(width, 9) << "never wider than the grid";
}

// What the listener below saw. It is kept at file level because a listener is a plain function
// without a place for test data.
struct GeoCullSeen {
    int32_t count = 0;
    GeoCullArgs last {};
    bool force = false;
};
GeoCullSeen sGeoCull;

void RecordGeoCull(void* event) {
    auto* args = static_cast<GeoCullArgs*>(event);
    sGeoCull.count++;
    // The struct is copied, so its plain values can be checked after the call. Its pointers,
    // keepVisible among them, are meant for use during the event.
    sGeoCull.last = *args;
    if (sGeoCull.force) {
        *args->keepVisible = true;
    }
}

TEST_F(RenderPatchesTest, GeoCullOffersNodesOnlyWhileOverriddenAndCanOnlyShow) {
    // The record outlives the test, so counts and the force switch have to be cleared first.
    sGeoCull = {};
    const ListenerID listener = EventSystemRegisterListener(PortEventIds::OnGeoCull, RecordGeoCull,
                                                            EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    // The int at byte 4 of the model gives the start of its geometry, here 16. The node lies at
    // byte 16 + 24 = 40 and has to be reported as offset 24, counted from the geometry and not
    // from the model.
    std::array<uint8_t, 64> model {};
    const int32_t geometry = 16;
    std::memcpy(model.data() + 4, &geometry, sizeof geometry);
    const uint8_t* node = model.data() + geometry + 24;

    Commit("gEnhancements.Graphics.DrawDistance", 5);
    // Setting 5 sets no override bit, so the game's own false comes straight back.
    EXPECT_FALSE(GeoCull_Check(GEOCULL_KIND_LOD, node, model.data(), false, nullptr, 0, 200, 3000));
    EXPECT_EQ(sGeoCull.count, 0) << "no override, no event";

    Commit("gEnhancements.Graphics.DrawDistance", 6);
    // Now the node is offered, but the listener does not force it, so the game's false still
    // stands.
    EXPECT_FALSE(GeoCull_Check(GEOCULL_KIND_LOD, node, model.data(), false, nullptr, 0, 200, 3000));
    ASSERT_EQ(sGeoCull.count, 1);
    EXPECT_EQ(sGeoCull.last.kind, GEOCULL_KIND_LOD);
    EXPECT_EQ(sGeoCull.last.nodeOffset, 24);
    EXPECT_EQ(sGeoCull.last.value2, 200) << "the near distance as an integer";
    EXPECT_EQ(sGeoCull.last.value3, 3000) << "the far distance as an integer";
    EXPECT_EQ(sGeoCull.last.gameVisible, 0);
    // The game says visible and the listener writes nothing, which must leave the node visible; a
    // listener's only choice is to keep a node that the game would drop.
    EXPECT_TRUE(GeoCull_Check(GEOCULL_KIND_SPHERE, node, model.data(), true, nullptr, 0, 0, 0));

    sGeoCull.force = true;
    EXPECT_TRUE(GeoCull_Check(GEOCULL_KIND_VOLUMES, node, model.data(), false, model.data(), 3, 1, 0));

    // The far-geometry bit set by the commit is cleared first, so the next check can pass only
    // through the debugger's bit.
    GraphicsPatches_SetCullOverride(GRAPHICS_CULL_OVERRIDE_FAR_GEOMETRY, false);
    GraphicsPatches_SetCullOverride(GRAPHICS_CULL_OVERRIDE_DEBUGGER, true);
    EXPECT_TRUE(GeoCull_Check(GEOCULL_KIND_VOLUMES, node, model.data(), false, model.data(), 3, 1, 0))
        << "the debugger's bit alone offers the node too";
    GraphicsPatches_SetCullOverride(GRAPHICS_CULL_OVERRIDE_DEBUGGER, false);
    // A listener left registered would go on recording, and with force still set it would keep
    // nodes visible in later tests.
    EventSystemUnregisterListener(PortEventIds::OnGeoCull, listener);
}

TEST_F(RenderPatchesTest, HudElementsOutsideTheCentreBandMoveByTheExtraHalfWidth) {
    Patch().aspect = kWide;
    // The band reaches 32 to either side of 146, the middle of the 292-wide frame, and both of its
    // ends belong to it.
    for (const float x : { 114.0f, 146.0f, 178.0f }) {
        EXPECT_FLOAT_EQ(GraphicsPatches_WidenCullX(x), 0.0f) << x;
    }
    // At 16:9 a frame 216 high is 384 wide, so each side gains (384 - 292) / 2 = 46. Elements left
    // of the band move by -46 and those right of it by +46, whatever their distance from the band.
    EXPECT_NEAR(GraphicsPatches_WidenCullX(40.0f), -46.0f, 0.01f);
    EXPECT_NEAR(GraphicsPatches_WidenCullX(113.9f), -46.0f, 0.01f);
    EXPECT_NEAR(GraphicsPatches_WidenCullX(244.0f), 46.0f, 0.01f);
    Patch().aspect = 4.0f / 3.0f;
    // Here the width would be 216 x 4 / 3 = 288, less than 292, and the negative difference must
    // become 0 instead of pulling the elements inwards.
    EXPECT_FLOAT_EQ(GraphicsPatches_WidenCullX(40.0f), 0.0f) << "narrower than the game's frame: no shift";
}

TEST_F(RenderPatchesTest, SpritesAreCulledOnlyFarAwayAndSmall) {
    // True as the last argument keeps the sprite at any of these values; the next line differs in
    // nothing else.
    EXPECT_FALSE(GraphicsPatches_ShouldCullAtDistance(4000.0f, 10.0f, 0.01f, true));
    EXPECT_TRUE(GraphicsPatches_ShouldCullAtDistance(4000.0f, 10.0f, 0.01f, false));
    // The limit is 3000 without a draw distance setting, so 2900 is kept however small the sprite
    // is.
    EXPECT_FALSE(GraphicsPatches_ShouldCullAtDistance(2900.0f, 10.0f, 0.01f, false));
    Commit("gEnhancements.Graphics.DrawDistance", 2);
    // Setting 2 moves the limit to 2.1 x 3000 = 6300, which puts 4000 inside it.
    EXPECT_FALSE(GraphicsPatches_ShouldCullAtDistance(4000.0f, 10.0f, 0.01f, false)) << "within 2.1 x 3000";
}

// --- Render-state answers ---

TEST_F(RenderPatchesTest, SnowDrawGetsItsWholeRenderStateInsteadOfTheDepthBit) {
    std::array<Gfx, 8> list {};
    Gfx* cursor = list.data();
    // The answer appends its commands through the cursor and returns false so that the game does
    // not add its own. The array has room for 8, and 6 are used.
    EXPECT_FALSE(Ask(56, true, &cursor));
    ASSERT_EQ(cursor - list.data(), 6);
    const std::array<std::pair<uint64_t, uint64_t>, 6> expected = { {
        { 0xB6000000, 0x001F3205 },
        { 0xB7000000, 0x00000205 },
        { 0xB9000002, 0 },
        { 0xFA000000, 0xFFFFFFFF },
        { 0xFB000000, 0xFFFFFFFF },
        { 0xF9000000, 0x00000080 },
    } };
    // The commands are compared word for word in their order, so a missing, extra or swapped one
    // fails at its index.
    for (size_t i = 0; i < expected.size(); i++) {
        EXPECT_EQ(list[i].w0, expected[i].first) << i;
        EXPECT_EQ(list[i].w1, expected[i].second) << i;
    }
}

TEST_F(RenderPatchesTest, FadeAlphaIsClampedAndTwoHudCountersPrintNoNumber) {
    // The alpha is corrected in place to the range 0 to 255: -40 becomes 0, 300 becomes 255 and
    // 128 passes through.
    for (const auto& [alpha, clamped] : { std::pair { -40, 0 }, { 300, 255 }, { 128, 128 } }) {
        int32_t value = alpha;
        Ask(57, true, &value);
        EXPECT_EQ(value, clamped) << alpha;
    }
    // Only 29 and 30 are refused; 31, right next to them, keeps the default of true.
    EXPECT_FALSE(Ask(62, true, 29));
    EXPECT_FALSE(Ask(62, true, 30));
    EXPECT_TRUE(Ask(62, true, 31));
    EXPECT_TRUE(Ask(58, false, nullptr)) << "every sprite type clears the alpha compare";
}

TEST_F(RenderPatchesTest, LookUpTableResetFollowsAModelOnlyWithARomhack) {
    std::array<Gfx, 2> list {};
    Gfx* cursor = list.data();
    // Without a romhack the cursor must not move, since the caller goes on writing where it
    // stands.
    GraphicsPatches_EmitLodOverride(&cursor);
    EXPECT_EQ(cursor, list.data());
    qztest::Fakes().romhack = true;
    GraphicsPatches_EmitLodOverride(&cursor);
    ASSERT_EQ(cursor, list.data() + 1);
    EXPECT_EQ(list[0].w0, 0xBA000E02u);
    EXPECT_EQ(list[0].w1, 0u);
}

// --- Mirrored world ---

// The game's viewport set-up inside and after the world draw.
std::vector<Gfx> DrawFrame(std::vector<Mtx>& matrices) {
    std::vector<Gfx> list(64);
    // The recorded commands hold addresses of these matrices. The caller therefore owns the
    // vector, and it gets its full size here, before the first pointer is taken, so that it does
    // not move while the frame is built.
    matrices.assign(32, Mtx {});
    Gfx* gfx = list.data();
    Mtx* mtx = matrices.data();
    MirroredWorld_BeginFrame();
    // Two set-ups between begin and end stand for a world draw that sets its projection twice;
    // each one has to be mirrored again because it replaces the projection before it.
    viewport_setup(&gfx, &mtx);
    viewport_setup(&gfx, &mtx);
    MirroredWorld_EndFrame();
    // The restore comes after the end of the frame and gives whatever is drawn next its unmirrored
    // state back.
    MirroredWorld_RestoreCull(&gfx, &mtx);
    // Cutting the list to the commands written keeps the zeroed rest out of the counts and
    // searches.
    list.resize(static_cast<size_t>(gfx - list.data()));
    return list;
}

// Both words must match, so a command with the right code and another operand is not counted.
size_t CountCommand(const std::vector<Gfx>& list, uint64_t w0, uint64_t w1) {
    size_t n = 0;
    for (const Gfx& g : list) {
        n += g.w0 == w0 && g.w1 == w1 ? 1 : 0;
    }
    return n;
}

TEST_F(RenderPatchesTest, MirroredFrameFlipsEachProjectionOfTheWorldDrawAndEndsAfterIt) {
    std::vector<Mtx> matrices;
    // The same frame without the mode is the reference: it must contain neither the mirror command
    // nor its undo.
    const std::vector<Gfx> plain = DrawFrame(matrices);
    EXPECT_EQ(CountCommand(plain, 0x3AFFFFFF, 1), 0u);
    EXPECT_EQ(CountCommand(plain, 0x3AFFFFFE, 0), 0u);

    CVarSetInteger("gEnhancements.Modes.MirroredWorld.State", 1);
    EXPECT_EQ(MirroredWorld_GetState(), 1);
    const std::vector<Gfx> mirrored = DrawFrame(matrices);
    EXPECT_EQ(CountCommand(mirrored, 0x3AFFFFFF, 1), 2u) << "once per projection set-up";
    EXPECT_EQ(CountCommand(mirrored, 0x3AFFFFFE, 0), 1u) << "undone once after the world draw";
    size_t flips = 0;
    // The loop looks at a command and its successor, so it stops one short of the end. The flip
    // matrix has to stand directly before the mirror command.
    for (size_t i = 0; i + 1 < mirrored.size(); i++) {
        if (mirrored[i].w0 == 0x01010040 && mirrored[i + 1].w0 == 0x3AFFFFFF) {
            // The second word of the matrix command is the matrix address. Elements 0, 5 and 10
            // are the x, y and z scales, so this matrix flips left and right and nothing else.
            const auto* m = reinterpret_cast<const Mtx*>(mirrored[i].w1);
            EXPECT_FLOAT_EQ(m->m[0], -1.0f);
            EXPECT_FLOAT_EQ(m->m[5], 1.0f);
            EXPECT_FLOAT_EQ(m->m[10], 1.0f);
            flips++;
        }
    }
    EXPECT_EQ(flips, 2u);
    // The position of the undo command marks the end of the mirrored part; from there on no mirror
    // command may follow.
    const size_t undo = static_cast<size_t>(
        std::find_if(mirrored.begin(), mirrored.end(), [](const Gfx& g) { return g.w0 == 0x3AFFFFFE; }) -
        mirrored.begin());
    for (size_t i = undo; i < mirrored.size(); i++) {
        EXPECT_NE(mirrored[i].w0, 0x3AFFFFFFu) << "nothing after the world draw is mirrored";
    }
    EXPECT_FALSE(MirroredWorld_ConsumeToggle(false)) << "no model was marked to be drawn unmirrored";
}

// --- Camera patches ---

TEST_F(RenderPatchesTest, WidescreenFactorRunsFromTheGameAspectTo16By9) {
    // 292 / 216 is about 1.352, where the factor starts at 0. 4:3 is narrower and would fall below
    // 0, so it is held there. There is no upper limit: 21:9 goes beyond 1.
    Patch().aspect = 292.0f / 216.0f;
    EXPECT_NEAR(CameraPatches_GetFovScale(), 0.0f, 1e-5f);
    Patch().aspect = 4.0f / 3.0f;
    EXPECT_FLOAT_EQ(CameraPatches_GetFovScale(), 0.0f);
    Patch().aspect = kWide;
    EXPECT_NEAR(CameraPatches_GetFovScale(), 1.0f, 1e-5f);
    EXPECT_NEAR(CameraPatches_GetFovScaleRoot(), 1.0f, 1e-5f);
    Patch().aspect = 21.0f / 9.0f;
    EXPECT_GT(CameraPatches_GetFovScale(), 1.0f);
}

// The static camera's view, authored as (0, 0, 0) for the set-ups of these tests.
void ResetStaticView() {
    // A zero view makes the angles read afterwards equal to the correction itself. It has to be
    // set before the set-up is chosen, because choosing the set-up is what applies the correction.
    const Vec3f zero = { 0.0f, 0.0f, 0.0f };
    camera_static_set(&zero, &zero);
}

TEST_F(RenderPatchesTest, StaticSetUp22OnTheMountainTurnsAtWidescreen) {
    mGame.map = 2;
    Patch().aspect = kWide;
    ResetStaticView();
    camera_static_use_setup(22);
    Vec3f rotation;
    camera_static_rotation_get(&rotation);
    EXPECT_NEAR(rotation.x, 5.9f, 1e-3f);
    // A turn of -6 degrees is stored as 354, as angles are kept in the range 0 to 360.
    EXPECT_NEAR(rotation.y, 354.0f, 1e-3f);
    EXPECT_NEAR(rotation.z, 0.0f, 1e-3f);

    Patch().aspect = 4.0f / 3.0f;
    // The view corrected above is still in place, so it is zeroed before the second set-up.
    ResetStaticView();
    camera_static_use_setup(23);
    camera_static_rotation_get(&rotation);
    EXPECT_NEAR(rotation.y, 0.0f, 1e-3f) << "at 4:3 nothing turns";
}

TEST_F(RenderPatchesTest, StaticCameraIsCorrectedAgainOnlyWhenTheAspectReallyChanges) {
    mGame.map = 2;
    Patch().aspect = kWide;
    PortEventArgs frame {};
    // The first frame makes 16:9 the known aspect, so the later frames are measured against it and
    // not against the aspect of an earlier test.
    EventSystemCallEvent(PortEventIds::GameFrameUpdate, &frame, __FILE__, __LINE__, "test");
    ResetStaticView();
    camera_static_use_setup(22);
    Vec3f rotation;

    Patch().aspect = 4.0f / 3.0f;
    // Going back to 0 needs the authored view to be remembered apart from the turned one. Turning
    // the current angles again instead would add up with every change of the aspect.
    EventSystemCallEvent(PortEventIds::GameFrameUpdate, &frame, __FILE__, __LINE__, "test");
    camera_static_rotation_get(&rotation);
    EXPECT_NEAR(rotation.y, 0.0f, 1e-3f) << "back to the authored view at 4:3";

    Patch().aspect = kWide;
    EventSystemCallEvent(PortEventIds::GameFrameUpdate, &frame, __FILE__, __LINE__, "test");
    camera_static_rotation_get(&rotation);
    EXPECT_NEAR(rotation.y, 354.0f, 1e-3f) << "turned again at 16:9";

    // A view that differs from the authored one is put in place, so a correction applied by
    // mistake would show: y would no longer be 2.
    const Vec3f changed = { 1.0f, 2.0f, 3.0f };
    const Vec3f position = { 0.0f, 0.0f, 0.0f };
    camera_static_set(&position, &changed);
    Patch().aspect = kWide + 0.0004f;
    EventSystemCallEvent(PortEventIds::GameFrameUpdate, &frame, __FILE__, __LINE__, "test");
    camera_static_rotation_get(&rotation);
    EXPECT_FLOAT_EQ(rotation.y, 2.0f) << "a change below 0.0005 does not re-apply";
}

TEST_F(RenderPatchesTest, FrustumWidensInPlayAndTheWholeCubeRangeIsDrawnBeyond45Degrees) {
    Patch().aspect = 3.0f;
    // The distances belong to half-angles: 45.168514 / tan(angle) across and 34.20201 / tan(angle)
    // up. A smaller distance is therefore a wider view.
    float horizontal = 89.21774f;
    float vertical = 93.96926f;
    ViewportFrustumUpdateArgs frustum = { false, &horizontal, &vertical };
    EventSystemCallEvent(PortEventIds::ViewportFrustumUpdate, &frustum, __FILE__, __LINE__, "test");
    // At 45 degrees the tangent is 1 and the distance is exactly 45.168514, so anything below that
    // is a half-angle of more than 45 degrees.
    EXPECT_LT(horizontal, 45.168514f) << "beyond 45 degrees";
    // The authored half-angle is 20 degrees, as 34.20201 / tan(20) = 93.96926, and the patch adds
    // 3 degrees to it.
    EXPECT_NEAR(vertical, 34.20201f / std::tan((20.0f + 3.0f) * 3.14159265f / 180.0f), 1e-3f);

    const std::array<int32_t, 3> grid = { 30, 20, 40 };
    std::array<int32_t, 3> first = { 10, 5, 12 };
    std::array<int32_t, 3> last = { 14, 9, 20 };
    // The range is edited in place. On the first and third axis it opens to the whole grid, 0 to
    // 29 and 0 to 39, while the second axis keeps 5 to 9.
    CubeDrawRangeArgs range = { false, grid.data(), first.data(), last.data() };
    EventSystemCallEvent(PortEventIds::CubeDrawRange, &range, __FILE__, __LINE__, "test");
    EXPECT_EQ(first, (std::array<int32_t, 3> { 0, 5, 0 }));
    EXPECT_EQ(last, (std::array<int32_t, 3> { 29, 9, 39 }));

    mGame.mode = 4;
    // The first event overwrote the distance, so it is put back before checking that pause leaves
    // it alone.
    horizontal = 89.21774f;
    EventSystemCallEvent(PortEventIds::ViewportFrustumUpdate, &frustum, __FILE__, __LINE__, "test");
    EXPECT_FLOAT_EQ(horizontal, 89.21774f) << "only in play";
}

TEST_F(RenderPatchesTest, TranslucentModelWidensWithThePictureOnItsMapAlone) {
    Patch().aspect = kWide;
    float scale = 2.0f;
    MapModelXluScaleArgs args = { false, 31, &scale };
    EventSystemCallEvent(PortEventIds::MapModelXluScale, &args, __FILE__, __LINE__, "test");
    // At 16:9 the scale grows by a tenth, from 2.0 to 2.2, on map 31; the neighbouring map 30
    // keeps it.
    EXPECT_NEAR(scale, 2.2f, 1e-4f);
    args.map = 30;
    scale = 2.0f;
    EventSystemCallEvent(PortEventIds::MapModelXluScale, &args, __FILE__, __LINE__, "test");
    EXPECT_FLOAT_EQ(scale, 2.0f);
}

TEST_F(RenderPatchesTest, CutsceneActorsStayHiddenUntilTheyMoveAndForTheirHoldAfter) {
    mGame.map = 30;
    // The hold is counted in frame time, so the step has to be fixed for the number of hidden
    // frames to be known.
    frametime_set_step(0.1f);
    ActorMarker marker {};
    ActorRecord actor {};
    actor.marker = &marker;
    actor.idWord = 852u << ACTOR_ID_SHIFT;
    actor.position = { 10.0f, 0.0f, 10.0f };
    std::vector<bool> shown;
    for (int frame = 0; frame < 30; frame++) {
        // The actor moves before the question of the same frame, so frame 3 is the first to see it
        // away from its first position and starts the hold.
        if (frame == 3) {
            actor.position.x += 5.0f;
        }
        shown.push_back(Ask(3, true, &actor));
    }
    // Hidden while it stands (frames 0 to 2), then for its hold of 0.7 in frame steps.
    int holdFrames = 0;
    // Repeated additions of 0.1f need not land exactly on 0.7, so the expected number of frames is
    // found by the same summing instead of being written as 7.
    for (float held = 0.0f; held < 0.7f; held += frametime_delta()) {
        holdFrames++;
    }
    // The 30 recorded frames must reach past the hold, or the comparison below would not contain a
    // single shown frame.
    ASSERT_LT(3 + holdFrames, 30);
    for (int frame = 0; frame < 30; frame++) {
        EXPECT_EQ(shown[static_cast<size_t>(frame)], frame >= 3 + holdFrames) << frame;
    }

    ActorRecord other = actor;
    other.idWord = 900u << ACTOR_ID_SHIFT;
    EXPECT_TRUE(Ask(3, true, &other)) << "an actor without a row is drawn";
    // The actor was being shown just before. After the load its present position becomes the first
    // one seen, so it counts as standing still and is hidden again.
    MapLoadArgs load = { false, 30, 30, 1 };
    EventSystemCallEvent(PortEventIds::OnMapLoad, &load, __FILE__, __LINE__, "test");
    EXPECT_FALSE(Ask(3, true, &actor)) << "a map load forgets where the actors were first seen";
    // The step is global to the game code, so it goes back to 0 for the tests that follow.
    frametime_set_step(0.0f);
}

TEST_F(RenderPatchesTest, ProbePointsUseFourThirdsAndShakeFollowsItsSwitch) {
    // Question 4 is refused although its default is true. Question 6 keeps its default until the
    // switch is on and gets it back once the switch is off.
    EXPECT_FALSE(Ask(4, true));
    EXPECT_TRUE(Ask(6, true));
    Commit("gSettings.A11yDisableScreenShake", 1);
    EXPECT_FALSE(Ask(6, true));
    Commit("gSettings.A11yDisableScreenShake", 0);
    EXPECT_TRUE(Ask(6, true));
}

TEST_F(RenderPatchesTest, CutsceneMapsForceFourThirdsAndTheUsersResolutionComesBack) {
    qztest::Fakes().mapLevels = { { 30, 13 } };
    Patch().aspect = kWide;
    // The user's own choice, which must survive the cutscene; 5 differs from the 2 that the patch
    // writes, so the restored value can be told apart.
    CVarSetInteger("gSettings.AdvancedResolution.UIComboItem.AspectRatio", 5);
    Commit("gEnhancements.Graphics.CutsceneAspect", 1);
    // The load leads from map 1 into map 30, which the fake puts in level 13.
    MapLoadArgs load = { false, 1, 30, 1 };
    EventSystemCallEvent(PortEventIds::OnMapLoad, &load, __FILE__, __LINE__, "test");
    EXPECT_EQ(CVarGetInteger("gSettings.AdvancedResolution.Enabled", 0), 1);
    EXPECT_EQ(CVarGetInteger("gSettings.AdvancedResolution.UIComboItem.AspectRatio", 0), 2);
    EXPECT_FLOAT_EQ(CVarGetFloat("gSettings.AdvancedResolution.AspectRatioX", 0.0f), 4.0f);
    EXPECT_FLOAT_EQ(CVarGetFloat("gSettings.AdvancedResolution.AspectRatioY", 0.0f), 3.0f);
    // The active mark says that a backup is held. Without it the next load could not tell a forced
    // resolution from one the user chose.
    EXPECT_EQ(CVarGetInteger("gEnhancements.Graphics.CutsceneAspectBackup.Active", 0), 1);

    load = { false, 30, 1, 1 };
    EventSystemCallEvent(PortEventIds::OnMapLoad, &load, __FILE__, __LINE__, "test");
    // The fallback of 7 shows that the variable was written back as 0; a variable that was simply
    // missing would read as 7.
    EXPECT_EQ(CVarGetInteger("gSettings.AdvancedResolution.Enabled", 7), 0);
    EXPECT_EQ(CVarGetInteger("gSettings.AdvancedResolution.UIComboItem.AspectRatio", 0), 5);
    EXPECT_EQ(CVarGetInteger("gEnhancements.Graphics.CutsceneAspectBackup.Active", 0), 0);

    // The user's settings already give 4:3, so the same load has nothing to force and must not
    // start a backup.
    CVarSetInteger("gSettings.AdvancedResolution.Enabled", 1);
    CVarSetFloat("gSettings.AdvancedResolution.AspectRatioX", 4.0f);
    CVarSetFloat("gSettings.AdvancedResolution.AspectRatioY", 3.0f);
    load = { false, 1, 30, 1 };
    EventSystemCallEvent(PortEventIds::OnMapLoad, &load, __FILE__, __LINE__, "test");
    EXPECT_EQ(CVarGetInteger("gEnhancements.Graphics.CutsceneAspectBackup.Active", 0), 0) << "4:3 forces nothing";
}

// --- Vertex copies ---

TEST_F(RenderPatchesTest, VertexCopiesTakeOnlyTheModelsThatFitInTheTurnsBuffer) {
    // Each vertex carries its index in its first coordinate, so the byte comparison also notices
    // vertices that were copied out of order.
    std::vector<Vtx> model(10000);
    for (size_t i = 0; i < model.size(); i++) {
        model[i].pos[0] = static_cast<float>(i);
    }
    std::array<Gfx, 4> list {};
    Gfx* cursor = list.data();
    // The swap starts a fresh turn, so space taken by an earlier test does not count against this
    // one.
    VertexCopy_SwapBuffers();
    VertexCopy_Record(&cursor, model.data(), 10000);
    // A model that fits adds one command, whose second word is the address of the copy.
    ASSERT_EQ(cursor, list.data() + 1);
    const auto* copy = reinterpret_cast<const Vtx*>(list[0].w1);
    ASSERT_NE(copy, model.data());
    EXPECT_EQ(std::memcmp(copy, model.data(), sizeof(Vtx) * 10000), 0);

    // 10000 + 7000 = 17000 is over the 16384 of a turn. The model is passed over without a command
    // and without using up space.
    VertexCopy_Record(&cursor, model.data(), 7000);
    EXPECT_EQ(cursor, list.data() + 1) << "16384 vertices at most per turn";
    // 10000 + 6384 = 16384 fills the turn to the last vertex, so the limit itself is allowed. The
    // refused model before it does not end the turn.
    VertexCopy_Record(&cursor, model.data(), 6384);
    ASSERT_EQ(cursor, list.data() + 2) << "a smaller model still fits";
    // Copies lie back to back: the second begins right after the 10000 vertices of the first.
    EXPECT_EQ(reinterpret_cast<const Vtx*>(list[1].w1), copy + 10000);

    // The swap makes the full space available again in the other buffer, so the copies of the
    // previous turn stay intact for a list that still refers to them.
    VertexCopy_SwapBuffers();
    VertexCopy_Record(&cursor, model.data(), 10000);
    ASSERT_EQ(cursor, list.data() + 3);
    EXPECT_NE(reinterpret_cast<const Vtx*>(list[2].w1), copy) << "the next turn writes the other buffer";
}

// --- Framebuffer pictures ---

// A model with one display list: a texture image of the given address, the six
// commands of its load, then a vertex load of the model's first four vertices.
struct PictureModel {
    std::vector<uint8_t> bytes;

    // Lays out the model by hand: the list at byte 64, then 8 bytes of header and 9 commands of 16
    // bytes, so the vertex block starts at 64 + 8 + 144 = 216. Its 24-byte header and 4 vertices
    // of 24 bytes bring the total to 336.
    explicit PictureModel(uint64_t image, uint32_t format) {
        constexpr uint32_t kLists = 64;
        constexpr uint32_t kCommands = 8;
        constexpr uint32_t kVertices = kLists + 8 + 16 * (kCommands + 1);
        bytes.assign(kVertices + 24 + 24 * 4, 0);
        // The model header refers to its two blocks by byte offsets, at 12 for the lists and at 16
        // for the vertices.
        Put<int32_t>(12, kLists);
        Put<int32_t>(16, kVertices);
        Put<uint32_t>(kLists, kCommands);
        const uint64_t commands[kCommands][2] = {
            { 0xFD000000 | format << 21, image },
            { 0xF5000000 | format << 21, 0 },
            { 0xE6000000, 0 },
            { 0xF3000000, 0 },
            { 0xE7000000, 0 },
            { 0xF5000000, 0 },
            { 0xF2000000, 0 },
            { 0x04000000 | 4 << 10, 0x01000001 },
        };
        for (uint32_t i = 0; i < kCommands; i++) {
            Put<uint64_t>(kLists + 8 + 16 * i, commands[i][0]);
            Put<uint64_t>(kLists + 8 + 16 * i + 8, commands[i][1]);
        }
        // The closing command has its own slot after the eight counted ones, which is why the
        // layout reserves kCommands + 1.
        Put<uint64_t>(kLists + 8 + 16 * kCommands, 0xB8000000);
        Put<uint16_t>(kVertices + 20, 4);
        // The first three vertices are corners of the rectangle x -55 to -5, z -6 to 34. The
        // fourth is its centre, (-30, 14), which checks the mapping between the edges.
        const float corners[4][3] = { { -55, 0, -6 }, { -5, 0, -6 }, { -55, 0, 34 }, { -30, 0, 14 } };
        for (uint32_t v = 0; v < 4; v++) {
            for (uint32_t axis = 0; axis < 3; axis++) {
                Put<float>(kVertices + 24 + 24 * v + 4 * axis, corners[v][axis]);
            }
        }
    }
    // Values are copied bytewise because the storage is a plain byte array and the offsets need
    // not be aligned for T.
    template <typename T> void Put(size_t at, T value) { std::memcpy(bytes.data() + at, &value, sizeof value); }
    template <typename T> T Get(size_t at) const {
        T value;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        return value;
    }
    // The 64 + 8 and, below, the 16 * 9 + 24 repeat the layout of the constructor and have to
    // change together with it.
    uint64_t Word(uint32_t command, uint32_t word) const { return Get<uint64_t>(64 + 8 + 16 * command + 8 * word); }
    std::pair<int16_t, int16_t> Uv(uint32_t vertex) const {
        const size_t at = 64 + 8 + 16 * 9 + 24 + 24 * vertex;
        return { Get<int16_t>(at + 14), Get<int16_t>(at + 16) };
    }
};

TEST_F(RenderPatchesTest, GrabPictureRetargetWritesTheSevenCommandsAndMapsTheRectangle) {
    constexpr uint32_t kFormat = 2;
    PictureModel model(0x04000011, kFormat);
    // The four numbers are the limits in x and then in z of the rectangle that the whole picture
    // is spread over, the same ones the corner vertices use.
    FramebufferPatches_SetCaptureRect(model.bytes.data(), -55, -5, -6, 34, 0);
    EXPECT_EQ(model.bytes[0], 0xBA);
    // The low bits hold the picture width less one, 160 - 1 = 159.
    EXPECT_EQ(model.Word(0, 0), 0xFD000000u | kFormat << 21 | 2u << 19 | 159u);
    EXPECT_NE(model.Word(0, 1), 0x04000011u) << "the image is the grab picture's address";
    EXPECT_EQ(model.Word(1, 0), 0xF5100000u | kFormat << 21 | 0x5000u);
    EXPECT_EQ(model.Word(1, 1), 0x07080200u);
    EXPECT_EQ(model.Word(2, 0), 0xE6000000u);
    EXPECT_EQ(model.Word(3, 0), 0xF4000000u);
    // The two size fields hold the last column and row times four: 159 * 4 = 0x27C and 127 * 4 =
    // 0x1FC. Command 6 repeats them.
    EXPECT_EQ(model.Word(3, 1), 0x0727C1FCu);
    EXPECT_EQ(model.Word(4, 0), 0xE7000000u);
    EXPECT_EQ(model.Word(5, 0), model.Word(1, 0));
    EXPECT_EQ(model.Word(5, 1), 0x00080200u);
    EXPECT_EQ(model.Word(6, 0), 0xF2000000u);
    EXPECT_EQ(model.Word(6, 1), 0x0027C1FCu);
    // A texel is 64 units, and the second coordinate runs against z: z -6 gives 128 * 64 and z 34
    // gives 0. The centre vertex lands on 80 and 64 texels.
    EXPECT_EQ(model.Uv(0), (std::pair<int16_t, int16_t> { 0, 128 * 64 }));
    EXPECT_EQ(model.Uv(1), (std::pair<int16_t, int16_t> { 160 * 64, 128 * 64 }));
    EXPECT_EQ(model.Uv(2), (std::pair<int16_t, int16_t> { 0, 0 }));
    EXPECT_EQ(model.Uv(3), (std::pair<int16_t, int16_t> { 80 * 64, 64 * 64 }));

    const std::vector<uint8_t> patched = model.bytes;
    // The second call uses another rectangle and another last argument, so any rewriting would
    // change the bytes. Mapping the same vertices twice would start from values that no longer
    // mean the original model.
    FramebufferPatches_SetCaptureRect(model.bytes.data(), 0, 10, 0, 10, 1);
    EXPECT_EQ(model.bytes, patched) << "a patched model is never patched again";
}

TEST_F(RenderPatchesTest, PictureBindingLeavesOtherImagesAndMapsScreenPositions) {
    PictureModel outside(0x05000001, 0);
    FramebufferPatches_StartPictureCapture(outside.bytes.data());
    EXPECT_EQ(outside.Word(1, 0), 0xF5000000u) << "an image outside the picture segment stays";
    // Screen positions -700 to 700 cover 320 texels, less a margin of 14: (-55 + 700) * 320 / 1400
    // - 14 is about 133.43, and times 64 this is cut to 8539.
    EXPECT_EQ(outside.Uv(0).first, static_cast<int16_t>(((-55.0f + 700) * 320 / 1400 - 14) * 64))
        << "every vertex load is mapped";

    PictureModel model(0x02000001, 0);
    FramebufferPatches_StartPictureCapture(model.bytes.data());
    // For this picture the size fields come from 292 by 216, again less one and times four.
    EXPECT_EQ(model.Word(3, 1), 0x07000000u | (291u * 4) << 12 | 215u * 4);
}

TEST_F(RenderPatchesTest, ReadBackCoversTwoFramesAndARequestSurvivesTheBlock) {
    EXPECT_FALSE(FramebufferPatches_ConsumeCaptureFrame());
    FramebufferPatches_SetCaptureBlocked(true);
    // The request is made while the block is on, so it has to wait and not be thrown away; the
    // refused question in between must not use it up either.
    FramebufferPatches_RequestCapture();
    EXPECT_FALSE(FramebufferPatches_ConsumeCaptureFrame());
    FramebufferPatches_SetCaptureBlocked(false);
    // One request is good for two frames, and the third question finds nothing left.
    EXPECT_TRUE(FramebufferPatches_ConsumeCaptureFrame());
    EXPECT_TRUE(FramebufferPatches_ConsumeCaptureFrame());
    EXPECT_FALSE(FramebufferPatches_ConsumeCaptureFrame());
}

TEST_F(RenderPatchesTest, TransitionsWidenOnlyInAWidePicture) {
    std::array<Gfx, 4> list {};
    std::array<Mtx, 2> matrices {};
    Gfx* gfx = list.data();
    Mtx* mtx = matrices.data();
    for (const int32_t type : { 16, 17, 3 }) {
        // The scale starts at 7 so that the 1 read afterwards must have been written by the
        // listener.
        float scale = 7.0f;
        TransitionModelScaleArgs args = { false, &gfx, &mtx, type, &scale };
        EventSystemCallEvent(PortEventIds::OnTransitionModelScale, &args, __FILE__, __LINE__, "test");
        EXPECT_FLOAT_EQ(scale, 1.0f) << type;
    }
    EXPECT_EQ(gfx, list.data()) << "no matrix at 4:3";

    Patch().aspect = kWide;
    float scale = 7.0f;
    TransitionModelScaleArgs args = { false, &gfx, &mtx, 16, &scale };
    EventSystemCallEvent(PortEventIds::OnTransitionModelScale, &args, __FILE__, __LINE__, "test");
    EXPECT_FLOAT_EQ(scale, 1.0f);
    ASSERT_EQ(gfx, list.data() + 1);
    EXPECT_EQ(list[0].w0, 0x01010040u);
    // Type 16 keeps a scale of 1 and gets its width from a matrix instead, stretched in x by (16 /
    // 9) / (4 / 3), about 1.333.
    EXPECT_NEAR(matrices[0].m[0], kWide / 1.3333334f, 1e-5f);
    args.transition = 5;
    EventSystemCallEvent(PortEventIds::OnTransitionModelScale, &args, __FILE__, __LINE__, "test");
    // Type 5 is widened through the scale itself: 1.333 plus 0.1 makes about 1.433.
    EXPECT_NEAR(scale, kWide / 1.3333334f + 0.1f, 1e-5f);
}

TEST_F(RenderPatchesTest, PictureTransitionCopiesTheFrameAtItsFirstFrames) {
    struct Case {
        int32_t type;
        int32_t frame;
        bool copies;
    };
    // Type 16 copies on frames 1 and 2, type 4 on frame 2 alone. Each event has to set the answer
    // anew, since a copy left over from the row before would fail the false rows.
    for (const Case& c : { Case { 16, 1, true }, Case { 16, 2, true }, Case { 16, 3, false }, Case { 4, 2, true },
                           Case { 4, 1, false }, Case { 4, 3, false } }) {
        TransitionStateUpdateArgs args = { false, 1127, c.type, c.frame };
        EventSystemCallEvent(PortEventIds::OnTransitionStateUpdate, &args, __FILE__, __LINE__, "test");
        EXPECT_EQ(TransitionPatches_IsSpecialTransition(), c.copies) << c.type << " frame " << c.frame;
    }
}

// --- Frame pacing ---

TEST_F(RenderPatchesTest, GameDivisorIsCappedAndEachFrameWakesTheWaitingPresenter) {
    // The counter keeps running across tests, so the checks compare with its value at this point.
    const uint32_t before = FramePacing_GetFrameCounter();
    FramePacing_SetGameDivisor(20);
    // Only the upper end is limited: 20 becomes 15, while -3 below is stored as it is. Each call
    // counts as one frame.
    EXPECT_EQ(FramePacingPatches_GetGameDivisor(), 15);
    EXPECT_EQ(FramePacing_GetFrameCounter(), before + 1);
    FramePacing_SetGameDivisor(-3);
    EXPECT_EQ(FramePacingPatches_GetGameDivisor(), -3);

    const uint32_t seen = FramePacing_GetFrameCounter();
    // No frame has come since the counter was read, so the wait ends with false, at once or after
    // its time runs out.
    EXPECT_FALSE(FramePacing_WaitFrames(seen, 0));
    EXPECT_FALSE(FramePacing_WaitFrames(seen, 250));
    std::atomic<bool> woke { false };
    // The thread gets a long limit, so a true result comes from the new frame and not from the
    // time running out.
    std::thread presenter([&] { woke = FramePacing_WaitFrames(seen, 5'000'000); });
    // The pause gives the thread time to be waiting already. If it starts later, it finds the
    // counter moved on and still returns true, so the result does not hang on the timing.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    FramePacing_SetGameDivisor(2);
    // The thread refers to seen and woke by reference, so it has to end before the result is read
    // and before they go out of scope.
    presenter.join();
    EXPECT_TRUE(woke);
    EXPECT_TRUE(FramePacing_WaitFrames(seen, 0)) << "a counter that moved on answers at once";
}

TEST_F(RenderPatchesTest, DemoDivisorIsThreeOnTwoMapsOfTheIntro) {
    mGame.mode = 10;
    // The divisor passed in is 5 throughout. Mode 10 replaces it by 3 on maps 127 and 146, and map
    // 30 keeps it; the same map 127 in mode 8 keeps it too.
    for (const auto& [map, divisor] : { std::pair { 127, 3 }, { 146, 3 }, { 30, 5 } }) {
        mGame.map = map;
        EXPECT_EQ(FramePacingPatches_AdjustDivisor(5), divisor) << map;
    }
    mGame.mode = 8;
    mGame.map = 127;
    EXPECT_EQ(FramePacingPatches_AdjustDivisor(5), 5);
}

// The slowdown of each frame after a map load on map.
std::vector<int32_t> CutsceneSlowdowns(int32_t map, int32_t frames) {
    // The load starts the count again, so index 0 of the result is the first frame on the map.
    MapLoadArgs load = { false, 1, map, 1 };
    EventSystemCallEvent(PortEventIds::OnMapLoad, &load, __FILE__, __LINE__, "test");
    std::vector<int32_t> slowdowns;
    for (int32_t frame = 0; frame < frames; frame++) {
        // The update has to come before the questions, as it moves the count on and decides the
        // slowdown that both of them then report.
        FramePacingPatches_UpdateCutsceneSync();
        slowdowns.push_back(FramePacingPatches_GetCutsceneSlowdown());
        EXPECT_EQ(FramePacingPatches_GetCutsceneDivisor(), slowdowns.back());
    }
    return slowdowns;
}

TEST_F(RenderPatchesTest, CutsceneSyncSlowsFourFramesOfEachWindowOnTheStartCutscene) {
    mGame.map = 30;
    const std::vector<int32_t> slowdowns = CutsceneSlowdowns(30, 1400);
    std::vector<int32_t> slowed;
    for (int32_t frame = 0; frame < static_cast<int32_t>(slowdowns.size()); frame++) {
        if (slowdowns[static_cast<size_t>(frame)] == 1) {
            slowed.push_back(frame);
        }
    }
    std::vector<int32_t> expected;
    // Each start stands for four frames in a row, so 269 gives 269 to 272. The last window ends at
    // 1217, within the 1400 frames run, and any slowed frame outside the windows fails the
    // comparison.
    for (const int32_t start : { 269, 521, 583, 663, 769, 959, 1155, 1182, 1214 }) {
        for (int32_t k = 0; k < 4; k++) {
            expected.push_back(start + k);
        }
    }
    EXPECT_EQ(slowed, expected);

    mGame.map = 31;
    const std::vector<int32_t> other = CutsceneSlowdowns(31, 400);
    EXPECT_EQ(std::count(other.begin(), other.end(), 1), 0) << "another map is never slowed";
}

TEST_F(RenderPatchesTest, CutsceneSyncSwitchedOffFreezesTheCountUntilSwitchedOn) {
    mGame.map = 123;
    // Runs the count to 250, shortly before the first window of this map, and leaves it there.
    CutsceneSlowdowns(123, 250);
    // The variable is written without a commit, so it has to be read again on every update.
    CVarSetInteger("gEnhancements.Fix.CutsceneSync", 0);
    // These 100 updates must not be counted. Otherwise the count would resume at 350, past the
    // window, and no slowed frame would be found below.
    for (int32_t frame = 0; frame < 100; frame++) {
        FramePacingPatches_UpdateCutsceneSync();
        EXPECT_EQ(FramePacingPatches_GetCutsceneSlowdown(), 0);
    }
    CVarSetInteger("gEnhancements.Fix.CutsceneSync", 1);
    std::vector<int32_t> resumed;
    // The window of this map lasts six frames, so frames 258 to 263 are entries 8 to 13 of the
    // result.
    for (int32_t frame = 250; frame < 270; frame++) {
        FramePacingPatches_UpdateCutsceneSync();
        resumed.push_back(FramePacingPatches_GetCutsceneSlowdown());
    }
    // Frames 250 to 269 once resumed: the first window holds 258 to 263.
    const std::vector<int32_t> expected = { 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ(resumed, expected);
}

} // namespace

}  // namespace render_patches_test
