// Reading one save slot's file for the port's features.
#include "port/SaveSlotFile.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include "port/Save/SaveManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace save_slot_file_test {

namespace {

// Pins down how save slot numbers map to file names and what reading a slot gives back: parsed
// JSON for a good file, a null value for a missing, damaged or unreadable one. The tests build
// their paths with the save manager's own name and path functions. The captured log tells the two
// kinds of null apart, since a missing file stays silent while a broken one is logged as an error.
struct SlotCase {
    int32_t slot;
    std::string fileName;
};

class SlotFileName : public testing::TestWithParam<SlotCase> {};

TEST_P(SlotFileName, MapsTheGamesSlots) {
    EXPECT_EQ(SaveManager_SlotFileName(GetParam().slot), GetParam().fileName);
}

// Slots 1 and 2 are crossed: slot 1 is file3.json and slot 2 is file2.json, so a name built as
// slot plus one fails here. Numbers outside 0 to 2 give an empty name.
INSTANTIATE_TEST_SUITE_P(Slots, SlotFileName,
                         testing::Values(SlotCase { 0, "file1.json" }, SlotCase { 1, "file3.json" },
                                         SlotCase { 2, "file2.json" }, SlotCase { 3, "" }, SlotCase { -1, "" }));

class SaveSlotFileTest : public testing::Test {
  protected:
    void Write(int32_t slot, const std::string& text) {
        const std::filesystem::path path = SaveManager_GetSavePath(SaveManager_SlotFileName(slot));
        qztest::WriteFile(path, text);
    }

    qztest::TempDir mDir;
    qztest::LogCapture mLog;
};

TEST_F(SaveSlotFileTest, EachSlotReadsItsOwnFile) {
    Write(0, R"({"slot": "first"})");
    Write(1, R"({"slot": "second"})");
    Write(2, R"({"slot": "third"})");
    EXPECT_EQ(SaveManager_ReadSlotFile(0)["slot"], "first");
    EXPECT_EQ(SaveManager_ReadSlotFile(1)["slot"], "second");
    EXPECT_EQ(SaveManager_ReadSlotFile(2)["slot"], "third");
}

TEST_F(SaveSlotFileTest, MissingFileIsNull) {
    EXPECT_TRUE(SaveManager_ReadSlotFile(1).is_null());
    EXPECT_TRUE(mLog.Texts().empty());
}

TEST_F(SaveSlotFileTest, SlotsPastTheThirdAreNull) {
    // With a good file in slot 0, a reader that fell back to the first slot for a bad number would
    // return an object instead of null.
    Write(0, R"({"slot": 1})");
    EXPECT_TRUE(SaveManager_ReadSlotFile(3).is_null());
    EXPECT_TRUE(SaveManager_ReadSlotFile(-1).is_null());
}

class BrokenSaveFile : public SaveSlotFileTest, public testing::WithParamInterface<std::string> {};

// A damaged save file must not throw through the game: it reads as no file, logged.
TEST_P(BrokenSaveFile, ReadsAsNullWithALogLine) {
    Write(2, GetParam());
    // A default json value is already null, so the null check means something only together with
    // the no-throw check: a throwing read would leave this untouched.
    nlohmann::json value;
    EXPECT_NO_THROW(value = SaveManager_ReadSlotFile(2));
    EXPECT_TRUE(value.is_null());
    EXPECT_TRUE(mLog.CountContaining(spdlog::level::err, "file2.json") > 0) << mLog.Text();
}

// The fourth text starts with a complete object, so a reader that stopped after the first value
// would wrongly accept it.
INSTANTIATE_TEST_SUITE_P(Texts, BrokenSaveFile,
                         testing::Values("", "{\"slot\": ", "not json", "{\"a\": 1} junk",
                                         // Comments are not allowed in save files.
                                         "{ /* note */ \"a\": 1 }"));

TEST_F(SaveSlotFileTest, UnreadableFileIsNullWithALogLine) {
    // A directory where the file should be cannot be read as one.
    std::filesystem::create_directories(SaveManager_GetSavePath(SaveManager_SlotFileName(0)));
    EXPECT_TRUE(SaveManager_ReadSlotFile(0).is_null());
    EXPECT_TRUE(mLog.CountContaining(spdlog::level::err, "file1.json") > 0) << mLog.Text();
}

} // namespace

}  // namespace save_slot_file_test
