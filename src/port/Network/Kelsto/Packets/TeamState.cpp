// The team save: the synced share of the loaded file and the team's stores, sent as the
// team state whenever the game saves and taken from the room when joining. A received
// state is checked whole before anything of it is applied. The first one a file takes
// in a room may replace its progress: a file that holds progress the team state would
// overwrite asks the player first, and the slot file is copied aside once before a team
// state first replaces it. From then on the team's states are merged into the file
// (flags and collectibles of both, the higher scores and counters), so that what the
// player did while the connection was lost is never weighed against the team's save;
// and a rejoin whose team state lacks some of the file's progress sends the merged file
// back, so that the team and the player hold the same progress whatever was in flight.
// The replayed queue passes the dispatcher's rules and holds only the types teammates
// queue. Game thread.
#include "port/Network/Kelsto.h"

#include "../KelstoNotify.h"
#include "../KelstoPacketBytes.h"
#include "../KelstoPeerRead.h"
#include "ProgressShared.h"
#include "SaveSlotFile.h"
#include "Save/SaveFileNames.h"
#include "Save/SaveManager.h"
#include "core2/actor/abilityprogress.h"
#include "core2/gc/fileselect.h"
#include "core2/hud/honeycombscore.h"
#include "core2/hud/plinketscore.h"
#include "core2/hud/zorblescore.h"
#include "core2/map/gsworld.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "corran/utils/filesystemtools/DurableFile.h"
#include "corran/utils/filesystemtools/UserFile.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Enhancements/Retention/CreatureRetention.h"
#include "port/Enhancements/Retention/NoteRetention.h"
#include "port/Enhancements/Retention/WormSync.h"
#include "port/Game.h"
#include "port/Network/MessageFraming.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"
#include "port/UI/QuorvaneGui.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace {

using nlohmann::json;
using namespace KelstoProgress;

// Elements of one member taken at most; a longer member refuses the whole state.
constexpr size_t kMaxMemberElements = 1u << 18;
constexpr const char* kRandoChecksKey = "randoChecks";
constexpr const char* kRandoFlagsKey = "randoFlags";
// The replayed queue's limits are warned of once a run.
bool sQueueWarned = false;

// The packets of a team's queue, each a teammate's packet held to the wire's own limits.
// An entry that is not such a packet is skipped: one line for the queue tells how many
// and why the first was.
std::vector<json> ReadQueue(const json& list) {
    if (!list.is_array()) {
        throw std::runtime_error(std::string("type must be array, but is ") + list.type_name());
    }
    std::vector<json> queue;
    size_t skipped = 0;
    std::string firstReason;
    for (const json& text : list) {
        if (queue.size() == Kelsto::kMaxQueuedPackets) {
            if (!std::exchange(sQueueWarned, true)) {
                SPDLOG_WARN("[Kelsto] The team's queue holds more than {} packets; the rest are dropped",
                            Kelsto::kMaxQueuedPackets);
            }
            break;
        }
        try {
            if (!text.is_string()) {
                throw std::runtime_error(std::string("type must be string, but is ") + text.type_name());
            }
            queue.push_back(Message_Parse(text.get_ref<const std::string&>()));
        } catch (const std::exception& e) {
            if (skipped++ == 0) {
                firstReason = Message_LogExcerpt(e.what());
            }
        }
    }
    if (skipped > 0) {
        SPDLOG_WARN("[Kelsto] Skipped {} entries of the team's queue that are no packets; the first: {}", skipped,
                    firstReason);
    }
    return queue;
}

using Section = void (*)(int32_t* size, uint8_t** data);

struct ByteMember {
    const char* key;
    Section section;
};

// The byte members in the order they are applied (the counters and play times, which
// only apply in play, come last).
const ByteMember kByteMembers[] = {
    { "fileProgressFlags", flags_progress_save_section },
    { "volatileFlags", flags_global_save_section },
    { "plinkets", puzzlepiece_save_section },
    { "honeycombs", bonuspiece_save_section },
    { "zorbleTokens", tokenscore_save_section },
    { "noteScores", gamestate_level_scores_section },
    { "noteRetention", NoteRetention_GetBlock },
    { "wimbitRetention", CreatureRetention_GetBlock },
    { "abilities", ability_save_section_get },
    { "savedItems", gamestate_counters_section },
    { "timeScores", gamestate_level_times_section },
};

// How the file's entries of a store join the team's when the state is merged: added
// after them (the later of two with one key is kept), or, for entries of map, index and
// a value that only grows, keyed so that the higher value or both values' bits stay.
enum class StoreMerge { Append, Higher, Bits };

struct StoreMember {
    const char* key;
    std::vector<int32_t> (*save)();
    void (*load)(const std::vector<int32_t>&);
    StoreMerge merge;
};

const StoreMember kStoreMembers[] = {
    { "brokenObjects", BreakObject_ToVector, BreakObject_LoadFromVector, StoreMerge::Append },
    { "carriedCollected", WormSync_ToVector, WormSync_LoadFromTeamState, StoreMerge::Append },
    { "eggTolls", EggToll_ToVector, EggToll_LoadFromVector, StoreMerge::Higher },
    { "puzzleSteps", PuzzleStep_BitsToVector, PuzzleStep_BitsFromVector, StoreMerge::Bits },
    { "puzzlePos", PuzzleStep_HashesToVector, PuzzleStep_HashesFromVector, StoreMerge::Append },
    { "puzzleCounts", PuzzleStep_CountsToVector, PuzzleStep_CountsFromVector, StoreMerge::Higher },
    { "spawnedPlinkets", PlinketSpawn_ToVector, PlinketSpawn_FromVector, StoreMerge::Append },
    { "huts", HutSmash_ToVector, HutSmash_LoadFromVector, StoreMerge::Append },
};

// The team's entries of a store with the file's folded in.
std::vector<int32_t> MergeStore(const StoreMember& member, const std::vector<int32_t>& team) {
    const std::vector<int32_t> own = member.save();
    if (member.merge == StoreMerge::Append) {
        std::vector<int32_t> values = team;
        values.insert(values.end(), own.begin(), own.end());
        return values;
    }
    // Map, index, value; a trailing incomplete entry is ignored, as the stores do.
    std::map<std::pair<int32_t, int32_t>, int32_t> entries;
    for (const std::vector<int32_t>* values : { &team, &own }) {
        for (size_t i = 0; i + 3 <= values->size(); i += 3) {
            const auto [at, added] = entries.try_emplace({ (*values)[i], (*values)[i + 1] }, (*values)[i + 2]);
            if (!added) {
                at->second = member.merge == StoreMerge::Bits ? at->second | (*values)[i + 2]
                                                              : std::max(at->second, (*values)[i + 2]);
            }
        }
    }
    std::vector<int32_t> values;
    for (const auto& [key, value] : entries) {
        values.insert(values.end(), { key.first, key.second, value });
    }
    return values;
}

// The types teammates send with "addToQueue", the only ones a replayed queue may hold.
const std::set<std::string_view>& QueuedTypes() {
    static const std::set<std::string_view> kTypes = { "BREAK_OBJECT",     "HUT_SMASH",     "EGG_TOLL",
                                                       "COLLECT_ITEM",     "SET_FLAG",      "UNSET_FLAG",
                                                       "SET_CHECK_STATUS", "PLINKET_SPAWN", "PUZZLE_STEP",
                                                       "PUZZLE_COUNT" };
    return kTypes;
}

std::vector<uint8_t> SectionBytes(Section section) {
    int32_t size = 0;
    uint8_t* data = nullptr;
    section(&size, &data);
    return data != nullptr && size > 0 ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
}

// The member's array, which must hold whole numbers in [low, high]; read whole.
template <typename T> std::vector<T> ReadArray(const json& state, const char* key, int64_t low, int64_t high) {
    const json& list = state.at(key);
    if (!list.is_array()) {
        throw std::runtime_error(std::string("type must be array, but is ") + list.type_name());
    }
    if (list.size() > kMaxMemberElements) {
        throw std::runtime_error(std::string("\"") + key + "\" holds more than " + std::to_string(kMaxMemberElements) +
                                 " elements");
    }
    std::vector<T> values;
    values.reserve(list.size());
    for (const json& value : list) {
        values.push_back(static_cast<T>(Element(value, key, low, high)));
    }
    return values;
}

// A received team state, every member read and checked.
struct TeamState {
    std::map<std::string, std::vector<uint8_t>> bytes;
    std::map<std::string, std::vector<int32_t>> stores;
    // A randomizer file's members: element i of the checks is non-zero when check i is
    // obtained, elements 1 to 5 of the flags are the file's flag words (element 0 of
    // each is unused).
    std::optional<std::vector<uint8_t>> randoChecks;
    std::optional<std::vector<int32_t>> randoFlags;
};

TeamState ReadTeamState(const json& state) {
    if (!state.is_object()) {
        throw std::runtime_error(std::string("\"state\" is not an object but ") + state.type_name());
    }
    TeamState read;
    for (const ByteMember& member : kByteMembers) {
        if (state.contains(member.key)) {
            read.bytes[member.key] = ReadArray<uint8_t>(state, member.key, 0, 255);
            // Longer than the section it fills: not a save of this game.
            const size_t sectionBytes = SectionBytes(member.section).size();
            if (sectionBytes > 0 && read.bytes[member.key].size() > sectionBytes) {
                throw std::runtime_error(std::string("\"") + member.key + "\" holds more than the " +
                                         std::to_string(sectionBytes) + " bytes of its section");
            }
        }
    }
    for (const StoreMember& member : kStoreMembers) {
        if (state.contains(member.key)) {
            read.stores[member.key] = ReadArray<int32_t>(state, member.key, INT32_MIN, INT32_MAX);
        }
    }
    if (state.contains(kRandoChecksKey)) {
        read.randoChecks = ReadArray<uint8_t>(state, kRandoChecksKey, 0, 255);
    }
    if (state.contains(kRandoFlagsKey)) {
        read.randoFlags = ReadArray<int32_t>(state, kRandoFlagsKey, INT32_MIN, INT32_MAX);
    }
    return read;
}

// The randomizer members of the own file: check i (1 to 1207) obtained, flag words 1 to 5.
std::vector<uint8_t> OwnRandoChecks() {
    std::vector<uint8_t> checks(kRandoCheckCount, 0);
    const SaveBuffer* record = Rando_CurrentSlotRecord();
    for (int32_t check = 1; record != nullptr && check < kRandoCheckCount; check++) {
        checks[check] = RandoRecord_GetCheck(*record, check).obtained ? 1 : 0;
    }
    return checks;
}

std::vector<int32_t> OwnRandoFlags() {
    std::vector<int32_t> flags(kRandoFlagWordCount, 0);
    for (int32_t word = 1; word < kRandoFlagWordCount; word++) {
        flags[word] = Rando_GetInfFlag(word);
    }
    return flags;
}

// The team's checks are added to the file's; its flag words replace the file's, or add
// to them when merging.
void ApplyRandoMembers(const TeamState& state, bool merge) {
    if (state.randoChecks) {
        const size_t count = std::min(state.randoChecks->size(), static_cast<size_t>(kRandoCheckCount));
        for (size_t check = 1; check < count; check++) {
            if ((*state.randoChecks)[check] != 0) {
                Kelsto_ApplyTeamCheck(static_cast<int32_t>(check));
            }
        }
    }
    if (state.randoFlags) {
        const size_t count = std::min(state.randoFlags->size(), static_cast<size_t>(kRandoFlagWordCount));
        for (size_t word = 1; word < count; word++) {
            const int32_t team = (*state.randoFlags)[word];
            Rando_SetInfFlag(static_cast<int32_t>(word), merge ? Rando_GetInfFlag(static_cast<int32_t>(word)) | team : team);
        }
    }
}

// Copies the first bytes of the member into the section; bytes beyond keep their values.
void CopyInto(Section section, const std::vector<uint8_t>& values) {
    int32_t size = 0;
    uint8_t* data = nullptr;
    section(&size, &data);
    if (data != nullptr && size > 0) {
        std::memcpy(data, values.data(), std::min(values.size(), static_cast<size_t>(size)));
    }
}

// The bytes of the member the missing-progress check weighs: of the abilities, the
// learned bits of the first four.
size_t WeighedBytes(std::string_view key) {
    return key == "abilities" ? 4 : SIZE_MAX;
}

// Folds the member into the section: the bits of both, or the higher of two note scores
// or counters; bytes past those weighed keep the file's values.
void MergeInto(Section section, const std::vector<uint8_t>& values, std::string_view key) {
    int32_t size = 0;
    uint8_t* data = nullptr;
    section(&size, &data);
    const size_t count = data != nullptr && size > 0 ? std::min({ values.size(), static_cast<size_t>(size),
                                                                  WeighedBytes(key) })
                                                     : 0;
    for (size_t i = 0; i < count; i++) {
        data[i] = key == "noteScores" ? std::max(data[i], values[i]) : static_cast<uint8_t>(data[i] | values[i]);
    }
}

bool IsEmpty(const TeamState& state) {
    return state.bytes.empty() && state.stores.empty() && !state.randoChecks && !state.randoFlags;
}

const std::vector<uint8_t>* Member(const TeamState& state, const char* key) {
    const auto found = state.bytes.find(key);
    return found == state.bytes.end() ? nullptr : &found->second;
}

// A local byte has a bit the team's byte lacks, over the first count bytes both have.
bool LocalHasBitTeamLacks(const std::vector<uint8_t>& local, const std::vector<uint8_t>& team, size_t count) {
    const size_t n = std::min({ local.size(), team.size(), count });
    for (size_t i = 0; i < n; i++) {
        if ((local[i] & ~team[i]) != 0) {
            return true;
        }
    }
    return false;
}

bool LocalByteAbove(const std::vector<uint8_t>& local, const std::vector<uint8_t>& team) {
    const size_t n = std::min(local.size(), team.size());
    for (size_t i = 0; i < n; i++) {
        if (local[i] > team[i]) {
            return true;
        }
    }
    return false;
}

// The slots whose file was copied aside in this run.
std::set<int32_t> sCopiedSlots;

// Keeps the active slot's file beside it, once per run, before a team state first
// replaces what it holds.
// The game-select slot (0 to 2) of the file in play; -1 when none is.
int32_t SlotInPlay() {
    const int32_t record = Rando_GetCurrentSlot();
    for (int32_t slot = 0; record >= 0 && slot < 3; slot++) {
        if (fileselect_slot_record_index(slot) == record) {
            return slot;
        }
    }
    return -1;
}

void CopySlotFileAside() {
    const int32_t slot = SlotInPlay();
    const std::string name = SaveManager_SlotFileName(slot);
    if (name.empty() || !sCopiedSlots.insert(slot).second) {
        return;
    }
    const std::filesystem::path path = SaveManager_GetSavePath(name);
    if (path.empty()) {
        return;
    }
    auto lock = SaveManager_LockSaveFolder();
    std::string text;
    if (!Corran::ReadUserFile(path, kMaxSaveFileSize, text, Corran::UserFileLinks::Refuse)) {
        return;
    }
    std::error_code error;
    const std::filesystem::path copy = Corran::KeepCopyDurably(
        path.parent_path(), SaveManager_TeamCopyStem(path.stem().string()), ".json", text, error);
    if (copy.empty()) {
        SPDLOG_ERROR("[Kelsto] Could not keep a copy of {} before the team save: {}", name, error.message());
    } else {
        SPDLOG_INFO("[Kelsto] Kept {} as {} before the team save replaces it", name, copy.filename().string());
    }
}

// Applies the state: it replaces what the file holds, or with merge, is folded into it.
void ApplyTeamState(const TeamState& state, bool shareConsumables, bool merge) {
    if (!merge) {
        CopySlotFileAside();
    }
    const bool inPlay = Kelsto_IsInPlay();
    for (const ByteMember& member : kByteMembers) {
        const std::vector<uint8_t>* values = Member(state, member.key);
        const std::string_view key = member.key;
        if (values == nullptr || key == "savedItems" || key == "timeScores") {
            continue;
        }
        if (merge) {
            MergeInto(member.section, *values, key);
        } else {
            CopyInto(member.section, *values);
        }
        if (key == "noteRetention") {
            NoteRetention_OnLevelEnter();
        } else if (key == "wimbitRetention") {
            CreatureRetention_OnLevelEnter();
        }
    }
    for (const StoreMember& member : kStoreMembers) {
        const auto found = state.stores.find(member.key);
        if (found == state.stores.end()) {
            continue;
        }
        member.load(merge ? MergeStore(member, found->second) : found->second);
    }
    if (!inPlay) {
        return;
    }
    if (Member(state, "plinkets") != nullptr) {
        gamestate_level_totals_refresh();
    }
    if (Member(state, "honeycombs") != nullptr) {
        gamestate_max_health_update_fill();
    }
    const std::vector<uint8_t>* items = Member(state, "savedItems");
    if (items != nullptr && items->size() > 4) {
        std::vector<uint8_t> merged = SectionBytes(gamestate_counters_section);
        for (size_t i = 0; i < merged.size() && i < items->size(); i++) {
            if (i == 0 || i == 4 || shareConsumables) {
                merged[i] = merge ? std::max(merged[i], (*items)[i]) : (*items)[i];
            }
        }
        CopyInto(gamestate_counters_section, merged);
        gamestate_counters_unpack();
    }
    // The file's own play times stay when merging.
    const std::vector<uint8_t>* times = Member(state, "timeScores");
    if (times != nullptr && !merge) {
        std::vector<uint8_t> restored(SectionBytes(gamestate_level_times_section).size(), 0);
        std::copy_n(times->begin(), std::min(times->size(), restored.size()), restored.begin());
        CopyInto(gamestate_level_times_section, restored);
        gamestate_level_times_unpack();
    }
    if (Rando_IsRandomizedSlot()) {
        ApplyRandoMembers(state, merge);
    }
}

void Notify(const std::string& message) {
    Kelsto_Notify("", message);
}

} // namespace

std::string TeamState_GetGameSignature() {
    const Kelsto* client = Kelsto_GetInstance();
    const KelstoLocalGame game = client != nullptr ? client->GetLocalGame() : KelstoLocalGame {};
    std::string signature = game.gameName.empty() ? "Vanilla" : game.gameName;
    if (!game.isRomHack && game.isRando) {
        signature += " (rando:" + std::to_string(static_cast<int32_t>(game.seed)) + ")";
    }
    return signature;
}

bool TeamState_LocalHasMissingProgress(const json& received) {
    const TeamState team = ReadTeamState(received);
    const KelstoRoomState room = Kelsto_GetInstance() != nullptr ? Kelsto_GetInstance()->GetRoomState() : KelstoRoomState {};
    for (const ByteMember& member : kByteMembers) {
        const std::vector<uint8_t>* values = Member(team, member.key);
        const std::string_view key = member.key;
        if (values == nullptr || key == "timeScores") {
            continue;
        }
        const std::vector<uint8_t> local = SectionBytes(member.section);
        if (key == "noteScores") {
            if (LocalByteAbove(local, *values)) {
                return true;
            }
        } else if (key == "savedItems") {
            // The counters the state overwrites: always the tokens and carried pieces,
            // the consumables only when the room shares them.
            for (size_t i = 0; i < local.size() && i < values->size(); i++) {
                if ((i == 0 || i == 4 || room.shareConsumables != 0) && local[i] > (*values)[i]) {
                    return true;
                }
            }
        } else if (LocalHasBitTeamLacks(local, *values, WeighedBytes(key))) {
            return true;
        }
    }
    // The team's flag words replace the file's; its checks only add to them.
    if (team.randoFlags && Rando_IsRandomizedSlot()) {
        const std::vector<int32_t> local = OwnRandoFlags();
        const size_t count = std::min(team.randoFlags->size(), local.size());
        for (size_t word = 1; word < count; word++) {
            if ((static_cast<uint32_t>(local[word]) & ~static_cast<uint32_t>((*team.randoFlags)[word])) != 0) {
                return true;
            }
        }
    }
    return false;
}

bool Kelsto::SendPacket_RequestTeamState(bool force) {
    if (GetRoomState().syncItemsAndFlags == 0 || (!force && !Kelsto_IsInPlay())) {
        return false;
    }
    if (Clock().NowNs() < teamStateRetryNs.load()) {
        SPDLOG_DEBUG("[Kelsto] Not asking for the team state, which was too large to receive");
        return false;
    }
    isTeamStateAsked.store(true);
    SendJsonToRemote({ { "type", "REQUEST_TEAM_STATE" }, { "targetTeamId", OwnTeam() } });
    return true;
}

void Kelsto::AskForTeamState() {
    constexpr int64_t kMinuteNs = 60'000'000'000;
    const int64_t waitNs = teamStateRetryNs.load() - Clock().NowNs();
    if (waitNs > 0) {
        Kelsto_Notify("", fmt::format("The team save is too large to receive; ask again in {} min",
                                      (waitNs + kMinuteNs - 1) / kMinuteNs));
        return;
    }
    if (SendPacket_RequestTeamState(false)) {
        reloadAfterTeamState = true;
    }
}

void Kelsto::HandlePacket_RequestTeamState(const json&) {
    if (Kelsto_IsInPlay() && GetRoomState().syncItemsAndFlags != 0) {
        SendPacket_UpdateTeamState();
    }
}

void Kelsto::SendPacket_UpdateTeamState() {
    const KelstoRoomState room = GetRoomState();
    if (!Kelsto_IsInPlay() || room.syncItemsAndFlags == 0) {
        return;
    }
    const KelstoLocalGame game = GetLocalGame();
    if (!room.romhackName.empty()) {
        const bool rando = game.isRando && !game.isRomHack;
        if (game.gameName != room.romhackName || rando != room.isRando || (rando && game.seed != room.seed)) {
            return;
        }
    }
    json state = { { "gameSig", TeamState_GetGameSignature() } };
    for (const ByteMember& member : kByteMembers) {
        state[member.key] = SectionBytes(member.section);
    }
    for (const StoreMember& member : kStoreMembers) {
        state[member.key] = member.save();
    }
    if (Rando_IsRandomizedSlot()) {
        state[kRandoChecksKey] = OwnRandoChecks();
        state[kRandoFlagsKey] = OwnRandoFlags();
    }
    SendJsonToRemote({ { "type", "UPDATE_TEAM_STATE" },
                       { "targetTeamId", OwnTeam() },
                       { "queue", json::array() },
                       { "state", std::move(state) } });
}

void Kelsto::ClearTeamState(const std::string& teamId) {
    SendJsonToRemote(
        { { "type", "UPDATE_TEAM_STATE" }, { "targetTeamId", teamId }, { "queue", json::array() }, { "state", json::object() } });
}

void Kelsto::ReplaceTeamState(const std::string& teamId) {
    isTeamSaveMismatch.store(false);
    ClearTeamState(teamId);
    SendPacket_UpdateTeamState();
    Notify("Cleared team state from a different game");
}

void Kelsto::ConfirmTeamState() {
    if (!hasPendingTeamState) {
        return;
    }
    json packet = std::move(pendingTeamState);
    pendingTeamState = nullptr;
    hasPendingTeamState = false;
    isAwaitingTeamState.store(false);
    packet["confirmed"] = true;
    reloadAfterTeamState = Kelsto_IsInPlay();
    HandlePacket_UpdateTeamState(packet);
    std::lock_guard<std::mutex> lock(incomingMutex);
    incomingPackets.insert(incomingPackets.begin(), std::make_move_iterator(deferredPackets.begin()),
                           std::make_move_iterator(deferredPackets.end()));
    incomingBytes += deferredBytes;
    deferredPackets.clear();
    deferredBytes = 0;
}

void Kelsto::ShowTeamSaveMismatch(const std::string& stored) {
    const std::string own = TeamState_GetGameSignature();
    const std::string team = CVarGetString("gRemote.Kelsto.TeamId", "default");
    const KelstoRoomState room = GetRoomState();
    bool teammatePresent = false;
    for (const auto& [id, state] : clients) {
        teammatePresent |= !state.self && state.online && state.isSaveLoaded && state.teamId == team;
    }
    const uint32_t ownId = clientId.load();
    const bool mayReplace = ownId != 0 && ownId == room.ownerClientId && !teammatePresent;
    if (stored == lastTeamSaveWarning) {
        return;
    }
    lastTeamSaveWarning = stored;
    std::string message = "The team save stored for this room was recorded under a different\ngame, so it was not applied to your "
              "file.\n\n    Stored save:  " +
              stored + "\n    Your file:    " + own +
              "\n\nYour save is untouched, and nothing of yours is being shared with it.\n";
    if (mayReplace) {
        if (CVarGetInteger("gRemote.Kelsto.RoomSettings.AutoClearMismatchedState", 0) != 0) {
            ReplaceTeamState(team);
            return;
        }
        message += "\nReplace the team save with this file?";
        QuorvaneGui::ShowModal(
            "Team State Mismatch", message, "Use My File", "Keep Team Save",
            [this, team] { Game_PostToGameThread([this, team] { ReplaceTeamState(team); }); }, [] {});
        return;
    }
    message += "\nLoad a file that matches it, or start a new one, to join the session.";
    QuorvaneGui::ShowModal("Team State Mismatch", message, "OK", "", [] {}, [] {});
}

void Kelsto::HandlePacket_UpdateTeamState(const json& packet) {
    if (GetRoomState().syncItemsAndFlags == 0) {
        return;
    }
    // Everything is read and checked before anything changes.
    const bool own = packet.contains("clientId") && KelstoRead::Unsigned(packet, "clientId", 0) == clientId.load();
    const auto stateFound = packet.find("state");
    const bool hasState = stateFound != packet.end();
    TeamState state;
    std::string stored;
    if (hasState) {
        state = ReadTeamState(*stateFound);
        if (stateFound->contains("gameSig")) {
            stored = KelstoRead::Text(*stateFound, "gameSig", "", kMaxPeerTextBytes);
        }
    }
    std::vector<json> queue;
    if (packet.contains("queue")) {
        queue = ReadQueue(packet.at("queue"));
    }

    if (own) {
        reloadAfterTeamState = false;
        return;
    }
    if (hasState && stateFound->contains("gameSig")) {
        if (!GetLocalGame().slotSelected) {
            return;
        }
        if (stored != TeamState_GetGameSignature()) {
            isTeamSaveMismatch.store(true);
            ShowTeamSaveMismatch(stored);
            return;
        }
        lastTeamSaveWarning.clear();
    }
    // While the player is asked, a newer state replaces the one asked about, whatever it
    // holds: the answer applies to the newest. Its queue is kept unless the newer one has one.
    const bool asking = isAwaitingTeamState.load();
    const bool merging = hasState && !asking && isTeamSaveJoined.load();
    if (hasState && !merging && !packet.contains("confirmed") &&
        (asking || TeamState_LocalHasMissingProgress(*stateFound))) {
        const bool keepsQueue = hasPendingTeamState && queue.empty() && pendingTeamState.contains("queue");
        json older = keepsQueue ? std::move(pendingTeamState["queue"]) : json();
        pendingTeamState = packet;
        if (keepsQueue) {
            pendingTeamState["queue"] = std::move(older);
        }
        hasPendingTeamState = true;
        if (isAwaitingTeamState.exchange(true)) {
            return;
        }
        QuorvaneGui::ShowModal(
            "Team Save Differs",
            "This file has progress the room's team save doesn't.\n\nUse the team save to replace this file's "
            "progress,\nor keep the file and leave the room.",
            "Use Team Save", "Keep My File", [this] { Game_PostToGameThread([this] { ConfirmTeamState(); }); },
            [this] {
                Disable();
                Notify("Disconnected, your file is unchanged");
            });
        return;
    }
    if (hasState) {
        // The room's answer to a rejoin (it has no sender) that lacks some of the file's
        // progress: the merged file goes back to the room.
        const bool fileAhead = merging && !packet.contains("clientId") &&
                               (IsEmpty(state) || TeamState_LocalHasMissingProgress(*stateFound));
        ApplyTeamState(state, GetRoomState().shareConsumables != 0, merging);
        if (Kelsto_IsInPlay()) {
            isTeamSaveJoined.store(true);
        }
        ClearUnoccupiedLevels(CurrentMap());
        Notify("Save updated from team");
        if (reloadAfterTeamState && Kelsto_IsInPlay()) {
            reloadAfterTeamState = false;
            gameloop_map_change_request(map_current_id(), map_current_entrance(), 1);
        }
        if (fileAhead) {
            SendPacket_UpdateTeamState();
        }
    }
    ReplayQueue(std::move(queue));
}

void Kelsto::ReplayQueue(std::vector<json> queue) {
    std::vector<json> kept;
    for (json& packet : queue) {
        const bool typed = packet.is_object() && packet.contains("type") && packet["type"].is_string();
        if (!typed || QueuedTypes().count(packet["type"].get<std::string>()) == 0) {
            SPDLOG_DEBUG("[Kelsto] Dropping a queued packet of a type teammates do not queue");
            continue;
        }
        kept.push_back(std::move(packet));
    }
    std::lock_guard<std::mutex> lock(incomingMutex);
    for (json& packet : kept) {
        const size_t bytes = Kelsto_PacketBytes(packet);
        const bool full = incomingPackets.size() >= kMaxIncomingPackets ||
                          (!incomingPackets.empty() && incomingBytes + bytes > kMaxIncomingBytes);
        if (full) {
            if (!std::exchange(sQueueWarned, true)) {
                SPDLOG_WARN("[Kelsto] {} packets of {} bytes wait already; the rest of the team's queue is dropped",
                            incomingPackets.size(), incomingBytes);
            }
            break;
        }
        incomingPackets.push_back(std::move(packet));
        incomingBytes += bytes;
    }
}
