// The program exports every plain function of the framework's bridge under its own
// name, so code that does not link against the framework can find it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "support/ProjectPaths.h"

namespace exports_test {

namespace {

// The names the dynamic symbol table of the program defines.
std::set<std::string> DefinedDynamicSymbols(const std::string& program) {
    std::set<std::string> names;
    // The dynamic table is the one a run-time lookup by name searches, so -D reads that and not
    // the full symbol table. --defined-only drops the names the program merely imports, which
    // would otherwise pass as exports. Names come out undemangled: a function built without C
    // linkage is listed in its mangled form and does not match its plain name.
    const std::string command = "nm -D --defined-only --format=posix '" + program + "'";
    FILE* pipe = popen(command.c_str(), "r");
    // A pipe that can't be opened gives the same empty set as an nm that prints nothing; the
    // caller's check for an empty set catches both.
    if (pipe == nullptr) {
        return names;
    }
    char line[1024];
    while (std::fgets(line, sizeof(line), pipe) != nullptr) {
        std::istringstream fields(line);
        std::string name;
        // The posix format puts the name first, so reading up to the first blank is enough:
        // "CVarLoad T 4f10 2c" gives "CVarLoad", and the type, value and size are left unread.
        fields >> name;
        names.insert(name);
    }
    pclose(pipe);
    return names;
}

TEST(ProgramExports, EveryBridgeFunctionIsExportedByName) {
    const std::string program = std::filesystem::path(qztest::BuildPath()) / "src" / "quorvane";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    const std::set<std::string> defined = DefinedDynamicSymbols(program);
    // Stops here on an empty set, since the loop below would otherwise report every name as
    // missing and hide that the listing itself failed.
    ASSERT_FALSE(defined.empty()) << "nm listed nothing for " << program;
    // Kept by hand: a function added to the bridge is checked only once its name stands here.
    const char* const kExports[] = {
        // Audio.
        "AudioPlayerBuffered", "AudioPlayerGetDesiredBuffered", "AudioPlayerPlayFrame", "GetAudioChannels",
        "GetNumAudioChannels", "SetAudioChannels",
        // Console variables.
        "CVarGetInteger", "CVarGetFloat", "CVarGetString", "CVarGetColor", "CVarGetColor24", "CVarSetInteger",
        "CVarSetFloat", "CVarSetString", "CVarSetColor", "CVarSetColor24", "CVarRegisterInteger", "CVarRegisterFloat",
        "CVarRegisterString", "CVarRegisterColor", "CVarRegisterColor24", "CVarClear", "CVarClearBlock", "CVarCopy",
        "CVarLoad", "CVarSave",
        // Controllers.
        "ControllerBlockGameInput", "ControllerUnblockGameInput",
        // Events.
        "EventSystemRegisterEvent", "EventSystemRegisterListener", "EventSystemUnregisterListener",
        "EventSystemCallEvent",
        // Display-list debugger.
        "GfxDebuggerRequestDebugging", "GfxDebuggerIsDebuggingRequested", "GfxDebuggerDebugDisplayList",
        "GfxDebuggerIsDebugging",
        // Resources.
        "IsResourceManagerLoaded", "ResourceGetCrcByName", "ResourceGetNameByCrc", "ResourceGetDataByName",
        "ResourceGetDataByCrc", "ResourceGetSizeByName", "ResourceGetSizeByCrc", "ResourceGetIsCustomByName",
        "ResourceGetIsCustomByCrc", "ResourceGetTexWidthByName", "ResourceGetTexWidthByCrc",
        "ResourceGetTexHeightByName", "ResourceGetTexHeightByCrc", "ResourceGetTexSizeByName",
        "ResourceGetTexSizeByCrc", "ResourceDirtyByName", "ResourceDirtyByCrc", "ResourceDirtyDirectory",
        "ResourceLoadDirectory", "ResourceLoadDirectoryAsync", "ResourceUnloadByName", "ResourceUnloadByCrc",
        "ResourceUnloadDirectory", "ResourceGetGameVersions", "ResourceHasGameVersion",
        // Window and graphics.
        "WindowGetWidth", "WindowGetHeight", "WindowGetAspectRatio", "WindowGetPosX", "WindowGetPosY",
        "WindowIsFullscreen", "WindowIsRunning", "GfxGetPixelDepth", "GfxGetPixelDepthPrepare",
        "GfxSetNativeDimensions",
    };
    // EXPECT lets the loop go on after a miss, so one run names every absent function.
    for (const char* name : kExports) {
        EXPECT_TRUE(defined.contains(name)) << name << " is not exported";
    }
}

} // namespace

}  // namespace exports_test
