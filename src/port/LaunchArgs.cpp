/*
 * Turns the command line into start-up choices: a romhack overlay for one run, a pad script file,
 * absolute paths and the help question. Parse stores the requested name in the process-wide
 * LaunchOptions, SelectRomhack looks for it among the mod archives and enables it, and
 * RestoreModLists writes the saved lists back, so they must run in that order. Their outcome is
 * held as a single message, a later one replacing an earlier, until FlushDeferredLog writes it.
 * The script, path and help functions work only on the arguments passed to them and leave that
 * state alone.
 */
#include "LaunchArgs.h"

#include "Game.h"
#include "Romhack/ModFiles.h"
#include "Romhack/ModMenu.h"
#include "corran/Context.h"
#include "corran/utils/LogText.h"
#include "corran/utils/StopRequest.h"
#include "corran/utils/filesystemtools/Directory.h"
#include "corran/window/Window.h"
#include "corran/window/gui/Gui.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 4> kHackOptions = { "-hack", "--hack", "-romhack", "--romhack" };
constexpr const char* kArchiveExtension = ".v2k";
constexpr const char* kEnabledMods = "gSettings.EnabledMods";
constexpr const char* kDisabledMods = "gSettings.DisabledMods";

// The sizes are compared first because std::equal reads b for as long as a lasts. The casts matter
// because std::tolower is undefined for negative values, which a non-ASCII char can be.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A name from the command line names an archive inside "mods/", never a path: one
// with a separator or a dot-only name would climb out of it or name the folder itself.
bool IsPlainFileName(const std::string& name) {
    return name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

std::string ModListOrEmpty(const char* name) {
    const char* value = CVarGetString(name, "");
    return value != nullptr ? value : "";
}

// Without a context, window or GUI this does nothing, so it can be called when no window was made.
void SaveConsoleVariablesOnNextGuiFrame() {
    Corran::Context* context = Corran::Context::GetInstance();
    const auto window = context != nullptr ? context->GetWindow() : nullptr;
    const auto gui = window != nullptr ? window->GetGui() : nullptr;
    if (gui != nullptr) {
        gui->SaveConsoleVariablesOnNextTick();
    }
}

} // namespace

LaunchOptions& LaunchOptions::Process() {
    // Built on the first call, so it is ready however early in start-up it is needed.
    static LaunchOptions options;
    return options;
}

void LaunchOptions::Parse(int argc, char** argv) {
    if (argc < 2) {
        return;
    }
    for (int i = 1; i < argc; i++) {
        const std::string argument = argv[i];
        std::string value;
        bool needsNext = false;
        if (!LaunchArgs_MatchHackOption(argument, value, needsNext)) {
            continue;
        }
        // An option at the very end sets no name, so one given by an earlier option stays
        // requested.
        if (needsNext && i + 1 >= argc) {
            SetDeferredLog(true, "[Launch] " + argument + " requires a romhack name");
            continue;
        }
        // For "--hack=Foo" the option kept is "--hack", the text before the first "="; for "--hack
        // Foo" it is the argument itself, and the step on i keeps Foo from being read as an
        // option.
        mRequestedHackOption = needsNext ? argument : argument.substr(0, argument.find('='));
        mRequestedHackName = needsNext ? argv[++i] : value;
        // An empty name still replaces an earlier one: after "-hack Foo -hack=" nothing is
        // requested, and SelectRomhack returns at once with this message still waiting.
        if (mRequestedHackName.empty()) {
            SetDeferredLog(true, "[Launch] " + Corran::EscapeForLog(argument) +
                                     (needsNext ? " \"\"" : "") + ": the romhack name is empty; no romhack enabled");
        }
    }
}

// All checks and the search come first and leave with a message when they fail. The mod lists are
// touched only after an overlay has matched, so until then there is nothing to undo.
void LaunchOptions::SelectRomhack() {
    if (mRequestedHackName.empty()) {
        return;
    }
    const std::string& name = mRequestedHackName;
    // The option as the player typed it: "--romhack" is called so, not "-hack".
    const std::string& option = mRequestedHackOption;
    if (!IsPlainFileName(name)) {
        SetDeferredLog(true, "[Launch] " + option + " '" + name + "': a romhack name is a file name inside mods/");
        return;
    }
    // Only the archive extension is dropped: "Foo.v2k" searches for "Foo", while "Foo.1" keeps its
    // ending and searches for "Foo.1".
    const fs::path requested(name);
    const std::string wanted =
        EqualsIgnoringCase(requested.extension().string(), kArchiveExtension) ? requested.stem().string() : name;

    const fs::path mods = ModFiles_ModsFolder();
    std::error_code error;
    if (mods.empty()) {
        SetDeferredLog(true, "[Launch] " + option + " '" + name + "': no mods directory to search");
        return;
    }

    std::string available;
    std::string match;
    bool matchIsOverlay = false;
    // The archive looked into is kept for the scan and the mount that follow.
    ModMenu_Looks looks;
    // The error_code overloads end the walk on a failure instead of throwing. Archives found
    // before a failure or a stop request still count below.
    for (auto it = fs::recursive_directory_iterator(mods, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator() && !Corran::IsStopRequested(); it.increment(error)) {
        std::error_code statusError;
        // Direct children of the mods folder have depth 0. An entry at the limit is still examined
        // itself, but the walk does not descend into it.
        if (it.depth() >= Directory::kMaxDepth) {
            it.disable_recursion_pending();
        }
        // A folder whose name ends in the extension is no archive. The separate statusError keeps
        // one unreadable entry from ending the loop, which watches error.
        if (it->is_directory(statusError) || !EqualsIgnoringCase(it->path().extension().string(), kArchiveExtension)) {
            continue;
        }
        const std::string stem = it->path().stem().string();
        available += (available.empty() ? "" : ", ") + Corran::EscapeForLog(stem);
        // Of archives of the same name in several folders, an overlay is the one meant.
        if (EqualsIgnoringCase(stem, wanted) && !matchIsOverlay) {
            // Until an overlay turns up, each further match replaces the last. Once one has,
            // matchIsOverlay blocks replacement, though the walk goes on to complete the list of
            // available names.
            match = stem;
            matchIsOverlay = ModMenu_ArchiveHasGameConfig(it->path().string(), looks);
        }
    }

    if (match.empty()) {
        SetDeferredLog(true, "[Launch] " + option + " '" + name + "': no matching .v2k under mods/. Available: " +
                                 (available.empty() ? "(none)" : available));
        return;
    }
    if (!matchIsOverlay) {
        SetDeferredLog(true, "[Launch] " + option + " '" + name + "': '" + Corran::EscapeForLog(match) +
                                 "' is not a romhack overlay (it carries no game configuration); nothing changed");
        return;
    }
    // Read before the overlay is enabled, but moved to the members only after that succeeds. After
    // a failure mRestoreNeeded is still false and RestoreModLists writes nothing.
    const std::string savedEnabled = ModListOrEmpty(kEnabledMods);
    const std::string savedDisabled = ModListOrEmpty(kDisabledMods);
    if (!SetSoleEnabledRomhack(match, SoleRomhackCause::CommandLine)) {
        SetDeferredLog(true, "[Launch] " + option + " '" + name + "': romhack overlay '" + Corran::EscapeForLog(match) +
                                 "' could not be enabled; nothing changed");
        return;
    }
    mSavedEnabledMods = savedEnabled;
    mSavedDisabledMods = savedDisabled;
    mRestoreNeeded = true;
    SetDeferredLog(false,
                   "[Launch] " + option + " '" + name + "': enabling romhack overlay '" + Corran::EscapeForLog(match) + "'");
}

void LaunchOptions::SetDeferredLog(bool isError, const std::string& message) {
    mDeferredIsError = isError;
    mDeferredMessage = message;
}

void LaunchOptions::FlushDeferredLog() {
    if (mDeferredMessage.empty()) {
        return;
    }
    // The name asked for and those of the archives found come from outside.
    const std::string shown = Corran::EscapeForLog(mDeferredMessage, 4 * Corran::kLogTextLimit);
    // The text is passed as an argument and not as the format string, so braces in a file name are
    // not taken for placeholders.
    if (mDeferredIsError) {
        SPDLOG_ERROR("{}", shown);
    } else {
        SPDLOG_INFO("{}", shown);
    }
    // Emptied so that a second flush does not log the same message again.
    mDeferredMessage.clear();
}

void LaunchOptions::RestoreModLists() {
    if (!mRestoreNeeded) {
        return;
    }
    CVarSetString(kEnabledMods, mSavedEnabledMods.c_str());
    CVarSetString(kDisabledMods, mSavedDisabledMods.c_str());
    // Requested after both lists are back, so that this save carries the user's lists and not the
    // choice made for the run.
    SaveConsoleVariablesOnNextGuiFrame();
}

// The whole option must match, or be followed directly by "=": "-hack=Foo" gives "Foo", "-hack="
// matches with an empty value, and "-hacker=Foo" is no match. In the standalone form value is left
// untouched, and on no match neither output is written.
bool LaunchArgs_MatchHackOption(const std::string& argument, std::string& value, bool& needsNext) {
    for (const char* option : kHackOptions) {
        const std::string form = option;
        if (argument == form) {
            needsNext = true;
            return true;
        }
        if (argument.starts_with(form + "=")) {
            value = argument.substr(form.size() + 1);
            needsNext = false;
            return true;
        }
    }
    return false;
}

// The result has one entry per argument in the same order, with a null argument turned into an
// empty string, so positions still agree with argv.
std::vector<std::string> LaunchArgs_ResolvePaths(int argc, char** argv, const std::filesystem::path& startFolder) {
    std::vector<std::string> resolved;
    for (int i = 0; i < argc; i++) {
        std::string argument = argv[i] != nullptr ? argv[i] : "";
        std::string value;
        bool needsNext = false;
        // A standalone script option is copied here and its file is handled by the next pass: with
        // start folder "/start", "--script pad.txt" becomes "--script /start/pad.txt".
        if (i == 0 || argument.empty() || argument == kLaunchScriptOption || Game_IsAppModeName(argument)) {
            resolved.push_back(std::move(argument));
            continue;
        }
        // The name after a hack option is consumed here; left to the next pass, "Foo" would be
        // taken for a relative path and become "/start/Foo".
        if (LaunchArgs_MatchHackOption(argument, value, needsNext)) {
            resolved.push_back(std::move(argument));
            if (needsNext && i + 1 < argc) {
                resolved.emplace_back(argv[++i] != nullptr ? argv[i] : "");
            }
            continue;
        }
        const std::string joinedScript = std::string(kLaunchScriptOption) + "=";
        // Only the part after "=" is a path. Resolving the whole argument would put the start
        // folder in front of the option, giving "/start/--script=pad.txt".
        if (argument.starts_with(joinedScript)) {
            const fs::path file(argument.substr(joinedScript.size()));
            const bool resolve = !file.empty() && file.is_relative() && !startFolder.empty();
            resolved.push_back(resolve ? joinedScript + (startFolder / file).string() : argument);
            continue;
        }
        const fs::path path(argument);
        // An absolute path, or an empty start folder, leaves the argument as typed.
        resolved.push_back(path.is_relative() && !startFolder.empty() ? (startFolder / path).string() : argument);
    }
    return resolved;
}

// Removes each occurrence even after an error, so the remaining arguments hold no script option.
// The caller must pass error in empty, because text already in it makes the result empty.
std::string LaunchArgs_TakeScript(std::vector<std::string>& arguments, std::string& error) {
    std::string file;
    bool given = false;
    const std::string joinedForm = std::string(kLaunchScriptOption) + "=";
    // Index 0 is the program's name. The index advances only past arguments that stay, since an
    // erase moves the following one into the same position.
    for (size_t i = 1; i < arguments.size();) {
        if (arguments[i].starts_with(joinedForm)) {
            if (given) {
                error = std::string(kLaunchScriptOption) + " is given twice";
            } else if (arguments[i].size() == joinedForm.size()) {
                error = std::string(kLaunchScriptOption) + " needs a script file";
            }
            given = true;
            file = arguments[i].substr(joinedForm.size());
            arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (arguments[i] != kLaunchScriptOption) {
            i++;
            continue;
        }
        if (given) {
            error = std::string(kLaunchScriptOption) + " is given twice";
        } else if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
            error = std::string(kLaunchScriptOption) + " needs a script file";
        }
        given = true;
        // Removes the option and its file, or the option alone when it comes last: with 4
        // arguments and the option at index 3, end is min(5, 4) = 4 and file is not set.
        const size_t end = std::min(i + 2, arguments.size());
        if (end == i + 2) {
            file = arguments[i + 1];
        }
        arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                        arguments.begin() + static_cast<std::ptrdiff_t>(end));
    }
    // With two files given, neither is used: the error wins over the file.
    return error.empty() ? file : std::string();
}

// Only standalone options skip the next argument. A joined one carries its own value, so in
// "-hack=Foo -h" the "-h" is still seen as the question.
bool LaunchArgs_AsksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        std::string value;
        bool needsNext = false;
        if (argv[i] == nullptr) {
            continue;
        }
        const std::string argument = argv[i];
        // A hack option's or the script option's value is a name, never the question.
        if ((LaunchArgs_MatchHackOption(argument, value, needsNext) && needsNext) || argument == kLaunchScriptOption) {
            i++;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            return true;
        }
    }
    return false;
}

// Points to a string literal, which lives for the whole run and is not the caller's to free.
const char* LaunchArgs_Usage() {
    return "Usage: quorvane [ROM] [-hack NAME] [--script FILE]\n"
           "\n"
           "  ROM              a ROM image (.z64) to extract the game's assets from when\n"
           "                   the game archive is missing or outdated\n"
           "  -hack NAME       enable the romhack overlay NAME(.v2k) under mods/ for this\n"
           "                   run only (also --hack, -romhack, --romhack, or NAME joined\n"
           "                   by \"=\")\n"
           "  --script FILE    play controller 1 from the pad script FILE\n"
           "  -h, --help       show this text and exit\n";
}

void LaunchArgs_Parse(int argc, char** argv) {
    LaunchOptions::Process().Parse(argc, argv);
}

// Does nothing unless LaunchArgs_Parse has stored a name that is not empty.
void LaunchArgs_SelectRomhack() {
    LaunchOptions::Process().SelectRomhack();
}

void LaunchArgs_SetDeferredLog(bool isError, const std::string& message) {
    LaunchOptions::Process().SetDeferredLog(isError, message);
}

void LaunchArgs_RestoreModLists() {
    LaunchOptions::Process().RestoreModLists();
}

namespace Quorvane {
void FlushLaunchHackLog() {
    LaunchOptions::Process().FlushDeferredLog();
}
} // namespace Quorvane
