#pragma once
// Converting between the port's slot files and the console's 2048-byte save dump, so
// progress can move both ways. The dump's global block is not converted.
#include <functional>
#include <string>

namespace SaveConverter {

struct Result {
    bool success = false;
    // How many games were converted.
    int count = 0;
    // What to tell the player; empty when there is nothing to tell.
    std::string message;
};

// Writes the slot of fileNumber (1 to 3, 0 for all) into the dump at path, keeping
// what the dump holds for other slots; a missing file becomes a fresh dump.
Result ExportToFile(const std::string& path, int fileNumber);
// Imports the games of the dump at path: every slot into its own file for fileNumber
// 0, else the first game found into the file of fileNumber. Slot files it writes are
// replaced.
Result ImportFromFile(const std::string& path, int fileNumber);

// Asks for the dump to write through the native save dialog, then exports into it;
// onResult (skipped when empty) gets the export's result, or an empty one when the
// user cancelled. Blocks until the dialog closes.
void PickAndExport(int fileNumber, const std::function<void(const Result&)>& onResult);
// Asks for the dump to read through the native open dialog, then imports it, as
// PickAndExport.
void PickAndImport(int fileNumber, const std::function<void(const Result&)>& onResult);

} // namespace SaveConverter
