// Zip directories sized from their end records before libzip reads them: what lies
// and what is too large is refused with its reason, and nothing of such a file is
// listed.
#include "corran/resource/archive/ZipDirectory.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/resource/archive/V2kArchive.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ZipEndRecords.h"
#include "support/ZipFixture.h"

#include <gtest/gtest.h>

namespace zip_directory_test {

namespace {

using spdlog::level::err;

using qztest::Zip64EndRecords;
using qztest::ZipDirectoryEntry;
using qztest::ZipEndRecord;

// One malformed zip: name labels the case in failure output, bytes is the whole file, and fault is
// the exact text expected, so rewording a message in the sizing code means changing it here too.
struct LyingZip {
    const char* name;
    std::string bytes;
    const char* fault;
};

// The order matters: OpenSizedZipOpensOnlyWhatItSized picks a case by its index, so new cases
// belong at the end or that index has to move. The list is built anew on each call.
std::vector<LyingZip> LyingZips() {
    // One directory entry is 46 fixed bytes and its name, so this one is 47 bytes, the size quoted
    // in the messages below. No file data comes before it, which is why the honest directory
    // offset is 0.
    const std::string oneEntry = ZipDirectoryEntry("a");
    return {
        { "too short", "PK\x05\x06", "it is too short to be a zip file" },
        { "no end record", std::string(64, 'z'), "it has no zip end record" },
        { "a count the directory cannot hold", oneEntry + ZipEndRecord(0xFFFF, oneEntry.size(), 0),
          "its directory of 47 bytes cannot hold the 65535 entries it declares" },
        { "a directory past the end", oneEntry + ZipEndRecord(1, oneEntry.size(), 4000),
          "its directory of 47 bytes at 4000 runs past the end of the file" },
        { "a directory longer than the file", oneEntry + ZipEndRecord(1, 4000, 0),
          "its directory of 4000 bytes at 0 runs past the end of the file" },
        { "a directory size of 0xFFFFFFFF", oneEntry + ZipEndRecord(1, 0xFFFFFFFF, 0),
          "its directory declares 4294967295 bytes, more than the 33554432 it may hold" },
        { "a zip64 count of 2^40", oneEntry + Zip64EndRecords(oneEntry.size(), 1ull << 40, oneEntry.size(), 0),
          "it declares 1099511627776 entries, more than the 100000 an archive may hold" },
        { "a million entries", oneEntry + Zip64EndRecords(oneEntry.size(), 1000000, 46000000, 0),
          "it declares 1000000 entries, more than the 100000 an archive may hold" },
        { "a zip64 record that is not there", oneEntry + Zip64EndRecords(9999, 1, oneEntry.size(), 0),
          "its zip64 end record at 9999 is missing" },
        // A zip64 record must lie before its locator.
        { "a zip64 record after its locator",
          [] {
              // The file is the entry (47 bytes), the locator (20), the end record (22) and then
              // the zip64 record as that record's comment. The zip64 record thus really stands at
              // 47 + 20 + 22 = 89, where the locator points, yet it is reported missing because it
              // lies behind the locator. The lambda captures nothing, so it builds its own copy of
              // the entry.
              const std::string one = ZipDirectoryEntry("a");
              const std::string records = Zip64EndRecords(0, 1, one.size(), 0);
              const std::string zip64 = records.substr(0, 56);
              // The locator's fields in order: signature, disk number, 8-byte offset of the zip64
              // end record, number of disks.
              const std::string locator = qztest::LittleBytes(0x07064b50, 4) + qztest::LittleBytes(0, 4) +
                                          qztest::LittleBytes(one.size() + 20 + 22, 8) + qztest::LittleBytes(1, 4);
              return one + locator + ZipEndRecord(1, one.size(), 0, zip64);
          }(),
          "its zip64 end record at 89 is missing" },
        // libzip tries every end record it finds, so one hidden in a comment counts.
        { "a second end record in the comment",
          oneEntry + ZipEndRecord(1, oneEntry.size(), 0, ZipEndRecord(0, 0xFFFFFFFF, 0)),
          "its directory declares 4294967295 bytes, more than the 33554432 it may hold" },
    };
}

class ZipDirectoryTest : public testing::Test {
  protected:
    qztest::TempDir dir;
};

// The checks do not stop the loop, so a single run reports each case that fails, by its name.
TEST_F(ZipDirectoryTest, LyingOrOversizedDirectoriesAreRefusedWithTheirReason) {
    for (const LyingZip& zip : LyingZips()) {
        qztest::WriteFile("lie.zip", zip.bytes);
        const Corran::ZipDirectorySize size = Corran::SizeZipFile("lie.zip");
        EXPECT_EQ(size.fault, zip.fault) << zip.name;
    }
}

// The archive is refused with one line giving the reason, and libzip never reads it:
// no other line follows, at load or at a later read.
TEST_F(ZipDirectoryTest, AnArchiveOfALyingDirectoryIsRefusedWithOneLine) {
    // The manager and the log capture are new for each case, so no line or held archive carries
    // over. The capture is made after the manager, which keeps lines logged while the manager is
    // built out of the comparison.
    for (const LyingZip& zip : LyingZips()) {
        qztest::WriteFile("lie.zip", zip.bytes);
        Corran::ArchiveManager manager;
        qztest::LogCapture log;
        EXPECT_EQ(manager.AddArchive("lie.zip"), nullptr) << zip.name;
        std::vector<std::string> told;
        for (const auto& message : log.Messages()) {
            // Trace and debug lines are left out; whatever is logged at info or above counts
            // towards the one line allowed.
            if (message.level >= spdlog::level::info) {
                told.push_back(message.text);
            }
        }
        // Comparing the whole list catches a missing line, a changed one and an additional one
        // alike.
        EXPECT_EQ(told, std::vector<std::string> { "Failed to load zip file \"lie.zip\": " + std::string(zip.fault) })
            << zip.name;
        // A refused archive must not stay counted in the budget.
        EXPECT_EQ(manager.GetBudget()->Held().archives, 0u) << zip.name;
    }
}

TEST_F(ZipDirectoryTest, DirectoriesWrittenByLibzipAreSizedAsTheyAre) {
    qztest::WriteZip("empty.zip", {});
    // A file of no bytes passes as an archive without entries, whereas the four bytes of the "too
    // short" case are refused.
    qztest::WriteFile("nothing.zip", "");
    EXPECT_EQ(Corran::SizeZipFile("nothing.zip").fault, "");
    EXPECT_EQ(Corran::SizeZipFile("nothing.zip").entries, 0u);

    std::vector<qztest::ZipEntry> entries;
    for (int i = 0; i < 70000; i++) {
        entries.push_back({ "e" + std::to_string(i), "", ZIP_CM_STORE });
    }
    // More than 65,535 entries: libzip writes zip64 records.
    qztest::WriteZip("wide.zip", entries);
    const std::string wide = qztest::ReadFile("wide.zip");
    const Corran::ZipDirectorySize size = Corran::SizeZipFile("wide.zip");
    EXPECT_EQ(size.fault, "");
    EXPECT_EQ(size.entries, 70000u);
    // Each entry takes 46 bytes and a name that is not empty, so the directory is larger than
    // 70000 * 46 = 3220000 bytes. It must also be smaller than the file, which holds the entries'
    // local headers as well.
    EXPECT_GT(size.bytes, 70000u * 46);
    EXPECT_LT(size.bytes, wide.size());

    qztest::WriteZip("small.zip", { { "a/b", "bytes" }, { "c", "see" } });
    EXPECT_EQ(Corran::SizeZipFile("small.zip").entries, 2u);
    // The names "a/b" and "c" add 3 and 1 bytes to the two fixed parts, 96 in all; the contents of
    // the entries are not part of the directory.
    EXPECT_EQ(Corran::SizeZipFile("small.zip").bytes, 2u * 46 + 3 + 1);
}

// The cap itself is allowed; one entry more is not.
TEST_F(ZipDirectoryTest, TheEntryCapIsInclusive) {
    // Entries without a name take 46 bytes, so 100001 of them need 4600046 bytes, far below the
    // directory's byte limit. Only the count can therefore cause the refusal.
    for (const uint64_t count : { Corran::kMaxArchiveEntries, Corran::kMaxArchiveEntries + 1 }) {
        std::string directory;
        for (uint64_t i = 0; i < count; i++) {
            directory += ZipDirectoryEntry("");
        }
        // The zip64 form is needed because the count does not fit the 16-bit field of a plain end
        // record. The first argument is where the zip64 record starts, directly after the
        // directory.
        qztest::WriteFile("edge.zip", directory + Zip64EndRecords(directory.size(), count, directory.size(), 0));
        const Corran::ZipDirectorySize size = Corran::SizeZipFile("edge.zip");
        EXPECT_EQ(size.fault.empty(), count == Corran::kMaxArchiveEntries) << size.fault;
    }
    const uint64_t bytes = Corran::kMaxZipDirectoryBytes;
    // The directory here is nothing but zero bytes and is still accepted at the limit: sizing goes
    // by what the end record declares and does not parse the entries.
    for (const uint64_t size : { bytes, bytes + 1 }) {
        qztest::WriteFile("wide.zip", std::string(size, '\0') + ZipEndRecord(1, size, 0));
        EXPECT_EQ(Corran::SizeZipFile("wide.zip").fault.empty(), size == bytes) << size;
    }
}

// A file that is no regular file is never opened, and a refused one never reaches libzip.
TEST_F(ZipDirectoryTest, OpenSizedZipOpensOnlyWhatItSized) {
    qztest::WriteZip("good.zip", { { "entry", "x" } });
    std::string fault;
    zip* handle = Corran::OpenSizedZip("good.zip", fault);
    ASSERT_NE(handle, nullptr) << fault;
    EXPECT_EQ(zip_get_num_entries(handle, 0), 1);
    // Closes the archive without writing anything back; the caller owns the handle that
    // OpenSizedZip returns.
    zip_discard(handle);

    // Index 6 is the zip64 count of 2^40.
    qztest::WriteFile("lie.zip", LyingZips()[6].bytes);
    EXPECT_EQ(Corran::OpenSizedZip("lie.zip", fault), nullptr);
    EXPECT_EQ(fault, LyingZips()[6].fault);
    EXPECT_EQ(Corran::OpenSizedZip("absent.zip", fault), nullptr);
    EXPECT_FALSE(fault.empty());
}

} // namespace

}  // namespace zip_directory_test
