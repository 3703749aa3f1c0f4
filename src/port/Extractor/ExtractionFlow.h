#pragma once
// The start-up gate before the engine's second phase: it makes sure a game archive of
// this port version exists, asking the user for a ROM and extracting it on a worker
// thread while it draws the GUI alone, or ends the process from a dialog. A state
// machine advanced once per turn of its own frame loop; main thread.
#include "Extractor/ExtractionPrompts.h"
#include "Extractor/GameExtractor.h"
#include "Extractor/InstallChecks.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corran {
class ThreadPool;
class Window;
} // namespace Corran

class ExtractionFlow {
  public:
    ExtractionFlow(std::shared_ptr<ExtractionPrompts> prompts, int argc, char** argv);
    ~ExtractionFlow();

    // Runs until a current game archive exists (and returns) or the process ends.
    void Run();

    // Replaces how the flow asks the user (the GUI by default); null brings it back.
    static void SetPrompts(std::shared_ptr<ExtractionPrompts> prompts);
    static std::shared_ptr<ExtractionPrompts> GetPrompts();

  private:
    enum class Stage { PortArchive, Install, ListedRoms, RomChoice, FinalCheck };
    enum class InstallStep { TemporaryFolder, WritePermission, OneDrive, Passed };
    enum class ChoiceStep { Ask, Scan, DefaultRomOrDialog, WaitForDialog, WaitForRomsFound };

    void Enter(int argc, char** argv);
    // One step of the state machine; true when it only changed state, so that the
    // next turn follows without a frame.
    bool Advance();
    bool AdvanceInstallCheck();
    bool AdvanceListedRoms();
    bool AdvanceRomChoice();
    bool AdvanceFinalCheck();
    void StartExtraction();
    bool WasRefused(const std::string& path) const;
    // Logs why the extractor refused the ROM at path, keeps it from being offered again
    // and tells the user.
    void RefuseRom(const std::string& path);
    void DrawFrame();
    void DrawProgressPopup();
    void Ask(std::string title, std::string message, std::string button1, std::string button2 = "",
             std::function<void()> onButton1 = nullptr, std::function<void()> onButton2 = nullptr);
    // A dialog that only ends the process: "OK" ends it with status.
    void AskThenEnd(std::string title, std::string message, int status);
    // Releases the worker pool (waiting for a running task), the window and the
    // engine's context, then ends the process.
    [[noreturn]] void EndProcess(int status);

    std::shared_ptr<ExtractionPrompts> mPrompts;
    std::shared_ptr<Corran::Window> mWindow;
    Stage mStage = Stage::PortArchive;
    InstallStep mInstallStep = InstallStep::TemporaryFolder;
    ChoiceStep mChoiceStep = ChoiceStep::Ask;
    std::vector<std::string> mRomPaths;
    // A listed file was taken; the files refused, which a scan then leaves out.
    bool mListedRomTaken = false;
    std::vector<std::string> mRefusedRomPaths;
    std::string mCurrentRomPath;
    std::atomic<bool> mExtracting { false };
    bool mExtractionStarted = false;
    std::atomic<uint64_t> mCurrent { 0 };
    std::atomic<uint64_t> mTotal { 0 };
    bool mDialogFinished = false;
    // The file the last choice gave; nothing when it was cancelled.
    std::optional<std::string> mChosenRomPath;
    bool mDone = false;
    bool mMenuWasVisible = false;
    std::string mExecutableDirectory;
    std::filesystem::path mCanonicalExecutableDirectory;
    GameExtractor mExtractor;
    std::unique_ptr<Corran::ThreadPool> mPool;
};
