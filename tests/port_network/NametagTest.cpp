// Name tags: the fade by distance, the queue kept to the last player draw, the store of
// handed-over frames, where the game's screen lies in the GUI, and the boxed labels
// drawn between the previous and the current frame.
#include "port/Nametag/Nametag.h"
#include "port/Nametag/NametagOverlay.h"
#include "support/HeadlessGui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace qztest {
namespace nametag_test {

namespace {

// The camera sits at the origin; a point's distance is its x, and it shows on the game's
// screen at (x / 100, y).
bool Project(const Vec3f* point, float* x, float* y) {
    *x = point->x / 100.0f;
    *y = point->y;
    return point->z >= 0.0f;
}
float Distance(const Vec3f* point) {
    return point->x;
}
int32_t ScreenWidth() {
    return 292;
}
int32_t ScreenHeight() {
    return 216;
}

class NametagTest : public testing::Test {
  protected:
    void SetUp() override {
        Nametag_Reset();
        Nametag_SetProjector(Project);
        Nametag_SetDistanceFunc(Distance);
        Nametag_SetScreenSize(ScreenWidth, ScreenHeight);
    }
    void TearDown() override { Nametag_Reset(); }

    // One player draw of the game thread, queueing those tags.
    static void PlayerDraw(const std::vector<std::pair<int32_t, float>>& tags) {
        for (const auto& [id, x] : tags) {
            Nametag_Queue(id, x, 10.0f, 0.0f, "Tamsin", Nametag_FadeFactor(x, 10.0f, 0.0f, 3000.0f));
        }
        Nametag_OnPlayerDraw(nullptr);
    }

    int mFrames[16] = {};
};

TEST_F(NametagTest, TagsFadeOverTheLastQuarterOfTheirDistanceAtMost500) {
    struct Case {
        float distance;
        float limit;
        float alpha;
    };
    const Case cases[] = { { 2500, 3000, 1.0f }, { 2800, 3000, 0.4f }, { 3000, 3000, 0.0f }, { 4000, 3000, 0.0f },
                           { 1000, 1200, 0.6667f }, { 100, 3000, 1.0f }, { 10, 0, 0.0f } };
    for (const Case& c : cases) {
        EXPECT_NEAR(Nametag_FadeFactor(c.distance, 0, 0, c.limit), c.alpha, 1e-3f) << c.distance << " " << c.limit;
    }
    PlayerDraw({ { 1, 2500.0f }, { 2, 2800.0f }, { 3, 3000.0f } });
    const std::vector<NametagTag> queued = Nametag_QueuedTags();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_FLOAT_EQ(queued[0].alpha, 1.0f);
    EXPECT_NEAR(queued[1].alpha, 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(queued[1].x, 28.0f);

    Nametag_SetDistanceFunc(nullptr);
    EXPECT_EQ(Nametag_FadeFactor(99999, 0, 0, 3000), 1.0f);
}

TEST_F(NametagTest, TheQueueHoldsTheTagsOfTheLastPlayerDraw) {
    PlayerDraw({ { 1, 100.0f } });
    PlayerDraw({ { 2, 200.0f }, { 3, 300.0f } });
    ASSERT_EQ(Nametag_QueuedTags().size(), 2u);
    EXPECT_EQ(Nametag_QueuedTags()[0].id, 2);

    // A frame built without a player draw hands the same tags over again.
    Nametag_Flush(&mFrames[0]);
    Nametag_Flush(&mFrames[1]);
    Nametag_SelectFrame(&mFrames[1], false);
    EXPECT_EQ(Nametag_DrawLists().current.size(), 2u);

    // A player draw that queues nothing leaves nothing to hand over.
    PlayerDraw({});
    EXPECT_TRUE(Nametag_QueuedTags().empty());
    Nametag_Flush(&mFrames[2]);
    Nametag_SelectFrame(&mFrames[2], false);
    EXPECT_TRUE(Nametag_DrawLists().current.empty());
}

TEST_F(NametagTest, NothingIsQueuedWithoutTextAlphaOrProjector) {
    Nametag_Queue(1, 0, 0, 0, nullptr, 1.0f);
    Nametag_Queue(2, 0, 0, 0, "a", 0.0f);
    Nametag_Queue(3, 0, 0, 0, "a", -1.0f);
    Nametag_SetProjector(nullptr);
    Nametag_Queue(4, 0, 0, 0, "a", 1.0f);
    EXPECT_TRUE(Nametag_QueuedTags().empty());
    Nametag_SetProjector(Project);
    Nametag_Queue(5, 0, 0, 0, "a", 7.0f);
    ASSERT_EQ(Nametag_QueuedTags().size(), 1u);
    EXPECT_EQ(Nametag_QueuedTags()[0].alpha, 1.0f);
}

TEST_F(NametagTest, TheStoreNeverHoldsMoreThanNineFrames) {
    PlayerDraw({ { 1, 100.0f } });
    for (int& frame : mFrames) {
        Nametag_Flush(&frame);
        EXPECT_LE(Nametag_StoredFrameCount(), 9u);
    }
    EXPECT_EQ(Nametag_StoredFrameCount(), 9u);
    // The oldest frames went; the newest are taken once.
    Nametag_SelectFrame(&mFrames[0], false);
    EXPECT_TRUE(Nametag_DrawLists().current.empty());
    Nametag_SelectFrame(&mFrames[15], false);
    EXPECT_EQ(Nametag_DrawLists().current.size(), 1u);
    EXPECT_EQ(Nametag_DrawLists().screenWidth, 292);
    EXPECT_EQ(Nametag_StoredFrameCount(), 8u);
    Nametag_SelectFrame(&mFrames[15], false);
    EXPECT_TRUE(Nametag_DrawLists().current.empty());
}

TEST_F(NametagTest, TheGameScreenLiesInThePictureTheRendererFits) {
    struct Case {
        const char* name;
        Yarro::GameViewSettings settings;
        NametagScreenMap expected;
    };
    Yarro::GameViewSettings lowRes;
    lowRes.lowResMode = 1;
    Yarro::GameViewSettings pixelPerfect;
    pixelPerfect.advancedResolution = true;
    pixelPerfect.pixelPerfect = true;
    pixelPerfect.integerScaleFactor = 2;
    Yarro::GameViewSettings ignoreAspect;
    ignoreAspect.advancedResolution = true;
    ignoreAspect.ignoreAspectCorrection = true;
    const Case cases[] = {
        { "fitted", {}, { 160.0f, 10.0f, 960.0f / 292.0f, 720.0f / 216.0f } },
        { "low resolution", lowRes, { 160.0f, 10.0f, 960.0f / 292.0f, 720.0f / 216.0f } },
        { "pixel perfect", pixelPerfect, { 320.0f, 130.0f, 640.0f / 292.0f, 480.0f / 216.0f } },
        { "ignore aspect", ignoreAspect, { 0.0f, 10.0f, 1280.0f / 292.0f, 720.0f / 216.0f } },
    };
    for (const Case& c : cases) {
        const NametagScreenMap map =
            Nametag_MapScreen(ImVec2(0, 10), ImVec2(1280, 720), 320, 240, 1280, 720, c.settings, 292, 216);
        EXPECT_NEAR(map.originX, c.expected.originX, 1e-3f) << c.name;
        EXPECT_NEAR(map.originY, c.expected.originY, 1e-3f) << c.name;
        EXPECT_NEAR(map.scaleX, c.expected.scaleX, 1e-4f) << c.name;
        EXPECT_NEAR(map.scaleY, c.expected.scaleY, 1e-4f) << c.name;
    }
}

// The middle of everything drawn, which is the tag's place.
ImVec2 DrawnCentre(const ImDrawList& list) {
    ImVec2 low(1e9f, 1e9f);
    ImVec2 high(-1e9f, -1e9f);
    for (const ImDrawVert& vertex : list.VtxBuffer) {
        low = ImVec2(std::min(low.x, vertex.pos.x), std::min(low.y, vertex.pos.y));
        high = ImVec2(std::max(high.x, vertex.pos.x), std::max(high.y, vertex.pos.y));
    }
    return ImVec2((low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f);
}

TEST_F(NametagTest, AnInterpolatedFrameDrawsEachTagBetweenItsTwoPlaces) {
    HeadlessImGui gui;
    const NametagScreenMap map { 100.0f, 50.0f, 2.0f, 2.0f };
    PlayerDraw({ { 1, 1000.0f } });
    Nametag_Flush(&mFrames[0]);
    Nametag_SelectFrame(&mFrames[0], false);
    // Behind the camera: queued, never drawn.
    Nametag_Queue(9, 500.0f, 10.0f, -1.0f, "hidden", 1.0f);
    PlayerDraw({ { 1, 2000.0f } });
    Nametag_Flush(&mFrames[1]);
    Nametag_SelectFrame(&mFrames[1], true);
    Nametag_SetInterpolationFraction(0.5f);

    gui.Frame([&] {
        ImDrawList* list = ImGui::GetForegroundDrawList();
        const size_t before = list->VtxBuffer.size();
        Nametag_DrawTags(list, map, Nametag_DrawLists());
        ASSERT_GT(list->VtxBuffer.size(), before);
        // Halfway from x 10 to 20 on the game's screen, y 10.
        const ImVec2 centre = DrawnCentre(*list);
        EXPECT_NEAR(centre.x, 15.0f * 2.0f + 100.0f, 1.5f);
        EXPECT_NEAR(centre.y, 10.0f * 2.0f + 50.0f, 1.5f);
    });
    Nametag_SetInterpolationFraction(-3.0f);
    EXPECT_EQ(Nametag_DrawLists().factor, 0.0f);
    Nametag_SetInterpolationFraction(7.0f);
    EXPECT_EQ(Nametag_DrawLists().factor, 1.0f);
}

} // namespace

}  // namespace nametag_test
} // namespace qztest
