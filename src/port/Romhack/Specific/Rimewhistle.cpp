// Rimewhistle: separate item counters per level, honeycombs moved between levels, a
// recoloured model, its hidden items and the answers to the game's questions.
#include "port/Romhack/Specific/Rimewhistle.h"

#include "core1/stopnjubb.h"
#include "core2/actor/actor_patch.h"
#include "core2/actor/actor_record.h"
#include "core2/fx/eggburst.h"
#include "core2/gc/pausemenu.h"
#include "core2/gc/pausemenu_internal.h"
#include "core2/hud/honeycombscore.h"
#include "core2/hud/hudcounters.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/world_reset.h"
#include "core2/model/modelrender.h"
#include "core2/state/delaycall.h"
#include "core2/state/gamestate.h"
#include "core2/world/cubegrid.h"
#include "port/Enhancements/Cutscenes/CutsceneSkips.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/Backports/DusklePlinketDance.h"
#include "port/Patches/NoteDoorNumbers.h"
#include "port/ResourceHelpers.h"
#include "port/Romhack/GameConfig.h"
#include "port/Romhack/HackRegistrations.h"
#include "port/Romhack/HackShared.h"
#include "port/Romhack/Shared/HackListen.h"
#include "port/Romhack/Shared/ZorbleReward.h"
#include "port/Romhack/Specific/RimewhistleInternal.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

namespace {

constexpr int32_t kFileSelectMap = 145;
constexpr int32_t kLevelSlots = 14;
constexpr int32_t kSnapshotCounters = 28;
constexpr int32_t kRestoredCounters[] = { 0, 2, 4, 7, 8, 9, 10, 11, 12, 14, 18, 24, 25, 26, 27 };
constexpr int32_t kTimerItem = 23;
constexpr int32_t kTimerStart = 3600;

constexpr int32_t kHoneycombsMovedToLevel5[] = { 4, 15, 12, 11 };
constexpr int32_t kHoneycombsMovedToLevel10[] = { 1, 2, 3, 5, 6, 20 };

constexpr int32_t kRecolouredAsset = 1293;
constexpr int32_t kRecolouredTextures[] = { 4, 5 };
constexpr int32_t kCoefficientsPerTexture = 21;
constexpr int32_t kPaletteEntries = 256;
constexpr int32_t kTextureBlockHeader = 8;
constexpr int32_t kTextureEntrySize = 16;
constexpr uint16_t kFullPaletteFormat = 2;

constexpr int32_t kHookHoneycombCount = 78;
constexpr int32_t kHookExitOption = 0;
constexpr int32_t kHookHiddenEgg = 45;
constexpr int32_t kHookDelayedSpawn = 46;
constexpr int32_t kHookResetLevelVisit = 80;
constexpr int32_t kHookLevelOwnReset = 81;
constexpr int32_t kHookSkipNeedsSave = 82;
constexpr int32_t kHookFirstMap = 83;
constexpr int32_t kHookFreePropStates = 86;
constexpr int32_t kHookClearPropStates = 87;
constexpr int32_t kHookStoredSpawn = 88;
constexpr int32_t kHookHint = 89;
constexpr int32_t kHookWarpExtra = 90;
constexpr int32_t kHookSecretCount = 92;
constexpr int32_t kHookHoneycombCounts = 99;
constexpr int32_t kFirstMap = 119;
constexpr int32_t kOneHoneycombLevel = 6;
constexpr int32_t kCountedHoneycomb = 3;
constexpr int32_t kAlwaysHeldPieces[] = { 44, 46 };
constexpr uint32_t kHiddenItemBitsOnLoad = 0x70;
constexpr int32_t kCancelledActor = 305;

const int32_t kVetoed[] = { 3478, 3479, 3480, 3481, 3482, 3483, 3484, 3485, 3486,
                            3487, 3488, 3489, 3491, 3956, 3957, 3958, 3959 };
const int32_t kHints[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
const int32_t kLevel5Pieces[] = { 3, 37, 2, 4, 39 };
const HackPuzzleGroup kGroups[] = { { 5, kLevel5Pieces, 5 } };
const int32_t kExcludedPieces[] = { 44, 46 };
const int32_t kMusicMaps[] = { 63, 100, 56 };
const HackMapGroup kMusicGroups[] = { { kMusicMaps, 3 } };
// The maps where the game keeps its own collect dance.
const int32_t kGameDanceMaps[] = { 22, 27, 28, 29, 38, 52, 143, 146 };

// The pause menu's exits of levels 5 and 10 lead to map 119.
constexpr PauseLevelExit kLevel5Exit = { 119, 2 };
constexpr PauseLevelExit kLevel10Exit = { 119, 3 };

// The found eggs' burst colours of variants 2, 5 and 6.
struct EggColour {
    int32_t variant;
    uint8_t red, green, blue;
};
constexpr EggColour kEggColours[] = { { 2, 159, 207, 255 }, { 5, 255, 127, 0 }, { 6, 159, 95, 0 } };

// Actor 966 stays until hidden items 5, 6 and 7 are all held.
constexpr int32_t kGuardItems[] = { 5, 6, 7 };
// Actor 490 is drawn with its draw selectors 1 to 14 off.
constexpr int32_t kLastPlainSelector = 14;

void GuardUpdate(ActorRecord* actor) {
    for (const int32_t item : kGuardItems) {
        if (!secretitem_has(item, 0)) {
            return;
        }
    }
    actor_remove(actor->marker);
}

void PlainDraw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    for (int32_t selector = 1; selector <= kLastPlainSelector; selector++) {
        model_draw_selector_set(selector, 0);
    }
    const ActorRecord* actor = marker_get_actor(marker);
    const ActorDescriptor* own = actor != nullptr ? actor_patch_original(actor->descriptor) : nullptr;
    if (own != nullptr && own->draw != nullptr) {
        own->draw(marker, gfx, mtx, vtx);
    }
}

const ActorPatch kPatches[] = {
    { 966, 666, ACTOR_PATCH_KEEP_MARKER, GuardUpdate, nullptr },
    { 490, 506, ACTOR_PATCH_KEEP_MARKER, nullptr, PlainDraw },
};

// The hack's own picture table {cost, group size, first progress flag}.
constexpr int32_t kPictures[][3] = { { 1, 1, 93 },  { 2, 2, 94 },   { 5, 3, 96 },   { 7, 3, 99 },
                                     { 8, 4, 102 }, { 9, 4, 106 },  { 10, 4, 110 }, { 20, 5, 114 },
                                     { 0, 1, 119 }, { 25, 5, 120 }, { 4, 3, 125 } };

struct Snapshots {
    std::array<std::array<int32_t, kSnapshotCounters>, kLevelSlots> counters {};
    bool filled = false;
};

Snapshots sSnapshots;
std::optional<std::array<float, RIMEWHISTLE_PALETTE_COEFFICIENTS>> sCoefficients;

ListenerID sBehaviourListener = LISTENER_ID_NONE;
ListenerID sExitOptionListener = LISTENER_ID_NONE;
ListenerID sEggListener = LISTENER_ID_NONE;
ListenerID sFollowerListener = LISTENER_ID_NONE;
ListenerID sFrameListener = LISTENER_ID_NONE;
ListenerID sPictureListener = LISTENER_ID_NONE;
ListenerID sModelListener = LISTENER_ID_NONE;
ListenerID sSaveListener = LISTENER_ID_NONE;
ListenerID sSecretListener = LISTENER_ID_NONE;
ListenerID sSpawnListener = LISTENER_ID_NONE;

int32_t Slot(int32_t level) {
    return level >= 0 && level < kLevelSlots ? level : 0;
}

void Store(int32_t level) {
    auto& slot = sSnapshots.counters[static_cast<size_t>(Slot(level))];
    for (int32_t item = 0; item < kSnapshotCounters; item++) {
        slot[static_cast<size_t>(item)] = GameServices_Get()->itemGet(item);
    }
}

void Restore(int32_t level) {
    const auto& slot = sSnapshots.counters[static_cast<size_t>(Slot(level))];
    for (const int32_t item : kRestoredCounters) {
        GameServices_Get()->itemSet(item, slot[static_cast<size_t>(item)]);
    }
    GameServices_Get()->itemSet(kTimerItem, kTimerStart);
    hud_counters_reset();
}

int32_t CollectedAmong(const int32_t* pieces, size_t count) {
    int32_t collected = 0;
    for (size_t i = 0; i < count; i++) {
        collected += bonuspiece_is_collected(pieces[i]) ? 1 : 0;
    }
    return collected;
}

// The number stored in size progress flags from first on.
int32_t ReadBits(int32_t first, int32_t size) {
    int32_t value = 0;
    for (int32_t i = 0; i < size; i++) {
        value |= GameServices_Get()->flagGet(GAME_FLAG_PROGRESS, first + i) << i;
    }
    return value;
}

void WriteBits(int32_t first, int32_t size, int32_t value) {
    for (int32_t i = 0; i < size; i++) {
        GameServices_Get()->flagSet(GAME_FLAG_PROGRESS, first + i, (value >> i) & 1);
    }
}

void OnPictureClamp(void*) {
    for (const auto& row : kPictures) {
        if (row[0] < ReadBits(row[2], row[1])) {
            WriteBits(row[2], row[1], row[0]);
        }
    }
}

void Write(VanillaBehaviorArgs* args, int32_t index, int32_t value) {
    if (auto* target = static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, index))) {
        *target = value;
    }
}

void OnBehaviour(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    switch (args->behaviourId) {
        case kHookResetLevelVisit:
        case kHookLevelOwnReset:
        case kHookSkipNeedsSave:
        case kHookHint:
        case kHookWarpExtra:
            *args->result = false;
            break;
        case kHookFreePropStates:
            *args->result = GameServices_Get()->currentMap() == kFileSelectMap;
            break;
        case kHookStoredSpawn:
            *args->result = true;
            break;
        case kHookFirstMap:
            Write(args, 0, kFirstMap);
            break;
        case kHookHoneycombCounts:
            if (PortEnhancements_ExtraInt(args, 0) == kOneHoneycombLevel) {
                *args->result = PortEnhancements_ExtraInt(args, 1) == kCountedHoneycomb;
            }
            break;
        case kHookClearPropStates:
            Rimewhistle_LevelSnapshots(PortEnhancements_ExtraInt(args, 0));
            *args->result = false;
            break;
        case kHookHoneycombCount:
            Write(args, 1, Rimewhistle_HoneycombCount(PortEnhancements_ExtraInt(args, 0)));
            *args->result = false;
            break;
        case kHookSecretCount:
            Write(args, 0, 1);
            break;
        default:
            break;
    }
}

// The pause menu's rows: the exit reads "EXIT LEVEL"; outside the levels with an
// exit (and in the hub) it is hidden and the rows keep the game's places, inside them
// the rows move down.
struct RowLayout {
    int16_t y[PAUSE_BOXES];
    float delays[PAUSE_BOXES - 1];
};
constexpr RowLayout kNoExitRows = { { 55, -100, 90, 125 }, { 0.3f, 0.1f, 0.2f } };
constexpr RowLayout kExitRows = { { 46, 76, 106, 136 }, { 0.1f, 0.2f, 0.3f } };
constexpr int32_t kHubLevel = 6;
constexpr int32_t kLastLevelWithExit = 11;

void OnExitOption(void* event) {
    VanillaBehaviorArgs* args = HackListen_Behaviour(event, kHookExitOption);
    auto* rows = args != nullptr ? static_cast<PauseMenuRow*>(PortEnhancements_ExtraPointer(args, 0)) : nullptr;
    if (rows == nullptr) {
        return;
    }
    const int32_t level = map_current_level();
    const bool hidden = level < 1 || level > kLastLevelWithExit || level == kHubLevel;
    const RowLayout& layout = hidden ? kNoExitRows : kExitRows;
    rows[1].text = "EXIT LEVEL";
    for (int32_t row = 0; row < PAUSE_BOXES; row++) {
        rows[row].y = layout.y[row];
        if (row > 0) {
            rows[row].openDelay = layout.delays[row - 1];
        }
    }
    *args->result = hidden;
}

// The hidden-item eggs by map: the item and whether the item's second copy must be
// held before the egg shows.
struct EggRow {
    int32_t map;
    int32_t item;
    bool needsSecond;
};
constexpr EggRow kEggRows[] = {
    { 62, 6, true }, { 146, 5, false }, { 143, 4, false }, { 44, 3, true }, { 63, 2, true }, { 97, 1, true },
};

const EggRow* EggOf(int32_t map) {
    for (const EggRow& row : kEggRows) {
        if (row.map == map) {
            return &row;
        }
    }
    return nullptr;
}

// Behaviour 45: the egg's first update (flag set) keeps an egg whose item is still to
// be found, removes any other; its collection (flag clear) marks the map's item.
void OnHiddenEgg(void* event) {
    VanillaBehaviorArgs* args = HackListen_Behaviour(event, kHookHiddenEgg);
    if (args == nullptr) {
        return;
    }
    const EggRow* row = EggOf(GameServices_Get()->currentMap());
    *args->result = true;
    if (PortEnhancements_ExtraInt(args, 0) == 0) {
        if (row != nullptr) {
            secretitem_set_and_store(row->item, 0, 1);
        }
        return;
    }
    auto* egg = static_cast<ActorRecord*>(PortEnhancements_ExtraPointer(args, 1));
    const bool shows = row != nullptr && !secretitem_has(row->item, 0) &&
                       (!row->needsSecond || secretitem_has(row->item, 1));
    if (!shows && egg != nullptr && egg->marker != nullptr) {
        actor_remove(egg->marker);
    }
}

// Behaviour 46: what the game sends after a found hidden item (kinds 3506 to 3509)
// comes, on the hack's three egg maps, as the kind of that map.
struct EggFollower {
    int32_t map;
    int32_t kind;
};
constexpr EggFollower kEggFollowers[] = { { 62, 3089 }, { 37, 3090 }, { 146, 3507 } };
constexpr int32_t kFirstGameFollower = 3506;
constexpr int32_t kLastGameFollower = 3509;
constexpr float kFollowerDelay = 2.5f;
constexpr int32_t kFollowerSpawnFlags = 32;

// While the hack schedules its own kind, its request is the game's to let through.
bool sSchedulingFollower = false;

void OnDelayedSpawn(void* event) {
    VanillaBehaviorArgs* args = HackListen_Behaviour(event, kHookDelayedSpawn);
    const int32_t kind = args != nullptr ? PortEnhancements_ExtraInt(args, 0) : 0;
    if (sSchedulingFollower || kind < kFirstGameFollower || kind > kLastGameFollower) {
        return;
    }
    const int32_t map = GameServices_Get()->currentMap();
    for (const EggFollower& follower : kEggFollowers) {
        if (follower.map == map) {
            *args->result = true;
            sSchedulingFollower = true;
            delay_actor_spawn(kFollowerDelay, follower.kind, kFollowerSpawnFlags,
                              static_cast<const Vec3f*>(PortEnhancements_ExtraPointer(args, 1)));
            sSchedulingFollower = false;
            return;
        }
    }
}

void OnFrame(void*) {
    for (const int32_t piece : kAlwaysHeldPieces) {
        puzzlepiece_set(piece, 1);
    }
}

void OnModelBuilt(void* event) {
    auto* args = static_cast<ModelBinBuiltArgs*>(event);
    if (args->resourcePath == nullptr || args->model == nullptr) {
        return;
    }
    std::string path = ResourceHelpers_ResolveAssetPath(kRecolouredAsset);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!path.empty() && path == args->resourcePath) {
        Rimewhistle_RecolourPalettes(args->model);
    }
}

void OnSaveLoad(void*) {
    secretitem_word_set(secretitem_word_get() | kHiddenItemBitsOnLoad);
}

void OnSecretItemState(void* event) {
    auto* query = static_cast<SecretItemQueryEvent*>(event);
    if (query->item >= 1 && query->item <= 4) {
        query->result = 0;
        query->handled = true;
    }
}

void OnActorSpawn(void* event) {
    auto* args = static_cast<ActorSpawnArgs*>(event);
    if (args->actorKind == kCancelledActor) {
        args->result = nullptr;
        args->handled = true;
    }
}

int32_t Channel(float r, float g, float b, const float* c) {
    const auto value =
        static_cast<int32_t>(c[0] * r + c[1] * g + c[2] * b + c[3] * r * r + c[4] * g * g + c[5] * r * g + c[6] + 0.5f);
    return std::clamp(value, 0, 31);
}

} // namespace

void Rimewhistle_LevelSnapshots(int32_t levelLeft) {
    if (GameServices_Get()->currentMap() != kFileSelectMap) {
        Store(levelLeft);
        Restore(map_current_level());
        return;
    }
    map_prop_states_clear();
    gamestate_reset_level(map_current_level());
    puzzlepiece_clear_visit();
    if (!sSnapshots.filled) {
        for (int32_t level = 0; level < kLevelSlots; level++) {
            Store(level);
        }
        sSnapshots.filled = true;
    }
}

int32_t Rimewhistle_HoneycombCount(int32_t level) {
    if (level < 1 || level > 11 || level == 6) {
        return 0;
    }
    const int32_t first = level >= 7 ? 2 * level - 3 : 2 * level - 1;
    const int32_t count = level == 11 ? 6 : 2;
    int32_t collected = 0;
    for (int32_t n = first; n < first + count; n++) {
        if (!HackListen_In(kHoneycombsMovedToLevel5, n) && !HackListen_In(kHoneycombsMovedToLevel10, n) &&
            bonuspiece_is_collected(n)) {
            collected++;
        }
    }
    if (level == 5) {
        collected += CollectedAmong(kHoneycombsMovedToLevel5, std::size(kHoneycombsMovedToLevel5));
    } else if (level == 10) {
        collected += CollectedAmong(kHoneycombsMovedToLevel10, std::size(kHoneycombsMovedToLevel10));
    }
    return collected;
}

void Rimewhistle_SetPaletteCoefficients(const float* coefficients) {
    if (coefficients == nullptr) {
        sCoefficients.reset();
        return;
    }
    sCoefficients.emplace();
    std::copy(coefficients, coefficients + RIMEWHISTLE_PALETTE_COEFFICIENTS, sCoefficients->begin());
}

void Rimewhistle_RecolourPalette(uint8_t* palette, const float* coefficients) {
    for (int32_t i = 0; i < kPaletteEntries; i++) {
        uint8_t* entry = palette + 2 * i;
        const uint16_t colour = static_cast<uint16_t>(entry[0] << 8 | entry[1]);
        if ((colour & 1) == 0) {
            continue;
        }
        const auto r = static_cast<float>(colour >> 11 & 31);
        const auto g = static_cast<float>(colour >> 6 & 31);
        const auto b = static_cast<float>(colour >> 1 & 31);
        const int32_t red = Channel(r, g, b, coefficients);
        const int32_t green = Channel(r, g, b, coefficients + 7);
        const int32_t blue = Channel(r, g, b, coefficients + 14);
        const auto out = static_cast<uint16_t>(red << 11 | green << 6 | blue << 1 | 1);
        entry[0] = static_cast<uint8_t>(out >> 8);
        entry[1] = static_cast<uint8_t>(out & 0xFF);
    }
}

void Rimewhistle_RecolourPalettes(uint8_t* model) {
    auto* block = static_cast<uint8_t*>(model != nullptr ? model_texture_block_get(model) : nullptr);
    if (!sCoefficients || block == nullptr) {
        return;
    }
    // The block: the bytes of texture data after the entries, the entry count, then
    // the entries {data offset, format, ...}. A palette must lie inside the data.
    uint32_t dataBytes;
    int16_t count;
    std::memcpy(&dataBytes, block, sizeof dataBytes);
    std::memcpy(&count, block + 4, sizeof count);
    uint8_t* data = block + kTextureBlockHeader + kTextureEntrySize * count;
    constexpr uint32_t kPaletteBytes = 2 * kPaletteEntries;
    for (size_t row = 0; row < std::size(kRecolouredTextures); row++) {
        const int32_t texture = kRecolouredTextures[row];
        if (texture >= count) {
            continue;
        }
        const uint8_t* entry = block + kTextureBlockHeader + kTextureEntrySize * texture;
        uint32_t offset;
        uint16_t format;
        std::memcpy(&offset, entry, sizeof offset);
        std::memcpy(&format, entry + 4, sizeof format);
        if ((format & kFullPaletteFormat) != 0 && offset <= dataBytes && dataBytes - offset >= kPaletteBytes) {
            Rimewhistle_RecolourPalette(data + offset, sCoefficients->data() + kCoefficientsPerTexture * row);
        }
    }
}

void Rimewhistle_Forget(void) {
    sSnapshots = Snapshots {};
    sCoefficients.reset();
    Rimewhistle_ForgetLocationMusic();
}

void Rimewhistle_Register(void) {
    HackShared_PatchActors(kPatches, static_cast<int32_t>(std::size(kPatches)));
    PieceDance_RequestSkip();
    PieceDance_SetMapList(kGameDanceMaps, static_cast<int32_t>(std::size(kGameDanceMaps)));
    pausemenu_level_exit_set(5, &kLevel5Exit);
    pausemenu_level_exit_set(10, &kLevel10Exit);
    HackListen_On(&sExitOptionListener, PortEventIds::VanillaBehavior, OnExitOption, EVENT_PRIORITY_HIGH);
    HackListen_On(&sBehaviourListener, PortEventIds::VanillaBehavior, OnBehaviour, HACK_LISTENER_PRIORITY);
    ZorbleReward_DropHutDialogs();
    HackShared_SetVetoedDialogs(kVetoed, static_cast<int32_t>(std::size(kVetoed)));
    HackListen_On(&sFrameListener, PortEventIds::GameFrameUpdate, OnFrame, HACK_LISTENER_PRIORITY);
    HackListen_On(&sPictureListener, PortEventIds::OnMapLoadStub, OnPictureClamp, HACK_LISTENER_PRIORITY);
    HackShared_SetPuzzleCountRules(kGroups, 1, kExcludedPieces, static_cast<int32_t>(std::size(kExcludedPieces)));
    for (const EggColour& colour : kEggColours) {
        fx_egg_colour_set(colour.variant, colour.red, colour.green, colour.blue);
    }
    HackListen_On(&sModelListener, PortEventIds::OnModelBinBuilt, OnModelBuilt, HACK_LISTENER_PRIORITY);
    HackListen_On(&sSaveListener, PortEventIds::OnSaveLoad, OnSaveLoad, HACK_LISTENER_PRIORITY);
    HackListen_On(&sSecretListener, PortEventIds::OnSnJItemState, OnSecretItemState, HACK_LISTENER_PRIORITY);
    HackListen_On(&sEggListener, PortEventIds::VanillaBehavior, OnHiddenEgg, HACK_LISTENER_PRIORITY);
    HackListen_On(&sFollowerListener, PortEventIds::VanillaBehavior, OnDelayedSpawn, HACK_LISTENER_PRIORITY);
    Rimewhistle_RegisterSecretItems();
    HackListen_On(&sSpawnListener, PortEventIds::OnActorSpawn, OnActorSpawn, HACK_LISTENER_PRIORITY);
    CutsceneSkips_RequestRefresh();
    Rimewhistle_RegisterLocationMusic();
    HackShared_SetMusicKeepGroups(kMusicGroups, 1);
    ZorbleReward_Register();
    HackShared_SetHintsShownOnLoad(kHints, static_cast<int32_t>(std::size(kHints)));
    NoteDoorNumbers_Refresh();
    GameConfig_SetHoneycombsPerWorld(6);
}
