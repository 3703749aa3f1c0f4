// Rimewhistle's behaviours: per-level item counters through the level-change
// question, the honeycomb counts and the palette transform.
#include "RomhackFixture.h"

#include "core1/music.h"
#include "core1/stopnjubb.h"
#include "core2/actor/actor_record.h"
#include "core2/fx/eggburst.h"
#include "core2/fx/particle.h"
#include "core2/gc/fileselect.h"
#include "core2/gc/pausemenu.h"
#include "core2/gc/pausemenu_internal.h"
#include "core2/hud/honeycombscore.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "support/FakeGameServices.h"

#include <array>
#include <cstring>

namespace rimewhistle_test {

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
        // The collected pieces are kept outside the fixture, so those set by the honeycomb test
        // are dropped here.
        bonuspiece_clear_all();
        RomhackTest::TearDown();
    }

    static bool Ask(int32_t id, bool answer, std::initializer_list<uint64_t> extras) {
        // The slots are raw 64-bit values, some of them addresses the handler writes through. The
        // list's storage lasts until the call returns, so the handler must be done with the slots
        // by then.
        return PortEnhancements_VanillaBehaviorSlots(id, answer ? 1 : 0, extras.begin(),
                                                     static_cast<int32_t>(extras.size()));
    }
    static uint64_t Pointer(const void* value) { return reinterpret_cast<uintptr_t>(value); }
    // The game leaves level left for level entered on map.
    void ChangeLevel(int32_t left, int32_t entered, int32_t map) {
        // Map and level already hold the new place when the question is asked, so the level being
        // left can be known from the extra slot alone. The answer must turn from true to false.
        game.map = map;
        Hack().level = entered;
        EXPECT_FALSE(Ask(87, true, { static_cast<uint64_t>(left) }));
    }

    qztest::FakeGameServices game;
};

TEST_F(RimewhistleTest, EachLevelKeepsItsOwnCounters) {
    // At the file select every level starts from the counters then.
    for (int32_t item = 0; item < 36; item++) {
        // A different value per item shows up a counter restored into the wrong place: item 2 must
        // come back as 102.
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
    // Item 23 does not follow the saved 123: entering the level sets it to 3600.
    EXPECT_EQ(game.items[23], 3600);
    // Counters outside the restored list stay as they are (31 to 35 lie past the block).
    EXPECT_EQ(game.items[1], 50);
    EXPECT_EQ(game.items[31], 60);
    // Back to level 3: its own counters return.
    game.items[0] = 9;
    // Leaving level 7 stores the 9 in that level's own counters, so level 3 still gets back 5 and
    // 6, and the 9 returns on the next visit to level 7.
    ChangeLevel(7, 3, 20);
    EXPECT_EQ(game.items[0], 5);
    EXPECT_EQ(game.items[2], 6);
    ChangeLevel(3, 7, 40);
    EXPECT_EQ(game.items[0], 9);
}

TEST_F(RimewhistleTest, LevelsFromFourteenShareTheFirstSlot) {
    ChangeLevel(0, 0, 145);
    game.items[4] = 44;
    // Leaving level 14 saves 44 in the slot that level 0 uses. The zero set afterwards is saved
    // for level 2, so entering level 0 can find the 44 only through that shared slot.
    ChangeLevel(14, 2, 40);
    game.items[4] = 0;
    ChangeLevel(2, 0, 40);
    EXPECT_EQ(game.items[4], 44);
}

struct FollowerCase {
    int32_t map;
    int32_t kind;
    const char* spawned;
};

TEST_F(RimewhistleTest, WhatFollowsAFoundEggComesAsItsMapsOwnKind) {
    // The replacement depends on both map and kind: 3506 becomes 3089 on map 62 but stays 3506 on
    // map 63. The last logged number is 32 for a replaced kind and 0 for one let through.
    const FollowerCase cases[] = {
        { 62, 3506, "spawnable_spawn(3089, 10, 20, 30, 32)" },
        { 37, 3509, "spawnable_spawn(3090, 10, 20, 30, 32)" },
        // The hack's own kind is let through as it asked.
        { 146, 3508, "spawnable_spawn(3507, 10, 20, 30, 32)" },
        { 146, 3505, "spawnable_spawn(3505, 10, 20, 30, 0)" },
        { 63, 3506, "spawnable_spawn(3506, 10, 20, 30, 0)" },
    };
    delaycall_init();
    const Vec3f at = { 10, 20, 30 };
    for (const FollowerCase& c : cases) {
        Hack().calls.clear();
        game.map = c.map;
        delay_actor_spawn(2.5f, c.kind, 0, &at);
        // Runs the queued spawn at once instead of waiting out its 2.5 seconds; the map is already
        // set by then.
        delaycall_flush_all();
        EXPECT_EQ(Hack().calls, std::vector<std::string> { c.spawned }) << c.map << ": " << c.kind;
    }
    delaycall_free();
}

struct HoneycombCase {
    std::vector<int32_t> collected;
    int32_t level;
    int32_t expected;
};

TEST_F(RimewhistleTest, ThePauseMenuExitsOfLevels5And10LeadToMap119) {
    // Collects the exits as map/entrance, with a dash for a level without one. It runs once with
    // the hack and once after the reset, so levels 4 and 11 show what stays the same while 5 and
    // 10 change.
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
    // Resetting drops the hack's exits: level 5 goes back from 119/2 to 111/6, and level 10 from
    // 119/3 to 117/2.
    HackShared_Reset();
    EXPECT_EQ(exits(), (std::vector<std::string> { "114/2", "111/6", "117/2", "105/18" }));
}

// The vectors y and delays hold one value per menu row, in the order RETURN, EXIT, TOTALS, QUIT.
// The name becomes part of the test's name, so it may hold letters, digits and underscores but no
// spaces.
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
    // The handler edits rows through the pointer, so the text, positions and delays are read back
    // after the call. A true answer means that the exit row is hidden.
    EXPECT_EQ(Ask(0, false, { Pointer(rows) }), GetParam().hidden);
    EXPECT_STREQ(rows[1].text, "EXIT LEVEL");
    std::vector<int16_t> y;
    std::vector<float> delays;
    for (int32_t row = 0; row < PAUSE_BOXES; row++) {
        y.push_back(rows[row].y);
        delays.push_back(rows[row].openDelay);
    }
    // With the exit shown, the rows stand 30 apart from 46. Hidden, it is parked at -100 and the
    // other three stand 35 apart from 55, closing the gap; their delays close up too, and the exit
    // takes the last one, 0.3.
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
    // Without extras the question reports a collected egg; with a 1 and an actor, as in the next
    // test, it asks about an egg that is present.
    EXPECT_TRUE(Ask(45, false, {}));
    EXPECT_TRUE(secretitem_has(5, 0));
    game.map = 2;
    EXPECT_TRUE(Ask(45, false, {}));
    // Map 2 is answered true as well but must mark nothing, so item 5 from map 146 is still the
    // one item held.
    for (int32_t item = 1; item <= 7; item++) {
        EXPECT_EQ(secretitem_has(item, 0), item == 5) << item;
    }
    // The fixture's TearDown does not clear this word itself, so the test does.
    secretitem_word_set(0);
}

TEST_F(RimewhistleTest, AnEggWhoseItemIsStillToBeFoundStays) {
    // Map 146's egg shows until item 5 is held; map 62's only once the second copy of
    // item 6 is held. An egg that stays is answered for and left alone.
    ActorMarker marker {};
    ActorRecord egg {};
    // The record is zeroed apart from its marker, which gives the handler a valid object if it
    // follows the pointer.
    egg.marker = &marker;
    secretitem_word_set(0);
    game.map = 146;
    EXPECT_TRUE(Ask(45, false, { 1, Pointer(&egg) }));
    // The middle argument picks the copy, counted from 0, so this sets the second copy. Item 6
    // then has copy 1 but not copy 0.
    secretitem_set(6, 1, 1);
    game.map = 62;
    EXPECT_TRUE(Ask(45, false, { 1, Pointer(&egg) }));
    secretitem_word_set(0);
}

TEST_F(RimewhistleTest, HoneycombsMoveToLevels5And10) {
    // Pieces are credited by number, whatever level is asked about. Of 19 to 24, piece 20 belongs
    // to level 10, as the fifth case shows, so level 11 counts 5 of the 6.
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
        // Starting from -1 makes a count the handler never writes fail, even in the cases that
        // expect 0.
        int32_t count = -1;
        EXPECT_FALSE(Ask(78, true, { static_cast<uint64_t>(c.level), reinterpret_cast<uintptr_t>(&count) }));
        EXPECT_EQ(count, c.expected) << "level " << c.level;
    }
}

// A model whose texture block holds six textures; textures 4 and 5 have a 256-colour
// palette at the start of their data.
class PaletteModel {
  public:
    // The buffer is a 64-byte header, a block header of 8 bytes with six 16-byte entries, then 512
    // bytes of data per texture: 64 + 104 + 3072 = 3240 bytes. Texture 4's palette starts at 168 +
    // 4 * 512 = 2216.
    PaletteModel() : mBytes(kBlockAt + kEntries + 6 * kData, 0) {
        const int16_t at = kBlockAt;
        std::memcpy(mBytes.data() + 8, &at, sizeof at);
        const uint32_t dataBytes = 6 * kData;
        std::memcpy(mBytes.data() + kBlockAt, &dataBytes, sizeof dataBytes);
        const int16_t count = 6;
        std::memcpy(mBytes.data() + kBlockAt + 4, &count, sizeof count);
        for (int32_t t = 0; t < 6; t++) {
            uint8_t* entry = mBytes.data() + kBlockAt + 8 + 16 * t;
            // The offset counts from the end of the entry table, not from the block or the buffer.
            const uint32_t offset = static_cast<uint32_t>(kData * t);
            const uint16_t format = 2;
            std::memcpy(entry, &offset, sizeof offset);
            std::memcpy(entry + 4, &format, sizeof format);
            for (int32_t i = 0; i < 256; i++) {
                // Entry i: red i & 31, green 3, blue 30, opaque on even entries.
                const auto colour = static_cast<uint16_t>((i & 31) << 11 | 3 << 6 | 30 << 1 | ((i & 1) == 0 ? 1 : 0));
                // Colours are stored high byte first whatever the host's byte order, while the
                // header fields are copied in host order. Entry reads them back the same way. All
                // six textures get this palette, so texture 3 can show that others are left alone.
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
    // 256 colours of two bytes each.
    static constexpr int32_t kData = 512;
    std::vector<uint8_t> mBytes;
};

// For each texture, seven coefficients per channel: red keeps red, green becomes
// blue / 2 + 1, blue becomes 31 - red plus r² / 32 (clamped).
std::array<float, RIMEWHISTLE_PALETTE_COEFFICIENTS> Coefficients() {
    std::array<float, RIMEWHISTLE_PALETTE_COEFFICIENTS> c {};
    for (int32_t t = 0; t < 2; t++) {
        // Textures 4 and 5 take 21 values each: seven for red, then green, then blue. Within a
        // seven, 0 to 2 weigh red, green and blue, 3 weighs red squared and 6 is a constant. Green
        // becomes 30 * 0.5 + 1 = 16.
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
    // No coefficients have been set yet, so this call must leave the palette byte for byte as it
    // was.
    Rimewhistle_RecolourPalettes(model.Model());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), model.Palette(4)));

    const auto coefficients = Coefficients();
    Rimewhistle_SetPaletteCoefficients(coefficients.data());
    Rimewhistle_RecolourPalettes(model.Model());
    for (const int32_t texture : { 4, 5 }) {
        // The indices are even because just the even entries are opaque. 62 and 84 lie past the
        // first 32 entries and repeat reds 30 and 20, so the transform has to reach further into
        // the palette.
        for (const int32_t i : { 0, 10, 30, 62, 64 + 20 }) {
            const int32_t red = i & 31;
            // Adding 0.5 before the cut rounds to nearest. Red 10 gives 31 - 10 + 3.125 = 24.125,
            // so 24; red 20 gives 23.5, so 24.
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
    // The stated size is 2660. Texture 4's palette ends at 2560 and fits, while texture 5's runs
    // from 2560 to 3072 and does not, so the limit is applied per texture and does not stop the
    // whole call.
    std::memcpy(model.Block(), &dataBytes, sizeof dataBytes);
    const auto coefficients = Coefficients();
    Rimewhistle_SetPaletteCoefficients(coefficients.data());
    Rimewhistle_RecolourPalettes(model.Model());
    EXPECT_NE(model.Entry(4, 0), static_cast<uint16_t>(0 << 11 | 3 << 6 | 30 << 1 | 1));
    EXPECT_EQ(model.Entry(5, 0), static_cast<uint16_t>(0 << 11 | 3 << 6 | 30 << 1 | 1));
}

// The colour and alpha of every emitter made, in order.
std::vector<std::array<int32_t, 4>> EmitterColours() {
    std::vector<std::array<int32_t, 4>> colours;
    for (int32_t i = 0; i < particle_emitters_count(); i++) {
        const ParticleEmitter* e = particle_emitters_get(i);
        colours.push_back({ e->colour[0], e->colour[1], e->colour[2], e->alpha });
    }
    return colours;
}

TEST_F(RimewhistleTest, AFoundEggBurstsInTheHacksColours) {
    struct EggCase {
        int32_t variant;
        std::array<int32_t, 3> colour;
    };
    particle_emitters_init();
    delaycall_init();
    const Vec3f at = { 100, 0, 200 };
    const auto burst = [&at](int32_t variant) {
        // Freeing the earlier emitters leaves those of this burst alone in the list; flushing runs
        // its delayed pairs at once, so all eight can be read together.
        particle_emitters_free_all();
        fx_egg_burst(&at, variant);
        delaycall_flush_all();
        return EmitterColours();
    };
    for (const EggCase& c : { EggCase { 2, { 159, 207, 255 } }, EggCase { 5, { 255, 127, 0 } },
                              EggCase { 6, { 159, 95, 0 } }, EggCase { 1, { 255, 80, 80 } } }) {
        const auto [r, g, b] = c.colour;
        // Four pairs, each coloured then white, fainter by 30 each time.
        EXPECT_EQ(burst(c.variant), (std::vector<std::array<int32_t, 4>> {
                                        { r, g, b, 170 },
                                        { 255, 255, 255, 170 },
                                        { r, g, b, 140 },
                                        { 255, 255, 255, 140 },
                                        { r, g, b, 110 },
                                        { 255, 255, 255, 110 },
                                        { r, g, b, 80 },
                                        { 255, 255, 255, 80 },
                                    }))
            << "variant " << c.variant;
    }
    // A variant past the table bursts white; the game's colours come back with the hack.
    EXPECT_EQ(burst(300).front(), (std::array<int32_t, 4> { 255, 255, 255, 170 }));
    // Variant 2 now gives the game's 80, 160, 255 in place of the hack's 159, 207, 255.
    HackShared_Reset();
    EXPECT_EQ(burst(2).front(), (std::array<int32_t, 4> { 80, 160, 255, 170 }));
    particle_emitters_free_all();
    delaycall_free();
}

class RimewhistleMusicTest : public RimewhistleTest {
  protected:
    void SetUp() override {
        RimewhistleTest::SetUp();
        music_location_set_mode(0, 2);
    }
    void TearDown() override {
        music_location_set_mode(2, 1);
        // The map's track state would otherwise outlast the test, and the next one would begin
        // with a zone track already loaded.
        music_map_state_reset();
        RimewhistleTest::TearDown();
    }
    // One frame of the game's location update with the player at position.
    std::vector<std::string> Update(int32_t map, Vec3f position) {
        // Both logs are emptied, so calls and masks describe this single update; the masks stay in
        // Hack() for the caller to check.
        Hack().calls.clear();
        Hack().masks.clear();
        game.map = map;
        game.player = position;
        music_location_update();
        return Hack().calls;
    }
};

TEST_F(RimewhistleMusicTest, NearAZonesCentreItsTrackSilencesTheMainTrack) {
    using Calls = std::vector<std::string>;
    // Within 150 of map 58's centre: its track loads and plays alone.
    EXPECT_EQ(Update(58, { 500, 100, 400 }), (Calls { "preload(123)", "main_fade(0, 500)", "fade(123, 1123, 500)" }));
    // The updates form one sequence, each starting from the state the last one left. Going beyond
    // 400 does not unload track 123: its unload comes when map 59's zone needs track 124.
    EXPECT_EQ(music_map_ambient_track_get(), 123);
    EXPECT_EQ(Hack().masks, std::vector<std::string> { "0:0x7fff/3" });
    // Between 150 and 400 the volumes stay as they were.
    EXPECT_EQ(Update(58, { 500, 100, 600 }), Calls {});
    // Beyond 400 the main track comes back.
    EXPECT_EQ(Update(58, { 500, 100, 800 }), (Calls { "main_fade(1000, 500)" }));
    // Map 59's zone takes the place of map 58's track.
    EXPECT_EQ(Update(59, { -500, 100, 280 }),
              (Calls { "unload(123)", "preload(124)", "main_fade(0, 500)", "fade(124, 1124, 500)" }));
}

struct MaskCase {
    int32_t map;
    int32_t waterMode;
    int32_t fileSelectState;
    std::vector<std::string> masks;
};

TEST_F(RimewhistleMusicTest, TheMainTracksChannelsFollowTheHacksMasks) {
    // Map 52 changes its mask with the water mode and map 145 with the file select state, where -1
    // stands in the cases of other maps. Map 7 has no mask of its own, so nothing is logged.
    const MaskCase cases[] = {
        { 52, 2, -1, { "0:0x800/3" } },
        { 52, 0, -1, { "0:0x43fe/3" } },
        { 145, 0, 0, { "0:0x200/0.5" } },
        { 145, 0, 1, { "0:0x1ff/0.5" } },
        { 119, 2, -1, { "0:0x8000/3" } },
        { 5, 1, -1, { "0:0x7fff/3" } },
        { 7, 0, -1, {} },
    };
    for (const MaskCase& c : cases) {
        // The mode and the state must be set before Update, which picks the mask from them.
        Hack().waterMode = c.waterMode;
        fileselect_state_set(c.fileSelectState);
        Update(c.map, { 0, 0, 0 });
        EXPECT_EQ(Hack().masks, c.masks) << "map " << c.map;
    }
    fileselect_state_clear();
}

TEST_F(RimewhistleTest, TheHiddenItemsPageShowsTheHacksThreeItems) {
    secretitem_word_set(0);
    secretitem_set(6, 0, 1);
    // With this step the angles move by 3, -2 and 3: item 5 goes from 355 to 358, item 6 from 10
    // to 8, and item 7, which uses slot 0, from 0 to 3. The models are drawn at the new angles.
    frametime_set_step(0.05f);
    int16_t angles[7] = { 0, 0, 0, 0, 0, 355, 10 };
    int32_t first = 1293;
    int32_t second = 1292;
    std::array<Gfx, 1024> commands {};
    std::array<Mtx, 64> matrices {};
    Gfx* gfx = commands.data();
    Mtx* mtx = matrices.data();
    Hack().calls.clear();
    // The 200 is the full alpha: item 6, the one held, is drawn with it and the other two at 80.
    // Models and cursors are passed by address; items 5 and 6 use the first model and item 7 the
    // second.
    EXPECT_FALSE(Ask(93, true, { 200, Pointer(angles), Pointer(&first), Pointer(&second), Pointer(&gfx),
                                 Pointer(&mtx) }));
    EXPECT_EQ(Hack().calls,
              (std::vector<std::string> {
                  "open(rmw_snj, 5)",
                  "model_draw(1293 from -290 0 1000, rotation 0 358 0, scale 0.8, pivot 0 100 0, alpha 80, "
                  "selectors 000010)",
                  "close",
                  "open(rmw_snj, 6)",
                  "model_draw(1293 from 290 0 1000, rotation 0 8 0, scale 0.8, pivot 0 100 0, alpha 200, "
                  "selectors 000001)",
                  "close",
                  "open(rmw_snj, 7)",
                  "model_draw(1292 from 0 0 1000, rotation 0 3 45, scale 1, pivot 0 0 0, alpha 80, "
                  "selectors 000000)",
                  "close",
              }));
    EXPECT_EQ((std::vector<int16_t>(angles, angles + 7)), (std::vector<int16_t> { 3, 0, 0, 0, 0, 358, 8 }));
    secretitem_word_set(0);
    // The step and the item word are shared state, so both are put back for the tests that follow.
    frametime_reset();
}

} // namespace

}  // namespace rimewhistle_test
