// What the room says of its clients: the whole list after every handshake and lost
// connection, one client's changed state, and a finished game. Game thread.
#include "port/Network/Kelsto.h"

#include "KelstoActivities.h"
#include "KelstoNotify.h"
#include "KelstoPeerRead.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Enhancements/Cosmetics/PlayerColors.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

using nlohmann::json;

// A client state object as a peer or the server wrote it.
struct ReadState {
    // self stays outside the copied fields, because it is taken from the server's list alone and a
    // client's own update must not change it.
    KelstoClientState state;
    bool self = false;
};

// Entries match parts by position. A missing or short array leaves the remaining parts off and
// zero, extra entries are ignored, and an entry that is no object leaves its part off without
// shifting the later ones.
PlayerColorSet ReadColors(const json& object) {
    PlayerColorSet colors {};
    const auto found = object.find("colors");
    if (found == object.end() || !found->is_array()) {
        return colors;
    }
    for (size_t i = 0; i < colors.size() && i < found->size(); i++) {
        const json& entry = (*found)[i];
        if (!entry.is_object()) {
            continue;
        }
        colors[i].on = KelstoRead::Bool(entry, "on", false);
        colors[i].r = KelstoRead::Small(entry, "r", 0);
        colors[i].g = KelstoRead::Small(entry, "g", 0);
        colors[i].b = KelstoRead::Small(entry, "b", 0);
    }
    return colors;
}

// Absent fields take the defaults given here, so a sparse state still reads; texts are limited to
// cap bytes.
ReadState ReadClientState(const json& value) {
    const json& object = KelstoRead::Object(value, "client state");
    constexpr size_t cap = Kelsto::kMaxPeerTextBytes;
    ReadState read;
    KelstoClientState& state = read.state;
    state.clientId = KelstoRead::Unsigned(object, "clientId", 0);
    state.name = KelstoRead::Text(object, "name", "???", cap);
    state.colors = ReadColors(object);
    state.clientVersion = KelstoRead::Text(object, "clientVersion", "???", cap);
    state.teamId = KelstoRead::Text(object, "teamId", "default", cap);
    state.online = KelstoRead::Bool(object, "online", false);
    state.isSaveLoaded = KelstoRead::Bool(object, "isSaveLoaded", false);
    state.isGameComplete = KelstoRead::Bool(object, "isGameComplete", false);
    read.self = KelstoRead::Bool(object, "self", false);
    state.seed = KelstoRead::Unsigned(object, "seed", 0);
    state.map = KelstoRead::Signed(object, "map", 0);
    state.exit = KelstoRead::Signed(object, "exit", 0);
    return read;
}

// The fields a client state carries, into the table's entry.
void CopyPublished(const KelstoClientState& from, KelstoClientState& to) {
    // self and playerNumber are left out: the list handler sets both itself, and a single update
    // keeps the ones the entry has.
    to.clientId = from.clientId;
    to.name = from.name;
    to.clientVersion = from.clientVersion;
    to.teamId = from.teamId;
    to.online = from.online;
    to.seed = from.seed;
    to.isSaveLoaded = from.isSaveLoaded;
    to.isGameComplete = from.isGameComplete;
    to.map = from.map;
    to.exit = from.exit;
    to.colors = from.colors;
}

} // namespace

// Reads the whole list, merges it into the table, then removes clients that went offline or are no
// longer listed. Slots, puppets and the published copy are brought up to date last, from the
// finished table.
void Kelsto::HandlePacket_AllClientState(const json& packet) {
    // The room server's list carries no sender; one relayed from a client does.
    if (packet.contains("clientId")) {
        SPDLOG_WARN("[Kelsto] Refusing a client list that came from a client: only the room server sends one");
        return;
    }
    const json& list = packet.at("state");
    if (!list.is_array()) {
        throw std::runtime_error("\"state\" is not an array");
    }
    if (list.size() > kMaxClients) {
        throw std::runtime_error("the client list holds more than " + std::to_string(kMaxClients) + " entries");
    }
    // Every entry is read before the table changes, so a bad one changes nothing.
    std::vector<ReadState> entries;
    entries.reserve(list.size());
    for (const json& value : list) {
        entries.push_back(ReadClientState(value));
    }

    const bool isPublic = Kelsto_IsGlobalRoom();
    uint32_t online = 0;
    std::set<uint32_t> listed;
    std::vector<uint32_t> removals;
    for (ReadState& entry : entries) {
        KelstoClientState& state = entry.state;
        listed.insert(state.clientId);
        // Looked up before clients[...] below, which adds a missing entry and would make each
        // client look known.
        const bool known = clients.count(state.clientId) != 0;
        // Numbers count the online clients in list order: online, offline, online gives 1, 0, 2.
        state.playerNumber = state.online ? ++online : 0;
        if (!state.online && known) {
            removals.push_back(state.clientId);
        }
        KelstoClientState& stored = clients[state.clientId];
        if (entry.self) {
            // The entry marked self tells this client which id the room gave it. From here on the
            // packets it sends carry that id.
            clientId.store(state.clientId);
            const int32_t kept = CVarGetInteger("gRemote.Kelsto.LastClientId", 0);
            // Taken before the setting changes, so SaveClientId can compare the new id with the
            // one the settings held at first.
            if (!savedClientId) {
                savedClientId = kept;
            }
            if (kept != static_cast<int32_t>(state.clientId)) {
                CVarSetInteger("gRemote.Kelsto.LastClientId", static_cast<int32_t>(state.clientId));
                SaveClientId(false);
            }
            stored.self = true;
        } else {
            stored.self = false;
            // Compares with the entry's old state, so it has to come before CopyPublished
            // overwrites it. Public rooms show no such notices.
            if (!isPublic && stored.online != state.online) {
                Kelsto_Notify(state.name, state.online ? "Connected" : "Disconnected");
            }
        }
        CopyPublished(state, stored);
        stored.playerNumber = state.playerNumber;
    }
    // Ids are only collected here, because erasing from the table inside this loop would
    // invalidate its iterator. A listed client that went offline was collected above, so it is not
    // added twice.
    for (const auto& [id, state] : clients) {
        if (listed.count(id) == 0) {
            removals.push_back(id);
        }
    }
    // What another client holds follows its state; the own slots follow the own map.
    for (const auto& [id, state] : clients) {
        if (!state.self) {
            Authority_OnClientState(id, state.online, state.map);
        }
    }
    for (const uint32_t id : removals) {
        // Offline frees the client's podiums and all its slots, so the map passed here does not
        // matter.
        Authority_OnClientState(id, false, 0);
        clients.erase(id);
        PlayerColors_ForgetOwner(id);
    }
    // The puppets follow the table as it stands after the removals, and each remaining one is then
    // refreshed from its new state.
    SyncPuppetsWithClients();
    for (const auto& [id, state] : clients) {
        RefreshPuppet(id);
    }
    PublishClients();
    SendPlayerUpdate(true, 0);
}

// Updates a client already in the table. An unknown id is ignored, as entries are added by the
// server's list alone.
void Kelsto::HandlePacket_UpdateClientState(const json& packet) {
    KelstoRead::Required(packet, "clientId");
    const uint32_t id = KelstoRead::Unsigned(packet, "clientId", 0);
    const auto found = clients.find(id);
    if (found == clients.end()) {
        return;
    }
    // Read in full before the copy, so a state that throws leaves the entry as it was.
    const ReadState read = ReadClientState(packet.at("state"));
    CopyPublished(read.state, found->second);
    // The state object may name another id or none, which reads as 0. The entry must keep the id
    // it is stored under.
    found->second.clientId = id;
    if (!found->second.self) {
        Authority_OnClientState(id, found->second.online, found->second.map);
    }
    if (found->second.online && !found->second.self) {
        // Runs on each online update, even when the map is unchanged, so a client on an activity's
        // map is told again of the slots this client holds there.
        Authority_OnClientMapLoad(id, found->second.map);
    }
    SyncPuppetsWithClients();
    RefreshPuppet(id);
    PublishClients();
}

void Kelsto::HandlePacket_GameComplete(const json& packet) {
    KelstoRead::Required(packet, "clientId");
    const auto found = clients.find(KelstoRead::Unsigned(packet, "clientId", 0));
    if (found != clients.end()) {
        found->second.isGameComplete = true;
        PublishClients();
    }
}

// Writes the settings only when the id differs from the last saved one, and no more often than the
// limit allows unless now is true. With 5 saved, a change to 8 that the limit refuses stays
// pending; if the id returns to 5 first, nothing is written.
void Kelsto::SaveClientId(bool now) {
    const int32_t id = CVarGetInteger("gRemote.Kelsto.LastClientId", 0);
    isClientIdSavePending = false;
    if (!savedClientId || id == *savedClientId) {
        return;
    }
    if (!now && !clientIdSaveLimit.Admit(Clock().NowNs())) {
        isClientIdSavePending = true;
        return;
    }
    CVarSave();
    savedClientId = id;
}
