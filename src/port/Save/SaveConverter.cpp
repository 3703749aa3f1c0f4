// Exporting slot files into a console save dump and importing them back.
#include "Save/SaveConverter.h"

#include "Save/SaveDump.h"
#include "Save/SaveManager.h"
#include "Save/SaveRecordLayout.h"
#include "Save/SaveSlotFormat.h"
#include "SaveSlotFile.h"

#include "bytestream/ByteFields.h"
#include "corran/utils/LogText.h"
#include "corran/utils/filesystemtools/UserFile.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

namespace SaveConverter {

namespace {

// Export fills a dump-sized buffer, from the existing dump or with a fresh global block, gives the
// selected slots their blocks, converts each slot's record into its block and retention area, and
// writes the file once at the end. Import goes the other way: it finds blocks that hold a game,
// rebuilds a record from each and writes it as a slot's JSON file after backing up the old one.
// Slot index, file number and block index are three different numberings, and a game's block need
// not match its slot. Both directions take the save folder's lock first.
int SlotOfFileNumber(int fileNumber) {
    for (int32_t slot = 0; slot < kSlotCount; slot++) {
        if (kSlotFileNumbers[slot] == fileNumber) {
            return slot;
        }
    }
    return -1;
}

// What a path names: missing, a regular file, or something else (a folder, a pipe
// that would block the reader, a device).
enum class PathKind { Missing, RegularFile, Other };

PathKind KindOf(const std::string& path) {
    std::error_code error;
    const auto type = std::filesystem::status(path, error).type();
    // This is tested before the error because status may also set the error for a missing path; in
    // the other order a new export target would count as Other and be refused.
    if (type == std::filesystem::file_type::not_found) {
        return PathKind::Missing;
    }
    return !error && type == std::filesystem::file_type::regular ? PathKind::RegularFile : PathKind::Other;
}

// At most the dump's size from the start of the file: the rest means nothing to the
// converter. Nothing when the file cannot be opened.
std::optional<Dump> ReadDumpFile(const std::string& path) {
    std::string text;
    const Corran::UserFileResult read = Corran::ReadUserFileStart(path, kDumpSize, text);
    if (!read) {
        SPDLOG_ERROR("SaveConverter: could not read \"{}\": {}", Corran::EscapeForLog(path), read.Reason(kDumpSize));
        return std::nullopt;
    }
    return Dump(text.begin(), text.end());
}

// The slot's record from its file; null when the slot is empty or its file cannot be
// read (logged).
std::unique_ptr<SaveBuffer> LoadSlotRecord(int32_t slot) {
    try {
        std::unique_ptr<SaveBuffer> record = SaveManager_LoadSlot(slot);
        if (record->game[SaveRecord::kSlotByte] == 0) {
            return nullptr;
        }
        return record;
    } catch (const std::exception& error) {
        // A failure ends here as null, so one unreadable slot is skipped and the export goes on
        // with the others.
        SPDLOG_ERROR("SaveConverter: could not read \"{}\"; not exported: {}", SaveManager_SlotFileName(slot),
                     error.what());
        return nullptr;
    }
}

// Whether replacing the file at path loses nothing but a save dump: it is empty, or
// has a dump's size and holds a game, a right global block or only one byte value
// (a blank dump).
bool MayReplaceAsDump(const std::string& path, const Dump& head) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return false;
    }
    // An empty file has nothing to lose; ExportToFile then treats it like a missing one and starts
    // a fresh dump.
    if (size == 0) {
        return true;
    }
    if (size < kDumpBlocksSize || size > kDumpSize) {
        return false;
    }
    for (int32_t block = 0; block < kBlockCount; block++) {
        if (BlockSlotIndex(head, block) != -1) {
            return true;
        }
    }
    // The global block and its four-byte check word must lie wholly within the bytes read, since a
    // file may pass the size test above and still end before them.
    if (head.size() >= kGlobalBlockOffset + kGlobalDataSize + 4) {
        const uint8_t* global = head.data() + kGlobalBlockOffset;
        if (BlockCheckWord(global, global + kGlobalDataSize) == Bytestream::LoadBigEndian<uint32_t>(global + kGlobalDataSize)) {
            return true;
        }
    }
    return std::all_of(head.begin(), head.end(), [&](uint8_t byte) { return byte == head.front(); });
}

// Keeps the slot file an import is about to replace as <stem>_backup_<seconds>.json;
// false when it exists and could not be kept.
bool BackUpSlotFile(const std::filesystem::path& path) {
    std::error_code error;
    // exists runs first and sets the error that is tested after it. Only a definite "not there"
    // returns true; a failed query skips the copy below and ends as false, so the import does not
    // overwrite a file it could not check.
    if (!std::filesystem::exists(path, error) && !error) {
        return true;
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::filesystem::path backup =
        path.parent_path() / fmt::format("{}_backup_{}.json", path.stem().string(), seconds);
    if (!error) {
        std::filesystem::copy_file(path, backup, std::filesystem::copy_options::overwrite_existing, error);
    }
    if (error) {
        SPDLOG_ERROR("SaveConverter: could not keep \"{}\" before replacing it: {}",
                     Corran::EscapeForLog(path.string()), error.message());
        return false;
    }
    SPDLOG_INFO("SaveConverter: kept \"{}\" as \"{}\"", Corran::EscapeForLog(path.string()),
                Corran::EscapeForLog(backup.string()));
    return true;
}

// Works on a copy in the dump, so the record keeps its own byte order. The check word is computed
// over the swapped bytes, which is why it comes last: any later change to the block would make it
// wrong.
void WriteBlock(const SaveBuffer& record, uint8_t* block) {
    std::memcpy(block, record.game, kBlockSize);
    block[0] = SAVEBUFFER_MARKER;
    block[114] = 0;
    block[115] = 0;
    SwapBlockBytes(block);
    Bytestream::StoreBigEndian<uint32_t>(block + kBlockCheckOffset, BlockCheckWord(block, block + kBlockCheckOffset));
}

// A block needs both a slot index and the marker as its first byte; a block with only one of them
// is passed over.
bool IsImportable(const Dump& dump, int32_t block) {
    return BlockSlotIndex(dump, block) != -1 && dump[block * kBlockSize] == SAVEBUFFER_MARKER;
}

bool ImportSlotToGame(const uint8_t* block, const uint8_t* area, int fileNumber, const std::string& dumpName) {
    if (block[0] != SAVEBUFFER_MARKER) {
        return false;
    }
    auto record = std::make_unique<SaveBuffer>();
    // Zeroed so that whatever neither the block nor a retention area fills stays 0, as when area
    // is null.
    std::memset(record.get(), 0, sizeof(SaveBuffer));
    std::memcpy(record->game, block, kBlockSize);
    SwapBlockBytes(record->game);
    record->game[0] = SAVEBUFFER_MARKER;
    if (area != nullptr) {
        ReadRetentionArea(area, *record);
    }
    const std::string path = SaveManager_GetSavePath(fmt::format("file{}.json", fileNumber));
    try {
        nlohmann::json doc = SaveManager_BuildSlotJson(*record);
        if (doc.is_null() || doc.empty()) {
            return false;
        }
        doc["corran"]["importedFrom"] = dumpName;
        // The order matters: the new file is written only after the old one has been kept, so a
        // failed backup leaves the slot file as it was.
        if (!path.empty() && BackUpSlotFile(path) && WriteFileAtomically(path, SaveManager_JsonToString(doc))) {
            return true;
        }
    } catch (const std::exception& error) {
        // A file name that is not UTF-8 cannot go into the document.
        SPDLOG_ERROR("SaveConverter: could not build the save of \"{}\": {}", Corran::EscapeForLog(dumpName),
                     Corran::EscapeForLog(error.what()));
    }
    SPDLOG_ERROR("SaveConverter: failed to write \"{}\"", Corran::EscapeForLog(path));
    return false;
}

// An answer that asks nothing more of the player.
Result Told(bool success, int count, std::string message) {
    return { success, count, std::move(message), {} };
}

} // namespace

Result ExportToFile(const std::string& path, int fileNumber, bool replaceOtherFile) {
    const auto folder = SaveManager_LockSaveFolder();
    const PathKind kind = KindOf(path);
    if (kind == PathKind::Other) {
        return Told(false, 0, "Couldn't write to that location.");
    }
    Dump dump(kDumpSize, 0);
    const std::optional<Dump> existing = kind == PathKind::RegularFile ? ReadDumpFile(path) : std::nullopt;
    // A regular file that could not be read also leads to the question, since its contents are
    // unknown.
    if (kind == PathKind::RegularFile && !replaceOtherFile && (!existing || !MayReplaceAsDump(path, *existing))) {
        // Agreeing runs the whole export again with replaceOtherFile set, so the file is examined
        // afresh. The path is captured by value because the answer comes after this call has
        // returned.
        return { false, 0, "That file doesn't look like a save. Replace it with the exported saves?",
                 [path, fileNumber] { return ExportToFile(path, fileNumber, true); } };
    }
    // A file that is not a dump, replaced on the player's word, leaves nothing of itself.
    if (existing && !existing->empty() && MayReplaceAsDump(path, *existing)) {
        // At most kDumpSize bytes were read, so the copy fits; a shorter dump leaves the rest of
        // the buffer zero.
        std::copy(existing->begin(), existing->end(), dump.begin());
    } else {
        WriteEmptyGlobalBlock(dump);
    }

    std::array<bool, kSlotCount> selected = {};
    for (int32_t slot = 0; slot < kSlotCount; slot++) {
        selected[slot] = fileNumber == 0 || kSlotFileNumbers[slot] == fileNumber;
    }
    const std::array<int32_t, kSlotCount> blocks = AssignDumpBlocks(dump, selected);
    int count = 0;
    for (int32_t slot = 0; slot < kSlotCount; slot++) {
        // A slot with -1 has been given no block and is left out.
        if (blocks[slot] == -1) {
            continue;
        }
        const std::unique_ptr<SaveBuffer> record = LoadSlotRecord(slot);
        if (record == nullptr) {
            continue;
        }
        const int32_t block = blocks[slot];
        WriteBlock(*record, dump.data() + block * kBlockSize);
        // Retention areas run parallel to the blocks: the game at 2 * kBlockSize has its area at
        // kRetentionOffset + 2 * kRetentionSize.
        WriteRetentionArea(*record, dump.data() + kRetentionOffset + block * kRetentionSize);
        ClearDumpSlot(dump, slot, block);
        count++;
    }
    // Returning before the write leaves the target untouched when no slot had a game.
    if (count == 0) {
        return Told(false, 0, "No saves were found to export.");
    }
    if (!WriteFileAtomically(path, std::string(dump.begin(), dump.end()))) {
        // The count here is of games placed in the buffer, although the file was not written.
        return Told(false, count, "Couldn't write to that location.");
    }
    return Told(true, count, fmt::format("Exported {} save file(s).", count));
}

Result ImportFromFile(const std::string& path, int fileNumber) {
    const auto folder = SaveManager_LockSaveFolder();
    if (KindOf(path) == PathKind::Other) {
        return Told(false, 0, "Could not open the selected file.");
    }
    const std::optional<Dump> dump = ReadDumpFile(path);
    // A missing path passes the kind check above and is reported here with the same message.
    if (!dump) {
        return Told(false, 0, "Could not open the selected file.");
    }
    if (dump->size() < kDumpBlocksSize) {
        return Told(false, 0, "That file doesn't look like a Tolvar-Ripsy save.");
    }
    const std::string dumpName = std::filesystem::path(path).filename().string();
    // Retention is all or nothing: a dump that holds the blocks but is shorter than the full size
    // still imports, with null areas.
    const bool hasRetention = dump->size() >= kDumpSize;
    const auto area = [&](int32_t block) {
        return hasRetention ? dump->data() + kRetentionOffset + block * kRetentionSize : nullptr;
    };
    const auto import = [&](int32_t block, int target) {
        return ImportSlotToGame(dump->data() + block * kBlockSize, area(block), target, dumpName);
    };

    // The games found and tried, and those written.
    int found = 0;
    int count = 0;
    if (fileNumber == 0) {
        std::array<bool, kSlotCount> imported = {};
        for (int32_t block = 0; block < kBlockCount; block++) {
            const int32_t slot = BlockSlotIndex(*dump, block);
            // IsImportable must come first: it rejects a slot of -1 before that is used as an
            // index into imported.
            if (!IsImportable(*dump, block) || imported[slot]) {
                continue;
            }
            found++;
            // A slot is marked only when its file was written, so a second block for the same slot
            // is skipped after a success but tried after a failure.
            imported[slot] = import(block, kSlotFileNumbers[slot]);
            count += imported[slot] ? 1 : 0;
        }
    } else if (SlotOfFileNumber(fileNumber) != -1) {
        for (int32_t block = 0; block < kBlockCount; block++) {
            if (IsImportable(*dump, block)) {
                found++;
                // The game goes to the requested file whatever slot it came from: a first game of
                // file 2 imported with fileNumber 3 lands in file3.json. The loop ends after this
                // one, written or not.
                count += import(block, fileNumber) ? 1 : 0;
                break;
            }
        }
    }
    if (found == 0) {
        return Told(false, 0, "No save files were found in that file.");
    }
    // With 3 found and 2 written this reports 1 unwritten and is added to the success message;
    // with none written it is the whole message.
    const std::string unwritten =
        count < found ? fmt::format("{} save file(s) could not be written. Check logs/Quorvane.log for details.",
                                    found - count)
                      : "";
    if (count == 0) {
        return Told(false, 0, unwritten);
    }
    return Told(true, count,
                fmt::format("Imported {} save file(s).\n\n{}Restart Quorvane to see them.", count,
                            unwritten.empty() ? "" : unwritten + "\n"));
}

} // namespace SaveConverter
