// The stealth zone's noise meter: its drawing, decoded from the commands it appends
// to the HUD's display list, and the catch, driven through the frame events.
#include "RomhackFixture.h"

#include "core1/sfxplayer.h"
#include "core2/hud/zorblescore.h"
#include "support/FakeGameServices.h"

#include "libquillon/bridge/eventbridge.h"

#include <array>

namespace noise_meter_test {

namespace {

using qztest::Hack;

// A rectangle the meter filled: its colour, alpha and pixel edges (inclusive).
struct FilledRect {
    uint8_t r, g, b, a;
    int32_t left, top, right, bottom;
    // The defaulted comparison lets a test compare a whole vector of rectangles, so a wrong count,
    // order or edge fails one check.
    bool operator==(const FilledRect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FilledRect& rect) {
    // The conversion to int is needed because a uint8_t streams as a character: alpha 96 would
    // print as a backquote.
    return out << "(" << int { rect.r } << ", " << int { rect.g } << ", " << int { rect.b } << ", " << int { rect.a }
               << ") " << rect.left << "," << rect.top << " to " << rect.right << "," << rect.bottom;
}

// A 12-bit coordinate in 10.2 fixed point, in whole pixels.
int32_t Pixels(uint64_t word) {
    // The mask drops whatever lies above the low 12 bits, so callers can pass a shifted word as it
    // is. Dividing by 4 removes the fraction: 708 gives pixel 177.
    return static_cast<int32_t>(word & 0xFFF) / 4;
}

// Reads the primitive colour and fill-rectangle commands of a display list.
std::vector<FilledRect> Decode(const Gfx* begin, const Gfx* end) {
    std::vector<FilledRect> rects;
    // A fill command holds no colour, so the last primitive colour is carried along; a fill before
    // the first one reads as 0, 0, 0, 0.
    uint32_t colour = 0;
    for (const Gfx* g = begin; g < end; g++) {
        const uint32_t op = g->w0 >> 24;
        if (op == 0xFA) {
            colour = static_cast<uint32_t>(g->w1);
        } else if (op == G_FILLRECT) {
            // The upper-left corner sits in w1 and the lower-right in w0, x in bits 12 to 23 and y
            // in bits 0 to 11. Above w0's x lies the opcode, which Pixels masks off.
            rects.push_back({ static_cast<uint8_t>(colour >> 24), static_cast<uint8_t>(colour >> 16),
                              static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour), Pixels(g->w1 >> 12),
                              Pixels(g->w1), Pixels(g->w0 >> 12), Pixels(g->w0) });
        }
    }
    return rects;
}

void Fallback(int32_t, int32_t) {
    Hack().calls.push_back("fallback");
}

constexpr int32_t kZoneMap = 60;
constexpr int32_t kToken = 19;
const StealthNoiseConfig kZone = { kZoneMap, -500, 3600, 0, 3100, 2683, 182, Fallback, kToken };

class NoiseMeterTest : public qztest::RomhackTest {
  protected:
    void SetUp() override {
        RomhackTest::SetUp();
        Mount(nullptr);
        game.map = kZoneMap;
        // The collected flag outlives a test, since a send-back sets it, so it is cleared here and
        // again in TearDown.
        tokenscore_set_collected(kToken, false);
        StealthNoise_Register(&kZone);
    }
    void TearDown() override {
        tokenscore_set_collected(kToken, false);
        RomhackTest::TearDown();
    }

    static void Frame() {
        PortEventArgs frame = {};
        EventSystemCallEvent(PortEventIds::GameFrameUpdate, &frame, __FILE__, __LINE__, "test");
    }
    static std::vector<FilledRect> DrawHud() {
        std::array<Gfx, 64> list {};
        // The handler advances cursor through its address, so whatever lies between the list's
        // start and cursor is what it wrote. An unmoved cursor decodes to an empty vector.
        Gfx* cursor = list.data();
        DrawCursorsArgs hud = { false, &cursor, nullptr, nullptr };
        EventSystemCallEvent(PortEventIds::OnHudDraw, &hud, __FILE__, __LINE__, "test");
        return Decode(list.data(), cursor);
    }

    qztest::FakeGameServices game;
};

struct BarCase {
    float noise;
    uint8_t red;
    uint8_t green;
};

TEST(NoiseMeterColour, GreenTurnsYellowThenRedInTruncatedSteps) {
    // The values fit noise cut to whole hundredths first: 0.999 counts as 0.99, and 0.01 / 0.4 *
    // 255 = 6.375 gives 6, where uncut noise would give 0. Below 0.6 red grows: 0.3 / 0.6 * 255 =
    // 127.5 gives 127.
    const BarCase cases[] = {
        { 0.0f, 0, 255 },    { 0.005f, 0, 255 }, { 0.3f, 127, 255 }, { 0.6f, 255, 255 },
        { 0.61f, 255, 248 }, { 0.8f, 255, 127 }, { 0.999f, 255, 6 }, { 1.0f, 255, 0 },
    };
    for (const BarCase& c : cases) {
        uint8_t red;
        uint8_t green;
        StealthNoise_BarColour(c.noise, &red, &green);
        EXPECT_EQ(red, c.red) << c.noise;
        EXPECT_EQ(green, c.green) << c.noise;
    }
}

TEST(NoiseMeterRect, EmptyRectanglesDrawNothingAndEdgesAreInclusive) {
    struct Case {
        int32_t x, y, w, h;
        uint8_t a;
        std::vector<FilledRect> expected;
    };
    // The inclusive right edge is x + w - 1: 20 + 85 - 1 = 104. At x = -70 it is 14, and the left
    // edge is raised to 0 without moving the right one.
    const Case cases[] = {
        { 20, 177, 85, 20, 96, { { 0, 0, 0, 96, 20, 177, 104, 196 } } },
        { -70, 10, 85, 20, 96, { { 0, 0, 0, 96, 0, 10, 14, 29 } } },
        { 20, 177, 0, 20, 96, {} },
        { 20, 177, 85, 0, 96, {} },
        { 20, 177, 85, 20, 0, {} },
    };
    for (const Case& c : cases) {
        std::array<Gfx, 8> list {};
        Gfx* cursor = list.data();
        StealthNoise_FillRect(&cursor, c.x, c.y, c.w, c.h, 0, 0, 0, c.a);
        EXPECT_EQ(Decode(list.data(), cursor), c.expected) << c.x << "," << c.w << "," << c.h << "," << int { c.a };
        // An empty rectangle must leave the list untouched, not just skip the fill: no colour or
        // mode command may be left behind.
        EXPECT_EQ(cursor - list.data(), c.expected.empty() ? 0 : 5);
    }
}

TEST_F(NoiseMeterTest, AFullMeterDrawsTheBoxAndARedBar) {
    // Out of the zone, sinking and moving: the meter reads full.
    game.player = { 4000, 0, 0 };
    Hack().sinking = true;
    Hack().moveState = 50;
    Frame();
    EXPECT_FLOAT_EQ(StealthNoise_Level(), 1.0f);
    // Alpha 0.6: the box at trunc(0.6 * 160), the bar at trunc(0.6 * 136); the box sits at
    // (-70, 177), whose left edge is written as 0.
    EXPECT_EQ(DrawHud(),
              (std::vector<FilledRect> { { 0, 0, 0, 96, 0, 177, 14, 196 }, { 255, 0, 0, 81, 0, 189, 10, 193 } }));
}

TEST_F(NoiseMeterTest, AQuietPlayerOutOfTheZoneDrawsTheBoxAlone) {
    game.player = { 4000, 0, 0 };
    Hack().moveState = 0;
    Frame();
    EXPECT_EQ(StealthNoise_Level(), 0.0f);
    EXPECT_EQ(DrawHud(), (std::vector<FilledRect> { { 0, 0, 0, 96, 0, 177, 14, 196 } }));
}

TEST_F(NoiseMeterTest, NothingIsDrawnOnAnotherMap) {
    game.map = kZoneMap + 1;
    EXPECT_TRUE(DrawHud().empty());
}

TEST_F(NoiseMeterTest, BeingCaughtPlaysTheAlarmAndOpensTheDialog) {
    game.player = { 100, 0, 0 };
    Hack().sinking = true;
    Hack().moveState = 50;
    // The noise is the same as in the full meter test; what differs is x = 100, inside the zone.
    // One frame is enough for the catch.
    Frame();
    EXPECT_TRUE(StealthNoise_WasCaught());
    EXPECT_FLOAT_EQ(StealthNoise_Level(), 1.0f);
    EXPECT_EQ(Hack().calls, (std::vector<std::string> { "sfx_play_packed(0xb31ff86b)", "dialog_start(2683, 130)" }));
    EXPECT_EQ(sfx_packed_sound(0xB31FF86Bu), 107);
}

struct SendBackCase {
    const char* name;
    bool tokenHeld;
    std::string warp;
};

class NoiseMeterSendBack : public NoiseMeterTest, public testing::WithParamInterface<SendBackCase> {};

TEST_P(NoiseMeterSendBack, AfterTheDialogThePlayerIsSentBack) {
    tokenscore_set_collected(kToken, GetParam().tokenHeld);
    game.player = { 100, 0, 0 };
    Hack().sinking = true;
    Hack().moveState = 50;
    // This frame makes the catch; its alarm and dialog calls are cleared so that the later checks
    // see the send-back alone.
    Frame();
    Hack().calls.clear();
    // While the dialog is open nothing more happens; once it has closed, the send-back.
    Hack().openDialog = 2683;
    Frame();
    EXPECT_TRUE(Hack().calls.empty());
    Hack().openDialog = -1;
    Frame();
    ASSERT_EQ(Hack().calls.size(), 2u);
    // Either sound is accepted, so the test does not depend on which one is picked.
    EXPECT_TRUE(Hack().calls[0] == "sfx_play_id(322)" || Hack().calls[0] == "sfx_play_id(331)") << Hack().calls[0];
    EXPECT_EQ(Hack().calls[1], GetParam().warp);
    // Holds in both cases: when the token was not held at the start, the send-back itself has set
    // it.
    EXPECT_TRUE(tokenscore_is_collected(kToken));
    // The meter stays done until the next map load.
    Hack().calls.clear();
    Frame();
    EXPECT_TRUE(Hack().calls.empty());
    // The load names the zone's own map twice, so reloading the same map is enough to end the
    // caught state.
    MapLoadArgs load = { false, kZoneMap, kZoneMap, 1 };
    EventSystemCallEvent(PortEventIds::OnMapLoad, &load, __FILE__, __LINE__, "test");
    EXPECT_FALSE(StealthNoise_WasCaught());
}

// Without a romhack configuration the warp has no destination: the fallback runs.
INSTANTIATE_TEST_SUITE_P(Token, NoiseMeterSendBack,
                         testing::Values(SendBackCase { "Held", true, "map_warp(60, 0)" },
                                         SendBackCase { "NotHeld", false, "fallback" }),
                         [](const testing::TestParamInfo<SendBackCase>& info) { return info.param.name; });

TEST_F(NoiseMeterTest, APenaltyRaisesTheNoiseOfAJump) {
    game.player = { -200, 0, 0 };
    Hack().moveState = 9;
    StealthNoise_AddNoise(0.65f, 0.3f);
    Frame();
    // The level must keep the 0.65 passed to StealthNoise_AddNoise and may exceed it by less than
    // 0.07.
    EXPECT_GE(StealthNoise_Level(), 0.65f);
    EXPECT_LT(StealthNoise_Level(), 0.72f);
}

} // namespace

}  // namespace noise_meter_test
