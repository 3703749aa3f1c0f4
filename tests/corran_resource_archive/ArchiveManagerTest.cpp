/*
 * Tests how the manager turns a list of paths into loaded archives and answers file lookups across
 * them. Init expands directories, picks a zip or folder archive for each path, loads it, checks
 * its game version against the accepted list and adds it. For a path that several archives hold,
 * the one added last is asked first. Names are filed by path hash, and the first name to claim a
 * hash keeps it, so lookups compare the path as well as the hash. Most tests write small archives,
 * load them and compare the contents served.
 */
#include "corran/resource/archive/ArchiveManager.h"
#include "bytestream/PathHash.h"
#include "corran/resource/archive/Archive.h"
#include "corran/resource/archive/FolderArchive.h"
#include "corran/resource/archive/V2kArchive.h"
#include "support/Files.h"
#include "support/PathHashCollision.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"

#include <algorithm>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace archive_manager_test {

namespace {

using Corran::ArchiveManager;
using spdlog::level::err;
using spdlog::level::debug;
using spdlog::level::warn;

// A null file becomes "<null>", so a failed load shows up as a plain text mismatch instead of a
// crash.
std::string Text(const std::shared_ptr<Corran::File>& file) {
    return file != nullptr ? std::string(file->Buffer->begin(), file->Buffer->end()) : "<null>";
}

// Init stores and logs absolute paths, while AddArchive keeps the path as it was given. Tests that
// go through Init therefore compare with this form.
std::string Absolute(const std::string& path) {
    return std::filesystem::absolute(path).string();
}

// Takes a copy and sorts it, for results whose order depends on the file system or on the
// manager's tables.
std::vector<std::string> Sorted(std::vector<std::string> list) {
    std::sort(list.begin(), list.end());
    return list;
}

// Members are destroyed in reverse order, so the manager lets go of its archives before the
// directory object is destroyed.
class ArchiveManagerTest : public testing::Test {
  protected:
    qztest::TempDir dir;
    ArchiveManager manager;
};

// The order of the list given to Init sets the priority. Both archives hold x and the second one
// wins, while only-a still comes from the first.
TEST_F(ArchiveManagerTest, ArchiveAddedLaterServesASharedPath) {
    qztest::WriteZip("a.v2k", { { "x", "from A" }, { "only-a", "A" } });
    qztest::WriteZip("b.v2k", { { "x", "from B" } });
    manager.Init({ "a.v2k", "b.v2k" }, {});
    EXPECT_TRUE(manager.IsArchiveLoaded());
    EXPECT_EQ(Text(manager.LoadFile("x")), "from B");
    // The index is the position of the serving archive in the list, and -1 stands for a path that
    // no archive holds.
    EXPECT_EQ(manager.GetArchiveIndex("x"), 1);
    EXPECT_EQ(Text(manager.LoadFile("only-a")), "A");
    EXPECT_EQ(manager.GetArchiveIndex("only-a"), 0);
    EXPECT_EQ(manager.GetArchiveIndex("nothing"), -1);

    const auto archives = manager.GetArchives();
    ASSERT_EQ(archives->size(), 2u);
    EXPECT_EQ((*archives)[0]->GetPath(), Absolute("a.v2k"));
    EXPECT_EQ((*archives)[1]->GetListIndex(), 1);
}

// A later archive whose copy of a file is refused leaves the earlier copy in use; with
// no earlier copy the file loads as nothing.
TEST_F(ArchiveManagerTest, ARefusedEntryGivesWayToTheEarlierArchivesCopy) {
    // One byte above the cap is the smallest size that must be refused.
    const std::string tooLarge(Corran::kMaxShaderTemplateBytes + 1, ' ');
    qztest::WriteZip("base.v2k", { { "shaders/opengl/default.shader.glsl", "base template" } });
    qztest::WriteZip("pack.v2k", { { "shaders/opengl/default.shader.glsl", tooLarge },
                                   { "shaders/opengl/only-pack.glsl", tooLarge },
                                   { "x", "from the pack" } });
    manager.Init({ "base.v2k", "pack.v2k" }, {});
    // The capture starts after Init, so the refusals counted below come from LoadFile. An
    // oversized entry is indexed like any other and turned down only when it is read.
    qztest::LogCapture log;
    EXPECT_EQ(Text(manager.LoadFile("shaders/opengl/default.shader.glsl")), "base template");
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "Refusing file shaders/opengl/default.shader.glsl"), 1u)
        << log.Text();
    // With no copy in an earlier archive there is nothing to fall back to, and the result is null.
    EXPECT_EQ(manager.LoadFile("shaders/opengl/only-pack.glsl"), nullptr);
    EXPECT_EQ(Text(manager.LoadFile("x")), "from the pack");
}

TEST_F(ArchiveManagerTest, PathThatNoArchiveHoldsLoadsNothing) {
    qztest::WriteZip("a.v2k", { { "x", "1" } });
    manager.Init({ "a.v2k" }, {});
    EXPECT_EQ(manager.LoadFile("missing"), nullptr);
    EXPECT_FALSE(manager.HasFile("missing"));
    EXPECT_EQ(manager.LoadFile(""), nullptr);
    EXPECT_TRUE(manager.HasFile("x"));
}

TEST_F(ArchiveManagerTest, ServesFolderAndZipArchivesAlike) {
    qztest::WriteZip("base.v2k", { { "textures/a", "zip" }, { "textures/b", "zip" } });
    qztest::WriteFile("loose/textures/a", "folder");
    // The name without an extension is opened as a folder. It comes later in the list, so its
    // textures/a hides the one in the zip.
    manager.Init({ "base.v2k", "loose" }, {});
    EXPECT_EQ(Text(manager.LoadFile("textures/a")), "folder");
    EXPECT_EQ(Text(manager.LoadFile("textures/b")), "zip");
}

TEST_F(ArchiveManagerTest, HashLookupsGiveTheStoredPath) {
    qztest::WriteZip("a.v2k", { { "models/thing.bin", "1" } });
    manager.Init({ "a.v2k" }, {});
    const uint64_t hash = crc64_path_hash("models/thing.bin");
    const std::string* stored = manager.HashToString(hash);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored, "models/thing.bin");
    EXPECT_STREQ(manager.GetFileNameByHash(hash), "models/thing.bin");
    EXPECT_EQ(manager.HashToString(crc64_path_hash("unknown")), nullptr);
    EXPECT_EQ(manager.GetFileNameByHash(crc64_path_hash("unknown")), nullptr);

    // The stored string stays put when later archives add paths.
    qztest::WriteZip("b.v2k", { { "models/thing.bin", "2" }, { "more/1", "m" }, { "more/2", "m" } });
    manager.AddArchive("b.v2k");
    // This compares addresses, not text. Callers may keep the pointer while archives are added,
    // even when a later archive holds the same path again.
    EXPECT_EQ(manager.HashToString(hash), stored);
}

// The two names share one hash. The folder added first claims it, so the second name is neither
// listed nor loaded, although its archive has the higher priority.
TEST_F(ArchiveManagerTest, CollidingPathsKeepTheEarlierArchivesEntry) {
    const std::string first = "textures/collide_AAAAAAAAAA";
    const std::string second = "textures/collide_A@\x03\xb1\xa0\xaa\xe8\xabw\xd2";
    // Folders, because zip entry names that are not UTF-8 are read back converted.
    qztest::WriteFile("a/" + first, "first");
    qztest::WriteFile("b/" + second, "second");
    manager.Init({ "a", "b" }, {});
    EXPECT_EQ(*manager.HashToString(crc64_path_hash(first.c_str())), first);
    EXPECT_EQ(Text(manager.LoadFile(first)), "first");
    EXPECT_EQ(manager.LoadFile(second), nullptr);
    EXPECT_EQ(manager.ListFiles("")->size(), 1u);
}

// A directory that contains archives stands for those archives, and its other files are ignored. A
// directory without any, like plain, is itself listed as a folder archive. The extension check
// ignores case, as a.ZIP shows.
TEST_F(ArchiveManagerTest, DirectoryContributesItsArchivesOnly) {
    qztest::WriteZip("mods/b.v2k", { { "b", "1" } });
    qztest::WriteZip("mods/a.ZIP", { { "a", "1" } });
    qztest::WriteFile("mods/notes.txt", "not an archive");
    qztest::WriteFile("plain/notes.txt", "a folder archive");
    qztest::WriteZip("single.v2k", { { "s", "1" } });

    qztest::LogCapture log;
    const auto list = manager.GetArchiveListInPaths({ "single.v2k", "mods", "", "missing.v2k", "plain" });
    // Five paths give four results: one for single.v2k, two for mods and one for plain. The empty
    // and the missing path give only a warning each.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], Absolute("single.v2k"));
    // The directory's archives stand at its place, in the file system's order.
    EXPECT_EQ(Sorted({ list[1], list[2] }), Sorted({ Absolute("mods/b.v2k"), Absolute("mods/a.ZIP") }));
    EXPECT_EQ(list[3], Absolute("plain"));
    EXPECT_TRUE(log.Has(warn, "No archive path supplied"));
    EXPECT_TRUE(log.Has(warn, "The archive at path " + Absolute("missing.v2k") + " does not exist"));
}

// A named pipe among the mods, named like an archive: opening it as a zip would wait for
// a writer for good. It is refused at once and the other mods load.
TEST_F(ArchiveManagerTest, ANamedPipeNamedLikeAnArchiveIsRefusedAtOnce) {
    qztest::WriteZip("mods/good.v2k", { { "g", "1" } });
    // Opening a pipe for reading blocks until someone opens it for writing, and nobody does here.
    // The file type therefore has to be checked before the file is opened.
    ASSERT_EQ(mkfifo("mods/pipe.v2k", 0600), 0);
    qztest::LogCapture log;
    // The pipe still appears in the directory listing, since its name has a known extension. The
    // refusal comes from adding it.
    for (const auto& path : manager.GetArchiveListInPaths({ "mods" })) {
        manager.AddArchive(path);
    }
    EXPECT_EQ(Text(manager.LoadFile("g")), "1");
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "pipe.v2k\": not a regular file"), 1u) << log.Text();
}

TEST_F(ArchiveManagerTest, EveryListedExtensionCountsInADirectory) {
    for (const char* name : { "d/one.vrk", "d/two.MPQ", "d/three.zip", "d/four.V2K" }) {
        qztest::WriteZip(name, { { name, "1" } });
    }
    // A .pak file is skipped when a directory is expanded, so the count stays at four.
    qztest::WriteFile("d/five.pak", "");
    EXPECT_EQ(manager.GetArchiveListInPaths({ "d" }).size(), 4u);
    manager.Init({ "d" }, {});
    // ".vrk" and ".mpq" files open as zip files.
    EXPECT_EQ(manager.GetArchives()->size(), 4u);
    EXPECT_TRUE(manager.HasFile("d/one.vrk"));
}

// Unlike in a directory listing, a path named directly is tried whatever its extension. The
// warning is the only difference from a known one.
TEST_F(ArchiveManagerTest, UnknownExtensionIsTriedAsAZip) {
    qztest::WriteZip("data.pak", { { "inside", "1" } });
    qztest::LogCapture log;
    const auto archive = manager.AddArchive("data.pak");
    ASSERT_NE(archive, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Corran::V2kArchive>(archive), nullptr);
    EXPECT_TRUE(log.Has(warn, "File extension \".pak\" not recognized, trying to create an v2k archive."));
    EXPECT_TRUE(log.Has(debug, "Reading archive: data.pak"));
    EXPECT_TRUE(log.Has(debug, "Adding Archive data.pak to Archive Manager"));
    EXPECT_TRUE(manager.HasFile("inside"));
}

// The type is chosen from the extension alone, without looking at the disk. A missing folder
// therefore loads as an archive with no files and is not an error.
TEST_F(ArchiveManagerTest, PathWithoutExtensionIsAFolderEvenWhenMissing) {
    const auto archive = manager.AddArchive("no-such-dir");
    ASSERT_NE(archive, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Corran::FolderArchive>(archive), nullptr);
    EXPECT_TRUE(archive->IsLoaded());
    EXPECT_TRUE(archive->GetFileTable()->empty());
}

TEST_F(ArchiveManagerTest, EmptyPathAddsNothing) {
    qztest::LogCapture log;
    EXPECT_EQ(manager.AddArchive(std::string()), nullptr);
    EXPECT_TRUE(log.Has(warn, "No archive path supplied"));
    EXPECT_FALSE(manager.IsArchiveLoaded());
}

TEST_F(ArchiveManagerTest, ArchiveThatDidNotLoadIsRefused) {
    qztest::WriteFile("junk.v2k", "not a zip");
    qztest::LogCapture log;
    // The file has 9 bytes, fewer than the 22 of a zip's end record, so it is refused before any
    // listing is attempted.
    EXPECT_EQ(manager.AddArchive("junk.v2k"), nullptr);
    // The load's own reason is the one line.
    EXPECT_EQ(log.CountContaining(err, ""), 1u) << log.Text();
    EXPECT_TRUE(log.Has(err, "Failed to load zip file \"junk.v2k\": it is too short to be a zip file"));
    // This has to come before the calls below, since adding an unloaded archive object logs a
    // warning of its own.
    EXPECT_EQ(log.CountContaining(warn, ""), 0u) << log.Text();
    EXPECT_FALSE(manager.IsArchiveLoaded());
    // The typed empty pointer selects the overload that takes an archive and not the one that
    // takes a path.
    EXPECT_EQ(manager.AddArchive(std::shared_ptr<Corran::Archive>()), nullptr);
    EXPECT_EQ(manager.AddArchive(std::make_shared<Corran::V2kArchive>("junk.v2k")), nullptr);
    EXPECT_TRUE(log.Has(warn, "Attempting to add unloaded Archive at junk.v2k to Archive Manager"));
}

TEST_F(ArchiveManagerTest, ArchiveMadeElsewhereIsAddedWhenLoaded) {
    qztest::WriteZip("own.v2k", { { "e", "1" } });
    auto archive = std::make_shared<Corran::V2kArchive>("own.v2k");
    // AddArchive with an archive object does not load it. The same object is refused before Load
    // and accepted after it.
    EXPECT_EQ(manager.AddArchive(archive), nullptr);
    archive->Load();
    EXPECT_EQ(manager.AddArchive(archive), archive);
    EXPECT_EQ(archive->GetListIndex(), 0);
}

// An empty list of accepted versions switches the check off, so even 12345, which no archive has,
// is valid. The versions are returned in the order of the archives, here 7, nothing for none.v2k,
// 9 and 7 again.
TEST_F(ArchiveManagerTest, EveryGameVersionIsAcceptedWithoutAList) {
    qztest::WriteZip("v1.v2k", { { "version", qztest::VersionEntry(1, 7) } });
    qztest::WriteZip("v2.v2k", { { "version", qztest::VersionEntry(1, 9) } });
    qztest::WriteZip("again.v2k", { { "version", qztest::VersionEntry(0, 7) } });
    qztest::WriteZip("none.v2k", { { "x", "1" } });
    manager.Init({ "v1.v2k", "none.v2k", "v2.v2k", "again.v2k" }, {});
    EXPECT_EQ(manager.GetArchives()->size(), 4u);
    EXPECT_TRUE(manager.IsGameVersionValid(12345));
    // Duplicates are kept; archives without a version add none.
    EXPECT_EQ(manager.GetGameVersions(), (std::vector<uint32_t> { 7, 9, 7 }));
}

// The entries written into one archive, and whether an Init that accepts only 0x12345678 must add
// it.
struct VersionCase {
    const char* name;
    std::vector<qztest::ZipEntry> entries;
    bool added;
};

class ArchiveManagerVersions : public testing::TestWithParam<VersionCase> {};

// Validity depends on the list given to Init and not on what was loaded, so 0x12345678 is valid
// even in the cases where the archive is refused.
TEST_P(ArchiveManagerVersions, OnlyAcceptedVersionsAreAdded) {
    qztest::TempDir dir;
    qztest::WriteZip("data.v2k", GetParam().entries);
    ArchiveManager manager;
    qztest::LogCapture log;
    manager.Init({ "data.v2k" }, { 0x12345678 });
    EXPECT_EQ(manager.IsArchiveLoaded(), GetParam().added);
    EXPECT_EQ(manager.IsGameVersionValid(0x12345678), true);
    EXPECT_EQ(manager.IsGameVersionValid(1), false);
    if (!GetParam().added) {
        EXPECT_TRUE(log.HasPrefix(warn, "Attempting to add Archive at " + Absolute("data.v2k") +
                                            " with invalid Game Version "));
    }
}

// With a list in force, an archive without any version is refused too. The decimal 305419896 is
// 0x12345678, so that manifest turns an entry of 5 into an accepted version. A game_version of -1
// means none and leaves the entry's version standing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiveManagerVersions,
    testing::Values(
        VersionCase { "VersionEntryAccepted", { { "version", qztest::VersionEntry(1, 0x12345678) } }, true },
        VersionCase { "NoVersionRefused", { { "x", "1" } }, false },
        VersionCase { "OtherVersionRefused", { { "version", qztest::VersionEntry(1, 5) } }, false },
        // The manifest's game version replaces the entry's.
        VersionCase { "ManifestOverridesToRefused",
                      { { "version", qztest::VersionEntry(1, 0x12345678) },
                        { "manifest.json", R"({"name": "m", "game_version": 5})" } },
                      false },
        VersionCase { "ManifestOverridesToAccepted",
                      { { "version", qztest::VersionEntry(1, 5) },
                        { "manifest.json", R"({"name": "m", "game_version": 305419896})" } },
                      true },
        VersionCase { "ManifestMinusOneKeepsTheEntry",
                      { { "version", qztest::VersionEntry(1, 0x12345678) },
                        { "manifest.json", R"({"name": "m", "game_version": -1})" } },
                      true }),
    [](const testing::TestParamInfo<VersionCase>& info) { return info.param.name; });

// An archive without a version reports 0xFFFFFFFF, so listing that number lets such archives in.
// It is still not returned among the game versions.
TEST_F(ArchiveManagerTest, NoVersionIsAcceptedWhenTheListNamesNone) {
    qztest::WriteZip("none.v2k", { { "x", "1" } });
    manager.Init({ "none.v2k" }, { 0xFFFFFFFF });
    EXPECT_TRUE(manager.IsArchiveLoaded());
    EXPECT_TRUE(manager.GetGameVersions().empty());
}

// The star also matches slashes, so "*.png" finds textures/a.png as well as d.png. A path is
// listed when at least one include mask matches and no exclude mask does, and an empty include
// list matches everything.
TEST_F(ArchiveManagerTest, ListFilesMatchesIncludeAndExcludeMasks) {
    qztest::WriteZip("a.v2k", { { "textures/a.png", "1" },
                                { "textures/ui/b.png", "1" },
                                { "textures/c.bin", "1" },
                                { "d.png", "1" },
                                { "textures/ui/e.txt", "1" } });
    manager.Init({ "a.v2k" }, {});
    // The first mask matches three files, and the exclude mask then drops textures/ui/b.png.
    EXPECT_EQ(Sorted(*manager.ListFiles({ "*.png" }, { "textures/ui/*" })),
              (std::vector<std::string> { "d.png", "textures/a.png" }));
    EXPECT_EQ(Sorted(*manager.ListFiles({}, { "textures/*" })), (std::vector<std::string> { "d.png" }));
    EXPECT_EQ(Sorted(*manager.ListFiles({ "*.bin", "d.*" }, {})),
              (std::vector<std::string> { "d.png", "textures/c.bin" }));
    // An empty mask lists everything, just as two empty lists do on the next line.
    EXPECT_EQ(manager.ListFiles("")->size(), 5u);
    EXPECT_EQ(manager.ListFiles(std::vector<std::string>(), std::vector<std::string>())->size(), 5u);
    EXPECT_EQ(Sorted(*manager.ListFiles("textures/ui/*")),
              (std::vector<std::string> { "textures/ui/b.png", "textures/ui/e.txt" }));
    EXPECT_TRUE(manager.ListFiles("*.none")->empty());
}

// GetArchives hands out a copy of the list, so a caller can go through it while archives are
// added. New archives appear only in a list fetched afterwards.
TEST_F(ArchiveManagerTest, ArchiveSnapshotDoesNotFollowLaterAdds) {
    qztest::WriteZip("a.v2k", { { "a", "1" } });
    qztest::WriteZip("b.v2k", { { "b", "1" } });
    manager.AddArchive("a.v2k");
    const auto snapshot = manager.GetArchives();
    manager.AddArchive("b.v2k");
    EXPECT_EQ(snapshot->size(), 1u);
    EXPECT_EQ(manager.GetArchives()->size(), 2u);
}

constexpr const char* kShader = "shaders/opengl/default.shader.glsl";

// A name of another kind whose path hash is the shader template's.
std::string ShaderHashName() {
    // The name is worked out from kShader at run time, so it follows when that path changes. Its
    // prefix and extension put it outside the shader templates, which matters for the size cap.
    return qztest::PathWithHash("zz/notashader_", crc64_path_hash(kShader), ".bin");
}

// The collision tests below depend on this helper. If it returned kShader itself or missed the
// hash, they would no longer test a collision.
TEST_F(ArchiveManagerTest, PathHashSolverReachesTheHashItWasAsked) {
    const std::string name = ShaderHashName();
    EXPECT_NE(name, kShader);
    EXPECT_EQ(crc64_path_hash(name.c_str()), crc64_path_hash(kShader));
}

// A later archive's entry that shares the hash of an earlier archive's path neither
// replaces that path nor is served under its own name.
TEST_F(ArchiveManagerTest, EntryWhoseHashAnEarlierPathHoldsIsRefused) {
    // The shader path in base.v2k claims the hash first, so the colliding entry of pack.v2k is
    // dropped with one error line. Only that entry is lost, and x from the same archive still
    // loads.
    const std::string colliding = ShaderHashName();
    qztest::WriteZip("base.v2k", { { kShader, "base template" } });
    qztest::WriteZip("pack.v2k", { { colliding, "from the pack" }, { "x", "kept" } });
    qztest::LogCapture log;
    manager.Init({ "base.v2k", "pack.v2k" }, {});
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "its path hash is that of \"" + std::string(kShader) +
                                                          "\" of an earlier archive"),
              1u)
        << log.Text();
    EXPECT_EQ(Text(manager.LoadFile(kShader)), "base template");
    EXPECT_EQ(manager.GetArchiveIndex(kShader), 0);
    EXPECT_FALSE(manager.HasFile(colliding));
    EXPECT_EQ(manager.LoadFile(colliding), nullptr);
    EXPECT_EQ(manager.GetArchiveIndex(colliding), -1);
    EXPECT_EQ(Text(manager.LoadFile("x")), "kept");
    EXPECT_EQ(Sorted(*manager.ListFiles("")), (std::vector<std::string> { kShader, "x" }));
}

// Asked for a path, the manager never reads another name that holds its hash: the
// bytes and the caps are always the requested path's.
TEST_F(ArchiveManagerTest, LookupComparesTheRequestedPathBesideItsHash) {
    // Here the roles are swapped: the other name comes first and holds the hash, so the shader
    // path of pack.v2k is the one refused. A lookup by hash alone would return the oversized bytes
    // from base.v2k for kShader.
    const std::string colliding = ShaderHashName();
    const std::string overShaderCap(Corran::kMaxShaderTemplateBytes + 1, ' ');
    qztest::WriteZip("base.v2k", { { colliding, overShaderCap } });
    qztest::WriteZip("pack.v2k", { { kShader, "pack template" } });
    manager.Init({ "base.v2k", "pack.v2k" }, {});
    EXPECT_FALSE(manager.HasFile(kShader));
    EXPECT_EQ(manager.LoadFile(kShader), nullptr);
    EXPECT_EQ(manager.GetArchiveIndex(kShader), -1);
    // The earlier name is read as itself, under its own kind's cap.
    const auto file = manager.LoadFile(colliding);
    ASSERT_NE(file, nullptr);
    // The entry is one byte above the shader cap and still loads whole, so the cap was chosen by
    // the name requested and not by the hash.
    EXPECT_EQ(file->Buffer->size(), overShaderCap.size());
}

// The same rule holds inside a single archive. The entry listed first keeps the hash, and the
// other is reported and left out of the archive's own table too.
TEST_F(ArchiveManagerTest, SecondNameOfOneHashInOneArchiveIsRefused) {
    const std::string colliding = ShaderHashName();
    qztest::WriteZip("pack.v2k", { { kShader, "template" }, { colliding, "other" } });
    qztest::LogCapture log;
    manager.Init({ "pack.v2k" }, {});
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "its path hash is that of \"" + std::string(kShader) + "\""),
              1u)
        << log.Text();
    EXPECT_EQ(Text(manager.LoadFile(kShader)), "template");
    EXPECT_EQ(manager.LoadFile(colliding), nullptr);
    const auto archive = (*manager.GetArchives())[0];
    EXPECT_TRUE(archive->HasFile(kShader));
    EXPECT_FALSE(archive->HasFile(colliding));
    // Removing the refused name leaves the filed one.
    archive->UnindexFile(colliding);
    EXPECT_TRUE(archive->HasFile(kShader));
}

TEST(ArchiveManagerLifetime, DestructionLogsAndReleasesTheArchives) {
    qztest::TempDir dir;
    qztest::WriteZip("a.v2k", { { "a", "1" } });
    // The manager is on the heap so that the test can destroy it midway and then look at what is
    // left.
    auto manager = std::make_unique<ArchiveManager>();
    // A weak reference does not keep the archive alive. That it has expired after the reset shows
    // that the manager held the last owning one.
    std::weak_ptr<Corran::Archive> archive = manager->AddArchive("a.v2k");
    qztest::LogCapture log;
    manager.reset();
    EXPECT_TRUE(log.Has(spdlog::level::trace, "destruct archive manager"));
    EXPECT_TRUE(archive.expired());
}

} // namespace

}  // namespace archive_manager_test
