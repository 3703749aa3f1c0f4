// A save record from a slot's file.
#include "Save/SaveJsonValues.h"
#include "Save/SaveRecordLayout.h"
#include "Save/SaveSlotFormat.h"

#include "Enhancements/Fixes/TokenRenumbering.h"
#include "Rando/RandoItems.h"
#include "Romhack/GameConfig.h"

#include "corran/utils/LogText.h"

#include "GameShims.h"
#include "SaveSlotFile.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

using nlohmann::json;
using namespace SaveRecord;

namespace {

// The member key of object when object is an object holding it, else null.
const json* Member(const json& object, const char* key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(key);
    // The pointer leads into the caller's document and is valid as long as that document lives
    // unchanged.
    return found != object.end() ? &*found : nullptr;
}

// A member the reader indexes into: absent is null, present but not an object throws.
const json* ObjectMember(const json& object, const char* key) {
    const json* member = Member(object, key);
    if (member != nullptr && !member->is_object()) {
        throw std::runtime_error(std::string("\"") + key + "\" is not an object");
    }
    return member;
}

// For sections a save cannot do without: the exception leaves SaveManager_LoadSlot, and the
// half-built record is discarded with it.
const json& RequiredObject(const json& object, const char* key) {
    const json* member = ObjectMember(object, key);
    if (member == nullptr) {
        throw std::runtime_error(std::string("\"") + key + "\" is missing");
    }
    return *member;
}

// group selects the rows to look for: null for the top-level progress, the world's key for a
// world, kSaveCheatsGroup for cheats. A flag the file does not mention keeps the zero the record
// started with.
void ReadFlags(SaveBuffer& record, const json& flags, const char* group, bool clampPuzzles) {
    if (!flags.is_object()) {
        return;
    }
    uint8_t* bits = Bytes(record) + kProgressFlags;
    for (const SaveFlagRow& row : kSaveFlagRows) {
        const json* member = SaveFlagInGroup(row, group) ? Member(flags, row.name) : nullptr;
        if (member == nullptr) {
            continue;
        }
        uint32_t value = static_cast<uint32_t>(SaveJson::Number(*member));
        const SaveFlagPlacement place = ResolveFlag(row);
        // The clamp comes before the bits are stored. A negative number in the file has become a
        // huge unsigned one by now, so it ends as the picture's piece count where that count is
        // known.
        if (clampPuzzles && place.puzzle >= 0) {
            value = ClampPuzzleCount(place.puzzle, value, row.name);
        }
        // Any nonzero value turns a single-bit flag on. SaveManager_SetBits would keep the lowest
        // bit alone and store a 2 as off.
        if (place.width == 1) {
            SaveManager_SetBit(bits, place.offset, value != 0);
        } else {
            SaveManager_SetBits(bits, place.offset, place.width, static_cast<int32_t>(value));
        }
    }
}

// Bit i belongs to kSaveAbilityNames[i], so the order of that table is part of the record's
// layout. Names missing from the table are ignored, and a missing ability reads as not set.
void ReadAbilities(SaveBuffer& record, const json* abilities, const char* key, int32_t offset) {
    const json* names = abilities != nullptr ? Member(*abilities, key) : nullptr;
    if (names == nullptr || !names->is_object()) {
        return;
    }
    uint32_t bits = 0;
    for (int32_t i = 0; i < kSaveAbilityCount; i++) {
        const json* member = Member(*names, kSaveAbilityNames[i]);
        if (member != nullptr && SaveJson::IsOne(*member)) {
            bits |= 1u << i;
        }
    }
    Put<uint32_t>(record, offset, bits);
}

void ReadItemBits(SaveBuffer& record, const json& world, const char* key, int32_t arrayOffset, SaveItemRange range) {
    const json* bits = Member(world, key);
    // An empty range leaves before the count is worked out from its bounds, and a missing array
    // leaves the bits at zero. An array that is present but too short is an error instead.
    if (range.Empty() || bits == nullptr) {
        return;
    }
    const size_t count = static_cast<size_t>(range.last - range.first + 1);
    if (!bits->is_array() || bits->size() < count) {
        throw std::runtime_error(std::string("\"") + key + "\" is shorter than the world's items");
    }
    // Element k is item first + k. With a range of 11 to 20 the array needs ten elements, and
    // element 0 is item 11, which is bit 3 of byte 1. Surplus elements are ignored.
    for (size_t k = 0; k < count; k++) {
        SetItemBit(Bytes(record) + arrayOffset, range.first + static_cast<int32_t>(k), SaveJson::IsOne((*bits)[k]));
    }
}

// These tokens lie outside the range ReadItemBits covers, so they come from an object keyed by
// token number, such as "116". A number the object lacks leaves its bit as it was.
void ReadOwnNumberTokens(SaveBuffer& record, const json& world, const SaveWorld& row) {
    const json* bits = Member(world, kSaveOwnNumberTokensKey);
    if (bits == nullptr) {
        return;
    }
    for (const int32_t n : SaveManager_OwnNumberTokensOf(row)) {
        if (const json* bit = Member(*bits, std::to_string(n).c_str())) {
            SetItemBit(Bytes(record) + kTokens, n, SaveJson::IsOne(*bit));
        }
    }
}

void ReadWorlds(SaveBuffer& record, const json& doc) {
    const json* worlds = Member(doc, "worlds");
    if (worlds == nullptr || !worlds->is_object()) {
        return;
    }
    // All levels share one packed 64-bit word, so the scores are gathered here and stored once
    // after the loop. Levels without a score stay 0.
    uint64_t noteScores = 0;
    for (const SaveWorld& world : kSaveWorlds) {
        const json* w = Member(*worlds, world.key);
        if (w == nullptr || !w->is_object()) {
            continue;
        }
        ReadItemBits(record, *w, "honeycombs", kHoneycombs, world.honeycombs);
        ReadItemBits(record, *w, "plinkets", kPlinkets, world.plinkets);
        ReadItemBits(record, *w, "zorbleTokens", kTokens, world.tokens);
        ReadOwnNumberTokens(record, *w, world);
        const json* noteScore = world.hasNoteScore ? Member(*w, "noteScore") : nullptr;
        if (noteScore != nullptr) {
            for (int32_t j = 0; j < static_cast<int32_t>(kSaveNoteScoreLevels.size()); j++) {
                if (kSaveNoteScoreLevels[j] == world.levelId) {
                    // Each score has seven bits, and the mask keeps a larger number from spilling
                    // into the next level's score. Position 0 starts at bit 56 and position 8 at
                    // bit 0; a score of 100 at position 1 is stored as 100 shifted left by 49.
                    const uint64_t score = static_cast<uint64_t>(SaveJson::Number(*noteScore)) & 0x7F;
                    noteScores = (noteScores & ~(0x7Full << NoteScoreShift(j))) | (score << NoteScoreShift(j));
                }
            }
        }
        const json* progress = Member(*w, "progress");
        const bool boss = std::strcmp(world.key, kSaveBossWorld) == 0;
        // The boss world's flags are members of its own object. Other worlds keep them under
        // "progress", and the world object itself is searched when that member is absent.
        ReadFlags(record, !boss && progress != nullptr ? *progress : *w, world.key, true);
        const json* timeScore = world.hasTimeScore ? Member(*w, "timeScore") : nullptr;
        if (timeScore != nullptr) {
            // Times take two bytes each, so level 3 lands at offset 46.
            Put<uint16_t>(record, kLevelTimes + 2 * world.levelId, static_cast<uint16_t>(SaveJson::Number(*timeScore)));
        }
    }
    Put<uint64_t>(record, kNoteScores, noteScores);
}

// A retention member's key as the decimal integer it must be; throws, naming the
// section and the key, when it is none or lies beyond 32 bits.
int32_t KeyNumber(const std::string& key, const char* section) {
    int32_t number = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
    // Tested apart from the other errors, since a number too large for 32 bits is still made of
    // digits and gets its own message.
    if (error == std::errc::result_out_of_range) {
        throw std::runtime_error(std::string("\"") + section + "\" has the key \"" + Corran::EscapeForLog(key) +
                                 "\", which is out of range");
    }
    // The end pointer must reach the end of the key: for "12a" the parse succeeds with 12 but
    // stops at the letter, which is refused here. An empty key fails through the error code.
    if (error != std::errc() || end != key.data() + key.size()) {
        throw std::runtime_error(std::string("\"") + section + "\" has the key \"" + Corran::EscapeForLog(key) +
                                 "\", which is not a decimal integer");
    }
    return number;
}

// The larger of a counter's normal and cheat caps, a romhack's where it sets one; 0
// (no cap) leaves the byte's range.
int64_t CounterCap(int32_t (*configNormal)(void), int32_t (*configCheat)(void), int32_t normal, int32_t cheat) {
    // A negative setting means the romhack leaves that cap alone. Eggs with 100 and 200 get 200; a
    // romhack that sets the normal cap to 150 still gets 200, as the cheat cap is larger, and one
    // that sets 300 is held to 255.
    const int32_t normalCap = configNormal() >= 0 ? configNormal() : normal;
    const int32_t cheatCap = configCheat() >= 0 ? configCheat() : cheat;
    if (normalCap == 0 || cheatCap == 0) {
        return 255;
    }
    return std::min<int64_t>(255, std::max(normalCap, cheatCap));
}

// A "savedItems" counter within 0 and cap; a value beyond them is loaded clamped, with
// the reason logged.
uint8_t SavedCounter(const json& items, const char* key, int64_t cap) {
    // A missing counter throws here, unlike a missing flag, which reads as zero.
    const int64_t value = SaveJson::Number(items.at(key));
    // Clamping on the 64-bit value has to precede the cast to a byte: with a cap of 200, 256 loads
    // as 200, where the cast alone would make it 0. A value of -3 loads as 0.
    const int64_t kept = std::clamp<int64_t>(value, 0, cap);
    if (kept != value) {
        SPDLOG_WARN("[SaveManager] \"savedItems\".\"{}\" is {}, outside 0 to {}, the most the game holds; "
                    "loading it as {}",
                    key, value, cap, kept);
    }
    return static_cast<uint8_t>(kept);
}

void ReadNoteRetention(SaveBuffer& record, const json& rows) {
    for (const auto& [key, values] : rows.items()) {
        const int32_t row = KeyNumber(key, "noteRetention");
        if (!values.is_array()) {
            throw std::runtime_error("a note-retention row is not an array");
        }
        // A row number outside the table is skipped, while a malformed key or a value that is no
        // array has already thrown above.
        if (row < 0 || row >= kNoteRetentionRows) {
            continue;
        }
        // Longer rows are cut at 16 values, so they cannot run into the next row; shorter ones
        // leave the rest at zero. Value 5 of row 2 goes to offset 38968 + 37.
        const size_t count = std::min<size_t>(kNoteRetentionRowSize, values.size());
        for (size_t i = 0; i < count; i++) {
            Bytes(record)[kNoteRetention + row * kNoteRetentionRowSize + i] =
                static_cast<uint8_t>(SaveJson::Number(values[i]));
        }
    }
}

void ReadWimbitRetention(SaveBuffer& record, const json& bytes) {
    for (const auto& [key, value] : bytes.items()) {
        const int32_t index = KeyNumber(key, "wimbitRetention");
        // An index outside the 32 bytes is skipped, but a key that is not a decimal integer stops
        // the load.
        if (index >= 0 && index < kWimbitRetentionSize) {
            Bytes(record)[kWimbitRetention + index] = static_cast<uint8_t>(SaveJson::Number(value));
        }
    }
}

void ReadConsumableRetention(SaveBuffer& record, const json& groups) {
    // Counts entries across all groups, because they share one table; each entry carries its
    // group's key.
    uint32_t count = 0;
    for (const auto& [key, entries] : groups.items()) {
        const auto groupKey = static_cast<uint8_t>(KeyNumber(key, "consumableRetention"));
        if (!entries.is_array()) {
            throw std::runtime_error("a consumable group is not an array");
        }
        for (const json& element : entries) {
            // The table is full at 2048 entries, and what follows is dropped. One more would start
            // at 43100 + 2048 * 8 = 59484, which is where the heard hints are kept. The count is
            // stored before leaving, as the line after the loop is not reached.
            if (count == kConsumableCapacity) {
                Put<uint32_t>(record, kConsumableCount, count);
                return;
            }
            if (!element.is_array() || element.size() < 3) {
                throw std::runtime_error("a consumable entry has fewer than three numbers");
            }
            ConsumableEntry entry = {};
            entry.key = groupKey;
            // The file lists the three values first and the extra byte as an optional fourth
            // element, while the record's entry starts with key and extra.
            entry.extra = element.size() >= 4 ? static_cast<uint8_t>(SaveJson::Number(element[3])) : 0;
            for (int32_t i = 0; i < 3; i++) {
                entry.values[i] = static_cast<int16_t>(SaveJson::Number(element[i]));
            }
            std::memcpy(Bytes(record) + kConsumableEntries + count * kConsumableEntrySize, &entry, sizeof(entry));
            count++;
        }
    }
    Put<uint32_t>(record, kConsumableCount, count);
}

void ReadHeardHints(SaveBuffer& record, const json& hints) {
    uint32_t mask = 0;
    for (const json& hint : hints) {
        const int64_t n = SaveJson::Number(hint);
        // A number outside 0 to 31 has no bit in the mask, and shifting by it would be undefined,
        // so it is skipped. The list [0, 3] gives the mask 9.
        if (n >= 0 && n <= 31) {
            mask |= 1u << n;
        }
    }
    Put<uint32_t>(record, kHeardHints, mask);
}

// A check state names checks and an item the randomizer's tables have: the run state
// indexes records by its check id.
void RequireRandoIds(const RandoCheckState& state, const char* name) {
    const auto outside = [](int32_t id, int32_t count) { return id < 0 || id >= count; };
    if (outside(state.checkId, kRandoCheckCount) || outside(state.sourceCheckId, kRandoCheckCount) ||
        outside(state.itemId, kRandoItemCount)) {
        throw std::runtime_error(std::string("the randomizer's check ") + name +
                                 " names a check or item that does not exist");
    }
}

// A randomizer file written while the two twice-numbered tokens shared their number
// kept the token taken at the renumbered place under the shared number: that bit is read
// for the token's own number, so that the token stays taken and the other one, which
// the shared bit kept away, comes once.
void ReadSharedTokenNumbers(SaveBuffer& record, const json& rando) {
    // Only a marker that is true ends the function here; an absent or false one means the token
    // bits still need converting.
    const json* own = Member(rando, kSaveOwnTokenNumbersKey);
    if (own != nullptr && own->is_boolean() && own->get<bool>()) {
        return;
    }
    uint8_t* bits = Bytes(record) + kTokens;
    for (const TokenRenumbering& row : TokenRenumberings()) {
        // Moves the bit only when the token's own number is still clear. With both bits set each
        // token is already accounted for, and nothing changes.
        if (ItemBit(bits, row.from) && !ItemBit(bits, row.to)) {
            SetItemBit(bits, row.from, false);
            SetItemBit(bits, row.to, true);
            SPDLOG_INFO("[Rando] A file from before token {} had a number of its own: its bit {} is read as {}", row.to,
                        row.from, row.to);
        }
    }
}

void ReadRando(SaveBuffer& record, const json& corran) {
    const json& rando = RequiredObject(corran, "rando");
    // Works on the token bits in the record, so ReadWorlds must have filled them before this runs.
    ReadSharedTokenNumbers(record, rando);
    Put<int32_t>(record, kSeedId, static_cast<int32_t>(SaveJson::Number(rando.at("seedId"))));
    const json& checks = RequiredObject(rando, "randoSaveCheck");
    // Walks the randomizer's own table rather than the file, so a check the file lacks is an error
    // and an unknown name in the file is ignored.
    for (int32_t id = 0; id < kRandoCheckCount; id++) {
        const char* name = RandoSave_CheckName(id);
        const json* member = Member(checks, name);
        if (member == nullptr) {
            throw std::runtime_error(std::string("the randomizer's check ") + name + " is missing");
        }
        const RandoCheckState state = SaveManager_ReadRandoCheckState(*member, {});
        // Has to come before the state is stored, so that no id outside the tables reaches the
        // record.
        RequireRandoIds(state, name);
        Put(record, kCheckStates + id * static_cast<int32_t>(sizeof(RandoCheckState)), state);
    }
    const json& options = RequiredObject(rando, "randoSaveOption");
    for (int32_t id = 0; id < kRandoOptionCount; id++) {
        const char* name = RandoSave_OptionName(id);
        // An option takes 16 bytes: a pointer to its name in the first eight, its value at offset
        // 8. The pointer itself is copied, not the characters, so the name must outlive the
        // record, and these bytes mean nothing in another process.
        Put(record, kOptionValues + id * kOptionValueSize, name);
        Put<int32_t>(record, kOptionValues + id * kOptionValueSize + 8,
                     static_cast<int32_t>(SaveJson::Number(options.at(name))));
    }
    const json& flags = rando.at("randoSaveFlag");
    if (!flags.is_array()) {
        throw std::runtime_error("\"randoSaveFlag\" is not an array");
    }
    for (int32_t i = 0; i < kRandoFlagWordCount; i++) {
        // A list with too few words makes at() throw; words beyond kRandoFlagWordCount are
        // ignored.
        Put<int32_t>(record, kRandoFlags + 4 * i, static_cast<int32_t>(SaveJson::Number(flags.at(i))));
    }
}

// The section and its file type are required, the rest is optional. A retention or hint member of
// the wrong kind is passed over like a missing one, but a bad entry inside a well-formed member
// still throws.
void ReadCorran(SaveBuffer& record, const json& doc) {
    const json& corran = RequiredObject(doc, "corran");
    const auto fileType = static_cast<int32_t>(SaveJson::Number(corran.at("fileType")));
    Put<int32_t>(record, kFileType, fileType);

    const json* createdAt = Member(corran, "fileCreatedAt");
    if (createdAt != nullptr && createdAt->is_number()) {
        Put<uint64_t>(record, kCreatedAt, static_cast<uint64_t>(SaveJson::Number(*createdAt)));
    } else {
        // A file without a numeric creation time gets the current value of port_getTicksMs, so the
        // field does not stay at zero.
        Put<uint64_t>(record, kCreatedAt, static_cast<uint64_t>(static_cast<int64_t>(port_getTicksMs())));
    }
    if (const json* rows = Member(corran, "noteRetention"); rows != nullptr && rows->is_object()) {
        ReadNoteRetention(record, *rows);
    }
    if (const json* bytes = Member(corran, "wimbitRetention"); bytes != nullptr && bytes->is_object()) {
        ReadWimbitRetention(record, *bytes);
    }
    if (const json* groups = Member(corran, "consumableRetention"); groups != nullptr && groups->is_object()) {
        ReadConsumableRetention(record, *groups);
    }
    if (const json* hints = Member(corran, "heardPellessaHints"); hints != nullptr && hints->is_array()) {
        ReadHeardHints(record, *hints);
    }
    // Randomizer data is required once the file type says so, and is not looked at for other
    // types.
    if (fileType == kFileTypeRando) {
        ReadRando(record, corran);
    }
}

} // namespace

// The record is handed out only after every section has been read. An exception from any reader
// destroys it, so a caller never receives a partly filled one.
std::unique_ptr<SaveBuffer> SaveManager_LoadSlot(int32_t slot) {
    const json doc = SaveManager_ParseSlotFile(slot);
    auto record = std::make_unique<SaveBuffer>();
    // The readers write just what they find, so this zero is the value of whatever the file leaves
    // out.
    std::memset(record.get(), 0, sizeof(SaveBuffer));
    // Null, {} and [] count as an empty slot and return before the slot byte is set. A bare number
    // or string goes on to the error below.
    if (doc.is_null() || ((doc.is_object() || doc.is_array()) && doc.empty())) {
        return record;
    }
    if (!doc.is_object()) {
        throw std::runtime_error("the save document is not an object");
    }
    // Stored from 1, so slot 0 becomes 1 and a zero byte still marks an empty record.
    Bytes(*record)[kSlotByte] = static_cast<uint8_t>(slot + 1);

    // "abilities" may be missing, but one that is not an object stops the load.
    const json* abilities = ObjectMember(doc, "abilities");
    ReadAbilities(*record, abilities, "learned", kLearnedAbilities);
    ReadAbilities(*record, abilities, "used", kUsedAbilities);
    if (const json* progress = Member(doc, "progress")) {
        ReadFlags(*record, *progress, nullptr, true);
    }
    if (const json* cheats = Member(doc, "cheats")) {
        // Cheat rows are read without the piece-count clamp.
        ReadFlags(*record, *cheats, kSaveCheatsGroup, false);
    }

    const json& items = RequiredObject(doc, "savedItems");
    Bytes(*record)[kTokensHeld] = SavedCounter(items, "zorbleTokens", 255);
    Bytes(*record)[kEggs] =
        SavedCounter(items, "eggs", CounterCap(GameConfig_GetEggsNormalMax, GameConfig_GetEggsCheatMax, 100, 200));
    Bytes(*record)[kRedFeathers] =
        SavedCounter(items, "redFeathers",
                     CounterCap(GameConfig_GetRedFeathersNormalMax, GameConfig_GetRedFeathersCheatMax, 50, 100));
    Bytes(*record)[kGoldFeathers] =
        SavedCounter(items, "goldFeathers",
                     CounterCap(GameConfig_GetGoldFeathersNormalMax, GameConfig_GetGoldFeathersCheatMax, 10, 20));
    Bytes(*record)[kPlinketTotal] = SavedCounter(items, "plinketTotal", 255);

    // Must stay ahead of ReadCorran, whose randomizer part corrects the token bits set here. The
    // other way round, the correction would find no bits to move.
    ReadWorlds(*record, doc);
    ReadCorran(*record, doc);
    return record;
}
