/*
 * Builds config blobs from made-up romhack ROMs and checks which differences from the original
 * game become entries. A test changes bytes in a HackParts, joins them with Rom(), and passes the
 * result to Built(), which runs the builder and reads the blob back into a record. HashOnly() is
 * the baseline: the record of a hack in which no change was found. Log lines are compared too,
 * because they state the old and new values or why a section was skipped. The last group calls the
 * warp scan directly on small pieces of machine code.
 */
#include "RomhackConfigRom.h"
#include "factories/qz64/GameConfig.h"
#include "factories/qz64/GameConfigBuild.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace game_config_builder_test {

namespace {

using namespace configtest;

// The 40 digits make 20 bytes. The last eight mix upper and lower case, so parsing has to accept
// both, and the log is expected to repeat the text unchanged.
const std::string kHash = "00112233445566778899aabbccddeeffAaBbCcDd";

// An empty blob is no valid config, so this helper fails the test whenever the builder gives
// nothing. Cases that expect nothing call BuildGameConfigBlob themselves.
QZ64::GameConfigData Built(const Bytes& rom, const std::string& hash = kHash) {
    const Bytes blob = QZ64::BuildGameConfigBlob(rom, "hack", hash);
    QZ64::GameConfigData config;
    std::string error;
    EXPECT_TRUE(QZ64::ReadGameConfig(blob, config, error)) << error;
    return config;
}

// The name must equal the one Built() passes in, or the comparison of whole records fails.
QZ64::GameConfigData HashOnly() {
    QZ64::GameConfigData config;
    config.romName = "hack";
    config.hasRomHash = true;
    config.romHash = { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99,
                       0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0xAA, 0xBB, 0xCC, 0xDD };
    return config;
}

// Both calls pass a usable hash, so the empty result comes from the ROM: 16 MiB is the original
// size, and the 17 MiB one holds no overlay.
TEST(GameConfigBuilder, TheGamesOwnSizeAndRomsWithoutAnOverlayGiveNothing) {
    EXPECT_TRUE(QZ64::BuildGameConfigBlob(Bytes(16 * romhacktest::kMiB, 0), "x", kHash).empty());
    EXPECT_TRUE(QZ64::BuildGameConfigBlob(Bytes(17 * romhacktest::kMiB, 0), "x", kHash).empty());
}

TEST(GameConfigBuilder, AnUnchangedToolRomHasOnlyItsHash) {
    qztest::LogCapture log;
    EXPECT_EQ(Built(HackParts().Rom()), HashOnly());
    EXPECT_TRUE(log.Has("info", "[ConfigFactory] Found patched overlay at ROM 0x1010000 (902656 bytes)")) << log.Text();
    EXPECT_TRUE(log.Has("info", "[ConfigFactory] ROM_HASH = " + kHash));
}

TEST(GameConfigBuilder, ClassTwoRomsCarryNothingButTheirHash) {
    Bytes rom(20 * romhacktest::kMiB, 0);
    // This overlay has 0xDC604 bytes, four more than the 902656 (0xDC600) found in the ROM of the
    // test above.
    romhacktest::PlaceOverlay(rom, kOverlayAt, Bytes(0xDC604, 0));
    qztest::LogCapture log;
    // With no other section to write, a hash that can't be used leaves no blob at all, not a blob
    // with an empty header.
    EXPECT_TRUE(QZ64::BuildGameConfigBlob(rom, "hack", "abc").empty());
    EXPECT_TRUE(log.Has("warning", "[ConfigFactory] ROM hash unexpected length 3, skipping ROM_HASH section"));
    EXPECT_TRUE(log.Has("warning", "[ConfigFactory] This romhack was not built with Tolvar's Backpack and must be "
                                   "ported."));
    EXPECT_EQ(Built(rom), HashOnly());
}

TEST(GameConfigBuilder, ChangedCodeConstantsAreEntries) {
    HackParts parts;
    configtest::PutHalf(parts.patchedOverlay, 0x4ADA, 120);     // NOTES_MAX
    parts.patchedOverlay[0x3E17B] = 0x8C;                       // NEW_GAME_MAP
    // One halfword feeds two constants: index 1 takes its high byte, 2, and index 19 the whole
    // value, 0x0207.
    configtest::PutHalf(parts.patchedOverlay, 0x986FA, 0x0207); // START_LEVEL_1 and WARP_EXIT_TOLVARS_HOUSE
    qztest::LogCapture log;
    const auto config = Built(parts.Rom());
    EXPECT_EQ(config.constants,
              (std::vector<QZ64::GameConfigConstant> { { 0, 0x8C }, { 1, 2 }, { 15, 120 }, { 19, 0x0207 } }));
    EXPECT_TRUE(log.Has("info", "[ConfigFactory] code_const[15] = 120 (vanilla: 100)")) << log.Text();
}

// Changes one spot in several tables and expects exactly these spots back. The offsets are
// positions in the hack's data block, where numbers are stored in the console's big-endian order.
TEST(GameConfigBuilder, InDiffModeOnlyWhatTheHackChangedIsWritten) {
    HackParts parts;
    Bytes& data = parts.hackData;
    PutHalf(data, 0x8288 + 26, 2);    // map 0x8C moves to world 2
    PutHalf(data, 0x8288 + 40, 0x33); // after the end of the table: never read
    // Records here are 4 bytes, so offset 16 is record 4; its second field is written two bytes
    // further on.
    PutHalf(data, 0x8FD0 + 16, 0x70); // return-to-lair 4
    PutHalf(data, 0x8FD2 + 16, 9);
    // Music records are 8 bytes: the first 8 skips record 0, the 4 leads to the alternate track.
    PutHalf(data, 0xA8F0 + 8 + 4, 0x44); // the second map's alternate track
    // Skybox records are 40 bytes, so this is the second one. Its key changes from 0x13 to 0x14,
    // which counts as one map added and one removed.
    PutHalf(data, 0x87B0 + 40, 0x14);    // map 0x13's skybox replaced by one of map 0x14
    PutHalf(data, 0x87B0 + 40 + 4, 5);
    // The bit patterns of the floats 1.0 and, in the next line, 0.5.
    PutWord(data, 0x87B0 + 40 + 8, 0x3F800000);
    PutWord(data, 0x87B0 + 40 + 12, 0x3F000000);
    // The field is a signed 16-bit number, so 0xFFFF reads as -1.
    PutHalf(data, 0x7652 + 2, 0xFFFF); // translucent model -1
    PutWord(data, 0x7650 + 20, 0x40000000);
    const char* haunted = "HAUNTED HILL";
    // The third title: same slot, another text (the titles after it move).
    Bytes titles;
    // The titles stand one after another, each closed by a zero, so a text of another length
    // shifts those behind it. They are compared by position in the list, which is why one entry is
    // expected and not a run of them.
    size_t index = 0;
    for (const char* title : QZ64::VanillaPauseMenuTitles) {
        const std::string text = index++ == 2 ? haunted : title;
        titles.insert(titles.end(), text.begin(), text.end());
        titles.push_back(0);
    }
    // Cleared first, so that no tail of the old texts is left behind the new ones. The new list
    // has to fit in these 234 bytes.
    std::fill(data.begin() + 0x15034, data.begin() + 0x1511E, 0);
    std::copy(titles.begin(), titles.end(), data.begin() + 0x15034);
    PutWarpFunction(parts.patchedOverlay, kWarpFunctionA, 0x8031CC8C, 0x8C05);

    qztest::LogCapture log;
    const auto config = Built(parts.Rom());
    EXPECT_EQ(config.worldByMap, (std::vector<QZ64::GameConfigWorldByMap> { { 0x8C, 2 } }));
    EXPECT_EQ(config.returnToLair, (std::vector<QZ64::GameConfigReturnToLair> { { 4, 0x70, 9 } }));
    EXPECT_EQ(config.musicByMap, (std::vector<QZ64::GameConfigMusic> { { 2, 0x23, 0x44 } }));
    // The map that was added comes first, the one that was removed after it. The removal needs an
    // entry of its own with empty layers, or the game's skybox for 0x13 would stay in use.
    ASSERT_EQ(config.skyboxByMap.size(), 2u);
    EXPECT_EQ(config.skyboxByMap[0], (QZ64::GameConfigSkybox { 0x14, { { { 5, 1.0f, 0.5f }, {}, {} } } }));
    EXPECT_EQ(config.skyboxByMap[1], (QZ64::GameConfigSkybox { 0x13, {} })); // removed: 30 zero bytes
    EXPECT_EQ(config.levelModelsByMap,
              (std::vector<QZ64::GameConfigLevelModels> { { 0x40, 0x14A1, -1, {}, {}, 2.0f } }));
    EXPECT_EQ(config.pauseMenuTitles, (std::vector<QZ64::GameConfigTitle> { { 2, haunted } }));
    EXPECT_EQ(config.warps, (std::vector<QZ64::GameConfigWarp> { { 0, 0x8C05 } }));
    for (const char* line :
         { "[ConfigFactory] scene_remap: map 0x8C level 11 -> 2",
           "[ConfigFactory] return_to_lair[4]: 0x6D/0x4 -> 0x70/0x9",
           "[ConfigFactory] skybox: scene 0x14 models [5,0,0]",
           "[ConfigFactory] skybox: scene 0x13 removed by hack -> none",
           "[ConfigFactory] level_name[2] = \"HAUNTED HILL\"", "[ConfigFactory] warp[0]: 0x8C03 -> 0x8C05" }) {
        EXPECT_TRUE(log.Has("info", line)) << line << "\n" << log.Text();
    }
}

// A title is the romhack's text: the game gets its bytes, the log names it escaped.
TEST(GameConfigBuilder, AForgedTitleIsLoggedEscaped) {
    HackParts parts;
    Bytes& data = parts.hackData;
    // Holds a line break, an escape character and a byte that isn't valid UTF-8. The break is
    // logged as the two characters \n, so "[error] forged" can't start a log line of its own.
    const std::string forged = "HILL\n[error] forged\x1b\xFF";
    Bytes titles;
    size_t index = 0;
    for (const char* title : QZ64::VanillaPauseMenuTitles) {
        const std::string text = index++ == 2 ? forged : title;
        titles.insert(titles.end(), text.begin(), text.end());
        titles.push_back(0);
    }
    std::fill(data.begin() + 0x15034, data.begin() + 0x1511E, 0);
    std::copy(titles.begin(), titles.end(), data.begin() + 0x15034);

    qztest::LogCapture log;
    const auto config = Built(parts.Rom());
    // The record keeps the raw bytes; escaping belongs to the log alone.
    EXPECT_EQ(config.pauseMenuTitles, (std::vector<QZ64::GameConfigTitle> { { 2, forged } }));
    EXPECT_TRUE(log.Has("info", "[ConfigFactory] level_name[2] = \"HILL\\n[error] forged\\x1B\\xFF\""))
        << log.Text();
    EXPECT_EQ(log.UnsafeMessages(), std::vector<std::string> {}) << log.Text();
}

// With nothing to compare against, unchanged entries can't be told from changed ones, so the whole
// tables go into the blob.
TEST(GameConfigBuilder, WithoutTheGamesDataBlockEveryEntryIsWritten) {
    HackParts parts;
    parts.vanillaData.reset();
    qztest::LogCapture log;
    const auto config = Built(parts.Rom());
    EXPECT_TRUE(log.Has("warning", "[ConfigFactory] No vanilla F9CAE0 in this ROM (stock copy at 0xF9CAE0 was "
                                   "overwritten); emitting all F9CAE0-derived entries instead of only differing ones."))
        << log.Text();
    EXPECT_EQ(config.worldByMap, (std::vector<QZ64::GameConfigWorldByMap> { { 0x01, 11 }, { 0x8C, 11 } }));
    EXPECT_EQ(config.returnToLair.size(), 11u);
    EXPECT_EQ(config.musicByMap.size(), 2u);
    EXPECT_EQ(config.skyboxByMap.size(), 2u);
    EXPECT_EQ(config.levelModelsByMap.size(), 1u);
    EXPECT_TRUE(config.pauseMenuTitles.empty()); // always compared with the game's titles
    // Without a baseline every warp the scan finds counts as changed; warps 1 and 2
    // share a function.
    EXPECT_EQ(config.warps, (std::vector<QZ64::GameConfigWarp> { { 0, 0x8C03 }, { 1, 0x1105 }, { 2, 0x1105 } }));
}

TEST(GameConfigBuilder, ADataBlockOfAnotherSizeGivesNoBlockSections) {
    HackParts parts;
    // Four bytes more than the hack's block, 90004 against 90000. Offsets of the two blocks then
    // can't be relied on to match, so even the world change in the next line must not appear.
    parts.vanillaData->resize(kDataBlockSize + 4);
    PutHalf(parts.hackData, 0x8288 + 26, 2);
    qztest::LogCapture log;
    EXPECT_EQ(Built(parts.Rom()), HashOnly());
    EXPECT_TRUE(log.Has("warning", "[ConfigFactory] F9CAE0 size mismatch: modified=90000 vanilla=90004")) << log.Text();
}

// The data block is still there, so this is not the case in which everything is written: warps
// with no original to compare with are left out.
TEST(GameConfigBuilder, InDiffModeWithoutTheGamesWarpCodeNoWarpIsWritten) {
    HackParts parts;
    PutWarpFunction(parts.patchedOverlay, kWarpFunctionA, 0x8031CC8C, 0x8C05);
    Bytes rom = parts.Rom();
    // Shows first that the changed warp is found while the game's code is in place, so the empty
    // list below can only come from the byte cleared in between.
    EXPECT_EQ(Built(rom).warps.size(), 1u);
    rom[0xF37F90] = 0; // the game's warp code block is gone
    EXPECT_TRUE(Built(rom).warps.empty());
}

TEST(GameConfigBuilder, TheFirstZeroKeyAfterTwoRecordsEndsATable) {
    HackParts parts;
    parts.vanillaData.reset();
    // Records 0 and 1 hold zero keys and are skipped; record 2 is zero and ends it.
    Bytes& data = parts.hackData;
    // Clears eight records of 8 bytes each.
    std::fill(data.begin() + 0xA8F0, data.begin() + 0xA8F0 + 64, 0);
    // Record 3 has a valid key but lies behind the end, so it must not turn up in either result.
    PutHalf(data, 0xA8F0 + 24, 0x05);
    EXPECT_TRUE(Built(parts.Rom()).musicByMap.empty());
    // A key in record 1 is picked up although record 0 is still zero.
    PutHalf(data, 0xA8F0 + 8, 0x04);
    EXPECT_EQ(Built(parts.Rom()).musicByMap, (std::vector<QZ64::GameConfigMusic> { { 0x04, 0, 0 } }));
}

class GameConfigDoors : public testing::Test {
  protected:
    // The doors are halfwords from 0x7CC on, so offset 22 is door 11. Puzzles take 4 bytes from
    // 0x1B48 on, so offset 12 is the first byte of puzzle 3, its cost. Besides the first door,
    // these two changes are made in any region that isn't zeroed.
    static Bytes Rom(uint16_t firstDoor, bool zeroed = false) {
        HackParts parts;
        parts.romSize = kLargeRom;
        if (zeroed) {
            std::fill(parts.doorRegion.begin(), parts.doorRegion.end(), 0);
        } else {
            PutHalf(parts.doorRegion, 0x7CC, firstDoor);
            PutHalf(parts.doorRegion, 0x7CC + 22, 1000);
            parts.doorRegion[0x1B48 + 12] = 9;
        }
        return parts.Rom();
    }
};

// 10000 is the largest first door that passes validation.
TEST_F(GameConfigDoors, ChangedDoorsAndPuzzlesAreEntries) {
    qztest::LogCapture log;
    const auto config = Built(Rom(10000));
    EXPECT_EQ(config.noteDoors, (std::vector<QZ64::GameConfigNoteDoor> { { 0, 10000 }, { 11, 1000 } }));
    EXPECT_EQ(config.plinketPuzzles, (std::vector<QZ64::GameConfigPuzzle> { { 3, 9, 3, 99 } }));
    EXPECT_TRUE(log.Has("info", "[ConfigFactory] note_door[0] = 10000 (vanilla: 50)")) << log.Text();
    EXPECT_TRUE(log.Has("info", "[ConfigFactory] plinket_puzzle[3] = cost 9 size 3 flag 0x63 (vanilla: 7/3/0x63)"));
}

// One above the limit rejects the region as a whole: door 11 and puzzle 3 were changed as well,
// and both are dropped.
TEST_F(GameConfigDoors, AFirstDoorAbove10000FailsValidation) {
    qztest::LogCapture log;
    const auto config = Built(Rom(10001));
    EXPECT_TRUE(config.noteDoors.empty());
    EXPECT_TRUE(config.plinketPuzzles.empty());
    EXPECT_TRUE(log.Has("warning", "[ConfigFactory] FCF698 validation failed: first door value 10001 out of range"));
}

TEST_F(GameConfigDoors, AZeroedRegionIsSkipped) {
    qztest::LogCapture log;
    // The zeroed region has its own warning and is not reported as a set of doors changed to 0.
    EXPECT_EQ(Built(Rom(0, true)), HashOnly());
    EXPECT_TRUE(
        log.Has("warning", "[ConfigFactory] FCF698 region is zeroed; skipping note door / plinket puzzle sections"));
}

// The warp scan over one function's code.
class WarpScan : public testing::Test {
  protected:
    Bytes code = Bytes(0x400, 0);
};

// The immediate 0x0010 gives 0x2F10, so this routine adds 0x2F00. The routine at 0x8031CC8C in the
// other tests adds nothing.
TEST_F(WarpScan, TheRoutinesBaseIsAddedToTheImmediate) {
    PutWarpFunction(code, 0x100, 0x8031DBAC, 0x0010);
    EXPECT_EQ(QZ64::ScanWarpDestination(code, 0x100, 0x40, 0x400), 0x2F10);
}

TEST_F(WarpScan, ASiteAfterAnotherJalIsPassedOverWithItsEpilogue) {
    PutWarpFunction(code, 0x100, 0x80001000, 0x0001);
    // The second site starts 0x18 bytes after the first, right behind it. The first ends in an
    // epilogue whose return would stop the scan if it were not skipped along with the site.
    PutWarpFunction(code, 0x118, 0x8031CC8C, 0x0002);
    EXPECT_EQ(QZ64::ScanWarpDestination(code, 0x100, 0x80, 0x400), 0x0002);
}

TEST_F(WarpScan, AReturnEndsTheFunction) {
    // This word is the MIPS return through ra. The site behind it would match, but belongs to the
    // next function.
    PutWord(code, 0x100, 0x03E00008);
    PutWarpFunction(code, 0x104, 0x8031CC8C, 0x0002);
    EXPECT_FALSE(QZ64::ScanWarpDestination(code, 0x100, 0x80, 0x400));
}

TEST_F(WarpScan, AFunctionIsScannedAtMost200BytesAndNeverPastTheLimit) {
    // A site takes 24 bytes: 180 + 24 is 204, past the cap of 200 even though the size passed in
    // is 400.
    PutWarpFunction(code, 0x100 + 180, 0x8031CC8C, 0x0003); // the site ends at byte 204
    EXPECT_FALSE(QZ64::ScanWarpDestination(code, 0x100, 400, 0x400));
    PutWarpFunction(code, 0x100 + 176, 0x8031CC8C, 0x0003); // ends at byte 200
    EXPECT_EQ(QZ64::ScanWarpDestination(code, 0x100, 400, 0x400), 0x0003);
    // The limit is one byte short of the end of the site, so a site that fits only in part is not
    // read.
    EXPECT_FALSE(QZ64::ScanWarpDestination(code, 0x100, 400, 0x100 + 199));
}

TEST_F(WarpScan, TheChangedScanWantsTheHacksSiteToLoadA1Too) {
    // Copied while the code is still blank, so the two versions differ in nothing but the sites
    // written below.
    Bytes hack = code;
    PutWarpFunction(code, 0x100, 0x8031CC8C, 0x0102);
    PutWarpFunction(hack, 0x100, 0x8031CC8C, 0x0304);
    const auto change = QZ64::ScanChangedWarp(code, hack, 0x100, 0x40, 0x400);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->before, 0x0102);
    EXPECT_EQ(change->after, 0x0304);
    // The immediate stays 0x0304 and only the target register changes, so the refusal comes from
    // the register check.
    PutWord(hack, 0x104, 0x24060304); // loads a2 instead
    EXPECT_FALSE(QZ64::ScanChangedWarp(code, hack, 0x100, 0x40, 0x400));
}

} // namespace

}  // namespace game_config_builder_test
