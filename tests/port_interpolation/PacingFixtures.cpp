/*
 * Lets simulated time pass in fixed, predictable amounts: a host wait costs its whole timeout, a
 * draw costs drawNs, and a swap runs on to the next grid tick. The interpreter, its rendering API
 * and the host work on one Timeline, so its log keeps their calls in order. A mutex guards that
 * log, while the clock is a separate atomic.
 */
#include "PacingFixtures.h"

#include <fmt/format.h>

namespace qztest {

void Timeline::AdvanceToNextTick(int64_t period, int64_t phase) {
    if (period <= 0) {
        return;
    }
    const int64_t now = Now();
    const int64_t since = now - phase;
    // With period 10, phase 0 and now 20, this gives 20 / 10 + 1 = 3, so a time already on the
    // grid moves on to 30.
    const int64_t ticks = since >= 0 ? since / period + 1 : -((-since) / period);
    Set(phase + ticks * period);
}

void Timeline::Log(const std::string& what) {
    std::lock_guard<std::mutex> lock(mMutex);
    mEvents.push_back(what);
}

std::vector<std::string> Timeline::Events() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mEvents;
}

void Timeline::ClearEvents() {
    std::lock_guard<std::mutex> lock(mMutex);
    mEvents.clear();
}

bool FakePacerHost::WaitFrames(uint32_t seen, int32_t timeoutUs) {
    waits++;
    mTimeline.Advance(static_cast<int64_t>(timeoutUs) * 1000);
    // A negative setting keeps the counter still for good.
    if (counterMovesAfterWaits >= 0 && waits >= counterMovesAfterWaits) {
        frameCounter = seen + 1;
    }
    return frameCounter != seen;
}

void RecordingApi::StartDrawToFramebuffer(int fbId, float noiseScale) {
    mTimeline.Log(fmt::format("draw to {} noise {}", fbId, noiseScale));
}

void RecordingApi::ClearFramebuffer(bool color, bool depth) {
    mTimeline.Log(fmt::format("clear colour {} depth {}", color, depth));
}

void RecordingInterpreter::Run(Gfx* commands, const Yarro::MtxReplacementMap* replacements) {
    mTimeline.Log("run");
    // The map is copied and the time taken before the draw's cost is added, so the record holds
    // the start of the draw.
    runs.push_back({ commands, replacements != nullptr ? *replacements : InterpolationResultMap {}, CurrentInterpIndex,
                     mTimeline.Now() });
    mTimeline.Advance(drawNs);
}

void RecordingInterpreter::EndFrame() {
    mTimeline.AdvanceToNextTick(swapPeriodNs);
    presents.push_back(mTimeline.Now());
    mTimeline.Log("swap");
}

GameWindowFake::GameWindowFake(Timeline& timeline, std::shared_ptr<RecordingInterpreter> interpreterToUse)
    : HeadlessGameWindow(std::make_shared<RecordingGui>(timeline), std::make_shared<CountingMouse>()),
      interpreter(std::move(interpreterToUse)) {}

} // namespace qztest
