// What a hostile or broken peer sends, through the whole receive path (our room
// server's socket, the client's framing, parse and queue, one game frame's dispatch):
// each row arrives in one write between two server messages and must log what it
// says, change nothing of the game, the client or the team's stores, and leave both
// messages around it handled. Every handler's required keys are tried missing and of
// another JSON type.
#include "TeamFixture.h"
#include "port/Network/Kelsto/DummyPlayer.h"
#include "port/Network/MessageFraming.h"

#include <optional>

namespace qztest {
namespace hostile_input_test {

namespace {

constexpr auto kErr = spdlog::level::err;
constexpr auto kWarn = spdlog::level::warn;
constexpr auto kDebug = spdlog::level::debug;
constexpr const char* kHandlerFailed = "[Kelsto] Exception while processing incoming packet ";
constexpr const char* kParseFailed = "[Network] Failed to parse json: \n";
// A level other than map 7's.
constexpr int32_t kOtherLevel = 9;

struct HostileRow {
    std::string name;
    std::string bytes; // without the NUL that ends the row
    spdlog::level::level_enum level;
    // A text logged once at level; empty: the row is dropped without a line.
    std::string logged;
    bool rando = false;
};

// A packet the teammate might send, whole: the keys it cannot go without and those
// that must hold their own JSON type when present (JSON pointers).
struct PacketTemplate {
    json packet;
    std::vector<std::string> required;
    std::vector<std::string> typed;
    bool rando = false;
};

std::vector<PacketTemplate> Templates() {
    const json point = { 1.0, 2.0, 3.0 };
    return {
        { { { "type", "BREAK_OBJECT" },
            { "marker", 9 },
            { "x", 1 },
            { "y", 2 },
            { "z", 3 },
            { "map", kMap },
            { "replay", false } },
          { "/marker", "/x", "/y", "/z", "/map" },
          { "/replay" } },
        { { { "type", "HUT_SMASH" }, { "x", 1 }, { "y", 2 }, { "z", 3 }, { "loot", 4 }, { "map", kMap } },
          { "/x", "/y", "/z", "/loot", "/map" },
          {} },
        { { { "type", "EGG_TOLL" }, { "sec", 3 }, { "stage", 2 }, { "map", kMap } }, { "/sec", "/stage", "/map" }, {} },
        { { { "type", "PLINKET_CRANE" }, { "stage", 2 } }, { "/stage" }, {} },
        { { { "type", "CARRY_THROW" }, { "marker", 9 }, { "start", point }, { "target", point } },
          { "/start", "/target" },
          { "/marker", "/start/0" } },
        { { { "type", "COLLECT_ITEM" }, { "kind", 0 }, { "id", 23 }, { "map", kMap } },
          { "/kind", "/id", "/map" },
          {} },
        { { { "type", "ENTRANCE_DISCOVERED" }, { "entranceIndex", 1 } }, { "/entranceIndex" }, {} },
        { { { "type", "PUZZLE_STEP" }, { "puzzle", 7 }, { "bits", 1 }, { "map", kMap } },
          { "/puzzle", "/bits", "/map" },
          { "/phash" } },
        { { { "type", "PUZZLE_COUNT" }, { "counter", 1 }, { "delta", 5 }, { "map", kMap } },
          { "/counter", "/delta", "/map" },
          {} },
        { { { "type", "SET_FLAG" }, { "flagSpace", 0 }, { "flag", 41 } }, { "/flagSpace", "/flag" }, {} },
        { { { "type", "UNSET_FLAG" }, { "flagSpace", 1 }, { "flag", 182 } }, { "/flagSpace", "/flag" }, {} },
        { { { "type", "SCOPED_FLAG" }, { "space", 3 }, { "index", 2 }, { "value", 1 }, { "ctx", kMap } },
          { "/space", "/index", "/value", "/ctx" },
          {} },
        { { { "type", "REQUEST_SCOPED_STATE" }, { "level", Kelsto_GetLevelOfMap(kMap) }, { "map", kMap } },
          { "/level", "/map" },
          {} },
        { { { "type", "SCOPED_STATE" },
            { "level", Kelsto_GetLevelOfMap(kMap) },
            { "levelFlags", { 255, 1 } },
            { "map", kMap },
            { "mapFlags", 5 } },
          { "/level", "/map" },
          { "/levelFlags", "/levelFlags/0", "/mapFlags" } },
        { { { "type", "SERVER_MESSAGE" }, { "message", "hello" } }, { "/message" }, {} },
        { { { "type", "SET_ABILITY" }, { "move", 3 }, { "value", 1 } }, { "/move", "/value" }, {} },
        { { { "type", "SET_CHECK_STATUS" }, { "rc", 5 }, { "map", kMap } }, { "/rc", "/map" }, {}, true },
        { { { "type", "ITEM_COUNT" }, { "item", 28 }, { "count", 9 } }, { "/item", "/count" }, {} },
        { { { "type", "HONEYCOMB_SPAWN" },
            { "honeycombId", 3 },
            { "bundle", 0 },
            { "x", 1.0 },
            { "y", 2.0 },
            { "z", 3.0 },
            { "ctx", kMap } },
          { "/honeycombId", "/bundle", "/x", "/y", "/z", "/ctx" },
          {} },
        { { { "type", "PLINKET_SPAWN" },
            { "plinketId", 23 },
            { "x", 1.0 },
            { "y", 2.0 },
            { "z", 3.0 },
            { "map", kMap } },
          { "/plinketId", "/x", "/y", "/z", "/map" },
          {} },
        { { { "type", "TELEPORT_TO" }, { "map", kMap + 1 }, { "exit", 2 }, { "pos", point }, { "yaw", 90.0 } },
          { "/map", "/pos", "/yaw" },
          { "/exit" } },
        { { { "type", "REQUEST_TELEPORT" } }, { "/clientId" }, {} },
        { { { "type", "MAP_LOAD" }, { "map", kMap }, { "exit", 1 } },
          { "/clientId", "/map", "/exit" },
          { "/returnMap" } },
        { { { "type", "PEDESTAL_OWNER" }, { "id", 3 }, { "claimed", true } }, { "/clientId", "/id" }, { "/claimed" } },
        { { { "type", "GAME_COMPLETE" } }, { "/clientId" }, {} },
        { { { "type", "UPDATE_CLIENT_STATE" },
            { "state", { { "name", "Bo2" }, { "online", true }, { "map", kMap } } } },
          { "/clientId", "/state" },
          { "/state/name", "/state/online", "/state/map" } },
        { { { "type", "UPDATE_ROOM_STATE" },
            { "state",
              { { "isRomHack", false },
                { "romhackName", "" },
                { "ownerClientId", kTeammate },
                { "pvpMode", 1 },
                { "showLocationsMode", 1 },
                { "teleportMode", 1 },
                { "syncItemsAndFlags", 1 } } } },
          { "/state/isRomHack", "/state/romhackName", "/state/ownerClientId", "/state/pvpMode",
            "/state/showLocationsMode", "/state/teleportMode", "/state/syncItemsAndFlags" },
          { "/state" } },
        { { { "type", "ALL_CLIENT_STATE" },
            { "state", { { { "clientId", kTeammate }, { "name", "Bo" }, { "online", true } } } } },
          { "/state" },
          { "/state/0", "/state/0/clientId", "/state/0/name" } },
        { { { "type", "PLAYER_UPDATE" },
            { "map", kMap },
            { "pos", point },
            { "rot", point },
            { "velocity", point },
            { "velRanges", { 1.0, 2.0, 3.0, 4.0 } },
            { "durationRange", { 0.5, 1.0 } } },
          { "/clientId", "/pos", "/rot", "/velocity", "/velRanges", "/durationRange" },
          { "/map", "/pos/0" } },
        { { { "type", "PLAYER_ANIM" }, { "id", 3 }, { "duration", 0.5 } }, { "/clientId" }, { "/id", "/duration" } },
        { { { "type", "PLAYER_SUBRANGE" }, { "duration", 0.5 }, { "end", 0.5 } }, { "/clientId" }, { "/end" } },
        { { { "type", "PLAYER_TRANSFORM" }, { "id", 2 } }, { "/clientId" }, { "/id" } },
    };
}

// A value of another JSON type than the one given.
json OtherType(const json& value) {
    return value.is_string() ? json(7) : json("x");
}

// The packet as the room relays it from the teammate; the room's own client list names no sender.
std::string Text(json packet) {
    if (!packet.contains("clientId") && packet.value("type", "") != "ALL_CLIENT_STATE") {
        packet["clientId"] = kTeammate;
    }
    return packet.dump();
}

// One row per required key missing and per key of another type.
std::vector<HostileRow> KeyRows() {
    std::vector<HostileRow> rows;
    for (const PacketTemplate& t : Templates()) {
        const std::string type = t.packet["type"];
        const json whole = json::parse(Text(t.packet));
        for (const std::string& key : t.required) {
            const json::json_pointer pointer(key);
            json missing = whole;
            missing[pointer.parent_pointer()].erase(pointer.back());
            rows.push_back({ type + " without " + key, missing.dump(), kErr, kHandlerFailed, t.rando });
        }
        std::vector<std::string> keys = t.required;
        keys.insert(keys.end(), t.typed.begin(), t.typed.end());
        for (const std::string& key : keys) {
            const json::json_pointer pointer(key);
            json wrong = whole;
            wrong[pointer] = OtherType(whole.contains(pointer) ? whole[pointer] : json(0));
            rows.push_back({ type + " with " + key + " of another type", wrong.dump(), kErr, kHandlerFailed, t.rando });
        }
    }
    return rows;
}

// A map the game does not have in each packet that names one.
std::vector<HostileRow> MapRows() {
    std::vector<HostileRow> rows;
    for (const PacketTemplate& t : Templates()) {
        const std::string type = t.packet["type"];
        if (type != "BREAK_OBJECT" && type != "HUT_SMASH" && type != "EGG_TOLL" && type != "PLINKET_SPAWN" &&
            type != "PUZZLE_COUNT" && type != "COLLECT_ITEM") {
            continue;
        }
        for (const int32_t map : { -1, 0, 154, 9999 }) {
            json packet = t.packet;
            packet["map"] = map;
            if (type == "COLLECT_ITEM") {
                packet["kind"] = 3; // notes are kept per map
            }
            rows.push_back(
                { type + " on map " + std::to_string(map), Text(packet), kDebug, "which the game does not have" });
        }
    }
    return rows;
}

std::vector<HostileRow> LiteralRows() {
    const std::string deep = std::string(kMaxMessageDepth + 1, '[') + std::string(kMaxMessageDepth + 1, ']');
    // The object is the first level.
    const std::string deepInside = "{\"type\":\"NOPE\",\"clientId\":5,\"x\":" + std::string(kMaxMessageDepth - 1, '[') +
                                   std::string(kMaxMessageDepth - 1, ']') + "}";
    json manyClients = { { "type", "ALL_CLIENT_STATE" }, { "state", json::array() } };
    for (uint32_t id = 1; id <= Kelsto::kMaxClients + 1; id++) {
        manyClients["state"].push_back({ { "clientId", id }, { "online", true } });
    }
    const json bigTeamState = { { "type", "UPDATE_TEAM_STATE" },
                                { "state",
                                  { { "fileProgressFlags", json(std::vector<int>(1 << 16, 255)) },
                                    { "brokenObjects", json(std::vector<int>(1 << 16, 1)) } } },
                                { "queue", json(std::vector<std::string>(4096, "{\"type\":\"SET_FLAG\"}")) } };
    const json longLevelFlags = { { "type", "SCOPED_STATE" },
                                  { "level", kOtherLevel },
                                  { "levelFlags", json(std::vector<int>(1 << 16, 255)) } };
    // A string that holds a packet nesting far past the cap: a teammate's queued packet
    // is parsed with the wire's own limits, and the failure's log line holds no copy of
    // the nesting.
    const std::string deepText(100'000, '[');
    const json deepQueueEntry = { { "type", "UPDATE_TEAM_STATE" },
                                  { "queue", { "{\"type\":\"SET_FLAG\",\"x\":" + deepText } } };
    const json longPosition = { { "type", "PLAYER_UPDATE" },     { "pos", json(std::vector<double>(1 << 16, 1.0)) },
                                { "rot", { 0, 0, 0 } },          { "velocity", { 0, 0, 0 } },
                                { "velRanges", { 0, 0, 0, 0 } }, { "durationRange", { 0, 1 } } };
    return {
        { "invalid JSON", "{\"type\":", kErr, kParseFailed },
        { "two NULs in a row (an empty message)", "", kErr, kParseFailed },
        { "not an object", "[1,2]", kErr, "" },
        { "a bare text", "\"SET_FLAG\"", kErr, "" },
        { "no type", "{\"clientId\":5,\"flagSpace\":0,\"flag\":41}", kErr, "" },
        { "an unknown type", "{\"type\":\"NOPE\",\"clientId\":5}", kErr, "" },
        { "a type of another JSON type", "{\"type\":7,\"clientId\":5}", kErr, kHandlerFailed },
        { "a sender id that is a text", "{\"type\":\"SET_FLAG\",\"clientId\":\"five\",\"flagSpace\":0,\"flag\":41}",
          kErr, kHandlerFailed },
        { "a negative sender id", "{\"type\":\"SET_FLAG\",\"clientId\":-5,\"flagSpace\":0,\"flag\":41}", kErr,
          kHandlerFailed },
        { "a number beyond any double", "{\"type\":\"SET_FLAG\",\"clientId\":5,\"flagSpace\":0,\"flag\":1e400}", kErr,
          kParseFailed },
        { "a flag that is not whole", "{\"type\":\"SET_FLAG\",\"clientId\":5,\"flagSpace\":0,\"flag\":41.5}", kErr,
          kHandlerFailed },
        { "a text that is not UTF-8", "{\"type\":\"SERVER_MESSAGE\",\"message\":\"\xff\xfe\"}", kErr, kParseFailed },
        { "flag 65535", Text({ { "type", "SET_FLAG" }, { "flagSpace", 0 }, { "flag", 65535 } }), kDebug,
          "which the team does not share" },
        { "flag space 9", Text({ { "type", "SET_FLAG" }, { "flagSpace", 9 }, { "flag", 1 } }), kDebug,
          "which the team does not share" },
        { "item 65535", Text({ { "type", "ITEM_COUNT" }, { "item", 65535 }, { "count", 1 } }), kDebug,
          "which the room does not share" },
        { "a negative item count", Text({ { "type", "ITEM_COUNT" }, { "item", 28 }, { "count", -1 } }), kErr,
          kHandlerFailed },
        { "ability 1000", Text({ { "type", "SET_ABILITY" }, { "move", 1000 }, { "value", 1 } }), kDebug,
          "which the game does not have" },
        { "puzzle 99", Text({ { "type", "PUZZLE_STEP" }, { "puzzle", 99 }, { "bits", 1 }, { "map", kMap } }), kDebug,
          "which is not shared" },
        { "podium 12", Text({ { "type", "PEDESTAL_OWNER" }, { "id", 12 }, { "claimed", true } }), kDebug,
          "which does not exist" },
        { "hole 25", Text({ { "type", "DRASP_HOLE_STATE" }, { "hole", 25 }, { "state", 1 } }), kErr, "" },
        { "a team state with oversized arrays", Text(bigTeamState), kErr, kHandlerFailed },
        { "a scoped state with an oversized flag array", Text(longLevelFlags), kErr, "" },
        { "a client list one longer than the cap", Text(manyClients), kErr, "more than 256 entries" },
        { "a client list relayed from a client, naming another id as the own",
          json({ { "type", "ALL_CLIENT_STATE" },
                 { "clientId", kTeammate },
                 { "state", { { { "clientId", 77 }, { "online", true }, { "self", true } } } } })
              .dump(),
          kWarn, "Refusing a client list that came from a client" },
        { "a position of 65536 numbers", Text(longPosition), kDebug, "\"pos\" is out of range" },
        { "nesting one level past the cap", deep, kErr, kParseFailed },
        { "a packet nesting past the cap inside", "{\"type\":\"SET_FLAG\",\"x\":" + deep + "}", kErr, kParseFailed },
        { "a packet nesting to the cap", deepInside, kErr, "" },
        { "a queue entry nesting 100000 levels", Text(deepQueueEntry), kWarn, "message nests deeper than 64 levels" },
    };
}

class HostileInputTest : public TeamTest {
  protected:
    void SetUp() override {
        TeamTest::SetUp();
        // The teammate's puppet, which the player packets change.
        mClient->SyncPuppetsWithClients();
        ASSERT_EQ(mClient->puppets.count(kTeammate), 1u);
    }

    // What no hostile row may change.
    json Snapshot() {
        json s;
        for (auto* section : { &flags_progress_save_section, &flags_global_save_section, &flags_level_save_section }) {
            int32_t size = 0;
            uint8_t* data = nullptr;
            section(&size, &data);
            s["flags"].push_back(std::vector<uint8_t>(data, data + (data != nullptr ? size : 0)));
        }
        s["mapFlags"] = flags_map_word_get();
        for (int32_t item = 0; item < ITEM_COUNT; item++) {
            s["items"].push_back(gamestate_item_get(item));
        }
        for (int32_t n = 0; n < 32; n++) {
            s["abilities"].push_back(ability_known(n));
        }
        for (int32_t n = 1; n <= 100; n++) {
            s["pieces"].push_back(puzzlepiece_is_collected(n));
            s["spawned"].push_back(mClient->IsPlinketSpawnedForTeam(n));
        }
        for (const auto& [id, c] : mClient->clients) {
            s["clients"].push_back({ id, c.name, c.teamId, c.online, c.self, c.map, c.exit, c.returnMap,
                                     c.isGameComplete, c.isSaveLoaded, c.clientVersion });
        }
        const KelstoRoomState room = mClient->GetRoomState();
        s["room"] = { room.ownerClientId,     room.pvpMode,          room.showLocationsMode, room.teleportMode,
                      room.syncItemsAndFlags, room.shareConsumables, room.isRomHack,         room.romhackName };
        for (const auto& [id, puppet] : mClient->puppets) {
            s["puppets"].push_back({ id, puppet->position.x, puppet->position.y, puppet->position.z, puppet->yaw,
                                     puppet->transformation });
        }
        s["player"] = { mGame.player.x, mGame.player.y, mGame.player.z, mGame.map };
        s["enabled"] = mClient->IsEnabled();
        s["deferred"] = mClient->deferredPackets.size();
        s["teleport"] = mClient->pendingTeleportTarget;
        for (const int32_t map : { -1, 0, kMap, 154, 9999 }) {
            s["broken"].push_back(BreakObject_IsBroken(map, 9, 1, 2, 3));
            s["tolls"].push_back(EggToll_GetStage(map, 3));
        }
        s["hut"] = { HutSmash_GetState(1, 2, 3), HutSmash_CountForLevel(0) };
        for (int32_t puzzle = 1; puzzle <= 15; puzzle++) {
            s["puzzles"].push_back(PuzzleStep_GetBitsForMap(kMap, puzzle));
        }
        for (int32_t counter = 0; counter < 4; counter++) {
            s["counters"].push_back(PuzzleStep_GetCounter(counter));
        }
        for (int32_t podium = 1; podium <= 11; podium++) {
            uint32_t owner = 0;
            s["podiums"].push_back(PodiumSync_GetOwner(podium, &owner) ? owner : 0);
        }
        s["toasts"] = NewestToastId();
        return s;
    }

    // The row between two server messages, in one write; true once both were shown.
    bool DeliverBetween(const std::string& bytes, size_t n) {
        const std::string before = "before row " + std::to_string(n);
        const std::string after = "after row " + std::to_string(n);
        const auto message = [](const std::string& text) {
            return json({ { "type", "SERVER_MESSAGE" }, { "message", text } }).dump() + std::string(1, '\0');
        };
        // The two messages come within the server messages' burst.
        mClient->serverMessageLimit.Reset();
        mServer.SendRaw(message(before) + bytes + std::string(1, '\0') + message(after));
        return WaitWithin([&] {
                   GameTurn();
                   return Toasts(after) == 1;
               }) &&
               Toasts(before) == 1;
    }

    void RunRows(const std::vector<HostileRow>& rows) {
        for (const HostileRow& row : rows) {
            if (row.rando) {
                PlayRandoFile();
            }
            const json before = Snapshot();
            mLog.Clear();
            ASSERT_TRUE(DeliverBetween(row.bytes, mRows++)) << row.name;
            json after = Snapshot();
            after["toasts"] = after["toasts"].get<int32_t>() - 2;
            EXPECT_EQ(after, before) << row.name;
            // A handler's failure is two lines: the error, then the packet.
            const size_t errors = row.level != kErr || row.logged.empty() ? 0 : row.logged == kParseFailed ? 1 : 2;
            EXPECT_EQ(mLog.CountContaining(kErr, ""), errors) << row.name;
            if (!row.logged.empty()) {
                EXPECT_EQ(mLog.CountContaining(row.level, row.logged), 1u) << row.name;
            }
            EXPECT_TRUE(mClient->IsConnected()) << row.name;
            if (row.rando) {
                Rando_SetCurrentSlot(-1);
            }
        }
    }

    size_t mRows = 0;
};

TEST_F(HostileInputTest, BrokenMessagesAndValuesTheGameDoesNotHaveChangeNothing) {
    RunRows(LiteralRows());
    RunRows(MapRows());
}

TEST_F(HostileInputTest, EveryHandlersMissingAndMistypedKeysChangeNothing) {
    RunRows(KeyRows());
}

// The table's packets, whole, are taken without an error: the rows above fail on the
// key they change alone.
TEST_F(HostileInputTest, EveryTemplateIsTakenWhole) {
    for (const PacketTemplate& t : Templates()) {
        if (t.rando) {
            PlayRandoFile();
        }
        mLog.Clear();
        ASSERT_TRUE(DeliverBetween(Text(t.packet), mRows++)) << t.packet.dump();
        // (A puppet placed in the world looks for its model, which no archive holds here.)
        EXPECT_EQ(mLog.CountContaining(kErr, "[Kelsto] ") + mLog.CountContaining(kErr, "[Network] "), 0u)
            << t.packet.dump();
        Rando_SetCurrentSlot(-1);
        // What the room and client packets changed comes back for the next one.
        Share(1, 0);
        KelstoClientState& mate = mClient->clients[kTeammate];
        mate.clientVersion = EngineVersion_Commit();
        mate.online = true;
        mate.isSaveLoaded = true;
        mate.map = kMap;
    }
}

// Twenty thousand server messages of a kilobyte in one burst (any teammate can have the
// room send them): a few toasts at the messages' pace with one line, the toasts and the
// waiting packets within their caps at every frame, and the teammate's flag sent after
// them still handled. (The client's clock stands still: the pace admits its burst alone.)
TEST_F(HostileInputTest, TwentyThousandServerMessagesShowAFewToastsAndEveryFrameStaysBounded) {
    constexpr int kMessages = 20'000;
    const std::string text(1000, 'm');
    std::string burst;
    for (int n = 0; n < kMessages; n++) {
        burst += json({ { "type", "SERVER_MESSAGE" }, { "message", text + std::to_string(n) } }).dump() + '\0';
    }
    burst += Text({ { "type", "SET_FLAG" }, { "flagSpace", 0 }, { "flag", 41 } }) + '\0';
    mClient->serverMessageLimit.Reset();
    mLog.Clear();
    const int32_t before = NewestToastId();
    mServer.SendRaw(burst);
    size_t mostWaiting = 0;
    size_t mostToasts = 0;
    // Packets handed to the game's frames: the wait lasts as long as they keep coming.
    int64_t handed = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            {
                std::lock_guard<std::mutex> lock(mClient->incomingMutex);
                mostWaiting = std::max(mostWaiting, mClient->incomingPackets.size());
                handed += static_cast<int64_t>(mClient->incomingPackets.size());
            }
            GameTurn();
            mostToasts = std::max(mostToasts, Notification::GetQueued().size());
            return flags_progress_get(41);
        },
        [&] { return handed; }));
    // The server's toasts and the opened door's: the client's clock stood still meanwhile.
    EXPECT_EQ(NewestToastId() - before, Kelsto::kServerMessageBurst + 1);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, "[Kelsto] Server messages come faster than 5 at once"), 1u);
    EXPECT_LE(mostToasts, Notification::kMaxShown);
    EXPECT_LE(mostWaiting, Kelsto::kMaxIncomingPackets);
    EXPECT_TRUE(mClient->IsConnected());
}

// What the log shows of a peer's message is its first few hundred bytes, whether the
// message failed to parse, its handler threw, or it was merely received.
TEST_F(HostileInputTest, LoggedMessagesAreCutToAFewHundredBytes) {
    const std::string filler(1u << 20, 'x');
    const json throwing = { { "type", "SET_FLAG" }, { "flagSpace", 0 }, { "flag", filler } };
    const std::string unparsable = "{\"type\":\"SET_FLAG\",\"flag\":\"" + filler;
    mLog.Clear();
    ASSERT_TRUE(DeliverBetween(Text(throwing), mRows++));
    ASSERT_TRUE(DeliverBetween(unparsable, mRows++));
    EXPECT_EQ(mLog.CountContaining(kErr, kHandlerFailed), 1u);
    EXPECT_EQ(mLog.CountContaining(kErr, "[Kelsto] Packet: "), 1u);
    EXPECT_EQ(mLog.CountContaining(kErr, kParseFailed), 1u);
    const std::string cut = "... (" + std::to_string(Text(throwing).size()) + " bytes)";
    EXPECT_EQ(mLog.CountContaining(kDebug, cut), 1u) << "the received packet's line tells its whole length";
    for (const std::string& text : mLog.Texts()) {
        // A message and an error's text at most, each cut.
        EXPECT_LE(text.size(), 2 * kMaxLoggedMessageBytes + 200) << text.substr(0, 80);
    }
}

// Three packets cut into two reads at every byte, and joined in one, are dispatched
// the same: the framer, the message handler and the dispatcher in turn.
TEST_F(HostileInputTest, FramesSplitAtEveryByteOrJoinedAreHandledTheSame) {
    class DirectClient : public Kelsto {
      public:
        using Network::HandleRemoteJson;
    };
    const std::string bytes = Text({ { "type", "SERVER_MESSAGE" }, { "message", "one" } }) + std::string(1, '\0') +
                              Text({ { "type", "SET_FLAG" }, { "flagSpace", 0 }, { "flag", 3 } }) +
                              std::string(1, '\0') + "{\"type\":" + std::string(1, '\0') +
                              Text({ { "type", "SERVER_MESSAGE" }, { "message", "two" } }) + std::string(1, '\0');
    DirectClient direct;
    KelstoRoomState room;
    room.syncItemsAndFlags = 1;
    direct.SetRoomState(room);
    for (size_t cut = 0; cut <= bytes.size(); cut++) {
        MessageFramer framer;
        std::string message;
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        for (const auto& [from, to] : { std::pair { size_t { 0 }, cut }, std::pair { cut, bytes.size() } }) {
            ASSERT_TRUE(framer.Append(data + from, to - from));
            while (framer.Next(message)) {
                direct.HandleRemoteJson(message);
            }
        }
        EXPECT_EQ(framer.Held(), 0u) << cut;
        const int32_t newest = NewestToastId();
        const size_t parseErrors = mLog.CountContaining(kErr, kParseFailed);
        flags_progress_write(3, 0, 0);
        direct.serverMessageLimit.Reset();
        direct.ProcessIncomingPacketQueue();
        const std::vector<Notification::Options> shown = ToastsAfter(newest);
        ASSERT_EQ(shown.size(), 2u) << cut;
        EXPECT_EQ(shown[0].message, "one") << cut;
        EXPECT_EQ(shown[1].message, "two") << cut;
        EXPECT_TRUE(flags_progress_get(3)) << cut;
        EXPECT_EQ(mLog.CountContaining(kErr, kParseFailed), parseErrors) << "the parse error was logged on receipt";
    }
    EXPECT_EQ(mLog.CountContaining(kErr, kParseFailed), bytes.size() + 1);
}

} // namespace

}  // namespace hostile_input_test
} // namespace qztest
