#pragma once
// The online co-op client: one process-wide object on the TCP transport that joins a
// room on a room server, stamps and queues the packets the game sends, and hands the
// packets it receives to their handlers on the game thread, once per game frame.
//
// Threads: the receive thread connects, sends the handshake and queues what arrives; the
// writer thread writes the queued packets; the game thread dispatches and owns the
// client table, the room record and the held packets; the main thread calls Enable and
// Disable. The two packet queues have a mutex each, never held together nor while a
// handler runs or a packet is written. roomState is read on any thread, so it is read
// and written under roomMutex (GetRoomState, SetRoomState). Other threads read the
// local game and the client table through the copies the game thread publishes
// (GetLocalGame, GetPublishedClients).
//
// Everything read from peers is bounded where it is read: at most kMaxClients entries
// of a client list, texts cut to kMaxPeerTextBytes, numbers within their field's range;
// a packet that breaks a bound changes nothing. The room id never reaches the log.
#include "port/Network/Kelsto/KelstoOutgoing.h"
#include "port/Network/Kelsto/KelstoRateLimit.h"
#include "port/Network/Kelsto/KelstoState.h"
#include "port/Network/Kelsto/KelstoStoreLimit.h"
#include "port/Network/Network.h"

#include <nlohmann/json.hpp>

struct ActorRecord;
struct Gfx;
struct Mtx;
struct Vtx;

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class DummyPlayer;

class Kelsto : public Network {
  public:
    // The room server port used when "gRemote.Kelsto.Port" is not set.
    static constexpr uint16_t kDefaultPort = 43383;
    // The room server host "Restore Defaults" and "Global Room" set: none is run for
    // this program, so the user names one.
    static constexpr const char* kDefaultHost = "";
    // Received packets held at most, in count and in bytes (Kelsto_PacketBytes); the
    // transport stops reading while they wait.
    static constexpr size_t kMaxIncomingPackets = 8192;
    static constexpr size_t kMaxIncomingBytes = 64u << 20;
    // Received packets held back while the team save's choice is open, at most, in count
    // and in bytes; past a cap new ones are dropped with one warning until the store
    // empties. A store that is empty takes one packet, however large.
    static constexpr size_t kMaxDeferredPackets = 8192;
    static constexpr size_t kMaxDeferredBytes = 64u << 20;
    // Packets waiting to be written (progress piles up while the link or the server
    // takes little), at most, in count and in bytes; past a cap they keep the team's
    // progress and the newest per-frame packets (KelstoOutgoingQueue), and progress that
    // does not fit ends the connection, with a toast.
    static constexpr const char* kBacklogToast = "The room took too little of what was sent; reconnecting to catch up";
    static constexpr size_t kMaxOutgoingPackets = 8192;
    static constexpr size_t kMaxOutgoingBytes = 64u << 20;
    // Packets of a team's queue replayed at most; later ones are dropped with one warning.
    static constexpr size_t kMaxQueuedPackets = 4096;
    // Entries of a client list taken at most; a longer list is refused whole.
    static constexpr size_t kMaxClients = 256;
    // Bytes kept of a peer's name, version, team or game name.
    static constexpr size_t kMaxPeerTextBytes = 128;
    // After a team state too large to receive, the team state is not asked for during
    // this back-off, doubled after each further one up to the longest.
    static constexpr int64_t kTeamStateBackOffNs = 60'000'000'000;
    static constexpr int64_t kMaxTeamStateBackOffNs = 1'920'000'000'000;
    // The configuration file is written for a changed own id this many times at once,
    // then at most once an interval.
    static constexpr int64_t kClientIdSaveBurst = 2;
    static constexpr int64_t kClientIdSaveIntervalNs = 20'000'000'000;
    // Server messages shown as toasts: this many at once, then one every interval.
    static constexpr int64_t kServerMessageBurst = 5;
    static constexpr int64_t kServerMessageIntervalNs = 2'000'000'000;
    // Refusals of a switch-off relayed from a teammate are logged this many at once, then
    // one every interval: a teammate's flood of them cannot push the log's history out.
    static constexpr int64_t kRefusedSwitchOffLineBurst = 5;
    static constexpr int64_t kRefusedSwitchOffLineIntervalNs = 1'000'000'000;

    explicit Kelsto(std::shared_ptr<HostOs::Clock> clock = HostOs::SteadyClock());
    ~Kelsto() override;

    // Connects to "gRemote.Kelsto.Host" and "gRemote.Kelsto.Port" with the last client
    // id and a reset room record; what the room says before the join and a lost
    // connection are told afresh. Stays off, with a warning, while no host is set or
    // the port is not one. Nothing while enabled. Main thread.
    void Enable();
    // The host the client looked up and did not find, while it tries again; empty once
    // found, and while disabled. Any thread.
    std::string GetUnfoundHost() const;
    // While enabled and not connected: the room server refused the last connection, or
    // the last attempts had no answer (Network::OnRoomUnanswered). Any thread.
    bool IsRoomUnanswered() const;
    // The room's words when it shut the client out before letting it in (a full room),
    // until it lets the client in; empty while disabled. Any thread.
    std::string GetRoomRefusal() const;
    // Disconnects, lets go of every packet still waiting for the room (the progress they
    // tell stays in the player's own file), waits for the transport's threads and posts
    // the forgetting of the room's clients to the game thread. Never from the transport's
    // threads.
    void Disable();

    // The one send entry of every packet: drops it when disabled or when the room shares
    // no items and flags (unless the type is always allowed), stamps the own client id,
    // and queues it for the writer thread, which it wakes ("HANDSHAKE" is written at
    // once). While the client reconnects only the team's progress is queued, for the
    // next join.
    void SendJsonToRemote(nlohmann::json packet) override;
    // Game thread, once per frame while connected: hands every received packet to its
    // handler, oldest first. A server message that comes before the join goes to the
    // game thread's tasks instead, since a room that refuses the client closes first.
    void ProcessIncomingPacketQueue();
    static bool IsAlwaysAllowedPacket(const std::string& type);

    // Connected, not in the public room, and the room shares items and flags.
    bool IsSyncingItemsAndFlags() const;
    // The client's name, or "A teammate" when unknown or unnamed. Game thread.
    std::string GetClientName(uint32_t id) const;
    // (Re)installs the client's game-event listeners, one per hook, those that only
    // matter while connected (among them the frame listener that dispatches packets)
    // only then, those of the team's progress while enabled; a repeated call leaves no
    // duplicate. The listeners serve this client until another registers or this one
    // unregisters. Game thread.
    void RegisterHooks();
    void UnregisterHooks();

    // The handshake that opens every connection, and the states it carries. Any
    // thread: they read the published local game, never the live one.
    void SendPacket_Handshake();
    nlohmann::json BuildClientState();
    nlohmann::json BuildRoomState() const;
    // The own state to the room (after a map load or a change of colours).
    void SendPacket_UpdateClientState();
    // Game thread, once per frame: sends the own state again when the local player's
    // colours differ from those the last built state carried.
    void ResendChangedColors();
    // The room settings to the room; nothing when not connected.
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

    // The team save. Asks the room for the team's saved state when the room syncs items
    // and flags and (force or in play); true when the request went out.
    bool SendPacket_RequestTeamState(bool force);
    // Game thread: the player's own request from the room menu. While a team state too
    // large to receive is not asked for again, tells the player when it will be instead.
    void AskForTeamState();
    // Clears the team's saved state on the server.
    void ClearTeamState(const std::string& teamId);
    // Clears the team's saved state and sends the own file's in its place.
    void ReplaceTeamState(const std::string& teamId);
    // Applies the team state the player chose to take ("Use Team Save"), then the
    // packets held back while the choice was open.
    void ConfirmTeamState();
    void HandlePacket_RequestTeamState(const nlohmann::json& packet);
    // A team state is read and checked whole (every member's type, range and length)
    // before any of it is applied; a bad one throws and changes nothing. An entry of the
    // queue that is no packet is skipped with one line; the state and the other entries
    // still apply.
    void HandlePacket_UpdateTeamState(const nlohmann::json& packet);
    // Teleporting to another player is allowed by the room's settings.
    bool CanTeleportTo(uint32_t id) const;
    void SendPacket_RequestTeleport(uint32_t id);
    // The label of the client's name tag: its name, "Player " and its number in the
    // public room, empty for a client not in the table. Game thread.
    std::string GetNametagText(uint32_t id) const;

    // The other players' puppets (DummyPlayer.h). Game thread.
    //
    // Makes a puppet for every client record but the own one and frees those whose
    // record is gone; run after every change of the client table.
    void SyncPuppetsWithClients();
    // Places the client's puppet when the client is online, not the own client and on
    // the local map while the game is in play; else takes it out of the world.
    void RefreshPuppet(uint32_t id);
    void AddPuppetsForMap(int32_t map);
    void ClearWorldPuppets();
    void RemovePuppetFromWorld(uint32_t id);
    // Steps every placed puppet; draws them and queues their name tags.
    void UpdatePuppets();
    void DrawPuppets(Gfx** gfx, Mtx** mtx, Vtx** vtx);
    // The placed puppet of a client, or null.
    DummyPlayer* GetWorldPuppet(uint32_t id) const;

    // Sends that reach only the players on the local map or level, one copy each with
    // its "targetClientId".
    bool HasRemotePlayerOnMap() const;
    void SendToPlayersOnMap(const nlohmann::json& packet);
    void SendToPlayersInLevel(const nlohmann::json& packet);
    // The player packets: the local player's state, animation starts, sub-ranges and
    // transformation. A target of 0 means every player on the map.
    void SendPlayerUpdate(bool full, uint32_t target);
    void SendPlayerAnim(int32_t id, float duration, int32_t control, float start, float subrangeEnd, bool smooth);
    void SendPlayerSubrange(float duration, float end);
    void SendPlayerTransform(int32_t transformation, uint32_t target);
    void OnPlayerUpdate(const nlohmann::json& packet);
    void OnPlayerAnim(const nlohmann::json& packet);
    void OnPlayerSubrange(const nlohmann::json& packet);
    void OnPlayerTransform(const nlohmann::json& packet);

    // Where each player is, and the picture podiums in use (PodiumSync in KelstoGame.h).
    void SendPacket_MapLoad(int32_t map, int32_t exit);
    void SendPacket_PedestalOwner(int32_t podium, bool claimed);
    void HandlePacket_MapLoad(const nlohmann::json& packet);
    void HandlePacket_PedestalOwner(const nlohmann::json& packet);

    // The flag and item changes the team shares: to the whole team (SET_FLAG,
    // UNSET_FLAG, ITEM_COUNT) or to the teammates on the same level or map
    // (SCOPED_FLAG), and the request for the scoped state of a map just entered.
    void SendPacket_SetFlag(int32_t space, int32_t flag);
    void SendPacket_UnsetFlag(int32_t space, int32_t flag);
    void SendPacket_ScopedFlag(int32_t space, int32_t index, bool value);
    void SendPacket_RequestScopedState(int32_t map);
    void SendPacket_ItemCount(int32_t item, int32_t count);

    void SendPacket_SetAbility(int32_t ability, int32_t value);

    // The team's shared progress (Packets/): broken objects, smashed huts, egg tolls, the
    // piece crane, carried-object throws, collectibles, puzzle steps and counters, and a
    // teammate's place to teleport to. Senders test in play and the room's sharing; the
    // handlers read every key before they change anything and drop, with a debug line,
    // what no sender sends (a flag, item, ability or map the game does not have).
    void SendPacket_BreakObject(int32_t marker, int32_t x, int32_t y, int32_t z, int32_t map, bool replay);
    void SendPacket_HutSmash(int32_t x, int32_t y, int32_t z, int32_t loot, int32_t map);
    void SendPacket_EggToll(int32_t map, int32_t section, int32_t stage);
    void SendPacket_PieceCrane(int32_t stage);
    void SendPacket_CarryThrow(int32_t marker, const float start[3], const float target[3]);
    void SendPacket_PuzzleStep(int32_t puzzle, int32_t bits, int32_t map, int32_t phash);
    void SendPacket_PuzzleCount(int32_t counter, int32_t delta, int32_t map);
    // The own place, as the answer to the target's teleport request.
    void SendPacket_TeleportTo(uint32_t target);
    void HandlePacket_BreakObject(const nlohmann::json& packet);
    void HandlePacket_HutSmash(const nlohmann::json& packet);
    void HandlePacket_EggToll(const nlohmann::json& packet);
    void HandlePacket_PieceCrane(const nlohmann::json& packet);
    void HandlePacket_CarryThrow(const nlohmann::json& packet);
    void HandlePacket_CollectItem(const nlohmann::json& packet);
    void HandlePacket_EntranceDiscovered(const nlohmann::json& packet);
    void HandlePacket_PuzzleStep(const nlohmann::json& packet);
    void HandlePacket_PuzzleCount(const nlohmann::json& packet);
    void HandlePacket_SetFlag(const nlohmann::json& packet);
    void HandlePacket_UnsetFlag(const nlohmann::json& packet);
    void HandlePacket_ScopedFlag(const nlohmann::json& packet);
    void HandlePacket_RequestScopedState(const nlohmann::json& packet);
    void HandlePacket_ScopedState(const nlohmann::json& packet);
    void HandlePacket_ServerMessage(const nlohmann::json& packet);
    void HandlePacket_SetAbility(const nlohmann::json& packet);
    void HandlePacket_SetCheckStatus(const nlohmann::json& packet);
    void HandlePacket_ItemCount(const nlohmann::json& packet);
    void HandlePacket_HoneycombSpawn(const nlohmann::json& packet);
    void HandlePacket_PlinketSpawn(const nlohmann::json& packet);
    void HandlePacket_TeleportTo(const nlohmann::json& packet);
    void HandlePacket_RequestTeleport(const nlohmann::json& packet);
    // The client asked last to teleport to (0: none); only its TELEPORT_TO moves the
    // player. Game thread.
    uint32_t pendingTeleportTarget = 0;
    // The pace of the server messages' toasts (any peer can send them). Game thread.
    KelstoRateLimit serverMessageLimit { "Server messages", "further ones are dropped until they slow down",
                                         kServerMessageBurst, kServerMessageIntervalNs };
    // The pace of the lines that refuse a relayed switch-off. Game thread.
    KelstoRateLimit refusedSwitchOffLines { "Requests to switch co-op off from clients",
                                            "further ones are refused without a line until they slow down",
                                            kRefusedSwitchOffLineBurst, kRefusedSwitchOffLineIntervalNs };

    // Forgets the per-level co-op state (broken objects, huts, egg tolls, puzzle steps,
    // carried objects) of every level no one is on any more: not the map's level, the
    // level the current warp left, nor those of the teammates' maps and return maps.
    // Nothing while not syncing, on the hub's level, the file select or a map outside
    // the game.
    void ClearUnoccupiedLevels(int32_t map);
    // The senders and stores of the other packet families the game's events feed.
    void SendPacket_CollectItem(int32_t kind, int32_t id);
    void SendPacket_SetCheckStatus(int32_t check, int32_t map);
    void SendPacket_PlinketSpawn(int32_t piece, float x, float y, float z);
    void SendPacket_HoneycombSpawn(int32_t honeycomb, int32_t bundle, float x, float y, float z);
    void SendPacket_UpdateTeamState();

    // The activity slots (KelstoActivities.h): a claim or release of a slot, and the
    // final battle's packets, which only the fight's map takes.
    void SendPacket_AuthorityState(int32_t slot, bool claimed);
    void HandlePacket_AuthorityState(const nlohmann::json& packet);
    void HandlePacket_FightUpdate(const nlohmann::json& packet);
    void HandlePacket_FightEvent(const nlohmann::json& packet);
    void HandlePacket_FightState(const nlohmann::json& packet);

    // The crocodile minigame (map 16): its holder's state, holes and crocodile, and a
    // follower's bite asked of the holder; and the team's rising water.
    void SendPacket_DraspGameState();
    void SendPacket_DraspHoleState(int32_t hole, int32_t state, int32_t pieceType, int32_t eater);
    void SendPacket_DraspEatRequest(int32_t hole);
    void SendPacket_DraspEatResult(uint32_t eater, int32_t pieceType, bool correct);
    void SendPacket_DraspUpdate(const ActorRecord* drasp);
    void SendPacket_WaterRise(int32_t map, int32_t kind, int32_t p1, int32_t p2, float seconds);
    void HandlePacket_DraspEatRequest(const nlohmann::json& packet);
    void HandlePacket_DraspEatResult(const nlohmann::json& packet);
    void HandlePacket_DraspGameState(const nlohmann::json& packet);
    void HandlePacket_DraspHoleState(const nlohmann::json& packet);
    void HandlePacket_DraspUpdate(const nlohmann::json& packet);
    void HandlePacket_WaterRise(const nlohmann::json& packet);
    // The team's spawned pieces: whether one is spawned and not yet collected, its
    // removal, and the spawning of the team's pieces on the current map.
    bool IsPlinketSpawnedForTeam(int32_t piece) const;
    void RemoveSpawnedPlinket(int32_t piece);
    void PlinketSpawn_Update();
    // Removes the actors of collectibles the team already holds.
    void RemoveCollectedActors();

    std::map<uint32_t, std::unique_ptr<DummyPlayer>> puppets;
    std::unordered_map<uint32_t, DummyPlayer*> activePuppets;

    // Game thread.
    std::map<uint32_t, KelstoClientState> clients;
    std::vector<nlohmann::json> deferredPackets;
    size_t deferredBytes = 0;
    nlohmann::json pendingTeamState;
    bool hasPendingTeamState = false;
    // The colours of the last client state built, under colorsMutex (the handshake
    // builds one on the receive thread).
    std::mutex colorsMutex;
    PlayerColorSet lastSentColors {};
    // Any thread: the own id in the room, stamped on every packet sent.
    std::atomic<uint32_t> clientId { 0 };
    std::atomic<bool> isAwaitingTeamState { false };
    // A team state was asked for and has not come yet; until when it is not asked for
    // again, and how many in a row were too large to receive (Enable clears them).
    std::atomic<bool> isTeamStateAsked { false };
    std::atomic<int64_t> teamStateRetryNs { INT64_MIN };
    std::atomic<uint32_t> teamStateRefusals { 0 };
    std::atomic<bool> isTeamSaveMismatch { false };
    // The file in play took a team state of this room since the client was enabled and
    // the file loaded: the team's later states are merged into it, never asked about,
    // and a rejoin tells the room what the file holds beyond them (Packets/TeamState.cpp).
    std::atomic<bool> isTeamSaveJoined { false };
    // The next applied team state reloads the map.
    bool reloadAfterTeamState = false;
    // The randomizer files were compared since the last game start.
    bool isRandoChecked = false;
    // Keys of the last mismatch warnings shown, so that each shows once. Game thread.
    std::string lastRomhackWarning;
    std::string lastRandoWarning;
    std::string lastTeamSaveWarning;

    // Received packets waiting for the game thread, with the bytes they hold (counted
    // from when the queue was last empty), and packets waiting to be written.
    std::mutex incomingMutex;
    std::deque<nlohmann::json> incomingPackets;
    size_t incomingBytes = 0;
    std::mutex outgoingMutex;
    KelstoOutgoingQueue outgoingPackets { kMaxOutgoingPackets, kMaxOutgoingBytes };

  protected:
    void OnIncomingJson(nlohmann::json value) override;
    void OnConnected() override;
    void OnDisconnected() override;
    void OnHostLookup(const std::string& error) override;
    void OnRoomUnanswered() override;
    // A message too large to receive while a team state was asked for is taken to be
    // that state: it is not asked for again until the back-off has passed, and the first
    // such loss shows a toast.
    void OnOversizedMessage() override;
    std::optional<nlohmann::json> TakeOutgoing() override;
    void ReturnUnsent(nlohmann::json packet) override;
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
    // DispatchPacket, with a handler's failure logged and the packet dropped. Game thread.
    void DispatchGuarded(const nlohmann::json& packet);
    // Writes the configuration file when the own id differs from the one it holds: at
    // once when `now` or within the pace of its writes, else from a later frame.
    void SaveClientId(bool now);
    void ShowTeamSaveMismatch(const std::string& stored);
    // Queues the packets of a team's queue after the waiting ones: only the types
    // teammates send with "addToQueue"; the dispatcher's rules apply to them as to any.
    void ReplayQueue(std::vector<nlohmann::json> queue);
    void ApplyRoomState(KelstoRoomState room);
    // Forces note and creature retention on for the team's sake, or lets the player's
    // settings decide again.
    static void SetRetentionOverrides(bool on);

    // Game thread.
    KelstoStoreLimit deferredLimit { "packets held back for the team save", kMaxDeferredPackets, kMaxDeferredBytes };

    // The own id as the configuration file holds it (known from the first client list
    // on), the pace of its writes, and whether a changed one waits to be written. Game
    // thread.
    std::optional<int32_t> savedClientId;
    KelstoRateLimit clientIdSaveLimit { "Changes of the own id", "the configuration file takes the last one later",
                                        kClientIdSaveBurst, kClientIdSaveIntervalNs };
    bool isClientIdSavePending = false;

    // Receive thread. A lost connection is told once, and its return once the room
    // lets the client in again; a room that keeps refusing says why only once.
    bool isReconnecting = false;
    std::string unjoinedServerMessage;
    // The host Enable was given, whether its last lookup failed, whether the room did
    // not answer and the room's words when it shut the client out, for the page.
    mutable std::mutex lookupMutex;
    std::string lookedUpHost;
    bool isHostUnfound = false;
    bool isRoomUnanswered = false;
    std::string roomRefusal;
    // The room's own list came: the client is in the room.
    void OnJoined();
    mutable std::mutex roomMutex;
    KelstoRoomState roomState;
    mutable std::mutex publishedMutex;
    KelstoLocalGame publishedGame;
    std::map<uint32_t, KelstoClientState> publishedClients;
};

// Creates the process-wide client at start-up, timed by clock (its back-offs and paces
// as well as the transport's waits). A second call keeps the client made first.
void Kelsto_Create(std::shared_ptr<HostOs::Clock> clock = HostOs::SteadyClock());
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
// The map's actors are about to be freed: every puppet leaves the world until the next
// map has loaded.
void Kelsto_ClearPuppets();
// The hooks with a listener installed (of 36).
size_t Kelsto_RegisteredHookCount();
// Whether a level or map flag (kind 2 or 3) stays out of what the team shares.
bool ScopedFlags_IsExcluded(int32_t kind, uint32_t index);
// Marks a randomizer check the team obtained (1 to 1207, not yet obtained here): its
// waiting object leaves the world and the check is collected. Game thread.
void Kelsto_ApplyTeamCheck(int32_t check);
// The loaded game's name ("Vanilla" without a romhack), followed by " (rando:<seed>)"
// for a randomizer file without a romhack: a team save is taken only by the same game.
std::string TeamState_GetGameSignature();
// The file holds progress that the team state would overwrite: a bit the team lacks in
// the flags, pieces, tokens, retention blocks or learned abilities, a higher note score,
// a higher counter of those the state replaces, or (in a randomizer file) a bit of a
// randomizer flag word. Throws on a state that cannot be read.
bool TeamState_LocalHasMissingProgress(const nlohmann::json& state);
// Adds the co-op entries to the "Network" header; run once when the menu initialises.
void RegisterKelstoMenuWidgets();
