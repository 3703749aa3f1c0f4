// The converter's file choice: the native dialogs, then the conversion.
#include "Extractor/FileDialog.h"
#include "Save/SaveConverter.h"

#include <optional>
#include <string>

namespace SaveConverter {

namespace {

template <typename Convert>
void Finish(const std::optional<std::string>& path, const Convert& convert,
            const std::function<void(const Result&)>& onResult) {
    const Result result = path ? convert(*path) : Result {};
    if (onResult) {
        onResult(result);
    }
}

} // namespace

void PickAndExport(int fileNumber, const std::function<void(const Result&)>& onResult) {
    FileDialogRequest request;
    request.title = "Export save";
    request.filters = { { "Save files (*.bin)", "*.bin" }, { "All Files", "*" } };
    request.saveMode = true;
    request.proposedName = "qz.q64.us.1.0.bin";
    Finish(FileDialog_Show(request), [fileNumber](const std::string& path) { return ExportToFile(path, fileNumber); },
           onResult);
}

void PickAndImport(int fileNumber, const std::function<void(const Result&)>& onResult) {
    FileDialogRequest request;
    request.title = "Select a save to import";
    request.filters = { { "All Files", "*" } };
    Finish(FileDialog_Show(request), [fileNumber](const std::string& path) { return ImportFromFile(path, fileNumber); },
           onResult);
}

} // namespace SaveConverter
