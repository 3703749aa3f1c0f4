// What the "General" entries do: cursor, search entry, the app folder, the dialog
// language and the GUI scale.
#include "MenuSettingsActions.h"

#include "corran/Context.h"
#include "corran/utils/LogText.h"
#include "corran/window/Window.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Engine.h"
#include "port/Extractor/FileDialogPrograms.h"
#include "port/Localization/Language.h"
#include "port/Romhack/ModMenu.h"
#include "port/UI/QuorvaneGui.h"
#include "port/UI/QuorvaneMenu.h"
#include "port/UI/QuorvaneModalWindow.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_misc.h>
#include <spdlog/spdlog.h>

#include <cstdlib>

namespace QuorvaneGui {

// Without a context or window nothing is applied, but the stored key is untouched. Any value other
// than 0 counts as on, and an unset key as off.
void ApplyCursorVisibility() {
    auto* context = Corran::Context::GetInstance();
    const auto window = context != nullptr ? context->GetWindow() : nullptr;
    if (window != nullptr) {
        window->SetCursorAlwaysVisible(CVarGetInteger("gSettings.CursorVisibility", 0) != 0);
    }
}

// Reads the key anew instead of taking the state as an argument, so it can be called whenever the
// sidebar has to follow the setting. Before the menu exists there is no sidebar to change.
void ApplySidebarSearch() {
    if (portMenu == nullptr) {
        return;
    }
    if (CVarGetInteger("gSettings.Menu.SidebarSearch", 0) != 0) {
        portMenu->AddSearchSidebar();
    } else {
        portMenu->RemoveSearchSidebar();
    }
}

std::string FolderUrl(const std::filesystem::path& folder) {
    std::string path = std::filesystem::absolute(folder).lexically_normal().string();
    // A POSIX path brings its own root slash; the URL has exactly three.
    if (!path.empty() && path.front() == '/') {
        path.erase(0, 1);
    }
    return "file:///" + path;
}

void OpenAppFilesFolder() {
    const std::filesystem::path folder = Corran::Context::GetDefaultAppDirectory("");
    const std::string url = FolderUrl(folder);
    // An empty text means no failure so far. The first reason found is kept, and a missing opener
    // also keeps SDL from being called.
    std::string failure;
#if !defined(_WIN32) && !defined(__APPLE__)
    // The desktop's opener runs in a child that reports no failure of its own: without
    // it the folder would silently stay shut.
    const char* searchPath = std::getenv("PATH");
    // getenv returns null when the variable is unset, so an empty search path is passed instead of
    // a null pointer.
    if (FileDialog_FindProgram({ "xdg-open" }, searchPath != nullptr ? searchPath : "").empty()) {
        failure = "no program to open folders (xdg-open) is installed";
    }
#endif
    // SDL_OpenURL returns 0 on success. The error text is copied at once, since a later SDL error
    // may overwrite SDL's buffer.
    if (failure.empty() && SDL_OpenURL(url.c_str()) != 0) {
        failure = SDL_GetError();
    }
    if (failure.empty()) {
        return;
    }
    SPDLOG_ERROR("Could not open {}: {}", Corran::EscapeForLog(url), Corran::EscapeForLog(failure));
    // The popup gives the plain path and not the URL, so the user can still go to the folder by
    // hand.
    QuorvaneModalWindow::RegisterPopup("Folder Not Opened",
                                       "The app files folder could not be opened: " + failure +
                                           ".\n\nIt is at " +
                                           Corran::EscapeForLog(std::filesystem::absolute(folder).lexically_normal().string()),
                                       "OK", "");
}

void ListDialogLanguages(WidgetInfo& info) {
    // The cast is unchecked and holds only for an entry whose options are a ComboboxOptions. The
    // map is emptied first, so languages that are gone do not linger.
    auto& comboMap = static_cast<UIWidgets::ComboboxOptions*>(info.options.get())->comboMap;
    comboMap.clear();
    const auto languages = Language_GetOptions();
    for (const auto& [id, name] : languages) {
        comboMap[id] = name;
    }
    // If the key holds 3 and the list offers 0 and then 2, the key becomes 0. An empty list leaves
    // the key alone: the user's choice survives, and front() is not called on an empty container.
    if (!languages.empty() && !comboMap.contains(CVarGetInteger("gSettings.DialogLanguage", 0))) {
        CVarSetInteger("gSettings.DialogLanguage", languages.front().first);
    }
}

// The key stores an id but the engine takes a name, so the names are searched for the one with
// that id. If none matches, the active language stays as it is.
void ApplyDialogLanguage() {
    const int32_t id = CVarGetInteger("gSettings.DialogLanguage", 0);
    for (const std::string& name : Language_GetNames()) {
        if (Language_NameId(name) == id) {
            Quorvane::SetActiveLanguage(name);
            return;
        }
    }
}

// Extraction starts only from the popup's first button; no action is registered for "Cancel".
void AskToAddLanguagePack() {
    QuorvaneModalWindow::RegisterPopup("Add Language Pack from ROM",
                                       "Select any Tolvar-Ripsy ROM whose language you want to add.\n", "Select ROM",
                                       "Cancel", [] { StartInlineRomExtraction(true); });
}

void ApplyGuiScale() {
    GameEngine::ApplyImGuiScale();
}

} // namespace QuorvaneGui
