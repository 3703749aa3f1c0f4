// One budget over every archive loaded: many archives under every cap of one archive
// still add up, and the one that would pass a total is refused with one line naming
// it while those before and after it that fit load.
#include "corran/resource/archive/ArchiveBudget.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/resource/archive/FolderArchive.h"
#include "corran/resource/archive/V2kArchive.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"

#include <gtest/gtest.h>

namespace archive_budget_test {

namespace {

using Corran::ArchiveBudget;
using Corran::ArchiveTotals;
using spdlog::level::err;

// The limits in order are 4 archives, 5 entries, 1000 bytes of listing and 100 bytes of version
// and manifest. They are small enough for a few tiny archives to reach them.
constexpr ArchiveTotals kLimits { 4, 5, 1000, 100 };

// Compares all four totals but yields only a bool, so a failing EXPECT_TRUE shows no numbers
// unless the caller streams them.
bool SameTotals(const ArchiveTotals& a, const ArchiveTotals& b) {
    return a.archives == b.archives && a.entries == b.entries && a.listingBytes == b.listingBytes &&
           a.descriptionBytes == b.descriptionBytes;
}

// Each case starts with 1 held in all four totals and asks for exactly the limit in one of them,
// for example 1 + 5 = 6 entries against 5. The zeros elsewhere make sure that only the named total
// can cause the refusal.
TEST(ArchiveBudget, EachTotalIsHeldToItsLimit) {
    const struct {
        ArchiveTotals share;
        const char* reason;
    } cases[] = {
        { { 4, 0, 0, 0 }, "its 4 archive would pass the 4 that the open archives may hold together (1 held)" },
        { { 0, 5, 0, 0 }, "its 5 entries would pass the 5 that the open archives may hold together (1 held)" },
        { { 0, 0, 1000, 0 },
          "its 1000 bytes of listing would pass the 1000 that the open archives may hold together (1 held)" },
        { { 0, 0, 0, 100 },
          "its 100 bytes of version and manifest would pass the 100 that the open archives may hold together (1 "
          "held)" },
        // A share larger than any limit does not wrap the sum.
        { { 0, UINT64_MAX, 0, 0 },
          "its 18446744073709551615 entries would pass the 5 that the open archives may hold together (1 held)" },
    };
    for (const auto& entry : cases) {
        // A fresh budget for each case keeps one case's holdings out of the next.
        ArchiveBudget budget(kLimits);
        std::string reason;
        ASSERT_TRUE(budget.Take({ 1, 1, 1, 1 }, reason));
        EXPECT_FALSE(budget.Take(entry.share, reason));
        EXPECT_EQ(reason, entry.reason);
        // A refused Take must leave all four totals as they were, not only the one that was
        // exceeded.
        EXPECT_TRUE(SameTotals(budget.Held(), { 1, 1, 1, 1 })) << entry.reason;
        // What is left is still there to take.
        EXPECT_TRUE(budget.Take({ 3, 4, 999, 99 }, reason)) << reason;
        // The two successful takes add up to exactly the limits, which also shows that reaching a
        // limit is allowed. Giving back that sum must bring every total to zero.
        budget.Give({ 4, 5, 1000, 100 });
        EXPECT_TRUE(SameTotals(budget.Held(), {}));
    }
}

class ArchiveBudgetTest : public testing::Test {
  protected:
    // Writes a zip with entries e0, e1 and so on, each holding one byte. With up to ten entries a
    // name is two bytes long, which the listing totals below rely on. A count of 0 writes a zip
    // without entries.
    static void WriteEntries(const std::string& path, int count) {
        std::vector<qztest::ZipEntry> entries;
        for (int i = 0; i < count; i++) {
            entries.push_back({ "e" + std::to_string(i), "x", ZIP_CM_STORE });
        }
        qztest::WriteZip(path, entries);
    }

    qztest::TempDir dir;
    qztest::LogCapture log;
};

TEST_F(ArchiveBudgetTest, TheArchiveThatWouldPassATotalIsRefusedAndLaterOnesThatFitLoad) {
    // Walked through, a.zip takes 3 entries, b.zip would make 3 + 3 = 6 and is refused, and c.zip
    // makes 3 + 2 = 5, which just fits. Had b.zip's share been kept after its refusal, c.zip would
    // fail.
    Corran::ArchiveManager manager(kLimits);
    WriteEntries("a.zip", 3);
    WriteEntries("b.zip", 3);
    WriteEntries("c.zip", 2);
    EXPECT_NE(manager.AddArchive("a.zip"), nullptr);
    EXPECT_EQ(manager.AddArchive("b.zip"), nullptr);
    EXPECT_NE(manager.AddArchive("c.zip"), nullptr);
    // The empty search text matches any message, so this counts all error lines and allows just
    // the one for b.zip.
    EXPECT_EQ(log.CountContaining(err, ""), 1u) << log.Text();
    EXPECT_TRUE(log.Has(err, "Refusing archive b.zip: its 3 entries would pass the 5 that the open archives may hold "
                             "together (3 held)"))
        << log.Text();
    EXPECT_EQ(manager.GetArchives()->size(), 2u);
    EXPECT_EQ(manager.GetBudget()->Held().entries, 5u);
    EXPECT_EQ(manager.GetBudget()->Held().archives, 2u);

    // A folder takes its files and their names' bytes.
    qztest::WriteFile("loose/one", "1");
    // The 5 entries held leave no room for even a single file, although only 2 of the 4 archives
    // are used.
    EXPECT_EQ(manager.AddArchive("loose"), nullptr);
    EXPECT_TRUE(log.Has(err, "Refusing archive loose: its 1 entries would pass the 5 that the open archives may hold "
                             "together (5 held)"))
        << log.Text();
}

TEST_F(ArchiveBudgetTest, ListingBytesAndArchivesAddUpAcrossArchives) {
    // A listing costs 46 bytes for each entry, the fixed part of a zip central directory record,
    // plus its name. So long.zip takes 146, and the 166 of longer.zip would make 312 against 200.
    Corran::ArchiveManager manager({ 2, 100, 200, 100 });
    qztest::WriteZip("long.zip", { { std::string(100, 'n'), "x" } });
    qztest::WriteZip("longer.zip", { { std::string(120, 'n'), "x" } });
    qztest::WriteZip("empty.zip", {});
    EXPECT_NE(manager.AddArchive("long.zip"), nullptr);
    EXPECT_EQ(manager.AddArchive("longer.zip"), nullptr);
    EXPECT_TRUE(log.Contains("Refusing archive longer.zip: its 166 bytes of listing would pass the 200")) << log.Text();
    // An archive without entries still counts as one archive, so the first empty.zip fills the
    // limit of 2 and the second passes it.
    EXPECT_NE(manager.AddArchive("empty.zip"), nullptr);
    EXPECT_EQ(manager.AddArchive("empty.zip"), nullptr);
    EXPECT_TRUE(log.Contains("Refusing archive empty.zip: its 1 archive would pass the 2")) << log.Text();
}

TEST_F(ArchiveBudgetTest, VersionAndManifestBytesAddUpAcrossArchives) {
    Corran::ArchiveManager manager(kLimits);
    // The text is 10 + 40 + 2 = 52 bytes. The second archive adds a version entry of 5 bytes for a
    // share of 57, and 52 + 57 = 109 passes the limit of 100.
    const std::string manifest = R"({"name": ")" + std::string(40, 'm') + R"("})";
    qztest::WriteZip("m1.zip", { { "manifest.json", manifest } });
    qztest::WriteZip("m2.zip", { { "manifest.json", manifest }, { "version", qztest::VersionEntry(1, 7) } });
    EXPECT_NE(manager.AddArchive("m1.zip"), nullptr);
    EXPECT_EQ(manager.AddArchive("m2.zip"), nullptr);
    EXPECT_TRUE(log.Has(err, "Refusing archive m2.zip: its 57 bytes of version and manifest would pass the 100 that "
                             "the open archives may hold together (52 held)"))
        << log.Text();
    EXPECT_EQ(manager.GetBudget()->Held().descriptionBytes, 52u);
}

// Only the archives alive count: one refused or dropped gives its share back.
TEST_F(ArchiveBudgetTest, AnArchiveGivesItsShareBackWhenItGoes) {
    // The test keeps its own reference to the budget so that the totals can still be read after
    // both archives are gone.
    auto budget = std::make_shared<ArchiveBudget>(kLimits);
    WriteEntries("a.zip", 3);
    qztest::WriteFile("folder/x", "1");
    qztest::WriteFile("folder/yy", "2");
    {
        auto zip = std::make_shared<Corran::V2kArchive>("a.zip");
        zip->SetBudget(budget);
        zip->Load();
        ASSERT_TRUE(zip->IsLoaded());
        auto folder = std::make_shared<Corran::FolderArchive>("folder");
        folder->SetBudget(budget);
        folder->Load();
        ASSERT_TRUE(folder->IsLoaded());
        // The zip lists 3 records of 46 bytes with 6 bytes of names, and the folder adds only its
        // names, 1 + 2 bytes, for 147 in all. The 5 entries meet the limit exactly.
        EXPECT_TRUE(SameTotals(budget->Held(), { 2, 5, 3 * 46 + 6 + 3, 0 })) << budget->Held().listingBytes;
    }
    EXPECT_TRUE(SameTotals(budget->Held(), {}));
}

// An archive opened under one budget and loaded by the manager moves what it holds
// into the manager's budget, counted there once, or is refused with one line when it
// does not fit there, and listed no second time either way.
TEST_F(ArchiveBudgetTest, AnArchiveOpenedElsewhereMovesItsShareIntoTheManagersBudget) {
    // With nothing held the 3 entries of a.zip fit into the manager's 5. With 3 held already they
    // would make 6.
    const struct {
        const char* name;
        int managerEntriesHeld;
        bool loads;
    } cases[] = { { "fits", 0, true }, { "does not fit", 3, false } };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Corran::ArchiveManager manager(kLimits);
        WriteEntries("held.zip", test.managerEntriesHeld);
        if (test.managerEntriesHeld > 0) {
            ASSERT_NE(manager.AddArchive("held.zip"), nullptr);
        }
        const ArchiveTotals before = manager.GetBudget()->Held();
        auto first = std::make_shared<ArchiveBudget>(kLimits);
        WriteEntries("a.zip", 3);
        auto zip = std::make_shared<Corran::V2kArchive>("a.zip");
        zip->SetBudget(first);
        // Opening alone already takes the share from the first budget, before any manager knows
        // the archive.
        ASSERT_TRUE(zip->Open());
        const ArchiveTotals share = first->Held();
        ASSERT_EQ(share.entries, 3u);
        // The directory no longer lists: only the listing made at Open can serve.
        std::string bytes = qztest::ReadFile("a.zip");
        // The signature replaced is that of the first central directory record. Any second attempt
        // to list the file would therefore fail, and the case that loads would not pass.
        bytes.replace(bytes.find("PK\x01\x02"), 4, "XXXX");
        qztest::WriteFile("a.zip", bytes);

        const auto added = manager.LoadArchive(zip);
        EXPECT_EQ(added != nullptr, test.loads);
        const ArchiveTotals held = manager.GetBudget()->Held();
        if (test.loads) {
            EXPECT_TRUE(SameTotals(first->Held(), {}));
            EXPECT_TRUE(SameTotals(held, { before.archives + share.archives, before.entries + share.entries,
                                           before.listingBytes + share.listingBytes, 0 }));
            EXPECT_TRUE(manager.HasFile("e0"));
        } else {
            // A refused move leaves the share with the budget that had it, and the manager's
            // totals untouched.
            EXPECT_TRUE(SameTotals(first->Held(), share));
            EXPECT_TRUE(SameTotals(held, before));
            EXPECT_EQ(log.CountContaining(err, "Refusing archive a.zip: its 3 entries would pass the 5 that the open "
                                               "archives may hold together (3 held)"),
                      1u)
                << log.Text();
        }
        zip.reset();
    }
}

} // namespace

}  // namespace archive_budget_test
