// Frame pacing: the game-frame plan and the sub-frame schedule, the divisor and target
// rate, and whole presentations on a simulated clock with a recording interpreter.
#include "PacingFixtures.h"
#include "RecordingFixtures.h"
#include "corran/Context.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/ContextFixture.h"
#include "support/WindowFixtures.h"

#include <gtest/gtest.h>

namespace pacing_test {

namespace {

using qztest::GameWindowFake;
using qztest::RecordingInterpreter;
using qztest::Timeline;

// Checks the pacer from its arithmetic up to whole presentations. The plan tests hand times
// straight to free functions. The PacingTest fixture then puts a FramePacer on a fake host, window
// and interpreter that share one Timeline; SubmitAndPresent records a tick, claims its slots, sets
// the timing and presents. Results are read from the interpreter's runs and presents, from the
// values the window and host kept, and from the order of the timeline's log. The worker test at
// the end uses a thread of its own, so it has to wait or stop before it reads a map.
constexpr int64_t kNow = 50'000'000'000;
// One retrace at 60 Hz, rounded up. It equals the interpreter's default swap period, so the game's
// swap requests and the simulated swaps lie on the same grid.
constexpr int64_t kVsync = 16'666'667;

// The game frame is 2 × 1,000,000,000 / 60, divided last: 33,333,333 and not twice the truncated
// frame time, which would be 33,333,332. The deadline lies 4 ms before the end.
TEST(GameFramePlan, ThirtyHertzAtSixtyUsesTwoRetracesPerGameFrame) {
    const PacingGameFrame frame = FramePacing_PlanGameFrame(kNow, kNow - 1000, 0, 60, 2);
    EXPECT_EQ(frame.frameNs, 16'666'666);
    EXPECT_EQ(frame.gameFrameNs, 33'333'333);
    EXPECT_EQ(frame.base, kNow - 1000);
    EXPECT_EQ(frame.end, kNow - 1000 + 33'333'333);
    EXPECT_EQ(frame.deadline, frame.end - 4'000'000);
}

// Divisors 0 and -4 count as 2, and rates 0 and -60 count as one frame a second. The target rate
// never changes the length of the game frame here: divisor 3 gives 50 ms at 120 just as it would
// at 60.
TEST(GameFramePlan, DivisorsAndRatesBelowTheirFloor) {
    const struct {
        int32_t targetFps;
        int32_t divisor;
        int64_t frameNs;
        int64_t gameFrameNs;
    } cases[] = {
        { 60, 0, 16'666'666, 33'333'333 },   { 60, -4, 16'666'666, 33'333'333 },    { 120, 3, 8'333'333, 50'000'000 },
        { 0, 2, 1'000'000'000, 33'333'333 }, { -60, 2, 1'000'000'000, 33'333'333 },
    };
    for (const auto& c : cases) {
        const PacingGameFrame frame = FramePacing_PlanGameFrame(kNow, kNow, 0, c.targetFps, c.divisor);
        EXPECT_EQ(frame.frameNs, c.frameNs) << c.targetFps;
        EXPECT_EQ(frame.gameFrameNs, c.gameFrameNs) << c.divisor;
    }
}

// A stored base is kept up to one whole game frame before or after now, both limits included. The
// last swap stands in only if it is positive and less than a game frame old: n - 1 ago is taken, n
// ago is not.
TEST(GameFramePlan, AStaleBaseFallsBackToTheLastSwapThenToNow) {
    constexpr int64_t n = 33'333'333;
    const struct {
        const char* name;
        int64_t storedBase;
        int64_t lastSwap;
        int64_t base;
    } cases[] = {
        { "stored base in the past", kNow - n, 1, kNow - n },
        { "stored base ahead", kNow + n, 1, kNow + n },
        { "no stored base, recent swap", 0, kNow - n + 1, kNow - n + 1 },
        { "stored base too old, recent swap", kNow - n - 1, kNow - 5, kNow - 5 },
        { "stored base too far ahead, no swap", kNow + n + 1, 0, kNow },
        { "swap a whole game frame ago", 0, kNow - n, kNow },
        { "swap time negative", 0, -5, kNow },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FramePacing_PlanGameFrame(kNow, c.storedBase, c.lastSwap, 60, 2).base, c.base) << c.name;
    }
}

// A frame is due one period after the last present, but no sooner than now plus the shorter of the
// last two draw times. With draws of 9 and 8 ms and a present one period ago, the expected time is
// now + 8 ms.
TEST(SubFramePlan, FramesAreDueOneFramePeriodApartAndStopBeforeTheEnd) {
    const PacingGameFrame frame = FramePacing_PlanGameFrame(kNow, kNow, 0, 60, 2);
    const int64_t k = frame.frameNs;
    // Two ways to be last: in the second-to-last timing case the frame shows at k + 1 and the next
    // would come at 2k + 1 = 33,333,333, exactly the end; in the one after it, 16 ms plus a 14 ms
    // draw passes the deadline at about 29.3 ms. Index 32 is last whatever the times are.
    const struct {
        const char* name;
        int32_t index;
        int64_t now;
        int64_t lastDraw;
        int64_t previousDraw;
        int64_t lastPresent;
        int64_t onScreen;
        bool last;
    } cases[] = {
        { "first frame of the stream", 1, kNow, 0, 0, 0, kNow, false },
        { "after a present, one period on", 1, kNow, 2'000'000, 2'000'000, kNow - k + 3'000'005, kNow + 3'000'005,
          false },
        { "a draw takes longer than the period", 1, kNow, 2'000'000, 2'000'000, kNow - k, kNow + 2'000'000, false },
        { "slow draws push the frame out", 1, kNow, 9'000'000, 8'000'000, kNow - k, kNow + 8'000'000, false },
        { "the next frame would reach the end", 2, kNow + k, 1, 1, kNow + 1, kNow + k + 1, true },
        { "the draw would pass the deadline", 1, kNow, 14'000'000, 1, kNow - k + 16'000'000, kNow + 16'000'000, true },
        { "thirty-second frame", 32, kNow, 0, 0, kNow - 2 * k, kNow, true },
    };
    for (const auto& c : cases) {
        const PacingSubFrame sub =
            FramePacing_PlanSubFrame(frame, c.index, c.now, c.lastDraw, c.previousDraw, c.lastPresent);
        EXPECT_EQ(sub.onScreen, c.onScreen) << c.name;
        EXPECT_EQ(sub.last, c.last) << c.name;
        EXPECT_FLOAT_EQ(sub.fraction, FramePacing_FractionAt(frame, c.onScreen)) << c.name;
    }
}

// The fraction is the time since the base over the game frame's length: 16,666,666 / 33,333,333 is
// a half, 1 ns before the base gives 0, and 40 ms is cut to 1.
TEST(SubFramePlan, FractionsAreClampedToTheGameFrame) {
    const PacingGameFrame frame = FramePacing_PlanGameFrame(kNow, kNow, 0, 60, 2);
    EXPECT_FLOAT_EQ(FramePacing_FractionAt(frame, kNow - 1), 0.0f);
    EXPECT_FLOAT_EQ(FramePacing_FractionAt(frame, kNow + 16'666'666), 0.5f);
    EXPECT_FLOAT_EQ(FramePacing_FractionAt(frame, kNow + 40'000'000), 1.0f);
}

// Differences of 0.02 and 0 fit, 0.06 does not. A prepared value of -1 is a whole unit away from
// 0, so it cannot match any fraction in the range 0 to 1.
TEST(SubFramePlan, APreparedMapIsUsedWithinThreeHundredths) {
    EXPECT_TRUE(FramePacing_PreparedFractionFits(0.52f, 0.50f));
    EXPECT_FALSE(FramePacing_PreparedFractionFits(0.52f, 0.46f));
    EXPECT_TRUE(FramePacing_PreparedFractionFits(0.5f, 0.5f));
    EXPECT_FALSE(FramePacing_PreparedFractionFits(-1.0f, 0.0f));
}

// Member order matters: the timeline is declared first because the interpreter and host are built
// with references to it, and the pacer last so that it is destroyed before the replay and recorder
// it works with.
class PacingTest : public qztest::ContextTest {
  protected:
    void SetUp() override {
        mContext.Get()->InitEventSystem();
        PortEventIds::FrameDrawEnd = EventSystemRegisterEvent("FrameDrawEnd");
        window = std::make_shared<GameWindowFake>(timeline, interpreter);
        mContext.Get()->InitWindow(window);
        pacer = std::make_unique<FramePacer>(host, replay);
        // A second clock finds the next retrace without moving the real one. From the starting
        // time 10,000,000,000 the grid point is 600 × 16,666,667 = 10,000,000,200, so the first
        // request falls at 10,000,100,200.
        Timeline probe;
        probe.Set(timeline.Now());
        probe.AdvanceToNextTick(kVsync);
        nextSwapRequest = probe.Now() + 100'000;
    }
    // The id is global while the event system belongs to this test's context, so it must not
    // outlive the test.
    void TearDown() override { PortEventIds::FrameDrawEnd = EVENT_ID_NONE; }

    // The game, at 30 frames a second, asks for a buffer swap just after every second
    // retrace, records a tick with the mover at x and submits its task; the main thread
    // presents it as the game host does, once it is free. Returns the runs of this task.
    std::vector<qztest::RunRecord> SubmitAndPresent(float x, bool interpolate = true) {
        const int64_t swapTime = nextSwapRequest;
        nextSwapRequest += 2 * kVsync;
        // The clock only ever jumps forward here. If the previous presentation ran past the
        // request, this task starts late, as it would on a busy main thread.
        if (timeline.Now() < swapTime) {
            timeline.Set(swapTime);
        }
        const auto tick = qztest::RecordTick(recorder, [&](FrameInterpolationRecorder& r) {
            const float camera[3] = { 0, 0, 0 };
            r.RecordCamera(camera);
            const MtxF m = qztest::Translation(x, 0, 0);
            r.RecordMatrix(&mover, &m);
        });
        // Both slots stay claimed until PresentFrame has returned, because the replay reads them
        // during the whole presentation.
        recorder.ClaimSlots(tick.previous, tick.slot);
        Timeline probe;
        probe.Set(swapTime);
        probe.AdvanceToNextTick(kVsync);
        // SetTiming gets the value from before the increment, so the host's counter already
        // differs from it when the presentation begins.
        const uint32_t counter = host->frameCounter;
        host->frameCounter = counter + 1; // the game has begun its next frame
        // The interpreter keeps the runs of all tasks; this index cuts out the ones added by this
        // call.
        const size_t before = interpreter->runs.size();
        replay.SetSlotPair(tick.previous, tick.slot, interpolate);
        pacer->SetTiming(probe.Now(), counter, interpolate);
        pacer->PresentFrame(list);
        recorder.ReleaseSlots(tick.previous, tick.slot);
        return { interpreter->runs.begin() + before, interpreter->runs.end() };
    }

    // The events of one presentation that matter for the order of draws and swaps.
    std::vector<std::string> DrawsAndSwaps() const {
        std::vector<std::string> kept;
        for (const std::string& e : timeline.Events()) {
            if (e == "run" || e == "swap" || e == "done") {
                kept.push_back(e);
            }
        }
        return kept;
    }

    Timeline timeline;
    std::shared_ptr<RecordingInterpreter> interpreter = std::make_shared<RecordingInterpreter>(timeline);
    std::shared_ptr<GameWindowFake> window;
    std::shared_ptr<qztest::FakePacerHost> host = std::make_shared<qztest::FakePacerHost>(timeline);
    FrameInterpolationRecorder recorder;
    FrameInterpolationReplay replay { recorder };
    // Where a run drew the mover that the game recorded at x.
    float DrawnX(const qztest::RunRecord& run, float recorded) {
        // A mover without an entry in the map is drawn with the matrix the game recorded, hence
        // the fallback.
        const auto found = run.map.find(&mover);
        return found != run.map.end() ? found->second.m[12] : recorded;
    }

    Gfx list[1] = {};
    // Its address is the key under which the matrix is recorded and later looked up in a run's
    // map.
    Mtx mover;
    int64_t nextSwapRequest = 0;
    std::unique_ptr<FramePacer> pacer;
};

// Game values of 0, -1 and 1 all give 2, and a slowdown of 1 raises 0 to 3. A game value of 5
// ignores the slowdown, and 20 is capped at 15.
TEST_F(PacingTest, TheDivisorIsTheGamesOrTwoPlusTheCutsceneSlowdown) {
    const struct {
        int32_t game;
        int32_t slowdown;
        int32_t divisor;
    } cases[] = { { 0, 0, 2 }, { 0, 1, 3 }, { -1, 0, 2 }, { 1, 0, 2 }, { 5, 1, 5 }, { 15, 0, 15 }, { 20, 0, 15 } };
    for (const auto& c : cases) {
        host->gameDivisor = c.game;
        host->cutsceneSlowdown = c.slowdown;
        EXPECT_EQ(pacer->GetGameFrameDivisor(), c.divisor) << c.game << " + " << c.slowdown;
    }
}

// With vertical sync on, or impossible to turn off, the rate is the smaller of the setting and the
// display's rate: 240 on a 144 Hz display gives 144. As unsigned, -5 is huge, so 75 Hz wins.
// Without vertical sync the setting stands alone, with 30 as its default and 1 as its floor. A
// display rate of 0 counts as 60.
TEST_F(PacingTest, TheTargetRateFollowsTheSettingsAndTheDisplay) {
    const struct {
        const char* name;
        int32_t match;
        int32_t vsync;
        int32_t fps; // 0: not set
        uint32_t refresh;
        bool canDisableVsync;
        int32_t target;
    } cases[] = {
        { "defaults", 0, 1, 0, 144, true, 60 },
        { "slow display", 0, 1, 0, 50, true, 50 },
        { "match the display", 1, 1, 0, 144, true, 144 },
        { "no vertical sync", 0, 0, 240, 60, true, 240 },
        { "no vertical sync, default", 0, 0, 0, 60, true, 30 },
        { "vertical sync stuck on", 0, 0, 240, 144, false, 144 },
        { "negative setting compares unsigned", 0, 1, -5, 75, true, 75 },
        { "a zero setting", 0, 1, 0, 60, true, 60 },
        { "display reports no rate", 0, 1, 0, 0, true, 60 },
        { "match a display that reports no rate", 1, 1, 0, 0, true, 60 },
        { "no vertical sync and a zero setting", 0, 0, -1, 60, true, 1 },
    };
    for (const auto& c : cases) {
        CVarSetInteger("gSettings.MatchRefreshRate", c.match);
        CVarSetInteger("gSettings.VsyncEnabled", c.vsync);
        if (c.fps != 0) {
            CVarSetInteger("gSettings.InterpolationFPS", c.fps);
        } else {
            // Clears what an earlier case stored, so that the default really applies; the 240 of
            // the case before would otherwise stay in force.
            CVarClear("gSettings.InterpolationFPS");
        }
        window->refreshRate = c.refresh;
        window->canDisableVsync = c.canDisableVsync;
        EXPECT_EQ(pacer->GetTargetFps(), c.target) << c.name;
    }
}

TEST_F(PacingTest, InterpolationNeedsARateAboveTheGamesAndNoDebugger) {
    // IsInterpolating takes its divisor from the host, whereas ShouldInterpolate is handed one, so
    // the host has to agree with the 2 passed below.
    host->gameDivisor = 2;
    EXPECT_TRUE(pacer->IsInterpolating());
    EXPECT_TRUE(pacer->ShouldInterpolate(true, 2));
    EXPECT_FALSE(pacer->ShouldInterpolate(false, 2)) << "no recording ran";

    host->debugging = true;
    EXPECT_FALSE(pacer->ShouldInterpolate(true, 2));
    host->debugging = false;

    CVarSetInteger("gSettings.InterpolationFPS", 30);
    EXPECT_FALSE(pacer->IsInterpolating()) << "30 is not above 60 / 2";
    EXPECT_FALSE(pacer->ShouldInterpolate(true, 2));
    EXPECT_TRUE(pacer->ShouldInterpolate(true, 3)) << "20 is below 30";
    EXPECT_FALSE(pacer->ShouldInterpolate(true, 0)) << "a divisor of 0 counts as 1";
}

TEST_F(PacingTest, AThirtyHertzStreamAtSixtyDrawsTwoFramesPerGameFrame) {
    SubmitAndPresent(0); // catches the stream up
    for (int n = 1; n <= 6; n++) {
        // The log then holds this task alone, which lets the exact order of its draws and swaps be
        // compared.
        timeline.ClearEvents();
        const float current = 10.0f * n;
        const auto runs = SubmitAndPresent(current);
        ASSERT_EQ(runs.size(), 2u) << "game frame " << n;
        EXPECT_EQ(DrawsAndSwaps(), (std::vector<std::string> { "run", "swap", "run", "done", "swap" }))
            << "the game hears of its task before the last swap";
        EXPECT_EQ(runs[0].subFrame, 0u);
        EXPECT_EQ(runs[1].subFrame, 1u);
        // Half way, then the task's own tick (the worker prepared the second map).
        EXPECT_NEAR(DrawnX(runs[0], current), current - 5.0f, 1e-3f) << n;
        EXPECT_NEAR(DrawnX(runs[1], current), current, 1e-3f) << n;
    }
    // The index stands one past the last sub-frame, which makes it the number of frames drawn for
    // the task.
    EXPECT_EQ(interpreter->CurrentInterpIndex, 2u);
    EXPECT_EQ(window->targetFps.back(), 60);
    EXPECT_EQ(window->frameLatency.back(), 2);
    EXPECT_EQ(window->ucode.back(), 2);
    EXPECT_NEAR(host->nametagFractions.back(), 1.0f, 1e-6f);
    // Every retrace shows a new frame.
    for (size_t i = 1; i < interpreter->presents.size(); i++) {
        // The list of presents runs across all seven tasks, so this also covers the step from one
        // game frame to the next.
        EXPECT_EQ(interpreter->presents[i] - interpreter->presents[i - 1], kVsync) << i;
    }
}

TEST_F(PacingTest, NoMoreThanThirtyTwoFramesAreDrawnForOneGameFrame) {
    // With vertical sync on, the 60 Hz display would limit the target and the cap would never be
    // reached.
    CVarSetInteger("gSettings.VsyncEnabled", 0);
    CVarSetInteger("gSettings.InterpolationFPS", 100000);
    interpreter->drawNs = 0;
    // At this period a game frame of 33,333,333 ns has room for about 3,333 swaps, so only the cap
    // can stop the pacer at 32.
    interpreter->swapPeriodNs = 10'000; // 100,000 frames a second
    for (int n = 0; n < 3; n++) {
        timeline.ClearEvents();
        const auto runs = SubmitAndPresent(10.0f * n);
        EXPECT_EQ(runs.size(), 32u);
        const auto events = DrawsAndSwaps();
        // Guards the step back of three from the end just below.
        ASSERT_GE(events.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(events.end() - 3, events.end()),
                  (std::vector<std::string> { "run", "done", "swap" }));
        EXPECT_EQ(std::count(events.begin(), events.end(), "done"), 1);
    }
}

TEST_F(PacingTest, ATaskWithoutInterpolationIsDrawnOnceAtTheGamesRate) {
    // A rate of 30 does not exceed 60 / 2, so the pacer itself would refuse to interpolate this
    // task.
    CVarSetInteger("gSettings.InterpolationFPS", 30);
    ASSERT_FALSE(pacer->ShouldInterpolate(true, pacer->GetGameFrameDivisor()));
    const auto runs = SubmitAndPresent(5, false);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].map.empty());
    EXPECT_EQ(runs[0].subFrame, 0u);
    EXPECT_EQ(interpreter->CurrentInterpIndex, 1u);
    EXPECT_EQ(window->targetFps.back(), 30);
    EXPECT_EQ(window->frameLatency.back(), 2);
    EXPECT_EQ(window->ucode.back(), 2);
    EXPECT_EQ(host->nametagFractions, (std::vector<float> { 1.0f }));
    EXPECT_EQ(DrawsAndSwaps(), (std::vector<std::string> { "run", "swap" })) << "the presenter signals it";
}

// A window that refuses the frame gets no run, yet its events are still handled once.
TEST_F(PacingTest, ASingleFrameIsSkippedWhenTheWindowMayNotDraw) {
    window->mayDraw = false;
    CVarSetInteger("gSettings.Mods.AlternateAssets", 0);
    pacer->SetTiming(0, 0, false);
    pacer->PresentFrame(list);
    EXPECT_TRUE(interpreter->runs.empty());
    EXPECT_EQ(window->eventPumps, 1);
    EXPECT_EQ(host->altAssets, (std::vector<bool> { false })) << "the settings are applied all the same";
}

TEST_F(PacingTest, EachFrameRunsTheGuiAroundTheListAndRaisesFrameDrawEnd) {
    // The listener is a lambda without captures, so its count has to be static; it is set to 0 by
    // hand because a static keeps its value if the test runs again.
    static int ends = 0;
    ends = 0;
    EventSystemRegisterListener(
        PortEventIds::FrameDrawEnd,
        [](void* event) { ends += static_cast<FrameDrawEndArgs*>(event)->handled ? 100 : 1; }, 1, __FILE__, __LINE__);
    SubmitAndPresent(0, false);
    EXPECT_EQ(timeline.Events(), (std::vector<std::string> { "gui start", "start", "run", "gui end", "swap" }));
    EXPECT_EQ(std::static_pointer_cast<qztest::CountingMouse>(window->GetMouseStateManager())->updates, 1);
    EXPECT_EQ(ends, 1);
    SubmitAndPresent(1);
    // The first task gave one event and one present, so the rest of the count must match the
    // presents of the second task, one event for each.
    EXPECT_EQ(ends, 1 + static_cast<int>(interpreter->presents.size() - 1));
}

TEST_F(PacingTest, ABlackScreenClearsTheWindowAndDropsTheGameView) {
    host->black = true;
    // Any value other than 0 would do, as the test only has to see it reset.
    interpreter->GameFramebufferTexture = 77;
    SubmitAndPresent(0, false);
    EXPECT_EQ(interpreter->GameFramebufferTexture, 0u);
    // The clear comes after the list has run and before the GUI ends, so the drawn game is wiped
    // while the GUI still appears on top.
    EXPECT_EQ(timeline.Events(), (std::vector<std::string> { "gui start", "start", "run", "draw to 0 noise 1",
                                                             "clear colour true depth false", "gui end", "swap" }));
}

TEST_F(PacingTest, ThePresenterWaitsUpToThreeMillisecondsForTheNextGameFrame) {
    // The counter equals the one given to SetTiming, so the game has not yet begun its next frame
    // and the pacer has to wait.
    host->frameCounter = 4;
    const int64_t start = timeline.Now();
    pacer->SetTiming(0, 4, true);
    pacer->DrawInterpolated(list, 60);
    EXPECT_EQ(host->waits, 12);
    EXPECT_EQ(host->drains, 12) << "the game thread's pending call runs meanwhile";
    // The fake clock moves by each wait's full timeout, so twelve waits that take 3 ms or more
    // average at least 250 microseconds each.
    EXPECT_GE(interpreter->runs.at(0).at - start, 3'000'000);

    host->waits = 0;
    host->drains = 0;
    // The second wait moves the counter from 4 to 5, which ends the waiting long before the limit.
    host->counterMovesAfterWaits = 2;
    pacer->SetTiming(0, 4, true);
    pacer->DrawInterpolated(list, 60);
    EXPECT_EQ(host->waits, 2);
    EXPECT_EQ(host->drains, 2);
}

// The first presentation applies the value and clears the texture cache once; the next two find it
// unchanged and do nothing. The later change to 1 goes through the single-frame path, so both ways
// of drawing apply the setting.
TEST_F(PacingTest, ToggledAlternateAssetsApplyOnceAtTheEndOfTheNextTask) {
    CVarSetInteger("gSettings.Mods.AlternateAssets", 0);
    EXPECT_TRUE(host->altAssets.empty());
    timeline.ClearEvents();
    SubmitAndPresent(0);
    EXPECT_EQ(host->altAssets, (std::vector<bool> { false }));
    EXPECT_EQ(host->textureCacheClears, 1);
    SubmitAndPresent(1);
    SubmitAndPresent(2, false);
    EXPECT_EQ(host->textureCacheClears, 1);
    CVarSetInteger("gSettings.Mods.AlternateAssets", 1);
    SubmitAndPresent(3, false);
    EXPECT_EQ(host->altAssets, (std::vector<bool> { false, true }));
    EXPECT_EQ(host->textureCacheClears, 2);
}

TEST_F(PacingTest, ADisplayWithoutARefreshRateStillPacesAtSixty) {
    CVarSetInteger("gSettings.MatchRefreshRate", 1);
    window->refreshRate = 0;
    // The first task only brings the stream up to pace, so its number of runs is not checked.
    SubmitAndPresent(0);
    const auto runs = SubmitAndPresent(10);
    EXPECT_EQ(window->targetFps.back(), 60);
    EXPECT_EQ(runs.size(), 2u);
}

TEST_F(PacingTest, AnInvalidPreviousRecordingIsDrawnAsRecorded) {
    SubmitAndPresent(0);
    // The next tick has no valid predecessor to blend from. Both sub-frames are still drawn, but
    // with empty maps, so the list keeps its recorded matrices.
    recorder.InvalidatePreviousRecord();
    const auto runs = SubmitAndPresent(10);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].map.empty());
    EXPECT_TRUE(runs[1].map.empty());
}

// Leaves the context without a window and builds no pacer, so the test can make a new one for each
// kind of window.
class PacingWithoutGameWindowTest : public qztest::ContextTest {
  protected:
    Timeline timeline;
    std::shared_ptr<qztest::FakePacerHost> host = std::make_shared<qztest::FakePacerHost>(timeline);
    FrameInterpolationRecorder recorder;
    FrameInterpolationReplay replay { recorder };
    Gfx list[1] = {};
};

TEST_F(PacingWithoutGameWindowTest, NothingIsDrawnButAnInterpolatedTaskIsStillDone) {
    // The first round has no window at all, the second one of a type that is not the game window.
    for (bool otherWindow : { false, true }) {
        if (otherWindow) {
            mContext.Get()->InitWindow(std::make_shared<qztest::FakeWindow>(nullptr, nullptr));
        }
        timeline.ClearEvents();
        FramePacer pacer(host, replay);
        pacer.SetTiming(0, 0, true);
        pacer.PresentFrame(list);
        EXPECT_TRUE(timeline.Events().empty()) << "the presenter signals a task it could not present";
        pacer.DrawInterpolated(list, 60);
        EXPECT_EQ(timeline.Events(), (std::vector<std::string> { "done" }));
        pacer.DrawSingle(list);
        // The log is not cleared after DrawInterpolated, so the one entry left shows that
        // DrawSingle signalled nothing.
        EXPECT_EQ(timeline.Events(), (std::vector<std::string> { "done" }));
    }
}

TEST(PacingWorker, FillsMapsOnItsThreadUntilStoppedThenOnTheCaller) {
    qztest::ReplayBench bench;
    // Static, so that the lambdas without captures can name it.
    static Mtx target;
    bench.Pair(
        [](FrameInterpolationRecorder& r) {
            const MtxF m = qztest::Translation(0, 0, 0);
            r.RecordMatrix(&target, &m);
        },
        [](FrameInterpolationRecorder& r) {
            const MtxF m = qztest::Translation(4, 0, 0);
            r.RecordMatrix(&target, &m);
        });
    bench.replay.BuildCache();
    FramePacingWorker worker(bench.replay);
    EXPECT_FALSE(worker.IsStarted());
    InterpolationResultMap map;
    // The thread is started by the first job and not by the constructor.
    worker.Hand(0.25f, &map);
    EXPECT_TRUE(worker.IsStarted());
    // The map is filled on the other thread, so it must not be read before the worker is idle. A
    // quarter of the way from 0 to 4 is 1.
    worker.WaitIdle();
    EXPECT_FLOAT_EQ(map.at(&target).m[12], 1.0f);
    worker.Hand(0.5f, &map);
    // No WaitIdle comes first, on purpose: Stop has to finish the pending job, which gives 0.5 × 4
    // = 2.
    worker.Stop();
    EXPECT_FALSE(worker.IsStarted()) << "joined";
    EXPECT_FLOAT_EQ(map.at(&target).m[12], 2.0f) << "a handed job is finished before the stop";
    // After a stop the job runs inside Hand on the calling thread, so 0.75 × 4 = 3 can be read at
    // once.
    worker.Hand(0.75f, &map);
    EXPECT_FALSE(worker.IsStarted());
    EXPECT_FLOAT_EQ(map.at(&target).m[12], 3.0f);
}

} // namespace

}  // namespace pacing_test
