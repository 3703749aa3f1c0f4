// The camera tools' hooks: the record of the newest authored camera, the per-camera
// offsets and the reset at each map load.
#include "port/DevTools/CameraTools.h"

#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/ContextFixture.h"

#include <gtest/gtest.h>

namespace camera_tools_test {

namespace {

// The capture and the offsets live in the module, not in the fixture, and outlast a test. Each
// test therefore starts and ends with a map load, which clears both; the hook does not need its
// event argument for that. These tests call the listeners directly, without an event system.
class CameraToolsTest : public testing::Test {
  protected:
    void SetUp() override { CameraTools_OnMapLoad(nullptr); }
    void TearDown() override { CameraTools_OnMapLoad(nullptr); }

    // Raises the two listeners as the event would, in priority order.
    Vec3f Author(int32_t source, int32_t id, Vec3f rotation, Vec3f* position = nullptr) {
        // The rotation is this function's own copy. The listeners change it through the pointer,
        // and the return value shows what the game would go on with.
        CameraRotationAuthoredArgs args { false, source, id, position, &rotation };
        // Capture has to run first: it records the rotation as authored, and the adjustment then
        // records what it finds as the base, adds the offset and records the result as applied.
        CameraTools_CaptureAuthoredRotation(&args);
        CameraTools_ApplyRotationAdjust(&args);
        return rotation;
    }

    static void Offset(int32_t source, int32_t id, Vec3f offset) {
        // The index operator creates a missing entry, so even an offset of zero leaves the camera
        // with an entry, and its angles are then wrapped.
        CameraTools_Adjustments()[CameraAdjustKey { source, id }].adjust = offset;
    }
};

void ExpectVec(const Vec3f& actual, const Vec3f& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

TEST_F(CameraToolsTest, WithoutAnEntryTheRotationPassesUnchanged) {
    Vec3f position { 1.0f, 2.0f, 3.0f };
    const Vec3f result = Author(CAMERA_TYPE_3_STATIC, 4, { -90.0f, 450.0f, 360.0f }, &position);
    // With no entry the angles are not even wrapped: -90, 450 and 360 stay as the game wrote them.
    ExpectVec(result, { -90.0f, 450.0f, 360.0f });
    const LiveCameraCapture& capture = CameraTools_LiveCapture();
    EXPECT_TRUE(capture.hasAuthored);
    EXPECT_EQ(capture.source, CAMERA_TYPE_3_STATIC);
    EXPECT_EQ(capture.id, 4);
    ExpectVec(capture.position, position);
    ExpectVec(capture.authoredRotation, result);
    ExpectVec(capture.baseRotation, result);
    // Nothing was added between the steps, so the authored, base and applied rotations all agree.
    ExpectVec(capture.appliedRotation, result);
}

// The wrapped range includes 0 but not 360. In the first row a zero offset still wraps -90 to 270,
// 450 to 90 and 360 to 0. In the last row 20 - 45 = -25 becomes 335.
TEST_F(CameraToolsTest, OffsetsAreAddedAndEveryComponentWrapsIntoOneTurn) {
    const struct {
        Vec3f rotation;
        Vec3f offset;
        Vec3f expected;
    } cases[] = {
        { { -90.0f, 450.0f, 360.0f }, { 0.0f, 0.0f, 0.0f }, { 270.0f, 90.0f, 0.0f } },
        { { 0.0f, 350.0f, 0.0f }, { 0.0f, 20.0f, 0.0f }, { 0.0f, 10.0f, 0.0f } },
        { { 0.0f, 10.0f, 0.0f }, { 0.0f, -30.0f, 0.0f }, { 0.0f, 340.0f, 0.0f } },
        { { 10.0f, 20.0f, 30.0f }, { 5.0f, -45.0f, 45.0f }, { 15.0f, 335.0f, 75.0f } },
    };
    for (const auto& c : cases) {
        Offset(CAMERA_TYPE_3_STATIC, 7, c.offset);
        const Vec3f result = Author(CAMERA_TYPE_3_STATIC, 7, c.rotation);
        ExpectVec(result, c.expected);
        // The base is stored before adding and wrapping, so it keeps values such as -90 and 450.
        ExpectVec(CameraTools_LiveCapture().baseRotation, c.rotation);
        ExpectVec(CameraTools_LiveCapture().appliedRotation, c.expected);
    }
}

TEST_F(CameraToolsTest, TheSourceIsPartOfTheKey) {
    Offset(CAMERA_TYPE_1_UNKNOWN, 2, { 0.0f, 30.0f, 0.0f });
    // The entry belongs to the same id under another source, so 10 stays 10; the next line, with
    // the right source, gives 10 + 30 = 40.
    ExpectVec(Author(CAMERA_TYPE_3_STATIC, 2, { 0.0f, 10.0f, 0.0f }), { 0.0f, 10.0f, 0.0f });
    ExpectVec(Author(CAMERA_TYPE_1_UNKNOWN, 2, { 0.0f, 10.0f, 0.0f }), { 0.0f, 40.0f, 0.0f });
    // The sign of the id counts too: -2 does not find the entry for 2.
    ExpectVec(Author(CAMERA_TYPE_1_UNKNOWN, -2, { 0.0f, 10.0f, 0.0f }), { 0.0f, 10.0f, 0.0f });
}

TEST_F(CameraToolsTest, AMapLoadForgetsTheCameraAndEveryOffset) {
    Vec3f position { 5.0f, 6.0f, 7.0f };
    Offset(CAMERA_TYPE_3_STATIC, 1, { 0.0f, 20.0f, 0.0f });
    // Uses a source other than the reset value, so that the check on source below can tell a reset
    // from a leftover.
    Author(CAMERA_TYPE_1_UNKNOWN, 1, { 1.0f, 2.0f, 3.0f }, &position);

    CameraTools_OnMapLoad(nullptr);
    const LiveCameraCapture& capture = CameraTools_LiveCapture();
    EXPECT_FALSE(capture.hasAuthored);
    EXPECT_EQ(capture.source, CAMERA_TYPE_3_STATIC);
    // -1 stands for no camera, while the source goes back to the static type; hasAuthored is what
    // tells whether the record holds anything.
    EXPECT_EQ(capture.id, -1);
    ExpectVec(capture.position, { 0.0f, 0.0f, 0.0f });
    ExpectVec(capture.appliedRotation, { 0.0f, 0.0f, 0.0f });
    EXPECT_TRUE(CameraTools_Adjustments().empty());
    // The offset of 20 had been set for this very camera; had it survived, the result would be 30.
    ExpectVec(Author(CAMERA_TYPE_3_STATIC, 1, { 0.0f, 10.0f, 0.0f }), { 0.0f, 10.0f, 0.0f });
}

TEST_F(CameraToolsTest, ARaiserWithoutAPositionKeepsTheOneCapturedBefore) {
    Vec3f position { 5.0f, 6.0f, 7.0f };
    Author(CAMERA_TYPE_3_STATIC, 1, {}, &position);
    // The position pointer is null here, so only the id, source and rotations are renewed. The
    // position can thus belong to an earlier camera than the id beside it.
    Author(CAMERA_TYPE_1_UNKNOWN, 9, { 1.0f, 1.0f, 1.0f });
    EXPECT_EQ(CameraTools_LiveCapture().id, 9);
    ExpectVec(CameraTools_LiveCapture().position, position);
}

// Another module changes the rotation at priority 1, between the capture and the
// adjustment.
void TurnBy15(void* event) {
    static_cast<CameraRotationAuthoredArgs*>(event)->rotation->y += 15.0f;
}

// Adds a real event system, so that priorities decide the order of the listeners. The event ids
// are globals that outlive the context, so TearDown sets them back to EVENT_ID_NONE; the test of
// registering without events depends on that.
class CameraToolsEventsTest : public CameraToolsTest {
  protected:
    void SetUp() override {
        CameraToolsTest::SetUp();
        ASSERT_TRUE(mContext.Get()->InitEventSystem());
        // The ids must exist before CameraTools_RegisterHooks runs, because without them it
        // registers nothing.
        PortEventIds::CameraRotationAuthored = EventSystemRegisterEvent("CameraRotationAuthored");
        PortEventIds::OnMapLoad = EventSystemRegisterEvent("OnMapLoad");
    }
    void TearDown() override {
        PortEventIds::CameraRotationAuthored = EVENT_ID_NONE;
        PortEventIds::OnMapLoad = EVENT_ID_NONE;
        CameraToolsTest::TearDown();
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the event system is
    // there for the whole test.
    qztest::ContextScope mContext;
};

TEST_F(CameraToolsEventsTest, TheOffsetLandsOnTopOfWhatOtherListenersChanged) {
    CameraTools_RegisterHooks();
    // Registered after the two hooks, yet it runs between them: priority decides, not the order of
    // registering.
    EventSystemRegisterListener(PortEventIds::CameraRotationAuthored, TurnBy15, EVENT_PRIORITY_NORMAL, __FILE__,
                                __LINE__);
    Offset(CAMERA_TYPE_3_STATIC, 3, { 0.0f, 5.0f, 0.0f });

    Vec3f rotation { 0.0f, 100.0f, 0.0f };
    CameraRotationAuthoredArgs args { false, CAMERA_TYPE_3_STATIC, 3, nullptr, &rotation };
    EventSystemCallEvent(PortEventIds::CameraRotationAuthored, &args, __FILE__, __LINE__, "test");
    // The game authors 100, the other listener makes it 115, and the offset of 5 gives 120. The
    // capture keeps 100 as authored and 115 as base, so what others changed can be told from the
    // offset.
    EXPECT_FLOAT_EQ(rotation.y, 120.0f);
    EXPECT_FLOAT_EQ(CameraTools_LiveCapture().authoredRotation.y, 100.0f);
    EXPECT_FLOAT_EQ(CameraTools_LiveCapture().baseRotation.y, 115.0f);
    // The listeners change the rotation but do not mark the event as handled.
    EXPECT_FALSE(args.handled);

    MapLoadArgs load { false, 1, 2, 0 };
    // The reset is reached through the event this time, which shows that registering the hooks
    // connected the map load as well.
    EventSystemCallEvent(PortEventIds::OnMapLoad, &load, __FILE__, __LINE__, "test");
    EXPECT_FALSE(CameraTools_LiveCapture().hasAuthored);
    EXPECT_TRUE(CameraTools_Adjustments().empty());
}

TEST(CameraToolsHooks, RegisteringBeforeThePortEventsExistDoesNothing) {
    qztest::ContextScope context;
    ASSERT_TRUE(context.Get()->InitEventSystem());
    // Checks the precondition: with an id left over from another test, the call below would take a
    // different path.
    ASSERT_EQ(PortEventIds::CameraRotationAuthored, EVENT_ID_NONE);
    EXPECT_NO_THROW(CameraTools_RegisterHooks());
}

} // namespace

}  // namespace camera_tools_test
