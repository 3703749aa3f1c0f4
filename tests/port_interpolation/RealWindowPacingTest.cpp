// Frame pacing end to end: the real game window (SDL2 with OpenGL; needs a display,
// Xvfb), its interpreter and the OpenGL back-end present the tasks of a 30 Hz game.
// The pacer's clock is simulated and moves on to the next retrace whenever a frame has
// been shown, so the schedule does not depend on the machine's speed.
#include "PacingFixtures.h"
#include "RecordingFixtures.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/ContextFixture.h"
#include "support/DisplayListBuilder.h"
#include "support/LogCapture.h"
#include "yarro/Yarro3dWindow.h"
#include "yarro/interpreter.h"

#include <gtest/gtest.h>

namespace real_window_pacing_test {

namespace {

using qztest::Timeline;

constexpr int64_t kVsync = 16'666'667;
constexpr int32_t kPresentUcode = 2;

// The frames the window has shown; each moves the simulated clock to the next retrace.
Timeline* sTimeline = nullptr;

void FrameShown(void*) {
    sTimeline->Log("shown");
    sTimeline->AdvanceToNextTick(kVsync);
}

class RealWindowPacingTest : public qztest::ContextTest {
  protected:
    void SetUp() override {
        sTimeline = &timeline;
        mContext.Get()->InitEventSystem();
        PortEventIds::FrameDrawEnd = EventSystemRegisterEvent("FrameDrawEnd");
        EventSystemRegisterListener(PortEventIds::FrameDrawEnd, FrameShown, 0, __FILE__, __LINE__);
        window = Yarro::Yarro3dWindow::Create({});
        mContext.Get()->InitWindow(window);
        ASSERT_TRUE(window->IsRunning()) << "no display; run the tests under xvfb-run";
        pacer = std::make_unique<FramePacer>(host, replay);
        list.End(kPresentUcode);
        Timeline probe;
        probe.Set(timeline.Now());
        probe.AdvanceToNextTick(kVsync);
        nextSwapRequest = probe.Now() + 100'000;
    }
    void TearDown() override {
        pacer.reset();
        PortEventIds::FrameDrawEnd = EVENT_ID_NONE;
        sTimeline = nullptr;
    }

    // The game asks for a buffer swap just after every second retrace, records a tick
    // and submits its task; the main thread presents it once it is free, as the game
    // host does. Answers what happened meanwhile: frames shown and the task's "done".
    std::vector<std::string> SubmitAndPresent() {
        const int64_t swapTime = nextSwapRequest;
        nextSwapRequest += 2 * kVsync;
        if (timeline.Now() < swapTime) {
            timeline.Set(swapTime);
        }
        const auto tick = qztest::RecordTick(recorder, [](FrameInterpolationRecorder& r) {
            const float camera[3] = { 0, 0, 0 };
            r.RecordCamera(camera);
        });
        recorder.ClaimSlots(tick.previous, tick.slot);
        Timeline retrace;
        retrace.Set(swapTime);
        retrace.AdvanceToNextTick(kVsync);
        const uint32_t counter = host->frameCounter;
        host->frameCounter = counter + 1; // the game has begun its next frame
        timeline.ClearEvents();
        replay.SetSlotPair(tick.previous, tick.slot, true);
        pacer->SetTiming(retrace.Now(), counter, true);
        pacer->PresentFrame(list.Data());
        recorder.ReleaseSlots(tick.previous, tick.slot);
        return timeline.Events();
    }

    Timeline timeline;
    std::shared_ptr<qztest::FakePacerHost> host = std::make_shared<qztest::FakePacerHost>(timeline);
    std::shared_ptr<Yarro::Yarro3dWindow> window;
    FrameInterpolationRecorder recorder;
    FrameInterpolationReplay replay { recorder };
    std::unique_ptr<FramePacer> pacer;
    qztest::DisplayList list;
    int64_t nextSwapRequest = 0;
};

TEST_F(RealWindowPacingTest, AThirtyHertzGameShowsTwoFramesPerGameFrame) {
    qztest::LogCapture log;
    SubmitAndPresent(); // catches the stream up
    for (int n = 1; n <= 6; n++) {
        EXPECT_EQ(SubmitAndPresent(), (std::vector<std::string> { "shown", "done", "shown" }))
            << "game frame " << n << ": two frames, the game told of its task before the second";
    }
    EXPECT_EQ(window->GetInterpreterWeak().lock()->CurrentInterpIndex, 2u);
    EXPECT_TRUE(window->IsRunning());
    for (const auto& message : log.Messages()) {
        EXPECT_LT(message.level, spdlog::level::warn) << message.text;
    }
}

} // namespace

}  // namespace real_window_pacing_test
