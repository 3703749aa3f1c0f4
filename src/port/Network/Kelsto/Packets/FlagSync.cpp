// The team's flags as they arrive: progress, shared global and randomizer flags for the
// whole team (SET_FLAG, UNSET_FLAG), level and map flags for the teammates on that
// level or map (SCOPED_FLAG), and the scoped state a teammate asks for on entering a
// map (REQUEST_SCOPED_STATE, SCOPED_STATE). Written without the flag event, so nothing
// echoes back. Game thread.
#include "port/Network/Kelsto.h"
#include "port/Network/KelstoGame.h"

#include "../KelstoNotify.h"
#include "ProgressShared.h"
#include "core2/hud/honeycombscore.h"
#include "core2/lair/lair.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "core2/zv/marker.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/PortFeature.h"
#include "port/GameStatus.h"
#include "port/InitRegistry.h"
#include "port/Rando/RandoState.h"

#include <spdlog/spdlog.h>

#include <array>

namespace {

using nlohmann::json;
using namespace KelstoProgress;

enum FlagSpace : int32_t {
    kProgress = 0,
    kGlobal = 1,
    kLevel = 2,
    kMap = 3,
    kRandoInf = 4,
};

constexpr int32_t kFirstSharedGlobal = 182;
constexpr int32_t kLastSharedGlobal = 190;
constexpr int32_t kLevelFlags = 64;
constexpr int32_t kLevelFlagBytes = kLevelFlags / 8;
constexpr int32_t kMapFlags = 32;
constexpr int32_t kFirstRandoInf = 1;
constexpr int32_t kLastRandoInf = 5;
// The world doors' progress flags 40 to 48 and the levels they open.
constexpr int32_t kFirstDoorFlag = 40;
constexpr int32_t kDoorLevels[] = { 1, 2, 3, 4, 5, 7, 10, 9, 8 };
constexpr int32_t kJelvessaDoorFlag = 226;

// The bonus pieces a map's flag releases: a teammate's flag brings the piece here too.
struct FlagPiece {
    int32_t map;
    int32_t flag;
    int32_t piece;
};
constexpr FlagPiece kFlagPieces[] = { { 18, 13, 11 }, { 54, 0, 15 } };

// Bit n: map flag n of the current map was set by a teammate since the map loaded.
uint32_t sTeammateMapFlags = 0;

// Whether a flag of the space is one the team shares; a debug line when it is not.
bool IsShared(int32_t space, int32_t flag) {
    bool shared = false;
    switch (space) {
    case kProgress:
        shared = flag >= 0 && flag < PROGRESS_FLAG_COUNT;
        break;
    case kGlobal:
        shared = flag >= kFirstSharedGlobal && flag <= kLastSharedGlobal;
        break;
    case kLevel:
        shared = flag >= 0 && flag < kLevelFlags && !ScopedFlags_IsExcluded(kLevel, static_cast<uint32_t>(flag));
        break;
    case kMap:
        shared = flag >= 0 && flag < kMapFlags && !ScopedFlags_IsExcluded(kMap, static_cast<uint32_t>(flag));
        break;
    case kRandoInf:
        shared = flag >= kFirstRandoInf && flag <= kLastRandoInf;
        break;
    default:
        break;
    }
    if (!shared) {
        SPDLOG_DEBUG("[Kelsto] Ignoring flag {} of flag space {}, which the team does not share", flag, space);
    }
    return shared;
}

// What the toast of an opened progress flag names; empty for flags without one.
std::string OpenedText(int32_t flag) {
    if (flag >= kFirstDoorFlag && flag < kFirstDoorFlag + static_cast<int32_t>(std::size(kDoorLevels))) {
        return GameStatus_GetLevelName(kDoorLevels[flag - kFirstDoorFlag]);
    }
    return flag == kJelvessaDoorFlag ? "the door to Jelvessa" : "";
}

std::array<uint8_t, kLevelFlagBytes> SharedLevelFlags() {
    std::array<uint8_t, kLevelFlagBytes> bytes {};
    int32_t size = 0;
    uint8_t* live = nullptr;
    flags_level_save_section(&size, &live);
    for (int32_t i = 0; live != nullptr && i < kLevelFlags && i / 8 < size; i++) {
        if ((live[i / 8] >> (i % 8)) & 1u && !ScopedFlags_IsExcluded(kLevel, static_cast<uint32_t>(i))) {
            bytes[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
        }
    }
    return bytes;
}

uint32_t SharedMapFlags(uint32_t word) {
    for (int32_t i = 0; i < kMapFlags; i++) {
        if (ScopedFlags_IsExcluded(kMap, static_cast<uint32_t>(i))) {
            word &= ~(1u << i);
        }
    }
    return word;
}

// The game changed a map flag itself: it is no longer a teammate's doing.
void ScopedFlags_OnFlagSet(void* event) {
    const auto* args = static_cast<const FlagChangedEvent*>(event);
    if (args->flagKind == kMap && args->index >= 0 && args->index < kMapFlags) {
        sTeammateMapFlags &= ~(1u << args->index);
    }
}

void ScopedFlags_OnMapLoad(void*) {
    sTeammateMapFlags = 0;
}

// A teammate's map flag released a bonus piece of the current map: unless collected, it
// is queued to appear by the player (nothing while it is already there).
void RestoreMapHoneycomb() {
    const int32_t map = CurrentMap();
    for (const FlagPiece& release : kFlagPieces) {
        if (map == release.map && flags_map_get(release.flag) && !bonuspiece_is_collected(release.piece)) {
            bonus_piece_spawn_queued(release.piece);
        }
    }
}

ListenerID sFlagSet = LISTENER_ID_NONE;
ListenerID sMapLoad = LISTENER_ID_NONE;


} // namespace

void ScopedFlags_Init() {
    PortFeature_Switch(&sFlagSet, PortEventIds::OnGameFlagSet, ScopedFlags_OnFlagSet, EVENT_PRIORITY_NORMAL, true,
                       __FILE__, __LINE__);
    PortFeature_Switch(&sMapLoad, PortEventIds::OnMapLoad, ScopedFlags_OnMapLoad, EVENT_PRIORITY_NORMAL, true,
                       __FILE__, __LINE__);
}

namespace {
RegisterInitFunc sInit(ScopedFlags_Init, {});
} // namespace

bool ScopedFlags_IsSet(int32_t n) {
    return n >= 0 && n < kMapFlags && (sTeammateMapFlags & (1u << n)) != 0;
}

void Kelsto::HandlePacket_SetFlag(const json& packet) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    const int32_t space = Number(packet, "flagSpace");
    const int32_t flag = Number(packet, "flag");
    const uint32_t sender = static_cast<uint32_t>(NumberOr(packet, "clientId", 0, 0, UINT32_MAX));
    if (space == kLevel || space == kMap || !IsShared(space, flag)) {
        if (space == kLevel || space == kMap) {
            SPDLOG_DEBUG("[Kelsto] Ignoring SET_FLAG of flag space {}, which travels as SCOPED_FLAG", space);
        }
        return;
    }
    if (space == kRandoInf) {
        if (Rando_IsRandomizedSlot()) {
            Rando_SetInfFlag(flag, 1);
        }
        return;
    }
    if (space == kGlobal) {
        flags_global_write(flag, 1, 0);
        return;
    }
    const bool wasSet = flags_progress_get(flag);
    flags_progress_write(flag, 1, 0);
    hub_open_door_by_flag(flag);
    if (wasSet || Rando_IsRandomizedSlot() || !Kelsto_AreNotificationsEnabled()) {
        return;
    }
    const std::string text = OpenedText(flag);
    if (!text.empty()) {
        Kelsto_Notify(GetClientName(sender), "opened " + text);
    }
}

void Kelsto::HandlePacket_UnsetFlag(const json& packet) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    const int32_t space = Number(packet, "flagSpace");
    const int32_t flag = Number(packet, "flag");
    if (space != kProgress && space != kGlobal) {
        SPDLOG_DEBUG("[Kelsto] Ignoring UNSET_FLAG of flag space {}, which no teammate clears", space);
        return;
    }
    if (!IsShared(space, flag)) {
        return;
    }
    if (space == kGlobal) {
        flags_global_write(flag, 0, 0);
    } else {
        flags_progress_write(flag, 0, 0);
    }
}

void Kelsto::HandlePacket_ScopedFlag(const json& packet) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    const int32_t space = Number(packet, "space");
    const int32_t index = Number(packet, "index");
    const int32_t value = Number(packet, "value", 0, UINT8_MAX) != 0 ? 1 : 0;
    const int32_t context = Number(packet, "ctx");
    if ((space != kLevel && space != kMap) || !IsShared(space, index)) {
        return;
    }
    if (space == kLevel) {
        if (context == CurrentLevel() && context != 0) {
            flags_level_write(index, value, 0);
        }
        return;
    }
    if (context != CurrentMap()) {
        return;
    }
    flags_map_write(index, value, 0);
    if (value != 0) {
        sTeammateMapFlags |= 1u << index;
    }
    RestoreMapHoneycomb();
}

void Kelsto::HandlePacket_RequestScopedState(const json& packet) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    const int32_t level = Number(packet, "level");
    const int32_t map = Number(packet, "map");
    const uint32_t requester = static_cast<uint32_t>(NumberOr(packet, "clientId", 0, 0, UINT32_MAX));
    json answer = { { "type", "SCOPED_STATE" }, { "targetClientId", requester } };
    const bool levelMatches = level != 0 && level == CurrentLevel();
    const bool mapMatches = map == CurrentMap();
    if (levelMatches) {
        const std::array<uint8_t, kLevelFlagBytes> bytes = SharedLevelFlags();
        answer["level"] = level;
        answer["levelFlags"] = json(bytes);
    }
    if (mapMatches) {
        answer["map"] = map;
        answer["mapFlags"] = SharedMapFlags(flags_map_word_get());
    }
    if (levelMatches || mapMatches) {
        SendJsonToRemote(std::move(answer));
    }
}

void Kelsto::HandlePacket_ScopedState(const json& packet) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    std::array<uint8_t, kLevelFlagBytes> levelBytes {};
    bool hasLevel = false;
    if (packet.contains("levelFlags")) {
        const int32_t level = Number(packet, "level");
        const json& list = packet.at("levelFlags");
        if (!list.is_array()) {
            throw std::runtime_error(std::string("type must be array, but is ") + list.type_name());
        }
        const size_t count = std::min<size_t>(list.size(), kLevelFlagBytes);
        for (size_t i = 0; i < count; i++) {
            levelBytes[i] = static_cast<uint8_t>(Element(list[i], "levelFlags", 0, UINT8_MAX));
        }
        hasLevel = level != 0 && level == CurrentLevel();
    }
    uint32_t mapWord = 0;
    bool hasMap = false;
    if (packet.contains("mapFlags")) {
        const int32_t map = Number(packet, "map");
        mapWord = static_cast<uint32_t>(Number(packet, "mapFlags", 0, UINT32_MAX));
        hasMap = map == CurrentMap();
    }
    if (hasLevel) {
        for (int32_t i = 0; i < kLevelFlags; i++) {
            if ((levelBytes[i / 8] >> (i % 8)) & 1u && !ScopedFlags_IsExcluded(kLevel, static_cast<uint32_t>(i))) {
                flags_level_write(i, 1, 0);
            }
        }
    }
    if (hasMap) {
        flags_map_word_set(flags_map_word_get() | SharedMapFlags(mapWord));
        RestoreMapHoneycomb();
    }
}
