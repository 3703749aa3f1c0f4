/*
 * Takes start-up from the first checks to an existing game archive, or ends the process. The
 * constructor clears leftovers, judges the present archives and collects ROM paths from the
 * command line; Run then loops. While a question, a file choice or an extraction is open the loop
 * just draws frames, otherwise Advance takes one step of the stage machine. Button handlers steer
 * it by changing the stage or step before the next turn. Extraction runs on a one-thread pool, and
 * mExtracting keeps the stages away from the extractor until it has finished.
 */
#include "Extractor/ExtractionFlow.h"

#include "Engine.h"
#include "Extractor/ExtractionArchives.h"
#include "Extractor/ExtractionText.h"
#include "Game.h"
#include "LaunchArgs.h"
#include "StartupWatch.h"
#include "corran/Context.h"
#include "corran/utils/LogText.h"
#include "corran/utils/ThreadPool.h"
#include "corran/utils/filesystemtools/DurableFile.h"
#include "corran/window/Window.h"
#include "corran/window/gui/Gui.h"
#include "corran/window/gui/GuiWindow.h"
#include "yarro/Yarro3dWindow.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <spdlog/spdlog.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kGameArchiveShortName = "qz";
constexpr const char* kExtractorInputFolder = "/assets";
// Tried in this order; the first file that exists and was not refused is taken.
constexpr const char* kDefaultRoms[] = { "baserom.us.z64",     "baserom.z64",    "baserom.us.v10.z64",
                                         "baserom.us.v11.z64", "baserom.jp.z64", "baserom.pal.z64" };

// Guards sPrompts. A null sPrompts stands for the GUI prompts, which GetPrompts then creates anew
// on each call.
std::mutex sPromptsMutex;
std::shared_ptr<ExtractionPrompts> sPrompts;

// Ends the process before the engine's second phase: the window, an opened game
// archive and the framework context go first, so that nothing of them is left to the
// static destructors, which run after the loggers are gone.
[[noreturn]] void EndStartUp(int status) {
    StartupWatch_End();
    GameEngine::SetPreOpenedBaseArchive(nullptr);
    GameEngine::ReleaseWindow();
    if (GameEngine* engine = GameEngine::GetInstance()) {
        engine->context = nullptr;
    }
    Corran::Context::DestroyInstance();
    std::exit(status);
}

// Compares the files on disk, not the spelling, so "./a.z64" and its absolute path match. A path
// that does not exist matches nothing, since the comparison then fails.
bool SamePath(const std::string& a, const std::string& b) {
    std::error_code error;
    const bool same = fs::equivalent(a, b, error);
    return same && !error;
}

} // namespace

void ExtractionFlow::SetPrompts(std::shared_ptr<ExtractionPrompts> prompts) {
    std::lock_guard lock(sPromptsMutex);
    sPrompts = std::move(prompts);
}

std::shared_ptr<ExtractionPrompts> ExtractionFlow::GetPrompts() {
    std::lock_guard lock(sPromptsMutex);
    return sPrompts != nullptr ? sPrompts : ExtractionPrompts_CreateGui();
}

void GameEngine::RunExtract(int argc, char** argv) {
    // Without a window there is nobody to ask; start-up then ends for want of it.
    const auto window = GetWindow();
    if (window == nullptr || !window->IsRunning()) {
        return;
    }
    ExtractionFlow(ExtractionFlow::GetPrompts(), argc, argv).Run();
}

// The window must exist: Enter and DrawFrame use mWindow without a null test, and RunExtract has
// made that test before it builds the flow.
ExtractionFlow::ExtractionFlow(std::shared_ptr<ExtractionPrompts> prompts, int argc, char** argv)
    : mPrompts(std::move(prompts)), mWindow(GameEngine::GetWindow()) {
    Enter(argc, argv);
}

// Defined here, where ThreadPool is a complete type; the header just declares it, and unique_ptr
// cannot delete an incomplete type.
ExtractionFlow::~ExtractionFlow() = default;

void ExtractionFlow::Enter(int argc, char** argv) {
    if (const auto gui = mWindow->GetGui()) {
        // The menu is hidden so that the dialogs stand alone; Run shows it again when the flow is
        // done, but not if it was hidden before.
        if (const auto menu = gui->GetMenu(); menu != nullptr && menu->IsVisible()) {
            menu->Hide();
            mMenuWasVisible = true;
        }
    }

    // What an extraction cut short left beside the game archive goes at start, before
    // anything looks at the archive.
    for (const std::string& name : GameEngine::GetBaseArchiveNames()) {
        Corran::RemoveStaleTemporaryFilesOf(Corran::Context::MakePathInAppDirectory(name));
    }
    // The first archive name that exists decides, and later names are not looked at. If the first
    // name gives the missing marker and the second gives 0.0.0, outdated becomes true on the
    // second. Reading a version also leaves that archive open in the engine.
    bool outdated = false;
    for (const std::string& name : GameEngine::GetBaseArchiveNames()) {
        const ArchivePortVersion version = DetectVRKVersion(name);
        if (version.major != kArchiveMissing.major) {
            outdated = !ArchivePortVersion_IsCompatible(version);
            break;
        }
    }

    for (int i = 1; i < argc; i++) {
        const std::string argument = argv[i];
        std::string value;
        bool needsNext = false;
        if (LaunchArgs_MatchHackOption(argument, value, needsNext)) {
            // When the option's value is the following argument, that argument is skipped too, or
            // it would be taken for a ROM path.
            i += needsNext ? 1 : 0;
        } else if (!Game_IsAppModeName(argument)) {
            // Whatever is neither a hack option nor an app mode name counts as a ROM path. Whether
            // the file exists is not tested until its turn comes in AdvanceListedRoms.
            mRomPaths.push_back(argument);
        }
    }

    mExecutableDirectory = Corran::Context::GetExecutableDirectory();

    std::error_code error;
    if (fs::exists(Corran::Context::FindFileInAppDirectories(kExtractorInputFolder), error)) {
        // The removal does not hang on the answer: the "OK" button has no handler here.
        if (outdated) {
            Ask("Outdated ROM Archives",
                "Your ROM archives were created with incompatible versions of Quorvane.\nYou will now be redirected "
                "to re-extract them.",
                "OK");
            // DetectVRKVersion may have left the archive open in the engine, and Windows refuses
            // to delete a file that is held open. It has to be released before the removal.
            GameEngine::SetPreOpenedBaseArchive(nullptr);
            RemoveBaseArchives();
        }
    } else {
        Ask("Extractor assets not found",
            "No V2K files found. Missing 'assets/' folder needed to generate V2K file.\nPlease re-extract them from "
            "the download or.\n\nExiting...",
            "OK", "", [] { EndStartUp(1); });
    }

    // With one thread, extractions cannot overlap.
    mPool = std::make_unique<Corran::ThreadPool>(1);
}

void ExtractionFlow::Run() {
    for (;;) {
        if (mDone) {
            mPool.reset();
            CreateModsFolderOnFirstStart();
            if (mMenuWasVisible) {
                if (const auto gui = mWindow->GetGui(); gui != nullptr && gui->GetMenu() != nullptr) {
                    gui->GetMenu()->Show();
                }
            }
            return;
        }
        // The request comes up during an extraction, so it is looked at before the waiting test
        // below, which would be true then. The exchange takes the request and clears it in one
        // step, so one request posts one question.
        if (CustomCodePromptRequested.exchange(false)) {
            Ask(
                "Code-Modified Romhack Detected",
                "This romhack contains modified code.\nQuorvane cannot extract this code, so expected\nbehavior will "
                "be missing or broken when playing.\n\nContinue extraction anyway?",
                "Continue", "Cancel",
                [] {
                    // The answer is stored before the pending flag is cleared, so code that waits
                    // for the flag finds the answer in place. The Cancel handler keeps the same
                    // order.
                    CustomCodePromptAnswer = 1;
                    CustomCodePromptPending = false;
                },
                [] {
                    CustomCodePromptAnswer = 0;
                    CustomCodePromptPending = false;
                });
        }
        const bool waiting = mPrompts->CountOpenQuestions() != 0 || mExtracting || mPrompts->IsChoosingFile();
        if (!waiting) {
            // An extraction begun from the ROM choice has ended. Without this change of stage the
            // next Advance would enter DefaultRomOrDialog again and extract the same default ROM
            // or reopen the file dialog. Listed ROMs do not set mExtractionStarted and so stay in
            // their own stage until the list is used up.
            if (mStage == Stage::RomChoice && mChoiceStep == ChoiceStep::DefaultRomOrDialog && mExtractionStarted) {
                mStage = Stage::FinalCheck;
                mExtractionStarted = false;
                mCurrent = 0;
                mTotal = 0;
            }
            if (Advance()) {
                continue;
            }
        }
        DrawFrame();
    }
}

bool ExtractionFlow::Advance() {
    switch (mStage) {
        case Stage::PortArchive:
            if (GameEngine::IsPortArchivePresent()) {
                mStage = Stage::Install;
                return true;
            }
            {
                // IsPortArchivePresent has said no for either reason, so the plain existence test
                // picks the title: a file that is there is outdated, otherwise it is missing. The
                // stage stays as it is; the open question holds the machine, and its one button
                // ends the process.
                std::error_code error;
                const bool exists = fs::exists(GameEngine::GetPortArchivePath(), error);
                Ask(exists ? "quorvane.v2k is outdated" : "Missing quorvane.v2k",
                    "Please extract the quorvane.v2k from the Quorvane download to your folder.\n\nExiting...", "OK",
                    "", [] { EndStartUp(1); });
            }
            return false;
        case Stage::Install:
            return AdvanceInstallCheck();
        case Stage::ListedRoms:
            return AdvanceListedRoms();
        case Stage::RomChoice:
            return AdvanceRomChoice();
        case Stage::FinalCheck:
            return AdvanceFinalCheck();
    }
    return false;
}

// Passes through the steps in order, one per call. A failed check leaves the step unchanged and
// posts a dialog that ends the process. TemporaryFolder has to come first because it also fills
// mCanonicalExecutableDirectory, which the OneDrive step reads.
bool ExtractionFlow::AdvanceInstallCheck() {
    switch (mInstallStep) {
        case InstallStep::TemporaryFolder: {
            mCanonicalExecutableDirectory = InstallCheck_ExecutableDirectory();
            const auto temporary = InstallCheck_TemporaryDirectory();
            // If the system names no temporary directory, the check counts as passed.
            if (temporary.has_value() && IsInsideDirectory(mCanonicalExecutableDirectory, *temporary)) {
                AskThenEnd("Quorvane Path Error",
                           "Quorvane is running in a temp folder.\nExtract the .zip and run again.", 0);
                return false;
            }
            mInstallStep = InstallStep::WritePermission;
            return true;
        }
        case InstallStep::WritePermission: {
            // The probe is gone before anything is asked: an end during the question
            // leaves nothing of it in the home.
            PermissionProbe probe;
            const bool written = InstallCheck_WriteProbe(probe);
            // Removal is tried even after a failed write, as a part of the probe may exist. Both
            // must succeed: a folder that takes files but does not let them be deleted fails the
            // step too.
            const bool removed = RemovePermissionProbe(probe);
            if (written && removed) {
                mInstallStep = InstallStep::OneDrive;
                return true;
            }
            if (probe.diskFull) {
                const std::string home = InstallCheck_Home();
                SPDLOG_ERROR("The disk holding the home {} is full", Corran::EscapeForLog(home));
                AskThenEnd("Quorvane Disk Full", ExtractionText_DiskFull(home), 0);
                return false;
            }
            AskThenEnd("Quorvane Permissions Error",
                       "Quorvane does not have proper file permissions.\nPlease move it to a folder that does and "
                       "run again.",
                       0);
            return false;
        }
        case InstallStep::OneDrive:
            if (InstallCheck_IsInOneDrive(mCanonicalExecutableDirectory)) {
                AskThenEnd("Quorvane Path Error",
                           "Quorvane appears to be in a OneDrive folder, which will cause issues.\nPlease move it to a "
                           "folder outside of OneDrive, like the root of a\ndrive (e.g. \"C:\\Games\\Quorvane\").",
                           0);
                return false;
            }
            mInstallStep = InstallStep::Passed;
            // ROM paths given on the command line are handled before the general question about
            // generating an archive.
            mStage = mRomPaths.empty() ? Stage::RomChoice : Stage::ListedRoms;
            return true;
        case InstallStep::Passed:
            break;
    }
    return false;
}

// Handles one listed ROM per call and is entered again once its question or extraction is over.
// With the list "good, bad", the first is extracted, the second refused, and the empty list then
// leads to "Run Quorvane?". With "bad" alone nothing was taken, so the flow moves to the ROM
// choice.
bool ExtractionFlow::AdvanceListedRoms() {
    // An extraction may write the archive anew, so the engine must not keep an old one open.
    GameEngine::SetPreOpenedBaseArchive(nullptr);
    if (mRomPaths.empty() && !mListedRomTaken) {
        // Every listed file was refused: nothing was processed, so start-up goes on as
        // without a list, to the archive or to the question of generating one.
        mStage = Stage::RomChoice;
        mChoiceStep = ChoiceStep::Ask;
        return true;
    }
    if (mRomPaths.empty()) {
        Ask("Run Quorvane", "All files have been processed. Run Quorvane?", "Yes", "No",
            [this] {
                if (AnyBaseArchiveExists()) {
                    mStage = Stage::FinalCheck;
                } else {
                    mStage = Stage::RomChoice;
                    mChoiceStep = ChoiceStep::Ask;
                }
            },
            [this] { EndProcess(0); });
        return false;
    }
    mCurrentRomPath = mRomPaths.front();
    // The path leaves the list before it is checked, so a refused file is not met again and the
    // next call goes on with its successor.
    mRomPaths.erase(mRomPaths.begin());
    mExtractor = GameExtractor();
    if (!mExtractor.RunStandalone(mCurrentRomPath)) {
        RefuseRom(mCurrentRomPath);
        return false;
    }
    // Set as soon as the extractor accepts the file, so a ROM whose repeated extraction the user
    // declines counts as processed too.
    mListedRomTaken = true;
    const std::string& archiveName = GameEngine::GetBaseArchiveNames().front();
    std::error_code error;
    if (fs::exists("./" + archiveName, error)) {
        // "No" has no handler: this ROM is passed over, and the next turn takes the following
        // entry.
        Ask("Confirm Re-extract", "Archive for current ROM, " + archiveName + ", already exists.\nExtract again?", "Yes",
            "No", [this] { StartExtraction(); });
        return false;
    }
    StartExtraction();
    return false;
}

// Finds a ROM when none is listed: ask, scan the folders, try the default names, then open a file
// dialog. Refusals and a cancelled dialog lead back to Ask, which goes straight to the final check
// once an archive exists.
bool ExtractionFlow::AdvanceRomChoice() {
    switch (mChoiceStep) {
        case ChoiceStep::Ask:
            if (AnyBaseArchiveExists()) {
                mStage = Stage::FinalCheck;
                return true;
            }
            Ask("No V2K Files", "No V2K files found. Generate one now?", "Yes", "No",
                [this] { mChoiceStep = ChoiceStep::Scan; }, [this] { EndProcess(0); });
            return false;
        case ChoiceStep::Scan: {
            mExtractor = GameExtractor();
            mExtractor.SetSearchDirectory(mExecutableDirectory);
            mExtractor.ScanDirectoryForRoms(mRomPaths);
            // When the program is started from its own folder, both names mean the same directory
            // and a second scan would find the same files again.
            if (!SamePath(".", mExecutableDirectory)) {
                mExtractor.SetSearchDirectory(".");
                mExtractor.ScanDirectoryForRoms(mRomPaths);
            }
            // std::unique drops only neighbouring equals, so the list is sorted first: "b, a, b"
            // becomes "a, b, b" and then "a, b".
            std::sort(mRomPaths.begin(), mRomPaths.end());
            mRomPaths.erase(std::unique(mRomPaths.begin(), mRomPaths.end()), mRomPaths.end());
            // A file refused once is not offered again.
            std::erase_if(mRomPaths, [this](const std::string& path) { return WasRefused(path); });
            if (mRomPaths.empty()) {
                mChoiceStep = ChoiceStep::DefaultRomOrDialog;
                return true;
            }
            // This step does nothing by itself; the buttons lead out of it. "Yes" changes the
            // stage alone, and AdvanceListedRoms sets the step back to Ask wherever it returns to
            // the ROM choice.
            mChoiceStep = ChoiceStep::WaitForRomsFound;
            Ask("ROMs found", "ROMs found in application directory. Would you like to process them?", "Yes", "No",
                [this] { mStage = Stage::ListedRoms; },
                [this] {
                    mRomPaths.clear();
                    mChoiceStep = ChoiceStep::DefaultRomOrDialog;
                });
            return false;
        }
        case ChoiceStep::DefaultRomOrDialog:
            for (const char* name : kDefaultRoms) {
                const std::string path = Corran::Context::MakePathInAppDirectory(name);
                std::error_code error;
                if (fs::exists(path, error) && !WasRefused(path)) {
                    if (!mExtractor.RunStandalone(path)) {
                        RefuseRom(path);
                        // The refused path is now remembered, so a later pass skips this name and
                        // reaches the next one or the dialog.
                        mChoiceStep = ChoiceStep::Ask;
                        return false;
                    }
                    // Together with the unchanged step DefaultRomOrDialog, this tells Run to go to
                    // the final check when the extraction ends.
                    mExtractionStarted = true;
                    mCurrentRomPath = mExtractor.GetRomPath();
                    StartExtraction();
                    return false;
                }
            }
            // The old result is cleared and the step set before the dialog opens, so that even a
            // callback that runs at once is not overwritten.
            mDialogFinished = false;
            mChosenRomPath.reset();
            mChoiceStep = ChoiceStep::WaitForDialog;
            mPrompts->ChooseRomFile([this](std::optional<std::string> chosen) {
                mChosenRomPath = std::move(chosen);
                mDialogFinished = true;
            });
            return false;
        case ChoiceStep::WaitForDialog:
            if (!mDialogFinished) {
                return false;
            }
            mDialogFinished = false;
            // Set ahead of the outcome: a cancelled dialog and a refused file both return to the
            // question, and an accepted file replaces the step below.
            mChoiceStep = ChoiceStep::Ask;
            if (!mChosenRomPath.has_value()) {
                return true;
            }
            // A chosen file is checked as a listed one is: a refusal is told and the
            // question comes back.
            if (!mExtractor.RunStandalone(*mChosenRomPath)) {
                RefuseRom(*mChosenRomPath);
                return false;
            }
            mExtractionStarted = true;
            mCurrentRomPath = mExtractor.GetRomPath();
            // Run recognises the finished extraction by this step and mExtractionStarted, so both
            // must be set before the work begins.
            mChoiceStep = ChoiceStep::DefaultRomOrDialog;
            StartExtraction();
            return false;
        case ChoiceStep::WaitForRomsFound:
            return false;
    }
    return false;
}

// What counts is that an archive exists, not how the last extraction went: with an older archive
// still in place, start-up goes on after a failed run.
bool ExtractionFlow::AdvanceFinalCheck() {
    if (AnyBaseArchiveExists()) {
        mDone = true;
        return true;
    }
    AskThenEnd("Extraction Error", ExtractionText_FinalError(ExtractionErrorText.Get()), 0);
    return false;
}

bool ExtractionFlow::WasRefused(const std::string& path) const {
    // The text is compared first, because SamePath cannot match a refused file that is missing
    // from the disk.
    return std::any_of(mRefusedRomPaths.begin(), mRefusedRomPaths.end(),
                       [&](const std::string& refused) { return path == refused || SamePath(path, refused); });
}

void ExtractionFlow::RefuseRom(const std::string& path) {
    SPDLOG_ERROR("ROM {} refused: {}", Corran::EscapeForLog(path), Corran::EscapeForLog(mExtractor.GetRefusal()));
    mRefusedRomPaths.push_back(path);
    std::error_code error;
    // A lookup that fails, for instance for lack of access, does not prove the file missing; the
    // message then uses the other wording.
    const bool missing = !fs::exists(path, error) && !error;
    // The name comes from outside: escaped, it cannot split or garble the message.
    Ask("Quorvane ROM Error",
        "File\n" + Corran::EscapeForLog(path) +
            (missing ? "\ndoes not exist." : "\nis not a ROM or does not match supported ROMs."),
        "OK");
}

void ExtractionFlow::StartExtraction() {
    // Set here and not in the task: the worker may start late, and Run would meanwhile see nothing
    // to wait for and advance.
    mExtracting = true;
    // A failure the run does not catch itself still ends the run for the flow, with
    // its reason as the error text.
    mPool->Submit(0, [this] {
        try {
            mExtractor.GenerateVRK(mCurrent, mTotal, kGameArchiveShortName);
        } catch (const std::exception& error) {
            SPDLOG_ERROR("Failed to process V2K: {}", Corran::EscapeForLog(error.what()));
            ExtractionErrorText.Set(error.what());
        } catch (...) {
            SPDLOG_ERROR("Failed to process V2K: {}", "unknown error");
            ExtractionErrorText.Set("unknown error");
        }
        // Cleared last, after the error text is stored, because the main thread moves on as soon
        // as it reads false, and the final check shows that text. The task uses this object
        // throughout, so the pool has to be gone before the flow is.
        mExtracting = false;
    });
}

void ExtractionFlow::Ask(std::string title, std::string message, std::string button1, std::string button2,
                         std::function<void()> onButton1, std::function<void()> onButton2) {
    mPrompts->Ask({ std::move(title), std::move(message), std::move(button1), std::move(button2),
                    std::move(onButton1), std::move(onButton2) });
}

void ExtractionFlow::AskThenEnd(std::string title, std::string message, int status) {
    Ask(std::move(title), std::move(message), "OK", "", [this, status] { EndProcess(status); });
}

void ExtractionFlow::EndProcess(int status) {
    mPool.reset();
    // The flow shares ownership of the window. Unless it lets go here, ReleaseWindow in EndStartUp
    // could not destroy it. std::exit unwinds no stack, so the flow's own destructor does not do
    // this on the way out.
    mWindow.reset();
    EndStartUp(status);
}
