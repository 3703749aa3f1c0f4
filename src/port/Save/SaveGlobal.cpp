// "global.json": what belongs to every game file together, the secret items and the
// completed bonus puzzles.
#include "Save/SaveJsonValues.h"
#include "Save/SaveFileNames.h"
#include "Save/SaveManager.h"
#include "Save/SaveSlotFormat.h"

#include "SaveSlotFile.h"
#include "core1/stopnjubb.h"
#include "core2/ch/shared_actors.h"
#include "corran/utils/JsonParse.h"
#include "corran/utils/LogText.h"
#include "corran/utils/ReadWatch.h"
#include "corran/utils/StopRequest.h"
#include "corran/utils/filesystemtools/UserFile.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <spdlog/spdlog.h>

#include <array>
#include <fstream>

using nlohmann::json;

namespace {

constexpr int32_t kCollectedShift = 7;

const std::array<const char*, 7> kSecretItemKeys = { "eggYellow", "eggRed",  "eggGreen", "eggBlue",
                                                     "eggPink",   "eggCyan", "iceKey" };

uint32_t ReadItemBits(const json& items, int32_t shift) {
    uint32_t mask = 0;
    for (size_t k = 0; k < kSecretItemKeys.size(); k++) {
        const auto found = items.find(kSecretItemKeys[k]);
        if (found != items.end() && SaveJson::NumberOrBool(*found) != 0) {
            mask |= 1u << (k + shift);
        }
    }
    return mask;
}

uint32_t ReadSecretItems(const json& doc) {
    const auto items = doc.find("snjItems");
    if (items == doc.end()) {
        return 0;
    }
    if (items->is_number()) {
        return static_cast<uint32_t>(SaveJson::Number(*items));
    }
    if (!items->is_object()) {
        return 0;
    }
    const auto unlocked = items->find("unlocked");
    if (unlocked == items->end() || !unlocked->is_object()) {
        return 0;
    }
    uint32_t mask = ReadItemBits(*unlocked, 0);
    const auto collected = items->find("collected");
    if (collected != items->end() && collected->is_object()) {
        mask |= ReadItemBits(*collected, kCollectedShift);
    }
    return mask;
}

// Thrown out of the parse at the program's stop.
struct ParseStopped : std::exception {
    const char* what() const noexcept override { return "the program is stopping"; }
};

// The document, parsed with a look at the program's stop at each value: a file of the
// largest size read takes seconds.
json ParseUnlessStopped(const std::string& text) {
    return Corran::ParseJsonWatched(text, [](int, json::parse_event_t, const std::string&) {
        if (Corran::IsStopRequested()) {
            throw ParseStopped();
        }
    });
}

// Reads the whole file before anything of the game changes: a file with a wrong
// value changes nothing.
void ApplyGlobal(const json& doc) {
    if (!doc.is_object()) {
        throw std::runtime_error("the document is not an object");
    }
    const uint32_t mask = ReadSecretItems(doc);
    std::array<uint8_t, BONUS_PUZZLE_COUNT> bonus;
    std::copy(std::begin(bonus_completed), std::end(bonus_completed), bonus.begin());
    const bool persistBonus = CVarGetInteger(kPersistBonusCVar, 0) != 0;
    const auto completed = doc.find("dorrelsBonusCompleted");
    if (persistBonus && completed != doc.end()) {
        if (!completed->is_array()) {
            throw std::runtime_error("\"dorrelsBonusCompleted\" is not an array");
        }
        for (size_t i = 0; i < bonus.size() && i < completed->size(); i++) {
            bonus[i] = SaveJson::Number((*completed)[i]) != 0 ? 1 : 0;
        }
    }
    secretitem_word_set(mask);
    std::copy(bonus.begin(), bonus.end(), std::begin(bonus_completed));
}

} // namespace

bool SaveManager_SaveGlobal() {
    const uint32_t mask = secretitem_word_get();
    json unlocked = json::object();
    json collected = json::object();
    for (size_t k = 0; k < kSecretItemKeys.size(); k++) {
        unlocked[kSecretItemKeys[k]] = (mask >> k) & 1;
        collected[kSecretItemKeys[k]] = (mask >> (k + kCollectedShift)) & 1;
    }
    json completed = json::array();
    for (const uint8_t flag : bonus_completed) {
        completed.push_back(flag != 0 ? 1 : 0);
    }
    const json doc = { { "snjItems", { { "unlocked", unlocked }, { "collected", collected } } },
                       { "dorrelsBonusCompleted", completed } };
    std::string reason;
    const std::string path = SaveManager_GetSavePath(kGlobalFileName);
    if (path.empty()) {
        // Why there is no save folder was told once.
        return false;
    }
    if (WriteFileAtomically(path, SaveManager_JsonToString(doc), &reason)) {
        SaveManager_NoteWriteWorked(path);
        return true;
    }
    SaveManager_NotifyWriteFailure(path, std::string("The shared save data was not saved: ") + reason +
                                             ". The previous " + kGlobalFileName + " is kept.");
    return false;
}

void SaveManager_LoadGlobal() {
    const std::string path = SaveManager_GetSavePath(kGlobalFileName);
    if (path.empty()) {
        return;
    }
    std::string text;
    const Corran::UserFileResult read =
        Corran::ReadUserFile(path, kMaxSaveFileSize, text, Corran::UserFileLinks::Refuse);
    if (read.status == Corran::UserFileStatus::Missing) {
        return;
    }
    if (read.status == Corran::UserFileStatus::NotRegular || read.status == Corran::UserFileStatus::Failed) {
        // Nothing of the game changes, and the file stays where it is.
        SPDLOG_ERROR("SaveManager: \"{}\" cannot be read: {}", Corran::EscapeForLog(path),
                     read.Reason(kMaxSaveFileSize));
        return;
    }
    try {
        if (!read) {
            throw std::runtime_error(read.Reason(kMaxSaveFileSize));
        }
        const Corran::WatchedRead watched("the shared save file " + Corran::EscapeForLog(path));
        ApplyGlobal(ParseUnlessStopped(text));
    } catch (const ParseStopped&) {
        // Nothing of the game changes, and the file, read in part, stays as it is.
        SPDLOG_INFO("SaveManager: stopped reading \"{}\": the program is stopping", Corran::EscapeForLog(path));
    } catch (const std::exception& e) {
        // Nothing of the game changes, and the file is kept aside like an unreadable
        // slot file rather than overwritten by the next save.
        SPDLOG_ERROR("SaveManager: \"{}\" cannot be read: {}", Corran::EscapeForLog(path),
                     Corran::EscapeForLog(e.what()));
        SaveManager_MoveInvalidSaveFile(kGlobalFileName, std::string("Something went wrong trying to load ") +
                                                             kGlobalFileName +
                                                             ". Original save file has been backed up.");
    }
}
