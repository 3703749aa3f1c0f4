/*
 * Exercises V2kArchive on real zip files written by the tests: which entries it lists and serves,
 * which it refuses and with what log line, and how it closes and reopens its file. A typical test
 * writes a zip, sometimes patches header bytes in it, opens it through LoadedZip and compares the
 * loaded bytes and the captured log. LogCapture is created before or after the load depending on
 * whether the lines logged while loading matter. The number of files kept open while idle is
 * capped across all archives, so archives that a test keeps alive change how others behave.
 */
#include "corran/resource/archive/V2kArchive.h"
#include "bytestream/PathHash.h"
#include "support/AllocationCounter.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <latch>
#include <thread>

namespace v2k_archive_test {

namespace {

using Corran::V2kArchive;
using spdlog::level::err;
using spdlog::level::trace;
using spdlog::level::warn;

// Copies by length, so zero bytes inside an entry take part in comparisons. The file is
// dereferenced unchecked, so a load that may fail has to be asserted first.
std::string Text(const std::shared_ptr<Corran::File>& file) {
    return std::string(file->Buffer->begin(), file->Buffer->end());
}

// Returns the archive whether or not Load succeeded; the tests of broken files rely on that and
// ask IsLoaded themselves.
std::shared_ptr<V2kArchive> LoadedZip(const std::string& path) {
    auto archive = std::make_shared<V2kArchive>(path);
    archive->Load();
    return archive;
}

// gtest builds a new fixture for each test, so each gets its own TempDir. Tests on other fixtures
// have to bring one themselves.
class V2kArchiveTest : public testing::Test {
  protected:
    qztest::TempDir dir;
};

TEST_F(V2kArchiveTest, IndexesFileEntriesOnly) {
    qztest::WriteZip("data.v2k", { { "a/", "" }, { "a/b", "bytes" }, { "c.txt", "see" } });
    auto archive = LoadedZip("data.v2k");
    ASSERT_TRUE(archive->IsLoaded());
    // Three entries are written but two are counted: a/ is a directory entry, marked by its
    // trailing slash, and stays out of the table.
    EXPECT_EQ(archive->GetFileTable()->size(), 2u);
    EXPECT_TRUE(archive->HasFile("a/b"));
    EXPECT_TRUE(archive->HasFile("c.txt"));
    EXPECT_FALSE(archive->HasFile("a/"));
    EXPECT_TRUE(archive->KeepsFileOpen());
}

TEST_F(V2kArchiveTest, LoadsAnEntryAsStored) {
    // The explicit length of 11 covers 3 bytes, 7 letters and 1 zero byte. Without it the string
    // would stop at the first zero and be empty.
    const std::string bytes("\x00\x01\xFFpayload\x00", 11);
    qztest::WriteZip("data.v2k", { { "dir/entry.bin", bytes } });
    auto file = LoadedZip("data.v2k")->LoadFile(std::string("dir/entry.bin"));
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->IsLoaded);
    EXPECT_EQ(file->DataOffset, 0u);
    // The archive hands out the bytes without attaching a reader, so the variant keeps its
    // default, a null pointer in the first alternative.
    EXPECT_EQ(file->Reader.index(), 0u);
    EXPECT_EQ(std::get<0>(file->Reader), nullptr);
    EXPECT_EQ(Text(file), bytes);
}

class V2kCompression : public testing::TestWithParam<int32_t> {};

TEST_P(V2kCompression, ReadsEveryBuiltInMethod) {
    // The argument 1 asks whether libzip can compress with this method, which writing the zip
    // needs, and not merely decompress it.
    if (!zip_compression_method_supported(GetParam(), 1)) {
        GTEST_SKIP() << "libzip lacks method " << GetParam();
    }
    qztest::TempDir dir;
    std::string bytes;
    // Visits the numbers 0 to 999 in scattered order, 0, 919, 838 and so on, and starts over after
    // 1000 steps. The result is 14450 digits, which deflate can shrink although they are not one
    // long run.
    for (int i = 0; i < 5000; i++) {
        bytes += std::to_string(i * 7919 % 1000);
    }
    qztest::WriteZip("data.zip", { { "entry", bytes, GetParam() } });
    auto file = LoadedZip("data.zip")->LoadFile(std::string("entry"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Text(file), bytes);
}

INSTANTIATE_TEST_SUITE_P(Methods, V2kCompression, testing::Values(ZIP_CM_STORE, ZIP_CM_DEFLATE));

// bzip2 packs a gibibyte of zeros into under a kilobyte: no size check can bound what
// such an entry costs, so only the methods whose expansion is bounded are read.
TEST_F(V2kArchiveTest, AnEntryInAnotherCompressionMethodIsRefused) {
    if (!zip_compression_method_supported(ZIP_CM_BZIP2, 1)) {
        GTEST_SKIP() << "libzip lacks bzip2";
    }
    qztest::WriteZip("lang.v2k",
                     { { "version", std::string(1 << 20, '\0'), ZIP_CM_BZIP2 }, { "text", "words", ZIP_CM_BZIP2 } });
    // Starts before the load because the version entry is read while loading and its refusal is
    // logged there. The text entry is refused only when it is asked for.
    qztest::LogCapture log;
    auto archive = LoadedZip("lang.v2k");
    // Refusing the version entry does not fail the load; the archive merely reports that it has no
    // game version.
    EXPECT_TRUE(archive->IsLoaded());
    EXPECT_FALSE(archive->HasGameVersion());
    EXPECT_EQ(archive->LoadFile(std::string("text")), nullptr);
    EXPECT_EQ(log.CountContaining(err, "Refusing file version in zip archive lang.v2k: compression method 12"), 1u)
        << log.Text();
    EXPECT_TRUE(log.Has(err, "Refusing file text in zip archive lang.v2k: compression method 12 (only stored and "
                             "deflated entries are read)"))
        << log.Text();
}

TEST_F(V2kArchiveTest, TheEntriesThatDescribeAnArchiveHaveSmallCaps) {
    // The JSON around the name adds 10 bytes before it and 2 after it, so the manifest has 1048576
    // + 12 = 1048588 bytes and exceeds its cap.
    const std::string manifest = "{\"name\": \"" + std::string(Corran::kMaxManifestBytes, 'n') + "\"}";
    // The version entry is one byte over its cap of 4096. The entry data.bin has exactly the same
    // size and is served, which shows that the cap follows the entry's name.
    qztest::WriteZip("mod.zip", { { "version", std::string(Corran::kMaxVersionEntryBytes + 1, '\0'), ZIP_CM_STORE },
                                  { "manifest.json", manifest, ZIP_CM_STORE },
                                  { "data.bin", std::string(Corran::kMaxVersionEntryBytes + 1, '\0') } });
    qztest::LogCapture log;
    auto archive = LoadedZip("mod.zip");
    EXPECT_TRUE(archive->IsLoaded());
    EXPECT_FALSE(archive->HasGameVersion());
    EXPECT_EQ(archive->GetManifest().Name, "");
    EXPECT_TRUE(log.Has(err, "Refusing file version in zip archive mod.zip: it declares 4097 bytes, more than the "
                             "4096 it may hold"))
        << log.Text();
    EXPECT_TRUE(log.Has(err, "Refusing file manifest.json in zip archive mod.zip: it declares 1048588 bytes, more "
                             "than the 1048576 it may hold"))
        << log.Text();
    // Any other entry may be as large as the absolute cap.
    const auto data = archive->LoadFile(std::string("data.bin"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Buffer->size(), Corran::kMaxVersionEntryBytes + 1);
    EXPECT_EQ(Corran::EntryByteLimit("data.bin"), Corran::kMaxEntryBytes);
}

// Each kind of entry has its reader's cap, checked against the declared size before a
// byte is inflated: a shader template that inflates past its cap costs milliseconds.
TEST_F(V2kArchiveTest, EachKindOfEntryHasItsReadersCap) {
    // The rows show how a path picks its limit: a shader extension also counts in capitals, a path
    // under shaders/ counts without an extension, and langinfo has its own cap at the root but not
    // inside a folder, where lang/langinfo gets the general one.
    const struct {
        const char* path;
        uint64_t limit;
    } kinds[] = {
        { "shaders/opengl/default.shader.glsl", Corran::kMaxShaderTemplateBytes },
        { "objects/custom.GLSL", Corran::kMaxShaderTemplateBytes },
        { "objects/custom.hlsl", Corran::kMaxShaderTemplateBytes },
        { "shaders/include/common", Corran::kMaxShaderTemplateBytes },
        { "config/settings.json", Corran::kMaxDocumentBytes },
        { "layout.xml", Corran::kMaxDocumentBytes },
        { "assets/model/ASSET_1_MODEL", Corran::kMaxEntryBytes },
        { "langinfo", Corran::kMaxLangInfoBytes },
        { "portVersion", Corran::kMaxVersionEntryBytes },
        { "lang/langinfo", Corran::kMaxEntryBytes },
    };
    for (const auto& kind : kinds) {
        EXPECT_EQ(Corran::EntryByteLimit(kind.path), kind.limit) << kind.path;
    }

    // The limit is inclusive: an entry of cap + 1 spaces is refused and one of exactly cap spaces
    // is read.
    const uint64_t cap = Corran::kMaxShaderTemplateBytes;
    qztest::WriteZip("lang.zip", { { "shaders/opengl/default.shader.glsl", std::string(cap + 1, ' ') },
                                   { "shaders/opengl/fits.glsl", std::string(cap, ' ') } });
    auto archive = LoadedZip("lang.zip");
    qztest::LogCapture log;
    EXPECT_EQ(archive->LoadFile(std::string("shaders/opengl/default.shader.glsl")), nullptr);
    EXPECT_EQ(log.CountContaining(err, ""), 1u) << log.Text();
    EXPECT_TRUE(log.Has(err, "Refusing file shaders/opengl/default.shader.glsl in zip archive lang.zip: it declares " +
                                 std::to_string(cap + 1) + " bytes, more than the " + std::to_string(cap) +
                                 " it may hold"))
        << log.Text();
    const auto fits = archive->LoadFile(std::string("shaders/opengl/fits.glsl"));
    ASSERT_NE(fits, nullptr);
    EXPECT_EQ(fits->Buffer->size(), cap);
}

// A zip written by libzip with each entry's name replaced in its bytes by one of the
// same length: libzip itself refuses to write two entries of one name.
void WriteZipRenaming(const std::string& path, const std::vector<std::pair<std::string, std::string>>& renames) {
    std::vector<qztest::ZipEntry> entries;
    for (const auto& [from, to] : renames) {
        // The payload holds the new name, not the old one, so the replacement below touches the
        // headers and leaves the stored data and its checksum valid.
        entries.push_back({ from, "bytes of " + to, ZIP_CM_STORE });
    }
    qztest::WriteZip(path, entries);
    std::string bytes = qztest::ReadFile(path);
    for (const auto& [from, to] : renames) {
        // Equal lengths keep the offsets and name lengths in the zip true. A failed ASSERT returns
        // from this helper only; the calling test carries on.
        ASSERT_EQ(from.size(), to.size());
        // The search resumes behind the replaced name. Searching from the same place would never
        // end for a name that is replaced by itself, as kept.bin is.
        for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + from.size())) {
            bytes.replace(at, from.size(), to);
        }
    }
    qztest::WriteFile(path, bytes);
}

TEST_F(V2kArchiveTest, DuplicateAndEscapingEntryNamesAreRefusedWithALine) {
    WriteZipRenaming("mod.zip", { { "kept.bin", "kept.bin" },
                                  { "twice_1", "twice.b" },
                                  { "twice_2", "twice.b" },
                                  { "upupu/x", "../../x" },
                                  { "absolu", "/abs/x" } });
    qztest::LogCapture log;
    auto archive = LoadedZip("mod.zip");
    ASSERT_TRUE(archive->IsLoaded());
    // Both entries named twice.b are left out, not just the second one, and they share a single
    // log line. Only kept.bin remains.
    EXPECT_EQ(archive->GetFileTable()->size(), 1u);
    EXPECT_TRUE(archive->HasFile("kept.bin"));
    EXPECT_NE(archive->LoadFile(std::string("kept.bin")), nullptr);
    for (const char* refused : { "twice.b", "../../x", "/abs/x" }) {
        EXPECT_FALSE(archive->HasFile(refused)) << refused;
        EXPECT_EQ(archive->LoadFile(std::string(refused)), nullptr) << refused;
    }
    EXPECT_EQ(log.CountContaining(err, "Refusing entry \"twice.b\" of zip archive mod.zip: the archive holds it "
                                       "twice"),
              1u)
        << log.Text();
    EXPECT_TRUE(log.Has(err, "Refusing entry \"../../x\" of zip archive mod.zip: its path leaves the archive"));
    EXPECT_TRUE(log.Has(err, "Refusing entry \"/abs/x\" of zip archive mod.zip: its path leaves the archive"));
}

// An archive of more entries than the cap is refused whole, from its end record,
// before libzip lists any of them.
TEST_F(V2kArchiveTest, AnArchiveOfMoreEntriesThanTheCapIsRefusedWithOneLine) {
    std::vector<qztest::ZipEntry> entries;
    // The inclusive bound writes one entry too many, 100001. That is more than the 65535 a classic
    // end record can count, so the zip carries a ZIP64 end record and the number in the message
    // has to come from there.
    for (size_t i = 0; i <= Corran::kMaxArchiveEntries; i++) {
        entries.push_back({ "e" + std::to_string(i), "x", ZIP_CM_STORE });
    }
    qztest::WriteZip("many.v2k", entries);
    entries.clear();
    qztest::LogCapture log;
    auto archive = LoadedZip("many.v2k");
    EXPECT_FALSE(archive->IsLoaded());
    // The output is cut to 2000 characters because a failure here could otherwise print a line for
    // each of the entries.
    EXPECT_EQ(log.CountContaining(err, ""), 1u) << log.Text().substr(0, 2000);
    EXPECT_TRUE(log.Has(err, "Failed to load zip file \"many.v2k\": it declares 100001 entries, more than the 100000 "
                             "an archive may hold"))
        << log.Text().substr(0, 2000);
    EXPECT_TRUE(archive->GetFileTable()->empty());
}

// Names past the cap are refused with one line for all of them; the others are served.
TEST_F(V2kArchiveTest, EntryNamesLongerThanTheCapAreRefusedWithOneLine) {
    const std::string longest(Corran::kMaxEntryNameBytes, 'n');
    // The lengths lie on both sides of the limit: 1024 bytes are accepted, 1025 and 60000 are not.
    // Even 60000 fits the 16-bit name length of the zip format, so the file itself is well formed.
    qztest::WriteZip("names.zip", { { longest, "fits" },
                                    { std::string(Corran::kMaxEntryNameBytes + 1, 'n'), "long" },
                                    { std::string(60000, 'n'), "longer" },
                                    { "short", "s" } });
    qztest::LogCapture log;
    auto archive = LoadedZip("names.zip");
    ASSERT_TRUE(archive->IsLoaded());
    EXPECT_EQ(archive->GetFileTable()->size(), 2u);
    EXPECT_TRUE(archive->HasFile(longest));
    EXPECT_TRUE(archive->HasFile("short"));
    EXPECT_EQ(log.CountContaining(err, ""), 1u) << log.Text().substr(0, 2000);
    EXPECT_TRUE(log.Has(err, "Refusing 2 entries of zip archive names.zip: their names are longer than 1024 bytes"));
    // Not listed, and not read when asked for by name.
    EXPECT_EQ(archive->LoadFile(std::string(Corran::kMaxEntryNameBytes + 1, 'n')), nullptr);
    EXPECT_NE(archive->LoadFile(longest), nullptr);
}

// A read with no pooled handle opens the file again only as Open sized it: the same
// file, or the one the archive itself saved.
TEST_F(V2kArchiveTest, AReadOpensTheFileAgainOnlyAsItWasSized) {
    qztest::WriteZip("mod.zip", { { "a", "first" } });
    auto archive = LoadedZip("mod.zip");
    // Close drops the idle handle, so the next read has to open the file by its path again.
    ASSERT_TRUE(archive->Close());
    ASSERT_NE(archive->LoadFile(std::string("a")), nullptr);

    // Saving takes the directory from one entry to two, and the archive must adopt the new state
    // as its reference. Otherwise the read of b would be refused just like the replaced file
    // further down.
    ASSERT_TRUE(archive->WriteFile("b", { 'b' }));
    EXPECT_FALSE(archive->KeepsFileOpen());
    ASSERT_NE(archive->LoadFile(std::string("b")), nullptr);

    qztest::WriteZip("other.zip", { { "a", "replaced" }, { "b", "b" }, { "c", "c" } });
    std::filesystem::rename("other.zip", "mod.zip");
    // Closing is what makes the swap visible: a handle still open from the last read would go on
    // reading the old file after the rename.
    ASSERT_TRUE(archive->Close());
    qztest::LogCapture log;
    EXPECT_EQ(archive->LoadFile(std::string("a")), nullptr);
    // The replacement holds three entries, so the two in this message are those the archive had
    // listed, a and b.
    EXPECT_EQ(log.CountContaining(err, "Failed to reopen zip file \"mod.zip\": its directory changed since it was "
                                       "listed (2 entries in "),
              1u)
        << log.Text();
}

TEST_F(V2kArchiveTest, EntryThatCannotBeFoundOrIsEmptyIsNotLoaded) {
    // These entries separate two outcomes: a name that is not found, and a name that is found but
    // has no bytes. Both return null with a trace line rather than an error.
    qztest::WriteZip("data.v2k", { { "Textures/A", "x" }, { "empty", "" }, { "dir/", "" } });
    auto archive = LoadedZip("data.v2k");
    qztest::LogCapture log;
    // Names match exactly, letter case included.
    EXPECT_EQ(archive->LoadFile(std::string("textures/a")), nullptr);
    EXPECT_TRUE(log.Has(trace, "Failed to find file textures/a in zip archive  data.v2k."));
    EXPECT_EQ(archive->LoadFile(std::string("empty")), nullptr);
    EXPECT_TRUE(log.Has(trace, "Failed to load file empty; filesize 0"));
    EXPECT_EQ(archive->LoadFile(std::string("dir/")), nullptr);
    EXPECT_TRUE(log.Has(trace, "Failed to load file dir/; filesize 0"));
    // Every handle came back to the pool.
    EXPECT_TRUE(archive->KeepsFileOpen());
}

TEST_F(V2kArchiveTest, EntryThatFailsToReadIsNotReturned) {
    qztest::WriteZip("data.v2k", { { "broken", std::string(4096, 'z'), ZIP_CM_DEFLATE } });
    // A deflate block of the reserved type 3 makes the entry's data unreadable.
    std::string zipBytes = qztest::ReadFile("data.v2k");
    // In binary 0x07 is 111: the lowest bit marks the final block and the next two give type 3.
    // The directory is untouched, so the archive still lists the entry and the failure comes only
    // when it is read.
    zipBytes[qztest::FirstEntryDataOffset(zipBytes)] = 0x07;
    qztest::WriteFile("data.v2k", zipBytes);

    auto archive = LoadedZip("data.v2k");
    ASSERT_TRUE(archive->HasFile("broken"));
    qztest::LogCapture log;
    EXPECT_EQ(archive->LoadFile(std::string("broken")), nullptr);
    EXPECT_TRUE(log.HasPrefix(warn, "Dropping file broken of zip archive data.v2k: ")) << log.Text();
    EXPECT_TRUE(archive->KeepsFileOpen());
}

// The central directory lists the entry, but its local header lies past the end of
// the file: the entry is dropped with a warning that names it, escaped, and the rest
// of the pack still reads.
TEST_F(V2kArchiveTest, AnEntryWhoseHeaderLiesPastTheEndIsDroppedWithAWarningNamingIt) {
    qztest::WriteZip("pack.zip", { { "forged\n[error] a.bin", "lost", ZIP_CM_STORE }, { "b.bin", "kept" } });
    std::string bytes = qztest::ReadFile("pack.zip");
    // The first central record belongs to the entry written first, which is the one to damage; the
    // record of b.bin stays intact.
    const size_t central = bytes.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(central, std::string::npos);
    const uint32_t pastEnd = static_cast<uint32_t>(bytes.size()) + 4096;
    // Byte 42 of a central record starts the offset of the local header, four bytes with the
    // lowest first. For a zip of 300 bytes the new offset is 4396, written as 2C 11 00 00.
    for (size_t i = 0; i < 4; i++) {
        bytes[central + 42 + i] = static_cast<char>(pastEnd >> (8 * i));
    }
    qztest::WriteFile("pack.zip", bytes);

    auto archive = LoadedZip("pack.zip");
    ASSERT_TRUE(archive->HasFile("forged\n[error] a.bin"));
    qztest::LogCapture log;
    EXPECT_EQ(archive->LoadFile(std::string("forged\n[error] a.bin")), nullptr);
    EXPECT_TRUE(log.HasPrefix(warn, "Dropping file forged\\n[error] a.bin of zip archive pack.zip: ")) << log.Text();
    // The entry name contains a line break followed by a fake level tag. Printed raw, its second
    // half would look like a log line of its own.
    for (const std::string& text : log.Texts()) {
        EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    }
    const auto kept = archive->LoadFile(std::string("b.bin"));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(Text(kept), "kept");
}

// Counts the open descriptors of this process through /proc, so it works on Linux only. The
// iterator's own descriptor is part of each count and cancels out when two counts are compared.
size_t OpenDescriptors() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        count++;
    }
    return count;
}

// A player's hundreds of packs do not each keep a file open: the idle handles of all
// archives together stay within the cap, and every pack still reads.
TEST_F(V2kArchiveTest, IdleHandlesOfAllArchivesTogetherAreBounded) {
    // Twice the cap, so at least half of the archives cannot keep their file open and have to open
    // it again to read.
    const size_t packs = 2 * V2kArchive::kMaxIdleHandles;
    // Taken before any archive exists; the later checks are relative to it, so descriptors that
    // the test process already holds do not matter.
    const size_t before = OpenDescriptors();
    std::vector<std::shared_ptr<V2kArchive>> archives;
    for (size_t i = 0; i < packs; i++) {
        const std::string name = "pack" + std::to_string(i) + ".v2k";
        qztest::WriteZip(name, { { "a.bin", "pack " + std::to_string(i) } });
        archives.push_back(LoadedZip(name));
        ASSERT_TRUE(archives.back()->IsLoaded()) << name;
    }
    EXPECT_LE(OpenDescriptors(), before + V2kArchive::kMaxIdleHandles);
    // The second round reads each archive again after all the others have been read, when the idle
    // places may have changed hands.
    for (int round = 0; round < 2; round++) {
        for (size_t i = 0; i < packs; i++) {
            const auto file = archives[i]->LoadFile(std::string("a.bin"));
            ASSERT_NE(file, nullptr) << i;
            EXPECT_EQ(Text(file), "pack " + std::to_string(i));
        }
    }
    EXPECT_LE(OpenDescriptors(), before + V2kArchive::kMaxIdleHandles);
    archives.clear();
    // Equality, not a bound: destroying the archives must close each of their handles.
    EXPECT_EQ(OpenDescriptors(), before);
    // Closed archives give their share back: a new one pools its handle again.
    qztest::WriteZip("after.v2k", { { "a.bin", "x" } });
    EXPECT_TRUE(LoadedZip("after.v2k")->KeepsFileOpen());
}

TEST_F(V2kArchiveTest, EntryWhoseReadThrowsIsLoggedAndItsHandleReturned) {
    qztest::WriteZip("data.v2k", { { "large", std::string(1 << 20, 'z'), ZIP_CM_DEFLATE } });
    auto archive = LoadedZip("data.v2k");
    qztest::LogCapture log;
    // Makes allocations of 256 KiB and more fail. A mebibyte of one letter deflates to about a
    // kilobyte, so the compressed data stays far below the threshold while the buffer for the
    // result exceeds it.
    FailAllocationsFrom(256 * 1024);
    const auto file = archive->LoadFile(std::string("large"));
    // Switched off before the checks, because the second read below needs the full mebibyte.
    FailAllocationsFrom(0);
    EXPECT_EQ(file, nullptr);
    EXPECT_TRUE(log.Contains("Failed to read file large from zip archive data.v2k")) << log.Text();
    EXPECT_TRUE(archive->KeepsFileOpen());
    // The handle still reads.
    const auto again = archive->LoadFile(std::string("large"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Buffer->size(), size_t { 1 << 20 });
}

TEST_F(V2kArchiveTest, MissingZipOpensEmptyAndWritesNothing) {
    qztest::LogCapture log;
    auto archive = LoadedZip("absent.v2k");
    // A path without a file counts as an empty, loaded archive, which is what lets WriteFile
    // create a zip in a later test.
    EXPECT_TRUE(archive->IsLoaded());
    EXPECT_TRUE(archive->GetFileTable()->empty());
    EXPECT_EQ(archive->LoadFile(std::string("x")), nullptr);
    EXPECT_TRUE(log.Has(trace, "Failed to find file x in zip archive  absent.v2k."));
    // Destroyed before the check, so that a file written during destruction would be noticed too.
    archive.reset();
    EXPECT_FALSE(std::filesystem::exists("absent.v2k"));
}

TEST_F(V2kArchiveTest, FileThatIsNotAZipDoesNotLoad) {
    qztest::WriteFile("junk.v2k", "this is not a zip file at all");
    qztest::LogCapture log;
    auto archive = LoadedZip("junk.v2k");
    // Unlike a missing file, existing bytes that are not a zip leave the archive unloaded. Reads
    // then report that the archive is not open, not that the entry was not found.
    EXPECT_FALSE(archive->IsLoaded());
    EXPECT_TRUE(log.Has(err, "Failed to load zip file \"junk.v2k\": it has no zip end record")) << log.Text();
    EXPECT_EQ(archive->LoadFile(std::string("x")), nullptr);
    // Refused once: reading entries does not open the file again.
    EXPECT_EQ(log.CountContaining(err, ""), 1u) << log.Text();
    EXPECT_TRUE(log.Has(trace, "Failed to open file x from zip archive junk.v2k. Archive not open."));
}

TEST_F(V2kArchiveTest, ReadsVersionAndManifestEntries) {
    qztest::WriteZip("data.v2k", { { "version", qztest::VersionEntry(1, 0xCAFE0001) },
                                   { "manifest.json", R"({"name": "Game data"})" } });
    auto archive = LoadedZip("data.v2k");
    EXPECT_TRUE(archive->IsLoaded());
    // Both values are there right after Load, without a LoadFile call for either entry.
    EXPECT_EQ(archive->GetGameVersion(), 0xCAFE0001u);
    EXPECT_EQ(archive->GetManifest().Name, "Game data");
}

// Archives that keep their file open while idle, as many as the cap allows: an
// archive loaded after them closes its file whenever it is idle.
std::vector<std::shared_ptr<V2kArchive>> HoldEveryIdleFile() {
    // The caller has to keep the returned vector: once the holders are destroyed their places are
    // free, and the next archive would keep its file open again.
    std::vector<std::shared_ptr<V2kArchive>> holders;
    for (size_t i = 0; i < V2kArchive::kMaxIdleHandles; i++) {
        const std::string name = "holder" + std::to_string(i) + ".v2k";
        qztest::WriteZip(name, { { "a", "x" } });
        holders.push_back(LoadedZip(name));
    }
    return holders;
}

// Overwrites the signature of every central directory record of the zip at path,
// leaving its end record, its entries' data and its modification time as they were:
// libzip can no longer list it, while the directory listed before still reads.
void SpoilCentralDirectory(const std::string& path) {
    // Read before the rewrite and restored after it, since a new modification time could make the
    // file look like a different one to the archive.
    const auto modified = std::filesystem::last_write_time(path);
    std::string bytes = qztest::ReadFile(path);
    // The match has been overwritten, so searching from the same position finds the next record.
    // Four bytes replace four, which keeps the file size and all offsets as they were.
    for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at)) {
        bytes.replace(at, 4, "XXXX");
    }
    qztest::WriteFile(path, bytes);
    std::filesystem::last_write_time(path, modified);
}

// The directory is listed once, at Open: concurrent readers take the one handle in
// turn, whether the archive keeps its file open while idle or closes it each time,
// and none lists the file again.
TEST_F(V2kArchiveTest, ConcurrentReadersAllReadThroughTheDirectoryListedAtOpen) {
    std::string bytes;
    for (int i = 0; i < 20000; i++) {
        // Values wrap at 256 and shift by one more every seven bytes, so data read from a wrong
        // offset is unlikely to compare equal. Byte 10 is 311, stored as 55.
        bytes.push_back(static_cast<char>(i * 31 + i / 7));
    }
    for (const bool filesHeld : { false, true }) {
        SCOPED_TRACE(filesHeld ? "other archives hold every idle file" : "the file stays open");
        // Named so that the holders live through the whole pass; a temporary would release their
        // places before the archive loads.
        const auto holders = filesHeld ? HoldEveryIdleFile() : std::vector<std::shared_ptr<V2kArchive>>();
        qztest::WriteZip("data.v2k", { { "big.bin", bytes }, { "stored.bin", bytes.substr(0, 999), ZIP_CM_STORE } });
        auto archive = LoadedZip("data.v2k");
        ASSERT_TRUE(archive->IsLoaded());
        // Confirms that the pass runs in the mode it is meant for; otherwise both passes could
        // cover the same path unnoticed.
        EXPECT_EQ(archive->KeepsFileOpen(), !filesHeld);
        // From here on the file cannot be listed again, so a reader that tried would get null and
        // count as a mismatch.
        SpoilCentralDirectory("data.v2k");

        constexpr int kThreads = 8;
        constexpr int kRounds = 20;
        // Holds each thread back until all eight have arrived, so that their reads compete instead
        // of running one after another.
        std::latch start(kThreads);
        // One slot per thread: separate elements of a vector of int may be written without a lock,
        // and they are read only after the joins.
        std::vector<int> mismatches(kThreads, 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; t++) {
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                for (int round = 0; round < kRounds; round++) {
                    // Neighbouring threads ask for different entries, and each thread alternates:
                    // thread 0 reads big.bin in round 0 and stored.bin in round 1, thread 1 the
                    // other way round. Readers that disturbed each other on the shared handle
                    // would return mixed data.
                    const bool big = (t + round) % 2 == 0;
                    const auto file = archive->LoadFile(std::string(big ? "big.bin" : "stored.bin"));
                    if (file == nullptr || Text(file) != (big ? bytes : bytes.substr(0, 999))) {
                        mismatches[t]++;
                    }
                }
            });
        }
        // The threads use archive, bytes and start by reference, so they must end before the
        // results are compared and before this pass leaves its scope.
        for (auto& thread : threads) {
            thread.join();
        }
        EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
        EXPECT_EQ(archive->KeepsFileOpen(), !filesHeld);
    }
}

// A file closed while idle is opened again only when it is still the very file whose
// directory was listed.
TEST_F(V2kArchiveTest, AFileClosedWhileIdleIsReadAgainOnlyWhenItIsTheFileListed) {
    // With the idle places taken, the archive closes its file after loading, so its reads have to
    // open the file again.
    const auto holders = HoldEveryIdleFile();
    qztest::WriteZip("mod.zip", { { "a", "first" } });
    auto archive = LoadedZip("mod.zip");
    ASSERT_FALSE(archive->KeepsFileOpen());
    // The unchanged file has to be accepted first; without this line, an archive that refused each
    // reopening would pass as well.
    ASSERT_NE(archive->LoadFile(std::string("a")), nullptr);

    // Another zip of a directory of the same size: only the file itself tells.
    qztest::WriteZip("other.zip", { { "a", "other" } });
    // Both texts have five letters, so the entry sizes agree as well. The zip was written under
    // another name while mod.zip still existed, so the rename brings in a different file under the
    // same path.
    std::filesystem::rename("other.zip", "mod.zip");
    qztest::LogCapture log;
    EXPECT_EQ(archive->LoadFile(std::string("a")), nullptr);
    EXPECT_EQ(log.CountContaining(err, "Failed to reopen zip file \"mod.zip\": it is no longer the file whose "
                                       "directory was listed"),
              1u)
        << log.Text();
}

TEST_F(V2kArchiveTest, LoadAfterCloseOpensANewHandle) {
    qztest::WriteZip("data.v2k", { { "a", "first" } });
    auto archive = LoadedZip("data.v2k");
    EXPECT_TRUE(archive->Close());
    // Close takes the handle away without unloading the archive: the next read opens the file and
    // keeps it open again afterwards.
    EXPECT_FALSE(archive->KeepsFileOpen());
    auto file = archive->LoadFile(std::string("a"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Text(file), "first");
    EXPECT_TRUE(archive->KeepsFileOpen());
}

TEST_F(V2kArchiveTest, WriteFileReplacesAndAddsEntries) {
    qztest::WriteZip("data.v2k", { { "a", "old" }, { "keep", "kept" } });
    auto archive = LoadedZip("data.v2k");
    // Reading first leaves a handle on the old content, so the read after the write shows that the
    // archive does not serve the entry from there.
    ASSERT_NE(archive->LoadFile(std::string("a")), nullptr);

    qztest::LogCapture log;
    EXPECT_TRUE(archive->WriteFile("a", { 'n', 'e', 'w' }));
    EXPECT_TRUE(archive->WriteFile("sub/added", { 'x' }));
    EXPECT_TRUE(log.Has(spdlog::level::info, "Successfully wrote file: sub/added"));
    EXPECT_TRUE(archive->HasFile("sub/added"));
    EXPECT_EQ(Text(archive->LoadFile(std::string("a"))), "new");
    EXPECT_EQ(Text(archive->LoadFile(std::string("sub/added"))), "x");

    // The zip file on disk holds the changes.
    auto reopened = LoadedZip("data.v2k");
    // The entry a is replaced and not listed a second time, so a, keep and sub/added make three.
    EXPECT_EQ(reopened->GetFileTable()->size(), 3u);
    EXPECT_EQ(Text(reopened->LoadFile(std::string("a"))), "new");
    EXPECT_EQ(Text(reopened->LoadFile(std::string("keep"))), "kept");
}

TEST_F(V2kArchiveTest, WriteFileCreatesAMissingZip) {
    auto archive = LoadedZip("new.v2k");
    EXPECT_TRUE(archive->WriteFile("first", { '1' }));
    // A second archive object reads the result while the first is still alive, so the write must
    // already have reached the disk and not wait for destruction.
    EXPECT_EQ(Text(LoadedZip("new.v2k")->LoadFile(std::string("first"))), "1");
}

TEST_F(V2kArchiveTest, WriteFileOnAnArchiveThatDidNotLoadChangesNothing) {
    const std::string junk = "not a zip";
    qztest::WriteFile("junk.v2k", junk);
    auto archive = LoadedZip("junk.v2k");
    qztest::LogCapture log;
    EXPECT_FALSE(archive->WriteFile("a", { 'x' }));
    EXPECT_TRUE(log.Has(err, "Cannot write to zip: Archive is not open."));
    // A refused write must leave the existing file byte for byte as it was, even though it is not
    // a zip.
    EXPECT_EQ(qztest::ReadFile("junk.v2k"), junk);
}

TEST_F(V2kArchiveTest, LoadByHashWithoutAnArchiveManagerFindsNothing) {
    qztest::WriteZip("data.v2k", { { "a", "x" } });
    // Entry a exists in the zip, so the null result comes from looking it up by hash and not from
    // a missing entry.
    EXPECT_EQ(LoadedZip("data.v2k")->LoadFile(crc64_path_hash("a")), nullptr);
}

TEST_F(V2kArchiveTest, DestructionLogsBothLevels) {
    qztest::WriteZip("data.v2k", { { "a", "x" } });
    auto archive = LoadedZip("data.v2k");
    // Starts after the load, so that the two destruction lines are the only messages. C++ runs the
    // derived destructor before the base one, which fixes their order.
    qztest::LogCapture log;
    archive.reset();
    const auto messages = log.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "destruct v2karchive: data.v2k");
    EXPECT_EQ(messages[1].text, "destruct archive: data.v2k");
}

// A zip whose entries all declare declaredSize uncompressed bytes, in the local and
// the central headers, whatever their data holds.
void WriteZipDeclaring(const std::string& path, const std::vector<qztest::ZipEntry>& entries, uint32_t declaredSize) {
    qztest::WriteZip(path, entries);
    std::string bytes = qztest::ReadFile(path);
    // Writes the size with the lowest byte first, as zip stores it: 1000 is 0x3E8 and becomes E8
    // 03 00 00. Each occurrence of the signature is patched, so the data of the entries must not
    // contain one.
    const auto patch = [&bytes, declaredSize](const std::string& signature, size_t sizeOffset) {
        for (size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4)) {
            for (size_t i = 0; i < 4; i++) {
                bytes[at + sizeOffset + i] = static_cast<char>((declaredSize >> (8 * i)) & 0xFF);
            }
        }
    };
    // The uncompressed size starts at byte 22 of a local header and at byte 24 of a central
    // record. The compressed size keeps its real value.
    patch(std::string("PK\x03\x04", 4), 22);
    patch(std::string("PK\x01\x02", 4), 24);
    qztest::WriteFile(path, bytes);
}

// A deflated entry is read only as what it declares: data that ends before its size
// is dropped, and many more compressed bytes than its size could need are not read.
TEST_F(V2kArchiveTest, ADeflatedEntryIsReadOnlyAsWhatItDeclares) {
    std::string noise;
    // The fixed seed gives the same bytes on each run, and unsigned arithmetic wraps by
    // definition. The top byte is used because the low bits of such a generator repeat after a
    // short period.
    uint32_t state = 12345;
    for (int i = 0; i < 5000; i++) {
        state = state * 1103515245u + 12345u;
        noise.push_back(static_cast<char>(state >> 24));
    }
    struct Case {
        std::string bytes;
        uint32_t declared;
        spdlog::level::level_enum level;
        std::string line;
    };
    // The cases miss in opposite directions. 64 bytes where 1000 are declared run out early and
    // give a warning; 5000 bytes of noise, which deflate cannot shrink, are far too many for a
    // declared 100 and give an error.
    for (const Case& test : {
             Case { std::string(64, 'x'), 1000, warn,
                    "Dropping file big.bin of zip archive mod.zip: its data ends early" },
             Case { noise, 100, err, "Refusing file big.bin in zip archive mod.zip: it declares 100 bytes from " },
         }) {
        WriteZipDeclaring("mod.zip", { { "big.bin", test.bytes, ZIP_CM_DEFLATE } }, test.declared);
        qztest::LogCapture log;
        auto archive = LoadedZip("mod.zip");
        ASSERT_TRUE(archive->HasFile("big.bin"));
        EXPECT_EQ(archive->LoadFile(std::string("big.bin")), nullptr) << test.line;
        EXPECT_EQ(log.CountContaining(test.level, test.line), 1u) << log.Text();
    }
}

// Runs the two tests on it for stored and for deflated entries. It cannot share V2kArchiveTest,
// which carries no parameter, so it owns a TempDir itself.
class V2kDeclaredSize : public testing::TestWithParam<int32_t> {
  protected:
    qztest::TempDir dir;
};

TEST_P(V2kDeclaredSize, EntryDeclaringMoreThanItsDataCanHoldIsRefusedBeforeAllocating) {
    // 0x40000000 is 1 GiB, the 1073741824 bytes in the message, declared over 64 bytes of real
    // content.
    WriteZipDeclaring("mod.zip", { { "big.bin", std::string(64, 'x'), GetParam() } }, 0x40000000);
    qztest::LogCapture log;
    auto archive = LoadedZip("mod.zip");
    ASSERT_TRUE(archive->IsLoaded());
    EXPECT_EQ(archive->LoadFile(std::string("big.bin")), nullptr);
    EXPECT_EQ(log.CountContaining(err, "Refusing file big.bin in zip archive mod.zip: it declares 1073741824 bytes"),
              1u)
        << log.Text();
    // The handle went back to the pool for the next read.
    EXPECT_TRUE(archive->KeepsFileOpen());
}

TEST_P(V2kDeclaredSize, HugeVersionEntryLeavesTheArchiveWithoutAGameVersion) {
    // 0xFFFFFFF0 stays below 0xFFFFFFFF, the value that points to a ZIP64 size, so it counts as a
    // plain size of almost 4 GiB. The version is read during Load, yet its refusal does not stop
    // the archive from loading.
    WriteZipDeclaring("pack.zip", { { "version", qztest::VersionEntry(0, 7), GetParam() } }, 0xFFFFFFF0);
    qztest::LogCapture log;
    auto archive = LoadedZip("pack.zip");
    EXPECT_TRUE(archive->IsLoaded());
    EXPECT_FALSE(archive->HasGameVersion());
    EXPECT_TRUE(log.Contains("Refusing file version in zip archive pack.zip")) << log.Text();
}

TEST_F(V2kArchiveTest, AStreamLongerThanItsEntryDeclaresIsRefused) {
    // The first 100 bytes would read as a whole entry, cut where the header says.
    WriteZipDeclaring("lang.zip", { { "shaders/t.glsl", std::string(1 << 20, 'x'), ZIP_CM_DEFLATE } }, 100);
    // A mebibyte of one letter deflates to about a kilobyte, little enough to pass the check that
    // refuses the noise above. The surplus shows only once inflating goes past byte 100.
    qztest::LogCapture log;
    auto archive = LoadedZip("lang.zip");
    EXPECT_EQ(archive->LoadFile(std::string("shaders/t.glsl")), nullptr);
    EXPECT_TRUE(log.Has(err, "Refusing file shaders/t.glsl in zip archive lang.zip: its data runs past the 100 bytes "
                             "it declares"))
        << log.Text();
    EXPECT_TRUE(archive->KeepsFileOpen());
}

TEST_F(V2kArchiveTest, DataThatDoesNotMatchItsChecksumIsRefused) {
    // Both methods are tried because stored data passes through no decoder that could notice
    // damage by itself.
    for (const int32_t method : { ZIP_CM_STORE, ZIP_CM_DEFLATE }) {
        qztest::WriteZip("bad.zip", { { "a.bin", std::string(5000, 'y'), method } });
        std::string bytes = qztest::ReadFile("bad.zip");
        // The checksum starts at byte 14 of a local header and at byte 16 of a central record. The
        // same nonzero XOR on both changes them for certain and keeps them equal to each other, so
        // what fails is the comparison with the data.
        bytes[bytes.find(std::string("PK\x03\x04", 4)) + 14] ^= 0x5A;
        bytes[bytes.find(std::string("PK\x01\x02", 4)) + 16] ^= 0x5A;
        qztest::WriteFile("bad.zip", bytes);
        qztest::LogCapture log;
        EXPECT_EQ(LoadedZip("bad.zip")->LoadFile(std::string("a.bin")), nullptr) << method;
        EXPECT_TRUE(log.Has(err, "Refusing file a.bin in zip archive bad.zip: its data does not match its checksum"))
            << method << log.Text();
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, V2kDeclaredSize, testing::Values(ZIP_CM_STORE, ZIP_CM_DEFLATE));

} // namespace

}  // namespace v2k_archive_test
