// The port's answers to the game about its state, settings, pieces and messages.
#include "port/GameShims.h"
#include "support/ContextFixture.h"
#include "support/FakeControlDeck.h"
#include "support/GameStateFixture.h"
#include "support/LogCapture.h"

#include "core2/hud/honeycombscore.h"
#include "core2/hud/plinketscore.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLRumbleMapping.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <chrono>
#include <string>

namespace game_shims_test {

namespace {

using qztest::GameStateTest;

// Piece 24 is the highest number and falls outside the first byte, so the byte reads 2 + 1 = 3
// from pieces 1 and 8 alone. The loop then checks every number, which also catches a bit that
// answers for the wrong piece.
TEST_F(GameStateTest, BonusPieceBitsFollowTheGamesNumbering) {
    bonuspiece_set(1, 1);
    bonuspiece_set(8, 1);
    bonuspiece_set(24, 1);
    const uint8_t* bits = bonuspiece_array_get();
    // Piece 8 is bit 0 and piece 1 bit 1 of the first byte.
    EXPECT_EQ(bits[0], 0x03);
    for (int32_t n = 1; n <= 24; n++) {
        EXPECT_EQ(port_isFlagBit24(n), n == 1 || n == 8 || n == 24) << n;
    }
}

TEST_F(GameStateTest, PlinketBitsFollowTheGamesNumbering) {
    puzzlepiece_set(9, 1);
    puzzlepiece_set(100, 1);
    for (int32_t n = 1; n <= 100; n++) {
        EXPECT_EQ(port_isFlagBit100(n), n == 9 || n == 100) << n;
    }
}

// Valid numbers run from 1 to 24 and from 1 to 100. Zero, negative numbers and numbers past the
// end have to answer false.
TEST_F(GameStateTest, PieceNumbersOutsideTheArraysAreNotSet) {
    // Set every bit, so an out-of-range read would answer true.
    for (int32_t n = 1; n <= 100; n++) {
        puzzlepiece_set(n, 1);
    }
    for (int32_t n = 1; n <= 24; n++) {
        bonuspiece_set(n, 1);
    }
    for (const int32_t n : { -1, 0, 25, 1000 }) {
        EXPECT_FALSE(port_isFlagBit24(n)) << n;
    }
    for (const int32_t n : { -8, 0, 101, 104 }) {
        EXPECT_FALSE(port_isFlagBit100(n)) << n;
    }
}

// No fixture prepares any game state here, so the name for map 145 has to come without it.
TEST(MapDisplayName, FileSelectMapIsNamedWhateverTheTablesSay) {
    EXPECT_STREQ(port_getMapDisplayName(145), "File Select");
}

// A null pointer counts as empty, but a single space is text: nothing is trimmed before the check.
TEST(NullOrEmpty, TellsEmptyTextsApart) {
    EXPECT_TRUE(port_isNullOrEmpty(nullptr));
    EXPECT_TRUE(port_isNullOrEmpty(""));
    EXPECT_FALSE(port_isNullOrEmpty(" "));
    EXPECT_FALSE(port_isNullOrEmpty("x"));
}

TEST(AppMode, IsNeverChosen) {
    EXPECT_FALSE(Game_HasAppMode());
}

TEST(GameNotInPlay, BeforeTheFirstGame) {
    EXPECT_TRUE(port_isGameNotInPlay());
}

// Adds nothing to the base fixture, but gives these tests a suite name of their own. The context
// comes from the base as mContext.
class ShimSettingsTest : public qztest::ContextTest {};

// The second call has to see the new value, so the setting must not be kept from the first call.
TEST_F(ShimSettingsTest, BootSequenceIsTheSettingWithoutARomhack) {
    EXPECT_EQ(port_getBootSequence(), 0);
    CVarSetInteger("gSettings.BootSequence", 1);
    EXPECT_EQ(port_getBootSequence(), 1);
}

// This is a plain TEST because the fixture would supply a context. The fallback of 0.5 is what
// callers get before one exists.
TEST(RumbleStrength, IsHalfWithoutAContext) {
    EXPECT_FLOAT_EQ(port_getRumbleStrength(), 0.5f);
}

TEST_F(ShimSettingsTest, RumbleStrengthComesFromThePortZeroMapping) {
    // The test keeps its own pointer to the deck, so it can add a mapping after the context has
    // received the deck.
    const auto deck = std::make_shared<qztest::FakeControlDeck>();
    mContext.Get()->InitControlDeck(deck);
    // A rumble part without mappings rumbles at full strength.
    EXPECT_FLOAT_EQ(port_getRumbleStrength(), 1.0f);
    // The two strengths are percentages that get averaged: (30 + 90) / 2 = 60, which is returned
    // as 0.6. The strength is worked out anew on the second call.
    deck->Rumble(0).AddRumbleMapping(std::make_shared<Corran::SDLRumbleMapping>(0, 30, 90));
    EXPECT_FLOAT_EQ(port_getRumbleStrength(), 0.6f);
}

TEST(TicksMs, IsTheWallClockInMilliseconds) {
    // Read before the shim's own reading, so the difference below is not negative. A negative one
    // would become a huge unsigned number and fail the limit of one minute.
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Milliseconds since the epoch need more than 32 bits. Going through uint32_t keeps the low 32
    // bits, which are then taken as a signed number.
    const int32_t expected = static_cast<int32_t>(static_cast<uint32_t>(now));
    // Allow for the time between the two readings (and a wrap of the 32 bits).
    EXPECT_LT(static_cast<uint32_t>(port_getTicksMs() - expected), 60000u);
}

TEST(GameMessages, AreLoggedAtTheirLevels) {
    qztest::LogCapture log;
    port_printfDebug("spawn %d of %s", 3, "queue");
    port_printfWarn("animation %x", 0xAB);
    port_printfError("overflow by %u", 16u);
    EXPECT_TRUE(log.Has(spdlog::level::debug, "spawn 3 of queue"));
    EXPECT_TRUE(log.Has(spdlog::level::warn, "animation ab"));
    EXPECT_TRUE(log.Has(spdlog::level::err, "overflow by 16"));
}

// The 511 characters and a terminating zero make 512 bytes. The rest is dropped and not logged as
// a second message, hence the check for exactly one text.
TEST(GameMessages, LongMessagesAreCutTo511Characters) {
    qztest::LogCapture log;
    const std::string text(700, 'q');
    port_printfError("%s", text.c_str());
    // ASSERT ends the test here if the count is wrong, so the next line never indexes an empty
    // list.
    ASSERT_EQ(log.Texts().size(), 1u);
    EXPECT_EQ(log.Texts()[0], std::string(511, 'q'));
}

TEST(GameMessages, NullFormatLogsNothing) {
    qztest::LogCapture log;
    port_printfWarn(nullptr);
    EXPECT_TRUE(log.Texts().empty());
}

// Keeps an ImGui window open around each test, because cursor positions and item rectangles belong
// to the current window.
class GuiTextTest : public testing::Test {
  protected:
    void SetUp() override {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // ImGui's default display size is negative, which NewFrame rejects, so a size has to be
        // set first.
        io.DisplaySize = ImVec2(640, 480);
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        // Called for its side effect: it builds the font atlas, which has to exist before NewFrame
        // when no renderer backend does that. The pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        ImGui::NewFrame();
        ImGui::Begin("centred");
    }
    // Undoes SetUp in reverse order. End has to match Begin before the frame closes, and EndFrame
    // closes it without drawing anything.
    void TearDown() override {
        ImGui::End();
        ImGui::EndFrame();
        ImGui::DestroyContext();
    }
};

TEST_F(GuiTextTest, CentringMovesTheCursorByHalfTheSpareWidth) {
    const float start = ImGui::GetCursorPosX();
    port_textCenteredX(100.0f);
    // The font size stands in for the width of the text. At a font size of 13 the cursor would
    // move by (100 - 13 + 5) / 2 = 46.
    EXPECT_FLOAT_EQ(ImGui::GetCursorPosX(), start + (100.0f - ImGui::GetFontSize() + 5.0f) / 2.0f);
}

TEST_F(GuiTextTest, CentredTextStartsWhereA32WideSlotCentresIt) {
    const float start = ImGui::GetCursorPosX();
    const float expected = start + (32.0f - ImGui::GetFontSize() + 5.0f) / 2.0f;
    port_textCentered("%d");
    // The text went out as it is, not as a format, on the line that started there.
    EXPECT_FLOAT_EQ(ImGui::GetItemRectMin().x - ImGui::GetWindowPos().x, expected);
    EXPECT_FLOAT_EQ(ImGui::GetItemRectSize().x, ImGui::CalcTextSize("%d").x);
}

} // namespace

}  // namespace game_shims_test
