// The archive writer deflates its entries on workers and hands the zip library
// finished streams: the archive must come out as the library writes it when it
// deflates the entries itself.
#include "archive/ZWrapper.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include <cstring>
#include <gtest/gtest.h>
#include <zip.h>

namespace archive_deflate_test {

namespace {

struct NamedEntry {
    std::string name;
    std::string bytes;
};

// Sizes and contents differ widely: nothing, a single byte, long repeats, and noise that deflate
// can hardly shrink.
std::vector<NamedEntry> Entries() {
    std::string noise(200000, '\0');
    // A fixed seed gives the same noise on each call. The state wraps at 32 bits, and its top byte
    // is used because the low bits of such a generator repeat after a short cycle.
    uint32_t state = 12345;
    for (char& c : noise) {
        state = state * 1103515245 + 12345;
        c = static_cast<char>(state >> 24);
    }
    std::string tiles(100000, '\0');
    for (size_t i = 0; i < tiles.size(); i++) {
        // For i = 10 this is 310 >> 1 = 155; larger values keep their low byte.
        tiles[i] = static_cast<char>((i * 31) >> (i % 3));
    }
    return {
        { "empty", "" },
        { "one", "x" },
        { "assets/text", "a short text entry, a short text entry" },
        { "assets/repeated", std::string(5000, 'z') },
        { "assets/noise", noise },
        { "assets/tiles", tiles },
    };
}

// The same entries written by the zip library alone, deflated at level 9 by it.
void WriteWithLibraryAlone(const std::string& path, const std::vector<NamedEntry>& entries) {
    // An ASSERT that fails in here leaves only this function, not the calling test.
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const NamedEntry& entry : entries) {
        // The final 0 leaves the buffer with the caller. The library reads it as late as
        // zip_close, so the entries must outlive that call.
        zip_source_t* source = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(zip, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0);
        ASSERT_EQ(zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// The casts keep bytes from 0x80 up from being sign-extended where char is signed. Nothing checks
// the range here; callers do so first.
uint16_t Le16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

uint32_t Le32(const std::string& bytes, size_t at) {
    return Le16(bytes, at) | static_cast<uint32_t>(Le16(bytes, at + 2)) << 16;
}

// The archive's bytes with the modification time and date of every local and central
// header zeroed: the one thing that differs between two runs.
std::string WithoutTimes(std::string bytes) {
    // Steps from header to header by the lengths each one holds: 30 fixed bytes, name, extra field
    // and compressed data. This relies on the local header giving the compressed size at offset
    // 18.
    size_t at = 0;
    while (at + 30 <= bytes.size() && Le32(bytes, at) == 0x04034B50) {
        std::memset(bytes.data() + at + 10, 0, 4);
        at += 30 + Le16(bytes, at + 26) + Le16(bytes, at + 28) + Le32(bytes, at + 18);
    }
    // Central headers have 46 fixed bytes, then name, extra field and comment, with no data
    // between them.
    while (at + 46 <= bytes.size() && Le32(bytes, at) == 0x02014B50) {
        std::memset(bytes.data() + at + 12, 0, 4);
        at += 46 + Le16(bytes, at + 28) + Le16(bytes, at + 30) + Le16(bytes, at + 32);
    }
    // The end record is 22 bytes when it has no comment. A walk that stopped early, leaving times
    // in place, fails here.
    EXPECT_EQ(at + 22, bytes.size()) << "the end record follows the central directory";
    return bytes;
}

TEST(ZWrapperDeflate, WritesTheArchiveTheZipLibraryWritesAlone) {
    qztest::TempDir dir;
    const std::vector<NamedEntry> entries = Entries();
    WriteWithLibraryAlone("alone.zip", entries);
    for (size_t threads : { 1u, 3u }) {
        QZ64::ZWrapper writer("workers.v2k", threads);
        writer.CreateArchive();
        for (const NamedEntry& entry : entries) {
            writer.AddFile(entry.name, std::vector<char>(entry.bytes.begin(), entry.bytes.end()));
        }
        // Close comes before the archive is read back.
        ASSERT_EQ(writer.Close(), 0);
        const std::string alone = qztest::ReadFile("alone.zip");
        const std::string workers = qztest::ReadFile("workers.v2k");
        ASSERT_EQ(workers.size(), alone.size()) << threads << " threads";
        // Comparing inside EXPECT_TRUE keeps a failure from printing both archives.
        EXPECT_TRUE(WithoutTimes(workers) == WithoutTimes(alone)) << threads << " threads";
    }
}

TEST(ZWrapperDeflate, UnzipTestsTheArchiveClean) {
    if (std::system("command -v unzip > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "unzip is not installed";
    }
    qztest::TempDir dir;
    QZ64::ZWrapper writer("qz.v2k", 4);
    writer.CreateArchive();
    for (const NamedEntry& entry : Entries()) {
        writer.AddFile(entry.name, std::vector<char>(entry.bytes.begin(), entry.bytes.end()));
    }
    ASSERT_EQ(writer.Close(), 0);
    // unzip -t unpacks each entry and checks its CRC, so a second reader confirms the streams.
    EXPECT_EQ(std::system("unzip -tq qz.v2k > /dev/null 2>&1"), 0);
}

} // namespace

}  // namespace archive_deflate_test
