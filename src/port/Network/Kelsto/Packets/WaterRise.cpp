// Rising water shared by a team: the water stage of a map that a teammate reached (the
// hub's water rooms read it), and a timed rise of an environment object on the map
// both players are on. Game thread.
#include "port/Network/Kelsto.h"
#include "port/Network/KelstoGame.h"

#include "ProgressShared.h"
#include "core2/world/envobj.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>

namespace {

using nlohmann::json;
using namespace KelstoProgress;

constexpr int32_t kStageKind = 0;
constexpr int32_t kObjectKind = 1;
// The longest rise taken from a teammate: exactly 600 seconds still plays, 600.5 is dropped.
constexpr float kMaxRiseSeconds = 600.0f;

// The team's water stage by map. Only maps the game has are taken, so it holds at most
// one entry for each of its 153 maps.
std::map<int32_t, int32_t> sStages;

// Runs on OnSaveLoad. Without it a stage kept from the previous save could outrank the lower local
// stage of the save just loaded.
void ClearAll(void*) {
    sStages.clear();
}

// Gives 0 for a flag that is no water switch, and WaterRise_OnSwitch then sends nothing: 37 gives
// stage 2, 36 gives 0.
int32_t StageOfSwitch(int32_t flag) {
    switch (flag) {
        case 35:
            return 1;
        case 37:
            return 2;
        case 39:
            return 3;
        default:
            return 0;
    }
}

ListenerID sSaveLoad = LISTENER_ID_NONE;

void WaterRise_Init() {
    PortFeature_Switch(&sSaveLoad, PortEventIds::OnSaveLoad, ClearAll, 1, true, __FILE__, __LINE__);
}

RegisterInitFunc sInit(WaterRise_Init, {});

} // namespace

void WaterRise_OnSwitch(int32_t map, int32_t completionFlag) {
    const int32_t stage = StageOfSwitch(completionFlag);
    Kelsto* client = Kelsto_GetInstance();
    if (stage != 0 && client != nullptr) {
        // For this kind p1 carries the stage; p2 and the seconds are filler that the receiver does
        // not use.
        client->SendPacket_WaterRise(map, kStageKind, stage, 0, 0.0f);
    }
}

void WaterRise_OnRise(int32_t map, int32_t objectId, int32_t target, float seconds) {
    if (Kelsto* client = Kelsto_GetInstance()) {
        client->SendPacket_WaterRise(map, kObjectKind, objectId, target, seconds);
    }
}

// The higher of the team's and the local stage. With 2 stored, a local 1 shows 2, while a local 2
// drops the entry and shows 2 from then on by itself.
int32_t WaterRise_GetState(int32_t map, int32_t localStage) {
    const auto found = sStages.find(map);
    // With syncing off the entry is left in place, so the team's stage shows again once syncing is
    // back.
    if (found == sStages.end() || !Kelsto_IsSyncingItemsAndFlags()) {
        return localStage;
    }
    if (found->second > localStage) {
        return found->second;
    }
    sStages.erase(found);
    return localStage;
}

void Kelsto::SendPacket_WaterRise(int32_t map, int32_t kind, int32_t p1, int32_t p2, float seconds) {
    if (!Kelsto_IsInPlay() || GetRoomState().syncItemsAndFlags == 0) {
        return;
    }
    SendJsonToRemote({ { "type", "WATER_RISE" },
                       { "targetTeamId", OwnTeam() },
                       { "map", map },
                       { "kind", kind },
                       { "p1", p1 },
                       { "p2", p2 },
                       { "dur", seconds } });
}

void Kelsto::HandlePacket_WaterRise(const json& packet) {
    if (GetRoomState().syncItemsAndFlags == 0) {
        return;
    }
    const int32_t map = Number(packet, "map");
    const int32_t kind = Number(packet, "kind");
    const int32_t p1 = Number(packet, "p1");
    const int32_t p2 = NumberOr(packet, "p2", 0);
    const float seconds = packet.contains("dur") ? Float(packet, "dur") : 0.0f;
    // Tested before sStages is touched, since indexing the map adds an entry for whatever key it
    // is given.
    if (!IsGameMap(map)) {
        SPDLOG_DEBUG("[Kelsto] Ignoring water of map {}, which the game does not have", map);
        return;
    }
    if (kind == kStageKind) {
        // A new entry starts at 0 and max only raises it, so late or repeated packets do no harm:
        // 3 followed by 1 stays 3.
        int32_t& stored = sStages[map];
        stored = std::max(stored, p1);
        return;
    }
    // A rise is not remembered: a player on another map when it arrives does not get it later.
    if (kind != kObjectKind || map != CurrentMap()) {
        return;
    }
    if (seconds < 0.0f || seconds > kMaxRiseSeconds) {
        SPDLOG_DEBUG("[Kelsto] Ignoring a water rise of {} seconds", seconds);
        return;
    }
    // An id that finds no animated object here leaves the packet without effect.
    if (EnvAnimated* object = envobj_find_animated(p1)) {
        envobj_anim_start_sound(object, p2, seconds);
    }
}
