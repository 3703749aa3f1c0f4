#pragma once
// What the entries of the "Settings" header do beyond writing their key: their change
// callbacks, button actions and the checks the menu runs before drawing them.
// Main thread.
#include "port/UI/MenuTypes.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace QuorvaneGui {

// General.
void ApplyCursorVisibility();
void ApplySidebarSearch();
// The URL under which the platform's opener shows the folder.
std::string FolderUrl(const std::filesystem::path& folder);
void OpenAppFilesFolder();
// Asks first, then imports a picked dump into the games of "gSettings.SaveConvertSlot".
void AskToImportSave();
void ExportSave();
// Fills the entry's choices with the available languages and replaces a configured
// language that is not among them by the first one.
void ListDialogLanguages(WidgetInfo& info);
void ApplyDialogLanguage();
void AskToAddLanguagePack();
void ApplyGuiScale();

// Graphics.
void ToggleFullscreen();
void ApplyResolutionMultiplier();
void ApplyMsaaLevel();
void ApplyMipmaps();
void ApplyTextureFilter();
// The frame-rate slider's format: the original rate is named as such.
const char* FrameRateFormat(int32_t framesPerSecond, int32_t originalFramesPerSecond);

// Controls.
void AskToClearDevices();
// Takes the stored scheme as the applied one before the first draw of its entry.
void RememberAppliedControlScheme();
// Asks before applying a newly picked scheme; a cancel puts the applied one back.
void AskToApplyControlScheme();
// The scheme whose bindings were applied last; -1 until known.
int32_t& LastAppliedControlScheme();

// Notifications.
void EmitTestNotification();

} // namespace QuorvaneGui
