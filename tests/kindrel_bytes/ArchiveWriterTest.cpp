/*
 * Drives the zip writer through create, add, close and destruction, then reads the result back
 * through libzip, so the checks look at the file itself and not at the writer's own view of it.
 * Chars turns text into entry bytes, ReadZip turns a finished archive into a map to compare with,
 * and Message turns a thrown error into text. The order of calls matters: entries are accepted
 * only between CreateArchive and Close, and the final name appears at Close. A stub writer whose
 * operations throw and a sorted folder listing are tested here too.
 */
#include "ByteFixtures.h"
#include "archive/SWrapper.h"
#include "archive/ZWrapper.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <thread>
#include <zip.h>

namespace archive_writer_test {

namespace fs = std::filesystem;

namespace {

// The terminating zero is not copied, so "T" becomes exactly one byte and an entry's length equals
// the text's length.
std::vector<char> Chars(const std::string& text) {
    return std::vector<char>(text.begin(), text.end());
}

// Every entry of a zip file with its bytes and compression method.
struct ZipEntry {
    std::string bytes;
    int32_t method;
};

// ZIP_CHECKCONS makes libzip refuse an archive whose directory and local headers disagree, so a
// successful open is already a check of the structure. A failed open is recorded as a test failure
// and gives an empty map; EXPECT is used because ASSERT cannot return from a function with a
// result.
std::map<std::string, ZipEntry> ReadZip(const fs::path& path) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    EXPECT_NE(zip, nullptr) << "zip error " << error;
    std::map<std::string, ZipEntry> entries;
    if (zip == nullptr) {
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); i++) {
        zip_stat_t stat;
        zip_stat_index(zip, i, 0, &stat);
        // The size in the stat is the uncompressed one, so the buffer fits the decoded entry and a
        // single read is enough. An empty entry gives an empty string.
        std::string bytes(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(zip, i, 0);
        zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        entries[stat.name] = { bytes, stat.comp_method };
    }
    zip_close(zip);
    return entries;
}

// An exception that is not a std::runtime_error passes through and fails the test. A call that
// wrongly succeeds yields "no error", which then shows up in the comparison.
std::string Message(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

TEST(ZWrapper, WritesUnderTheTemporaryNameUntilClosed) {
    // Declared before the writer, because locals are destroyed in reverse order and the folder has
    // to outlive the writer that uses it.
    qztest::TempDir dir;
    QZ64::ZWrapper writer("qz.v2k", 2);
    ASSERT_EQ(writer.CreateArchive(), 0);
    EXPECT_TRUE(fs::exists("qz.v2k.tmp"));
    EXPECT_FALSE(fs::exists("qz.v2k"));

    // 5000 equal bytes shrink greatly under deflate, so the compression method is checked on this
    // entry and not on the short ones, where compressing gains little or nothing.
    const std::string big(5000, 'z');
    EXPECT_TRUE(writer.AddFile("assets/textures/grass", Chars("OTEX bytes")));
    EXPECT_TRUE(writer.AddFile("version", Chars(big)));
    EXPECT_TRUE(writer.AddFile("empty", {}));
    EXPECT_TRUE(fs::exists("qz.v2k.tmp"));
    EXPECT_FALSE(fs::exists("qz.v2k"));

    ASSERT_EQ(writer.Close(), 0);
    EXPECT_FALSE(fs::exists("qz.v2k.tmp"));
    ASSERT_TRUE(fs::exists("qz.v2k"));

    const auto entries = ReadZip("qz.v2k");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries.at("assets/textures/grass").bytes, "OTEX bytes");
    EXPECT_EQ(entries.at("version").bytes, big);
    EXPECT_EQ(entries.at("version").method, ZIP_CM_DEFLATE);
    EXPECT_EQ(entries.at("empty").bytes, "");
}

TEST(ZWrapper, UnzipListsWhatWasWritten) {
    // The shell's own lookup returns non-zero when the tool is absent. The test is then skipped,
    // since that says nothing about the writer.
    if (std::system("command -v unzip > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "unzip is not installed";
    }
    qztest::TempDir dir;
    {
        // The inner scope destroys the writer before another process opens the archive.
        QZ64::ZWrapper writer("list.v2k", 2);
        writer.CreateArchive();
        writer.AddFile("assets/a", Chars("first"));
        writer.AddFile("assets/sub/b", Chars("second"));
        writer.Close();
    }
    ASSERT_EQ(std::system("unzip -l list.v2k > listing.txt 2>&1"), 0);
    const std::string listing = qztest::ReadFile("listing.txt");
    EXPECT_NE(listing.find("assets/a"), std::string::npos) << listing;
    EXPECT_NE(listing.find("assets/sub/b"), std::string::npos) << listing;
    // The summary line counts two entries, so the folders "assets" and "assets/sub" did not get
    // entries of their own.
    EXPECT_NE(listing.find("2 files"), std::string::npos) << listing;
    // The -t option unpacks each entry in memory and compares its checksum, which the listing
    // above does not do.
    EXPECT_EQ(std::system("unzip -tq list.v2k > /dev/null 2>&1"), 0);
}

// The second AddFile neither fails nor adds a twin: one "version" entry remains, with the bytes
// given last.
TEST(ZWrapper, ALaterEntryOfTheSameNameReplacesTheEarlierOne) {
    qztest::TempDir dir;
    QZ64::ZWrapper writer("qz.v2k", 2);
    writer.CreateArchive();
    writer.AddFile("version", Chars("old"));
    writer.AddFile("version", Chars("new"));
    writer.Close();
    const auto entries = ReadZip("qz.v2k");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.at("version").bytes, "new");
}

TEST(ZWrapper, CloseReplacesAnEarlierArchive) {
    qztest::TempDir dir;
    // This text is no zip file, so the later ReadZip can succeed only if Close replaced the file
    // as a whole instead of opening and extending it.
    qztest::WriteFile("qz.v2k", "an older archive");
    QZ64::ZWrapper writer("qz.v2k", 2);
    writer.CreateArchive();
    writer.AddFile("version", Chars("1"));
    ASSERT_EQ(writer.Close(), 0);
    EXPECT_EQ(ReadZip("qz.v2k").at("version").bytes, "1");
}

// libzip's zip_close leaves no file behind for an archive without entries, so the empty case needs
// a check of its own.
TEST(ZWrapper, AnArchiveWithoutEntriesIsStillWritten) {
    qztest::TempDir dir;
    QZ64::ZWrapper writer("empty.v2k", 2);
    writer.CreateArchive();
    ASSERT_EQ(writer.Close(), 0);
    EXPECT_FALSE(fs::exists("empty.v2k.tmp"));
    ASSERT_TRUE(fs::exists("empty.v2k"));
    // A failed open would also give an empty map, but ReadZip records that as a failure itself, so
    // the two cases stay apart.
    EXPECT_TRUE(ReadZip("empty.v2k").empty());
}

// The writer is not open in two states, before CreateArchive and after Close, and both must behave
// alike. AddFile reports this by throwing and Close by returning -1. The second Close must also
// leave the finished archive in place.
TEST(ZWrapper, RefusesEntriesWhenNotOpen) {
    qztest::TempDir dir;
    QZ64::ZWrapper writer("qz.v2k", 2);
    EXPECT_EQ(Message([&] { writer.AddFile("assets/x", Chars("x")); }),
              "[ZWrapper] Cannot add 'assets/x': the archive is not open");
    EXPECT_EQ(writer.Close(), -1);

    writer.CreateArchive();
    writer.AddFile("a", Chars("a"));
    ASSERT_EQ(writer.Close(), 0);
    EXPECT_EQ(Message([&] { writer.AddFile("b", Chars("b")); }), "[ZWrapper] Cannot add 'b': the archive is not open");
    EXPECT_EQ(writer.Close(), -1);
    EXPECT_TRUE(fs::exists("qz.v2k"));
}

TEST(ZWrapper, DestroyedBeforeCloseLeavesNoFile) {
    qztest::TempDir dir;
    {
        QZ64::ZWrapper writer("qz.v2k", 2);
        writer.CreateArchive();
        writer.AddFile("a", Chars("a"));
    }
    // An empty folder rules out both the temporary file and the final one: an unfinished archive
    // is dropped, not completed by the destructor.
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// Missing parent folders are not created. The failure arrives as an exception and not as a
// non-zero result, and it names the temporary file, because that is the one being opened.
TEST(ZWrapper, CannotOpenWhereNoFileCanBeMade) {
    qztest::TempDir dir;
    QZ64::ZWrapper writer("missing/folder/qz.v2k", 2);
    EXPECT_EQ(Message([&] { writer.CreateArchive(); }),
              "[ZWrapper] Could not open 'missing/folder/qz.v2k.tmp' for writing");
}

TEST(ZWrapper, DebugRunsCopyEveryEntryBelowDebug) {
    qztest::TempDir dir;
    qztest::FakeDriverState state;
    // Set before any entry is added, so that both entries are copied. The copies come on top of
    // the archive entries and do not replace them, as the final count of 2 shows.
    state.debug = true;
    qztest::LogCapture log;
    QZ64::ZWrapper writer("qz.v2k", 2);
    writer.CreateArchive();
    writer.AddFile("assets/models/bear", Chars("QZMO"));
    writer.AddFile("top", Chars("T"));
    writer.Close();

    EXPECT_EQ(qztest::ReadFile("debug/assets/models/bear"), "QZMO");
    EXPECT_EQ(qztest::ReadFile("debug/top"), "T");
    EXPECT_EQ(log.CountContaining(spdlog::level::info, "Creating debug file: debug/assets/models/bear"), 1u);
    EXPECT_EQ(ReadZip("qz.v2k").size(), 2u);
}

TEST(ZWrapper, DebugCopiesNeverLeaveTheDebugFolder) {
    qztest::TempDir dir;
    fs::create_directory("inner");
    // One folder deeper, so that an escape still lands inside the temporary folder where it can be
    // seen: from "inner", "debug/../../escaped" resolves to "escaped" beside "inner".
    fs::current_path("inner");
    qztest::FakeDriverState state;
    state.debug = true;
    qztest::LogCapture log;
    {
        QZ64::ZWrapper writer("qz.v2k", 2);
        writer.CreateArchive();
        writer.AddFile("../../escaped", Chars("x"));
        // Joining a folder with an absolute path through std::filesystem discards the folder, so
        // this name would escape without any "..".
        writer.AddFile("/abs/escaped", Chars("x"));
        writer.Close();
        // Only the debug copy is refused; both entries still go into the archive under their given
        // names.
        EXPECT_EQ(ReadZip("qz.v2k").size(), 2u);
    }
    // The checks below are relative to the outer folder, so the working directory has to move back
    // first.
    fs::current_path(dir.Path());
    EXPECT_FALSE(fs::exists("escaped"));
    EXPECT_FALSE(fs::exists("inner/escaped"));
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "refused"), 2u);
}

// Four threads add 25 distinct names each, so a lost entry shows as a count below 100. The name
// doubles as the content, which would reveal bytes stored under the wrong entry.
TEST(ZWrapper, EntriesMayBeAddedFromSeveralThreads) {
    qztest::TempDir dir;
    QZ64::ZWrapper writer("qz.v2k", 2);
    writer.CreateArchive();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++) {
        // The index is captured by value because the loop changes it while the threads run; the
        // writer is shared by reference.
        threads.emplace_back([&writer, t] {
            for (int i = 0; i < 25; i++) {
                const std::string name = "t" + std::to_string(t) + "/" + std::to_string(i);
                writer.AddFile(name, Chars(name));
            }
        });
    }
    // All additions must have ended before Close, since a late AddFile would throw inside its
    // thread and end the program.
    for (auto& thread : threads) {
        thread.join();
    }
    writer.Close();
    const auto entries = ReadZip("qz.v2k");
    ASSERT_EQ(entries.size(), 100u);
    EXPECT_EQ(entries.at("t3/24").bytes, "t3/24");
}

// A writer of "qz.v2k" whose write progress is noted.
struct ProgressWriter {
    ProgressWriter() {
        // The callback keeps a pointer to this object, so a ProgressWriter must stay where it was
        // built and not be copied or moved.
        writer.SetWriteProgress([this](uint64_t written, uint64_t total) { reports.emplace_back(written, total); });
        writer.CreateArchive();
    }

    // Members are built in this order and destroyed in reverse, so the folder exists before the
    // writer and is removed after it.
    qztest::TempDir dir;
    QZ64::ZWrapper writer { "qz.v2k", 2 };
    std::vector<std::pair<uint64_t, uint64_t>> reports;
};

TEST(ZWrapper, ClosingTellsEveryEntryWrittenInOrder) {
    ProgressWriter archive;
    constexpr uint64_t kEntries = 40;
    for (uint64_t i = 0; i < kEntries; i++) {
        // Sizes grow from 100 bytes to 2050 for the last entry, and the letter starts again at 'a'
        // for entry 26, so the entries differ in length.
        archive.writer.AddFile("entry" + std::to_string(i),
                               Chars(std::string(100 + i * 50, static_cast<char>('a' + i % 26))));
    }
    EXPECT_TRUE(archive.reports.empty()) << "nothing is written before Close";
    ASSERT_EQ(archive.writer.Close(), 0);

    const auto& reports = archive.reports;
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), std::make_pair(uint64_t { 0 }, kEntries));
    EXPECT_EQ(reports.back(), std::make_pair(kEntries, kEntries));
    // With a fixed total of 40 and strictly rising counts from 0 to 40, there can be at most 41
    // reports. The check after the loop asks for at least 21, which leaves room for steps that
    // cover more than one entry.
    for (size_t i = 1; i < reports.size(); i++) {
        EXPECT_EQ(reports[i].second, kEntries);
        EXPECT_GT(reports[i].first, reports[i - 1].first) << "each report counts more entries";
    }
    // The entries are told as they are written, not all at once at the end.
    EXPECT_GT(reports.size(), kEntries / 2);
}

// The first and the last report coincide when the total is 0, and exactly one must arrive, so a
// listener still hears that the work is done.
TEST(ZWrapper, ClosingAnArchiveWithoutEntriesTellsNoneOfNone) {
    ProgressWriter archive;
    ASSERT_EQ(archive.writer.Close(), 0);
    EXPECT_EQ(archive.reports, (std::vector<std::pair<uint64_t, uint64_t>> { { 0, 0 } }));
}

// Construction succeeds and the failure comes at the first operation. Close throws here as well,
// unlike the zip writer's Close, which returns -1 when nothing is open.
TEST(SWrapper, EveryOperationFails) {
    QZ64::SWrapper writer("qz.vrk");
    EXPECT_EQ(Message([&] { writer.CreateArchive(); }), "StormLib is not enabled. Cannot create archive");
    EXPECT_EQ(Message([&] { writer.AddFile("a", Chars("a")); }), "StormLib is not enabled. Cannot create file");
    EXPECT_EQ(Message([&] { writer.Close(); }), "StormLib is not enabled. Cannot close archive");
}

TEST(ListDirectoryRecursive, ListsBothFoldersOnceInOrder) {
    qztest::TempDir dir;
    qztest::WriteFile("assets/b.yml", "");
    qztest::WriteFile("assets/common/a.yml", "");
    qztest::WriteFile("assets/a.yml", "");
    qztest::WriteFile("extra/z.yml", "");

    // An empty second folder adds nothing. The result contains subfolders as well as files but not
    // the root itself, and it is sorted although the files were made in another order.
    const std::vector<fs::path> alone = QZ64::ListDirectoryRecursive("assets", "");
    EXPECT_EQ(alone,
              (std::vector<fs::path> { "assets/a.yml", "assets/b.yml", "assets/common", "assets/common/a.yml" }));

    // The second folder lies inside the first, so its file is reached twice but must be listed
    // once.
    const std::vector<fs::path> nested = QZ64::ListDirectoryRecursive("assets", "assets/common");
    EXPECT_EQ(nested, alone);

    const std::vector<fs::path> both = QZ64::ListDirectoryRecursive("assets", "extra");
    // Four paths from "assets" and one from "extra"; the order holds across both folders, which
    // puts "extra/z.yml" last.
    EXPECT_EQ(both.size(), 5u);
    EXPECT_TRUE(std::is_sorted(both.begin(), both.end()));
    EXPECT_EQ(both.back(), fs::path("extra/z.yml"));

    EXPECT_THROW(QZ64::ListDirectoryRecursive("nowhere", ""), fs::filesystem_error);
}

} // namespace

namespace {

// The finished archive is forced to the disk before it takes its name: after the
// move, "qz.v2k" holds every entry even across a power loss.
TEST(ZWrapper, TheArchiveIsOnTheDiskBeforeItsMove) {
    qztest::TempDir dir;
    qztest::LogCapture log;
    QZ64::ZWrapper writer("qz.v2k", 2);
    writer.CreateArchive();
    writer.AddFile("top", std::vector<char> { 'T' });
    writer.Close();
    // Whether bytes have reached the disk cannot be seen through the file system, so the log line
    // stands in as the evidence; the checks after it show only that the move took place.
    EXPECT_TRUE(log.Has(spdlog::level::info, "[ZWrapper] 'qz.v2k.tmp' is on the disk as 'qz.v2k'")) << log.Text();
    EXPECT_FALSE(std::filesystem::exists("qz.v2k.tmp"));
    EXPECT_TRUE(std::filesystem::exists("qz.v2k"));
}

} // namespace

}  // namespace archive_writer_test
