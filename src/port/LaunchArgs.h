#pragma once
// Launch arguments: "-hack NAME" (also "--hack", "-romhack", "--romhack", and each
// joined to its name by "=") enables the romhack archive NAME(.v2k) found under
// "mods/" for this run only. The option is read before the engine exists, resolved
// and applied while the mods are mounted, and the user's own mod lists are put back
// at the end of start-up, so the choice never reaches the configuration file. The one
// message this produces waits until logging is set up.
#include <filesystem>
#include <string>
#include <vector>

class LaunchOptions {
  public:
    // The process-wide options that the plain calls below act on.
    static LaunchOptions& Process();

    // Reads the hack options of the command line; the last name given wins.
    void Parse(int argc, char** argv);
    // With a requested name: finds its archive under "mods/" and makes it the only
    // enabled romhack overlay for this run.
    void SelectRomhack();
    // Replaces the waiting message.
    void SetDeferredLog(bool isError, const std::string& message);
    // Logs the waiting message, if any, and forgets it.
    void FlushDeferredLog();
    // Puts the user's mod lists back when SelectRomhack changed them.
    void RestoreModLists();

    const std::string& RequestedHackName() const { return mRequestedHackName; }
    const std::string& DeferredMessage() const { return mDeferredMessage; }
    bool DeferredIsError() const { return mDeferredIsError; }

  private:
    std::string mRequestedHackName;
    std::string mRequestedHackOption;
    std::string mSavedEnabledMods;
    std::string mSavedDisabledMods;
    bool mRestoreNeeded = false;
    std::string mDeferredMessage;
    bool mDeferredIsError = false;
};

// True when argument is one of the hack options: alone (needsNext set; the name is the
// next argument) or joined by "=" (needsNext cleared; value is the text after "=").
// Case-sensitive.
bool LaunchArgs_MatchHackOption(const std::string& argument, std::string& value, bool& needsNext);

// The command line with every relative path argument (a ROM to extract) made
// absolute against startFolder, the folder the program was started from: start-up
// then leaves it for the program's home. The hack options and their names stay, and
// so does the script option, whose file is resolved as a path.
std::vector<std::string> LaunchArgs_ResolvePaths(int argc, char** argv, const std::filesystem::path& startFolder);

// The option that names a pad script file ("--script <file>" or "--script=<file>", see
// Controller/PadScript.h).
constexpr const char* kLaunchScriptOption = "--script";

// Takes the script option and its file out of the command line: the file as given,
// empty without the option; error set when the option has no file or comes twice.
std::string LaunchArgs_TakeScript(std::vector<std::string>& arguments, std::string& error);

// Whether the command line asks for the usage ("--help" or "-h", not as the value of
// another option); the program then prints LaunchArgs_Usage and ends.
bool LaunchArgs_AsksForHelp(int argc, char** argv);
const char* LaunchArgs_Usage();

// The process-wide steps, in start-up order.
void LaunchArgs_Parse(int argc, char** argv);
void LaunchArgs_SelectRomhack();
void LaunchArgs_SetDeferredLog(bool isError, const std::string& message);
void LaunchArgs_RestoreModLists();

namespace Quorvane {
void FlushLaunchHackLog();
} // namespace Quorvane
