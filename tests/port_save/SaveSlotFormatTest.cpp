// Slot files: a save record to JSON and back, the text form, and the files that
// cannot be read as saves.
#include "port/Save/SaveSlotFormat.h"
#include "core2/lair/jigsawpicture.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace save_slot_format_test {

namespace {

using nlohmann::json;

// Offsets of the record as the file format lays it out, written out here on their own.
constexpr int kPlinkets = 2;
// The 100 plinkets take 13 bytes, offsets 2 to 14, so the honeycombs start at 15. Their 24 bits
// take 3 more bytes, up to 17.
constexpr int kHoneycombs = 15;
constexpr int kTokens = 18;
// Nine 7-bit scores share one 64-bit word at 34 to 41. The offset is not a multiple of 8, one
// reason the helpers below copy bytes instead of casting pointers.
constexpr int kNoteScores = 34;
constexpr int kTimes = 42;
// 296 flag bits fill 37 bytes, 64 to 100, which is also the range the minimal-file test expects to
// be zero.
constexpr int kFlags = 64;
constexpr int kItems = 101;
constexpr int kLearned = 106;
constexpr int kUsed = 110;
constexpr int kFileType = 120;
constexpr int kCreatedAt = 128;
// 256 rows of 16 bytes: 38968 + 4096 = 43064, where the next table begins.
constexpr int kNoteRetention = 38968;
constexpr int kWimbit = 43064;
constexpr int kConsumableCount = 43096;
// Room for 2048 entries of 8 bytes. 43100 + 16384 = 59484, so an entry too many would land on the
// hints word.
constexpr int kConsumables = 43100;
constexpr int kHints = 59484;

// Gives access by raw offset, so the tests check the layout itself and do not lean on the
// production accessors.
uint8_t* Bytes(SaveBuffer& record) {
    return reinterpret_cast<uint8_t*>(&record);
}

// The width written is sizeof(T), so callers name T wherever a literal would deduce the wrong
// type: Put<uint32_t>(record, kHints, 5) writes four bytes. memcpy keeps unaligned offsets such as
// 106 well defined.
template <typename T> void Put(SaveBuffer& record, int offset, T value) {
    std::memcpy(Bytes(record) + offset, &value, sizeof(T));
}

template <typename T> T Get(SaveBuffer& record, int offset) {
    T value;
    std::memcpy(&value, Bytes(record) + offset, sizeof(T));
    return value;
}

// Items count from 1, and the byte comes from n - 1 while the bit comes from n itself. Item 1 is
// bit 1 of byte 0, item 8 is bit 0 of byte 0 and item 9 is bit 1 of byte 1. Each item still has a
// bit of its own, because eight consecutive items in a byte give eight different remainders.
void SetItem(SaveBuffer& record, int array, int n) {
    Bytes(record)[array + (n - 1) / 8] |= static_cast<uint8_t>(1u << (n % 8));
}

// Fills one 8-byte entry: key, extra, then three 16-bit values at 2, 4 and 6. It leaves the count
// at kConsumableCount alone, so the caller has to set that as well.
void PutConsumable(SaveBuffer& record, int index, uint8_t key, uint8_t extra, int16_t a, int16_t b, int16_t c) {
    uint8_t* entry = Bytes(record) + kConsumables + index * 8;
    entry[0] = key;
    entry[1] = extra;
    std::memcpy(entry + 2, &a, 2);
    std::memcpy(entry + 4, &b, 2);
    std::memcpy(entry + 6, &c, 2);
}

class SaveSlotFormatTest : public testing::Test {
  protected:
    SaveSlotFormatTest() : mRecord(std::make_unique<SaveBuffer>()) {
        // Clears padding along with the members, since the round-trip test compares the whole
        // record byte by byte.
        std::memset(mRecord.get(), 0, sizeof(SaveBuffer));
    }

    // Writes slot 0's file through the production text form.
    void SaveSlot0(SaveBuffer& record) {
        // Slots count from 0 and file names from 1, so slot 0 is file1.json.
        qztest::WriteFile("saves/file1.json", SaveManager_JsonToString(SaveManager_BuildSlotJson(record)));
    }

    // Writes the text exactly as given, malformed or not, and lets whatever the loader throws
    // reach the test.
    static std::unique_ptr<SaveBuffer> LoadText(const std::string& text) {
        qztest::WriteFile("saves/file1.json", text);
        return SaveManager_LoadSlot(0);
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    qztest::TempDir mDir;
    qztest::LogCapture mLog;
    std::unique_ptr<SaveBuffer> mRecord;
};

// Every carried field of the record, each filled with its own pattern.
void FillEveryTable(SaveBuffer& record, uint32_t seed) {
    // The standard fixes the output sequence of mt19937, so a seed gives the same record on every
    // platform. Adding or removing a draw shifts all values after it.
    std::mt19937 random(seed);
    for (int n = 1; n <= 100; n++) {
        if (random() & 1) {
            SetItem(record, kPlinkets, n);
        }
    }
    for (int n = 1; n <= 24; n++) {
        if (random() & 1) {
            SetItem(record, kHoneycombs, n);
        }
    }
    for (int n = 1; n <= 115; n++) {
        if (random() & 1) {
            SetItem(record, kTokens, n);
        }
    }
    uint64_t scores = 0;
    for (int j = 0; j < 9; j++) {
        // Level 0 goes to bits 56 to 62 and level 8 to bits 0 to 6, which leaves bit 63 clear.
        scores |= static_cast<uint64_t>(random() & 0x7F) << (7 * (8 - j));
    }
    Put(record, kNoteScores, scores);
    for (int level = 1; level <= 11; level++) {
        Put(record, kTimes + 2 * (level - 1), static_cast<uint16_t>(random()));
    }
    // Every progress-flag bit that some row names.
    static const int kUnnamed[] = { 1, 2, 40, 41, 42, 43, 44, 45, 46, 47, 48, 133, 135, 208, 251, 292, 293, 294, 295 };
    // Bits in kUnnamed stay clear: no row carries them to the file, so a set one would come back
    // as 0 and fail the byte comparison.
    for (int bit = 0; bit < 296; bit++) {
        if (std::find(std::begin(kUnnamed), std::end(kUnnamed), bit) == std::end(kUnnamed) && (random() & 1)) {
            Bytes(record)[kFlags + bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
        }
    }
    // A picture's placed count stays within its pieces, as the game keeps it.
    for (int picture = 0; picture < 11; picture++) {
        // The random bits above may spell any count, so this reads the count back, caps it and
        // rewrites it in place. The field may start in the middle of a byte and run into the next,
        // hence the bit-by-bit loops.
        const int first = hub_picture_get_first_flag(picture);
        const int bits = hub_picture_get_count_bits(picture);
        int count = 0;
        for (int i = 0; i < bits; i++) {
            // The lowest bit of the count sits at the first flag.
            count |= (Bytes(record)[kFlags + (first + i) / 8] >> ((first + i) % 8) & 1) << i;
        }
        const int kept = std::min(count, hub_picture_get_piece_cost(picture));
        for (int i = 0; i < bits; i++) {
            uint8_t& byte = Bytes(record)[kFlags + (first + i) / 8];
            // Clears the old bit before setting the new one, as capping can change bits both ways.
            // A count of 8 capped to 7 turns 1000 into 0111.
            byte = static_cast<uint8_t>((byte & ~(1u << ((first + i) % 8))) | ((kept >> i & 1) << ((first + i) % 8)));
        }
    }
    // Counters within what the game holds: tokens, eggs (200 with the cheat), red and
    // gold feathers (100 and 20), plinkets.
    const int itemCaps[5] = { 255, 200, 100, 20, 255 };
    for (int i = 0; i < 5; i++) {
        // The + 1 makes the cap itself a possible value: for gold feathers, % 21 gives 0 to 20.
        Bytes(record)[kItems + i] = static_cast<uint8_t>(random() % (itemCaps[i] + 1));
    }
    // Twenty ability bits, 0 to 19. The ability test further down finds FIRST_NOTEDOOR at the
    // highest one.
    Put<uint32_t>(record, kLearned, random() & 0xFFFFF);
    Put<uint32_t>(record, kUsed, random() & 0xFFFFF);
    Put<int32_t>(record, kFileType, 0);
    // A negative value that fits in 32 bits, so it survives the sign extension that the
    // creation-time test pins down.
    Put<uint64_t>(record, kCreatedAt, static_cast<uint64_t>(int64_t { -123456789 }));
    // First, inner and last row of the table. The | 1 below keeps every byte nonzero, so a dropped
    // byte cannot pass for a stored zero.
    for (int row : { 0, 17, 255 }) {
        for (int i = 0; i < 16; i++) {
            Bytes(record)[kNoteRetention + row * 16 + i] = static_cast<uint8_t>(random() | 1);
        }
    }
    Bytes(record)[kWimbit + 0] = 3;
    Bytes(record)[kWimbit + 31] = 200;
    // Grouped by key in the order the file lists the keys ("10" before "2").
    PutConsumable(record, 0, 10, 0, -5, 6, 7);
    // A nonzero extra makes this the entry with a fourth number in the file, and the other two
    // values are the limits of int16_t.
    PutConsumable(record, 1, 10, 9, 1, -32768, 32767);
    PutConsumable(record, 2, 2, 0, 100, 200, 300);
    Put<uint32_t>(record, kConsumableCount, 3);
    // Sets bits 0, 2 and 31, so both ends of the word are covered.
    Put<uint32_t>(record, kHints, 0x80000005u);
}

// Compares the entire record, so a field that the writer and the reader both forget still shows
// up, provided FillEveryTable gives it a nonzero value. A new field in the format needs a pattern
// there too.
TEST_F(SaveSlotFormatTest, EveryTableSurvivesTheFileAndBack) {
    FillEveryTable(*mRecord, 7);
    // Byte 0 is not carried by the file. The 17 proves it: the loaded record has 0 there, and 1 in
    // byte 1, which marks a filled slot.
    mRecord->game[0] = 17;
    SaveSlot0(*mRecord);

    const auto loaded = SaveManager_LoadSlot(0);
    SaveBuffer expected = *mRecord;
    expected.game[0] = 0;
    expected.game[1] = 1;
    for (int i = 0; i < static_cast<int>(sizeof(SaveBuffer)); i++) {
        // Stops at the first difference, as one shifted table would otherwise report thousands of
        // bytes.
        ASSERT_EQ(Bytes(*loaded)[i], Bytes(expected)[i]) << "byte " << i;
    }
}

TEST_F(SaveSlotFormatTest, TheCreationTimeKeepsItsLow32BitsSignExtended) {
    Put<uint64_t>(*mRecord, kCreatedAt, 0x12345678'9ABCDEF0ull);
    SaveSlot0(*mRecord);
    // Bit 31 of the low half 9ABCDEF0 is set, so the upper half comes back as all ones and the
    // stored 12345678 is lost.
    EXPECT_EQ(Get<uint64_t>(*SaveManager_LoadSlot(0), kCreatedAt), 0xFFFFFFFF'9ABCDEF0ull);
}

// The order of entries in the record is not kept across keys: 2, 10, 2 returns as 10, 2, 2,
// because keys compare as text and "10" sorts before "2". Entries under the same key keep their
// order.
TEST_F(SaveSlotFormatTest, ConsumablesComeBackGroupedInTheFilesKeyOrder) {
    PutConsumable(*mRecord, 0, 2, 0, 1, 1, 1);
    PutConsumable(*mRecord, 1, 10, 4, 2, 2, 2);
    PutConsumable(*mRecord, 2, 2, 0, 3, 3, 3);
    Put<uint32_t>(*mRecord, kConsumableCount, 3);
    const json doc = SaveManager_BuildSlotJson(*mRecord);
    // The extra is written as a fourth number when it is 4 and left out when it is 0.
    EXPECT_EQ(doc["corran"]["consumableRetention"],
              json::parse(R"({"2": [[1, 1, 1], [3, 3, 3]], "10": [[2, 2, 2, 4]]})"));

    SaveSlot0(*mRecord);
    const auto loaded = SaveManager_LoadSlot(0);
    EXPECT_EQ(Get<uint32_t>(*loaded, kConsumableCount), 3u);
    EXPECT_EQ(Bytes(*loaded)[kConsumables + 0], 10);
    EXPECT_EQ(Bytes(*loaded)[kConsumables + 1], 4);
    EXPECT_EQ(Bytes(*loaded)[kConsumables + 8], 2);
    // Third entry, first value: the 3 shows that the second entry stored under key 2 still follows
    // the first.
    EXPECT_EQ(Get<int16_t>(*loaded, kConsumables + 16 + 2), 3);
}

TEST_F(SaveSlotFormatTest, ConsumablesPastTheCapacityAreDropped) {
    json entries = json::array();
    // One entry more than fits. Each carries its index as its first value, so the check on 2047
    // shows that the last one was dropped and not an earlier one.
    for (int i = 0; i < 2049; i++) {
        entries.push_back({ i, 0, 0 });
    }
    json doc = { { "savedItems",
                   { { "zorbleTokens", 0 },
                     { "eggs", 0 },
                     { "redFeathers", 0 },
                     { "goldFeathers", 0 },
                     { "plinketTotal", 0 } } },
                 { "corran", { { "fileType", 0 }, { "consumableRetention", { { "5", entries } } } } } };
    const auto loaded = LoadText(doc.dump());
    EXPECT_EQ(Get<uint32_t>(*loaded, kConsumableCount), 2048u);
    EXPECT_EQ(Get<int16_t>(*loaded, kConsumables + 2047 * 8 + 2), 2047);
}

TEST_F(SaveSlotFormatTest, TheTextFormPutsNumberArraysOnOneLineAndEndsWithoutALineBreak) {
    const json doc = json::parse(R"({
        "bits": [1, 0, 1],
        "empty": [],
        "rows": [[1, 2], [3]],
        "negative": [-1, 2],
        "names": ["a", "b"],
        "state": [5, 0, 0, 0, true, false, false],
        "text": "keep [1,  2] as written"
    })");
    // The keys come out sorted because nlohmann::json keeps objects in a std::map. The array that
    // starts with -1 stays one element per line, while a negative number further in does not
    // prevent joining, as the check state [5, -1, 0, 9, ...] shows. Spacing inside a string value
    // must stay untouched.
    const std::string expected = "{\n"
                                 "    \"bits\": [1, 0, 1],\n"
                                 "    \"empty\": [],\n"
                                 "    \"names\": [\n"
                                 "        \"a\",\n"
                                 "        \"b\"\n"
                                 "    ],\n"
                                 "    \"negative\": [\n"
                                 "        -1,\n"
                                 "        2\n"
                                 "    ],\n"
                                 "    \"rows\": [\n"
                                 "        [1, 2],\n"
                                 "        [3]\n"
                                 "    ],\n"
                                 "    \"state\": [5, 0, 0, 0, true, false, false],\n"
                                 "    \"text\": \"keep [1,  2] as written\"\n"
                                 "}";
    EXPECT_EQ(SaveManager_JsonToString(doc), expected);
}

TEST_F(SaveSlotFormatTest, TheTextFormRefusesStringsThatAreNotUtf8) {
    // The bytes FF and FE cannot occur in UTF-8, and the JSON library's default dump throws on
    // them.
    EXPECT_ANY_THROW(SaveManager_JsonToString(json { { "name", "\xff\xfe" } }));
}

TEST_F(SaveSlotFormatTest, AMinimalFileIsAGameWithNothingButItsItems) {
    const auto loaded = LoadText(R"({"savedItems": {"zorbleTokens": 1, "eggs": 2, "redFeathers": 3,
        "goldFeathers": 4, "plinketTotal": 5.9}, "corran": {"fileType": 0}})");
    EXPECT_EQ(loaded->game[1], 1);
    // 5.9 becomes 5: fractions are cut off, not rounded.
    EXPECT_EQ(std::vector<uint8_t>(loaded->game + kItems, loaded->game + kItems + 5),
              (std::vector<uint8_t> { 1, 2, 3, 4, 5 }));
    EXPECT_EQ(Get<uint32_t>(*loaded, kLearned), 0u);
    EXPECT_EQ(Get<uint64_t>(*loaded, kNoteScores), 0u);
    for (int i = kFlags; i < kFlags + 37; i++) {
        EXPECT_EQ(loaded->game[i], 0) << i;
    }
    // No stored creation time: the current time.
    EXPECT_NE(Get<uint64_t>(*loaded, kCreatedAt), 0u);
}

// An empty slot is a record with byte 1 at 0, not a null pointer or an exception. Only the empty
// array counts as such; "[1]" is among the documents that throw below.
TEST_F(SaveSlotFormatTest, EmptyDocumentsAndMissingFilesAreEmptySlots) {
    for (const char* text : { "{}", "[]", "null" }) {
        const auto loaded = LoadText(text);
        EXPECT_EQ(loaded->game[1], 0) << text;
    }
    std::filesystem::remove("saves/file1.json");
    EXPECT_EQ(SaveManager_LoadSlot(0)->game[1], 0);
}

// Leaves the "corran" object open on purpose, so that WithItems can add members to it before
// closing it.
constexpr const char* kItemsAndType = R"("savedItems": {"zorbleTokens": 0, "eggs": 0, "redFeathers": 0,
    "goldFeathers": 0, "plinketTotal": 0}, "corran": {"fileType": 0)";

// The two arguments follow different comma rules: members gets its separator here, while corran is
// pasted right after "fileType": 0 and must bring its own leading comma.
std::string WithItems(const std::string& members, const std::string& corran = "") {
    return std::string("{") + kItemsAndType + corran + "}" + (members.empty() ? "" : ", " + members) + "}";
}

class UnreadableSlotFile : public SaveSlotFormatTest, public testing::WithParamInterface<std::string> {};

TEST_P(UnreadableSlotFile, Throws) {
    EXPECT_ANY_THROW(LoadText(GetParam()));
}

// Most of these are a loadable document with one thing wrong, so each points at a single check.
// The plinkets list [1, 0], for example, has two elements where a ten-element list for the same
// world loads, and the consumable entry [1, 2] is one number short.
INSTANTIATE_TEST_SUITE_P(
    Documents, UnreadableSlotFile,
    testing::Values("{\"savedItems\": ", "12", "\"text\"", "[1]", R"({"corran": {"fileType": 0}})",
                    R"({"savedItems": {"zorbleTokens": 0, "eggs": 0, "redFeathers": 0, "goldFeathers": 0},
                        "corran": {"fileType": 0}})",
                    R"({"savedItems": {"zorbleTokens": "1", "eggs": 0, "redFeathers": 0, "goldFeathers": 0,
                        "plinketTotal": 0}, "corran": {"fileType": 0}})",
                    R"({"savedItems": {"zorbleTokens": 0, "eggs": 0, "redFeathers": 0, "goldFeathers": 0,
                        "plinketTotal": 0}, "corran": {}})",
                    WithItems(R"("abilities": [])"), WithItems(R"("progress": {"HAS_DIED": "yes"})"),
                    WithItems(R"("worlds": {"ZM": {"plinkets": [1, 0]}})"),
                    WithItems("", R"(, "noteRetention": {"3": 5})"), WithItems("", R"(, "wimbitRetention": {"x": 5})"),
                    WithItems("", R"(, "consumableRetention": {"1": [[1, 2]]})"),
                    // A randomizer file without its randomizer part.
                    R"({"savedItems": {"zorbleTokens": 0, "eggs": 0, "redFeathers": 0, "goldFeathers": 0,
                        "plinketTotal": 0}, "corran": {"fileType": 1}})"));

TEST_F(SaveSlotFormatTest, CountersBeyondWhatTheGameHoldsAreClampedWithTheReason) {
    const auto loaded = LoadText(R"({"savedItems": {"zorbleTokens": 300, "eggs": 255, "redFeathers": -5,
        "goldFeathers": 255.5, "plinketTotal": 1e300}, "corran": {"fileType": 0}})");
    EXPECT_EQ(std::vector<uint8_t>(loaded->game + kItems, loaded->game + kItems + 5),
              (std::vector<uint8_t> { 255, 200, 0, 20, 255 }));
    // The value column is the number as the warning prints it, after conversion to an integer:
    // 255.5 shows as 255, and 1e300 as the largest 64-bit integer. Clamping follows, so 255 gold
    // feathers become 20 and -5 red ones become 0.
    const struct {
        const char* key;
        const char* value;
        int cap;
        int kept;
    } clamped[] = {
        { "zorbleTokens", "300", 255, 255 },
        { "eggs", "255", 200, 200 },
        { "redFeathers", "-5", 100, 0 },
        { "goldFeathers", "255", 20, 20 },
        { "plinketTotal", "9223372036854775807", 255, 255 },
    };
    for (const auto& c : clamped) {
        EXPECT_TRUE(mLog.Has(spdlog::level::warn, std::string("[SaveManager] \"savedItems\".\"") + c.key + "\" is " +
                                                      c.value + ", outside 0 to " + std::to_string(c.cap) +
                                                      ", the most the game holds; loading it as " +
                                                      std::to_string(c.kept)))
            << c.key << "\n"
            << mLog.Text();
    }
    // Without this the warnings of the first load would still be there and the last check would
    // fail.
    mLog.Clear();
    const auto inRange = LoadText(R"({"savedItems": {"zorbleTokens": 0, "eggs": 200, "redFeathers": 100,
        "goldFeathers": 20, "plinketTotal": 255}, "corran": {"fileType": 0}})");
    EXPECT_EQ(std::vector<uint8_t>(inRange->game + kItems, inRange->game + kItems + 5),
              (std::vector<uint8_t> { 0, 200, 100, 20, 255 }));
    EXPECT_FALSE(mLog.Contains("outside")) << mLog.Text();
}

// Compares the whole message, so rewording it in the loader means changing it here. A key that is
// a number but lies outside its table is a different case: it is skipped without an exception, as
// a later test shows.
TEST_F(SaveSlotFormatTest, ARetentionKeyThatIsNoNumberIsRefusedWithItsReason) {
    const struct {
        std::string members;
        std::string reason;
    } keys[] = {
        { R"("noteRetention": {"abc": [1]})", R"("noteRetention" has the key "abc", which is not a decimal integer)" },
        { R"("wimbitRetention": {"99999999999": 1})",
          R"("wimbitRetention" has the key "99999999999", which is out of range)" },
        { R"("consumableRetention": {"7x": [[1, 2, 3]]})",
          R"("consumableRetention" has the key "7x", which is not a decimal integer)" },
        { R"("wimbitRetention": {"": 1})", R"("wimbitRetention" has the key "", which is not a decimal integer)" },
    };
    for (const auto& k : keys) {
        try {
            LoadText(WithItems("", ", " + k.members));
            // Reached only if the load did not throw. It records the failure and lets the
            // remaining keys run.
            ADD_FAILURE() << k.members << " was read";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), k.reason);
        }
    }
}

TEST_F(SaveSlotFormatTest, OnlyTheNumberOneSetsAnAbility) {
    const auto loaded = LoadText(WithItems(R"("abilities": {"learned": {"BARGE": true, "BEAK_BOMB": 1.0,
        "BEAK_BUSTER": 1, "CLIMB": 2}, "used": {"FIRST_NOTEDOOR": 1}})"));
    // Bits 1 and 2 come from the values 1.0 and 1. The boolean true and the number 2 leave their
    // bits clear, without an error.
    EXPECT_EQ(Get<uint32_t>(*loaded, kLearned), 0b110u);
    EXPECT_EQ(Get<uint32_t>(*loaded, kUsed), 1u << 19);
}

TEST_F(SaveSlotFormatTest, TheBossWorldsFlagsAreMembersOfItsOwnObject) {
    // WQ_PATTERN is 8 bits at 211; DEFEAT_JELVY is bit 252.
    const auto loaded = LoadText(WithItems(
        R"("worlds": {"BOSS": {"WQ_PATTERN": 165, "progress": {"DEFEAT_JELVY": 1}},
                      "ZM": {"progress": {"HAS_MET_ZORBLE": 1}, "HAS_ENTERED_ZM": 1}})"));
    const uint8_t* flags = loaded->game + kFlags;
    // The field starts at bit 3 of byte 26 and runs into byte 27, so it also exercises a value
    // that crosses a byte boundary.
    EXPECT_EQ(SaveManager_GetBits(flags, 211, 8), 165);
    // The flag was given under "progress", where BOSS does not look for it. ZM is the reverse: its
    // flag counts inside "progress" (bit 17), and HAS_ENTERED_ZM placed outside it leaves bit 176
    // clear.
    EXPECT_EQ(SaveManager_TestBit(flags, 252), 0);
    EXPECT_EQ(SaveManager_TestBit(flags, 17), 1);
    EXPECT_EQ(SaveManager_TestBit(flags, 176), 0);

    const json doc = SaveManager_BuildSlotJson(*const_cast<SaveBuffer*>(loaded.get()));
    EXPECT_EQ(doc["worlds"]["BOSS"]["WQ_PATTERN"], 165);
    EXPECT_FALSE(doc["worlds"]["BOSS"].contains("progress"));
    EXPECT_EQ(doc["worlds"]["ZM"]["progress"]["HAS_MET_ZORBLE"], 1);
    // Worlds without a given collectible or score leave the member out instead of writing an empty
    // one.
    EXPECT_FALSE(doc["worlds"]["QM"].contains("plinkets"));
    EXPECT_FALSE(doc["worlds"]["LAIR"].contains("noteScore"));
}

// A key past its table would otherwise overwrite a neighbour: wimbit index 32 is offset 43096, the
// consumable count, and note row 300 falls among the consumables.
TEST_F(SaveSlotFormatTest, OutOfRangeRetentionKeysAndHintsAreSkipped) {
    const auto loaded = LoadText(WithItems("", R"(, "heardPellessaHints": [1, 40, -2],
        "noteRetention": {"300": [1, 2], "4": [9, 8, 7]}, "wimbitRetention": {"32": 1, "31": 6})"));
    // Hint 1 sets bit 1, giving 2. Hints 40 and -2 have no bit in a 32-bit word.
    EXPECT_EQ(Get<uint32_t>(*loaded, kHints), 2u);
    EXPECT_EQ(Bytes(*loaded)[kNoteRetention + 4 * 16 + 2], 7);
    // A row shorter than 16 is accepted, and the rest of it stays zero.
    EXPECT_EQ(Bytes(*loaded)[kNoteRetention + 4 * 16 + 3], 0);
    EXPECT_EQ(Bytes(*loaded)[kWimbit + 31], 6);
}

TEST_F(SaveSlotFormatTest, NoteScoresPackSevenBitsPerLevelFromTheTop) {
    const auto loaded = LoadText(WithItems(R"("worlds": {"ZM": {"noteScore": 100}, "ZWM": {"noteScore": 129}})"));
    // 129 is 1000 0001 in binary. Only its low seven bits are kept, which gives 1 and keeps the
    // excess out of the neighbouring score.
    EXPECT_EQ(Get<uint64_t>(*loaded, kNoteScores), (uint64_t { 100 } << 56) | 1u);
}

TEST_F(SaveSlotFormatTest, CollectedItemNIsBitNMod8OfByteNMinus1Over8) {
    const auto loaded = LoadText(WithItems(R"("worlds": {"ZM": {"plinkets": [0, 0, 0, 0, 0, 0, 0, 1, 1, 0]}})"));
    // The eighth and ninth elements are set. Item 8 is bit 0 of the first byte, and item 9 is bit
    // 1 of the second.
    EXPECT_EQ(loaded->game[kPlinkets + 0], 0x01);
    EXPECT_EQ(loaded->game[kPlinkets + 1], 0x02);
}

TEST(SaveRandoState, ACheckStateIsSevenElementsOfFourNumbersAndThreeFlags) {
    RandoCheckState state = {};
    state.checkId = 5;
    state.itemId = -1;
    state.sourceSubId = 9;
    state.shuffled = true;
    json out;
    SaveManager_WriteRandoState(out, state);
    EXPECT_EQ(SaveManager_JsonToString(out), "[5, -1, 0, 9, true, false, false]");

    // The array holds no name, so the reader takes it from the base state passed in.
    RandoCheckState base = {};
    base.name = "kept";
    const RandoCheckState read =
        SaveManager_ReadRandoCheckState(json::parse("[5, -1, 0, true, true, false, true]"), base);
    EXPECT_STREQ(read.name, "kept");
    EXPECT_EQ(read.checkId, 5);
    EXPECT_EQ(read.itemId, -1);
    // The fourth element may be a boolean, and true reads as 1. The first element has no such
    // leeway, as the next test shows.
    EXPECT_EQ(read.sourceSubId, 1);
    EXPECT_TRUE(read.shuffled);
    EXPECT_TRUE(read.skipped);
}

// The cases are six elements instead of seven, a number where a flag belongs, a boolean as the
// check id, and an object instead of an array.
TEST(SaveRandoState, ShortArraysAndWrongTypesThrow) {
    for (const char* text : { "[5, 0, 0, 0, true, false]", "[5, 0, 0, 0, 1, false, false]",
                              "[true, 0, 0, 0, true, false, false]", "{}" }) {
        EXPECT_ANY_THROW(SaveManager_ReadRandoCheckState(json::parse(text), {})) << text;
    }
}

} // namespace

}  // namespace save_slot_format_test
