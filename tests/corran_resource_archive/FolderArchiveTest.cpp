/*
 * Runs FolderArchive against real folders: what Load indexes, what LoadFile and WriteFile reach on
 * disk, and which entries are refused. Most tests lay out files first and then call LoadedFolder,
 * because HasFile and GetFileTable answer from the index made by Load, while LoadFile and
 * WriteFile go to the folder itself at the time of the call. Refusals show up as a null file, a
 * false result or an entry left out, and several tests also match the logged line exactly. Paths
 * are relative, so a TempDir has to exist before the first file is written.
 */
#include "corran/resource/archive/FolderArchive.h"
#include "corran/utils/StopRequest.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace folder_archive_test {

namespace {

using Corran::FolderArchive;
using spdlog::level::err;
using spdlog::level::warn;

// Dereferences both the file and its buffer, so a caller that expects a possible null has to check
// first. Zero bytes are kept.
std::string Text(const std::shared_ptr<Corran::File>& file) {
    return std::string(file->Buffer->begin(), file->Buffer->end());
}

// Does not report how Load went; tests that care ask IsLoaded on the returned archive.
std::shared_ptr<FolderArchive> LoadedFolder(const std::string& path) {
    auto archive = std::make_shared<FolderArchive>(path);
    archive->Load();
    return archive;
}

// The directory is a member, so it exists before SetUp and the test body run and goes after them,
// with a new one for each test.
class FolderArchiveTest : public testing::Test {
  protected:
    qztest::TempDir dir;
};

TEST_F(FolderArchiveTest, IndexesEveryFileRelativeToTheFolder) {
    qztest::WriteFile("mods/pack/textures/a", "A");
    qztest::WriteFile("mods/pack/sub/deeper/b.png", "B");
    // A sibling of the folder and, below, an empty directory: neither may add to the two entries
    // expected.
    qztest::WriteFile("mods/outside", "no");
    std::filesystem::create_directories("mods/pack/emptydir");
    auto archive = LoadedFolder("mods/pack");
    ASSERT_TRUE(archive->IsLoaded());
    EXPECT_EQ(archive->GetFileTable()->size(), 2u);
    EXPECT_TRUE(archive->HasFile("textures/a"));
    EXPECT_TRUE(archive->HasFile("sub/deeper/b.png"));
    auto file = archive->LoadFile(std::string("textures/a"));
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->IsLoaded);
    EXPECT_EQ(file->DataOffset, 0u);
    EXPECT_EQ(Text(file), "A");
}

TEST_F(FolderArchiveTest, TrailingSeparatorLeavesTheEntriesUnchanged) {
    qztest::WriteFile("pack/sub/a.png", "A");
    // Entry names are relative to the folder, so the extra slash must neither remain in front of
    // "sub/a.png" nor cost it a letter.
    auto archive = LoadedFolder("pack/");
    EXPECT_TRUE(archive->HasFile("sub/a.png"));
    EXPECT_EQ(archive->GetFileTable()->size(), 1u);
    EXPECT_EQ(Text(archive->LoadFile(std::string("sub/a.png"))), "A");
}

// A folder listed while the program stops is no folder archive: its listing was cut.
TEST_F(FolderArchiveTest, AFolderListedAtTheProgramsStopIsNotLoaded) {
    qztest::WriteFile("pack/a.png", "A");
    // Set before LoadedFolder, as the listing happens in Load. Unlike a missing folder, which
    // counts as loaded with no entries, this one must stay unloaded.
    Corran::RequestStop();
    auto archive = LoadedFolder("pack");
    Corran::ClearStopRequest();
    EXPECT_FALSE(archive->IsLoaded());
}

// Names past the cap are refused with one line for all of them; a name of the cap
// itself is indexed.
TEST_F(FolderArchiveTest, EntryNamesLongerThanTheCapAreRefusedWithOneLine) {
    // Folders of 200 bytes each: the system caps one name at 255.
    const std::string folder(200, 'd');
    std::string atCap;
    // Each round adds 201 bytes. With a cap of 1024 it stops after five rounds at 1005, and 19
    // letters fill the rest. The strict comparison leaves at least one byte for the file's name.
    while (atCap.size() + folder.size() + 1 < Corran::kMaxEntryNameBytes) {
        atCap += folder + "/";
    }
    atCap += std::string(Corran::kMaxEntryNameBytes - atCap.size(), 'f');
    // Swaps the last letter for two others: 1023 + 2 = 1025 bytes, one over the cap. With "h"
    // appended below it is 1026, which gives the two refused entries.
    const std::string pastCap = atCap.substr(0, atCap.size() - 1) + "gg";
    for (const std::string& name : { atCap, pastCap, pastCap + "h", std::string("ok") }) {
        qztest::WriteFile("pack/" + name, "x");
    }
    qztest::LogCapture log;
    auto archive = LoadedFolder("pack");
    ASSERT_TRUE(archive->IsLoaded());
    EXPECT_EQ(archive->GetFileTable()->size(), 2u);
    EXPECT_TRUE(archive->HasFile(atCap));
    EXPECT_TRUE(archive->HasFile("ok"));
    EXPECT_EQ(log.CountContaining(err, ""), 1u) << log.Text();
    EXPECT_TRUE(log.Has(err, "Refusing 2 entries of folder archive pack: their names are longer than 1024 bytes"))
        << log.Text();
}

TEST_F(FolderArchiveTest, MissingFolderLoadsWithoutEntries) {
    auto archive = LoadedFolder("nowhere");
    EXPECT_TRUE(archive->IsLoaded());
    EXPECT_TRUE(archive->GetFileTable()->empty());
    EXPECT_FALSE(archive->HasGameVersion());
    EXPECT_EQ(archive->LoadFile(std::string("anything")), nullptr);
}

TEST_F(FolderArchiveTest, ReadsVersionAndManifestFiles) {
    // The four bytes of the number all differ, so reading them in the wrong order would give
    // another value, such as 0x04030201.
    qztest::WriteFile("pack/version", qztest::VersionEntry(0, 0x01020304));
    qztest::WriteFile("pack/manifest.json", R"({"name": "Loose pack", "author": "Me"})");
    auto archive = LoadedFolder("pack");
    EXPECT_EQ(archive->GetGameVersion(), 0x01020304u);
    EXPECT_EQ(archive->GetManifest().Author, "Me");
}

TEST_F(FolderArchiveTest, ReadsFilesMadeAfterOpenWithoutIndexingThem) {
    std::filesystem::create_directories("pack");
    auto archive = LoadedFolder("pack");
    qztest::WriteFile("pack/late.txt", "late");
    // A file can therefore load although HasFile denies it: the index is not refreshed by a read.
    EXPECT_EQ(Text(archive->LoadFile(std::string("late.txt"))), "late");
    EXPECT_FALSE(archive->HasFile("late.txt"));
}

TEST_F(FolderArchiveTest, EmptyFileLoadsWithAnEmptyBuffer) {
    qztest::WriteFile("pack/empty", "");
    // An empty file is a valid result and must stay distinct from the null returned for a missing
    // one.
    auto file = LoadedFolder("pack")->LoadFile(std::string("empty"));
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->IsLoaded);
    EXPECT_TRUE(file->Buffer->empty());
}

TEST_F(FolderArchiveTest, DirectoryIsNotAFile) {
    std::filesystem::create_directories("pack/sub");
    EXPECT_EQ(LoadedFolder("pack")->LoadFile(std::string("sub")), nullptr);
}

TEST_F(FolderArchiveTest, WriteFileCreatesMissingFolders) {
    auto archive = LoadedFolder("pack");
    EXPECT_TRUE(archive->WriteFile("new/sub/file.bin", { 'a', '\0', 'b' }));
    // The length is passed because the literal would otherwise end at its zero byte.
    EXPECT_EQ(qztest::ReadFile("pack/new/sub/file.bin"), std::string("a\0b", 3));
    // Written files are indexed only when the folder is opened again.
    EXPECT_FALSE(archive->HasFile("new/sub/file.bin"));
    EXPECT_TRUE(LoadedFolder("pack")->HasFile("new/sub/file.bin"));
    // Writing again truncates.
    EXPECT_TRUE(archive->WriteFile("new/sub/file.bin", { 'z' }));
    EXPECT_EQ(qztest::ReadFile("pack/new/sub/file.bin"), "z");
}

TEST_F(FolderArchiveTest, WriteFileThatFailsReportsFailure) {
    qztest::WriteFile("pack/blocker", "a file where a folder would go");
    auto archive = LoadedFolder("pack");
    qztest::LogCapture log;
    // The parent path exists but is a regular file, so only the write itself fails. The next call
    // also needs a new folder below that file, so it logs the directory failure as well as the
    // write failure.
    EXPECT_FALSE(archive->WriteFile("blocker/child", { 'x' }));
    EXPECT_TRUE(log.Has(err, "Failed to write file blocker/child in folder archive pack"));
    EXPECT_FALSE(archive->WriteFile("blocker/sub/child", { 'x' }));
    EXPECT_TRUE(log.HasPrefix(err, "Failed to create directory pack/blocker/sub: "));
    EXPECT_TRUE(log.Has(err, "Failed to write file blocker/sub/child in folder archive pack"));
}

class FolderArchiveOutside : public testing::TestWithParam<const char*> {};

TEST_P(FolderArchiveOutside, NeverReadsOrWritesOutsideTheFolder) {
    qztest::TempDir dir;
    qztest::WriteFile("secret", "outside");
    qztest::WriteFile("pack/sub/inside", "inside");
    auto archive = LoadedFolder("pack");
    qztest::LogCapture log;
    const std::string entry = GetParam();
    EXPECT_EQ(archive->LoadFile(entry), nullptr);
    EXPECT_FALSE(archive->WriteFile(entry, { 'x' }));
    // One refusal from LoadFile and one from WriteFile. The capture starts after loading, so
    // nothing logged by Load is counted.
    EXPECT_EQ(log.Count(warn, "Refusing entry path \"" + entry + "\" outside folder archive pack"), 2u);
    EXPECT_EQ(qztest::ReadFile("secret"), "outside");
    // An absolute entry could have landed at that very place in the file system, which the check
    // of "secret" would not notice.
    if (entry.starts_with('/')) {
        EXPECT_FALSE(std::filesystem::exists(entry));
    }
}

// Backslashes count as separators here too. "sub/../../secret" steps into sub, back to pack and
// then out of it, so a harmless first component does not help.
INSTANTIATE_TEST_SUITE_P(Paths, FolderArchiveOutside,
                         testing::Values("../secret", "sub/../../secret", "..", "sub/..\\..\\secret", "..\\secret",
                                         "/tmp/qz-folder-archive-outside", "\\secret"));

TEST_F(FolderArchiveTest, AbsolutePathIsRefusedEvenInsideTheFolder) {
    qztest::WriteFile("pack/a", "A");
    // The file exists and lies in the folder, so the refusal rests on the form of the path and not
    // on where it leads.
    const std::string absolute = std::filesystem::absolute("pack/a").string();
    EXPECT_EQ(LoadedFolder("pack")->LoadFile(absolute), nullptr);
}

TEST_F(FolderArchiveTest, NamesThatOnlyLookLikeParentsAreAllowed) {
    // Only a whole component equal to ".." means the parent; dots within a longer name are
    // ordinary characters.
    qztest::WriteFile("pack/..hidden/a..b", "ok");
    auto archive = LoadedFolder("pack");
    EXPECT_TRUE(archive->HasFile("..hidden/a..b"));
    EXPECT_EQ(Text(archive->LoadFile(std::string("..hidden/a..b"))), "ok");
}

TEST_F(FolderArchiveTest, DestructionLogsBothLevels) {
    auto archive = LoadedFolder("pack");
    qztest::LogCapture log;
    // Drops the last owner. The derived destructor runs before the base one, which fixes the order
    // of the two messages.
    archive.reset();
    const auto messages = log.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "destruct folderarchive: pack");
    EXPECT_EQ(messages[1].text, "destruct archive: pack");
}

TEST_F(FolderArchiveTest, ALinkLoopInTheFolderIsSkippedAndTheRestLoads) {
    qztest::WriteFile("mods/evil/a.txt", "A");
    std::filesystem::create_symlink("loop", "mods/evil/loop");
    qztest::LogCapture log;
    auto archive = LoadedFolder("mods/evil");
    ASSERT_TRUE(archive->IsLoaded());
    EXPECT_EQ(archive->GetFileTable()->size(), 1u);
    EXPECT_TRUE(archive->HasFile("a.txt"));
    EXPECT_TRUE(log.HasPrefix(warn, "Skipping mods/evil/loop while listing its folder")) << log.Text();
}

TEST_F(FolderArchiveTest, ANamedPipeIsRefusedWithoutWaitingForAWriter) {
    std::filesystem::create_directories("mods/evil");
    // Uses the manifest's name because Load reads that file by itself, so the pipe is met without
    // any call to LoadFile.
    ASSERT_EQ(mkfifo("mods/evil/manifest.json", 0644), 0);
    qztest::LogCapture log;
    // Opening the pipe for reading would wait here for good.
    auto archive = LoadedFolder("mods/evil");
    EXPECT_TRUE(archive->IsLoaded());
    EXPECT_EQ(archive->GetManifest().Name, "");
    EXPECT_EQ(log.CountContaining(err, "Refusing file manifest.json of folder archive mods/evil: it is not a regular "
                                       "file"),
              1u)
        << log.Text();
}

TEST_F(FolderArchiveTest, AFileOverItsSizeCapIsRefusedBeforeAnyAllocation) {
    std::filesystem::create_directories("mods/evil");
    qztest::WriteFile("mods/evil/huge.bin", "");
    std::error_code error;
    // Sparse: 1.5 TiB that take no disk space.
    std::filesystem::resize_file("mods/evil/huge.bin", 3ull << 39, error);
    // Not every file system accepts a file of this size; the error_code overload reports that
    // without throwing, and the test is skipped.
    if (error) {
        GTEST_SKIP() << "no sparse file here: " << error.message();
    }
    // The JSON around the name takes 12 bytes, so the file has 1048576 + 12 = 1048588, the size in
    // the expected message.
    qztest::WriteFile("mods/evil/manifest.json", "{\"name\": \"" + std::string(Corran::kMaxManifestBytes, 'n') + "\"}");
    qztest::LogCapture log;
    auto archive = LoadedFolder("mods/evil");
    EXPECT_EQ(archive->LoadFile(std::string("huge.bin")), nullptr);
    EXPECT_TRUE(log.Has(err, "Refusing file huge.bin of folder archive mods/evil: 1649267441664 bytes, more than the "
                             "268435456 it may hold"))
        << log.Text();
    EXPECT_EQ(archive->GetManifest().Name, "");
    EXPECT_TRUE(log.HasPrefix(err, "Refusing file manifest.json of folder archive mods/evil: 1048588 bytes, more than "
                                   "the 1048576 it may hold"))
        << log.Text();
}

class FolderArchiveLinkTest : public FolderArchiveTest {
  protected:
    // Runs once the base's temporary directory exists. secret.txt and elsewhere lie beside mod, so
    // a link to either leads out of the archive's folder.
    void SetUp() override {
        qztest::WriteFile("secret.txt", "outside");
        qztest::WriteFile("mod/inside.txt", "inside");
        std::filesystem::create_directories("elsewhere");
    }
};

TEST_F(FolderArchiveLinkTest, LinkToAFileOutsideIsNeitherReadNorWrittenThrough) {
    std::filesystem::create_symlink(std::filesystem::absolute("secret.txt"), "mod/link.txt");
    qztest::LogCapture log;
    auto archive = LoadedFolder("mod");
    EXPECT_EQ(archive->LoadFile(std::string("link.txt")), nullptr);
    EXPECT_FALSE(archive->WriteFile("link.txt", { 'x' }));
    EXPECT_EQ(qztest::ReadFile("secret.txt"), "outside");
    EXPECT_TRUE(log.Has(warn, "Refusing entry path \"link.txt\" of folder archive mod: a link leads outside the folder"))
        << log.Text();
}

TEST_F(FolderArchiveLinkTest, LinkedDirectoryOutsideIsRefused) {
    std::filesystem::create_directory_symlink(std::filesystem::absolute("elsewhere"), "mod/sub");
    auto archive = LoadedFolder("mod");
    EXPECT_FALSE(archive->WriteFile("sub/planted.txt", { 'x' }));
    EXPECT_FALSE(std::filesystem::exists("elsewhere/planted.txt"));
    // Leaves the folder by either reading: as text it climbs from sub to mod and out, and through
    // the link it starts from elsewhere.
    EXPECT_FALSE(archive->WriteFile("sub/../../secret.txt", { 'x' }));
}

TEST_F(FolderArchiveLinkTest, DanglingLinkIsNotWrittenThrough) {
    // The target does not exist yet, so opening the link for writing with creation would make the
    // file outside. A check that only looks at existing targets would miss this.
    std::filesystem::create_symlink(std::filesystem::absolute("elsewhere/new.txt"), "mod/dangling.txt");
    auto archive = LoadedFolder("mod");
    EXPECT_FALSE(archive->WriteFile("dangling.txt", { 'x' }));
    EXPECT_FALSE(std::filesystem::exists("elsewhere/new.txt"));
}

TEST_F(FolderArchiveLinkTest, LinkThatStaysInsideIsFollowed) {
    // The relative target resolves within mod, so links as such are allowed; what counts is where
    // they end.
    std::filesystem::create_symlink("inside.txt", "mod/alias.txt");
    auto archive = LoadedFolder("mod");
    auto file = archive->LoadFile(std::string("alias.txt"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Text(file), "inside");
    EXPECT_TRUE(archive->WriteFile("fresh/new.txt", { 'n' }));
    EXPECT_EQ(qztest::ReadFile("mod/fresh/new.txt"), "n");
}

} // namespace

}  // namespace folder_archive_test
