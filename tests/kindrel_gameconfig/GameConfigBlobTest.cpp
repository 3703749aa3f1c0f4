/*
 * Tests the binary form of a game config from both sides. The writer tests turn a record into a
 * blob, look at a few fixed offsets and read it back; the reader tests feed it blobs assembled by
 * hand with BlobBytes, many of them cut short or out of range. Read() and ReadError() carry the
 * expectation about success themselves, so a test body can go straight to the record or the error
 * text. The last group runs one pair of entries per indexed table and also watches the log.
 */
#include "ConfigBlobBytes.h"
#include "factories/qz64/GameConfig.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace game_config_blob_test {

namespace {

using namespace configtest;

// The record comes back even if the expectation fails; the reader's error text is then added to
// the failure message.
QZ64::GameConfigData Read(const Bytes& blob, bool expectOk = true) {
    QZ64::GameConfigData config;
    std::string error;
    EXPECT_EQ(QZ64::ReadGameConfig(blob, config, error), expectOk) << error;
    return config;
}

std::string ReadError(const Bytes& blob) {
    QZ64::GameConfigData config;
    std::string error;
    EXPECT_FALSE(QZ64::ReadGameConfig(blob, config, error));
    return error;
}

TEST(GameConfigWriter, AFreshRecordIsTheNineByteHeader) {
    // Four bytes of magic, the version 1 and the section count 0 as two bytes each, and a name
    // length of 0.
    EXPECT_EQ(QZ64::WriteGameConfig({}), (Bytes { 'Q', 'Z', 'C', 'F', 1, 0, 0, 0, 0 }));
}

TEST(GameConfigWriter, EverySectionComesBackInWritingOrder) {
    const QZ64::GameConfigData full = FullRecord();
    const Bytes blob = QZ64::WriteGameConfig(full);
    // The count is two bytes from offset 6, low byte first, so this byte alone holds it up to 255.
    EXPECT_EQ(blob[6], 13); // all thirteen sections
    EXPECT_EQ(Read(blob), full);

    // The ids follow one another in the fixed order: 11, 13, 12, then 1 on.
    const size_t first = 9 + full.romName.size();
    // A section opens with four bytes, id and entry count. The name has 17 characters, so id 11
    // stands at 26; its 24-byte body puts id 13 at 54, a 4-byte body puts id 12 at 62, and 20
    // bytes of hash put id 1 at 86.
    EXPECT_EQ(blob[first], 11);
    EXPECT_EQ(blob[first + 4 + 24], 13);
    EXPECT_EQ(blob[first + 4 + 24 + 4 + 4], 12);
    EXPECT_EQ(blob[first + 4 + 24 + 8 + 4 + 20], 1);
}

TEST(GameConfigWriter, EachSectionAloneSurvivesTheReader) {
    const QZ64::GameConfigData full = FullRecord();
    // Custom code is left out because it takes two sections and would break the count of 1 checked
    // below; the next test covers it.
    std::vector<QZ64::GameConfigData> singles(11);
    singles[0].constants = full.constants;
    singles[1].worldByMap = full.worldByMap;
    singles[2].returnToLair = full.returnToLair;
    singles[3].musicByMap = full.musicByMap;
    singles[4].skyboxByMap = full.skyboxByMap;
    singles[5].levelModelsByMap = full.levelModelsByMap;
    singles[6].pauseMenuTitles = full.pauseMenuTitles;
    singles[7].warps = full.warps;
    singles[8].noteDoors = full.noteDoors;
    singles[9].plinketPuzzles = full.plinketPuzzles;
    singles[10].hasRomHash = true;
    singles[10].romHash = full.romHash;
    for (const auto& single : singles) {
        const Bytes blob = QZ64::WriteGameConfig(single);
        EXPECT_EQ(blob[6], 1);
        EXPECT_EQ(Read(blob), single);
    }
}

TEST(GameConfigWriter, CustomCodeAloneWritesTwoSections) {
    QZ64::GameConfigData config;
    config.hasCustomCode = true;
    config.customCodeRamBase = 0x80500000;
    config.customCodeKind = 1;
    const Bytes blob = QZ64::WriteGameConfig(config);
    EXPECT_EQ(blob[6], 2);
    // The header of 9 bytes, then two sections of 4 + 24 and 4 + 4 bytes, 45 in all.
    EXPECT_EQ(blob.size(), 9u + 4 + 24 + 4 + 4);
    EXPECT_EQ(Read(blob), config);
}

// Both lengths are stored in a single byte, so the writer cuts the text at 255. Without the cut,
// 300 would be stated as 44 and the rest of the text would be taken for section data.
TEST(GameConfigWriter, LongTextsKeepTheirFirst255Bytes) {
    QZ64::GameConfigData config;
    config.romName = std::string(300, 'n');
    config.pauseMenuTitles = { { 4, std::string(300, 't') } };
    const Bytes blob = QZ64::WriteGameConfig(config);
    EXPECT_EQ(blob[8], 255);
    const auto back = Read(blob);
    EXPECT_EQ(back.romName, std::string(255, 'n'));
    ASSERT_EQ(back.pauseMenuTitles.size(), 1u);
    EXPECT_EQ(back.pauseMenuTitles[0].text, std::string(255, 't'));
}

TEST(GameConfigReader, RefusesWhatIsNoGameConfig) {
    EXPECT_EQ(ReadError({}), "not a QZCF game config");
    // Input shorter than the magic gets the same answer as a wrong magic.
    EXPECT_EQ(ReadError({ 'Q', 'Z', 'C' }), "not a QZCF game config");
    EXPECT_EQ(ReadError(BlobBytes::Header(0, "", 2).bytes), "unknown game config version");
}

// Ids run from 1 to 13, so 14 and 0 lie just outside. A section states its entry count but no byte
// length: with no entries there is nothing to step over, while one entry of unknown size would
// hide where the next section starts.
TEST(GameConfigReader, AnEmptySectionOfAnUnknownIdIsSkippedAFilledOneRefused) {
    EXPECT_TRUE(Read(BlobBytes::Header(1).U16(14).U16(0).bytes).constants.empty());
    EXPECT_EQ(ReadError(BlobBytes::Header(1).U16(14).U16(1).U32(0).bytes), "unknown game config section 14");
    EXPECT_EQ(ReadError(BlobBytes::Header(1).U16(0).U16(1).U32(0).bytes), "unknown game config section 0");
}

TEST(GameConfigReader, AHeaderWithoutSectionsGivesTheNameAlone) {
    const auto config = Read(BlobBytes::Header(0, "hack").U8(0xEE).bytes); // a byte after the end is ignored
    QZ64::GameConfigData expected;
    expected.romName = "hack";
    EXPECT_EQ(config, expected);
}

TEST(GameConfigReader, ACutBlobEndsEarlyAndKeepsWhatItRead) {
    // Cut inside the name: the name is padded with zeros to its stated length.
    BlobBytes cutName = BlobBytes::Header(0);
    // Offset 8 is the name's length byte. It now promises six characters while three follow.
    cutName.bytes[8] = 6;
    cutName.Text("abc");
    QZ64::GameConfigData config;
    std::string error;
    EXPECT_FALSE(QZ64::ReadGameConfig(cutName.bytes, config, error));
    EXPECT_EQ(error, "game config ends early");
    // The explicit length is needed, since a plain C string would end at the first zero.
    EXPECT_EQ(config.romName, std::string("abc\0\0\0", 6));

    // The last entry lacks its final byte: it is in the record all the same.
    Bytes cutEntry = BlobBytes::Header(1).U16(4).U16(2).U16(1).U16(2).U16(3).U16(4).U16(5).U16(0x0706).bytes;
    // The byte removed is the high half of 0x0706. It reads as zero, which leaves 6 in the last
    // field.
    cutEntry.pop_back();
    EXPECT_FALSE(QZ64::ReadGameConfig(cutEntry, config, error));
    EXPECT_EQ(error, "game config ends early");
    ASSERT_EQ(config.musicByMap.size(), 2u);
    EXPECT_EQ(config.musicByMap[1], (QZ64::GameConfigMusic { 4, 5, 6 }));

    // A section count beyond the sections there are.
    EXPECT_EQ(ReadError(BlobBytes::Header(2).U16(10).U16(1).U16(1).U16(2).bytes), "game config ends early");
}

// Section 12 holds a single hash, so the second one replaces the first. Section 2 is a list, so
// the entries of both sections are kept in blob order.
TEST(GameConfigReader, RepeatedSectionsAccumulateOrOverwrite) {
    BlobBytes blob = BlobBytes::Header(4);
    blob.U16(12).U16(1);
    for (int i = 0; i < 20; i++) {
        blob.U8(1);
    }
    blob.U16(12).U16(1);
    for (int i = 0; i < 20; i++) {
        blob.U8(2);
    }
    blob.U16(2).U16(1).U16(0x10).U16(3);
    blob.U16(2).U16(1).U16(0x11).U16(4);
    const auto config = Read(blob.bytes);
    EXPECT_TRUE(config.hasRomHash);
    EXPECT_EQ(config.romHash[0], 2);
    EXPECT_EQ(config.romHash[19], 2);
    EXPECT_EQ(config.worldByMap, (std::vector<QZ64::GameConfigWorldByMap> { { 0x10, 3 }, { 0x11, 4 } }));
}

TEST(GameConfigReader, ResetsTheRecordFirst) {
    // Starting from a full record shows that old contents are gone even if the blob is refused at
    // once.
    QZ64::GameConfigData config = FullRecord();
    std::string error;
    EXPECT_FALSE(QZ64::ReadGameConfig({}, config, error));
    EXPECT_EQ(config, QZ64::GameConfigData {});
}

// Both entries are raw bytes in the layout of their section: the first uses the last valid index
// of the table, the second the index right after it.
struct OutOfRangeCase {
    uint16_t section;
    Bytes entryInRange;
    Bytes entryOutOfRange;
};

class GameConfigIndexRange : public testing::TestWithParam<OutOfRangeCase> {};

// A hostile mod archive's blob cannot hand on an index past the game's tables.
TEST_P(GameConfigIndexRange, EntriesPastTheirTableAreDropped) {
    const OutOfRangeCase& c = GetParam();
    BlobBytes blob = BlobBytes::Header(1).U16(c.section).U16(2);
    blob.bytes.insert(blob.bytes.end(), c.entryInRange.begin(), c.entryInRange.end());
    blob.bytes.insert(blob.bytes.end(), c.entryOutOfRange.begin(), c.entryOutOfRange.end());
    qztest::LogCapture log;
    // Read() expects success, so an index out of range costs its own entry and a log line, not the
    // whole blob.
    const auto config = Read(blob.bytes);
    // A case fills one of these lists and leaves the others empty, so the sum is the number of
    // entries kept in the section under test.
    const size_t kept = config.constants.size() + config.pauseMenuTitles.size() + config.noteDoors.size() +
                        config.plinketPuzzles.size() + config.warps.size();
    EXPECT_EQ(kept, 1u);
    EXPECT_TRUE(log.Contains("[ConfigFactory] Game config section " + std::to_string(c.section) + " names index"))
        << log.Text();
}

// The last valid indexes are 23 for section 1, 12 for section 9, 11 for section 7, 10 for section
// 8 and 557 for section 10. The YAML reader refuses the same limits for titles, doors, puzzles and
// warps with an error.
INSTANTIATE_TEST_SUITE_P(
    Tables, GameConfigIndexRange,
    testing::Values(OutOfRangeCase { 1, BlobBytes().U16(23).U16(5).bytes, BlobBytes().U16(24).U16(5).bytes },
                    OutOfRangeCase { 9, BlobBytes().U8(12).U8(1).Text("A").bytes,
                                     BlobBytes().U8(13).U8(1).Text("B").bytes },
                    OutOfRangeCase { 7, BlobBytes().U8(11).U8(0).U16(1).bytes, BlobBytes().U8(12).U8(0).U16(1).bytes },
                    OutOfRangeCase { 8, BlobBytes().U8(10).U8(1).U8(1).U8(0).U16(1).bytes,
                                     BlobBytes().U8(11).U8(1).U8(1).U8(0).U16(1).bytes },
                    OutOfRangeCase { 10, BlobBytes().U16(557).U16(1).bytes, BlobBytes().U16(558).U16(1).bytes }));

} // namespace

}  // namespace game_config_blob_test
