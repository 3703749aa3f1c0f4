#include "utils/RomFile.h"

#include "support/Files.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace rom_file_test {

namespace fs = std::filesystem;

namespace {

TEST(RomFile, ReadsTheWholeImage) {
    qztest::TempDir dir;
    const std::string bytes("\x80\x37\x12\x40rom bytes\0tail", 18);
    qztest::WriteFile("game.z64", bytes);
    const QZ64::RomFile rom = QZ64::ReadRomFile("game.z64");
    EXPECT_EQ(rom.error, QZ64::RomFileError::None);
    EXPECT_EQ(rom.message, "");
    EXPECT_EQ(std::string(rom.bytes.begin(), rom.bytes.end()), bytes);
}

TEST(RomFile, ReadsAnImageOfTheLargestKnownSize) {
    qztest::TempDir dir;
    { std::ofstream("big.z64"); }
    fs::resize_file("big.z64", QZ64::MaxRomFileBytes);
    const QZ64::RomFile rom = QZ64::ReadRomFile("big.z64");
    EXPECT_EQ(rom.error, QZ64::RomFileError::None);
    EXPECT_EQ(rom.bytes.size(), QZ64::MaxRomFileBytes);
}

// Sparse files: one byte past the largest known ROM, and one that could never be held
// in memory, which a read before the check would fail on.
TEST(RomFile, RefusesAFileLargerThanAnyKnownRomBeforeReadingIt) {
    qztest::TempDir dir;
    for (const uint64_t size : { QZ64::MaxRomFileBytes + 1, uint64_t { 1 } << 40 }) {
        { std::ofstream("huge.z64"); }
        fs::resize_file("huge.z64", size);
        const QZ64::RomFile rom = QZ64::ReadRomFile("huge.z64");
        EXPECT_EQ(rom.error, QZ64::RomFileError::TooLarge) << size;
        EXPECT_TRUE(rom.bytes.empty());
        EXPECT_NE(rom.message.find("huge.z64"), std::string::npos) << rom.message;
        EXPECT_NE(rom.message.find(std::to_string(size) + " bytes, more than the largest known ROM"),
                  std::string::npos)
            << rom.message;
    }
}

TEST(RomFile, AMissingFileOrAFolderCannotBeOpened) {
    qztest::TempDir dir;
    fs::create_directory("folder.z64");
    for (const char* path : { "missing.z64", "folder.z64" }) {
        const QZ64::RomFile rom = QZ64::ReadRomFile(path);
        EXPECT_EQ(rom.error, QZ64::RomFileError::CannotOpen) << path;
        EXPECT_NE(rom.message.find(path), std::string::npos) << rom.message;
    }
}

} // namespace

}  // namespace rom_file_test
