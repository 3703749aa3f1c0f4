// The in-game ROM extraction: the ROM is picked and checked on the main thread, the
// extractor runs on one worker thread while the game stands still, and each GUI frame
// relays the extractor's question, shows its progress and handles its result.
#include "ModExtraction.h"
#include "ModMenu.h"

#include "Engine.h"
#include "Extractor/ExtractionText.h"
#include "GameVersion/BaseGameVersion.h"
#include "Localization/Language.h"
#include "Resource/ContextResources.h"
#include "UI/QuorvaneGui.h"
#include "UI/UIWidgets.h"
#include "corran/Context.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/utils/LogText.h"
#include "corran/window/Window.h"

#include <imgui.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The text is the pop-up's title and also the ID that IsPopupOpen, OpenPopup and BeginPopupModal
// must agree on.
constexpr const char* kProgressPopup = "ROM Extraction";
constexpr const char* kRomhacksFolder = "~romhacks";
constexpr float kProgressWidth = 600.0f;
constexpr float kProgressHeight = 50.0f;
// The width, in characters, of a notice's lines: the narrowest window shows them whole.
constexpr size_t kNoticeColumns = 60;

// True from just before the worker starts until its result is stored. While it is set no second
// extraction begins, and ModMenu_FinishExtraction waits for it to drop.
std::atomic<bool> sRunning { false };
// Which of the two endings a success gets in HandleResult: the language pack's or the overlay's.
// StartWorker sets it anew for each run.
std::atomic<bool> sLanguagePack { false };
// 0 running or none yet, 1 succeeded, 2 failed, -1 handled.
std::atomic<int> sResult { 0 };
// The extractor counts these two up on the worker thread while the GUI reads them for the bar. A
// total of 0 means that the size of the work is not known yet.
std::atomic<uint64_t> sDone { 0 };
std::atomic<uint64_t> sTotal { 0 };
// Written before the worker starts, read by the GUI while it runs.
std::string sRomPath;

std::mutex sRunnerMutex;
ModExtractionRunner sRunner;

// Runs on the worker thread. The runner is copied under the lock and called without it, so
// ModExtraction_SetRunner does not have to wait for an extraction to end.
bool RunExtraction(GameExtractor& extractor) {
    ModExtractionRunner runner;
    {
        const std::lock_guard lock(sRunnerMutex);
        runner = sRunner;
    }
    if (runner) {
        return runner(extractor, sDone, sTotal);
    }
    return extractor.GenerateVRK(sDone, sTotal, "qz");
}

// The one worker; joined before the next starts and at exit, never left behind.
struct Worker {
    std::thread thread;
    // A std::thread destroyed while joinable ends the program through std::terminate, so the
    // destructor joins first.
    ~Worker() { ModMenu_FinishExtraction(); }
};
// Defined after the flags, the ROM path, the mutex and the runner that the thread uses. Statics of
// one file are destroyed in reverse order, so the worker is joined while those still exist.
Worker sWorker;

void ShowNotice(const char* title, const std::string& message) {
    QuorvaneGui::ShowModal(title, message, "OK", "", nullptr, nullptr);
}

// Called on the main thread once the ROM has passed the checks of OnRomChosen. The worker holds
// its own share of the extractor, so the extractor outlives the file dialog's callback.
void StartWorker(const std::shared_ptr<GameExtractor>& extractor, bool languagePack) {
    // A finished thread stays joinable until it is joined, and assigning a new thread over a
    // joinable one would end the program.
    if (sWorker.thread.joinable()) {
        sWorker.thread.join();
    }
    // All shared state is set before the thread exists: the worker then finds the counters at
    // zero, and an old result cannot be taken for that of this run.
    sRomPath = extractor->GetRomPath();
    sDone = 0;
    sTotal = 0;
    sResult = 0;
    sLanguagePack = languagePack;
    sRunning = true;
    try {
        sWorker.thread = std::thread([extractor] {
            const bool ok = RunExtraction(*extractor);
            // The result is stored before sRunning drops, so whoever sees the extraction over also
            // finds how it ended.
            sResult = ok ? 1 : 2;
            sRunning = false;
        });
    } catch (const std::system_error& error) {
        // With no thread to report back, the failure is put where the worker would have left it:
        // HandleResult shows the text in the next frame, and clearing sRunning closes the progress
        // pop-up and allows another try.
        SPDLOG_ERROR("[ModMenu] Could not start the extraction: {}", Corran::EscapeForLog(error.what()));
        ExtractionErrorText.Set(std::string("Could not start the extraction: ") + error.what());
        sResult = 2;
        sRunning = false;
    }
}

// The chosen file's name as the pop-ups show it.
std::string ShownFileName(const GameExtractor& extractor) {
    return "\"" + Corran::EscapeForLog(fs::path(extractor.GetRomPath()).filename().string()) + "\"";
}

// A file that is no ROM of the game, nor a romhack of it, refused by name.
void RefuseUnknownRom(const GameExtractor& extractor, bool languagePack) {
    ShowNotice("Not a Known ROM",
               ShownFileName(extractor) + " is not a known ROM.\n\n" +
                   (languagePack ? "Pick a retail Tolvar-Ripsy ROM of another region."
                                 : "Pick a romhack ROM of Tolvar-Ripsy."));
}

// Sorts the chosen file before any work starts. An unknown file and one in another byte order are
// refused in both modes; after that each mode refuses what belongs to the other, and what is left
// goes to StartWorker.
void OnRomChosen(const std::shared_ptr<GameExtractor>& extractor, bool languagePack) {
    const RomIdentity identity = extractor->IdentifyRom();
    if (identity == RomIdentity::Unknown) {
        RefuseUnknownRom(*extractor, languagePack);
        return;
    }
    if (identity == RomIdentity::OtherByteOrder) {
        ShowNotice("Not a .z64 ROM", ShownFileName(*extractor) + ":\n" + kRomByteOrderError);
        return;
    }
    if (!languagePack) {
        // A retail ROM is turned away here because its output would replace the base game's
        // archive.
        if (identity == RomIdentity::BaseGame) {
            ShowNotice("Not a Romhack",
                       "That file is a retail Tolvar-Ripsy ROM, not a romhack.\nExtracting it here would overwrite "
                       "your base game data.\n\nTo add its dialog as another language instead, use\nSettings -> "
                       "General -> Languages -> \"Add Language Pack from ROM\".");
            return;
        }
        StartWorker(extractor, false);
        return;
    }
    if (identity == RomIdentity::Romhack) {
        ShowNotice("Not a Retail ROM",
                   "That file is a romhack, not a retail Tolvar-Ripsy ROM.\n\nTo extract it as a mod overlay instead, "
                   "use\nSettings -> Romhack Menu -> \"Generate Romhack from ROM\".");
        return;
    }
    const std::string region = extractor->GetRomRegionCode();
    if (region.empty()) {
        ShowNotice("Unrecognized ROM", "That file isn't a recognized Tolvar-Ripsy ROM, so no\nlanguage pack could be "
                                       "made from it.");
        return;
    }
    // Compares the ROM's region with that of the loaded base game: a pack for the same region
    // would add dialog that is already there.
    if (region == BaseGameVersion_GetRegionName()) {
        ShowNotice("Already Have This Language",
                   "Your base game data (qz.v2k) already provides this region's\ndialog, so there's no need to add "
                   "it as a language pack.");
        return;
    }
    std::error_code error;
    // The error-code overload does not throw, and a folder that already exists is no error.
    fs::create_directories(Corran::Context::MakePathInAppDirectory("mods/~lang"), error);
    // Must come before StartWorker, since the worker may use the extractor as soon as it starts.
    extractor->SetDialogPack(true);
    StartWorker(extractor, true);
}

// The user's reply to the custom code question, 1 to continue and 0 to cancel. The answer is
// written before the pending flag drops, so that a thread waiting on the flag does not read an
// older answer.
void AnswerCustomCode(int answer) {
    CustomCodePromptAnswer = answer;
    CustomCodePromptPending = false;
}

// Why the archive manager would not take the pack, for the user.
std::string PackRefusalReason(const std::string& path) {
    if (path.empty()) {
        return "The extractor named no archive.";
    }
    // Asked after the refusal, just to word it: an archive from another port version gets its own
    // explanation, and the rest share the general one below.
    if (BaseGameVersion_ReadPortVersion(path) == PORT_VERSION_OTHER) {
        return "It was extracted by another version of Quorvane.";
    }
    return "The archive could not be opened: " + path;
}

// Adds the new pack to the running archive manager, so that no restart is needed, unlike for an
// overlay.
void FinishLanguagePack(const std::string& path) {
    const auto archives = ContextResources_Archives();
    // The tests run from left to right: AddArchive is reached only with a path and a manager, and
    // its null return counts as a refusal.
    const bool added = !path.empty() && archives != nullptr && archives->AddArchive(path) != nullptr;
    if (!added) {
        const std::string reason = PackRefusalReason(path);
        SPDLOG_WARN("[Lang] Pack '{}' was not accepted: {}", Corran::EscapeForLog(path), Corran::EscapeForLog(reason));
        QuorvaneGui::ShowModal("Language Pack Not Added",
                               "The language pack could not be added.\n\n" + reason, "OK", "", nullptr, nullptr);
        return;
    }
    // The list of languages is rebuilt after the archive is in, or the new pack would not be among
    // those offered.
    Quorvane::RescanLanguages();
    ShowNotice("Language Pack Added",
               "The language pack was added and is ready to use.\nPick it from Settings -> General -> Languages.");
}

// Moves the overlay into "mods/~romhacks/"; an overlay of the same name already
// there is kept beside it as "<file name>.bak". The overlay's path afterwards.
std::string PlaceOverlay(const std::string& output) {
    try {
        const fs::path source(output);
        // An output that is missing or holds no game configuration stays where it is, and the
        // caller goes on with the unchanged path.
        if (!fs::exists(source) || !ModMenu_ArchiveHasGameConfig(output)) {
            return output;
        }
        const fs::path folder = fs::path(Corran::Context::MakePathInAppDirectory("mods")) / kRomhacksFolder;
        const fs::path target = folder / source.filename();
        std::error_code same;
        // An overlay written straight into the target folder is already in place. Without this
        // test the steps below would rename that very file to ".bak" and then find no source to
        // move. The error code takes the usual case of a target that does not exist, which counts
        // as not equivalent.
        if (fs::equivalent(source, target, same)) {
            return output;
        }
        fs::create_directories(folder);
        if (fs::exists(target)) {
            // "Foo.v2k" becomes "Foo.v2k.bak", whose ending is no longer ".v2k", so
            // ModFiles_FindArchives passes it over. The rename replaces a ".bak" file from an
            // earlier round, so one older copy is kept.
            const fs::path backup = target.string() + ".bak";
            fs::rename(target, backup);
            SPDLOG_INFO("[ModMenu] Kept the earlier romhack overlay '{}' as '{}'",
                        Corran::EscapeForLog(target.filename().string()),
                        Corran::EscapeForLog(backup.filename().string()));
        }
        fs::rename(source, target);
        SPDLOG_INFO("[ModMenu] Moved romhack overlay '{}' into {}/", Corran::EscapeForLog(target.filename().string()),
                    kRomhacksFolder);
        return target.string();
    } catch (const std::exception& error) {
        // The calls above without an error code throw, for example when the move would cross file
        // systems. The overlay then counts as installed at the path where the extractor wrote it.
        SPDLOG_WARN("[ModMenu] Could not relocate romhack overlay into {}/: {}", kRomhacksFolder,
                    Corran::EscapeForLog(error.what()));
        return output;
    }
}

void RestartNow() {
    // The relaunch is requested before the window closes, as closing it is what leads to the
    // program's end.
    GameEngine::RequestRelaunch();
    auto* context = Corran::Context::GetInstance();
    if (const auto window = context != nullptr ? context->GetWindow() : nullptr) {
        window->Close();
    }
}

// The path after the move is the one recorded, and its stem is the name that gets enabled:
// "mods/~romhacks/Foo.v2k" enables "Foo" as the one active romhack.
void FinishOverlay(const std::string& output) {
    const std::string placed = PlaceOverlay(output);
    LastArchivePath.Set(placed);
    SetSoleEnabledRomhack(fs::path(placed).stem().string());
    auto* context = Corran::Context::GetInstance();
    if (const auto variables = context != nullptr ? context->GetConsoleVariables() : nullptr) {
        // Saved at once, so the choice is on disk whether the user restarts now or later.
        variables->Save();
    }
    QuorvaneGui::ShowModal("Mod Installed",
                           "The romhack mod was extracted into your mods folder.\nQuorvane needs to restart to load "
                           "it.\n\nRestart now?",
                           "Restart", "Later", RestartNow, nullptr);
}

// Runs every frame, but acts once per extraction: 0 and -1 fall through, and a 1 or 2 is set to -1
// before it is handled, so its pop-up is not opened again in the next frame.
void HandleResult() {
    const int result = sResult.load();
    if (result == 1) {
        sResult = -1;
        if (sLanguagePack.exchange(false)) {
            FinishLanguagePack(LastArchivePath.Get());
        } else {
            FinishOverlay(LastArchivePath.Get());
        }
    } else if (result == 2) {
        sResult = -1;
        const std::string error = ExtractionErrorText.Get();
        const std::string detail =
            error.empty() ? std::string("Extraction failed. Check logs/Quorvane.log for details.") : error;
        QuorvaneGui::ShowModal("Extraction Failed", "Extraction failed:\n\n" + detail, "OK", "", nullptr, nullptr);
    }
}

// The status text cut at its end, with "...", to fit width.
std::string FitText(std::string text, float width) {
    if (ImGui::CalcTextSize(text.c_str()).x <= width) {
        return text;
    }
    // The dots need room too, so the text is cut to the width less theirs. The loop stops at three
    // characters, which ends it even when the room is zero or negative.
    const float room = width - ImGui::CalcTextSize("...").x;
    while (text.size() > 3 && ImGui::CalcTextSize(text.c_str()).x > room) {
        text.pop_back();
    }
    return text + "...";
}

void DrawProgressBody() {
    const int step = ExtractionStep.load();
    ImGui::TextUnformatted(ModExtraction_StepLine(step, sRomPath).c_str());
    if (step == 1 || step == 2) {
        const std::string status = GameExtractor_RunStatusText();
        if (!status.empty()) {
            // The pop-up sizes itself to its contents, so a longer status line would widen it and
            // make it jump as the text changes. The limit is the bar's width less the window's
            // padding on both sides.
            const float width = kProgressWidth - 2.0f * ImGui::GetStyle().WindowPadding.x;
            ImGui::TextUnformatted(FitText(status, width).c_str());
        }
    }
    // Each counter is read once, so the bar and its label show the same moment although the worker
    // goes on counting.
    const uint64_t done = sDone.load();
    const uint64_t total = sTotal.load();
    const float percent = ModExtraction_Percent(step, done, total);
    ImGui::ProgressBar(percent / 100.0f, ImVec2(kProgressWidth, kProgressHeight),
                       ModExtraction_ProgressLabel(step, done, total).c_str());
}

void DrawProgressPopup() {
    // Hidden while the custom code question waits for its answer, so that the two modals do not
    // compete, and shown again once AnswerCustomCode has cleared the flag.
    const bool shown = sRunning.load() && !CustomCodePromptPending.load();
    const bool open = ImGui::IsPopupOpen(kProgressPopup);
    if (shown && !open) {
        const ImGuiViewport* viewport = ImGui::GetMainViewport();
        // The pivot of one half puts the pop-up's middle, not its corner, at the centre of the
        // viewport.
        ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
        ImGui::OpenPopup(kProgressPopup);
    }
    if (!shown && !open) {
        return;
    }
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 3.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10.0f, 8.0f));
    ImVec4 theme = UIWidgets::ThemeColors().at(
        UIWidgets::ThemeColorOr(QuorvaneGui::GetMenuThemeIndex(), ThemeColorId::LightBlue));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(theme.x, theme.y, theme.z, 0.6f));
    ImGui::PushStyleColor(ImGuiCol_PlotHistogram, ImVec4(theme.x, theme.y, theme.z, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(0.0f, 0.0f, 0.0f, 0.3f));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::BeginPopupModal(kProgressPopup, nullptr, flags)) {
        // CloseCurrentPopup works only between Begin and End of the pop-up itself. That is why the
        // function goes on when the pop-up is open but should no longer be shown.
        if (!shown) {
            ImGui::CloseCurrentPopup();
        } else {
            DrawProgressBody();
        }
        ImGui::EndPopup();
    }
    // The three colours and two style variables pushed above are popped whether or not the pop-up
    // was drawn; ImGui needs these counts to match.
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar(2);
}

} // namespace

// Takes effect with the next extraction: one that has already fetched its runner keeps its own
// copy.
void ModExtraction_SetRunner(ModExtractionRunner runner) {
    const std::lock_guard lock(sRunnerMutex);
    sRunner = std::move(runner);
}

std::string ModExtraction_StepLine(int step, const std::string& romPath) {
    if (step == 3) {
        return "Done!";
    }
    if (step < 1) {
        return "Starting up...";
    }
    // With step 1 and "roms/Foo.z64" this gives "Processing Foo.z64... (Step 1/2)".
    return "Processing " + Corran::EscapeForLog(fs::path(romPath).filename().string()) + "... (Step " +
           std::to_string(step) + "/2)";
}

float ModExtraction_Percent(int step, uint64_t done, uint64_t total) {
    if (step == 3) {
        return 100.0f;
    }
    // Guards the division until the total is known. After that 50 of 200 gives 25, and a count
    // beyond the total is held at 100.
    if (total == 0) {
        return 0.0f;
    }
    return std::min(100.0f, static_cast<float>(100.0 * static_cast<double>(done) / static_cast<double>(total)));
}

std::string ModExtraction_ProgressLabel(int step, uint64_t done, uint64_t total) {
    if (done != 0 && total != 0) {
        // The cast cuts the fraction off: 999 of 1000 is 99.9 and shows as "99%", so the label
        // does not reach 100 early.
        return std::to_string(static_cast<int>(ModExtraction_Percent(step, done, total))) + "%";
    }
    return step < 1 ? "Starting up..." : "Reading ROM, please wait...";
}

bool ModMenu_IsExtractionRunning() {
    return sRunning.load();
}

void StartInlineRomExtraction(bool languagePack) {
    // Without this return, StartWorker would join the running thread and freeze the game until it
    // finished.
    if (sRunning.load()) {
        return;
    }
    const auto extractor = std::make_shared<GameExtractor>();
    // The callback shares ownership of the extractor, which keeps it alive until a file is chosen.
    // A false result without a refusal text ends quietly.
    extractor->SelectGameFromUI([extractor, languagePack](bool chosen) {
        if (chosen) {
            OnRomChosen(extractor, languagePack);
        } else if (!extractor->GetRefusal().empty()) {
            ShowNotice("ROM Not Read", "The chosen file cannot be used:\n" +
                                           ExtractionText_Wrap(extractor->GetRefusal() + ".", kNoticeColumns));
        }
    });
}

void DrawInlineModExtraction() {
    // The exchange takes the request and clears it in one step, so the question opens once and not
    // in every frame.
    if (CustomCodePromptRequested.exchange(false)) {
        QuorvaneGui::ShowModal("Custom Code Romhack Detected",
                               "This romhack ships custom code.\nQuorvane cannot extract this code, so expected\n"
                               "behavior will be missing or broken when playing.\n\nContinue extraction anyway?",
                               "Continue", "Cancel", [] { AnswerCustomCode(1); }, [] { AnswerCustomCode(0); });
    }
    HandleResult();
    DrawProgressPopup();
}

// Waits for the worker and joins it; does nothing when none was started or it is already joined.
void ModMenu_FinishExtraction() {
    if (!sWorker.thread.joinable()) {
        return;
    }
    while (sRunning.load()) {
        // Answers a pending question with Cancel, since no GUI frame runs during this wait to let
        // the user reply. It is tested on every round because the worker may still raise the
        // question after the wait began.
        if (CustomCodePromptPending.load()) {
            AnswerCustomCode(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    sWorker.thread.join();
}
