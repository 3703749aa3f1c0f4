// The co-op client's life cycle, its send path and its receive queue.
#include "port/Network/Kelsto.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Cosmetics/PlayerColors.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Game.h"
#include "port/Network/Kelsto/DummyPlayer.h"
#include "port/Network/Kelsto/KelstoActivities.h"
#include "port/Network/Kelsto/KelstoNotify.h"
#include "port/Network/Kelsto/KelstoPacketBytes.h"
#include "port/Network/Kelsto/KelstoPeerRead.h"
#include "port/Network/KelstoGame.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace {

// The one client, owned here. Kelsto_GetInstance hands out a plain pointer, which is null until
// Kelsto_Create has run.
std::unique_ptr<Kelsto> sInstance;

constexpr const char* kHiddenRoomId = "***";

// The payload lines cost a copy of each packet's text, made only when they are shown.
bool ShowsPayloads() {
    return spdlog::should_log(spdlog::level::debug);
}

} // namespace

Kelsto::Kelsto(std::shared_ptr<HostOs::Clock> clock) : Network(std::move(clock)) {
    PublishLocalGame();
}

// Calls the base class's Disable rather than its own, because Kelsto::Disable posts a task that
// captures this and could run after the object is gone.
Kelsto::~Kelsto() {
    Network::Disable();
    UnregisterHooks();
}

// Resets everything left from the last room before Network::Enable starts the connection. An
// unusable host or port returns before any state changes.
void Kelsto::Enable() {
    if (IsEnabled()) {
        return;
    }
    const std::string host = CVarGetString("gRemote.Kelsto.Host", kDefaultHost);
    const int32_t port = CVarGetInteger("gRemote.Kelsto.Port", kDefaultPort);
    if (host.empty()) {
        SPDLOG_WARN("[Kelsto] No room server is set (gRemote.Kelsto.Host); staying offline");
        return;
    }
    // The port is narrowed to 16 bits below, where 65536 would turn into 0.
    if (port < 1 || port > 0xFFFF) {
        SPDLOG_WARN("[Kelsto] Room server port {} is not a port; staying offline", port);
        return;
    }
    // SendJsonToRemote stamps this id on the handshake, so the room sees the id of the last
    // session, or 0 when none was kept.
    clientId.store(static_cast<uint32_t>(CVarGetInteger("gRemote.Kelsto.LastClientId", 0)));
    SetRoomState(KelstoRoomState {});
    {
        std::lock_guard<std::mutex> lock(outgoingMutex);
        outgoingPackets.Open();
    }
    isTeamSaveMismatch.store(false);
    isTeamSaveJoined.store(false);
    isTeamStateAsked.store(false);
    // Earlier than any clock reading, so no back-off from the last room delays the first request.
    teamStateRetryNs.store(INT64_MIN);
    teamStateRefusals.store(0);
    // The receive thread has ended: this is the room's first word since Enable.
    isReconnecting = false;
    unjoinedServerMessage.clear();
    {
        std::lock_guard<std::mutex> lock(lookupMutex);
        lookedUpHost = host;
        isHostUnfound = false;
        isRoomUnanswered = false;
        roomRefusal.clear();
    }
    Network::Enable(host.c_str(), static_cast<uint16_t>(port));
}

std::string Kelsto::GetUnfoundHost() const {
    std::lock_guard<std::mutex> lock(lookupMutex);
    return IsEnabled() && isHostUnfound ? lookedUpHost : "";
}

bool Kelsto::IsRoomUnanswered() const {
    std::lock_guard<std::mutex> lock(lookupMutex);
    return IsEnabled() && isRoomUnanswered;
}

std::string Kelsto::GetRoomRefusal() const {
    std::lock_guard<std::mutex> lock(lookupMutex);
    return IsEnabled() ? roomRefusal : "";
}

// Called with an empty error when the lookup succeeds, which clears an earlier failure.
void Kelsto::OnHostLookup(const std::string& error) {
    std::lock_guard<std::mutex> lock(lookupMutex);
    isHostUnfound = !error.empty();
}

void Kelsto::OnRoomUnanswered() {
    std::lock_guard<std::mutex> lock(lookupMutex);
    isRoomUnanswered = true;
}

// Closes the queue, then the connection, and leaves the table, puppets and slots to a game thread
// task.
void Kelsto::Disable() {
    // Nothing meant for this room is written from now on, nor kept for the next.
    {
        std::lock_guard<std::mutex> lock(outgoingMutex);
        outgoingPackets.Close();
    }
    isTeamSaveJoined.store(false);
    Network::Disable();
    Game_PostToGameThread([this] {
        // Saves at once, past the rate limit: a save put off by it would wait for a later pass of
        // ProcessIncomingPacketQueue.
        SaveClientId(true);
        RegisterHooks();
        // The table is emptied before the puppets are synced with it, so no teammate's puppet is
        // kept.
        clients.clear();
        SyncPuppetsWithClients();
        Authority_Reset();
        PublishClients();
        // The teammates' recoloured models go with them.
        CosmeticsEditor_ResetTextureCache();
    });
}

void Kelsto::OnConnected() {
    {
        std::lock_guard<std::mutex> lock(lookupMutex);
        isRoomUnanswered = false;
    }
    // The handshake skips the outgoing queue in SendJsonToRemote, so it does not wait behind
    // packets kept from before the connection.
    SendPacket_Handshake();
    Game_PostToGameThread([this] {
        RegisterHooks();
        SetRetentionOverrides(IsSyncingItemsAndFlags());
        // What the team did while this client was away comes with its state.
        if (SendPacket_RequestTeamState(false)) {
            reloadAfterTeamState = true;
        }
    });
}

// Treats an oversized message as the refused team state only when one was asked for; the exchange
// also ends that request, so one request counts once.
void Kelsto::OnOversizedMessage() {
    if (!isTeamStateAsked.exchange(false)) {
        return;
    }
    const uint32_t refusals = teamStateRefusals.fetch_add(1);
    // refusals is the count before this one: the first wait is the base time, the second twice
    // that, the third four times. From the sixth on the factor stays at 32, and the maximum caps
    // the result.
    const int64_t backOff = std::min(kTeamStateBackOffNs << std::min(refusals, 5u), kMaxTeamStateBackOffNs);
    teamStateRetryNs.store(Clock().NowNs() + backOff);
    SPDLOG_WARN("[Kelsto] The team state was too large to receive; it is not asked for again for {} s",
                backOff / 1'000'000'000);
    // The player is told on the first refusal only. The count returns to 0 when a team state
    // arrives or co-op is enabled again.
    if (refusals == 0) {
        Kelsto_Notify("", "The team save is too large to receive; playing on without it");
    }
}

// Reached from OnIncomingJson at the server's first client list on a connection, which is the sign
// that the room let this client in.
void Kelsto::OnJoined() {
    MarkJoined();
    unjoinedServerMessage.clear();
    {
        std::lock_guard<std::mutex> lock(lookupMutex);
        roomRefusal.clear();
    }
    if (isReconnecting) {
        isReconnecting = false;
        Kelsto_Notify("", "Reconnected to Kelsto");
    }
}

void Kelsto::OnDisconnected() {
    isTeamStateAsked.store(false);
    {
        std::lock_guard<std::mutex> lock(outgoingMutex);
        outgoingPackets.EndConnection();
    }
    // Only a connection the room let in is lost: a room that shuts the client out at
    // once (a full one) says why in its own words.
    if (IsEnabled() && HasJoined() && !isReconnecting) {
        isReconnecting = true;
        Kelsto_Notify("", "Lost connection to Kelsto, reconnecting");
    }
    // A team state or deferred packet from the lost connection must not be applied after the next
    // join, so both are dropped on the game thread, and the slots are freed.
    Game_PostToGameThread([this] {
        RegisterHooks();
        Authority_Reset();
        SetRetentionOverrides(false);
        pendingTeamState = nullptr;
        hasPendingTeamState = false;
        deferredPackets.clear();
        deferredBytes = 0;
        isAwaitingTeamState.store(false);
    });
}

KelstoRoomState Kelsto::GetRoomState() const {
    std::lock_guard<std::mutex> lock(roomMutex);
    return roomState;
}

void Kelsto::SetRoomState(const KelstoRoomState& state) {
    std::lock_guard<std::mutex> lock(roomMutex);
    roomState = state;
}

// A global room never syncs items and flags, whatever its room state says.
bool Kelsto::IsSyncingItemsAndFlags() const {
    return IsConnected() && !Kelsto_IsGlobalRoom() && GetRoomState().syncItemsAndFlags != 0;
}

std::string Kelsto::GetClientName(uint32_t id) const {
    const auto found = clients.find(id);
    if (found == clients.end() || found->second.name.empty()) {
        return "A teammate";
    }
    return found->second.name;
}

// Filters, stamps and queues a packet. While the room shares nothing, a team state is awaited or
// the saves do not match, only types marked always allowed in the dispatch table go out; the rest
// are dropped, not kept for later.
void Kelsto::SendJsonToRemote(nlohmann::json packet) {
    if (!IsEnabled()) {
        return;
    }
    const std::string type = packet.is_object() && packet.contains("type") && packet["type"].is_string()
                                 ? packet["type"].get<std::string>()
                                 : std::string();
    if ((GetRoomState().syncItemsAndFlags == 0 || isAwaitingTeamState.load() || isTeamSaveMismatch.load()) &&
        !IsAlwaysAllowedPacket(type)) {
        return;
    }
    if (!packet.is_object()) {
        return;
    }
    // Set here for each packet, replacing any value the caller gave, so a packet carries the id
    // that is current when it is queued.
    packet["clientId"] = clientId.load();
    if (!packet.contains("quiet") && ShowsPayloads()) {
        SPDLOG_DEBUG("[Kelsto] Queuing payload:\n{}", LogText(packet));
    }
    if (type == "HANDSHAKE") {
        SendDataToRemote(packet);
        return;
    }
    // Measured before the lock, to keep the lock short, and before the packet is moved into the
    // queue.
    const size_t bytes = Kelsto_PacketBytes(packet);
    KelstoOutgoingQueue::Admission admission;
    {
        std::lock_guard<std::mutex> lock(outgoingMutex);
        admission = outgoingPackets.Push(std::move(packet), bytes, IsConnected());
    }
    // While reconnecting there is no connection to end: the next join catches up.
    if (admission == KelstoOutgoingQueue::Admission::Overflowed && IsConnected()) {
        Kelsto_Notify("", kBacklogToast);
        EndConnection();
        return;
    }
    if (admission != KelstoOutgoingQueue::Admission::Dropped) {
        WakeSender();
    }
}

// Only the pop is done under the lock. Building the log text can take long and would hold up the
// game thread in SendJsonToRemote.
std::optional<nlohmann::json> Kelsto::TakeOutgoing() {
    std::optional<nlohmann::json> packet;
    {
        std::lock_guard<std::mutex> lock(outgoingMutex);
        packet = outgoingPackets.Pop();
    }
    if (packet.has_value() && !packet->contains("quiet") && ShowsPayloads()) {
        SPDLOG_DEBUG("[Kelsto] Sending payload:\n{}", LogText(*packet));
    }
    return packet;
}

void Kelsto::ReturnUnsent(nlohmann::json packet) {
    // It goes out again, first, after reconnecting, unless it was the connection's own.
    std::lock_guard<std::mutex> lock(outgoingMutex);
    outgoingPackets.PutBack(std::move(packet));
}

// Takes a message on the receiving side, handles what concerns joining at once and queues the rest
// for ProcessIncomingPacketQueue. A message without a type is dropped.
void Kelsto::OnIncomingJson(nlohmann::json value) {
    if (!value.is_object() || !value.contains("type")) {
        return;
    }
    if (!value.contains("quiet") && ShowsPayloads()) {
        SPDLOG_DEBUG("[Kelsto] Received payload:\n{}", LogText(value));
    }
    // The room server's own messages carry no clientId; those relayed from a client do.
    const bool fromServer = !value.contains("clientId");
    if (fromServer && value["type"] == "ALL_CLIENT_STATE" && !HasJoined()) {
        OnJoined();
    }
    if (fromServer && value["type"] == "SERVER_MESSAGE" && !HasJoined()) {
        const auto message = value.find("message");
        const std::string text = message != value.end() && message->is_string() ? message->get<std::string>() : "";
        {
            std::lock_guard<std::mutex> lock(lookupMutex);
            roomRefusal = KelstoRead::Cut(text, kMaxPeerTextBytes);
        }
        // A room that keeps refusing sends the same text at each attempt, and the player sees it
        // once. A different text is shown, and joining clears the memory.
        if (text == unjoinedServerMessage) {
            SPDLOG_DEBUG("[Kelsto] The room's message before joining is the same again; not shown");
            return;
        }
        unjoinedServerMessage = text;
        // The frame listener runs only while connected, and a room that refuses the client
        // closes first: the reason goes to the game thread's own tasks, which always run.
        Game_PostToGameThread([this, packet = std::move(value)] { DispatchGuarded(packet); });
        return;
    }
    // The answer to the request comes from the room server, without a sender.
    if (value["type"] == "UPDATE_TEAM_STATE" && !value.contains("clientId")) {
        // The request is answered, so a later oversized message is not taken for it, and the
        // back-off starts from the base time again.
        isTeamStateAsked.store(false);
        teamStateRefusals.store(0);
    }
    const size_t bytes = Kelsto_PacketBytes(value);
    std::lock_guard<std::mutex> lock(incomingMutex);
    incomingPackets.push_back(std::move(value));
    incomingBytes += bytes;
}

// Masks the room id in a copy, so the packet itself keeps the real one for sending or handling.
std::string Kelsto::LogText(const nlohmann::json& value) const {
    if (!value.is_object() || !value.contains("roomId")) {
        return Network::LogText(value);
    }
    nlohmann::json shown = value;
    shown["roomId"] = kHiddenRoomId;
    return Network::LogText(shown);
}

std::string Kelsto::GetNametagText(uint32_t id) const {
    const auto found = clients.find(id);
    if (found == clients.end()) {
        return "";
    }
    if (!Kelsto_IsGlobalRoom()) {
        return found->second.name;
    }
    // Global rooms show numbers in place of names: number 3 gives "Player 3", and 0, which an
    // offline client has, gives just "Player".
    const uint32_t number = found->second.playerNumber;
    return number != 0 ? "Player " + std::to_string(number) : "Player";
}

// Both limits look at what is already queued, not at the size of the next packet.
// ProcessIncomingPacketQueue empties the queue and so makes room again.
bool Kelsto::CanTakeIncoming() {
    std::lock_guard<std::mutex> lock(incomingMutex);
    return incomingPackets.size() < kMaxIncomingPackets && incomingBytes < kMaxIncomingBytes;
}

// A second call keeps the existing client and does not use its clock.
void Kelsto_Create(std::shared_ptr<HostOs::Clock> clock) {
    if (!sInstance) {
        sInstance = std::make_unique<Kelsto>(std::move(clock));
        sInstance->RegisterHooks();
    }
}

Kelsto* Kelsto_GetInstance() {
    return sInstance.get();
}
