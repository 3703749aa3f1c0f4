// The game extractor: loading ROMs, the byte-order refusal, the archive a run writes,
// the progress sizing and the custom-code question.
#include "Extractor/GameExtractor.h"
#include "Companion.h"
#include "Romhack/KnownHacks.h"
#include "corran/utils/StopRequest.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/SyntheticRom.h"
#include "support/TempDir.h"
#include "support/TemporaryNames.h"
#include "support/WaitUntil.h"
#include "support/ZipFixture.h"

#include <fstream>
#include <future>
#include <gtest/gtest.h>

namespace game_extractor_test {

namespace {

// Runs the extractor on a synthetic ROM in a fresh directory and checks what each run leaves
// behind. A test writes an installation, loads the image and calls Generate. The outcome is spread
// over the return value, the files on disk, the log and global variables such as
// ExtractionErrorText and ExtractionStep. A replaceable custom-code scanner lets tests look into
// the middle of a run or force the question to the user. The last tests skip the run and hand scan
// results straight to the function that decides whether to ask.
std::string ImageText(const std::vector<uint8_t>& image) {
    return std::string(image.begin(), image.end());
}

// An installation in a fresh working directory: "config.yml" beside the "assets"
// folder that holds the asset descriptions, and the synthetic ROM as "rom.z64".
class GameExtraction : public testing::Test {
  protected:
    // These globals outlive a test, and a successful run does not clear the error text, so a
    // message from an earlier test would otherwise still be there.
    GameExtraction() {
        ExtractionErrorText.Set("");
        LastArchivePath.Set("");
        ExtractionStep = 0;
    }
    // The scanner is set on the class, not on one extractor, and the lambdas used here hold
    // references into the running test. Without this a later test would call one of them.
    ~GameExtraction() override { GameExtractor::SetCustomCodeScanner(nullptr); }

    void WriteInstall(const std::string& assets = "blob: {type: BLOB, offset: 0x1000, size: 4}\n") {
        YAML::Node config = rom.Config();
        // The configuration is found by the SHA-1 of the ROM, so a test that changes a byte of the
        // image no longer matches this entry.
        config[rom.Sha1()]["path"] = "assets";
        qztest::WriteFile("config.yml", YAML::Dump(config));
        qztest::WriteFile("assets/main.yaml", assets);
    }
    void LoadRom(const std::vector<uint8_t>& image) {
        qztest::WriteFile("rom.z64", ImageText(image));
        // ASSERT_TRUE needs a function that returns void, and a failure leaves this helper, not
        // the test that called it.
        ASSERT_TRUE(extractor.LoadRomFromPath("rom.z64"));
    }
    bool Generate() { return extractor.GenerateVRK(current, total, "qz"); }
    // The total the sizing reached: the run itself later sets it to what it parsed.
    uint64_t SizedTotal() {
        uint64_t sized = 0;
        // The scanner is called after the sizing and before the assets are parsed, which is the
        // moment when total holds the sized value. The empty scan it returns raises no question,
        // so the run goes on.
        GameExtractor::SetCustomCodeScanner([&](const std::vector<uint8_t>&) {
            sized = total.load();
            return CustomCodeScan {};
        });
        Generate();
        return sized;
    }

    // Comes first so that the directory exists before the other members are built and goes away
    // after them.
    qztest::TempDir dir;
    qztest::LogCapture log;
    qztest::SyntheticRom rom;
    GameExtractor extractor;
    std::atomic<uint64_t> current { 0 };
    std::atomic<uint64_t> total { 0 };
};

TEST_F(GameExtraction, TheArchiveCarriesThePortVersionAndTheRomsByteOrderAndCrc) {
    WriteInstall();
    LoadRom(rom.Image());
    ASSERT_TRUE(Generate()) << ExtractionErrorText.Get() << log.Text();

    const auto entries = qztest::ReadZipByName("test.v2k");
    // The length is given because the text starts with a zero byte, and a plain literal would end
    // there.
    EXPECT_EQ(entries.at("portVersion"), std::string("\x00\x01\x00\x02\x00\x02", 6));
    EXPECT_EQ(entries.at("version"), std::string("\x01\x1A\x2B\x3C\x4D", 5));
    EXPECT_EQ(std::filesystem::path(LastArchivePath.Get()), std::filesystem::path("./test.v2k"));
    // The archive is written under a temporary name beside its final one, and a finished run must
    // not leave that name behind.
    EXPECT_FALSE(std::filesystem::exists("test.v2k.tmp"));
    EXPECT_EQ(ExtractionStep, 0);
    EXPECT_EQ(QZ64::Companion::Instance, nullptr);
    EXPECT_EQ(ExtractionErrorText.Get(), "");
}

TEST_F(GameExtraction, AFileLargerThanAnyKnownRomIsRefusedUnread) {
    { std::ofstream("huge.z64"); }
    // Sets the length to 1 TiB without writing data. On file systems with sparse files this takes
    // almost no space, while reading it into memory would be hopeless.
    std::filesystem::resize_file("huge.z64", uint64_t { 1 } << 40);
    EXPECT_FALSE(extractor.LoadRomFromPath("huge.z64"));
    EXPECT_FALSE(extractor.RunStandalone("huge.z64"));
    EXPECT_TRUE(extractor.GetRomBytes().empty());
    // Both entry points refuse the file, and each logs the reason once.
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "more than the largest known ROM"), 2u) << log.Text();
}

struct WrongOrder {
    const char* name;
    uint8_t firstByte;
};

class ByteOrderRefusal : public GameExtraction, public testing::WithParamInterface<WrongOrder> {};

TEST_P(ByteOrderRefusal, EndsTheRunBeforeAnythingIsWritten) {
    WriteInstall();
    qztest::WriteFile("test.v2k", "earlier archive");
    std::vector<uint8_t> image = rom.Image();
    // Changing the first byte is enough for the refusal. It also changes the SHA-1, so no
    // configuration fits any more, yet the error names the byte order: that check comes before the
    // lookup.
    image[0] = GetParam().firstByte;
    // Loading still succeeds; the refusal comes from Generate.
    LoadRom(image);
    bool scanned = false;
    GameExtractor::SetCustomCodeScanner([&](const std::vector<uint8_t>&) {
        scanned = true;
        return CustomCodeScan {};
    });

    EXPECT_FALSE(Generate());
    EXPECT_EQ(ExtractionErrorText.Get(), "This ROM is a byte-swapped (.v64) or little-endian (.q64) dump. Convert "
                                         "it to .z64 and try again.");
    EXPECT_EQ(ExtractionStep, 0);
    EXPECT_FALSE(scanned);
    EXPECT_EQ(qztest::ReadFile("test.v2k"), "earlier archive");
    // The dump on disk is left in its own byte order, not converted in place.
    EXPECT_EQ(qztest::ReadFile("rom.z64"), ImageText(image));
    EXPECT_FALSE(std::filesystem::exists("kindrel.hash.yml"));
}

INSTANTIATE_TEST_SUITE_P(Dumps, ByteOrderRefusal,
                         testing::Values(WrongOrder { "ByteSwapped", 0x37 }, WrongOrder { "LittleEndian", 0x40 }),
                         [](const testing::TestParamInfo<WrongOrder>& info) { return std::string(info.param.name); });

TEST_F(GameExtraction, AFailedRunLeavesTheEarlierArchiveAsItWas) {
    // The brace is never closed, so the YAML parser throws while the run reads the description.
    WriteInstall("blob: {type: BLOB, offset: 0x1000\n");
    qztest::WriteFile("test.v2k", "earlier archive");
    LoadRom(rom.Image());

    EXPECT_FALSE(Generate());
    EXPECT_NE(ExtractionErrorText.Get(), "");
    EXPECT_TRUE(log.HasPrefix(spdlog::level::err, "Failed to process V2K: ")) << log.Text();
    // The earlier archive keeps its bytes because a run writes to the temporary name and replaces
    // the old file at the end.
    EXPECT_EQ(qztest::ReadFile("test.v2k"), "earlier archive");
    EXPECT_FALSE(std::filesystem::exists("test.v2k.tmp"));
    EXPECT_EQ(ExtractionStep, 0);
    EXPECT_EQ(QZ64::Companion::Instance, nullptr);
    EXPECT_EQ(LastArchivePath.Get(), "");
}

TEST_F(GameExtraction, ARunFailingAfterItsLastAssetStillLeavesTheEarlierArchive) {
    WriteInstall();
    qztest::WriteFile("test.v2k", "earlier archive");
    // The change cache cannot be written: folders stand at all its temporary names.
    qztest::HoldTemporaryNames("kindrel.hash.yml");
    LoadRom(rom.Image());

    EXPECT_FALSE(Generate());
    // Shows that the run got under way, so the failure is not one of the checks made before it.
    EXPECT_TRUE(log.Contains("Starting Kindrel...")) << log.Text();
    EXPECT_EQ(qztest::ReadFile("test.v2k"), "earlier archive");
    EXPECT_FALSE(std::filesystem::exists("test.v2k.tmp"));
    EXPECT_EQ(LastArchivePath.Get(), "");
}

TEST_F(GameExtraction, AssetsLeftOutAreCountedForTheFrontEnd) {
    // The first symbol climbs out of the output folder and is left out, while the second is
    // extracted. One lost asset does not fail the run.
    WriteInstall("../../escape: {type: BLOB, offset: 0x1000, size: 4}\n"
                 "blob: {type: BLOB, offset: 0x1000, size: 4}\n");
    // A leftover count has to be replaced, not added to: the result is 1, not 8. The second run
    // then brings it back to 0.
    ExtractionFailedAssets = 7;
    LoadRom(rom.Image());
    ASSERT_TRUE(Generate()) << ExtractionErrorText.Get() << log.Text();
    EXPECT_EQ(ExtractionFailedAssets, 1u);
    EXPECT_TRUE(log.Has(spdlog::level::warn, "[GameExtractor] 1 assets could not be extracted; the log names each"))
        << log.Text();

    WriteInstall();
    ASSERT_TRUE(Generate());
    EXPECT_EQ(ExtractionFailedAssets, 0u);
}

TEST_F(GameExtraction, ASuccessfulRunReplacesTheEarlierArchive) {
    WriteInstall();
    qztest::WriteFile("test.v2k", "earlier archive");
    LoadRom(rom.Image());
    ASSERT_TRUE(Generate()) << log.Text();
    // The earlier file was plain text and no zip, so finding an entry proves that it was replaced.
    EXPECT_TRUE(qztest::ReadZipByName("test.v2k").contains("portVersion"));
}

TEST_F(GameExtraction, ARomWithoutConfigurationIsAFailureWithAReason) {
    WriteInstall();
    std::vector<uint8_t> image = rom.Image();
    // Flipping the last byte gives the image another SHA-1 but leaves its first bytes alone, so it
    // passes the byte-order check and fails at the configuration lookup.
    image.back() ^= 0xFF;
    LoadRom(image);

    EXPECT_FALSE(Generate());
    // The front end gets a general reason here; the log line below is the one that names the
    // missing configuration.
    EXPECT_EQ(ExtractionErrorText.Get(),
              "The extractor finished without writing an archive: this ROM may not be supported.");
    EXPECT_TRUE(log.HasPrefix(spdlog::level::err, "No config found for ")) << log.Text();
    EXPECT_EQ(LastArchivePath.Get(), "");
    EXPECT_EQ(QZ64::Companion::Instance, nullptr);
}

TEST_F(GameExtraction, AnEarlierErrorTextOutlivesASuccessfulRun) {
    WriteInstall();
    // A run neither clears nor overwrites the text when it succeeds, so a front end has to look at
    // the result before showing it.
    ExtractionErrorText.Set("an older failure");
    LoadRom(rom.Image());
    ASSERT_TRUE(Generate());
    EXPECT_EQ(ExtractionErrorText.Get(), "an older failure");
}

TEST_F(GameExtraction, SizingCountsTopLevelNodesButNotTheFileConfiguration) {
    WriteInstall(":config:\n  segments: []\n"
                 "one: {type: BLOB, offset: 0x1000}\n"
                 "two: {type: BLOB, offset: 0x1004}\n");
    qztest::WriteFile("assets/hashes.yaml", "hashes: {1: a}\n");
    qztest::WriteFile("assets/nested/more.yml", "three: {type: BLOB, offset: 0x1008}\n");
    LoadRom(rom.Image());
    // main.yaml counts for "one" and "two", the nested .yml file for "three". The ":config" node
    // and hashes.yaml add nothing.
    EXPECT_EQ(SizedTotal(), 3u);
}

TEST_F(GameExtraction, SizingCountsTheSymbolsOfAnAssetTable) {
    // The type is matched whatever its case. "table" brings its three symbols itself, while
    // "listed" has none and takes two from its own entry in names.yml. A table counts by its
    // symbols, not as one more asset.
    WriteInstall("table: {type: qz64:asset_table, offset: 0x1000, names: names.yml,\n"
                 "        symbol_map: {1: a, 2: b, 3: c}}\n"
                 "listed: {type: QZ64:ASSET_TABLE, offset: 0x2000, names: names.yml}\n");
    qztest::WriteFile("assets/names.yml", "listed:\n  symbol_map: {1: x, 2: y}\n");
    LoadRom(rom.Image());
    // names.yml is itself an asset description file of one node.
    EXPECT_EQ(SizedTotal(), 3u + 2u + 1u);
}

TEST_F(GameExtraction, SizingWithoutConfigurationCountsNothing) {
    // There is no config.yml at all. The sizing takes that as nothing to count, not as an error
    // worth a warning.
    LoadRom(rom.Image());
    EXPECT_EQ(SizedTotal(), 0u);
    EXPECT_FALSE(log.Contains("Failed to count assets"));
}

TEST_F(GameExtraction, AnUnreadableDescriptionStopsTheSizingWithAWarning) {
    // The table points to a file that does not exist. The sizing gives up with a total of 0, but
    // the run still goes on to the scanner, as the total is only there to show progress.
    WriteInstall("table: {type: QZ64:ASSET_TABLE, offset: 0x1000, names: missing.yml}\n");
    LoadRom(rom.Image());
    EXPECT_EQ(SizedTotal(), 0u);
    EXPECT_TRUE(log.HasPrefix(spdlog::level::warn, "Failed to count assets: ")) << log.Text();
}

struct PromptAnswer {
    const char* name;
    int answer;
    bool extracted;
};

class CustomCodePrompt : public GameExtraction, public testing::WithParamInterface<PromptAnswer> {};

TEST_P(CustomCodePrompt, WaitsForTheUsersAnswer) {
    WriteInstall();
    LoadRom(rom.Image());
    GameExtractor::SetCustomCodeScanner([](const std::vector<uint8_t>&) {
        CustomCodeScan scan;
        scan.romClass = 2;
        return scan;
    });
    // A stale answer from an earlier question. The run must reset it to -1 before it asks, or it
    // would take the old value as the new answer.
    CustomCodePromptAnswer = 5;
    // Generate blocks until the question is answered, so it needs a thread of its own while this
    // one plays the user.
    auto run = std::async(std::launch::async, [&] { return Generate(); });

    // The UI thread's side of the handshake.
    const bool asked = qztest::WaitUntil([] { return CustomCodePromptRequested.exchange(false); });
    EXPECT_TRUE(CustomCodePromptPending);
    EXPECT_EQ(CustomCodePromptAnswer, -1);
    // The answer is stored before the pending flag falls. In the other order the run could see the
    // flag down and still read -1.
    CustomCodePromptAnswer = GetParam().answer;
    CustomCodePromptPending = false;
    // Checked after the answer is given. Leaving the test earlier would destroy the future, whose
    // destructor waits for the thread, and the run would still be waiting for its answer.
    ASSERT_TRUE(asked);

    // Waits for the run to end, so the checks on the archive and the log below do not race with
    // it.
    EXPECT_EQ(run.get(), GetParam().extracted);
    EXPECT_EQ(std::filesystem::exists("test.v2k"), GetParam().extracted);
    EXPECT_TRUE(log.Has(spdlog::level::warn, "[GameExtractor] Romhack ships custom code (rebuilt code overlay, "
                                             "non-QB build); prompting user before extraction."));
    if (!GetParam().extracted) {
        EXPECT_EQ(ExtractionErrorText.Get(), "Extraction cancelled by user (custom-code romhack warning).");
        EXPECT_TRUE(log.Has(spdlog::level::info, "[GameExtractor] User cancelled extraction at custom-code prompt."));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, CustomCodePrompt,
                         testing::Values(PromptAnswer { "Cancel", 0, false }, PromptAnswer { "Continue", 1, true }),
                         [](const testing::TestParamInfo<PromptAnswer>& info) { return std::string(info.param.name); });

// A termination signal while the question is open: nobody answers, and the run stops
// at once without an archive, as no user cancelled it.
TEST_F(GameExtraction, AStopWhileTheCustomCodeQuestionIsOpenEndsTheRunWithoutAnArchive) {
    WriteInstall();
    LoadRom(rom.Image());
    GameExtractor::SetCustomCodeScanner([](const std::vector<uint8_t>&) {
        CustomCodeScan scan;
        scan.romClass = 2;
        return scan;
    });
    auto run = std::async(std::launch::async, [&] { return Generate(); });
    ASSERT_TRUE(qztest::WaitUntil([] { return CustomCodePromptRequested.exchange(false); }));
    // Raised while the question is open, with the answer left alone. The run has to notice the
    // stop during its wait, or get() would never return.
    Corran::RequestStop();
    const bool extracted = run.get();
    // The request is global and stays up until it is cleared, so it would stop the runs of later
    // tests too. It is lowered after get(), when the run has seen it.
    Corran::ClearStopRequest();
    // Nobody answered, so the test takes the question back itself.
    CustomCodePromptPending = false;
    EXPECT_FALSE(extracted);
    EXPECT_FALSE(std::filesystem::exists("test.v2k"));
    // A stop has its own text, distinct from the one for a user who cancels.
    EXPECT_EQ(ExtractionErrorText.Get(), "The extraction was stopped before its end");
}

// A stop that came before the run leaves no archive and says why.
TEST_F(GameExtraction, ARunStoppedByATerminationSignalWritesNoArchive) {
    WriteInstall();
    LoadRom(rom.Image());
    Corran::RequestStop();
    const bool extracted = Generate();
    // Lowered before the checks, so that a failing one cannot leave the stop in force.
    Corran::ClearStopRequest();
    EXPECT_FALSE(extracted);
    EXPECT_FALSE(std::filesystem::exists("test.v2k"));
    EXPECT_FALSE(std::filesystem::exists("test.v2k.tmp"));
    EXPECT_EQ(ExtractionErrorText.Get(), "The extraction was stopped before its end");
}

// The flag tells whether the port carries the code of that hack. The function gets no count, so
// the null entry marks the end of the table.
const KnownHackEntry kTestHacks[] = {
    { "1111111111111111111111111111111111111111", "Ported Hack", true },
    { "2222222222222222222222222222222222222222", "Raw Hack", false },
    { nullptr, nullptr, false },
};

struct ReasonCase {
    const char* name;
    CustomCodeScan scan;
    std::string reason;
};

class CustomCodeReason : public testing::TestWithParam<ReasonCase> {};

TEST_P(CustomCodeReason, AsksOnlyForCodeThePortDoesNotCarry) {
    // A romClass of 2 gives the rebuilt reason even when the blob itself is ported; a romClass of
    // 1 alone gives none. Otherwise the digest decides: ported means no question, listed but not
    // ported means the injected reason. For a digest that is not in the table the second field
    // decides, with 1 passing quietly and 2 asking. An empty digest with 2 asks as well.
    EXPECT_EQ(GameExtractor_CustomCodeReason(GetParam().scan, kTestHacks), GetParam().reason);
}

const std::string kInjected = "injected MIPS code blob";
const std::string kRebuilt = "rebuilt code overlay, non-QB build";
// The first two digests repeat entries of kTestHacks and have to change together with them; the
// third must stay out of that table.
const std::string kPorted = "1111111111111111111111111111111111111111";
const std::string kRaw = "2222222222222222222222222222222222222222";
const std::string kUnknown = "3333333333333333333333333333333333333333";

INSTANTIATE_TEST_SUITE_P(
    Scans, CustomCodeReason,
    testing::Values(ReasonCase { "NoCode", {}, "" }, ReasonCase { "OversizedStandardBlob", { false, 0, "", 1 }, "" },
                    ReasonCase { "RebuiltOverlay", { false, 0, "", 2 }, kRebuilt },
                    ReasonCase { "KnownUnportedBlob", { true, 1, kRaw, 0 }, kInjected },
                    ReasonCase { "PortedBlob", { true, 2, kPorted, 0 }, "" },
                    ReasonCase { "PortedBlobInARebuiltOverlay", { true, 1, kPorted, 2 }, kRebuilt },
                    ReasonCase { "UnknownBlobAtTheKnownPlace", { true, 1, kUnknown, 0 }, "" },
                    ReasonCase { "UnknownHookedCode", { true, 2, kUnknown, 0 }, kInjected },
                    ReasonCase { "HookedCodeWithoutDigest", { true, 2, "", 0 }, kInjected }),
    [](const testing::TestParamInfo<ReasonCase>& info) { return std::string(info.param.name); });

TEST(CustomCodeReasonLog, APortedBlobIsNamed) {
    qztest::LogCapture log;
    EXPECT_EQ(GameExtractor_CustomCodeReason({ true, 2, kPorted, 0 }, kTestHacks), "");
    // An empty reason looks the same whether a blob was ported or none was found, and this log
    // line is what tells them apart.
    EXPECT_TRUE(log.Has(spdlog::level::info, "[GameExtractor] Custom code blob " + kPorted +
                                                 " is ported (Ported Hack); no warning needed."));
}

} // namespace

}  // namespace game_extractor_test
