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
    // Set when the conversion waits for the player's word: message is the question, and
    // this does the conversion once the player agrees.
    std::function<Result()> confirm;
};

// Writes the slot of fileNumber (1 to 3, 0 for all) into the dump at path, keeping
// what the dump holds for other slots; a missing or empty file becomes a fresh dump.
// Anything but a regular file is refused. An existing file that is not a save dump is
// replaced only with replaceOtherFile; without it the result asks first.
Result ExportToFile(const std::string& path, int fileNumber, bool replaceOtherFile = false);
// Imports the games of the dump at path: every slot into its own file for fileNumber
// 0, else the first game found into the file of fileNumber. Slot files it writes are
// replaced, each kept first as <stem>_backup_<seconds>.json beside it. Anything but a
// regular file is refused.
Result ImportFromFile(const std::string& path, int fileNumber);

// Asks for the dump to write (FileDialog_Choose, saving), then exports into it;
// onResult (skipped when empty) gets the export's result, or an empty one when the
// user cancelled, once the user has chosen.
void PickAndExport(int fileNumber, const std::function<void(const Result&)>& onResult);
// Asks for the dump to read (FileDialog_Choose, opening), then imports it, as
// PickAndExport.
void PickAndImport(int fileNumber, const std::function<void(const Result&)>& onResult);

} // namespace SaveConverter
