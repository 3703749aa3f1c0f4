// Collectibles a teammate picked up (COLLECT_ITEM): puzzle pieces, bonus pieces,
// tokens, notes, creatures and counted items, and the actors of those the team holds
// taken out of a map as it loads. Game thread.
#include "port/Network/Kelsto.h"

#include "../KelstoNotify.h"
#include "ProgressShared.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/hud/honeycombscore.h"
#include "core2/hud/hudcounters.h"
#include "core2/hud/plinketscore.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/hud/zorblescore.h"
#include "core2/level/world_actors.h"
#include "core2/state/gamestate.h"
#include "port/Enhancements/Retention/CreatureRetention.h"
#include "port/Enhancements/Retention/NoteRetention.h"
#include "port/Enhancements/Retention/WormSync.h"
#include "port/GameStatus.h"
#include "port/Rando/RandoState.h"

#include <spdlog/spdlog.h>

namespace {

using nlohmann::json;
using namespace KelstoProgress;

// The values are the "kind" numbers sent in the packet, so all clients must agree on them. Kinds 5
// to 11 index kCountedItems after 5 is subtracted, so that table needs exactly one entry for each
// of them, in order.
enum CollectKind : int32_t {
    kPiece = 0,
    kBonusPiece = 1,
    kToken = 2,
    kNote = 3,
    kCreature = 4,
    kFirstCounted = 5,
    kLastCounted = 11,
};

// Ids of pieces, bonus pieces and tokens start at 1, so these counts are also the highest ids
// accepted.
constexpr int32_t kPieces = 100;
constexpr int32_t kBonusPieces = 24;
constexpr int32_t kTokens = 125;
constexpr int32_t kPiecesPerLevel = 10;
// The counters of kinds 5 to 11.
constexpr int32_t kCountedItems[] = { 34, 35, 32, 31, 33, 24, 25 };
constexpr int32_t kBonusPieceItem = 19;
constexpr int32_t kBonusPiecesBeforeBlock = 5;
constexpr int32_t kLevelPieceCounter = 14;
constexpr int32_t kTotalPieceCounter = 38;
// Pieces whose pick-up ends a running challenge.
constexpr int32_t kChallengePieces[] = { 32, 37 };

// Takes a finder's result directly; null means there is no actor to remove.
void RemoveActor(ActorMarker* marker) {
    if (marker != nullptr) {
        actor_remove(marker);
    }
}

// The collected flag keeps a repeated packet from refreshing, showing or announcing a piece twice.
// The actor is removed outside that test, so one still standing for a piece already held goes as
// well.
void ApplyPiece(const Kelsto& client, uint32_t sender, int32_t id, int32_t map, bool sameMap) {
    if (!puzzlepiece_is_collected(id)) {
        puzzlepiece_set(id, 1);
        gamestate_level_totals_refresh();
        hud_counter_show(Kelsto_GetLevelOfMap(map) == CurrentLevel() ? kLevelPieceCounter : kTotalPieceCounter);
        if (!Rando_IsRandomizedSlot() && Kelsto_AreNotificationsEnabled()) {
            // Piece 37 gives (37 - 1) % 10 + 1 = 7 and (37 - 1) / 10 + 1 = 4, so it is announced
            // as #7 of level 4.
            Kelsto_Notify(client.GetClientName(sender),
                          "collected Plinket #" + std::to_string((id - 1) % kPiecesPerLevel + 1) + " in " +
                              GameStatus_GetLevelName((id - 1) / kPiecesPerLevel + 1));
        }
    }
    RemoveActor(actor_find_marker_by_piece_id(id));
    // A pick-up on another map must not stop a challenge that runs here.
    if (sameMap && (id == kChallengePieces[0] || id == kChallengePieces[1])) {
        challenge_timer_stop();
    }
}

void ApplyBonusPiece(int32_t id, bool sameMap) {
    if (!bonuspiece_is_collected(id)) {
        bonuspiece_set(id, 1);
        // The call both adds the piece and returns the value tested: 5 does nothing yet, 6 and
        // above adjust the block.
        if (gamestate_item_change(kBonusPieceItem, 1, 1, 0) > kBonusPiecesBeforeBlock) {
            pausemenu_block_adjust(0);
        }
    }
    if (sameMap) {
        RemoveActor(actor_find_marker_kind83_by_index(id));
    }
}

void ApplyToken(int32_t id, bool sameMap) {
    if (!tokenscore_is_collected(id)) {
        tokenscore_set_collected(id, true);
    }
    if (sameMap) {
        RemoveActor(actor_find_marker_kind57_by_index(id));
    }
}

// Unlike pieces and tokens, counted items have no collected flag here, so each packet handled
// moves the counter by one. The index is in range only because HandlePacket_CollectItem has
// checked the kind: 5 reads entry 0, 11 reads entry 6.
void ApplyCounted(int32_t kind, int32_t id, int32_t map, bool sameMap) {
    const int32_t item = kCountedItems[kind - kFirstCounted];
    // A negative id stands for one item lost, not for a particular collectible, which is also why
    // WormSync is not told of it.
    const int32_t delta = id < 0 ? -1 : 1;
    if (kind == kLastCounted && !sameMap) {
        gamestate_item_add_quiet(item, delta);
    } else {
        gamestate_item_add(item, delta);
    }
    if (id >= 0) {
        WormSync_OnCollected(kind, map, id, sameMap);
    }
}

// The id's range for the kind; false (with a debug line) when the game has no such one.
bool IdFits(int32_t kind, int32_t id) {
    // These defaults are narrowed or widened per kind: notes may use id 0, and counted items go
    // down to -1, the value for a loss.
    int32_t low = 1;
    int32_t high = INT32_MAX;
    switch (kind) {
    case kPiece:
        high = kPieces;
        break;
    case kBonusPiece:
        high = kBonusPieces;
        break;
    case kToken:
        high = kTokens;
        break;
    case kCreature:
        low = 0;
        // The id is cast to uint8_t later; without this bound 256 would arrive as creature 0.
        high = UINT8_MAX;
        break;
    case kNote:
        low = 0;
        break;
    default:
        low = -1;
        break;
    }
    if (id >= low && id <= high) {
        return true;
    }
    SPDLOG_DEBUG("[Kelsto] Ignoring collectible {} of kind {}, which the game does not have", id, kind);
    return false;
}

} // namespace

void Kelsto::SendPacket_CollectItem(int32_t kind, int32_t id) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    // The id is sent signed because a counted item may carry -1.
    SendJsonToRemote({ { "type", "COLLECT_ITEM" }, { "targetTeamId", OwnTeam() }, { "addToQueue", true },
                       { "kind", static_cast<uint32_t>(kind) }, { "id", id }, { "map", CurrentMap() } });
}

void Kelsto::HandlePacket_CollectItem(const json& packet) {
    if (!InPlayAndSharing(*this)) {
        return;
    }
    const int32_t kind = Number(packet, "kind");
    const int32_t id = Number(packet, "id");
    const int32_t map = Number(packet, "map");
    const uint32_t sender = static_cast<uint32_t>(NumberOr(packet, "clientId", 0, 0, UINT32_MAX));
    // Must come before the dispatch: the default case there takes every kind it does not name for
    // a counted one.
    if (kind < kPiece || kind > kLastCounted) {
        SPDLOG_DEBUG("[Kelsto] Ignoring a collectible of kind {}", kind);
        return;
    }
    // Notes, creatures and counted items with an id are kept per map.
    const bool keptPerMap = kind == kNote || kind == kCreature || (kind >= kFirstCounted && id >= 0);
    // Kind 7 with id 4 needs a valid map, while kind 7 with id -1 only changes a counter and
    // passes with any.
    if (keptPerMap && !IsGameMap(map)) {
        SPDLOG_DEBUG("[Kelsto] Ignoring a collectible on map {}, which the game does not have", map);
        return;
    }
    if (!IdFits(kind, id)) {
        return;
    }
    const bool sameMap = map == CurrentMap();
    switch (kind) {
    case kPiece:
        ApplyPiece(*this, sender, id, map, sameMap);
        break;
    case kBonusPiece:
        ApplyBonusPiece(id, sameMap);
        break;
    case kToken:
        ApplyToken(id, sameMap);
        break;
    case kNote:
        NoteRetention_SetCollected(map, id, sameMap);
        break;
    case kCreature:
        CreatureRetention_SetCollected(map, static_cast<uint8_t>(id), sameMap);
        break;
    default:
        ApplyCounted(kind, id, map, sameMap);
        break;
    }
}

// Works from the collected flags alone, which the handlers set even when the pick-up was on
// another map. Notes, creatures and counted items are not covered here. The loops include the last
// id because ids start at 1.
void Kelsto::RemoveCollectedActors() {
    for (int32_t id = 1; id <= kPieces; id++) {
        if (puzzlepiece_is_collected(id)) {
            RemoveActor(actor_find_marker_by_piece_id(id));
        }
    }
    for (int32_t id = 1; id <= kBonusPieces; id++) {
        if (bonuspiece_is_collected(id)) {
            RemoveActor(actor_find_marker_kind83_by_index(id));
        }
    }
    for (int32_t id = 1; id <= kTokens; id++) {
        if (tokenscore_is_collected(id)) {
            RemoveActor(actor_find_marker_kind57_by_index(id));
        }
    }
}
