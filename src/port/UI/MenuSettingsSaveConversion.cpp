// The save import and export buttons of "General": they act on the games chosen
// under "gSettings.SaveConvertSlot" and report the converter's result in a popup.
#include "MenuSettingsActions.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Save/SaveConverter.h"
#include "port/UI/QuorvaneModalWindow.h"

namespace QuorvaneGui {

namespace {

int32_t ChosenSlot() {
    return CVarGetInteger("gSettings.SaveConvertSlot", 0);
}

// Shows what the converter has to say; a result without a message shows nothing. A
// question of the converter is asked, and its answer reported the same way.
std::function<void(const SaveConverter::Result&)> ReportResult(const char* successTitle, const char* failureTitle) {
    return [successTitle, failureTitle](const SaveConverter::Result& result) {
        if (result.message.empty()) {
            return;
        }
        if (result.confirm) {
            QuorvaneModalWindow::RegisterPopup("Replace File?", result.message, "Replace", "Cancel",
                                               [confirm = result.confirm, successTitle, failureTitle] {
                                                   ReportResult(successTitle, failureTitle)(confirm());
                                               });
            return;
        }
        QuorvaneModalWindow::RegisterPopup(result.success ? successTitle : failureTitle, result.message, "OK", "");
    };
}

} // namespace

void AskToImportSave() {
    const int32_t slot = ChosenSlot();
    const std::string target = slot != 0 ? "Game " + std::to_string(slot) : "your saves";
    QuorvaneModalWindow::RegisterPopup(
        "Import Save",
        "This overwrites " + target +
            " for the game you're playing with a save imported from another platform. It can't be undone.\n\n"
            "Make sure you're playing the same game or romhack as the save you're importing.",
        "Select Save", "Cancel",
        [slot] { SaveConverter::PickAndImport(slot, ReportResult("Save Import Complete", "Save Import Failed")); });
}

void ExportSave() {
    SaveConverter::PickAndExport(ChosenSlot(), ReportResult("Save Export Complete", "Save Export Failed"));
}

} // namespace QuorvaneGui
