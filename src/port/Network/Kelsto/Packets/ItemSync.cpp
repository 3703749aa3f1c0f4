// The team's items, abilities and randomizer checks as they arrive (ITEM_COUNT,
// SET_ABILITY, SET_CHECK_STATUS), dropped bonus pieces (HONEYCOMB_SPAWN) and the room
// server's messages (SERVER_MESSAGE). Written without the game's change events, so
// nothing echoes back. Game thread.
#include "port/Network/Kelsto.h"

#include "../KelstoPeerRead.h"
#include "ProgressShared.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/abilityprogress.h"
#include "core2/ch/pickup.h"
#include "core2/ch/shared_actors.h"
#include "core2/hud/hudcounters.h"
#include "core2/level/world_actors.h"
#include "core2/map/mapspecificflags.h"
#include "core2/qm/startarea.h"
#include "core2/state/gamestate.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/GameShims.h"
#include "port/Rando/CustomObject.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"
#include "port/UI/Notification.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

using nlohmann::json;
using namespace KelstoProgress;

constexpr int32_t kLastAbility = 18;
constexpr int32_t kFirstCheck = 1;
constexpr int32_t kLastCheck = 1207;
// Checks whose piece ends a running challenge when a teammate takes it on this map.
constexpr int32_t kChallengeChecks[] = { 4, 8 };
constexpr int32_t kFirstBonusPiece = 1;
constexpr int32_t kLastBonusPiece = 24;
constexpr int32_t kTutorialMap = 1;
constexpr int32_t kTutorialDoneMapFlag = 3;
// The pieces carried and not yet placed: a difference applies, not a count.
constexpr int32_t kCarriedPieces = 38;
constexpr int32_t kCarriedPiecesCounter = 43;
constexpr int32_t kSharedItems[] = { 28, kCarriedPieces };
constexpr int32_t kConsumables[] = { 13, 15, 16 };
// What a server message shows: a few lines of the toast in the smallest window.
constexpr size_t kMaxServerMessageBytes = 120;
constexpr size_t kMaxServerMessageLines = 3;
constexpr const char* kCutMark = "...";

bool IsCheckObtained(int32_t check) {
    const SaveBuffer* record = Rando_CurrentSlotRecord();
    return record != nullptr && RandoRecord_GetCheck(*record, check).obtained;
}

bool IsSharedItem(int32_t item, bool consumablesShared) {
    for (const int32_t shared : kSharedItems) {
        if (item == shared) {
            return true;
        }
    }
    for (const int32_t consumable : kConsumables) {
        if (item == consumable) {
            return consumablesShared;
        }
    }
    return false;
}

// The message within its lines and bytes, marked where it was cut.
std::string ServerMessageShown(const std::string& text) {
    // The line break that would begin one line too many, if any.
    size_t lineBreak = std::string::npos;
    for (size_t line = 0; line < kMaxServerMessageLines; line++) {
        lineBreak = text.find('\n', lineBreak + 1);
        if (lineBreak == std::string::npos) {
            break;
        }
    }
    const size_t end = std::min(text.size(), lineBreak);
    if (end == text.size() && end <= kMaxServerMessageBytes) {
        return text;
    }
    return KelstoRead::Cut(text.substr(0, end), kMaxServerMessageBytes) + kCutMark;
}

} // namespace

// Marks a check the team obtained: its waiting object leaves the world.
void Kelsto_ApplyTeamCheck(int32_t check) {
    if (check < kFirstCheck || check > kLastCheck || IsCheckObtained(check)) {
        return;
    }
    if (CustomObject_IsPending(check)) {
        if (ActorRecord* actor = Rando_FindActorForCheck(check)) {
            actor_remove(actor->marker);
        }
    }
    CustomObject_Collect(check, true);
}

void Kelsto::HandlePacket_ServerMessage(const json& packet) {
    const json& text = packet.at("message");
    if (!text.is_string()) {
        throw std::runtime_error(std::string("type must be string, but is ") + text.type_name());
    }
    if (!serverMessageLimit.Admit(Clock().NowNs())) {
        return;
    }
    const std::string message = ServerMessageShown(text.get<std::string>());
    Notification::Emit({ .itemIcon = nullptr,
                         .prefix = "Server:",
                         .prefixColor = ImVec4(1.0f, 0.5f, 0.5f, 1.0f),
                         .message = message,
                         .messageColor = ImVec4(0.7f, 0.7f, 0.7f, 1.0f),
                         .suffix = "",
                         .suffixColor = ImVec4(1.0f, 0.5f, 0.5f, 1.0f),
                         .remainingTime = 0.0f });
}

void Kelsto::HandlePacket_SetAbility(const json& packet) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    const int32_t ability = Number(packet, "move");
    const int32_t value = Number(packet, "value", 0, UINT8_MAX) != 0 ? 1 : 0;
    if (ability < 0 || ability > kLastAbility) {
        SPDLOG_DEBUG("[Kelsto] Ignoring ability {}, which the game does not have", ability);
        return;
    }
    ability_set_optional_event(ability, value, 0);
    if (value != 0 && CurrentMap() == kTutorialMap && !flags_map_get(kTutorialDoneMapFlag) && moves_all_learned()) {
        overlay11_set_tutorial_flags();
    }
}

void Kelsto::SendPacket_SetCheckStatus(int32_t check, int32_t map) {
    if (!InPlayAndSharing(*this) || !Rando_IsRandomizedSlot()) {
        return;
    }
    SendJsonToRemote({ { "type", "SET_CHECK_STATUS" }, { "targetTeamId", OwnTeam() }, { "addToQueue", true },
                       { "rc", check }, { "map", map } });
}

void Kelsto::HandlePacket_SetCheckStatus(const json& packet) {
    if (!Rando_IsRandomizedSlot() || !InPlayAndSharing(*this)) {
        return;
    }
    const int32_t check = Number(packet, "rc");
    const int32_t map = Number(packet, "map");
    const uint32_t sender = static_cast<uint32_t>(NumberOr(packet, "clientId", 0, 0, UINT32_MAX));
    if (check < kFirstCheck || check > kLastCheck || IsCheckObtained(check)) {
        return;
    }
    if (map == CurrentMap() && (check == kChallengeChecks[0] || check == kChallengeChecks[1])) {
        challenge_timer_stop();
    }
    Kelsto_ApplyTeamCheck(check);
    if (CVarGetInteger("gRandoSettings.RandoNotifications", 0) != 0 && Kelsto_AreNotificationsEnabled()) {
        Rando_NotifyCollected(check, GetClientName(sender).c_str());
    }
}

void Kelsto::HandlePacket_ItemCount(const json& packet) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    const int32_t item = Number(packet, "item");
    const int32_t count = Number(packet, "count", 0, INT32_MAX);
    if (!IsSharedItem(item, GetRoomState().shareConsumables != 0)) {
        SPDLOG_DEBUG("[Kelsto] Ignoring the count of item {}, which the room does not share", item);
        return;
    }
    if (item != kCarriedPieces) {
        gamestate_item_set_ex(item, count, 0);
        return;
    }
    const int64_t difference = static_cast<int64_t>(count) - gamestate_item_get(item);
    const int32_t delta = static_cast<int32_t>(std::clamp<int64_t>(difference, INT32_MIN, INT32_MAX));
    const bool quiet = delta > 0 || hud_counter_is_visible(kCarriedPiecesCounter);
    gamestate_item_change(item, delta, quiet ? 1 : 0, 0);
}

void Kelsto::SendPacket_HoneycombSpawn(int32_t honeycomb, int32_t bundle, float x, float y, float z) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    SendJsonToRemote({ { "type", "HONEYCOMB_SPAWN" }, { "targetTeamId", OwnTeam() }, { "honeycombId", honeycomb },
                       { "bundle", bundle }, { "x", x }, { "y", y }, { "z", z }, { "ctx", CurrentMap() } });
}

void Kelsto::HandlePacket_HoneycombSpawn(const json& packet) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    const int32_t piece = Number(packet, "honeycombId");
    const int32_t map = Number(packet, "ctx");
    const int32_t bundle = Number(packet, "bundle", 0, INT32_MAX);
    const Vec3f at = { Float(packet, "x"), Float(packet, "y"), Float(packet, "z") };
    if (piece < kFirstBonusPiece || piece > kLastBonusPiece) {
        SPDLOG_DEBUG("[Kelsto] Ignoring bonus piece {}, which the game does not have", piece);
        return;
    }
    if (map != CurrentMap() || port_isFlagBit24(piece) || actor_find_marker_kind83_by_index(piece) != nullptr) {
        return;
    }
    item_spawn_remote(piece, bundle, at.x, at.y, at.z);
}
