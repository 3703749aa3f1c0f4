// What the "General" entries do: cursor, search entry, the app folder, the dialog
// language and the GUI scale.
#include "MenuSettingsActions.h"

#include "corran/Context.h"
#include "corran/window/Window.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Engine.h"
#include "port/Localization/Language.h"
#include "port/Romhack/ModMenu.h"
#include "port/UI/QuorvaneGui.h"
#include "port/UI/QuorvaneMenu.h"
#include "port/UI/QuorvaneModalWindow.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_misc.h>
#include <spdlog/spdlog.h>

namespace QuorvaneGui {

void ApplyCursorVisibility() {
    auto* context = Corran::Context::GetInstance();
    const auto window = context != nullptr ? context->GetWindow() : nullptr;
    if (window != nullptr) {
        window->SetCursorAlwaysVisible(CVarGetInteger("gSettings.CursorVisibility", 0) != 0);
    }
}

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
    const std::string url = FolderUrl(Corran::Context::GetDefaultAppDirectory(""));
    if (SDL_OpenURL(url.c_str()) != 0) {
        SPDLOG_ERROR("Could not open {}: {}", url, SDL_GetError());
    }
}

void ListDialogLanguages(WidgetInfo& info) {
    auto& comboMap = static_cast<UIWidgets::ComboboxOptions*>(info.options.get())->comboMap;
    comboMap.clear();
    const auto languages = Language_GetOptions();
    for (const auto& [id, name] : languages) {
        comboMap[id] = name;
    }
    if (!languages.empty() && !comboMap.contains(CVarGetInteger("gSettings.DialogLanguage", 0))) {
        CVarSetInteger("gSettings.DialogLanguage", languages.front().first);
    }
}

void ApplyDialogLanguage() {
    const int32_t id = CVarGetInteger("gSettings.DialogLanguage", 0);
    for (const std::string& name : Language_GetNames()) {
        if (Language_NameId(name) == id) {
            Quorvane::SetActiveLanguage(name);
            return;
        }
    }
}

void AskToAddLanguagePack() {
    QuorvaneModalWindow::RegisterPopup("Add Language Pack from ROM",
                                       "Select any Tolvar-Ripsy ROM whose language you want to add.\n", "Select ROM",
                                       "Cancel", [] { StartInlineRomExtraction(true); });
}

void ApplyGuiScale() {
    GameEngine::ApplyImGuiScale();
}

} // namespace QuorvaneGui
