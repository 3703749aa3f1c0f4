// The room's settings as its owner publishes them, and the checks that the local game
// matches the room's (romhack and randomizer seed). Game thread.
#include "port/Network/Kelsto.h"

#include "KelstoNotify.h"
#include "KelstoPeerRead.h"
#include "port/Enhancements/Retention/CreatureRetention.h"
#include "port/Enhancements/Retention/NoteRetention.h"
#include "port/ResourceHelpers.h"

#include <fmt/format.h>

namespace {

using nlohmann::json;

// Seeds show as signed 32-bit numbers in the warnings and their keys.
int32_t SeedShown(uint32_t seed) {
    // Seed 4294967295 shows as -1. The bits are unchanged, so two different seeds never show as
    // the same number.
    return static_cast<int32_t>(seed);
}

// Returns "" when the two sides agree: both randomized with one seed, or both vanilla.
// CheckRandoMismatch takes any other text as a mismatch, and on the owner's client that makes the
// room take over the local values instead of showing the text.
std::string RandoWarningText(bool roomRando, uint32_t roomSeed, bool localRando, uint32_t localSeed) {
    if (roomRando && localRando) {
        if (roomSeed == localSeed) {
            return "";
        }
        return fmt::format("Seed mismatch: your randomizer seed differs from the room's.\n\nChecks are shuffled "
                           "differently per seed, so syncing will scatter items to the\nwrong locations. Everyone on "
                           "a team must generate/load from the same seed.\n\n    Your seed:  {}\n    Room seed:  {}",
                           SeedShown(localSeed), SeedShown(roomSeed));
    }
    // The case of two randomized sides has returned above, so from here at most one side is
    // randomized.
    if (roomRando) {
        return "This is a randomizer room, but the save you loaded is not a randomizer file.\n\nItems, flags, and "
               "checks will not line up - you'll receive progress you can't use\nand may corrupt the shared session. "
               "Load the matching randomizer file, or\ndisconnect before continuing.";
    }
    if (localRando) {
        return "You loaded a randomizer file, but this room is running a vanilla game.\n\nShuffled checks won't match "
               "what teammates send, so progress will desync.\nReconnect to a randomizer room, or load a vanilla "
               "file to match this one.";
    }
    return "";
}

} // namespace

void Kelsto::SetRetentionOverrides(bool on) {
    NoteRetention_SetEnabled(on);
    CreatureRetention_SetEnabled(on);
}

void Kelsto::HandlePacket_UpdateRoomState(const json& packet) {
    if (!packet.contains("state")) {
        return;
    }
    const json& state = KelstoRead::Object(packet["state"], "state");
    KelstoRoomState room = GetRoomState();
    // In the global room only the owner's id is taken from the packet; sharing and the modes are
    // forced to zero whatever it says. isRando and seed keep their stored values, and
    // CheckRandoMismatch does not compare them there.
    if (Kelsto_IsGlobalRoom()) {
        const uint32_t owner = KelstoRead::Unsigned(state, "ownerClientId", 0);
        room.ownerClientId = owner;
        room.pvpMode = room.showLocationsMode = room.teleportMode = 0;
        room.syncItemsAndFlags = room.shareConsumables = 0;
        room.isRomHack = false;
        room.romhackName.clear();
        SetRoomState(room);
        SetRetentionOverrides(false);
        return;
    }

    // The whole state is read before anything changes: a bad key leaves the room as it was.
    for (const char* key : { "isRomHack", "romhackName", "ownerClientId", "pvpMode", "showLocationsMode",
                             "teleportMode", "syncItemsAndFlags" }) {
        // shareConsumables, isRando and seed are not on this list: a state without them is
        // accepted, and they fall back to 0 or false.
        KelstoRead::Required(state, key);
    }
    KelstoRoomState next = room;
    next.isRomHack = KelstoRead::Bool(state, "isRomHack", false);
    next.romhackName = KelstoRead::Text(state, "romhackName", "", kMaxPeerTextBytes);
    next.ownerClientId = KelstoRead::Unsigned(state, "ownerClientId", 0);
    next.pvpMode = KelstoRead::Small(state, "pvpMode", 0);
    next.showLocationsMode = KelstoRead::Small(state, "showLocationsMode", 0);
    next.teleportMode = KelstoRead::Small(state, "teleportMode", 0);
    next.syncItemsAndFlags = KelstoRead::Small(state, "syncItemsAndFlags", 0);
    next.shareConsumables = KelstoRead::Small(state, "shareConsumables", 0);
    next.isRando = KelstoRead::Bool(state, "isRando", false);
    next.seed = KelstoRead::Unsigned(state, "seed", 0);
    // Read from the copy fetched before the packet was applied, because ApplyRoomState replaces
    // the stored room. A change from 0 to 1 asks for the team's state; a repeated 1 does not.
    const bool syncWasOff = room.syncItemsAndFlags == 0;
    ApplyRoomState(std::move(next));
    if (syncWasOff && SendPacket_RequestTeamState(false)) {
        reloadAfterTeamState = true;
    }
}

// Settles the game name, stores the room, then runs the steps that depend on the stored room. The
// owner's client changes the room to its own game and publishes that; other clients only warn.
// CheckRandoMismatch comes last: it fetches the room again and, for the owner, may store and send
// it a second time.
void Kelsto::ApplyRoomState(KelstoRoomState room) {
    const KelstoLocalGame local = GetLocalGame();
    const uint32_t ownId = clientId.load();
    // ownerClientId is 0 by default, so without the test for 0 a client whose own id is 0 would
    // pass for the owner of such a room.
    const bool isOwner = ownId != 0 && ownId == room.ownerClientId;
    bool adopted = false;
    if (room.romhackName != local.gameName) {
        if (isOwner) {
            room.isRomHack = local.isRomHack;
            room.romhackName = local.gameName;
            lastRomhackWarning.clear();
            adopted = true;
        } else if (room.romhackName != lastRomhackWarning) {
            // Remembering the name keeps repeated states with the same mismatch from warning
            // again. A match or an adoption clears it.
            lastRomhackWarning = room.romhackName;
            Kelsto_ShowWarning("Romhack Mismatch Warning",
                               "There's a romhack mismatch between your client and the server:\n\n" +
                                   Kelsto_DescribeGameMismatch(local.isRomHack, local.gameName, room.isRomHack,
                                                               room.romhackName) +
                                   "\n\nYou can still play together, but items, flags, and custom content\nmay not "
                                   "sync correctly. To avoid desyncs, enable or disable the\nappropriate mod(s) in "
                                   "the Mod Menu so both sides match, then reconnect.");
        }
    } else {
        lastRomhackWarning.clear();
    }
    SetRoomState(room);
    // The send is given no room, so the corrected one has to be stored first.
    if (adopted) {
        SendPacket_UpdateRoomState();
        Kelsto_Notify("", "Room now set to " + local.gameName);
    }
    SetRetentionOverrides(IsSyncingItemsAndFlags());
    CheckRandoMismatch();
}

void Kelsto::CheckRandoMismatch() {
    const KelstoLocalGame local = GetLocalGame();
    // The local values describe a save slot, so they are compared only in play. This return leaves
    // lastRandoWarning as it is.
    if (Kelsto_IsGlobalRoom() || !IsConnected() || !local.inPlay) {
        return;
    }
    KelstoRoomState room = GetRoomState();
    const std::string warning = RandoWarningText(room.isRando, room.seed, local.isRando, local.seed);
    if (warning.empty()) {
        lastRandoWarning.clear();
        return;
    }
    const uint32_t ownId = clientId.load();
    // The owner's loaded file decides: the room takes its values, so the owner never sees the
    // mismatch warning.
    if (ownId != 0 && ownId == room.ownerClientId) {
        room.isRando = local.isRando;
        room.seed = local.seed;
        SetRoomState(room);
        lastRandoWarning.clear();
        SendPacket_UpdateRoomState();
        Kelsto_Notify("", local.isRando ? "Room now set to randomizer seed " + std::to_string(SeedShown(local.seed))
                                        : "Room now set to a no-rando game");
        return;
    }
    // The key holds both sides, so a change on either one warns again. A room with seed 5 and a
    // vanilla local file give "1:5|0:0".
    const std::string key = fmt::format("{}:{}|{}:{}", room.isRando ? 1 : 0, SeedShown(room.seed),
                                        local.isRando ? 1 : 0, SeedShown(local.seed));
    if (key != lastRandoWarning) {
        lastRandoWarning = key;
        Kelsto_ShowWarning("Randomizer Mismatch Warning", warning);
    }
}
