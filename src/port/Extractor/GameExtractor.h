#pragma once
// The port's side of the asset extractor: it holds the ROM image the user chose,
// loads it from a path or through the native file dialog, and turns it into a game
// archive by driving the extractor (GenerateVRK). The start-up flow and the mod
// manager run GenerateVRK on a worker thread and watch the process-wide values below.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct KnownHackEntry;

// A text written on one thread and read on another.
class SharedText {
  public:
    std::string Get() const;
    void Set(std::string text);

  private:
    mutable std::mutex mMutex;
    std::string mText;
};

// 0 idle or starting, 1 reading and parsing, 2 exporting, 4 writing the archive
// (the run's counters then count its entries), 3 cleaning up.
extern std::atomic<int> ExtractionStep;
// The message of the last failed run; a later successful run leaves it.
extern SharedText ExtractionErrorText;
// The archive written by the last successful run.
extern SharedText LastArchivePath;
// Assets the last run left out after an error, each logged by the extractor; the run
// may still have succeeded without them. 0 while a run starts.
extern std::atomic<uint64_t> ExtractionFailedAssets;
// The custom-code question: the run sets the answer to -1, then Pending and
// Requested, and waits; the UI thread takes Requested back, asks, stores the answer
// (0 cancel, 1 continue) and clears Pending.
extern std::atomic<bool> CustomCodePromptRequested;
extern std::atomic<bool> CustomCodePromptPending;
extern std::atomic<int> CustomCodePromptAnswer;

// What a ROM holds of custom code: whether code was found, how (1 a blob at the known
// place, 2 hooked into an overlay or found by search), the code's SHA-1 (may be
// empty), and the class of an oversized ROM (0 at most 16 MiB, 1 standard code blob,
// 2 code blob of another size, 3 no blob).
struct CustomCodeScan {
    bool found = false;
    uint16_t kind = 0;
    std::string sha1;
    int romClass = 0;
};

// Why the user must be asked before a ROM with custom code is extracted ("rebuilt
// code overlay, non-QB build" or "injected MIPS code blob"), or empty when the code
// is known to be ported or there is none. hacks ends with a row whose SHA-1 is null.
std::string GameExtractor_CustomCodeReason(const CustomCodeScan& scan, const KnownHackEntry* hacks);

// The folder of the extractor's input: "config.yml" beside the "assets" folder found
// in the application directories.
std::filesystem::path GameExtractor_SourceDirectory();

// What the run in progress is doing (its driver's status text); empty between runs.
// Any thread.
std::string GameExtractor_RunStatusText();

// What a loaded ROM image is, by the extractor's own checks.
enum class RomIdentity {
    // A byte-swapped (.v64) or little-endian (.q64) dump, which is never extracted.
    OtherByteOrder,
    // One of the known images of the game, or one the extraction configuration names.
    BaseGame,
    // Larger than the game, built by the romhack tool or in the known-hack table.
    Romhack,
    // None of these (no ROM loaded, too).
    Unknown,
};

// The extractor's message for a dump of another byte order.
extern const char* const kRomByteOrderError;

namespace QZ64 {
struct RomFile;
} // namespace QZ64

class GameExtractor {
  public:
    using CustomCodeScanner = std::function<CustomCodeScan(const std::vector<uint8_t>& rom)>;

    // Takes the file at path whatever it holds; false when it is missing, cannot be
    // read or is larger than any ROM (logged, its reason in GetRefusal).
    bool LoadRomFromPath(const std::string& path);
    // Takes the file at path only when it is one of the known ROM images, or an image
    // the extraction configuration ("config.yml" beside "assets") has an entry for.
    // A refusal leaves its reason in GetRefusal.
    bool RunStandalone(const std::string& path);
    // Why the last LoadRomFromPath or RunStandalone refused its file ("the file does
    // not exist", ...); empty after one that took it.
    const std::string& GetRefusal() const { return mRefusal; }
    // Asks for the ROM (FileDialog_Choose); callback gets whether a ROM was loaded from
    // the chosen file (false when cancelled, or refused with GetRefusal saying why),
    // once the user has chosen. The extractor
    // must outlive the choice.
    void SelectGameFromUI(const std::function<void(bool)>& callback);
    // Appends the ".z64" files of the search directory (as "directory/name").
    void ScanDirectoryForRoms(std::vector<std::string>& out) const;
    void SetSearchDirectory(const std::string& directory) { mSearchDirectory = directory; }

    std::string GetRomPath() const { return mRomPath.string(); }
    // "jp", "us" or "pal" by the cartridge's country; empty without a ROM.
    std::string GetRomRegionCode() const;
    // More than 16 MiB of ROM bytes.
    bool IsRomOversized() const;
    // What the loaded image is: its byte order, then its SHA-1 against the known images
    // and the extraction configuration, then the romhack checks for a larger image.
    RomIdentity IdentifyRom() const;
    // Set for a language-pack extraction.
    void SetDialogPack(bool dialogPack) { mDialogPack = dialogPack; }
    bool IsDialogPack() const { return mDialogPack; }
    const std::vector<uint8_t>& GetRomBytes() const { return mRomBytes; }

    // Extracts the loaded ROM into the game archive. current and total receive the
    // progress; shortName names the application. False on failure, with the reason in
    // ExtractionErrorText; any earlier archive is then left as it was.
    bool GenerateVRK(std::atomic<uint64_t>& current, std::atomic<uint64_t>& total, const std::string& shortName);

    // Replaces how GenerateVRK scans a ROM for custom code (the game data factories'
    // analysis by default); an empty scanner brings the default back.
    static void SetCustomCodeScanner(CustomCodeScanner scanner);

  private:
    // Reads the file at path into rom; false when it is missing, cannot be read or is
    // too large, with the reason in mRefusal (logged but for a missing file, the
    // reader's message in rom).
    bool ReadRom(const std::string& path, QZ64::RomFile& rom);
    // A ROM image whose first byte marks a byte-swapped or little-endian dump.
    bool HasOtherByteOrder() const;
    // The expected number of assets, into total; never throws.
    void CountAssets(const std::filesystem::path& sourceDirectory, std::atomic<uint64_t>& total) const;
    // Asks the user when the ROM carries custom code; false when they cancel.
    bool ConfirmCustomCode() const;

    std::filesystem::path mRomPath;
    std::vector<uint8_t> mRomBytes;
    std::string mSearchDirectory;
    std::string mRefusal;
    bool mDialogPack = false;
};
