/*
 * Sorts an archive by a chain of tests in which the first match ends the search: the game
 * configuration is asked for first, and a folder at a language pack's path still counts as a mod
 * folder.
 */
#include "port/Romhack/OverlayArchive.h"

#include "port/Localization/LanguageList.h"

#include "corran/resource/archive/Archive.h"
#include "corran/resource/archive/FolderArchive.h"

namespace {

constexpr const char* kConfigEntry = "assets/aGameConfig";

} // namespace

OverlayStanding OverlayArchive_Standing(Corran::Archive& archive) {
    if (!archive.HasFile(kConfigEntry)) {
        return OverlayStanding::NoConfiguration;
    }
    if (dynamic_cast<Corran::FolderArchive*>(&archive) != nullptr) {
        return OverlayStanding::ModFolder;
    }
    if (Language_IsPackPath(archive.GetPath())) {
        return OverlayStanding::LanguagePack;
    }
    return OverlayStanding::Overlay;
}
