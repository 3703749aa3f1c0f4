// The slot document of a save record.
#include "Save/SaveRecordLayout.h"
#include "Save/SaveSlotFormat.h"

#include "core2/state/gamestate.h"

#include <cstring>
#include <string>
#include <vector>

using nlohmann::json;
using namespace SaveRecord;

namespace {

// Scans the whole flag table and keeps the rows of one group. A group without rows gives an empty
// object, which World relies on to leave "progress" out.
json FlagGroup(const SaveBuffer& record, const char* group) {
    const uint8_t* flags = Bytes(record) + kProgressFlags;
    json object = json::object();
    for (const SaveFlagRow& row : kSaveFlagRows) {
        if (!SaveFlagInGroup(row, group)) {
            continue;
        }
        // The bits are read at the resolved place, not at the row's own offset and width. One-bit
        // flags and wider fields go through different readers.
        const SaveFlagPlacement place = ResolveFlag(row);
        object[row.name] = place.width == 1 ? SaveManager_TestBit(flags, place.offset)
                                            : SaveManager_GetBits(flags, place.offset, place.width);
    }
    return object;
}

// Element 0 stands for item range.first, so JQC's honeycombs { 3, 4 } give two elements, for items
// 3 and 4. The range must not be empty: { 0, 0 } would still run once, with n = 0, while items
// count from 1.
json ItemBits(const SaveBuffer& record, int32_t arrayOffset, SaveItemRange range) {
    json bits = json::array();
    for (int32_t n = range.first; n <= range.last; n++) {
        bits.push_back(ItemBit(Bytes(record) + arrayOffset, n) ? 1 : 0);
    }
    return bits;
}

// Every ability gets a member, 0 or 1, whether or not its bit is set: a mask of 0x21 gives 1 for
// BARGE and CLIMB and 0 for the rest.
json Abilities(const SaveBuffer& record, int32_t offset) {
    const uint32_t bits = Get<uint32_t>(record, offset);
    json object = json::object();
    for (int32_t i = 0; i < kSaveAbilityCount; i++) {
        object[kSaveAbilityNames[i]] = (bits >> i) & 1;
    }
    return object;
}

// Finds the level's position in the packing order, then cuts its 7-bit field, 0 to 127, out of the
// 64-bit word. Level 7 is found at j = 5, so its shift is NoteScoreShift(5). A level that is not
// in the table gives 0.
int32_t NoteScoreOf(const SaveBuffer& record, int32_t levelId) {
    const uint64_t packed = Get<uint64_t>(record, kNoteScores);
    for (int32_t j = 0; j < static_cast<int32_t>(kSaveNoteScoreLevels.size()); j++) {
        if (kSaveNoteScoreLevels[j] == levelId) {
            return static_cast<int32_t>((packed >> NoteScoreShift(j)) & 0x7F);
        }
    }
    return 0;
}

// Members appear only for what the world has, so a reader must expect absent keys. QM, for
// example, gets honeycombs and a time score but no plinkets, token array or note score.
json World(const SaveBuffer& record, const SaveWorld& world) {
    json w = json::object();
    if (!world.honeycombs.Empty()) {
        w["honeycombs"] = ItemBits(record, kHoneycombs, world.honeycombs);
    }
    if (!world.plinkets.Empty()) {
        w["plinkets"] = ItemBits(record, kPlinkets, world.plinkets);
    }
    if (!world.tokens.Empty()) {
        w["zorbleTokens"] = ItemBits(record, kTokens, world.tokens);
    }
    // These tokens are keyed by their number instead of by their position in an array, so they
    // need not be consecutive.
    if (const std::vector<int32_t> own = SaveManager_OwnNumberTokensOf(world); !own.empty()) {
        json bits = json::object();
        for (const int32_t n : own) {
            bits[std::to_string(n)] = ItemBit(Bytes(record) + kTokens, n) ? 1 : 0;
        }
        w[kSaveOwnNumberTokensKey] = std::move(bits);
    }
    if (world.hasNoteScore) {
        w["noteScore"] = NoteScoreOf(record, world.levelId);
    }
    json progress = FlagGroup(record, world.key);
    if (!progress.empty()) {
        // The boss world's flags are merged straight into its object; the other worlds nest theirs
        // under "progress".
        if (std::strcmp(world.key, kSaveBossWorld) == 0) {
            w.update(progress);
        } else {
            w["progress"] = std::move(progress);
        }
    }
    if (world.hasTimeScore) {
        // Times are 16-bit values indexed by level id, two bytes apart: level 3 is read at
        // kLevelTimes + 6.
        w["timeScore"] = Get<uint16_t>(record, kLevelTimes + 2 * world.levelId);
    }
    return w;
}

// Writes a row under its number only if one of its bytes is non-zero, but then in full, so
// positions inside a row stay meaningful. A missing row therefore means all zeros.
json NoteRetention(const SaveBuffer& record) {
    json rows = json::object();
    for (int32_t row = 0; row < kNoteRetentionRows; row++) {
        const uint8_t* bytes = Bytes(record) + kNoteRetention + row * kNoteRetentionRowSize;
        json values = json::array();
        bool any = false;
        for (int32_t i = 0; i < kNoteRetentionRowSize; i++) {
            values.push_back(bytes[i]);
            any = any || bytes[i] != 0;
        }
        if (any) {
            rows[std::to_string(row)] = std::move(values);
        }
    }
    return rows;
}

// Sparse like the note rows, but byte by byte: the key is the byte's index, and an absent key
// means 0.
json WimbitRetention(const SaveBuffer& record) {
    json bytes = json::object();
    for (int32_t i = 0; i < kWimbitRetentionSize; i++) {
        const uint8_t value = Bytes(record)[kWimbitRetention + i];
        if (value != 0) {
            bytes[std::to_string(i)] = value;
        }
    }
    return bytes;
}

json ConsumableRetention(const SaveBuffer& record) {
    // The stored count is capped at the capacity, so a larger number in the record cannot push the
    // loop past the entry table.
    const uint32_t count = std::min(Get<uint32_t>(record, kConsumableCount), kConsumableCapacity);
    json groups = json::object();
    for (uint32_t i = 0; i < count; i++) {
        ConsumableEntry entry;
        // Copied into a local instead of read through a cast pointer, so the entry's place in the
        // byte buffer need not be aligned.
        std::memcpy(&entry, Bytes(record) + kConsumableEntries + i * kConsumableEntrySize, sizeof(entry));
        json values = json::array({ entry.values[0], entry.values[1], entry.values[2] });
        // An entry has three values, or four when extra is non-zero; a reader tells them apart by
        // length.
        if (entry.extra != 0) {
            values.push_back(entry.extra);
        }
        // The first use of a key creates a null member that push_back turns into an array. Entries
        // sharing a key collect there in record order.
        groups[std::to_string(entry.key)].push_back(std::move(values));
    }
    return groups;
}

// Lists the numbers of the set bits in rising order: a mask of 0x5 gives [0, 2].
json HeardHints(const SaveBuffer& record) {
    const uint32_t mask = Get<uint32_t>(record, kHeardHints);
    json hints = json::array();
    for (int32_t bit = 0; bit < 32; bit++) {
        if ((mask >> bit) & 1) {
            hints.push_back(bit);
        }
    }
    return hints;
}

json Rando(SaveBuffer& record) {
    // Packing comes first because everything below is read out of the record. It is also why the
    // record is taken by non-const reference here and in the caller.
    RandoSave_Pack(&record);
    json checks = json::object();
    for (int32_t id = 0; id < kRandoCheckCount; id++) {
        const auto state =
            Get<RandoCheckState>(record, kCheckStates + id * static_cast<int32_t>(sizeof(RandoCheckState)));
        SaveManager_WriteRandoState(checks[RandoSave_CheckName(id)], state);
    }
    json options = json::object();
    for (int32_t id = 0; id < kRandoOptionCount; id++) {
        // The value lies 8 bytes into each option entry.
        options[RandoSave_OptionName(id)] = Get<int32_t>(record, kOptionValues + id * kOptionValueSize + 8);
    }
    json flags = json::array();
    for (int32_t i = 0; i < kRandoFlagWordCount; i++) {
        flags.push_back(Get<int32_t>(record, kRandoFlags + 4 * i));
    }
    return { { "seedId", Get<int32_t>(record, kSeedId) },
             { "randoSaveCheck", std::move(checks) },
             { "randoSaveOption", std::move(options) },
             { "randoSaveFlag", std::move(flags) },
             { kSaveOwnTokenNumbersKey, true } };
}

} // namespace

// Builds the document afresh from the record, except for "life", which is asked of the game state,
// so the result also depends on when this is called.
json SaveManager_BuildSlotJson(SaveBuffer& record) {
    json doc = json::object();
    doc["version"] = kSlotFileVersion;
    doc["abilities"] = { { "learned", Abilities(record, kLearnedAbilities) },
                         { "used", Abilities(record, kUsedAbilities) } };
    doc["progress"] = FlagGroup(record, nullptr);
    doc["cheats"] = FlagGroup(record, kSaveCheatsGroup);
    const uint8_t* bytes = Bytes(record);
    doc["savedItems"] = { { "zorbleTokens", bytes[kTokensHeld] },
                          { "eggs", bytes[kEggs] },
                          { "redFeathers", bytes[kRedFeathers] },
                          { "goldFeathers", bytes[kGoldFeathers] },
                          { "plinketTotal", bytes[kPlinketTotal] } };
    json worlds = json::object();
    for (const SaveWorld& world : kSaveWorlds) {
        worlds[world.key] = World(record, world);
    }
    doc["worlds"] = std::move(worlds);
    doc["enhancements"] = { { "life", gamestate_item_get(kLivesItem) } };

    const int32_t fileType = Get<int32_t>(record, kFileType);
    json corran = json::object();
    corran["fileType"] = fileType;
    corran["fileCreatedAt"] = static_cast<int32_t>(static_cast<uint32_t>(Get<uint64_t>(record, kCreatedAt)));
    corran["noteRetention"] = NoteRetention(record);
    corran["wimbitRetention"] = WimbitRetention(record);
    corran["consumableRetention"] = ConsumableRetention(record);
    corran["heardPellessaHints"] = HeardHints(record);
    // Only randomizer files get this member; for other file types Rando is not called, so the
    // record is not packed.
    if (fileType == kFileTypeRando) {
        corran["rando"] = Rando(record);
    }
    doc["corran"] = std::move(corran);
    return doc;
}
