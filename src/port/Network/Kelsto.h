#pragma once
// The online co-op client: one process-wide object on the TCP transport that joins a
// room on a room server, stamps and queues the packets the game sends, and hands the
// packets it receives to their handlers on the game thread, once per game frame.
//
// Threads: the receive thread connects, sends the handshake and the queued packets and
// queues what arrives; the game thread dispatches and owns the client table, the room
// record and the held packets; the main thread calls Enable and Disable. The two
// packet queues have a mutex each, never held together nor while a handler runs or a
// packet is written. roomState is read on any thread, so it is read and written under
// roomMutex (GetRoomState, SetRoomState). Other threads read the local game and the
// client table through the copies the game thread publishes (GetLocalGame,
// GetPublishedClients).
//
// Everything read from peers is bounded where it is read: at most kMaxClients entries
// of a client list, texts cut to kMaxPeerTextBytes, numbers within their field's range;
// a packet that breaks a bound changes nothing. The room id never reaches the log.
#include "port/Network/Kelsto/KelstoState.h"
#include "port/Network/Network.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class Kelsto : public Network {
  public:
    // The room server port used when "gRemote.Kelsto.Port" is not set.
    static constexpr uint16_t kDefaultPort = 43383;
    // The room server host "Restore Defaults" and "Global Room" set: none is run for
    // this program, so the user names one.
    static constexpr const char* kDefaultHost = "";
    // Received packets held at most; the transport stops reading while they wait.
    static constexpr size_t kMaxIncomingPackets = 8192;
    // Entries of a client list taken at most; a longer list is refused whole.
    static constexpr size_t kMaxClients = 256;
    // Bytes kept of a peer's name, version, team or game name.
    static constexpr size_t kMaxPeerTextBytes = 128;

    explicit Kelsto(std::shared_ptr<HostOs::Clock> clock = HostOs::SteadyClock());
    ~Kelsto() override;

    // Connects to "gRemote.Kelsto.Host" and "gRemote.Kelsto.Port" with the last client
    // id and a reset room record. Stays off, with a warning, while no host is set or
    // the port is not one. Main thread.
    void Enable();
    // Disconnects, waits for the receive thread and posts the forgetting of the room's
    // clients to the game thread. Never from the receive thread.
    void Disable();

    // The one send entry of every packet: drops it when not connected or when the room
    // shares no items and flags (unless the type is always allowed), stamps the own
    // client id, and queues it for the receive thread ("HANDSHAKE" is written at once).
    void SendJsonToRemote(nlohmann::json packet) override;
    // Game thread, once per frame while connected: hands every received packet to its
    // handler, oldest first.
    void ProcessIncomingPacketQueue();
    static bool IsAlwaysAllowedPacket(const std::string& type);

    // Connected, not in the public room, and the room shares items and flags.
    bool IsSyncingItemsAndFlags() const;
    // The client's name, or "A teammate" when unknown or unnamed. Game thread.
    std::string GetClientName(uint32_t id) const;
    // Registers the game-event listeners the connection state calls for: the frame
    // listener that dispatches packets runs only while connected. Game thread.
    void RegisterHooks();

    // The handshake that opens every connection, and the states it carries. Any
    // thread: they read the published local game, never the live one.
    void SendPacket_Handshake();
    nlohmann::json BuildClientState();
    nlohmann::json BuildRoomState() const;
    // The own state to the room (after a map load or a change of colours).
    void SendPacket_UpdateClientState();
    // The room settings to the room, written at once; nothing when not connected.
    void SendPacket_UpdateRoomState();
    // Compares the local randomizer file with the room's: the owner makes the room
    // follow it, anyone else is warned once per mismatch. Game thread.
    void CheckRandoMismatch();

    KelstoRoomState GetRoomState() const;
    void SetRoomState(const KelstoRoomState& state);

    // Game thread, once per frame: copies what the builders read of the local game.
    void PublishLocalGame();
    KelstoLocalGame GetLocalGame() const;
    // The client table as the game thread last left it. Any thread.
    std::map<uint32_t, KelstoClientState> GetPublishedClients() const;
    // Publishes the client table; the game thread calls it after changing the table.
    void PublishClients();

    // Asks the room for the team's saved state; true when the request went out. The
    // team save's own code answers it.
    bool SendPacket_RequestTeamState(bool force);
    // Clears the team's saved state on the server.
    void ClearTeamState(const std::string& teamId);
    // Teleporting to another player is allowed by the room's settings.
    bool CanTeleportTo(uint32_t id) const;
    void SendPacket_RequestTeleport(uint32_t id);
    // The label of the client's name tag: its name, "Player " and its number in the
    // public room, empty for a client not in the table. Game thread.
    std::string GetNametagText(uint32_t id) const;

    // Game thread.
    std::map<uint32_t, KelstoClientState> clients;
    std::vector<nlohmann::json> deferredPackets;
    nlohmann::json pendingTeamState;
    bool hasPendingTeamState = false;
    PlayerColorSet lastSentColors {};
    // Any thread: the own id in the room, stamped on every packet sent.
    std::atomic<uint32_t> clientId { 0 };
    std::atomic<bool> isAwaitingTeamState { false };
    std::atomic<bool> isTeamSaveMismatch { false };
    // The next applied team state reloads the map.
    bool reloadAfterTeamState = false;
    // Keys of the last mismatch warnings shown, so that each shows once. Game thread.
    std::string lastRomhackWarning;
    std::string lastRandoWarning;
    std::string lastTeamSaveWarning;

    // Received packets waiting for the game thread, and packets waiting to be written.
    std::mutex incomingMutex;
    std::deque<nlohmann::json> incomingPackets;
    std::mutex outgoingMutex;
    std::deque<nlohmann::json> outgoingPackets;

  protected:
    void OnIncomingJson(nlohmann::json value) override;
    void OnConnected() override;
    void OnDisconnected() override;
    void ProcessOutgoingPackets() override;
    bool CanTakeIncoming() override;

  public:
    // Handlers, one per packet type, called by the dispatcher on the game thread. A
    // handler reads and checks every key it needs before it changes anything.
    void HandlePacket_DisableKelsto(const nlohmann::json& packet);
    void HandlePacket_AllClientState(const nlohmann::json& packet);
    void HandlePacket_UpdateClientState(const nlohmann::json& packet);
    void HandlePacket_UpdateRoomState(const nlohmann::json& packet);
    void HandlePacket_GameComplete(const nlohmann::json& packet);

  protected:
    // The packet's text with the room id shown as "***".
    std::string LogText(const nlohmann::json& value) const override;

  private:
    void DispatchPacket(const nlohmann::json& packet);
    void ApplyRoomState(KelstoRoomState room);

    // Receive thread.
    bool isReconnecting = false;
    mutable std::mutex roomMutex;
    KelstoRoomState roomState;
    mutable std::mutex publishedMutex;
    KelstoLocalGame publishedGame;
    std::map<uint32_t, KelstoClientState> publishedClients;
};

// Creates the process-wide client at start-up.
void Kelsto_Create();
// The client; null before Kelsto_Create.
Kelsto* Kelsto_GetInstance();
// True when the configured room ("gRemote.Kelsto.RoomId") is the public room.
bool Kelsto_IsGlobalRoom();
// True while the client is connected to a room other than the public one.
bool Kelsto_IsInPrivateRoom();
// False while no save is being played: game modes 6 and 7, the logo maps 30 and 31
// and the file select (map 145).
bool Kelsto_IsInPlay();
// "gRemote.Kelsto.Notifications" is on: teammates' changes are announced.
bool Kelsto_AreNotificationsEnabled();
// The level of a map id 1..153 when it lies in 1..31; 0 otherwise.
int32_t Kelsto_GetLevelOfMap(int32_t mapId);
// Removes the other players' puppet actors (the map's actors are about to be freed).
void Kelsto_ClearPuppets();
// Adds the co-op entries to the "Network" header; run once when the menu initialises.
void RegisterKelstoMenuWidgets();
