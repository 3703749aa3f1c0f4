// The tests every co-op sender, hook and receiver makes, for the port and the game.
#include "port/Network/Kelsto.h"
#include "port/Network/KelstoGame.h"

#include "core2/gc/section.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Enhancements/GameServices.h"

#include <cstring>

namespace {

// The id is compared as it stands in the setting, without the prefix the handshake puts in front
// of it.
constexpr const char* kPublicRoomId = "zqv-global";
constexpr int32_t kFileSelectMap = 145;
constexpr int32_t kLastMapId = 153;
constexpr int32_t kLastLevelId = 31;

} // namespace

// An unset room id reads as an empty string and so does not count as the public room.
bool Kelsto_IsGlobalRoom() {
    return std::strcmp(CVarGetString("gRemote.Kelsto.RoomId", ""), kPublicRoomId) == 0;
}

bool Kelsto_IsSyncingItemsAndFlags(void) {
    const Kelsto* client = Kelsto_GetInstance();
    return client != nullptr && client->IsSyncingItemsAndFlags();
}

bool Kelsto_IsInPlay() {
    const int32_t mode = GameServices_Get()->gameMode();
    const int32_t map = GameServices_Get()->currentMap();
    return mode != 6 && mode != 7 && map != 30 && map != 31 && map != kFileSelectMap;
}

bool Kelsto_AreNotificationsEnabled() {
    return CVarGetInteger("gRemote.Kelsto.Notifications", 1) != 0;
}

int32_t Kelsto_GetLevelOfMap(int32_t mapId) {
    // Ids outside 1 to 153 get 0 here, before map_level_of is asked about them.
    if (mapId < 1 || mapId > kLastMapId) {
        return 0;
    }
    const int32_t level = map_level_of(mapId);
    // A level outside 1 to 31 becomes 0 as well, so callers have a single value to test for "no
    // level".
    return level >= 1 && level <= kLastLevelId ? level : 0;
}
