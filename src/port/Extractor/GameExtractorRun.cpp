// GenerateVRK: one extraction of the loaded ROM into the game archive.
#include "Extractor/GameExtractor.h"

#include "Companion.h"
#include "EngineVersion.h"
#include "Romhack/KnownHacks.h"
#include "corran/Context.h"
#include "corran/utils/LogText.h"
#include "corran/utils/ReadWatch.h"
#include "corran/utils/StopRequest.h"
#include "factories/qz64/RomhackAnalysis.h"
#include "streams/BinaryWriter.h"

#include <chrono>
#include <memory>
#include <spdlog/spdlog.h>
#include <thread>

namespace {

// Goes to the user through Fail when ConfirmCustomCode answers false; the log gets a line of its
// own there.
constexpr const char* kCancelledError = "Extraction cancelled by user (custom-code romhack warning).";
// A run that ends without an archive (no configuration for the ROM, for instance)
// has logged its reason; the user is pointed there.
constexpr const char* kNoArchiveError =
    "The extractor finished without writing an archive: this ROM may not be supported.";
// The prompt wait sleeps this long between two looks at the answer, so an answer or a stop request
// is noticed after roughly 33 ms at the latest.
constexpr auto kPromptPollInterval = std::chrono::milliseconds(33);

CustomCodeScan ScanWithRomhackAnalysis(const std::vector<uint8_t>& rom) {
    CustomCodeScan scan;
    scan.found = QZ64::GetInjectedCodeSha1(rom, scan.kind, scan.sha1);
    scan.romClass = QZ64::ClassifyOversizedRom(rom);
    return scan;
}

// Guards sScanner, which one thread may replace while another starts a scan.
std::mutex sScannerMutex;
GameExtractor::CustomCodeScanner sScanner;

// Copies the scanner under the lock and calls the copy after letting go, so a long scan does not
// block SetCustomCodeScanner and a scanner that calls it does not deadlock. With no scanner set,
// the romhack analysis answers.
CustomCodeScan ScanForCustomCode(const std::vector<uint8_t>& rom) {
    GameExtractor::CustomCodeScanner scanner;
    {
        std::lock_guard lock(sScannerMutex);
        scanner = sScanner;
    }
    return scanner ? scanner(rom) : ScanWithRomhackAnalysis(rom);
}

// The table ends at an entry whose sha1 is null, and a null table counts as empty. The digests are
// compared exactly, so upper-case digits would not match lower-case ones.
const KnownHackEntry* FindKnownHack(const KnownHackEntry* hacks, const std::string& sha1) {
    for (const KnownHackEntry* hack = hacks; hack != nullptr && hack->sha1 != nullptr; hack++) {
        if (sha1 == hack->sha1) {
            return hack;
        }
    }
    return nullptr;
}

// The driver of the run in progress; Companion::Instance points at it. The mutex
// keeps it alive while another thread reads its status.
std::mutex sCompanionMutex;
std::unique_ptr<QZ64::Companion> sCompanion;

// Clears Instance before the driver is destroyed, so the pointer is not left on a dead object. The
// destructor runs with the mutex held: a status reader waits for it, and it must not itself ask
// for GameExtractor_RunStatusText. Without a driver the call changes nothing.
void ReleaseCompanion() {
    std::lock_guard lock(sCompanionMutex);
    QZ64::Companion::Instance = nullptr;
    sCompanion.reset();
}

// The port version every generated archive carries in its "portVersion" entry.
std::vector<char> PortVersionEntry() {
    QLN::BinaryWriter writer;
    // Big-endian on every host, in the order major, minor, patch; whoever reads the entry depends
    // on both.
    writer.SetEndianness(QLN::Big);
    writer.Write(kPortVersionMajor);
    writer.Write(kPortVersionMinor);
    writer.Write(kPortVersionPatch);
    return writer.ToVector();
}

// The text is stored before the step falls to 0, so a reader that sees the run end finds the
// reason in place. The result is false so that a caller can return the call itself.
bool Fail(const std::string& message) {
    ExtractionErrorText.Set(message);
    ExtractionStep = 0;
    return false;
}

} // namespace

// An empty answer means that no prompt is needed. A romClass of 2 asks by itself, even when the
// blob is listed as ported. Otherwise a found blob asks when it is listed but not ported, or when
// it is unlisted and of kind 2: an unlisted blob of kind 1 with romClass 0 gives "", the same blob
// with kind 2 gives "injected MIPS code blob".
std::string GameExtractor_CustomCodeReason(const CustomCodeScan& scan, const KnownHackEntry* hacks) {
    bool ask = scan.romClass == 2;
    if (scan.found) {
        // A blob without a digest is not looked up and is judged by its kind alone.
        const KnownHackEntry* hack = scan.sha1.empty() ? nullptr : FindKnownHack(hacks, scan.sha1);
        if (hack != nullptr && hack->ported) {
            SPDLOG_INFO("[GameExtractor] Custom code blob {} is ported ({}); no warning needed.", scan.sha1,
                        hack->name);
        } else if (hack != nullptr || scan.kind == 2) {
            ask = true;
        }
    }
    if (!ask) {
        return "";
    }
    return scan.romClass == 2 ? "rebuilt code overlay, non-QB build" : "injected MIPS code blob";
}

// The lock is held through GetStatusText, so the run cannot destroy the driver in the middle of
// the call. Between runs the text is empty.
std::string GameExtractor_RunStatusText() {
    std::lock_guard lock(sCompanionMutex);
    return sCompanion != nullptr ? sCompanion->GetStatusText() : std::string();
}

void GameExtractor::SetCustomCodeScanner(CustomCodeScanner scanner) {
    std::lock_guard lock(sScannerMutex);
    sScanner = std::move(scanner);
}

// Blocks the calling thread until another one stores an answer, so it must not run on the thread
// that serves the prompt. Only the answer 0 cancels; a wait ended by a stop leaves -1, which
// counts as going on.
bool GameExtractor::ConfirmCustomCode() const {
    const std::string reason = GameExtractor_CustomCodeReason(ScanForCustomCode(mRomBytes), KnownHacks);
    if (reason.empty()) {
        return true;
    }
    SPDLOG_WARN("[GameExtractor] Romhack ships custom code ({}); prompting user before extraction.", reason);
    // Reset before the flags go up: an answer given right after them would otherwise be
    // overwritten with -1 and the wait would go on.
    CustomCodePromptAnswer = -1;
    CustomCodePromptPending = true;
    CustomCodePromptRequested = true;
    // A stop ends the wait unanswered; the run then stops at its first step.
    while (CustomCodePromptAnswer == -1 && !Corran::IsStopRequested()) {
        std::this_thread::sleep_for(kPromptPollInterval);
    }
    if (CustomCodePromptAnswer == 0) {
        SPDLOG_INFO("[GameExtractor] User cancelled extraction at custom-code prompt.");
        return false;
    }
    return true;
}

// True only when an archive was written; its path is then in LastArchivePath. The driver is lent
// the addresses of both counters, so they must outlive the call.
bool GameExtractor::GenerateVRK(std::atomic<uint64_t>& current, std::atomic<uint64_t>& total,
                                const std::string& shortName) {
    if (HasOtherByteOrder()) {
        return Fail(kRomByteOrderError);
    }

    const std::filesystem::path sourceDirectory = GameExtractor_SourceDirectory();
    const std::string destination = Corran::Context::GetDefaultAppDirectory(shortName);
    // CountAssets adds to total and does not reset it, so a second run would otherwise start from
    // the first run's count.
    total = 0;
    ExtractionFailedAssets = 0;
    CountAssets(sourceDirectory, total);

    if (!ConfirmCustomCode()) {
        return Fail(kCancelledError);
    }

    const Corran::WatchedRead watched("the ROM " + Corran::EscapeForLog(mRomPath.string()));
    try {
        ExtractionStep = 1;
        // Stays outside the block below: both take sCompanionMutex, which is not recursive, so a
        // call from inside it would deadlock.
        ReleaseCompanion();
        {
            std::lock_guard lock(sCompanionMutex);
            // The driver gets a copy of the ROM, so mRomBytes is still there for another run.
            sCompanion = std::make_unique<QZ64::Companion>(std::vector<uint8_t>(mRomBytes), QZ64::ArchiveType::V2K,
                                                           false, false, sourceDirectory.string(), destination);
            QZ64::Companion::Instance = sCompanion.get();
        }
        if (!mRomPath.empty()) {
            sCompanion->SetRomFilePath(mRomPath);
        }
        sCompanion->SetTotalCounter(&total);
        sCompanion->SetStageCallback([](int stage) { ExtractionStep = stage; });
        sCompanion->SetStopCheck(Corran::IsStopRequested);
        sCompanion->SetDialogPack(mDialogPack);
        sCompanion->AddExtraFile("portVersion", PortVersionEntry());
        // Does the extraction itself, so the setters above must come first and the results below
        // can only be read after it.
        sCompanion->Init(QZ64::ExportType::Binary, &current, true);
        ExtractionFailedAssets = sCompanion->GetFailedAssetCount();
        // Failed assets only cause a warning; the run still succeeds if the archive was written.
        if (ExtractionFailedAssets != 0) {
            SPDLOG_WARN("[GameExtractor] {} assets could not be extracted; the log names each",
                        ExtractionFailedAssets.load());
        }
        if (!sCompanion->WroteArchive()) {
            ReleaseCompanion();
            return Fail(kNoArchiveError);
        }
        // Taken while the driver still exists, as the path is asked of it.
        LastArchivePath.Set(sCompanion->GetOutputPath());
    } catch (const std::exception& error) {
        SPDLOG_ERROR("Failed to process V2K: {}", Corran::EscapeForLog(error.what()));
        ReleaseCompanion();
        return Fail(error.what());
    } catch (...) {
        SPDLOG_ERROR("Failed to process V2K: {}", "unknown error");
        ReleaseCompanion();
        return Fail("unknown error");
    }

    // Step 3 covers the driver's destruction; 0 follows once it is gone, so the step does not
    // report an end while the driver still lives.
    ExtractionStep = 3;
    ReleaseCompanion();
    ExtractionStep = 0;
    return true;
}
