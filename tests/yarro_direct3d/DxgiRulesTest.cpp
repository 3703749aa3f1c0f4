// The DXGI window back-end's decisions as plain functions.
#include "support/StepClock.h"
#include "yarro/backends/gfx_dxgi_rules.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace dxgi_rules_test {

namespace {

using namespace Yarro;

// Small integers stand in for monitor handles. The tests compare them only for identity and never
// pass them to Windows, so they need not name a real monitor.
HMONITOR Handle(uintptr_t value) {
    return reinterpret_cast<HMONITOR>(value);
}

// Two monitors side by side; the right one is primary.
const std::vector<DxgiMonitor> kMonitors = {
    { false, { 0, 0, 1920, 1080 }, Handle(1) },
    { true, { 1920, 0, 3840, 1080 }, Handle(2) },
};

// The four coordinates give the window's rectangle and `handle` the monitor expected for it.
// `found` is separate because a window that touches no monitor still gets a monitor record, with
// `found` false.
struct MonitorCase {
    const char* name;
    int32_t x, y, width, height;
    uintptr_t handle;
    bool found;
};

class FindMonitorTest : public testing::TestWithParam<MonitorCase> {};

// A window at x 1800, 640 wide, has its centre at 2120, past the border at 1920, so it belongs to
// the right monitor. Overlap counts when the centre lies on no screen: at y -470 and 480 high the
// centre is at -230, and just the last 10 rows reach the monitors.
TEST_P(FindMonitorTest, PicksTheMonitorOfTheCentreOrTheLargestOverlap) {
    const auto& c = GetParam();
    const auto match = DxgiFindMonitor(kMonitors, c.x, c.y, c.width, c.height);
    EXPECT_EQ(match.monitor.handle, Handle(c.handle));
    EXPECT_EQ(match.found, c.found);
}

// The lambda turns `name` into the suffix of the test's name, so names must be unique and made of
// characters GoogleTest accepts, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Rules, FindMonitorTest,
    testing::Values(MonitorCase { "CentreOnTheLeft", 100, 100, 640, 480, 1, true },
                    MonitorCase { "CentreOnTheRight", 1800, 100, 640, 480, 2, true },
                    // Centre above both screens; 300 px overlap the left one, 340 the right one.
                    MonitorCase { "LargestOverlap", 1620, -470, 640, 480, 2, true },
                    // Equal overlap on both: the earlier monitor wins.
                    MonitorCase { "EqualOverlapTakesTheFirst", 1600, -470, 640, 480, 1, true },
                    // Outside every monitor: the last primary one, not found.
                    MonitorCase { "OutsideEverything", -5000, -5000, 640, 480, 2, false }),
    [](const auto& info) { return std::string(info.param.name); });

// The single monitor is neither touched by the window nor primary, so the fallback has nothing to
// return and the handle stays null.
TEST(DxgiRulesTest, NoMonitorAndNoPrimaryGivesAnEmptyRecord) {
    const std::vector<DxgiMonitor> none = { { false, { 0, 0, 10, 10 }, Handle(1) } };
    const auto match = DxgiFindMonitor(none, 5000, 5000, 10, 10);
    EXPECT_FALSE(match.found);
    EXPECT_EQ(match.monitor.handle, nullptr);
}

TEST(DxgiRulesTest, WheelStepsAreWholeNotchesTruncatedTowardsZero) {
    // The delta travels in the high word of the parameter. Going through `uint16_t` first stops a
    // negative delta from extending its sign above bit 31: -240 becomes 0xFF10 and then
    // 0xFF100000.
    auto wheel = [](int16_t delta) { return DxgiWheelNotches(static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16); };
    EXPECT_EQ(wheel(60), 0.0f);
    EXPECT_EQ(wheel(-240), -2.0f);
    EXPECT_EQ(wheel(120), 1.0f);
    // This value separates truncation from rounding down, which would give -1 for a movement just
    // short of one notch.
    EXPECT_EQ(wheel(-119), 0.0f);
    EXPECT_EQ(wheel(360), 3.0f);
}

TEST(DxgiRulesTest, ExtraButtonsAreBackwardAndForwardOnly) {
    // The high word carries the button's number, 1 or 2, which becomes index 3 or 4. Other values
    // give -1, including 0, where no extra button is named.
    EXPECT_EQ(DxgiExtraButton(WPARAM { 1 } << 16), 3);
    EXPECT_EQ(DxgiExtraButton(WPARAM { 2 } << 16), 4);
    EXPECT_EQ(DxgiExtraButton(WPARAM { 3 } << 16), -1);
    EXPECT_EQ(DxgiExtraButton(0), -1);
}

TEST(DxgiRulesTest, KeyMessagesGiveTheSetOneScancodeWithTheExtendedBit) {
    // Right Ctrl: scan code 0x1D with the extended-key bit (bit 24); repeat count and
    // transition bits around it are dropped.
    EXPECT_EQ(DxgiKeyScancode(static_cast<LPARAM>(0xC11D0001)), 0x11D);
    // Here bit 24 is clear, so the result is the plain scan code: 0x57 is 87. The low word holds
    // the repeat count, 1, which must not leak into the result.
    EXPECT_EQ(DxgiKeyScancode(static_cast<LPARAM>(0x00570001)), 87);
}

TEST(DxgiRulesTest, SignedWordsOfMovePositionsKeepTheirSign) {
    // Both halves are narrowed to 16 bits before being joined. Without that, the sign bits of
    // -1900 would overwrite the high word. The packed value is 0xFFECF894.
    const uint64_t param = (static_cast<uint64_t>(static_cast<uint16_t>(-20)) << 16) | static_cast<uint16_t>(-1900);
    EXPECT_EQ(DxgiSignedLowWord(param), -1900);
    EXPECT_EQ(DxgiSignedHighWord(param), -20);
    // The unsigned readers serve sizes: 0x780 is 1920 and 0x438 is 1080.
    EXPECT_EQ(DxgiLowWord(0x04380780), 0x780u);
    EXPECT_EQ(DxgiHighWord(0x04380780), 0x438u);
}

// Raw-input records laid out as the buffered read returns them.
class RawRecords {
  public:
    void AddMouse(int32_t dx, int32_t dy) { Add(RIM_TYPEMOUSE, sizeof(RAWINPUTHEADER) + sizeof(RAWMOUSE), dx, dy); }
    // A keyboard record of an odd size, so the next record needs alignment.
    void AddOther(uint32_t size) { Add(1, size, 0, 0); }

    std::vector<uint8_t> bytes;
    // Kept beside the bytes because the walk takes the record count and the buffer size as
    // separate arguments, which lets a test make them disagree.
    uint32_t count = 0;

  private:
    // Appends one record. `size` covers header and body and must be at least the header's size, or
    // the copy below would run past the end. The body of a record that is not from a mouse stays
    // zero.
    void Add(DWORD type, uint32_t size, int32_t dx, int32_t dy) {
        // Each record starts at a multiple of 8. After a 48-byte mouse record and a 29-byte one
        // the buffer is 77 bytes long, and the next record starts at 80. The padding is not part
        // of `dwSize`, so a reader has to round up by itself.
        bytes.resize((bytes.size() + 7) & ~size_t { 7 });
        const size_t at = bytes.size();
        bytes.resize(at + size);
        RAWINPUTHEADER header {};
        header.dwType = type;
        header.dwSize = size;
        std::memcpy(bytes.data() + at, &header, sizeof(header));
        // The zeroed flags mark the motion as relative, which is why the walk can add it up.
        if (type == RIM_TYPEMOUSE) {
            RAWMOUSE mouse {};
            mouse.lLastX = dx;
            mouse.lLastY = dy;
            std::memcpy(bytes.data() + at + sizeof(header), &mouse, sizeof(mouse));
        }
        count++;
    }
};

// Motion is added to what the caller already holds: x is 1 + 3 + 10 = 14 and y is 1 - 4 + 20 = 17.
// The second mouse record is found only if the walk skips the padding after the odd-sized one.
TEST(DxgiRulesTest, RawInputWalkAddsMouseRecordsAcrossAlignedRecords) {
    RawRecords records;
    records.AddMouse(3, -4);
    records.AddOther(24 + 5);
    records.AddMouse(10, 20);
    int32_t x = 1;
    int32_t y = 1;
    DxgiAddRawMouseMotion(records.bytes.data(), records.bytes.size(), records.count, x, y);
    EXPECT_EQ(x, 14);
    EXPECT_EQ(y, 17);
}

TEST(DxgiRulesTest, RawInputWalkStopsAtARecordThatPassesTheBuffer) {
    RawRecords records;
    records.AddMouse(3, 4);
    records.AddMouse(100, 100);
    // The count claims a third record, and the second one claims more bytes than remain.
    RAWINPUTHEADER header {};
    // Offset 48 is where the second record starts: a 24-byte header and a 24-byte mouse body
    // precede it in a 64-bit build.
    std::memcpy(&header, records.bytes.data() + 48, sizeof(header));
    header.dwSize = 4096;
    std::memcpy(records.bytes.data() + 48, &header, sizeof(header));
    int32_t x = 0;
    int32_t y = 0;
    DxgiAddRawMouseMotion(records.bytes.data(), records.bytes.size(), 3, x, y);
    // Only the first record counts. The second claims 4096 bytes in a 96-byte buffer, so its
    // motion of 100 must not be added.
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
}

TEST(DxgiRulesTest, CaptureRectangleIsTwoByTwoInTheMiddle) {
    // The odd width is halved with truncation, 641 / 2 = 320, so the rectangle starts at 419, 289.
    // Right and bottom are exclusive, as usual for a RECT, hence a difference of 2.
    const RECT rect = DxgiCaptureClipRect(100, 50, 641, 480);
    EXPECT_EQ(rect.left, 100 + 320 - 1);
    EXPECT_EQ(rect.top, 50 + 240 - 1);
    EXPECT_EQ(rect.right - rect.left, 2);
    EXPECT_EQ(rect.bottom - rect.top, 2);
}

TEST(DxgiRulesTest, SwapChainDescriptionFollowsTheSystemsAbilities) {
    const auto modern = DxgiSwapChainDesc(true, true, true, true);
    // Zero width and height make DXGI take the size from the window's client area. A sample count
    // of 1 is required by the flip swap effects.
    EXPECT_EQ(modern.Width, 0u);
    EXPECT_EQ(modern.Height, 0u);
    EXPECT_EQ(modern.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
    EXPECT_EQ(modern.BufferCount, 3u);
    EXPECT_EQ(modern.SampleDesc.Count, 1u);
    EXPECT_EQ(modern.Scaling, DXGI_SCALING_NONE);
    EXPECT_EQ(modern.SwapEffect, DXGI_SWAP_EFFECT_FLIP_DISCARD);
    EXPECT_EQ(modern.Flags,
              UINT { DXGI_SWAP_CHAIN_FLAG_FRAME_LATENCY_WAITABLE_OBJECT | DXGI_SWAP_CHAIN_FLAG_ALLOW_TEARING });

    // With no ability present the description falls back to stretching and the sequential flip
    // effect, and no optional flag may remain.
    const auto old = DxgiSwapChainDesc(false, false, false, false);
    EXPECT_EQ(old.Scaling, DXGI_SCALING_STRETCH);
    EXPECT_EQ(old.SwapEffect, DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL);
    EXPECT_EQ(old.Flags, 0u);
}

// DXGI accepts the tearing flag only with a sync interval of 0, so asking for vsync must clear the
// flag even where tearing is supported.
TEST(DxgiRulesTest, PresentTearsOnlyWithoutVsyncWhereSupported) {
    EXPECT_EQ(DxgiPresentArgsFor(true, false).syncInterval, 0u);
    EXPECT_EQ(DxgiPresentArgsFor(true, false).flags, DXGI_PRESENT_ALLOW_TEARING);
    EXPECT_EQ(DxgiPresentArgsFor(true, true).syncInterval, 1u);
    EXPECT_EQ(DxgiPresentArgsFor(true, true).flags, 0u);
    EXPECT_EQ(DxgiPresentArgsFor(false, false).syncInterval, 0u);
    EXPECT_EQ(DxgiPresentArgsFor(false, false).flags, 0u);
}

TEST(DxgiRulesTest, PacingSleepsUntilTheMarginThenSpinsAndTakesTheClockAfterwards) {
    qztest::StepClock clock;
    const uint64_t previous = clock.now;
    clock.now += 10'000;
    const uint64_t presented = DxgiPaceFrame(clock, previous, 60);
    // One frame at 60 per second is 10,000,000 / 60 = 166,666 ticks of 100 ns, truncated.
    const uint64_t target = previous + 166'666;
    ASSERT_EQ(clock.sleeps.size(), 1u);
    // The sleep ends 15,000 ticks before the target, leaving the rest to spinning: 166,666 -
    // 10,000 - 15,000 = 141,666.
    EXPECT_EQ(clock.sleeps[0], static_cast<int64_t>(target - (previous + 10'000) - 15'000));
    // The late wake-up is kept: the presentation time is the clock's, not the target.
    EXPECT_GE(presented, target);
    EXPECT_EQ(presented, clock.now);
}

TEST(DxgiRulesTest, PacingALateFrameNeitherSleepsNorSpins) {
    qztest::StepClock clock;
    const uint64_t previous = clock.now;
    // 200,000 ticks have passed, more than the 166,666 of a frame, so the target already lies
    // behind and the current time comes back at once.
    clock.now += 200'000;
    EXPECT_EQ(DxgiPaceFrame(clock, previous, 60), previous + 200'000);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_EQ(clock.pauses, 0);
}

// Rate 0 means no limit. It needs its own path, since a frame length cannot be computed by
// dividing by it.
TEST(DxgiRulesTest, PacingAtRateZeroDoesNotWait) {
    qztest::StepClock clock;
    EXPECT_EQ(DxgiPaceFrame(clock, clock.now, 0), clock.now);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_EQ(clock.pauses, 0);
}

// Flattens the steps into pairs, which compare with `==` and so let a test check kind, latency and
// order together.
std::vector<std::pair<DxgiLatencyStep::Kind, uint32_t>> Steps(uint32_t applied, uint32_t requested, bool waitable) {
    std::vector<std::pair<DxgiLatencyStep::Kind, uint32_t>> out;
    for (const auto& step : DxgiLatencySteps(applied, requested, waitable)) {
        out.emplace_back(step.kind, step.latency);
    }
    return out;
}

TEST(DxgiRulesTest, LatencyStepsDrainTheOldQueueWhenTheLatencyDrops) {
    using K = DxgiLatencyStep;
    using Steps_t = std::vector<std::pair<DxgiLatencyStep::Kind, uint32_t>>;
    // Going from 2 to 1 applies the new latency, waits twice and applies it again. Without a
    // waitable object, as in the next case, no wait can be issued, and latency 1 is applied before
    // the requested 2.
    EXPECT_EQ(Steps(2, 1, true), (Steps_t { { K::Apply, 1 }, { K::Wait, 0 }, { K::Wait, 0 }, { K::Apply, 1 } }));
    EXPECT_EQ(Steps(3, 2, false), (Steps_t { { K::Apply, 1 }, { K::Apply, 2 } }));
    // A raised latency is applied before the wait. An unchanged one needs just the wait, or
    // nothing at all without a waitable object.
    EXPECT_EQ(Steps(1, 2, true), (Steps_t { { K::Apply, 2 }, { K::Wait, 0 } }));
    EXPECT_EQ(Steps(2, 2, true), (Steps_t { { K::Wait, 0 } }));
    EXPECT_EQ(Steps(2, 2, false), Steps_t {});
}

} // namespace

}  // namespace dxgi_rules_test
