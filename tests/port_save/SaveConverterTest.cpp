// The console save dump converter: slot files into a 2048-byte dump and back, block
// assignment, retention areas, refused files and the save folder's single owner.
#include "Extractor/FileDialog.h"
#include "port/Save/SaveConverter.h"
#include "port/Save/SaveManager.h"
#include "port/Save/SaveSlotFormat.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/RecordingFileLayer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <regex>
#include <sys/stat.h>
#include <thread>

namespace save_converter_test {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The dump's layout, written out here on its own.
constexpr size_t kDump = 2048;
// Four blocks of 120 bytes end at 480. The 32 bytes from there to kAreas hold 28 bytes of data and
// their own check word.
constexpr size_t kBlock = 120;
constexpr size_t kAreas = 512;
// One area belongs to each block, by block index and not by slot: 512 + 4 * 320 = 1792, where the
// last 256 bytes of the dump begin.
constexpr size_t kArea = 320;
constexpr int kNoteScores = 34;
constexpr int kTimes = 42;
constexpr int kLearned = 106;
// Offsets from here on are into the whole SaveBuffer, past the 120-byte block. Each map has 16
// bytes with one bit per note, and 256 maps of 16 bytes end exactly at kWimbit (38968 + 4096 =
// 43064).
constexpr int kNoteRetention = 38968;
// One byte per level, whose low five bits are that level's Wimbits.
constexpr int kWimbit = 43064;

using Bytes = std::vector<uint8_t>;

// The checksum routine yields two words, and a dump stores their XOR as one. The bytes that hold
// the stored word must stay out of the range given here.
uint32_t CheckWord(const uint8_t* begin, size_t size) {
    uint32_t words[2];
    savedata_block_checksum(begin, begin + size, words);
    return words[0] ^ words[1];
}

// The casts matter: without them a first byte of 0x80 or more would be shifted into the sign bit
// of an int.
uint32_t BigEndian(const uint8_t* bytes) {
    return (uint32_t { bytes[0] } << 24) | (uint32_t { bytes[1] } << 16) | (uint32_t { bytes[2] } << 8) | bytes[3];
}

// A dump block of slot index slot, with a fill byte through its game data and a right
// (or wrong) check word.
void PutBlock(Bytes& dump, int block, int slot, uint8_t fill, bool rightCheck = true) {
    // The block's place and the slot number inside it are independent, which lets the tests put a
    // slot in another position or store it twice.
    uint8_t* bytes = dump.data() + block * kBlock;
    std::memset(bytes, fill, kBlock);
    // 0x11 marks a block in use. The slot is stored counting from one, so slot 0 is written as 1.
    bytes[0] = 0x11;
    bytes[1] = static_cast<uint8_t>(slot + 1);
    // These two bytes lie inside the 116 summed ones, so they have to be set before the check word
    // is computed.
    bytes[114] = 0;
    bytes[115] = 0;
    // Flipping the lowest bit gives a word that cannot match, whatever the block holds.
    const uint32_t check = CheckWord(bytes, 116) ^ (rightCheck ? 0 : 1);
    for (int i = 0; i < 4; i++) {
        // High byte first: the shifts are 24, 16, 8 and 0.
        bytes[116 + i] = static_cast<uint8_t>(check >> (24 - 8 * i));
    }
}

std::unique_ptr<SaveBuffer> NewRecord() {
    auto record = std::make_unique<SaveBuffer>();
    // Zeroing the whole record makes the fields a test does not set predictable, in the block as
    // well as in the retention data.
    std::memset(record.get(), 0, sizeof(SaveBuffer));
    return record;
}

uint8_t* RecordBytes(SaveBuffer& record) {
    return reinterpret_cast<uint8_t*>(&record);
}

Bytes ReadBytes(const std::string& path) {
    const std::string text = qztest::ReadFile(path);
    return Bytes(text.begin(), text.end());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    qztest::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// All paths in these tests are relative, and WriteSlot and SlotJson both work on the saves folder
// that the converter uses. Tests give the converter a file number, not a slot index.
class SaveConverterTest : public testing::Test {
  protected:
    // A game in slot (0 to 2) with a recognisable note score, time, abilities, notes and
    // Wimbits, written as its slot file.
    void WriteSlot(int slot, uint8_t seed) {
        auto record = NewRecord();
        uint8_t* bytes = RecordBytes(*record);
        // Byte 0 is left at zero here, yet the exported block is expected to start with 0x11.
        bytes[1] = static_cast<uint8_t>(slot + 1);
        // Each byte of the pattern is multiplied on its own, as 8 * seed stays below 256 for the
        // seeds used. Seed 7 makes the lowest byte 0x38 with no carry.
        const uint64_t scores = 0x0102030405060708ull * seed;
        std::memcpy(bytes + kNoteScores, &scores, 8);
        const uint16_t time = static_cast<uint16_t>(0x1234 + seed);
        // The record keeps numbers in the host's byte order, so memcpy writes them as they are.
        // The export has to turn them round for the dump.
        std::memcpy(bytes + kTimes, &time, 2);
        const uint32_t learned = 0x000A0B0Cu + seed;
        std::memcpy(bytes + kLearned, &learned, 4);
        // Notes 0 and 89 of map 2 (level 1), note 3 of map 139 (level 9).
        bytes[kNoteRetention + 2 * 16] = 0x01;
        // Byte 11, bit 1 is note 11 * 8 + 1 = 89.
        bytes[kNoteRetention + 2 * 16 + 11] = 0x02;
        bytes[kNoteRetention + 139 * 16] = 0x08;
        // Level 1 gets Wimbits 0 and 2, level 3 below gets all five.
        bytes[kWimbit + 1] = 0x05;
        bytes[kWimbit + 3] = 0x1F;
        // Slot index and file number differ: slot 1 is file3.json and slot 2 is file2.json. Tests
        // that ask for file 3 therefore work on slot 1.
        const char* names[] = { "file1.json", "file3.json", "file2.json" };
        // The save manager builds the text, so the converter is given the same format that the
        // game's own saves have.
        qztest::WriteFile(std::string("saves/") + names[slot],
                          SaveManager_JsonToString(SaveManager_BuildSlotJson(*record)));
    }

    static json SlotJson(const std::string& name) { return json::parse(qztest::ReadFile("saves/" + name)); }

    qztest::TempDir mDir;
    qztest::LogCapture mLog;
};

TEST_F(SaveConverterTest, ExportIntoANewFileMakesAWholeDump) {
    WriteSlot(0, 1);
    // The second argument is the number in the file's name, here file1.json. Zero stands for all
    // the slot files.
    const SaveConverter::Result result = SaveConverter::ExportToFile("dump.bin", 1);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.count, 1);
    EXPECT_EQ(result.message, "Exported 1 save file(s).");

    const Bytes dump = ReadBytes("dump.bin");
    ASSERT_EQ(dump.size(), kDump);
    EXPECT_TRUE(std::all_of(dump.begin() + 1792, dump.end(), [](uint8_t b) { return b == 0; }));
    // With no earlier dump to take them from, these bytes are zero, but their check word is still
    // written.
    EXPECT_TRUE(std::all_of(dump.begin() + 480, dump.begin() + 508, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(BigEndian(&dump[508]), CheckWord(&dump[480], 28));

    // Block 0 holds slot 0 in the console's byte order.
    EXPECT_EQ(dump[0], 0x11);
    EXPECT_EQ(dump[1], 1);
    // The check word covers the first 116 bytes and fills the last four of the 120.
    EXPECT_EQ(BigEndian(&dump[116]), CheckWord(dump.data(), 116));
    // The score is 0x0102030405060708 with seed 1, so the dump must start with 0x01 and end with
    // 0x08, the reverse of a little-endian host's memory.
    EXPECT_EQ(dump[34], 0x01);
    EXPECT_EQ(dump[41], 0x08);
    EXPECT_EQ(dump[42], 0x12);
    // 0x1234 + 1 = 0x1235, high byte first.
    EXPECT_EQ(dump[43], 0x35);
    EXPECT_EQ(BigEndian(&dump[106]), 0x000A0B0Du);
    // The other blocks stay empty.
    EXPECT_TRUE(std::all_of(dump.begin() + 120, dump.begin() + 480, [](uint8_t b) { return b == 0; }));

    // Retention of block 0: level 1's notes 0 and 89, level 9's note 3 (after the 96
    // notes of its other maps), Wimbits of levels 1 and 3 (all five as bits 0-3 and 5).
    const uint8_t* area = &dump[kAreas];
    EXPECT_EQ(area[0], 0x01);
    EXPECT_EQ(area[11], 0x02);
    // Each level has 256 bits, and level 9's run is the eighth. The note is bit 1792 + 96 + 3 =
    // 1891, which is byte 236, bit 3.
    const int level9Note = 7 * 256 + 96 + 3;
    EXPECT_EQ(area[level9Note / 8], 1 << (level9Note % 8));
    const uint64_t wimbits = [&] {
        uint64_t value = 0;
        // Copying avoids reading a 64-bit value through a pointer that may not be aligned for it.
        std::memcpy(&value, area + 288, 8);
        return value;
    }();
    // Each level takes six bits, so level 3 starts at bit 12. Its fifth Wimbit moves from bit 4 to
    // bit 5, turning 0x1F into 0x2F.
    EXPECT_EQ(wimbits, 0x05ull | (0x2Full << 12));
    EXPECT_TRUE(std::all_of(area + 296, area + kArea, [](uint8_t b) { return b == 0; }));
}

TEST_F(SaveConverterTest, ExportThenImportGivesTheSameSlotFiles) {
    WriteSlot(0, 1);
    WriteSlot(2, 7);
    ASSERT_EQ(SaveConverter::ExportToFile("dump.bin", 0).count, 2);
    // Slot 2 was written as file2.json, so these are the two files exported. They are read now
    // because the folder is removed next.
    json before[] = { SlotJson("file1.json"), SlotJson("file2.json") };
    // With the folder gone, whatever is found afterwards came from the dump, and the import has to
    // make the folder again.
    fs::remove_all("saves");

    const SaveConverter::Result result = SaveConverter::ImportFromFile("dump.bin", 0);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.count, 2);
    EXPECT_EQ(result.message, "Imported 2 save file(s).\n\nRestart Quorvane to see them.");
    EXPECT_FALSE(fs::exists("saves/file3.json"));
    const char* names[] = { "file1.json", "file2.json" };
    for (int i = 0; i < 2; i++) {
        json after = SlotJson(names[i]);
        EXPECT_EQ(after["corran"]["importedFrom"], "dump.bin");
        // The import adds importedFrom, and the creation time may differ after the round trip.
        // Both are taken out so that the comparison covers everything else.
        after["corran"].erase("importedFrom");
        after["corran"].erase("fileCreatedAt");
        before[i]["corran"].erase("fileCreatedAt");
        EXPECT_EQ(after, before[i]) << names[i];
    }
    // The six-bit form of the dump is turned back: level 3's 0x2F becomes 0x1F, which is 31.
    EXPECT_EQ(SlotJson("file1.json")["corran"]["wimbitRetention"], (json { { "1", 5 }, { "3", 31 } }));
    EXPECT_FALSE(fs::exists("saves/file1.json.tmp"));
}

TEST_F(SaveConverterTest, ExportingOneSlotTakesItsFirstBlockAndClearsItsOlderCopies) {
    Bytes dump(kDump, 0);
    // Slot 1 is in blocks 1 and 3. The differing fill bytes show which block a byte of the result
    // came from.
    PutBlock(dump, 0, 0, 0xA0);
    PutBlock(dump, 1, 1, 0xA1);
    PutBlock(dump, 2, 2, 0xA2);
    PutBlock(dump, 3, 1, 0xA3);
    // A running pattern from the first area to the end of the file tells kept bytes from cleared
    // ones.
    for (size_t i = kAreas; i < kDump; i++) {
        dump[i] = static_cast<uint8_t>(i);
    }
    WriteBytes("dump.bin", dump);
    WriteSlot(1, 3);

    // File 3 is slot 1, so block 1 is rewritten although the number asked for is 3.
    ASSERT_TRUE(SaveConverter::ExportToFile("dump.bin", 3).success);
    const Bytes after = ReadBytes("dump.bin");
    ASSERT_EQ(after.size(), kDump);
    // Slot 1's first block now holds the slot file's game.
    EXPECT_EQ(after[120 + 1], 2);
    // This byte was 0xA1 in the old block and is zero in the slot file's game.
    EXPECT_EQ(after[120 + 2], 0);
    EXPECT_EQ(BigEndian(&after[120 + 116]), CheckWord(&after[120], 116));
    // Its area's bytes 296 on are kept.
    EXPECT_TRUE(std::equal(after.begin() + kAreas + kArea + 296, after.begin() + kAreas + 2 * kArea,
                           dump.begin() + kAreas + kArea + 296));
    // The older copy and its area are cleared; everything else is as it was.
    EXPECT_TRUE(std::all_of(after.begin() + 360, after.begin() + 480, [](uint8_t b) { return b == 0; }));
    // Block 3's area starts at 512 + 3 * 320 = 1472 and ends at 1792.
    const size_t olderArea = kAreas + 3 * kArea;
    EXPECT_TRUE(
        std::all_of(after.begin() + olderArea, after.begin() + olderArea + kArea, [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 120, dump.begin()));
    EXPECT_TRUE(std::equal(after.begin() + 240, after.begin() + 360, dump.begin() + 240));
    // One comparison covers the 32 bytes after the blocks and the whole area of block 0.
    EXPECT_TRUE(std::equal(after.begin() + 480, after.begin() + kAreas + kArea, dump.begin() + 480));
    EXPECT_TRUE(
        std::equal(after.begin() + kAreas + 2 * kArea, after.begin() + olderArea, dump.begin() + kAreas + 2 * kArea));
    EXPECT_TRUE(std::equal(after.begin() + 1792, after.end(), dump.begin() + 1792));
}

TEST_F(SaveConverterTest, ExportWithoutGamesOrWritableTargetSaysSo) {
    // The export looks for games before it touches the target, so no empty dump is left behind.
    EXPECT_EQ(SaveConverter::ExportToFile("dump.bin", 0).message, "No saves were found to export.");
    EXPECT_FALSE(fs::exists("dump.bin"));
    WriteSlot(0, 1);
    EXPECT_EQ(SaveConverter::ExportToFile("dump.bin", 2).message, "No saves were found to export.");
    // A number that names no slot file gives the same answer as an empty slot.
    EXPECT_EQ(SaveConverter::ExportToFile("dump.bin", 9).message, "No saves were found to export.");

    // An unreadable slot file counts as no game and is reported.
    qztest::WriteFile("saves/file3.json", "{ not json");
    EXPECT_EQ(SaveConverter::ExportToFile("dump.bin", 3).count, 0);
    EXPECT_TRUE(mLog.Contains("could not read \"file3.json\""));

    // The folder has something in it, so it cannot simply be replaced by a file.
    fs::create_directories("folder/inside");
    const SaveConverter::Result result = SaveConverter::ExportToFile("folder", 1);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.count, 0);
    EXPECT_EQ(result.message, "Couldn't write to that location.");
}

// A pipe would block the reader (the main thread) for good: anything but a regular
// file is refused before it is opened, and left as it is.
TEST_F(SaveConverterTest, AnythingButARegularFileIsRefusedWithoutBlocking) {
    // Without a game the export would stop at its "no saves" answer and not reach the check of the
    // target.
    WriteSlot(0, 1);
    ASSERT_EQ(mkfifo("pipe.bin", 0600), 0);
    const SaveConverter::Result exported = SaveConverter::ExportToFile("pipe.bin", 0);
    EXPECT_FALSE(exported.success);
    EXPECT_EQ(exported.message, "Couldn't write to that location.");
    const SaveConverter::Result imported = SaveConverter::ImportFromFile("pipe.bin", 0);
    EXPECT_FALSE(imported.success);
    EXPECT_EQ(imported.message, "Could not open the selected file.");
    EXPECT_EQ(fs::status("pipe.bin").type(), fs::file_type::fifo);
    EXPECT_EQ(SaveConverter::ImportFromFile("saves", 0).message, "Could not open the selected file.");
}

// Only a save dump (or an empty file) is replaced without a word: any other file is
// replaced only once the player agrees.
TEST_F(SaveConverterTest, ExportAsksBeforeReplacingAFileThatIsNotADump) {
    WriteSlot(0, 1);
    // Four MiB is far longer than a dump, so the size after the replacement shows that the file
    // was replaced and not written over in part.
    const std::string other(4 << 20, 'x');
    qztest::WriteFile("other.bin", other);
    const SaveConverter::Result asked = SaveConverter::ExportToFile("other.bin", 0);
    EXPECT_FALSE(asked.success);
    EXPECT_EQ(asked.message, "That file doesn't look like a save. Replace it with the exported saves?");
    // An assertion is needed here because the next step calls confirm, and calling an empty
    // function throws.
    ASSERT_TRUE(asked.confirm);
    EXPECT_EQ(qztest::ReadFile("other.bin"), other);

    // The confirmation carries out the export that was held back and returns a result of its own.
    const SaveConverter::Result agreed = asked.confirm();
    EXPECT_TRUE(agreed.success);
    EXPECT_EQ(agreed.message, "Exported 1 save file(s).");
    const Bytes dump = ReadBytes("other.bin");
    ASSERT_EQ(dump.size(), kDump);
    EXPECT_EQ(dump[0], 0x11);
    // The old file had 'x' at this position, so zero here means nothing of it is left.
    EXPECT_EQ(dump[kDump - 1], 0);

    Bytes otherBytes(kDump);
    for (size_t i = 0; i < otherBytes.size(); i++) {
        otherBytes[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    // A file is replaced at once if it is empty, blank or already a dump. Having a dump's size is
    // not enough, as the fourth case shows.
    const struct {
        const char* name;
        Bytes bytes;
        bool asks;
    } cases[] = {
        { "a dump, written before", dump, false },
        { "an empty file", {}, false },
        { "a blank dump", Bytes(kDump, 0xFF), false },
        { "a dump's size of other bytes", otherBytes, true },
        { "a short text", { 'h', 'i', '\n' }, true },
    };
    for (const auto& c : cases) {
        WriteBytes("target.bin", c.bytes);
        const SaveConverter::Result result = SaveConverter::ExportToFile("target.bin", 1);
        EXPECT_EQ(static_cast<bool>(result.confirm), c.asks) << c.name;
        EXPECT_EQ(result.success, !c.asks) << c.name;
        if (c.asks) {
            // Until confirm is called, the file keeps its bytes.
            EXPECT_EQ(ReadBytes("target.bin"), c.bytes) << c.name;
        }
    }
}

// An import replaces slot files, each kept first beside itself.
TEST_F(SaveConverterTest, ImportKeepsABackupOfTheSlotFileItReplaces) {
    WriteSlot(0, 1);
    ASSERT_TRUE(SaveConverter::ExportToFile("dump.bin", 1).success);
    // This text is not JSON, so the backup has to be a plain copy that does not depend on reading
    // the old game.
    qztest::WriteFile("saves/file1.json", "the game that was there");
    EXPECT_EQ(SaveConverter::ImportFromFile("dump.bin", 0).count, 1);

    std::vector<std::string> backups;
    for (const auto& entry : fs::directory_iterator("saves")) {
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, std::regex("file1_backup_[0-9]+\\.json"))) {
            backups.push_back(name);
        }
    }
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(qztest::ReadFile("saves/" + backups[0]), "the game that was there");
    EXPECT_EQ(SlotJson("file1.json")["corran"]["importedFrom"], "dump.bin");
    EXPECT_TRUE(mLog.Contains("SaveConverter: kept \"./saves/file1.json\" as \"./saves/file1_backup_"));
}

TEST_F(SaveConverterTest, ShortFilesAreRefusedAndBlocksAloneImportWithoutRetention) {
    EXPECT_EQ(SaveConverter::ImportFromFile("missing.bin", 0).message, "Could not open the selected file.");
    // One byte less than the four blocks need. At 480 bytes, as used below, the file is accepted.
    Bytes dump(479, 0);
    WriteBytes("short.bin", dump);
    const SaveConverter::Result refused = SaveConverter::ImportFromFile("short.bin", 0);
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.message, "That file doesn't look like a Tolvar-Ripsy save.");

    dump.resize(480, 0);
    PutBlock(dump, 0, 0, 0x00);
    WriteBytes("blocks.bin", dump);
    const SaveConverter::Result imported = SaveConverter::ImportFromFile("blocks.bin", 0);
    EXPECT_TRUE(imported.success);
    EXPECT_EQ(imported.count, 1);
    // With no areas in the file, the game gets an empty set of notes rather than a refusal.
    EXPECT_EQ(SlotJson("file1.json")["corran"]["noteRetention"], json::object());
}

TEST_F(SaveConverterTest, ImportTakesTheFirstBlockOfEachSlotAndSkipsBrokenOnes) {
    Bytes dump(kDump, 0);
    // Slot 1 comes first with a wrong check word, so the search must go on to block 1.
    PutBlock(dump, 0, 1, 0x00, false);
    PutBlock(dump, 1, 1, 0x00);
    PutBlock(dump, 2, 1, 0x00);
    dump[2 * kBlock + 10] = 0x7F;
    PutBlock(dump, 2, 1, dump[2 * kBlock + 10]);
    WriteBytes("dump.bin", dump);
    // Blocks 1 and 2 are both valid and name slot 1, but one file is written and counted.
    EXPECT_EQ(SaveConverter::ImportFromFile("dump.bin", 0).count, 1);
    EXPECT_TRUE(fs::exists("saves/file3.json"));
    EXPECT_FALSE(fs::exists("saves/file1.json"));

    // This file has a full dump's size but no block in use, so it passes the size check and fails
    // for want of a game.
    Bytes empty(kDump, 0);
    WriteBytes("empty.bin", empty);
    const SaveConverter::Result none = SaveConverter::ImportFromFile("empty.bin", 0);
    EXPECT_FALSE(none.success) << "nothing imported is no success";
    EXPECT_EQ(none.message, "No save files were found in that file.");
}

TEST_F(SaveConverterTest, ImportIntoOneFileTakesTheFirstGameWhateverItsSlot) {
    Bytes dump(kDump, 0);
    PutBlock(dump, 1, 0, 0x00);
    PutBlock(dump, 2, 2, 0x00);
    WriteBytes("dump.bin", dump);
    // The number names the file to write, not the block to look for: block 1, holding slot 0, goes
    // into file2.json.
    EXPECT_EQ(SaveConverter::ImportFromFile("dump.bin", 2).count, 1);
    EXPECT_TRUE(fs::exists("saves/file2.json"));
    EXPECT_FALSE(fs::exists("saves/file1.json"));
}

TEST_F(SaveConverterTest, AFailedSlotWriteLeavesTheOldFileAndIsNotCounted) {
    WriteSlot(0, 1);
    ASSERT_TRUE(SaveConverter::ExportToFile("dump.bin", 1).success);
    qztest::WriteFile("saves/file1.json", "old");
    // The lambda limits the failing file layer to the import itself, so the checks below run
    // without it.
    const SaveConverter::Result result = [] {
        qztest::RecordingFileLayer layer(qztest::RecordingFileLayer::Fault::Replace);
        return SaveConverter::ImportFromFile("dump.bin", 0);
    }();
    // A write that fails is counted in the message but not in count, and with nothing imported the
    // result is no success.
    EXPECT_EQ(result.count, 0);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, "1 save file(s) could not be written. Check logs/Quorvane.log for details.");
    EXPECT_EQ(qztest::ReadFile("saves/file1.json"), "old");
    EXPECT_FALSE(fs::exists("saves/file1.json.tmp"));
    EXPECT_TRUE(mLog.Has("error", "SaveConverter: failed to write \"./saves/file1.json\""));
}

TEST_F(SaveConverterTest, TheConverterWaitsWhileTheSaveManagerOwnsTheFolder) {
    WriteSlot(0, 1);
    // Set while the folder is still locked. A converter that waited for the lock must therefore
    // find it true, while one that did not wait could finish before it is set.
    std::atomic<bool> released = false;
    std::atomic<bool> sawRelease = false;
    std::thread converter;
    {
        const auto folder = SaveManager_LockSaveFolder();
        converter = std::thread([&] {
            SaveConverter::ExportToFile("dump.bin", 1);
            // Read only after the export has returned, when the converter has had the folder.
            sawRelease = released.load();
        });
        // However long the converter takes to reach the lock, it must not finish first.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // This must come before the closing brace, which gives up the lock. After it, the
        // converter could finish first and read false.
        released = true;
    }
    // Joining inside the block would hang: the converter would wait for the lock and this thread
    // for the converter.
    converter.join();
    EXPECT_TRUE(sawRelease);
}

// The file dialogs ask as the converter's buttons need; the chosen path is converted,
// and a cancel answers an empty result without touching anything.
TEST_F(SaveConverterTest, PickingAFileConvertsItAndACancelGivesAnEmptyResult) {
    WriteSlot(0, 1);
    std::vector<FileDialogRequest> asked;
    // The handler holds this variable by reference, so resetting it later turns the following
    // dialogs into cancels.
    std::optional<std::string> answer = "picked.bin";
    FileDialog_SetHandler([&](const FileDialogRequest& request) {
        asked.push_back(request);
        return answer;
    });
    std::vector<SaveConverter::Result> results;
    const auto collect = [&](const SaveConverter::Result& result) { results.push_back(result); };

    SaveConverter::PickAndExport(1, collect);
    // Removing the slot files means that the game found later was read from picked.bin.
    fs::remove_all("saves");
    SaveConverter::PickAndImport(0, collect);
    answer.reset();
    SaveConverter::PickAndExport(0, collect);
    SaveConverter::PickAndImport(0, collect);
    // No callback is given, yet the dialog is still shown. That makes five requests below but four
    // results.
    SaveConverter::PickAndImport(0, nullptr);
    // The handler refers to this test's local variables and must be gone before they are.
    FileDialog_SetHandler(nullptr);

    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(asked[0].title, "Export save");
    EXPECT_TRUE(asked[0].saveMode);
    EXPECT_EQ(asked[0].proposedName, "qz.q64.us.1.0.bin");
    ASSERT_EQ(asked[0].filters.size(), 2u);
    EXPECT_EQ(asked[0].filters[0].label, "Save files (*.bin)");
    EXPECT_EQ(asked[0].filters[0].pattern, "*.bin");
    EXPECT_EQ(asked[0].filters[1].label, "All Files");
    EXPECT_EQ(asked[0].filters[1].pattern, "*");
    EXPECT_EQ(asked[1].title, "Select a save to import");
    EXPECT_FALSE(asked[1].saveMode);
    ASSERT_EQ(asked[1].filters.size(), 1u);
    EXPECT_EQ(asked[1].filters[0].label, "All Files");
    EXPECT_EQ(asked[1].filters[0].pattern, "*");

    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].message, "Exported 1 save file(s).");
    EXPECT_EQ(ReadBytes("picked.bin").size(), kDump);
    EXPECT_TRUE(results[1].success);
    EXPECT_EQ(results[1].count, 1);
    EXPECT_TRUE(fs::exists("saves/file1.json"));
    // The empty message tells a cancel from a failure, which has a text to show.
    for (int i = 2; i < 4; i++) {
        EXPECT_FALSE(results[i].success);
        EXPECT_EQ(results[i].count, 0);
        EXPECT_EQ(results[i].message, "");
    }
}

} // namespace

}  // namespace save_converter_test
