// The release the game archive came from and the port version stamped into archives.
#include "port/GameVersion/BaseGameVersion.h"
#include "support/ContextFixture.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ZipEndRecords.h"
#include "support/ZipFixture.h"

#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/V2kArchive.h"

#include <gtest/gtest.h>

#include <string>

namespace base_game_version_test {

namespace {

using qztest::VersionEntry;
using qztest::WriteZip;

// These are the codes in their normalized byte order, the form BaseGameVersion_NormalizeRomCode
// hands back whichever order it was given.
constexpr uint32_t kUs10 = 0x0693BFA4;
constexpr uint32_t kUs11 = 0xAC5975CD;
constexpr uint32_t kPal = 0xB1CC3F73;
constexpr uint32_t kJp = 0x20D56851;

// Swaps the four bytes end for end: 0xB1CC3F73 becomes 0x733FCCB1. Applying it twice gives the
// first value back.
uint32_t Reversed(uint32_t code) {
    return ((code & 0xFF) << 24) | ((code & 0xFF00) << 8) | ((code >> 8) & 0xFF00) | (code >> 24);
}

// Takes ints so that values above 0x7F can be written in the braces without a narrowing error, and
// appends byte by byte so that zeros are kept. A string made from a plain literal would stop at
// its first zero.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (const int value : values) {
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

// For a row with known false, normalized and label are never compared, which is why those rows can
// hold 0 and a null label.
struct CodeCase {
    uint32_t code;
    bool known;
    uint32_t normalized;
    const char* label;
};

class RomCode : public testing::TestWithParam<CodeCase> {};

TEST_P(RomCode, IsKnownInEitherByteOrder) {
    const CodeCase& c = GetParam();
    uint32_t normalized = 0;
    EXPECT_EQ(BaseGameVersion_NormalizeRomCode(c.code, &normalized), c.known);
    if (c.known) {
        EXPECT_EQ(normalized, c.normalized);
        EXPECT_STREQ(BaseGameVersion_GetLabel(normalized), c.label);
    }
}

// Every known code appears twice, as it is and byte-swapped, and both rows expect the same
// normalized value and label. The last two rows are codes that must be turned down.
INSTANTIATE_TEST_SUITE_P(
    Codes, RomCode,
    testing::Values(CodeCase { kUs10, true, kUs10, "US 1.0" }, CodeCase { Reversed(kUs10), true, kUs10, "US 1.0" },
                    CodeCase { kUs11, true, kUs11, "US 1.1" }, CodeCase { Reversed(kUs11), true, kUs11, "US 1.1" },
                    CodeCase { kPal, true, kPal, "PAL" }, CodeCase { Reversed(kPal), true, kPal, "PAL" },
                    CodeCase { kJp, true, kJp, "JP" }, CodeCase { Reversed(kJp), true, kJp, "JP" },
                    CodeCase { 0, false, 0, nullptr }, CodeCase { 0x12345678, false, 0, nullptr }));

class ArchiveVersionTest : public testing::Test {
  protected:
    qztest::TempDir mDir;
};

TEST_F(ArchiveVersionTest, ReadsBytesOneToFourMostSignificantFirst) {
    // The entry is a flag byte followed by four code bytes. With flag 1 the code is stored high
    // byte first and reads back as 0xB1CC3F73; with flag 0 it is stored low byte first and reads
    // back as 0x733FCCB1.
    WriteZip("a.v2k", { { "version", VersionEntry(1, kPal) } });
    WriteZip("b.v2k", { { "version", VersionEntry(0, kPal) } });
    uint32_t version = 0;
    ASSERT_TRUE(BaseGameVersion_ReadArchiveVersion("a.v2k", &version));
    EXPECT_EQ(version, kPal);
    // The byte-order flag is not consulted; the normalisation undoes the order.
    ASSERT_TRUE(BaseGameVersion_ReadArchiveVersion("b.v2k", &version));
    EXPECT_EQ(version, Reversed(kPal));
}

TEST_F(ArchiveVersionTest, MissingPiecesFail) {
    // Four bytes are one short: the flag and three of the four code bytes.
    WriteZip("short.v2k", { { "version", Bytes({ 1, 0xB1, 0xCC, 0x3F }) } });
    WriteZip("none.v2k", { { "manifest.json", "{}" } });
    qztest::WriteFile("plain.v2k", "not a zip at all");
    // The 7 is a marker. It must still be there after four failed reads, which shows that a
    // failure leaves the caller's value alone.
    uint32_t version = 7;
    // In turn: an entry that is too short, a zip without the entry, a file that is no zip, and no
    // file at all.
    for (const char* path : { "short.v2k", "none.v2k", "plain.v2k", "absent.v2k" }) {
        EXPECT_FALSE(BaseGameVersion_ReadArchiveVersion(path, &version)) << path;
    }
    EXPECT_EQ(version, 7u);
}

class LoadedArchiveVersionTest : public qztest::ContextTest {};

TEST_F(LoadedArchiveVersionTest, ALoadedArchiveIsReadThroughTheArchiveManager) {
    WriteZip("qz.v2k", { { "version", VersionEntry(1, kJp) } });
    // The archive is mounted while it holds the JP code. The file is rewritten later with the US
    // 1.0 code, so the value read tells which source answered.
    mContext.Get()->InitResourceManager({ "./qz.v2k" }, {}, 1, true);
    const auto loaded = BaseGameVersion_FindLoadedArchive("./qz.v2k");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(BaseGameVersion_FindLoadedArchive("./other.v2k"), nullptr);

    // The file on disk changes; the mounted archive still answers with what it holds,
    // however the path is spelt, while a file that is not mounted is read from disk.
    WriteZip("qz.v2k", { { "version", VersionEntry(1, kUs10) } });
    WriteZip("copy.v2k", { { "version", VersionEntry(1, kUs10) } });
    uint32_t version = 0;
    ASSERT_TRUE(BaseGameVersion_ReadArchiveVersion("./qz.v2k", &version));
    EXPECT_EQ(version, kJp);
    // The absolute path leads to the same mounted archive as "./qz.v2k", so a match cannot rest on
    // comparing the spelling alone.
    ASSERT_TRUE(BaseGameVersion_ReadArchiveVersion((mContext.Dir().Path() / "qz.v2k").string(), &version));
    EXPECT_EQ(version, kJp);
    ASSERT_TRUE(BaseGameVersion_ReadArchiveVersion("./copy.v2k", &version));
    EXPECT_EQ(version, kUs10);
}

// Uses no fixture, so no context is made: the lookup has to answer null when there is no archive
// manager to ask.
TEST(LoadedArchive, NoneWithoutAContext) {
    EXPECT_EQ(BaseGameVersion_FindLoadedArchive("./qz.v2k"), nullptr);
}

// One test: the cache lives as long as the process.
TEST_F(ArchiveVersionTest, BaseVersionIsReadUntilKnownThenKept) {
    qztest::LogCapture log;
    // With no archive in the folder yet, the path is empty and the version is 0, and neither
    // answer may be cached.
    EXPECT_EQ(BaseGameVersion_GetArchivePath(), "");
    EXPECT_EQ(Quorvane::GetBaseVersion(), 0u);
    WriteZip("qz.v2k", { { "version", VersionEntry(1, 0x01020304) } });
    EXPECT_EQ(BaseGameVersion_GetArchivePath(), "./qz.v2k");
    // The archive is found now but its code is unknown, so the version stays 0 and the region name
    // falls back to "us".
    EXPECT_EQ(Quorvane::GetBaseVersion(), 0u);
    EXPECT_EQ(BaseGameVersion_GetRegionName(), "us");
    // An unknown code is not kept: a later, known archive is found, in either byte order.
    WriteZip("qz.v2k", { { "version", VersionEntry(0, kJp) } });
    // Flag 0 stores the code byte-swapped, yet the base version comes out normalized as kJp.
    EXPECT_EQ(Quorvane::GetBaseVersion(), kJp);
    EXPECT_EQ(BaseGameVersion_GetRegionName(), "jp");
    EXPECT_TRUE(log.Has(spdlog::level::info, "[BaseGameVersion] Base qz.v2k is JP"));
    // Once known it is kept.
    WriteZip("qz.v2k", { { "version", VersionEntry(1, kPal) } });
    EXPECT_EQ(Quorvane::GetBaseVersion(), kJp);
    // A single line for the whole test: the unknown code logged none at this level, and the calls
    // after the first success did not repeat it.
    EXPECT_EQ(log.CountContaining(spdlog::level::info, "[BaseGameVersion]"), 1u);
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// hasEntry separates an archive without the entry from one whose entry is empty.
struct PortVersionCase {
    const char* name;
    bool hasEntry;
    std::string bytes;
    int expected;
};

class PortVersion : public ArchiveVersionTest, public testing::WithParamInterface<PortVersionCase> {};

TEST_P(PortVersion, ComparesMajorAndMinor) {
    const PortVersionCase& c = GetParam();
    // The version entry is present in every case, so the result depends on portVersion alone.
    std::vector<qztest::ZipEntry> entries = { { "version", VersionEntry(1, kUs10) } };
    if (c.hasEntry) {
        entries.push_back({ "portVersion", c.bytes });
    }
    WriteZip("pack.v2k", entries);
    EXPECT_EQ(BaseGameVersion_ReadPortVersion("pack.v2k"), c.expected);
    // The same through the archive once it is open.
    Corran::V2kArchive archive("pack.v2k");
    // Opens the same file as an archive, so that the overload taking an archive must agree with
    // the one taking a path.
    archive.Load();
    ASSERT_TRUE(archive.IsLoaded());
    EXPECT_EQ(BaseGameVersion_ReadPortVersion(archive), c.expected);
}

// Major and minor are two-byte numbers, high byte first, and the rows expect 1 and 2. The third
// number is ignored, so 2, 9 or nothing there is the same version. Bytes 1, 0, 2, 0 read as 256
// and 512, hence another version. Three bytes cut the minor number short and count as no version.
INSTANTIATE_TEST_SUITE_P(
    Entries, PortVersion,
    testing::Values(PortVersionCase { "same", true, Bytes({ 0, 1, 0, 2, 0, 2 }), PORT_VERSION_SAME },
                    PortVersionCase { "otherPatch", true, Bytes({ 0, 1, 0, 2, 0, 9 }), PORT_VERSION_SAME },
                    PortVersionCase { "noPatch", true, Bytes({ 0, 1, 0, 2 }), PORT_VERSION_SAME },
                    PortVersionCase { "otherMinor", true, Bytes({ 0, 1, 0, 3, 0, 0 }), PORT_VERSION_OTHER },
                    PortVersionCase { "otherMajor", true, Bytes({ 0, 2, 0, 2, 0, 2 }), PORT_VERSION_OTHER },
                    PortVersionCase { "littleEndian", true, Bytes({ 1, 0, 2, 0, 2, 0 }), PORT_VERSION_OTHER },
                    PortVersionCase { "threeBytes", true, Bytes({ 0, 1, 0 }), PORT_VERSION_NONE },
                    PortVersionCase { "empty", true, "", PORT_VERSION_NONE },
                    PortVersionCase { "absent", false, "", PORT_VERSION_NONE }),
    [](const auto& info) { return std::string(info.param.name); });

// An unreadable or absent file gives the same answer as an archive without the entry, so a caller
// cannot tell these apart by the result.
TEST_F(ArchiveVersionTest, PortVersionOfAnUnreadableFileIsNone) {
    qztest::WriteFile("plain.v2k", "not a zip");
    EXPECT_EQ(BaseGameVersion_ReadPortVersion("plain.v2k"), PORT_VERSION_NONE);
    EXPECT_EQ(BaseGameVersion_ReadPortVersion("absent.v2k"), PORT_VERSION_NONE);
}

// The reads of a file on disk size its directory first: a zip whose comment hides an
// end record past the caps is not opened, though libzip would open it by its real one.
TEST_F(ArchiveVersionTest, AZipHidingAnOversizedDirectoryIsNotRead) {
    WriteZip("honest.v2k", { { "version", VersionEntry(1, kPal) }, { "portVersion", Bytes({ 0, 1, 0, 2 }) } });
    // The control: these contents read well as they are, so the failures below come from the end
    // record added to the copy.
    ASSERT_EQ(BaseGameVersion_ReadPortVersion("honest.v2k"), PORT_VERSION_SAME);
    qztest::WriteFile("hiding.v2k", qztest::WithOversizedEndRecordHidden(qztest::ReadFile("honest.v2k")));
    EXPECT_EQ(BaseGameVersion_ReadPortVersion("hiding.v2k"), PORT_VERSION_NONE);
    uint32_t version = 7;
    // The other reader must refuse the file too, and again leave the marker 7 in place.
    EXPECT_FALSE(BaseGameVersion_ReadArchiveVersion("hiding.v2k", &version));
    EXPECT_EQ(version, 7u);
}

} // namespace

}  // namespace base_game_version_test
