/*
 * Exercises what the archive base class does in Load and IndexFile, using a small subclass that
 * serves entries from a map instead of a file. Load opens the archive, which indexes the paths,
 * then reads the "version" and "manifest.json" entries by path and turns them into the game
 * version and manifest that the getters return. The manifest is applied after the version entry,
 * so its game version wins when it has one. Bad metadata leaves the archive loaded, while a failed
 * Open does not. The index tests cover the table from path hash to path, including two paths with
 * one hash.
 */
#include "bytestream/PathHash.h"
#include "corran/resource/archive/Archive.h"
#include "support/LogCapture.h"
#include "support/ZipFixture.h"

#include <gtest/gtest.h>
#include <map>

namespace archive_load_test {

namespace {

using spdlog::level::err;
using spdlog::level::warn;

// An archive over entries held in memory, with a chosen result for Open.
class MemoryArchive : public virtual Corran::Archive {
  public:
    // Archive is a virtual base, so the most derived class constructs it. A class derived from
    // this one would have to call Archive's constructor itself.
    MemoryArchive(std::map<std::string, std::string> entries, bool opens = true)
        : Archive("memory"), mEntries(std::move(entries)), mOpens(opens) {}

    // Lookups by hash find nothing here, so the version and manifest tests pass only because Load
    // asks for these entries by path.
    std::shared_ptr<Corran::File> LoadFile(uint64_t) override { return nullptr; }
    // Hands out a new File with its own copy of the bytes on each call, or null when the path is
    // not in the map. The match is exact.
    std::shared_ptr<Corran::File> LoadFile(const std::string& path) override {
        const auto it = mEntries.find(path);
        if (it == mEntries.end()) {
            return nullptr;
        }
        auto file = std::make_shared<Corran::File>();
        file->Buffer = std::make_shared<std::vector<char>>(it->second.begin(), it->second.end());
        file->IsLoaded = true;
        return file;
    }
    // Indexes the paths before giving the chosen result, so an archive told to fail still has a
    // filled file table.
    bool Open() override {
        for (const auto& [path, bytes] : mEntries) {
            IndexFile(path);
        }
        return mOpens;
    }
    bool Close() override {
        closeCalls++;
        return true;
    }
    bool WriteFile(const std::string&, const std::vector<char>&) override { return false; }

    // Public so that tests can tell whether Load closed the archive: 0 after a successful open, 1
    // after a failed one.
    int closeCalls = 0;

  private:
    std::map<std::string, std::string> mEntries;
    bool mOpens;
};

// Runs Load and returns the archive whatever the outcome, so callers have to check IsLoaded
// themselves.
std::shared_ptr<MemoryArchive> Loaded(std::map<std::string, std::string> entries, bool opens = true) {
    auto archive = std::make_shared<MemoryArchive>(std::move(entries), opens);
    archive->Load();
    return archive;
}

TEST(ArchiveLoad, WithoutVersionOrManifestLoadsWithNoGameVersion) {
    auto archive = Loaded({ { "a.bin", "x" } });
    EXPECT_TRUE(archive->IsLoaded());
    EXPECT_FALSE(archive->HasGameVersion());
    // This value means that there is no game version. The manifest's own GameVersion is 0 below
    // because no manifest was parsed, and its default is set only during parsing.
    EXPECT_EQ(archive->GetGameVersion(), 0xFFFFFFFFu);
    EXPECT_EQ(archive->GetListIndex(), -1);
    EXPECT_EQ(archive->GetManifest().Name, "");
    EXPECT_EQ(archive->GetManifest().GameVersion, 0u);
    EXPECT_EQ(archive->closeCalls, 0);
}

TEST(ArchiveLoad, ArchiveThatDoesNotOpenIsClosedAndNotLoaded) {
    auto archive = Loaded({ { "a.bin", "x" }, { "version", qztest::VersionEntry(1, 5) } }, false);
    EXPECT_FALSE(archive->IsLoaded());
    // The entries were still read.
    EXPECT_TRUE(archive->HasGameVersion());
    EXPECT_EQ(archive->closeCalls, 1);
}

// An entry is a flag byte followed by the four bytes of the version, and expected is the number
// they make.
struct VersionCase {
    std::string entry;
    uint32_t expected;
};

class ArchiveVersionEntry : public testing::TestWithParam<VersionCase> {};

TEST_P(ArchiveVersionEntry, ReadsTheVersionInTheFlaggedOrder) {
    auto archive = Loaded({ { "version", GetParam().entry } });
    EXPECT_TRUE(archive->IsLoaded());
    EXPECT_TRUE(archive->HasGameVersion());
    EXPECT_EQ(archive->GetGameVersion(), GetParam().expected);
}

// The strings are built with an explicit length because the second one starts with a zero byte,
// which would end a plain literal at once. With the bytes 12 34 56 78, flag 01 gives 0x12345678
// and flag 00 reads them reversed as 0x78563412.
INSTANTIATE_TEST_SUITE_P(ByteOrders, ArchiveVersionEntry,
                         testing::Values(VersionCase { std::string("\x01\x12\x34\x56\x78", 5), 0x12345678 },
                                         VersionCase { std::string("\x00\x12\x34\x56\x78", 5), 0x78563412 },
                                         // Any non-zero flag is big-endian; bytes after the fifth are ignored.
                                         VersionCase { std::string("\xFF\x12\x34\x56\x78\x99", 6), 0x12345678 }));

// Three bytes hold the flag and only half of a version. The entry is dropped with a warning, and
// the archive loads as if it had none.
TEST(ArchiveLoad, ShortVersionEntryIsIgnoredWithoutReadingPastIt) {
    qztest::LogCapture log;
    auto archive = Loaded({ { "version", std::string("\x01\x12\x34", 3) } });
    EXPECT_TRUE(archive->IsLoaded());
    EXPECT_FALSE(archive->HasGameVersion());
    EXPECT_EQ(archive->GetGameVersion(), 0xFFFFFFFFu);
    EXPECT_TRUE(log.Has(warn, "Ignoring version entry of archive \"memory\": 3 bytes, 5 needed"));
}

// Sets every key to something other than its default, so a field that is skipped would show. The
// number 305419896 is 0x12345678 in decimal, and the extra key "unknown" must not make the parse
// fail.
TEST(ArchiveLoad, FullManifestFillsEveryField) {
    auto archive = Loaded({ { "manifest.json", R"({
        "name": "Pack", "icon": "icon.png", "author": "Someone", "version": "2.1",
        "website": "https://example.org", "description": "A pack.", "license": "MIT",
        "code_version": 3, "game_version": 305419896, "main": "main.lua",
        "binaries": {"linux": "pack.so", "windows": "pack.dll"}, "dependencies": ["core", "extra"],
        "checksum": "abc", "signature": "sig", "public_key": "key", "unknown": [1, 2]
    })" } });
    const auto& m = archive->GetManifest();
    EXPECT_EQ(m.Name, "Pack");
    EXPECT_EQ(m.Icon, "icon.png");
    EXPECT_EQ(m.Author, "Someone");
    EXPECT_EQ(m.Version, "2.1");
    EXPECT_EQ(m.Website, "https://example.org");
    EXPECT_EQ(m.Description, "A pack.");
    EXPECT_EQ(m.License, "MIT");
    EXPECT_EQ(m.CodeVersion, 3);
    EXPECT_EQ(m.GameVersion, 0x12345678u);
    EXPECT_EQ(m.Main, "main.lua");
    EXPECT_EQ(m.Binaries,
              (std::unordered_map<std::string, std::string> { { "linux", "pack.so" }, { "windows", "pack.dll" } }));
    EXPECT_EQ(m.Dependencies, (std::vector<std::string> { "core", "extra" }));
    EXPECT_EQ(m.Checksum, "abc");
    EXPECT_EQ(m.Signature, "sig");
    EXPECT_EQ(m.PublicKey, "key");
    // The manifest's game version becomes the archive's.
    EXPECT_TRUE(archive->HasGameVersion());
    EXPECT_EQ(archive->GetGameVersion(), 0x12345678u);
    EXPECT_TRUE(archive->IsLoaded());
}

// Only the name is required. The absent game version becomes 0xFFFFFFFF, which counts as none, so
// HasGameVersion stays false although a manifest was read.
TEST(ArchiveLoad, ManifestWithOnlyANameGetsTheDefaults) {
    auto archive = Loaded({ { "manifest.json", R"({"name": "Bare"})" } });
    const auto& m = archive->GetManifest();
    EXPECT_EQ(m.Name, "Bare");
    EXPECT_EQ(m.Icon, "");
    EXPECT_EQ(m.Author, "Unknown");
    EXPECT_EQ(m.Version, "1.0");
    EXPECT_EQ(m.Description, "No description provided.");
    EXPECT_EQ(m.License, "All rights reserved");
    EXPECT_EQ(m.CodeVersion, 1);
    EXPECT_EQ(m.GameVersion, 0xFFFFFFFFu);
    EXPECT_TRUE(m.Binaries.empty());
    EXPECT_TRUE(m.Dependencies.empty());
    EXPECT_FALSE(archive->HasGameVersion());
}

// One manifest text with the values its two number fields must end up with, and whether the
// archive then counts as having a game version.
struct NumberCase {
    const char* json;
    int32_t codeVersion;
    uint32_t gameVersion;
    bool hasGameVersion;
};

class ManifestNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(ManifestNumbers, AcceptAnyNumberOrBoolean) {
    auto archive = Loaded({ { "manifest.json", GetParam().json } });
    EXPECT_EQ(archive->GetManifest().CodeVersion, GetParam().codeVersion);
    EXPECT_EQ(archive->GetManifest().GameVersion, GetParam().gameVersion);
    EXPECT_EQ(archive->HasGameVersion(), GetParam().hasGameVersion);
}

// Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2, and true and false give 1 and
// 0. Whole numbers wrap to 32 bits: 4294967295 becomes code version -1, and -2 becomes game
// version 0xFFFFFFFE. Both -1 and 4294967295 end as 0xFFFFFFFF in the game version, which means
// none.
INSTANTIATE_TEST_SUITE_P(
    Values, ManifestNumbers,
    testing::Values(NumberCase { R"({"name":"n","code_version":2.9,"game_version":7.99})", 2, 7, true },
                    NumberCase { R"({"name":"n","code_version":-2.9,"game_version":true})", -2, 1, true },
                    NumberCase { R"({"name":"n","code_version":false,"game_version":-1})", 0, 0xFFFFFFFF, false },
                    NumberCase { R"({"name":"n","code_version":4294967295,"game_version":-2})", -1, 0xFFFFFFFE, true },
                    NumberCase { R"({"name":"n","game_version":4294967295})", 1, 0xFFFFFFFF, false }));

// The expected fields show how far reading got, since the fields are filled one after another:
// name, icon and author come before version, code_version and game_version. The case name becomes
// part of the test name, so it must be made of letters, digits or underscores.
struct BadManifestCase {
    const char* name;
    const char* json;
    // Fields that were read before the failure.
    const char* manifestName;
    const char* icon;
    // "" when the failure comes before "author" (its initial value), else its default.
    const char* author;
};

class BadManifest : public testing::TestWithParam<BadManifestCase> {};

// A failure does not roll back the manifest. What was read stays, and the archive still loads.
TEST_P(BadManifest, LogsAndKeepsWhatWasReadBeforeTheFailure) {
    qztest::LogCapture log;
    auto archive = Loaded({ { "manifest.json", GetParam().json } });
    // Only the start of the message is compared, because the rest describes the particular
    // failure.
    EXPECT_TRUE(log.HasPrefix(err, "Failed to parse metadata.json for archive memory: "));
    const auto& m = archive->GetManifest();
    EXPECT_EQ(m.Name, GetParam().manifestName);
    EXPECT_EQ(m.Icon, GetParam().icon);
    EXPECT_EQ(m.Author, GetParam().author);
    // Fields after the failure keep their initial values, not the defaults.
    EXPECT_EQ(m.CodeVersion, 0);
    EXPECT_EQ(m.GameVersion, 0u);
    EXPECT_FALSE(archive->HasGameVersion());
    EXPECT_TRUE(archive->IsLoaded());
}

// In the first three cases the text is no usable object, so no field is filled. In MissingName the
// icon is present but stays empty, because the name is read first and its absence ends the
// reading. In VersionIsNull the author already has its default "Unknown", which places the failure
// after that field. A null is an error and does not stand for an absent key, and 1e300 is refused
// instead of being wrapped.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadManifest,
    testing::Values(BadManifestCase { "Syntax", R"({"name": "n",)", "", "", "" },
                    BadManifestCase { "Comment", "{\"name\": \"n\" /* note */}", "", "", "" },
                    BadManifestCase { "TopLevelArray", R"(["name"])", "", "", "" },
                    BadManifestCase { "MissingName", R"({"icon": "i.png", "game_version": 3})", "", "", "" },
                    BadManifestCase { "NameNotAString", R"({"name": 5})", "", "", "" },
                    BadManifestCase { "AuthorNotAString", R"({"name": "n", "icon": "i", "author": 1})", "n", "i", "" },
                    BadManifestCase { "VersionIsNull", R"({"name": "n", "version": null})", "n", "", "Unknown" },
                    BadManifestCase { "CodeVersionIsText", R"({"name": "n", "code_version": "1", "game_version": 3})",
                                      "n", "", "Unknown" },
                    BadManifestCase { "CodeVersionOutOfRange", R"({"name": "n", "code_version": 1e300})", "n", "",
                                      "Unknown" }),
    [](const testing::TestParamInfo<BadManifestCase>& info) { return info.param.name; });

// The binaries must be an object of strings and the dependencies an array of strings. A list of
// pairs is not taken as an object, nor an object as a list.
TEST(ArchiveLoad, ManifestCollectionsMustHoldStrings) {
    for (const char* json : { R"({"name":"n","binaries":{"a":1},"game_version":3})",
                              R"({"name":"n","binaries":[["a","b"]],"game_version":3})",
                              R"({"name":"n","dependencies":[1],"game_version":3})",
                              R"({"name":"n","dependencies":{"a":"b"},"game_version":3})" }) {
        // A new capture in each round keeps the error of an earlier manifest from satisfying the
        // check for a later one.
        qztest::LogCapture log;
        auto archive = Loaded({ { "manifest.json", json } });
        EXPECT_TRUE(log.HasPrefix(err, "Failed to parse metadata.json for archive memory: ")) << json;
        // The failure comes before the game version would be applied.
        EXPECT_FALSE(archive->HasGameVersion()) << json;
    }
}

// The version entry has been applied by the time the manifest fails for its missing name, so 42
// remains.
TEST(ArchiveLoad, ManifestFailureKeepsTheVersionEntry) {
    auto archive = Loaded({ { "version", qztest::VersionEntry(1, 42) }, { "manifest.json", R"({"icon": "x"})" } });
    EXPECT_TRUE(archive->HasGameVersion());
    EXPECT_EQ(archive->GetGameVersion(), 42u);
    EXPECT_TRUE(archive->IsLoaded());
}

// When both are present and good, 43 from the manifest overwrites 42 from the version entry.
TEST(ArchiveLoad, ManifestGameVersionReplacesTheVersionEntry) {
    auto archive = Loaded(
        { { "version", qztest::VersionEntry(1, 42) }, { "manifest.json", R"({"name": "n", "game_version": 43})" } });
    EXPECT_EQ(archive->GetGameVersion(), 43u);
}

TEST(ArchiveIndex, IndexFileFilesThePathUnderItsHash) {
    auto archive = Loaded({ { "dir/a.bin", "x" } });
    EXPECT_TRUE(archive->HasFile("dir/a.bin"));
    // Path lookups are case sensitive, so A.bin is another file than a.bin.
    EXPECT_FALSE(archive->HasFile("dir/A.bin"));
    const auto table = archive->GetFileTable();
    EXPECT_EQ(table->at(crc64_path_hash("dir/a.bin")), "dir/a.bin");
    // The table is shared, not copied.
    archive->IndexFile("other");
    EXPECT_EQ(table->size(), 2u);
    EXPECT_EQ(table, archive->GetFileTable());
}

TEST(ArchiveIndex, LaterPathWithTheSameHashIsRefused) {
    // Two paths whose hashes collide: they differ by a multiple of the CRC polynomial.
    const std::string first = "textures/collide_AAAAAAAAAA";
    const std::string second = "textures/collide_A@\x03\xb1\xa0\xaa\xe8\xabw\xd2";
    // The whole test rests on these two names sharing a hash. If the hash function changed, the
    // test would stop here instead of checking two unrelated paths.
    ASSERT_EQ(crc64_path_hash(first.c_str()), crc64_path_hash(second.c_str()));
    auto archive = Loaded({});
    EXPECT_TRUE(archive->IndexFile(first));
    // The first path filed keeps the slot, and the return value is how the caller learns that the
    // later one was not indexed.
    EXPECT_FALSE(archive->IndexFile(second));
    EXPECT_EQ(archive->GetFileTable()->size(), 1u);
    EXPECT_EQ(archive->GetFileTable()->at(crc64_path_hash(first.c_str())), first);
    // Only the path filed finds the entry.
    EXPECT_TRUE(archive->HasFile(first));
    EXPECT_FALSE(archive->HasFile(second));
}

TEST(ArchiveDestruction, LogsThePath) {
    qztest::LogCapture log;
    // The reset drops the only reference, so the destructor runs while the capture is still
    // listening.
    Loaded({}).reset();
    EXPECT_TRUE(log.Has(spdlog::level::trace, "destruct archive: memory"));
}

} // namespace

}  // namespace archive_load_test
