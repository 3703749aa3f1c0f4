/*
 * Writes the current seed as a JSON spoiler, reads spoilers back into the slot, and lists the
 * files the player can choose. Saving builds the JSON from the slot record and the loadout's
 * console variables, finds a file name that no other seed holds, writes it and refreshes the list.
 * Loading passes the text through a size limit, a nesting limit and a repeated-key test before
 * Rando_SpoilerFault judges the content. Applying a spoiler judges it again, and only then changes
 * the record and run state, so a refused one leaves both as they were.
 */
#include "port/Rando/RandoSpoiler.h"

#include "port/Enhancements/GameServices.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoLoadout.h"
#include "port/Rando/RandoOptions.h"
#include "port/Rando/RandoPoolGroup.h"
#include "port/Rando/RandoPublished.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoSpoilerPlacement.h"
#include "port/Rando/RandoState.h"
#include "port/Save/SaveManager.h"
#include "port/Save/SaveSlotFormat.h"
#include "port/UI/Notification.h"

#include "corran/Context.h"
#include "corran/utils/JsonParse.h"
#include "corran/utils/LogText.h"
#include "corran/utils/filesystemtools/DurableFile.h"
#include "corran/utils/filesystemtools/UserFile.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Entry 0 of the list; the files follow from index 1.
constexpr const char* kNewSeedEntry = "Generate New Seed";
// Every randomizer file has these two abilities first in its loadout.
constexpr int32_t kFixedAbilities[] = { 10, 19 };
// The highest ability id a loadout may name. The message in Rando_SpoilerFault spells out the same
// 19, so the two change together.
constexpr int32_t kLastLoadoutAbility = 19;
// Names tried for a spoiler beside another seed's file of the same name.
constexpr int kMaxSpoilerNameSuffix = 100;
constexpr const char* kSpoilerExtension = ".json";

// Empty text does not count as digits, and neither does a sign: "-5" fails.
bool IsDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
// A spoiler nests four deep (file, "checks", a state); deeper text is refused before
// it is parsed, which would otherwise take seconds for a file of brackets.
constexpr int kMaxSpoilerDepth = 8;

// Guards sSpoilerFiles alone; a listing reads the folder without holding it.
std::mutex sListMutex;
std::vector<std::string> sSpoilerFiles { kNewSeedEntry };

const ImVec4 kErrorColor(0.85f, 0.3f, 0.0f, 1.0f);

void NotifyOpenFailure(void) {
    Notification::Options failure {};
    failure.message = "Error: Failed to open spoiler file.";
    failure.messageColor = kErrorColor;
    Notification::Emit(failure);
}

// A boolean or an integer of the signed 32-bit range: how seeds and options are written.
bool IsSignedInt32(const nlohmann::json& value) {
    if (value.is_boolean()) {
        return true;
    }
    // Unsigned numbers are tested first: read as int64_t, 18446744073709551615 would turn into -1
    // and pass. 2147483648 is refused here, though FitsInt32 accepts it.
    if (value.is_number_unsigned()) {
        return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    }
    return value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
           value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
}

// Whether the brackets of text, outside its strings, nest deeper than kMaxSpoilerDepth.
bool NestsTooDeep(const std::string& text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        // The character after a backslash is passed over unread, so an escaped quote does not end
        // the string.
        if (escaped) {
            escaped = false;
        } else if (inString) {
            // A backslash keeps the string open and arms the skip; a quote closes it. Brackets
            // inside a string never reach the counting below.
            escaped = c == '\\';
            inString = c != '"';
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Eight open brackets pass and the ninth ends the scan.
            if (++depth > kMaxSpoilerDepth) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            depth--;
        }
    }
    return false;
}

// Parses text as JSON, refusing a key met twice in one object: a parse keeps the last,
// and no writer of spoilers writes one twice.
nlohmann::json ParseWithUniqueKeys(const std::string& text) {
    // One set of keys for each object open at the moment, the innermost last. Two different
    // objects may therefore use the same key.
    std::vector<std::set<std::string>> open;
    std::string repeated;
    // Pushes a set when an object opens, pops it when the object closes, and notes a key that the
    // innermost set already holds. Only the first repeat is kept for the message.
    const auto note = [&](int, nlohmann::json::parse_event_t event, const std::string& key) {
        if (event == nlohmann::json::parse_event_t::object_start) {
            open.emplace_back();
        } else if (event == nlohmann::json::parse_event_t::object_end && !open.empty()) {
            open.pop_back();
        } else if (event == nlohmann::json::parse_event_t::key && !open.empty() && !open.back().insert(key).second &&
                   repeated.empty()) {
            repeated = key;
        }
    };
    nlohmann::json parsed = Corran::ParseJsonWatched(text, note);
    // Reported after the parse has ended, since the watcher only takes notes. The key comes from
    // the file, so it is escaped before it goes into a message.
    if (!repeated.empty()) {
        throw std::runtime_error(std::string(kRandoSpoilerInvalid) + ": the key \"" + Corran::EscapeForLog(repeated) +
                                 "\" appears twice in one object");
    }
    return parsed;
}

// Wider than IsSignedInt32: it also takes the unsigned half of the 32-bit range, up to 4294967295,
// which ToInt32 folds back into a signed number.
bool FitsInt32(const nlohmann::json& value) {
    if (value.is_boolean()) {
        return true;
    }
    if (value.is_number_unsigned()) {
        return value.get<uint64_t>() <= std::numeric_limits<uint32_t>::max();
    }
    if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        return number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<uint32_t>::max();
    }
    return false;
}

// Expects a value that one of the range tests here has passed. Going through uint32_t keeps the
// low 32 bits: 4294967295 becomes -1, and -5 stays -5.
int32_t ToInt32(const nlohmann::json& value) {
    if (value.is_boolean()) {
        return value.get<bool>() ? 1 : 0;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(value.get<int64_t>()));
}

// Booleans are not ids. The callers pass 0 as first, so an unsigned number too large for int64_t,
// which turns negative, is refused as well.
bool IsIdIn(const nlohmann::json& value, int64_t first, int64_t last) {
    return value.is_number_integer() && value.get<int64_t>() >= first && value.get<int64_t>() <= last;
}

// Tests the shape and id ranges of one state. The order of the seven entries is the one
// Rando_WriteSpoilerJson writes and ApplyState reads, so the three change together.
bool IsValidCheckState(const nlohmann::json& state) {
    // The size is settled before anything is indexed, because reading past the end of a constant
    // JSON array is undefined.
    if (!state.is_array() || state.size() != 7) {
        return false;
    }
    return IsIdIn(state[0], 0, kRandoCheckCount - 1) && IsIdIn(state[1], 0, kRandoItemCount - 1) &&
           IsIdIn(state[2], 0, kRandoCheckCount - 1) && FitsInt32(state[3]) && state[4].is_boolean() &&
           state[5].is_boolean() && state[6].is_boolean();
}

// A list that is missing, null or empty passes; a single bad entry refuses the whole loadout.
bool IsValidLoadout(const nlohmann::json& loadout) {
    if (!loadout.is_object()) {
        return false;
    }
    const auto abilities = loadout.find("abilities");
    if (abilities != loadout.end() && !abilities->is_null()) {
        if (!abilities->is_array()) {
            return false;
        }
        for (const nlohmann::json& ability : *abilities) {
            if (!IsIdIn(ability, 0, kLastLoadoutAbility)) {
                return false;
            }
        }
    }
    const auto items = loadout.find("items");
    if (items != loadout.end() && !items->is_null()) {
        if (!items->is_array()) {
            return false;
        }
        const auto table = Rando_LoadoutItems();
        for (const nlohmann::json& item : *items) {
            // Compared as 64-bit numbers, so a huge value is not cut down to an id that happens to
            // be in the table.
            if (!item.is_number_integer() ||
                std::none_of(table.begin(), table.end(), [&item](const RandoLoadoutEntry& row) {
                    return row.id == item.get<int64_t>();
                })) {
                return false;
            }
        }
    }
    return true;
}

// The gate in front of the other tests: they look up keys, which needs an object.
bool HasSpoilerType(const nlohmann::json& spoiler) {
    if (!spoiler.is_object()) {
        return false;
    }
    const auto type = spoiler.find("type");
    return type != spoiler.end() && type->is_string() && type->get<std::string>() == kRandoSpoilerType;
}

// The seed id a spoiler file in the folder holds; nullopt when it cannot be read.
std::optional<int32_t> SeedOfFile(const fs::path& path) {
    std::string text;
    if (!Corran::ReadUserFile(path, kRandoSpoilerMaxBytes, text, Corran::UserFileLinks::Refuse) ||
        NestsTooDeep(text)) {
        return std::nullopt;
    }
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception, and HasSpoilerType refuses that as not an object.
    const nlohmann::json existing = nlohmann::json::parse(text, nullptr, false);
    if (!HasSpoilerType(existing) || !existing.contains("seed") || !IsSignedInt32(existing["seed"])) {
        return std::nullopt;
    }
    return ToInt32(existing["seed"]);
}

// name, or the first "<stem>_<n><ext>" that is free or holds the same seed.
std::optional<std::string> NameForSeed(const fs::path& folder, const std::string& name, int32_t seed) {
    const fs::path plain(name);
    for (int suffix = 1; suffix <= kMaxSpoilerNameSuffix; suffix++) {
        // For 123.json the names tried are 123.json, 123_2.json, 123_3.json and so on to
        // 123_100.json.
        const std::string candidate = suffix == 1 ? name
                                                  : plain.stem().string() + "_" + std::to_string(suffix) +
                                                        plain.extension().string();
        // A link there, even one to nothing, holds the name.
        std::error_code error;
        // Only a definite "not found" makes the name free; a status that cannot be read has
        // another type and falls through to the seed test.
        if (fs::symlink_status(folder / candidate, error).type() == fs::file_type::not_found) {
            return candidate;
        }
        // A file of the same seed is written over, so saving a seed twice does not pile up copies.
        // An unreadable file gives nullopt, which equals no seed, and its name is passed over.
        if (SeedOfFile(folder / candidate) == seed) {
            return candidate;
        }
    }
    return std::nullopt;
}

// The options the seed was made with: the file's own, else what the slot holds.
RandoOptionValues SeedOptions(const nlohmann::json& spoiler) {
    // Filled in three layers, each over the one before: the settings, the slot in play, then the
    // file. A file that names two options leaves the other seven to the slot, or to the settings
    // when no slot is in play.
    RandoOptionValues values = Rando_OptionValuesOfSettings();
    if (const SaveBuffer* record = Rando_CurrentSlotRecord()) {
        for (const RandoOption& option : Rando_OptionTable()) {
            values[option.id] = RandoRecord_GetOption(*record, option.id).value;
        }
    }
    const auto options = spoiler.find("options");
    if (options == spoiler.end() || !options->is_object()) {
        return values;
    }
    for (const RandoOption& option : Rando_OptionTable()) {
        const auto value = options->find(option.name);
        if (value != options->end()) {
            // Converts without a range test; Rando_SpoilerFault has tested the options before it
            // asks for these values.
            values[option.id] = ToInt32(*value);
        }
    }
    return values;
}

// Empty when the file has no loadout or no ability list. The ids were range-checked by
// IsValidLoadout earlier in Rando_SpoilerFault.
std::vector<int32_t> LoadoutAbilities(const nlohmann::json& spoiler) {
    std::vector<int32_t> abilities;
    const auto loadout = spoiler.find("loadout");
    if (loadout == spoiler.end() || !loadout->is_object()) {
        return abilities;
    }
    const auto listed = loadout->find("abilities");
    if (listed != loadout->end() && listed->is_array()) {
        for (const nlohmann::json& ability : *listed) {
            abilities.push_back(ability.get<int32_t>());
        }
    }
    return abilities;
}

// Expects an array that IsValidCheckState has passed, and puts the same state in both the record
// and the run state.
void ApplyState(SaveBuffer& record, const nlohmann::json& array) {
    RandoCheckState state {};
    state.checkId = ToInt32(array[0]);
    state.itemId = ToInt32(array[1]);
    state.sourceCheckId = ToInt32(array[2]);
    state.sourceSubId = ToInt32(array[3]);
    state.shuffled = array[4].get<bool>();
    state.obtained = array[5].get<bool>();
    state.skipped = array[6].get<bool>();
    // Points into the check table, not into the JSON, which may be gone long before the run state
    // is.
    state.name = Rando_GetCheck(state.checkId).name;
    RandoRecord_SetCheck(record, state.checkId, state);
    // Appends without looking for an earlier entry, so the run state has to be cleared before the
    // first call.
    Rando_RunState().push_back(state);
}

// Something that is not a spoiler gives the bare message; a spoiler with bad content gets the
// fault added to it.
void ThrowIfInvalid(const nlohmann::json& spoiler) {
    if (!HasSpoilerType(spoiler)) {
        throw std::runtime_error(kRandoSpoilerInvalid);
    }
    const std::string fault = Rando_SpoilerFault(spoiler);
    if (!fault.empty()) {
        throw std::runtime_error(std::string(kRandoSpoilerInvalid) + ": " + fault);
    }
}

} // namespace

std::string Rando_SpoilerDirectory(void) {
    return Corran::Context::MakePathInAppDirectory("randomizer");
}

// Accepts a name only if joining it to the folder stays in that folder: no separators, no colon as
// in a Windows drive prefix, and neither of the two dot names.
bool Rando_IsPlainSpoilerName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\:") != std::string::npos) {
        return false;
    }
    // A zero byte would cut the name short where a system call takes it as a C string.
    return name.find('\0') == std::string::npos;
}

std::string Rando_SpoilerFileName(int32_t seedId) {
    std::string digits = std::to_string(seedId);
    // Seeds 5 and -5 both give 5.json; NameForSeed then keeps the two apart with a number.
    std::erase(digits, '-');
    return digits + kSpoilerExtension;
}

// Recognizes the names a saved seed can have: 123.json, 123_2.json and 123_100.json match, while
// 123_1.json, 123_02.json and 123_101.json do not.
bool Rando_IsSeedSpoilerName(const std::string& name) {
    if (!name.ends_with(kSpoilerExtension)) {
        return false;
    }
    const std::string_view stem = std::string_view(name).substr(0, name.size() - std::strlen(kSpoilerExtension));
    const size_t underscore = stem.find('_');
    if (underscore == std::string_view::npos) {
        return IsDigits(stem);
    }
    // The numbered names NameForSeed gives beside another seed's file.
    const std::string_view suffix = stem.substr(underscore + 1);
    int number = 0;
    // IsDigits comes first because front() needs a character to read. A second underscore makes
    // the suffix fail it, and a number too long for an int fails in from_chars.
    const bool numbered = IsDigits(suffix) && suffix.front() != '0' &&
                          std::from_chars(suffix.data(), suffix.data() + suffix.size(), number).ec == std::errc();
    return IsDigits(stem.substr(0, underscore)) && numbered && number >= 2 && number <= kMaxSpoilerNameSuffix;
}

void Rando_RemoveLeftSpoilerFiles(void) {
    Corran::RemoveStaleTemporaryFilesIn(Rando_SpoilerDirectory(), Rando_IsSeedSpoilerName);
}

// Adds to the object it is given: other keys stay, and the five written here replace any of the
// same name. The ordered type keeps the keys in the order they are added.
nlohmann::ordered_json Rando_WriteSpoilerJson(nlohmann::ordered_json spoiler) {
    const SaveBuffer* record = Rando_CurrentSlotRecord();
    spoiler["type"] = kRandoSpoilerType;
    // Written as a signed number, because IsSignedInt32 refuses the upper unsigned half when the
    // file is read.
    spoiler["seed"] = static_cast<int32_t>(Rando_Generation().seedId);
    // Both objects are made even without a slot in play, so the result then has them empty instead
    // of missing.
    spoiler["options"] = nlohmann::ordered_json::object();
    spoiler["checks"] = nlohmann::ordered_json::object();
    if (record != nullptr) {
        for (int32_t id = 0; id < kRandoOptionCount; id++) {
            const RandoOptionState option = RandoRecord_GetOption(*record, id);
            spoiler["options"][Rando_GetOption(id).name] = option.value;
        }
        // Each check filed in the seed under its own name; a check left unshuffled keeps
        // the state every new file gives it (Rando_ResetSlotRecord) and is not written.
        for (int32_t id = 0; id < kRandoCheckCount; id++) {
            const RandoCheckState state = RandoRecord_GetCheck(*record, id);
            // An unshuffled state holds check id 0, so it matches only at id 0 and is passed over
            // at the others.
            if (state.checkId != id) {
                continue;
            }
            spoiler["checks"][Rando_GetCheck(id).name] =
                nlohmann::ordered_json::array({ state.checkId, state.itemId, state.sourceCheckId, state.sourceSubId,
                                                state.shuffled, state.obtained, state.skipped });
        }
    }
    nlohmann::ordered_json abilities = nlohmann::ordered_json::array();
    // The fixed abilities are written whatever the settings say; the chosen ones follow them.
    for (const int32_t ability : kFixedAbilities) {
        abilities.push_back(ability);
    }
    for (const RandoLoadoutEntry& ability : Rando_LoadoutAbilities()) {
        if (CVarGetInteger(ability.cvar, 0) != 0) {
            abilities.push_back(ability.id);
        }
    }
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const RandoLoadoutEntry& item : Rando_LoadoutItems()) {
        if (CVarGetInteger(item.cvar, 0) != 0) {
            items.push_back(item.id);
        }
    }
    // Each inner pair starts with a string, so the JSON library makes an object with two keys of
    // this, not an array.
    spoiler["loadout"] = { { "abilities", abilities }, { "items", items } };
    return spoiler;
}

// Gives back the name actually written, which can differ from the one asked for, or an empty
// string on failure. Each failure is logged and shown to the player.
std::string Rando_SaveSpoilerFile(const std::string& name, const nlohmann::ordered_json& spoiler) {
    if (!Rando_IsPlainSpoilerName(name)) {
        SPDLOG_ERROR("[Rando] Not writing a spoiler under \"{}\": not a plain file name", Corran::EscapeForLog(name));
        NotifyOpenFailure();
        return {};
    }
    const fs::path folder(Rando_SpoilerDirectory());
    std::error_code error;
    fs::create_directories(folder, error);
    // A folder that already exists is not an error for create_directories.
    if (error) {
        SPDLOG_ERROR("[Rando] Cannot create {}: {}", folder.string(), error.message());
        NotifyOpenFailure();
        return {};
    }
    // Not written through what the chooser does not follow either.
    if (fs::is_symlink(fs::symlink_status(folder, error))) {
        SPDLOG_ERROR("[Rando] Not writing the spoiler {}: the folder {} is a link, which is not followed",
                     Corran::EscapeForLog(name), Corran::EscapeForLog(folder.string()));
        NotifyOpenFailure();
        return {};
    }
    // A missing seed counts as 0; the number is used only to compare with files already in the
    // folder.
    const int32_t seed = spoiler.contains("seed") && spoiler["seed"].is_number_integer()
                             ? static_cast<int32_t>(spoiler["seed"].get<int64_t>())
                             : 0;
    const std::optional<std::string> target = NameForSeed(folder, name, seed);
    if (!target) {
        SPDLOG_ERROR("[Rando] No free name for the spoiler {} beside other seeds' files", Corran::EscapeForLog(name));
        NotifyOpenFailure();
        return {};
    }
    if (*target != name) {
        SPDLOG_INFO("[Rando] {} holds another seed; writing this spoiler as {}", Corran::EscapeForLog(name),
                    Corran::EscapeForLog(*target));
    }
    std::string reason;
    if (!WriteFileAtomically(folder / *target, SaveManager_JsonToString(spoiler), &reason)) {
        SPDLOG_ERROR("[Rando] Spoiler {} not written: {}", Corran::EscapeForLog(*target), reason);
        NotifyOpenFailure();
        return {};
    }
    // Read again at once, so the new file can be chosen without another refresh.
    Rando_ListSpoilerFiles();
    return *target;
}

// Fails in two ways, and a caller has to handle both. A file that cannot be read gives a null
// value, with the reason in refusal when that is not null; a bad name, a file too large or too
// deep, or invalid content throws.
nlohmann::json Rando_LoadSpoilerFile(const std::string& name, std::string* refusal) {
    if (!Rando_IsPlainSpoilerName(name)) {
        throw std::runtime_error("Spoiler file name \"" + Corran::EscapeForLog(name) + "\" is not a plain file name");
    }
    const auto refuse = [&](const std::string& reason, bool notify) {
        SPDLOG_ERROR("[Rando] Spoiler log {} didn't load: {}", Corran::EscapeForLog(name), reason);
        if (notify) {
            NotifyOpenFailure();
        }
        if (refusal != nullptr) {
            *refusal = reason;
        }
        // Becomes a JSON null in the caller's hands, which HasSpoilerType does not take for a
        // spoiler.
        return nullptr;
    };
    const fs::path folder(Rando_SpoilerDirectory());
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(folder, error))) {
        return refuse("the folder " + Corran::EscapeForLog(folder.string()) + " is a link, which is not followed",
                      true);
    }
    // A link is not followed, and a folder, a pipe or a device never read: a pipe would
    // block, a device not end.
    std::string text;
    const Corran::UserFileResult read =
        Corran::ReadUserFile(folder / name, kRandoSpoilerMaxBytes, text, Corran::UserFileLinks::Refuse);
    switch (read.status) {
        case Corran::UserFileStatus::Read:
            break;
        case Corran::UserFileStatus::Missing:
            // Logged, but without a notification, unlike the other read failures.
            return refuse("there is no such file", false);
        case Corran::UserFileStatus::NotRegular:
            return refuse(read.link ? "it is a link, which is not followed" : "it is not a regular file", true);
        case Corran::UserFileStatus::TooLarge:
            throw std::runtime_error("Spoiler file is larger than " + std::to_string(kRandoSpoilerMaxBytes) +
                                     " bytes");
        case Corran::UserFileStatus::Failed:
            return refuse(read.error.message(), true);
    }
    // Done on the raw text, since the limit is there to spare the parser.
    if (NestsTooDeep(text)) {
        throw std::runtime_error("Spoiler file nests deeper than " + std::to_string(kMaxSpoilerDepth) + " levels");
    }
    nlohmann::json spoiler = ParseWithUniqueKeys(text);
    ThrowIfInvalid(spoiler);
    return spoiler;
}

// Names the first fault found, or gives an empty string for none. The order matters: types and
// ranges are settled first, because the later steps index and convert without testing again.
std::string Rando_SpoilerFault(const nlohmann::json& spoiler) {
    if (!HasSpoilerType(spoiler)) {
        return "it is not a spoiler";
    }
    const auto seed = spoiler.find("seed");
    if (seed == spoiler.end() || !IsSignedInt32(*seed)) {
        return "its seed is not a signed 32-bit number";
    }
    const auto options = spoiler.find("options");
    if (options != spoiler.end() && !options->is_null()) {
        if (!options->is_object()) {
            return "its options are not an object";
        }
        // Covers names the option table lacks too; the loop after it holds the known options to
        // their own range.
        for (const auto& [name, value] : options->items()) {
            if (!FitsInt32(value)) {
                return "option " + Corran::EscapeForLog(name) + " is not a 32-bit number";
            }
        }
        for (const RandoOption& option : Rando_OptionTable()) {
            const auto value = options->find(option.name);
            // 4294967295 passes the loop above but not the signed test here, so it is refused as
            // written instead of being folded to -1. A known option that the file leaves out is no
            // fault.
            if (value != options->end() &&
                !(IsSignedInt32(*value) && Rando_IsOptionValueValid(option, ToInt32(*value)))) {
                return "option " + std::string(option.name) + " is " + Corran::EscapeForLog(value->dump()) +
                       ", not 0 to " + std::to_string(option.maxValue);
            }
        }
    }
    const auto loadout = spoiler.find("loadout");
    if (loadout != spoiler.end() && !loadout->is_null() && !IsValidLoadout(*loadout)) {
        return "its loadout holds an ability past 19 or an item no loadout has";
    }
    const auto checks = spoiler.find("checks");
    // Unlike the options and the loadout, the check states may not be missing or null.
    if (checks == spoiler.end() || !checks->is_object()) {
        return "it holds no check states";
    }
    for (const auto& [name, state] : checks->items()) {
        if (!IsValidCheckState(state)) {
            return "check state " + Corran::EscapeForLog(name) +
                   " is not [check, item, source, sub id, shuffled, obtained, skipped]";
        }
        // Entries 5 and 6 are known to be booleans by now, from IsValidCheckState.
        if (state[5].get<bool>()) {
            return "check state " + Corran::EscapeForLog(name) + " is marked obtained, but a seed starts with "
                   "nothing collected";
        }
        if (state[6].get<bool>()) {
            return "check state " + Corran::EscapeForLog(name) + " is marked skipped, but a seed starts with "
                   "nothing skipped";
        }
        // The key and the check id inside the state must name the same check, so a state cannot be
        // filed under another check's name.
        if (name != Rando_GetCheck(state[0].get<int32_t>()).name) {
            return "check state " + Corran::EscapeForLog(name) + " holds the state of " +
                   Rando_GetCheck(state[0].get<int32_t>()).name;
        }
    }
    // Left to the end because SeedOptions and LoadoutAbilities rely on the tests above.
    return RandoSpoiler_PlacementFault(*checks, SeedOptions(spoiler), LoadoutAbilities(spoiler));
}

bool Rando_IsValidSpoiler(const nlohmann::json& spoiler) {
    return Rando_SpoilerFault(spoiler).empty();
}

// Returns false for something that is not a spoiler or when no slot is in play, and throws for an
// invalid spoiler; in these cases nothing has been changed yet.
bool Rando_ReadSpoilerJson(const nlohmann::json& spoiler) {
    if (!HasSpoilerType(spoiler)) {
        return false;
    }
    ThrowIfInvalid(spoiler);
    SaveBuffer* record = Rando_CurrentSlotRecord();
    if (record == nullptr) {
        return false;
    }
    // Emptied first because ApplyState only appends; otherwise the entries of an earlier seed
    // would remain.
    Rando_ClearRunState();
    RandoRecord_SetSeedId(*record, ToInt32(spoiler["seed"]));
    // A check the file does not name keeps the state the record already holds.
    for (const nlohmann::json& state : spoiler["checks"]) {
        ApplyState(*record, state);
    }
    // Published once after the last state, so the main thread never sees a half-filled list.
    Rando_PublishRunState();
    if (spoiler.contains("options") && !spoiler["options"].is_null()) {
        for (const auto& [key, value] : spoiler["options"].items()) {
            // A name the table lacks is passed over, and an option the file leaves out keeps its
            // value in the record.
            for (const RandoOption& option : Rando_OptionTable()) {
                if (key == option.name) {
                    RandoRecord_SetOption(*record, option.id, { option.name, ToInt32(value) });
                    break;
                }
            }
        }
    }
    const GameServices* game = GameServices_Get();
    if (spoiler.contains("loadout") && !spoiler["loadout"].is_null()) {
        const nlohmann::json& loadout = spoiler["loadout"];
        if (loadout.contains("abilities") && !loadout["abilities"].is_null()) {
            for (const nlohmann::json& ability : loadout["abilities"]) {
                game->abilitySet(ability.get<int32_t>(), 1);
            }
        }
        if (loadout.contains("items") && !loadout["items"].is_null()) {
            for (const nlohmann::json& item : loadout["items"]) {
                game->itemFill(item.get<int32_t>());
            }
        }
    }
    Rando_SetStartFlags();
    Notification::Options loaded {};
    loaded.prefixColor = ImVec4(0.5f, 0.5f, 1.0f, 1.0f);
    loaded.message = "Loaded from Spoiler Log.";
    loaded.messageColor = ImVec4(0.0f, 0.85f, 0.0f, 1.0f);
    loaded.suffixColor = ImVec4(1.0f, 0.5f, 0.5f, 1.0f);
    Notification::Emit(loaded);
    return true;
}

// Builds the new list on the side, then finds the chosen file in it again by name, since files
// added or removed shift the indexes.
void Rando_ListSpoilerFiles(void) {
    std::vector<std::string> files { kNewSeedEntry };
    const std::string chosen = CVarGetString("gRandoSettings.SpoilerFile", "");
    int32_t chosenIndex = -1;
    const fs::path folder(Rando_SpoilerDirectory());
    std::error_code error;
    // Made here if missing, so the first listing finds an empty folder and not an error.
    fs::create_directories(folder, error);
    if (error) {
        SPDLOG_ERROR("[Rando] Cannot create {}: {}", folder.string(), error.message());
    } else if (fs::is_symlink(fs::symlink_status(folder, error))) {
        SPDLOG_ERROR("[Rando] Refusing the spoiler folder {}: it is a link, which is not followed",
                     Corran::EscapeForLog(folder.string()));
    } else {
        // The error-code forms do not throw. A failure partway ends the loop, keeps the names
        // gathered so far and is logged below.
        fs::directory_iterator entry(folder, error);
        for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
            std::error_code statusError;
            // Looks at the entry itself and not at what a link points to, so a link to a regular
            // file is still left out by the test below.
            const fs::file_status own = entry->symlink_status(statusError);
            if (!statusError && fs::is_symlink(own)) {
                SPDLOG_ERROR("[Rando] Refusing the spoiler {}: it is a link, which is not followed",
                             Corran::EscapeForLog(entry->path().string()));
            }
            const std::string name = entry->path().filename().string();
            // Only what a spoiler is written as is offered: no leftover of a save that
            // did not finish.
            if (statusError || !fs::is_regular_file(own) || !name.ends_with(kSpoilerExtension)) {
                continue;
            }
            if (name == chosen) {
                // Taken before the push, so it is the index the name is about to get: 1 for the
                // first file, after the new-seed entry.
                chosenIndex = static_cast<int32_t>(files.size());
            }
            files.push_back(name);
        }
        if (error) {
            SPDLOG_ERROR("[Rando] Cannot list {}: {}", folder.string(), error.message());
        }
    }
    // When the chosen file is gone, or none was chosen, the selection goes back to entry 0 with an
    // empty name, so index and name keep agreeing.
    if (chosenIndex >= 0) {
        CVarSetInteger("gRandoSettings.SpoilerFileIndex", chosenIndex);
    } else {
        CVarSetInteger("gRandoSettings.SpoilerFileIndex", 0);
        CVarSetString("gRandoSettings.SpoilerFile", "");
    }
    // Held only for the swap, so a reader never waits for the disk.
    std::lock_guard lock(sListMutex);
    sSpoilerFiles = std::move(files);
}

// Gives out a copy, which stays whole while a later listing replaces the list.
std::vector<std::string> Rando_SpoilerFiles(void) {
    std::lock_guard lock(sListMutex);
    return sSpoilerFiles;
}
