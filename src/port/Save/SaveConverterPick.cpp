// The converter's file choice (FileDialog_Choose), then the conversion.
#include "Extractor/FileDialog.h"
#include "Save/SaveConverter.h"

#include <optional>
#include <string>

namespace SaveConverter {

namespace {

// Converts the chosen file, or reports an empty result when the user cancelled.
template <typename Convert> FileDialogAnswer Finish(Convert convert, std::function<void(const Result&)> onResult) {
    // Both callables are moved into the returned answer, which therefore owns them and does not
    // depend on the caller's references still being alive when the user chooses.
    return [convert = std::move(convert), onResult = std::move(onResult)](std::optional<std::string> path) {
        const Result result = path ? convert(*path) : Result {};
        // Calling an empty std::function would throw, so a caller that wants no result is skipped.
        if (onResult) {
            onResult(result);
        }
    };
}

} // namespace

void PickAndExport(int fileNumber, const std::function<void(const Result&)>& onResult) {
    FileDialogRequest request;
    request.title = "Export save";
    request.filters = { { "Save files (*.bin)", "*.bin" }, { "All Files", "*" } };
    request.saveMode = true;
    request.proposedName = "qz.q64.us.1.0.bin";
    // replaceOtherFile stays false here, so choosing an existing file that is no dump gives
    // onResult a question with confirm set, and nothing is written until that is called.
    FileDialog_Choose(request,
                      Finish([fileNumber](const std::string& path) { return ExportToFile(path, fileNumber); }, onResult));
}

void PickAndImport(int fileNumber, const std::function<void(const Result&)>& onResult) {
    FileDialogRequest request;
    request.title = "Select a save to import";
    request.filters = { { "All Files", "*" } };
    FileDialog_Choose(request,
                      Finish([fileNumber](const std::string& path) { return ImportFromFile(path, fileNumber); }, onResult));
}

} // namespace SaveConverter
