// Rimewhistle's behaviours: per-level item counters through the level-change
// question, the honeycomb counts and the palette transform.
#include "RomhackFixture.h"

#include "core1/stopnjubb.h"
#include "core2/actor/actor_record.h"
#include "core2/gc/pausemenu.h"
#include "core2/gc/pausemenu_internal.h"
#include "core2/hud/honeycombscore.h"
#include "support/FakeGameServices.h"

#include <array>
#include <cstring>

namespace {

using qztest::Hack;

class RimewhistleTest : public qztest::RomhackTest {
  protected:
    void SetUp() override {
        RomhackTest::SetUp();
        Mount(nullptr);
        Rimewhistle_Register();
    }
    void TearDown() override {
        bonuspiece_clear_all();
        RomhackTest::TearDown();
    }

    static bool Ask(int32_t id, bool answer, std::initializer_list<uint64_t> extras) {
        return PortEnhancements_VanillaBehaviorSlots(id, answer ? 1 : 0, extras.begin(),
                                                     static_cast<int32_t>(extras.size()));
    }
    static uint64_t Pointer(const void* value) { return reinterpret_cast<uintptr_t>(value); }
    // The game leaves level left for level entered on map.
    void ChangeLevel(int32_t left, int32_t entered, int32_t map) {
        game.map = map;
        Hack().level = entered;
        EXPECT_FALSE(Ask(87, true, { static_cast<uint64_t>(left) }));
    }

    qztest::FakeGameServices game;
};

TEST_F(RimewhistleTest, EachLevelKeepsItsOwnCounters) {
    // At the file select every level starts from the counters then.
    for (int32_t item = 0; item < 36; item++) {
        game.items[item] = 100 + item;
    }
    ChangeLevel(0, 0, 145);
    // Collected in level 3, then off to level 7.
    game.items[0] = 5;
    game.items[2] = 6;
    game.items[1] = 50;
    game.items[31] = 60;
    ChangeLevel(3, 7, 40);
    EXPECT_EQ(game.items[0], 100);
    EXPECT_EQ(game.items[2], 102);
    EXPECT_EQ(game.items[27], 127);
    EXPECT_EQ(game.items[23], 3600);
    // Counters outside the restored list stay as they are (31 to 35 lie past the block).
    EXPECT_EQ(game.items[1], 50);
    EXPECT_EQ(game.items[31], 60);
    // Back to level 3: its own counters return.
    game.items[0] = 9;
    ChangeLevel(7, 3, 20);
    EXPECT_EQ(game.items[0], 5);
    EXPECT_EQ(game.items[2], 6);
    ChangeLevel(3, 7, 40);
    EXPECT_EQ(game.items[0], 9);
}

TEST_F(RimewhistleTest, LevelsFromFourteenShareTheFirstSlot) {
    ChangeLevel(0, 0, 145);
    game.items[4] = 44;
    ChangeLevel(14, 2, 40);
    game.items[4] = 0;
    ChangeLevel(2, 0, 40);
    EXPECT_EQ(game.items[4], 44);
}

struct HoneycombCase {
    std::vector<int32_t> collected;
    int32_t level;
    int32_t expected;
};

TEST_F(RimewhistleTest, ThePauseMenuExitsOfLevels5And10LeadToMap119) {
    const auto exits = [] {
        std::vector<std::string> found;
        for (int32_t level : { 4, 5, 10, 11 }) {
            const PauseLevelExit* exit = pausemenu_level_exit(level);
            found.push_back(exit != nullptr ? std::to_string(exit->map) + "/" + std::to_string(exit->entrance) : "-");
        }
        return found;
    };
    EXPECT_EQ(exits(), (std::vector<std::string> { "114/2", "119/2", "119/3", "105/18" }));
    EXPECT_EQ(pausemenu_level_exit(6), nullptr);
    HackShared_Reset();
    EXPECT_EQ(exits(), (std::vector<std::string> { "114/2", "111/6", "117/2", "105/18" }));
}

struct ExitOptionCase {
    const char* name;
    int32_t level;
    bool hidden;
    std::vector<int16_t> y;
    std::vector<float> delays;
};

class RimewhistleExitOption : public RimewhistleTest, public testing::WithParamInterface<ExitOptionCase> {};

TEST_P(RimewhistleExitOption, TheExitReadsExitLevelAndShowsOnlyInsideALevel) {
    PauseMenuRow rows[PAUSE_BOXES] = {
        { 0.0f, 0.0f, "RETURN", 1, 4, 0 }, { 0.0f, 0.0f, "EXIT", 2, 5, 0 },
        { 0.0f, 0.0f, "TOTALS", 3, 6, 0 }, { 0.0f, 0.0f, "QUIT", 4, 7, 0 },
    };
    Hack().level = GetParam().level;
    EXPECT_EQ(Ask(0, false, { Pointer(rows) }), GetParam().hidden);
    EXPECT_STREQ(rows[1].text, "EXIT LEVEL");
    std::vector<int16_t> y;
    std::vector<float> delays;
    for (int32_t row = 0; row < PAUSE_BOXES; row++) {
        y.push_back(rows[row].y);
        delays.push_back(rows[row].openDelay);
    }
    EXPECT_EQ(y, GetParam().y);
    EXPECT_EQ(delays, GetParam().delays);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, RimewhistleExitOption,
    testing::Values(ExitOptionCase { "Level5", 5, false, { 46, 76, 106, 136 }, { 0.0f, 0.1f, 0.2f, 0.3f } },
                    ExitOptionCase { "Level11", 11, false, { 46, 76, 106, 136 }, { 0.0f, 0.1f, 0.2f, 0.3f } },
                    ExitOptionCase { "Hub", 6, true, { 55, -100, 90, 125 }, { 0.0f, 0.3f, 0.1f, 0.2f } },
                    ExitOptionCase { "OutsideLevels", 12, true, { 55, -100, 90, 125 }, { 0.0f, 0.3f, 0.1f, 0.2f } }),
    [](const testing::TestParamInfo<ExitOptionCase>& info) { return info.param.name; });

TEST_F(RimewhistleTest, ACollectedEggMarksItsMapsItem) {
    secretitem_word_set(0);
    game.map = 146;
    EXPECT_TRUE(Ask(45, false, {}));
    EXPECT_TRUE(secretitem_has(5, 0));
    game.map = 2;
    EXPECT_TRUE(Ask(45, false, {}));
    for (int32_t item = 1; item <= 7; item++) {
        EXPECT_EQ(secretitem_has(item, 0), item == 5) << item;
    }
    secretitem_word_set(0);
}

TEST_F(RimewhistleTest, AnEggWhoseItemIsStillToBeFoundStays) {
    // Map 146's egg shows until item 5 is held; map 62's only once the second copy of
    // item 6 is held. An egg that stays is answered for and left alone.
    ActorMarker marker {};
    ActorRecord egg {};
    egg.marker = &marker;
    secretitem_word_set(0);
    game.map = 146;
    EXPECT_TRUE(Ask(45, false, { 1, Pointer(&egg) }));
    secretitem_set(6, 1, 1);
    game.map = 62;
    EXPECT_TRUE(Ask(45, false, { 1, Pointer(&egg) }));
    secretitem_word_set(0);
}

TEST_F(RimewhistleTest, HoneycombsMoveToLevels5And10) {
    const HoneycombCase cases[] = {
        { { 9, 10 }, 5, 2 },         { { 4, 15, 12, 11 }, 5, 4 },           { { 4, 15, 12, 11 }, 2, 0 },
        { { 4, 15, 12, 11 }, 7, 0 }, { { 1, 2, 3, 5, 6, 20 }, 10, 6 },      { { 1, 2, 3, 5, 6, 20 }, 1, 0 },
        { { 17, 18 }, 10, 2 },       { { 19, 20, 21, 22, 23, 24 }, 11, 5 }, { { 9, 10 }, 6, 0 },
    };
    for (const HoneycombCase& c : cases) {
        bonuspiece_clear_all();
        for (const int32_t n : c.collected) {
            bonuspiece_set(n, 1);
        }
        int32_t count = -1;
        EXPECT_FALSE(Ask(78, true, { static_cast<uint64_t>(c.level), reinterpret_cast<uintptr_t>(&count) }));
        EXPECT_EQ(count, c.expected) << "level " << c.level;
    }
}

// A model whose texture block holds six textures; textures 4 and 5 have a 256-colour
// palette at the start of their data.
class PaletteModel {
  public:
    PaletteModel() : mBytes(kBlockAt + kEntries + 6 * kData, 0) {
        const int16_t at = kBlockAt;
        std::memcpy(mBytes.data() + 8, &at, sizeof at);
        const uint32_t dataBytes = 6 * kData;
        std::memcpy(mBytes.data() + kBlockAt, &dataBytes, sizeof dataBytes);
        const int16_t count = 6;
        std::memcpy(mBytes.data() + kBlockAt + 4, &count, sizeof count);
        for (int32_t t = 0; t < 6; t++) {
            uint8_t* entry = mBytes.data() + kBlockAt + 8 + 16 * t;
            const uint32_t offset = static_cast<uint32_t>(kData * t);
            const uint16_t format = 2;
            std::memcpy(entry, &offset, sizeof offset);
            std::memcpy(entry + 4, &format, sizeof format);
            for (int32_t i = 0; i < 256; i++) {
                // Entry i: red i & 31, green 3, blue 30, opaque on even entries.
                const auto colour = static_cast<uint16_t>((i & 31) << 11 | 3 << 6 | 30 << 1 | ((i & 1) == 0 ? 1 : 0));
                Palette(t)[2 * i] = static_cast<uint8_t>(colour >> 8);
                Palette(t)[2 * i + 1] = static_cast<uint8_t>(colour);
            }
        }
    }
    uint8_t* Model() { return mBytes.data(); }
    uint8_t* Block() { return mBytes.data() + kBlockAt; }
    uint8_t* Palette(int32_t texture) { return mBytes.data() + kBlockAt + kEntries + kData * texture; }
    uint16_t Entry(int32_t texture, int32_t i) {
        return static_cast<uint16_t>(Palette(texture)[2 * i] << 8 | Palette(texture)[2 * i + 1]);
    }

  private:
    static constexpr int32_t kBlockAt = 64;
    static constexpr int32_t kEntries = 8 + 16 * 6;
    static constexpr int32_t kData = 512;
    std::vector<uint8_t> mBytes;
};

// For each texture, seven coefficients per channel: red keeps red, green becomes
// blue / 2 + 1, blue becomes 31 - red plus r² / 32 (clamped).
std::array<float, RIMEWHISTLE_PALETTE_COEFFICIENTS> Coefficients() {
    std::array<float, RIMEWHISTLE_PALETTE_COEFFICIENTS> c {};
    for (int32_t t = 0; t < 2; t++) {
        float* row = c.data() + 21 * t;
        row[0] = 1.0f;
        row[7 + 2] = 0.5f;
        row[7 + 6] = 1.0f;
        row[14 + 0] = -1.0f;
        row[14 + 3] = 1.0f / 32.0f;
        row[14 + 6] = 31.0f;
    }
    return c;
}

TEST_F(RimewhistleTest, ThePaletteTransformWaitsForItsCoefficients) {
    PaletteModel model;
    const std::vector<uint8_t> before(model.Palette(4), model.Palette(4) + 512);
    Rimewhistle_RecolourPalettes(model.Model());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), model.Palette(4)));

    const auto coefficients = Coefficients();
    Rimewhistle_SetPaletteCoefficients(coefficients.data());
    Rimewhistle_RecolourPalettes(model.Model());
    for (const int32_t texture : { 4, 5 }) {
        for (const int32_t i : { 0, 10, 30, 62, 64 + 20 }) {
            const int32_t red = i & 31;
            const int32_t blue = std::clamp(static_cast<int32_t>(31 - red + red * red / 32.0f + 0.5f), 0, 31);
            const uint16_t expected = static_cast<uint16_t>(red << 11 | 16 << 6 | blue << 1 | 1);
            EXPECT_EQ(model.Entry(texture, i), expected) << texture << ":" << i;
        }
        // Entries without the alpha bit keep their colour.
        EXPECT_EQ(model.Entry(texture, 1), static_cast<uint16_t>(1 << 11 | 3 << 6 | 30 << 1));
    }
    // Textures other than 4 and 5 keep theirs.
    EXPECT_EQ(model.Entry(3, 0), static_cast<uint16_t>(0 << 11 | 3 << 6 | 30 << 1 | 1));
}

TEST_F(RimewhistleTest, APaletteBeyondTheTextureDataIsLeftAlone) {
    PaletteModel model;
    // The block says its data ends in the middle of texture 5's palette.
    const uint32_t dataBytes = 5 * 512 + 100;
    std::memcpy(model.Block(), &dataBytes, sizeof dataBytes);
    const auto coefficients = Coefficients();
    Rimewhistle_SetPaletteCoefficients(coefficients.data());
    Rimewhistle_RecolourPalettes(model.Model());
    EXPECT_NE(model.Entry(4, 0), static_cast<uint16_t>(0 << 11 | 3 << 6 | 30 << 1 | 1));
    EXPECT_EQ(model.Entry(5, 0), static_cast<uint16_t>(0 << 11 | 3 << 6 | 30 << 1 | 1));
}

} // namespace
