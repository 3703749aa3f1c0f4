// The occlusion debugger: cull commands the game's cull hook offers while the
// debugger is on are recorded and may be forced drawn; map changes, clears and the dump.
#include "port/DevTools/OcclusionDebug.h"

#include "Enhancements/Events/PortEvents.h"
#include "Enhancements/PortFeature.h"
#include "Patches/GeoCull.h"
#include "Patches/GraphicsPatches.h"
#include "corran/Context.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "support/FakeGameServices.h"
#include "support/GameStateFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace occlusion_debug_test {

namespace {

// Offers cull commands of a made-up model to GeoCull_Check and looks at what the debugger records,
// which answers it overrides and when it forgets. Evaluate() sends one command, Frame() raises the
// frame event on which map changes and the per-frame marks are handled, and Row() reads the result
// back from a snapshot. SetUp switches the debugger on and runs one frame so that map 2 is taken
// up before the first command; otherwise the first Frame() inside a test would count as a map
// change. The debugger's state is global, so TearDown empties it.
constexpr const char* kActiveKey = "gDeveloperTools.OcclusionDebug.Active";

// A model whose geometry layout starts at byte 16: a node at offset n of the layout
// sits at byte 16 + n.
struct FakeModel {
    // Zero-filled apart from the geometry offset. With 256 bytes and the layout at 16, node
    // offsets must stay below 240.
    std::array<uint8_t, 256> bytes {};
    FakeModel() {
        const int32_t geometryAt = 16;
        // The layout's start is stored as a 32-bit integer at byte 4, from which the debugger can
        // turn a node's address back into its offset.
        std::memcpy(bytes.data() + 4, &geometryAt, sizeof geometryAt);
    }
    const void* Node(int32_t offset) const { return bytes.data() + 16 + offset; }
};

class OcclusionDebugTest : public qztest::GameStateTest {
  protected:
    void SetUp() override {
        GameStateTest::SetUp();
        const auto context = Corran::Context::GetInstance();
        context->InitConfiguration();
        context->InitConsoleVariables();
        mGame.map = 0x02;
        SetActive(1);
        Frame();
    }
    void TearDown() override {
        // Switched off before clearing.
        SetActive(0);
        CVarClear(kActiveKey);
        OcclusionDebug_SetForceAll(false);
        OcclusionDebug_ClearForceDraw();
        OcclusionDebug_ClearList();
        GameStateTest::TearDown();
    }
    // The variable has to be stored before the feature runs, since running it applies the current
    // value.
    static void SetActive(int32_t on) {
        CVarSetInteger(kActiveKey, on);
        PortFeature_RunCommitted(kActiveKey);
    }
    // The game's frame end.
    static void Frame() {
        GameFrameUpdateArgs args {};
        EventSystemCallEvent(PortEventIds::GameFrameUpdate, &args, __FILE__, __LINE__, "test");
    }
    // The game evaluates a cull command of the model; answers whether it draws.
    bool Evaluate(int32_t kind, int32_t offset, bool answer, std::vector<uint8_t> volumes = {}, int32_t a = 0,
                  int32_t b = 0, std::optional<int32_t> count = std::nullopt) {
        // An empty volume list is passed as null. The count normally equals the list's size, but a
        // test can give another one, even negative, to check how the recorder limits it.
        return GeoCull_Check(kind, mModel.Node(offset), mModel.bytes.data(), answer,
                             volumes.empty() ? nullptr : volumes.data(),
                             count.value_or(static_cast<int32_t>(volumes.size())), a, b);
    }
    static OcclusionCullRow Row(int32_t offset) {
        for (const OcclusionCullRow& row : OcclusionDebug_Snapshot().rows) {
            if (row.key.offset == offset) {
                return row;
            }
        }
        // ADD_FAILURE notes the failure and carries on; the fatal macros return without a value,
        // so they can't be used in a function that returns a row.
        ADD_FAILURE() << "no row at offset " << offset;
        return {};
    }

    qztest::FakeGameServices mGame;
    FakeModel mModel;
};

TEST_F(OcclusionDebugTest, RecordsEachCommandWithItsDetail) {
    struct Case {
        int32_t kind;
        std::vector<uint8_t> volumes;
        int32_t a, b;
        const char* type;
        const char* detail;
    };
    // For volume commands, a works as two bits: 2 is inside, 1 is outside, 3 is both and 0 shows
    // as "-". For LOD commands, a and b are the near and far distance.
    const std::vector<Case> cases = {
        { GEOCULL_KIND_VOLUMES, { 3, 7 }, 3, 0, "CAMERA", "areas {3,7} in+out" },
        { GEOCULL_KIND_VOLUMES, { 9 }, 2, 0, "CAMERA", "areas {9} inside" },
        { GEOCULL_KIND_VOLUMES, { 1, 2, 3 }, 1, 0, "CAMERA", "areas {1,2,3} outside" },
        { GEOCULL_KIND_VOLUMES, { 4 }, 0, 0, "CAMERA", "areas {4} -" },
        { GEOCULL_KIND_LOD, {}, 500, 2000, "LOD", "dist 500..2000" },
        { GEOCULL_KIND_SPHERE, {}, 0, 0, "UnkE", "frustum sphere" },
    };
    for (size_t i = 0; i < cases.size(); i++) {
        const Case& c = cases[i];
        // Steps of 8 give each case its own row, at offsets 0 to 40.
        const int32_t offset = static_cast<int32_t>(i) * 8;
        EXPECT_FALSE(Evaluate(c.kind, offset, false, c.volumes, c.a, c.b));
        const OcclusionCullRow row = Row(offset);
        EXPECT_STREQ(OcclusionDebug_TypeName(row.record.type), c.type);
        EXPECT_EQ(OcclusionDebug_Detail(row.record), c.detail) << i;
        EXPECT_TRUE(row.record.seenThisFrame);
        EXPECT_EQ(row.record.gameDecision, 0);
        // Not the current map's model.
        EXPECT_STREQ(OcclusionDebug_PartName(row.key.part), "?");
    }
    EXPECT_EQ(OcclusionDebug_Snapshot().mapId, 0x02);
    EXPECT_STREQ(OcclusionDebug_TypeName(7), "?");
    EXPECT_EQ(OcclusionDebug_Detail(OcclusionCullRecord { .type = 7 }), "");
}

TEST_F(OcclusionDebugTest, AreaCountsAreKeptWithinTwelve) {
    // Fifteen areas, numbered 1 to 15: three more than a record keeps, so 13 to 15 must be missing
    // from the detail.
    std::vector<uint8_t> volumes(15);
    for (size_t i = 0; i < volumes.size(); i++) {
        volumes[i] = static_cast<uint8_t>(i + 1);
    }
    Evaluate(GEOCULL_KIND_VOLUMES, 0, true, volumes, 2, 0);
    EXPECT_EQ(Row(0).record.areaCount, 12);
    EXPECT_EQ(OcclusionDebug_Detail(Row(0).record), "areas {1,2,3,4,5,6,7,8,9,10,11,12} inside");
    // A negative count is raised to 0, although a volume is passed along, and the detail then
    // shows empty braces.
    Evaluate(GEOCULL_KIND_VOLUMES, 4, true, { 5 }, 2, 0, -3);
    EXPECT_EQ(Row(4).record.areaCount, 0);
    EXPECT_EQ(OcclusionDebug_Detail(Row(4).record), "areas {} inside");
}

TEST_F(OcclusionDebugTest, RowsNotEvaluatedSinceTheLastFrameAreUnseen) {
    Evaluate(GEOCULL_KIND_LOD, 0, true, {}, 0, 100);
    Evaluate(GEOCULL_KIND_LOD, 8, false, {}, 0, 100);
    // The frame end takes the seen marks away but keeps the rows, so offset 0 is still listed
    // below, only unseen.
    Frame();
    Evaluate(GEOCULL_KIND_LOD, 8, true, {}, 0, 100);
    EXPECT_FALSE(Row(0).record.seenThisFrame);
    EXPECT_TRUE(Row(8).record.seenThisFrame);
    // The second evaluation updates the existing row: its decision goes from 0 to 1.
    EXPECT_EQ(Row(8).record.gameDecision, 1);
}

TEST_F(OcclusionDebugTest, ForcedCommandsDrawWhateverTheGameDecided) {
    EXPECT_FALSE(Evaluate(GEOCULL_KIND_LOD, 0, false, {}, 0, 100));
    // The part is OTHER because the fake model isn't one of the current map's models. Forcing
    // takes effect the next time the command is evaluated.
    OcclusionDebug_SetForced({ OCCLUSION_PART_OTHER, 0 }, true);
    EXPECT_TRUE(Evaluate(GEOCULL_KIND_LOD, 0, false, {}, 0, 100));
    // Drawn still shows the game's own decision.
    EXPECT_EQ(Row(0).record.gameDecision, 0);
    EXPECT_TRUE(Row(0).forced);
    // Another offset of the same model is still culled: forcing works per command.
    EXPECT_FALSE(Evaluate(GEOCULL_KIND_LOD, 8, false, {}, 0, 100));

    OcclusionDebug_SetForced({ OCCLUSION_PART_OTHER, 0 }, false);
    EXPECT_FALSE(Evaluate(GEOCULL_KIND_LOD, 0, false, {}, 0, 100));

    // Force-all covers commands of any kind, whether or not they are in the forced set.
    OcclusionDebug_SetForceAll(true);
    EXPECT_TRUE(Evaluate(GEOCULL_KIND_LOD, 0, false, {}, 0, 100));
    EXPECT_TRUE(Evaluate(GEOCULL_KIND_SPHERE, 8, false));
    EXPECT_TRUE(OcclusionDebug_Snapshot().forceAll);
}

TEST_F(OcclusionDebugTest, AMapChangeEmptiesTheListAndTheSet) {
    Evaluate(GEOCULL_KIND_LOD, 0, true, {}, 0, 100);
    OcclusionDebug_SetForced({ OCCLUSION_PART_OTHER, 0 }, true);
    // A frame on the same map leaves the list alone, which shows that the emptying below comes
    // from the map change.
    Frame();
    EXPECT_EQ(OcclusionDebug_Snapshot().rows.size(), 1u);
    mGame.map = 0x0C;
    // The new map is noticed at the frame event, not when the map number changes.
    Frame();
    const OcclusionSnapshot snapshot = OcclusionDebug_Snapshot();
    EXPECT_TRUE(snapshot.rows.empty());
    EXPECT_EQ(snapshot.mapId, 0x0C);
    // The same offset is culled again, so its entry in the forced set is gone too.
    EXPECT_FALSE(Evaluate(GEOCULL_KIND_LOD, 0, false, {}, 0, 100));
}

TEST_F(OcclusionDebugTest, ClearListAlsoEmptiesTheSetOneFrameLater) {
    Evaluate(GEOCULL_KIND_LOD, 0, true, {}, 0, 100);
    OcclusionDebug_SetForced({ OCCLUSION_PART_OTHER, 0 }, true);
    // The rows go and the map becomes -1 at once, but the forced set lasts until the next frame
    // event. That is why the next evaluation still draws and the one after Frame() doesn't.
    OcclusionDebug_ClearList();
    EXPECT_TRUE(OcclusionDebug_Snapshot().rows.empty());
    EXPECT_EQ(OcclusionDebug_Snapshot().mapId, -1);
    EXPECT_TRUE(Evaluate(GEOCULL_KIND_LOD, 0, false, {}, 0, 100));
    Frame();
    EXPECT_EQ(OcclusionDebug_Snapshot().mapId, 0x02);
    EXPECT_FALSE(Evaluate(GEOCULL_KIND_LOD, 0, false, {}, 0, 100));
}

TEST_F(OcclusionDebugTest, TheDumpListsTheForcedOffsetsOfTheMapModels) {
    qztest::LogCapture log;
    EXPECT_EQ(OcclusionDebug_DumpForceDrawSet(), "[OcclusionDebug] map 0x2: OPA {} XLU {}");
    // The larger offset is added first, to show that the dump sorts them in ascending order.
    OcclusionDebug_SetForced({ OCCLUSION_PART_OPA, 0x1A0 }, true);
    OcclusionDebug_SetForced({ OCCLUSION_PART_OPA, 0x40 }, true);
    OcclusionDebug_SetForced({ OCCLUSION_PART_XLU, 0x8 }, true);
    // Belongs to neither map model, so the dump leaves it out.
    OcclusionDebug_SetForced({ OCCLUSION_PART_OTHER, 0x10 }, true);
    EXPECT_EQ(OcclusionDebug_DumpForceDrawSet(), "[OcclusionDebug] map 0x2: OPA {0x40, 0x1A0} XLU {0x8}");
    // Each call logs the same line that it returns.
    EXPECT_TRUE(log.Has(spdlog::level::info, "[OcclusionDebug] map 0x2: OPA {} XLU {}")) << log.Text();
    EXPECT_TRUE(log.Has(spdlog::level::info, "[OcclusionDebug] map 0x2: OPA {0x40, 0x1A0} XLU {0x8}")) << log.Text();
}

TEST_F(OcclusionDebugTest, SwitchedOffTheOverrideBitAndTheRecorderAreGone) {
    SetActive(1);
    EXPECT_NE(GraphicsPatches_GetCullOverride() & GRAPHICS_CULL_OVERRIDE_DEBUGGER, 0u);
    SetActive(0);
    EXPECT_EQ(GraphicsPatches_GetCullOverride() & GRAPHICS_CULL_OVERRIDE_DEBUGGER, 0u);
    // Force-all is set while the debugger is off and must have no effect: the command keeps the
    // game's answer and no row appears.
    OcclusionDebug_SetForceAll(true);
    EXPECT_FALSE(Evaluate(GEOCULL_KIND_LOD, 0, false, {}, 0, 100));
    EXPECT_TRUE(OcclusionDebug_Snapshot().rows.empty());
    // The far-geometry patch's bit raises the event, but no recorder listens now.
    GraphicsPatches_SetCullOverride(GRAPHICS_CULL_OVERRIDE_FAR_GEOMETRY, true);
    EXPECT_FALSE(Evaluate(GEOCULL_KIND_LOD, 0, false, {}, 0, 100));
    // The fixture's TearDown doesn't touch this bit, so the test takes it back itself.
    GraphicsPatches_SetCullOverride(GRAPHICS_CULL_OVERRIDE_FAR_GEOMETRY, false);
    EXPECT_TRUE(OcclusionDebug_Snapshot().rows.empty());
}

} // namespace

}  // namespace occlusion_debug_test
